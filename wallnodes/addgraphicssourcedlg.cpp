/*
 * Fills a table with the stored sources once, at construction, and then changes it row by row as
 * the source controller reports success. The controller checks, adds and removes sources; the
 * dialog turns its results into rows or notices. Column 0 of a row holds the check box and, as
 * item data, the source id, by which the edit and remove slots find their source. A successful add
 * or remove sets sourceAdded, and nothing here clears it again.
 */
#include "wallnodes/addgraphicssourcedlg.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidgetItem>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/timehelpers.h"
#include "wallnodes/walldialogopeners.h"
#include "ui_addgraphicssourcedlg.h"

namespace {
constexpr int kRowHeight = 30;
// Counted in QString characters, unlike the name limit in onAddSource, which is stated in bytes.
constexpr int kInputTextLimit = 24;
} // namespace

AddGraphicsSourceDlg::AddGraphicsSourceDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::AddGraphicsSourceDlg), m_openers(new WallDialogOpeners)
{
    ui->setupUi(this);
    setWindowTitle(tr("显卡拼接"));
    ui->lineEdit_2->setEnabled(false);
    ui->lineEdit_2->hide();
    ui->label_4->hide();
    initTable();
    QList<DataSSV_Source_DevInfo> sources;
    m_sources.sources(&sources);
    // Rows filled in here leave sourceAdded false: addSourceRow only shows a record and does not
    // touch the flag.
    for (const DataSSV_Source_DevInfo &record : qAsConst(sources))
        addSourceRow(record);
}

AddGraphicsSourceDlg::~AddGraphicsSourceDlg()
{
    delete ui;
}

void AddGraphicsSourceDlg::setDialogOpeners(std::unique_ptr<WallDialogOpeners> openers)
{
    // The openers made in the constructor are destroyed here. A null pointer is accepted:
    // onEditSource then opens nothing.
    m_openers = std::move(openers);
}

void AddGraphicsSourceDlg::showNotice(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void AddGraphicsSourceDlg::initTable()
{
    QTableWidget *table = ui->tableWidget;
    QHeaderView *header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The check column is locked at its 50 pixels; column 1 starts at 188, and the last section
    // takes whatever width is left.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    table->setColumnWidth(0, 50);
    table->setColumnWidth(1, 188);
    header->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ticking still works without edit triggers, since it depends on the check item's flags.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No menu is offered: nothing handles the request.
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    table->setMinimumWidth(200);
    // With sorting on, a setItem could move the row while addSourceRow is still filling it, and
    // the remaining items would land in another row.
    table->setSortingEnabled(false);
    connect(header, &QHeaderView::sectionClicked, this, &AddGraphicsSourceDlg::onTableWidgetHeadClicked);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &AddGraphicsSourceDlg::onAddSource);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &AddGraphicsSourceDlg::onEditSource);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &AddGraphicsSourceDlg::onRemove);
}

void AddGraphicsSourceDlg::addSourceRow(const DataSSV_Source_DevInfo &record)
{
    QTableWidget *table = ui->tableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    auto *check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    check->setCheckState(Qt::Unchecked);
    check->setData(kIdRole, QString::fromUtf8(record.id));
    table->setItem(row, 0, check);
    const QString name = QString::fromUtf8(record.name);
    // A source whose name is empty or "N/A" is listed by its IP address.
    const bool unnamed = name.isEmpty() || name == QLatin1String("N/A");
    table->setItem(row, 1, new QTableWidgetItem(unnamed ? QString::fromUtf8(record.ip) : name));
    table->setItem(row, 2, new QTableWidgetItem(QStringLiteral("%1x%2").arg(record.width).arg(record.height)));
    table->setRowHeight(row, kRowHeight);
}

void AddGraphicsSourceDlg::buildSourceRecord(DataSSV_Source_DevInfo *out, int devId, const QString &name)
{
    // The controller's version takes the time as an argument; this one supplies the current
    // milliseconds.
    SplicingSourceController::buildSourceRecord(out, devId, name, getCurrentMSecs());
}

std::string AddGraphicsSourceDlg::nextMulticastIp()
{
    return m_sources.nextMulticastIp();
}

void AddGraphicsSourceDlg::onAddSource()
{
    using Result = SplicingSourceController::AddResult;
    DataSSV_Source_DevInfo record;
    const Result result =
        m_sources.add(ui->lineEdit->text(), ui->spinBox->value(), ui->spinBox_2->value(), &record);
    // The record is used only after Added. There is no default branch, so a compiler that checks
    // enum switches can point out a result added later.
    switch (result) {
    case Result::Added:
        addSourceRow(record);
        sourceAdded = true;
        return;
    case Result::EmptyName:
        showNotice(tr("名称不能为空"));
        return;
    case Result::NameTooLong:
        showNotice(tr("%1不能超过%2个字节!").arg(ui->label->text()).arg(SplicingSourceController::kMaxNameBytes));
        return;
    case Result::BadRowsOrCols:
        showNotice(tr("行列不能为0！"));
        return;
    case Result::NoFreeAddress:
        showNotice(tr("没有可用的组播地址，无法添加!"));
        return;
    case Result::Failed:
        showNotice(tr("添加失败!"));
        return;
    }
}

void AddGraphicsSourceDlg::onEditSource()
{
    QTableWidget *table = ui->tableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *check = table->item(row, 0);
        if (!check || check->checkState() != Qt::Checked)
            continue;
        const QString id = check->data(kIdRole).toString();
        if (!id.isEmpty() && m_openers)
            m_openers->openSplicingBinding(id);
        // The search ends at the first ticked row even when it has no id or no openers are set;
        // lower ticked rows are not tried.
        return;
    }
}

void AddGraphicsSourceDlg::onRemove()
{
    QTableWidget *table = ui->tableWidget;
    bool failed = false;
    int row = 0;
    // The index advances only past rows that stay. With rows 1 and 2 ticked, removing row 1 moves
    // the old row 2 to index 1, where the next pass finds it. The row count is read again on each
    // pass because it shrinks.
    while (row < table->rowCount()) {
        const QTableWidgetItem *check = table->item(row, 0);
        if (!check || check->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        if (!m_sources.remove(check->data(kIdRole).toString())) {
            // The row stays: the source is still stored.
            failed = true;
            ++row;
            continue;
        }
        table->removeRow(row);
        sourceAdded = true;
    }
    // One notice covers the whole run, however many removals failed.
    if (failed)
        showNotice(tr("删除失败!"));
}

void AddGraphicsSourceDlg::onTableWidgetHeadClicked(int index)
{
    Q_UNUSED(index)
}

void AddGraphicsSourceDlg::checkInputText(QString text)
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    // sender() is null when the slot is called directly, and the cast gives null for a sender that
    // is no line edit.
    if (!edit || text.size() <= kInputTextLimit)
        return;
    // setText emits textChanged, so a connection to that signal calls this slot again; the text
    // then has 24 characters and the test above ends it.
    edit->setText(text.left(kInputTextLimit));
}
