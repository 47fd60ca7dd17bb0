/*
 * Fills a table with operation log entries and deletes the ticked ones. Every fill goes through
 * loadLogs: the constructor, onFilter and onShowAll only choose its time span and levels. Cells
 * carry raw values under Qt::UserRole beside their text, and other methods rely on them: onDelete
 * reads the entry id from the tick cell, changeEvent the level number from the level cell. Because
 * the id sits in the row, sorting does not upset deletion. initTable has to run before the first
 * fill, since it sets the columns.
 */
#include "client/logmodulewidget.h"

#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

#include "app/timehelpers.h"
#include "client/log.h"
#include "client/logtableitem.h"

#include "ui_logmodulewidget.h"

namespace {

// The order is the order on screen; setHeaderTexts lists its captions in the same order, so a new
// column needs a place in both. ColumnCount must stay last: it is the number of columns, 5.
enum Column { ColumnTick, ColumnLevel, ColumnTime, ColumnIp, ColumnMessage, ColumnCount };
const int kRowHeight = 22;
const int kWeek = 7 * 24 * 3600;

int now()
{
    return int(QDateTime::currentSecsSinceEpoch());
}

} // namespace

LogModuleWidget::LogModuleWidget(QWidget *parent) : QWidget(parent), ui(new Ui::LogModuleWidget)
{
    ui->setupUi(this);
    connect(ui->pushButtonFilter, &QPushButton::clicked, this, &LogModuleWidget::onFilter);
    connect(ui->pushButtonShowAll, &QPushButton::clicked, this, &LogModuleWidget::onShowAll);
    connect(ui->pushButtonDelete, &QPushButton::clicked, this, &LogModuleWidget::onDelete);
    initTable();
    m_sortOrder = 0;
    ui->checkBoxNotice->setChecked(true);
    ui->checkBoxWarning->setChecked(true);
    ui->checkBoxError->setChecked(true);
    // Read once, so that the date fields and the first query cover the same span: for an end of
    // 1700000000 the start is 604800 seconds earlier, 1699395200.
    const int end = now();
    ui->dateTimeEditStart->setDateTime(QDateTime::fromSecsSinceEpoch(end - kWeek));
    ui->dateTimeEditEnd->setDateTime(QDateTime::fromSecsSinceEpoch(end));
    loadLogs(end - kWeek, end, {OpLogNotice, OpLogWarning, OpLogError});
}

LogModuleWidget::~LogModuleWidget()
{
    delete ui;
}

QTableWidget *LogModuleWidget::table() const
{
    return ui->tableWidget;
}

QString LogModuleWidget::levelText(int level)
{
    switch (level) {
    case OpLogNotice:
        return tr("通知");
    case OpLogWarning:
        return tr("警告");
    case OpLogError:
        return tr("错误");
    default:
        return tr("没有定义");
    }
}

void LogModuleWidget::initTable()
{
    QTableWidget *t = ui->tableWidget;
    t->setColumnCount(ColumnCount);
    setHeaderTexts();
    m_header = t->horizontalHeader();
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setMinimumSectionSize(kRowHeight);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->setColumnWidth(ColumnTick, 60);
    t->setColumnWidth(ColumnLevel, 100);
    t->setColumnWidth(ColumnTime, 180);
    t->setColumnWidth(ColumnIp, 240);
    m_header->setSectionResizeMode(ColumnTick, QHeaderView::Fixed);
    m_header->setStretchLastSection(true);
    t->setShowGrid(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    m_header->setSortIndicator(ColumnTick, Qt::AscendingOrder);
    t->setMinimumWidth(200);
    // initTable is public, and a second call must not connect again. With two connections one
    // click would flip m_selectAll twice and leave all rows unticked.
    connect(m_header, &QHeaderView::sectionClicked, this, &LogModuleWidget::onTableWidgetHeadClicked,
            Qt::UniqueConnection);
}

void LogModuleWidget::setHeaderTexts()
{
    ui->tableWidget->setHorizontalHeaderLabels(
        {tr("全选"), tr("级别"), tr("时间"), QStringLiteral("IP"), tr("消息")});
}

void LogModuleWidget::loadLogs(int start, int end, const std::vector<int> &levels)
{
    QTableWidget *t = ui->tableWidget;
    // The fill leaves every row unticked, so the next click on the first header has to tick.
    m_selectAll = false;
    std::vector<SQLiteDB::OpLogInfo> entries;
    Log::getInstance()->getList(0, start, end, levels, entries);
    // Looked up once per load instead of once per row. The position in the array is the level
    // number, so the order has to match levels 0, 1 and 2; a type of 3 or -1 gets the undefined
    // text.
    const QString levelTexts[] = {levelText(OpLogNotice), levelText(OpLogWarning), levelText(OpLogError)};
    const QString undefined = levelText(-1);
    t->setUpdatesEnabled(false);
    // Kept rows get other entries, so an old selection would otherwise mark an entry nobody chose.
    t->setCurrentItem(nullptr);
    t->clearSelection();
    // Rows past the new count go with their items. The rows kept are
    // written anew in place: a refill makes items only for rows it adds, and
    // the allocator does not first take back hundreds of thousands of items
    // only to hand out as many again.
    t->setRowCount(int(entries.size()));
    // Each item would tell the view of its change one by one; the view
    // paints the rows it shows from the model once the fill is done.
    const QSignalBlocker quiet(t->model());
    // Gives the item of a kept row, or puts in a new one, which the table then owns.
    const auto cell = [t](int row, int column) {
        QTableWidgetItem *item = t->item(row, column);
        if (!item) {
            item = new LogTableItem;
            t->setItem(row, column, item);
        }
        return item;
    };
    // One buffer serves all rows: fromLatin1 copies the text before the next row overwrites it.
    char time[32];
    for (int row = 0; row < int(entries.size()); ++row) {
        const SQLiteDB::OpLogInfo &e = entries[size_t(row)];
        QTableWidgetItem *tick = cell(row, ColumnTick);
        tick->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        tick->setData(Qt::UserRole, e.id);
        tick->setData(Qt::UserRole + 1, e.userid);
        QTableWidgetItem *level = cell(row, ColumnLevel);
        level->setText(e.type >= 0 && e.type <= 2 ? levelTexts[e.type] : undefined);
        level->setData(Qt::UserRole, e.type);
        timeToString(time, sizeof time, e.gen_time);
        QTableWidgetItem *when = cell(row, ColumnTime);
        when->setText(QString::fromLatin1(time));
        when->setData(Qt::UserRole, e.gen_time);
        const QString ip = QString::fromUtf8(e.client_ip);
        QTableWidgetItem *address = cell(row, ColumnIp);
        address->setText(ip);
        address->setData(Qt::UserRole, ip);
        cell(row, ColumnMessage)->setText(e.action);
    }
    t->scrollToTop();
    t->setUpdatesEnabled(true);
    // The blocked model signals told the view nothing of the new texts, so the repaint is asked
    // for here.
    t->viewport()->update();
}

void LogModuleWidget::onFilter()
{
    const QDateTime start = ui->dateTimeEditStart->dateTime();
    const QDateTime end = ui->dateTimeEditEnd->dateTime();
    qDebug().noquote() << "LogModuleWidget " << start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                       << end.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    std::vector<int> levels;
    if (ui->checkBoxNotice->isChecked())
        levels.push_back(OpLogNotice);
    if (ui->checkBoxWarning->isChecked())
        levels.push_back(OpLogWarning);
    if (ui->checkBoxError->isChecked())
        levels.push_back(OpLogError);
    loadLogs(int(start.toSecsSinceEpoch()), int(end.toSecsSinceEpoch()), levels);
}

void LogModuleWidget::onShowAll()
{
    loadLogs(0, now(), {OpLogNotice, OpLogWarning, OpLogError});
}

void LogModuleWidget::onDelete()
{
    QTableWidget *t = ui->tableWidget;
    int row = 0;
    // With rows A, B, C and A and B ticked, row stays 0 for both removals; then C is found
    // unticked and row becomes 1, the new count, which ends the loop.
    while (row < t->rowCount()) {
        QTableWidgetItem *tick = t->item(row, ColumnTick);
        if (tick && tick->checkState() == Qt::Checked) {
            // Has to come before removeRow, which deletes the item that holds the id.
            Log::getInstance()->del(tick->data(Qt::UserRole).toInt());
            // The row that moves up into its place is looked at next.
            t->removeRow(row);
        } else {
            ++row;
        }
    }
}

void LogModuleWidget::onTableWidgetHeadClicked(int col)
{
    QTableWidget *t = ui->tableWidget;
    if (col == ColumnTick) {
        m_selectAll = !m_selectAll;
        const Qt::CheckState state = m_selectAll ? Qt::Checked : Qt::Unchecked;
        for (int row = 0; row < t->rowCount(); ++row) {
            if (QTableWidgetItem *tick = t->item(row, ColumnTick))
                tick->setCheckState(state);
        }
        return;
    }
    // Compares the shown texts, as LogTableItem keeps the comparison of QTableWidgetItem.
    // m_sortOrder is shared by the columns: after an ascending click on the time, a click on the
    // IP sorts descending.
    t->sortItems(col, m_sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_sortOrder = m_sortOrder == 0 ? 1 : 0;
}

void LogModuleWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setHeaderTexts();
        for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
            // Only the words change, taken from the stored number; rows, order and ticks stay.
            if (QTableWidgetItem *level = ui->tableWidget->item(row, ColumnLevel))
                level->setText(levelText(level->data(Qt::UserRole).toInt()));
        }
    }
    QWidget::changeEvent(event);
}
