/*
 * Runs a dialog with a table of infrared codes and a table of target addresses, passing the
 * operator's actions to a controller that stores and sends. Rows keep their record or address on
 * the check cell, and actions on ticked rows read it from there, so a stored change is followed by
 * rebuilding the row. A subclass must call setUpForm before anything else, because it supplies the
 * widgets the other methods work on. An apply locks the buttons until the controller signals its
 * end, which unlocks them and shows the result.
 */
#include "peripherals/irlibrarydlg.h"

#include <QBoxLayout>
#include <QCursor>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "app/qprogressindicator.h"
#include "net/udpclient.h"
#include "peripherals/irformdlg.h"
#include "peripherals/irlearnformdlg.h"
#include "peripherals/iruserdata.h"

namespace {
enum CodeColumn { CheckColumn = 0, IdColumn, NameColumn, CarrierColumn, DataColumn };
constexpr int kCheckWidth = 50;
constexpr int kIdWidth = 50;
constexpr int kNameWidth = 148;
constexpr int kCarrierWidth = 88;
constexpr int kBusySize = 24;

QString text(const char *field, size_t size)
{
    // Stops at the first zero or at the field's size, so a field filled to its last byte is not
    // read past its end.
    return QString::fromUtf8(field, int(qstrnlen(field, size)));
}

QTableWidgetItem *checkItem(bool ticked)
{
    auto *item = new QTableWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QTableWidgetItem *textItem(const QString &s)
{
    auto *item = new QTableWidgetItem(s);
    // Only the editable flag is taken away; the cell can still be selected, which row selection
    // needs.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void setUpTable(QTableWidget *table)
{
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(CheckColumn, kCheckWidth);
}
} // namespace

IrLibraryDlg::IrLibraryDlg(IrLibraryController::Target target, int learnPort, QWidget *parent)
    : QDialog(parent), m_controller(new IrLibraryController(target, this)), m_learnPort(learnPort)
{
}

IrLibraryDlg::~IrLibraryDlg()
{
    // The controller is a child and is deleted by the QObject base destructor, when this class's
    // part of the object is already gone. Disconnecting first keeps a late signal from reaching
    // slots of a half-destroyed dialog.
    disconnect(m_controller, nullptr, this, nullptr);
    disconnect(m_controller->client(), nullptr, this, nullptr);
}

// To be called once for each dialog: a second call would connect every button again, so that one
// click would run its action twice, and would create a second indicator.
void IrLibraryDlg::setUpForm(const Form &form)
{
    m_form = form;
    QTableWidget *codes = m_form.codes;
    setUpTable(codes);
    codes->setColumnWidth(IdColumn, kIdWidth);
    codes->setColumnWidth(NameColumn, kNameWidth);
    codes->setColumnWidth(CarrierColumn, kCarrierWidth);
    // The data tooltip follows the pointer, not only a pressed button.
    codes->setMouseTracking(true);
    setUpTable(m_form.targets);

    m_busy = new QProgressIndicator(this);
    m_busy->setObjectName(QStringLiteral("busyIndicator"));
    m_busy->setFixedSize(kBusySize, kBusySize);
    // The indicator goes right after the clear button. If that button is not in the row, indexOf
    // gives -1 and the indicator lands at the front.
    if (m_form.applyRow)
        m_form.applyRow->insertWidget(m_form.applyRow->indexOf(m_form.clear) + 1, m_busy);

    connect(m_form.add, &QPushButton::clicked, this, &IrLibraryDlg::onAdd);
    connect(m_form.edit, &QPushButton::clicked, this, &IrLibraryDlg::onEdit);
    connect(m_form.remove, &QPushButton::clicked, this, &IrLibraryDlg::onDelete);
    connect(m_form.apply, &QPushButton::clicked, this, &IrLibraryDlg::onApply);
    connect(m_form.learn, &QPushButton::clicked, this, &IrLibraryDlg::onLearn);
    connect(m_form.test, &QPushButton::clicked, this, &IrLibraryDlg::onTest);
    connect(m_form.clear, &QPushButton::clicked, this, &IrLibraryDlg::onClear);
    connect(codes->horizontalHeader(), &QHeaderView::sectionClicked, this, &IrLibraryDlg::onTableWidgetHeadClicked);
    connect(m_form.targets->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &IrLibraryDlg::onTableWidgetHeadClicked2);
    connect(codes, &QTableWidget::itemEntered, this, &IrLibraryDlg::onItemEntered);
    connect(m_controller, &IrLibraryController::signalApplyFinished, this, &IrLibraryDlg::slotApplyFinished);
    connect(m_controller->client(), &UDPClient::recvData, this, &IrLibraryDlg::onReturnData);

    // Start from an empty table, whatever rows the form came with; the columns and their headers
    // stay.
    codes->setRowCount(0);
    for (const IrCodeInfo &code : m_controller->loadCodes())
        addIrRow(code);
}

void IrLibraryDlg::setTargets(const QStringList &ips, bool ticked)
{
    QTableWidget *t = m_form.targets;
    t->setRowCount(0);
    for (const QString &ip : ips) {
        const int row = t->rowCount();
        t->insertRow(row);
        QTableWidgetItem *check = checkItem(ticked);
        // checkedIps reads the address from this cell; the text in column 1 is only for display.
        check->setData(Qt::UserRole, QVariant::fromValue(IrDeviceUserData{ip}));
        t->setItem(row, 0, check);
        t->setItem(row, 1, textItem(ip));
    }
}

// --- Rows ---------------------------------------------------------------------

void IrLibraryDlg::addIrRow(const IrCodeInfo &info)
{
    insertIrRow(m_form.codes->rowCount(), info);
}

void IrLibraryDlg::updateIrRow(int row, const IrCodeInfo &info)
{
    // The row is rebuilt rather than patched, so its texts and both stored copies of the record
    // change together. The new row comes back unticked.
    m_form.codes->removeRow(row);
    insertIrRow(row, info);
}

void IrLibraryDlg::insertIrRow(int row, const IrCodeInfo &info)
{
    QTableWidget *t = m_form.codes;
    t->insertRow(row);
    // The same record is kept on the check cell and on the id cell; rowCode reads the one on the
    // check cell.
    const QVariant data = QVariant::fromValue(IrUserData(info));
    QTableWidgetItem *check = checkItem(false);
    check->setData(Qt::UserRole, data);
    t->setItem(row, CheckColumn, check);
    auto *id = new NumberTableWidgetItem(QString::number(info.id));
    id->setFlags(id->flags() & ~Qt::ItemIsEditable);
    id->setData(Qt::UserRole, data);
    t->setItem(row, IdColumn, id);
    t->setItem(row, NameColumn, textItem(text(info.name, sizeof info.name)));
    t->setItem(row, CarrierColumn, textItem(QString::number(info.carrierfrequency)));
    t->setItem(row, DataColumn, textItem(text(info.data, sizeof info.data)));
}

IrCodeInfo IrLibraryDlg::rowCode(int row) const
{
    // The row must have a check item, as item() returns null otherwise. Rows from checkedRows do,
    // since it skips those without one.
    return m_form.codes->item(row, CheckColumn)->data(Qt::UserRole).value<IrUserData>().info;
}

QList<int> IrLibraryDlg::checkedRows(const QTableWidget *table) const
{
    QList<int> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *check = table->item(row, 0);
        if (check && check->checkState() == Qt::Checked)
            rows.append(row);
    }
    return rows;
}

QList<IrCodeInfo> IrLibraryDlg::checkedCodes() const
{
    QList<IrCodeInfo> codes;
    for (int row : checkedRows(m_form.codes))
        codes.append(rowCode(row));
    return codes;
}

QStringList IrLibraryDlg::checkedIps() const
{
    QStringList ips;
    for (int row : checkedRows(m_form.targets))
        ips.append(m_form.targets->item(row, 0)->data(Qt::UserRole).value<IrDeviceUserData>().ip);
    // Safe to dereference for the same reason as in rowCode: checkedRows lists only rows whose
    // first cell exists.
    return ips;
}

void IrLibraryDlg::tell(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void IrLibraryDlg::tickAll(QTableWidget *table, bool *flag)
{
    // The flag, not the ticks themselves, picks the new state: the first click on the header ticks
    // all rows and the second unticks all, whatever was ticked by hand in between.
    const Qt::CheckState state = *flag ? Qt::Unchecked : Qt::Checked;
    *flag = !*flag;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem *check = table->item(row, 0))
            check->setCheckState(state);
    }
}

void IrLibraryDlg::onTableWidgetHeadClicked(int index)
{
    // Only the check column's header toggles. A click on an empty table leaves the flag alone, so
    // the first click once there are rows still ticks them.
    if (index != 0 || m_form.codes->rowCount() == 0)
        return;
    tickAll(m_form.codes, &m_codesTicked);
}

void IrLibraryDlg::onTableWidgetHeadClicked2(int index)
{
    // The targets have a flag of their own, so toggling one table leaves the other's next click
    // unchanged.
    if (index != 0 || m_form.targets->rowCount() == 0)
        return;
    tickAll(m_form.targets, &m_targetsTicked);
}

void IrLibraryDlg::onItemEntered(QTableWidgetItem *item)
{
    // The signal comes for cells of every column, but only code bytes tend to be longer than their
    // cell.
    if (item && item->column() == DataColumn)
        QToolTip::showText(QCursor::pos(), item->text());
}

// --- The library ----------------------------------------------------------------

void IrLibraryDlg::onAdd()
{
    const std::unique_ptr<IrFormDlg> form = makeCodeForm();
    form->setMode(IrFormDlg::AddMode);
    if (form->exec() != QDialog::Accepted)
        return;
    IrCodeInfo info = form->record();
    // addCode puts the new id into info, so the row must be added after it and from the same
    // record.
    if (m_controller->addCode(&info) == 0)
        addIrRow(info);
    else
        tell(tr("红外配置保存失败"));
}

void IrLibraryDlg::onEdit()
{
    const QList<int> rows = checkedRows(m_form.codes);
    if (rows.size() != 1) {
        tell(tr("请勾选一个红外配置"));
        return;
    }
    const int row = rows.first();
    const IrCodeInfo code = rowCode(row);
    const std::unique_ptr<IrFormDlg> form = makeCodeForm();
    form->setMode(IrFormDlg::EditMode);
    form->setIrCodeInfo(code);
    if (form->exec() != QDialog::Accepted)
        return;
    IrCodeInfo edited = form->record();
    // The store finds the record by its id, so the edited one takes the id of the shown row,
    // whatever the form returned.
    edited.id = code.id;
    // storeEdit may change the edited record, so the row is built from it only after the call, and
    // only on success.
    if (storeEdit(code, &edited) == 0)
        updateIrRow(row, edited);
    else
        tell(tr("红外配置保存失败"));
}

void IrLibraryDlg::onDelete()
{
    // From the bottom, so that the rows above keep their indexes.
    const QList<int> rows = checkedRows(m_form.codes);
    int failed = 0;
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        // A code the store still holds keeps its row.
        if (m_controller->deleteCode(rowCode(row).id) == 0)
            m_form.codes->removeRow(row);
        else
            ++failed;
    }
    // Failures are counted and told once after the loop, not one notice for each code.
    if (failed > 0)
        tell(tr("%1个红外配置未能删除").arg(failed));
}

void IrLibraryDlg::onLearn()
{
    const QList<int> rows = checkedRows(m_form.codes);
    const QStringList ips = checkedIps();
    // Exactly one of each: the learning form connects to a single address, and the learned code
    // replaces a single record.
    if (rows.size() != 1 || ips.size() != 1) {
        tell(tr("请勾选一个设备和一个红外配置"));
        return;
    }
    const int row = rows.first();
    IrCodeInfo code = rowCode(row);
    IrLearnFormDlg learn(this);
    learn.setDevInfo(ips.first(), m_learnPort);
    if (learn.exec() != QDialog::Accepted)
        return;
    // The form's values are read after exec returns, while the form still exists on the stack.
    const QString keyCode = learn.getKeyCode();
    // No notice here: an override that returns false has already told the operator why.
    if (!takesLearnedCode(keyCode))
        return;
    // storeLearned changes code only when it returns 0, so the row is rebuilt with exactly what
    // was stored. Its own -1, for a text without a hexadecimal byte, gets a notice apart from a
    // positive store error.
    const int rc = m_controller->storeLearned(&code, learn.getCarrier(), keyCode);
    if (rc == 0)
        updateIrRow(row, code);
    else if (rc > 0)
        tell(tr("红外配置保存失败"));
    else
        // Accepted before the box sent a code: the stored code stays.
        tell(tr("未学习到红外码，未保存"));
}

bool IrLibraryDlg::takesLearnedCode(const QString &keyCode)
{
    Q_UNUSED(keyCode);
    // By default any text goes on to storeLearned, where setData cuts one that is too long back to
    // a whole token.
    return true;
}

// --- The targets ------------------------------------------------------------------

void IrLibraryDlg::onApply()
{
    const QList<IrCodeInfo> codes = checkedCodes();
    const QStringList ips = checkedIps();
    if (ips.isEmpty()) {
        tell(tr("请至少勾选一个设备"));
        return;
    }
    if (codes.isEmpty()) {
        tell(tr("请至少勾选一个红外配置"));
        return;
    }
    // Busy must be set before the sending starts: were the finish signal to come first,
    // setBusy(true) would follow it and leave the buttons disabled.
    setBusy(true);
    m_controller->applyCodes(codes, ips);
}

void IrLibraryDlg::setBusy(bool busy)
{
    // Storing and sending are both locked, so no second apply can start from here and mix its
    // packets into the counts of the running one.
    for (QPushButton *b : {m_form.add, m_form.edit, m_form.remove, m_form.apply, m_form.learn, m_form.test,
                           m_form.clear})
        b->setEnabled(!busy);
    if (busy)
        m_busy->startAnimation();
    else
        m_busy->stopAnimation();
}

void IrLibraryDlg::slotApplyFinished(int sentPackets, int failedPackets, int codesWithoutBytes)
{
    // Unlock before the notice, so the indicator has already stopped when the result is shown.
    setBusy(false);
    tell(applyResultText(sentPackets, failedPackets, codesWithoutBytes));
}

void IrLibraryDlg::onTest()
{
    const QList<IrCodeInfo> codes = checkedCodes();
    const QStringList ips = checkedIps();
    if (ips.isEmpty()) {
        tell(tr("请至少勾选一个设备"));
        return;
    }
    // One code only, although several targets may be ticked; all of them are passed on together.
    if (codes.size() != 1) {
        tell(tr("请勾选一个红外配置"));
        return;
    }
    testCode(codes.first(), ips);
}

void IrLibraryDlg::onClear()
{
    const QStringList ips = checkedIps();
    if (ips.isEmpty()) {
        tell(tr("请至少勾选一个设备"));
        return;
    }
    // Only targets are needed here, no code. The busy state is not set, because the controller
    // signals an end only for an apply and the buttons would stay disabled.
    m_controller->clearNumbers(ips);
    tell(tr("发送成功"));
}

void IrLibraryDlg::onReturnData(const QString &ip, const QByteArray &ba)
{
    Q_UNUSED(ip);
    Q_UNUSED(ba);
}
