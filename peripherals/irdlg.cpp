#include "peripherals/irdlg.h"

#include <cstring>

#include <QCursor>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "peripherals/irformdlg.h"
#include "peripherals/irlearnformdlg.h"
#include "peripherals/irlibrarycontroller.h"
#include "peripherals/iruserdata.h"

#include "ui_irdlg.h"

namespace {
enum CodeColumn { CheckColumn = 0, IdColumn, NameColumn, CarrierColumn, DataColumn };

QString text(const char *field, size_t size)
{
    return QString::fromUtf8(field, int(qstrnlen(field, size)));
}

QTableWidgetItem *checkItem()
{
    auto *item = new QTableWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

QTableWidgetItem *textItem(const QString &s)
{
    auto *item = new QTableWidgetItem(s);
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
}
} // namespace

IRDlg::IRDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::IRDlg), m_controller(new IrLibraryController(this))
{
    ui->setupUi(this);
    setWindowTitle(tr("IR设置"));
    setUpTable(ui->tableWidget);
    ui->tableWidget->setColumnWidth(CheckColumn, 50);
    ui->tableWidget->setColumnWidth(IdColumn, 50);
    ui->tableWidget->setColumnWidth(NameColumn, 148);
    ui->tableWidget->setColumnWidth(CarrierColumn, 88);
    setUpTable(ui->tableWidget_2);
    ui->tableWidget_2->setColumnWidth(0, 50);

    connect(ui->addButton, &QPushButton::clicked, this, &IRDlg::onAdd);
    connect(ui->editButton, &QPushButton::clicked, this, &IRDlg::onEdit);
    connect(ui->deleteButton, &QPushButton::clicked, this, &IRDlg::onDelete);
    connect(ui->pushButton, &QPushButton::clicked, this, &IRDlg::onApply);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &IRDlg::onLearn);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &IRDlg::onTest);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &IRDlg::onClear);
    connect(ui->tableWidget->horizontalHeader(), &QHeaderView::sectionClicked, this, &IRDlg::onTableWidgetHeadClicked);
    connect(ui->tableWidget_2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &IRDlg::onTableWidgetHeadClicked2);
    connect(ui->tableWidget, &QTableWidget::itemEntered, this, &IRDlg::onItemEntered);
    connect(m_controller, &IrLibraryController::signalApplyFinished, this, &IRDlg::slotApplyFinished);

    m_codes = m_controller->loadCodes();
    ui->tableWidget->setRowCount(0);
    for (const IrCodeInfo &code : m_codes)
        addIrRow(code);
}

IRDlg::~IRDlg()
{
    disconnect(m_controller, nullptr, this, nullptr);
    delete ui;
}

void IRDlg::setIpList(const QStringList &ips)
{
    m_ipList = ips;
    ui->tableWidget_2->setRowCount(0);
    for (const QString &ip : ips) {
        const int row = ui->tableWidget_2->rowCount();
        ui->tableWidget_2->insertRow(row);
        QTableWidgetItem *check = checkItem();
        check->setData(Qt::UserRole, QVariant::fromValue(IrDeviceUserData{ip}));
        ui->tableWidget_2->setItem(row, 0, check);
        ui->tableWidget_2->setItem(row, 1, textItem(ip));
    }
}

void IRDlg::addIrRow(const IrCodeInfo &info)
{
    insertIrRow(ui->tableWidget->rowCount(), info);
}

void IRDlg::updateIrRow(int row, const IrCodeInfo &info)
{
    ui->tableWidget->removeRow(row);
    insertIrRow(row, info);
}

void IRDlg::insertIrRow(int row, const IrCodeInfo &info)
{
    QTableWidget *t = ui->tableWidget;
    t->insertRow(row);
    const QVariant data = QVariant::fromValue(IrUserData(info));
    QTableWidgetItem *check = checkItem();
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

QList<int> IRDlg::checkedRows(const QTableWidget *table) const
{
    QList<int> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *check = table->item(row, 0);
        if (check && check->checkState() == Qt::Checked)
            rows.append(row);
    }
    return rows;
}

QList<IrCodeInfo> IRDlg::checkedCodes() const
{
    QList<IrCodeInfo> codes;
    for (int row : checkedRows(ui->tableWidget))
        codes.append(ui->tableWidget->item(row, CheckColumn)->data(Qt::UserRole).value<IrUserData>().info);
    return codes;
}

QStringList IRDlg::checkedIps() const
{
    QStringList ips;
    for (int row : checkedRows(ui->tableWidget_2))
        ips.append(ui->tableWidget_2->item(row, 0)->data(Qt::UserRole).value<IrDeviceUserData>().ip);
    return ips;
}

void IRDlg::tell(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void IRDlg::tickAll(QTableWidget *table, bool *flag)
{
    const Qt::CheckState state = *flag ? Qt::Unchecked : Qt::Checked;
    *flag = !*flag;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem *check = table->item(row, 0))
            check->setCheckState(state);
    }
}

void IRDlg::onTableWidgetHeadClicked(int index)
{
    if (index != 0 || ui->tableWidget->rowCount() == 0)
        return;
    tickAll(ui->tableWidget, &m_codesTicked);
}

void IRDlg::onTableWidgetHeadClicked2(int index)
{
    if (index != 0 || ui->tableWidget_2->rowCount() == 0)
        return;
    tickAll(ui->tableWidget_2, &m_devicesTicked);
}

void IRDlg::onItemEntered(QTableWidgetItem *item)
{
    if (item && item->column() == DataColumn)
        QToolTip::showText(QCursor::pos(), item->text());
}

void IRDlg::onAdd()
{
    IrFormDlg form(this);
    form.setMode(IrFormDlg::AddMode);
    if (form.exec() != QDialog::Accepted)
        return;
    IrCodeInfo info = form.record();
    if (m_controller->addCode(&info) == 0)
        addIrRow(info);
}

void IRDlg::onEdit()
{
    const QList<int> rows = checkedRows(ui->tableWidget);
    if (rows.size() != 1) {
        tell(tr("请勾选一个红外配置"));
        return;
    }
    const int row = rows.first();
    const IrCodeInfo code = ui->tableWidget->item(row, CheckColumn)->data(Qt::UserRole).value<IrUserData>().info;
    IrFormDlg form(this);
    form.setMode(IrFormDlg::EditMode);
    form.setIrCodeInfo(code);
    if (form.exec() != QDialog::Accepted)
        return;
    IrCodeInfo edited = form.record();
    // The store keeps the code's data and sort; the row shows what is stored.
    std::memcpy(edited.data, code.data, sizeof edited.data);
    edited.sort = code.sort;
    edited.id = code.id;
    if (m_controller->editCode(edited) == 0)
        updateIrRow(row, edited);
}

void IRDlg::onDelete()
{
    const QList<int> rows = checkedRows(ui->tableWidget);
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        const IrCodeInfo code = ui->tableWidget->item(row, CheckColumn)->data(Qt::UserRole).value<IrUserData>().info;
        m_controller->deleteCode(code.id);
        ui->tableWidget->removeRow(row);
    }
}

void IRDlg::onApply()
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
    m_controller->applyCodes(codes, ips);
}

void IRDlg::slotApplyFinished(int failedPackets, int codesWithoutBytes)
{
    if (failedPackets > 0)
        tell(tr("发送失败：%1个数据包未能发出").arg(failedPackets));
    else if (codesWithoutBytes > 0)
        tell(tr("%1个红外配置没有数据，未发送").arg(codesWithoutBytes));
    else
        tell(tr("发送成功"));
}

void IRDlg::onTest()
{
    const QList<IrCodeInfo> codes = checkedCodes();
    const QStringList ips = checkedIps();
    if (ips.isEmpty()) {
        tell(tr("请至少勾选一个设备"));
        return;
    }
    if (codes.size() != 1) {
        tell(tr("请勾选一个红外配置"));
        return;
    }
    m_controller->testCode(codes.first().id, ips);
}

void IRDlg::onClear()
{
    const QStringList ips = checkedIps();
    if (ips.isEmpty()) {
        tell(tr("请至少勾选一个设备"));
        return;
    }
    m_controller->clearNumbers(ips);
    tell(tr("发送成功"));
}

void IRDlg::onLearn()
{
    const QList<int> rows = checkedRows(ui->tableWidget);
    const QStringList ips = checkedIps();
    if (rows.size() != 1 || ips.size() != 1) {
        tell(tr("请勾选一个设备和一个红外配置"));
        return;
    }
    const int row = rows.first();
    IrCodeInfo code = ui->tableWidget->item(row, CheckColumn)->data(Qt::UserRole).value<IrUserData>().info;
    IrLearnFormDlg learn(nullptr);
    learn.setDevInfo(ips.first(), kLearnPort);
    if (learn.exec() != QDialog::Accepted)
        return;
    if (m_controller->storeLearned(&code, learn.getCarrier(), learn.getKeyCode()) == 0)
        updateIrRow(row, code);
}

void IRDlg::onReturnData(const QString &ip, const QByteArray &ba)
{
    // The devices' answers to codes and commands are not read.
    Q_UNUSED(ip);
    Q_UNUSED(ba);
}

void IRDlg::onReturnData(const QByteArray &ba)
{
    Q_UNUSED(ba);
}
