/*
 * Shows the timed tasks and the devices they can apply to, and lets the user add, edit, delete and
 * run tasks. Each row carries its own copy of its task or device address, and actions collect the
 * ticked rows and work on those copies. Adding, editing and deleting go to the controller first;
 * the table changes only after that succeeds, so the list follows the stored tasks.
 */
#include "deviceconfig/powerdlg.h"

#include <QHeaderView>
#include <QTableWidgetItem>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "deviceconfig/nodepoweruserdata.h"
#include "deviceconfig/powerdeviceuserdata.h"
#include "deviceconfig/powerformdlg.h"
#include "deviceconfig/powertaskcontroller.h"

#include "ui_powerdlg.h"

namespace {
// The tick column must stay first in both tables: isTicked() and toggleAll() address it as column
// 0.
enum TaskColumn { TaskTick, TaskId, TaskName, TaskStatus };
enum DeviceColumn { DeviceTick, DeviceIp };

QTableWidgetItem *tickItem()
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Needed even for an unticked box: an item without a check state is drawn with no box at all.
    item->setCheckState(Qt::Unchecked);
    return item;
}

QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

bool isTicked(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table->item(row, 0);
    // A row without a tick item counts as not ticked, so callers may use the tick item of a ticked
    // row without a null check.
    return item && item->checkState() == Qt::Checked;
}

void setupTable(QTableWidget *table, const QList<int> &widths)
{
    QHeaderView *header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(true);
    // The header emits sectionClicked only when its sections are clickable, and select all depends
    // on that signal.
    header->setSectionsClickable(true);
    for (int i = 0; i < widths.size(); ++i)
        table->setColumnWidth(i, widths.at(i));
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Select all: the first click on "全选" ticks every row, the next clears
// them, alternately, whatever was ticked by hand in between.
void toggleAll(QTableWidget *table, int section, bool *allTicked)
{
    // Clicks on other columns and on an empty table leave the flag alone, so the first click after
    // rows appear does not start with the wrong half of the alternation.
    if (section != 0 || table->rowCount() == 0)
        return;
    const Qt::CheckState state = *allTicked ? Qt::Unchecked : Qt::Checked;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem *item = table->item(row, 0))
            item->setCheckState(state);
    }
    *allTicked = !*allTicked;
}
} // namespace

PowerDlg::PowerDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::PowerDlg), m_controller(new PowerTaskController(this))
{
    ui->setupUi(this);
    setWindowTitle(tr("定时任务"));
    ui->pushButton->hide();

    setupTable(ui->tableWidget_2, {50, 50});
    ui->tableWidget_2->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setupTable(ui->tableWidget, {50, 50, 148});

    connect(ui->addButton, &QPushButton::clicked, this, &PowerDlg::onAdd);
    connect(ui->editButton, &QPushButton::clicked, this, &PowerDlg::onEdit);
    connect(ui->deleteButton, &QPushButton::clicked, this, &PowerDlg::onDelete);
    connect(ui->pushButton, &QPushButton::clicked, this, &PowerDlg::onApply);
    connect(ui->tableWidget->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PowerDlg::onTableWidgetHeadClicked);
    connect(ui->tableWidget_2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PowerDlg::onTableWidgetHeadClicked2);

    // Comes after setupTable() and the connections, so the rows land in a finished table.
    loadPowerList();
}

PowerDlg::PowerDlg(const QStringList &deviceIps, QWidget *parent) : PowerDlg(parent)
{
    setDeviceList(deviceIps);
}

PowerDlg::~PowerDlg()
{
    delete ui;
}

void PowerDlg::tell(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void PowerDlg::loadPowerList()
{
    const QList<SQLiteDB::PowerInfo> tasks = m_controller->loadTasks();
    // Drops the old rows together with their ticks before the list is rebuilt from the
    // controller's tasks.
    ui->tableWidget->setRowCount(0);
    for (const SQLiteDB::PowerInfo &info : tasks)
        addPowerRow(info);
}

void PowerDlg::setDeviceList(const QStringList &ips)
{
    QTableWidget *table = ui->tableWidget_2;
    table->setRowCount(0);
    m_deviceIps = ips;
    for (const QString &ip : ips) {
        const int row = table->rowCount();
        table->insertRow(row);
        QTableWidgetItem *tick = tickItem();
        // The address is kept as data on the tick item, and onAdd() reads it from there rather
        // than from the visible text.
        tick->setData(Qt::UserRole, QVariant::fromValue(PowerDeviceUserData {ip}));
        table->setItem(row, DeviceTick, tick);
        table->setItem(row, DeviceIp, textItem(ip));
    }
}

void PowerDlg::addPowerRow(const SQLiteDB::PowerInfo &info)
{
    insertPowerRow(ui->tableWidget->rowCount(), info);
}

void PowerDlg::insertPowerRow(int row, const SQLiteDB::PowerInfo &info)
{
    QTableWidget *table = ui->tableWidget;
    // The row has to exist before its cells are set, as setItem() does nothing for a row outside
    // the table.
    table->insertRow(row);
    // The same copy goes on both the tick and the ID cell; taskOfRow() reads the one on the tick
    // cell.
    const QVariant data = QVariant::fromValue(NodePowerUserData {info});
    QTableWidgetItem *tick = tickItem();
    tick->setData(Qt::UserRole, data);
    table->setItem(row, TaskTick, tick);
    auto *id = new NumberTableWidgetItem(QString::number(info.id));
    id->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    id->setData(Qt::UserRole, data);
    table->setItem(row, TaskId, id);
    table->setItem(row, TaskName, textItem(QString::fromUtf8(info.name)));
    // Every status other than 0 is shown as enabled.
    table->setItem(row, TaskStatus, textItem(info.status != 0 ? tr("启用") : tr("禁用")));
}

void PowerDlg::updatePowerRow(int row, const SQLiteDB::PowerInfo &info)
{
    // The row is rebuilt instead of edited cell by cell, so the stored copies, name and status
    // cannot drift apart. It returns at the same index, and its box is unticked afterwards.
    ui->tableWidget->removeRow(row);
    insertPowerRow(row, info);
}

SQLiteDB::PowerInfo PowerDlg::taskOfRow(int row) const
{
    const QTableWidgetItem *item = ui->tableWidget->item(row, TaskTick);
    // A row without a tick item yields a default-constructed task instead of a null access.
    return item ? item->data(Qt::UserRole).value<NodePowerUserData>().info : SQLiteDB::PowerInfo();
}

QList<int> PowerDlg::tickedTaskRows() const
{
    // Row numbers come in ascending order and hold only until a row is inserted or removed.
    QList<int> rows;
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        if (isTicked(ui->tableWidget, row))
            rows << row;
    }
    return rows;
}

void PowerDlg::onTableWidgetHeadClicked(int index)
{
    toggleAll(ui->tableWidget, index, &m_allTasksTicked);
}

void PowerDlg::onTableWidgetHeadClicked2(int index)
{
    toggleAll(ui->tableWidget_2, index, &m_allDevicesTicked);
}

void PowerDlg::onAdd()
{
    QStringList ips;
    for (int row = 0; row < ui->tableWidget_2->rowCount(); ++row) {
        if (isTicked(ui->tableWidget_2, row))
            ips << ui->tableWidget_2->item(row, DeviceTick)->data(Qt::UserRole).value<PowerDeviceUserData>().ip;
    }
    SQLiteDB::PowerInfo info;
    // One new task covers all ticked devices: their addresses are joined into a single text,
    // separated by commas without spaces.
    info.ip = ips.join(QLatin1Char(','));

    PowerFormDlg form;
    form.setEditMode(false);
    form.setData(info);
    if (form.exec() != QDialog::Accepted)
        return;
    SQLiteDB::PowerInfo task = form.data();
    // Passed by address, and the row is built from `task` only afterwards, so whatever the
    // controller writes into it, such as an ID, also reaches the row.
    if (!m_controller->addTask(&task)) {
        tell(tr("保存失败"));
        return;
    }
    addPowerRow(task);
}

void PowerDlg::onEdit()
{
    const QList<int> rows = tickedTaskRows();
    // The form holds one task, so no tick and several ticks both end in the same request to tick
    // one.
    if (rows.size() != 1) {
        tell(tr("请勾选一个配置"));
        return;
    }
    const int row = rows.first();
    PowerFormDlg form;
    form.setEditMode(true);
    form.setData(taskOfRow(row));
    if (form.exec() != QDialog::Accepted)
        return;
    const SQLiteDB::PowerInfo task = form.data();
    // Saved before the row is touched: on failure the list goes on showing the old task, and its
    // tick remains for another try.
    if (!m_controller->updateTask(task)) {
        tell(tr("保存失败"));
        return;
    }
    updatePowerRow(row, task);
}

void PowerDlg::onDelete()
{
    bool failed = false;
    // The index moves on only past rows that stay, because removing a row shifts the next one into
    // its place. With rows 0 and 1 of three ticked, 0 is removed, the former 1 is then found at 0
    // and removed too, and the former 2 is checked at 0 and kept.
    int row = 0;
    while (row < ui->tableWidget->rowCount()) {
        if (!isTicked(ui->tableWidget, row)) {
            ++row;
            continue;
        }
        // A row whose task stays in the database stays in the list, so the
        // list never shows less than the checker will fire.
        if (!m_controller->deleteTask(taskOfRow(row).id)) {
            failed = true;
            ++row;
            continue;
        }
        ui->tableWidget->removeRow(row);
    }
    // Failures are gathered into one message after the loop, so one failed row neither stops the
    // others nor opens a message for each.
    if (failed)
        tell(tr("删除失败"));
}

void PowerDlg::onApply()
{
    // The tasks are copied out of the rows before the controller gets them. Ticks alone decide
    // here: a disabled task is passed on like an enabled one.
    QList<SQLiteDB::PowerInfo> tasks;
    for (int row : tickedTaskRows())
        tasks << taskOfRow(row);
    m_controller->rebootDevices(tasks);
}
