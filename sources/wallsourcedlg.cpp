/*
 * Turns matrices and walls into stored source records, and deletes such records again. The
 * constructor sets up both tables before filling them, because the loaders only add rows to
 * columns that already exist. After that the check cells in column 0 drive the work: the handlers
 * look for ticked cells and read id, kind and name from their data roles, not from the visible
 * text. An added or removed source changes the database and the right-hand table in the same step
 * and sets `changed`, so the dialog needs no reload.
 */
#include "sources/wallsourcedlg.h"

#include <cstring>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/sourcetable.h"
#include "sources/newsourcerecords.h"
#include "ui_wallsourcedlg.h"

namespace {
constexpr int kWallRowHeight = 22;
constexpr int kSourceRowHeight = 30;
// Wall sources are stored for the administrator.
constexpr int kAdminUserId = 0;
const char kNoName[] = "N/A";

// The flags leave out ItemIsEditable. The sources table opens editors on a double click, and
// without this the check cell could be typed into as well.
QTableWidgetItem *checkItem()
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

void setAllChecks(QTableWidget *table, bool checked)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        // A row whose check cell has no item is passed over, as item() returns null there.
        if (QTableWidgetItem *check = table->item(row, 0))
            check->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}
} // namespace

WallSourceDlg::WallSourceDlg(QWidget *parent) : QDialog(parent), ui(new Ui::WallSourceDlg)
{
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &WallSourceDlg::onAddSource);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &WallSourceDlg::onRemove);
    initTables();
    loadWalls();
    loadSources();
}

WallSourceDlg::~WallSourceDlg()
{
    delete ui;
}

void WallSourceDlg::initTables()
{
    QTableWidget *walls = ui->tableWidget;
    walls->setColumnCount(4);
    walls->setHorizontalHeaderLabels({tr("全选"), tr("ID"), tr("名称"), tr("类型")});
    QHeaderView *header = walls->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    walls->setColumnWidth(0, 50);
    walls->setColumnWidth(1, 148);
    walls->setColumnWidth(2, 168);
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    walls->verticalHeader()->hide();
    walls->verticalHeader()->setDefaultSectionSize(kWallRowHeight);
    walls->setShowGrid(true);
    walls->setSelectionBehavior(QAbstractItemView::SelectRows);
    walls->setEditTriggers(QAbstractItemView::NoEditTriggers);
    walls->setMinimumWidth(200);
    connect(header, &QHeaderView::sectionClicked, this, &WallSourceDlg::onTableWidgetHeadClicked);

    QTableWidget *sources = ui->tableWidget_2;
    sources->setColumnCount(2);
    sources->setHorizontalHeaderLabels({tr("全选"), tr("名称")});
    QHeaderView *sourceHeader = sources->horizontalHeader();
    sourceHeader->setSectionResizeMode(0, QHeaderView::Fixed);
    sources->setColumnWidth(0, 50);
    sourceHeader->setStretchLastSection(true);
    sourceHeader->setSectionsClickable(true);
    sources->verticalHeader()->hide();
    sources->verticalHeader()->setDefaultSectionSize(kSourceRowHeight);
    sources->setSelectionBehavior(QAbstractItemView::SelectRows);
    sources->setEditTriggers(QAbstractItemView::DoubleClicked);
    connect(sourceHeader, &QHeaderView::sectionClicked, this, &WallSourceDlg::onSourceTableWidgetHeadClicked);
}

void WallSourceDlg::loadWalls()
{
    QTableWidget *t = ui->tableWidget;
    t->clearContents();
    // The rows must go as well as their contents: addRow appends at rowCount(), so leftover rows
    // would stay above the new ones.
    t->setRowCount(0);
    m_matrices.clear();
    m_walls.clear();
    SQLiteDB::MatrixTable().getAll(m_matrices);
    SQLiteDB::WallTable().getAll(m_walls);
    // Matrix and wall ids come from separate tables and may coincide, so the kind is stored beside
    // the id. Matrix 3 and wall 3 are told apart only by "matrix" and "wall".
    const auto addRow = [t](int id, const QString &kind, const QString &name, bool isWall) {
        const int row = t->rowCount();
        t->setRowCount(row + 1);
        QTableWidgetItem *check = checkItem();
        check->setData(kIdRole, id);
        check->setData(kKindRole, kind);
        check->setData(kNameRole, name);
        t->setItem(row, 0, check);
        auto *idItem = new QTableWidgetItem(QString::number(id));
        idItem->setData(kIdRole, id);
        t->setItem(row, 1, idItem);
        t->setItem(row, 2, new QTableWidgetItem(name));
        auto *type = new QTableWidgetItem(isWall ? tr("拼接屏") : tr("矩阵"));
        // In this column kIdRole holds no id but the type as a number: 1 for a wall, 0 for a
        // matrix.
        type->setData(kIdRole, isWall ? 1 : 0);
        t->setItem(row, 3, type);
    };
    for (const SQLiteDB::MatrixInfo &m : qAsConst(m_matrices))
        addRow(m.id, QStringLiteral("matrix"), fieldText(m.name), false);
    for (const SQLiteDB::WallInfo &w : qAsConst(m_walls))
        addRow(w.id, QStringLiteral("wall"), fieldText(w.name), true);
}

void WallSourceDlg::loadSources()
{
    QTableWidget *t = ui->tableWidget_2;
    t->clearContents();
    t->setRowCount(0);
    QList<DataSSV_Source_DevInfo> sources;
    SQLiteDB::SourceTable().getAllBySourceType(sources, NewSourceRecords::kWallType, UIData::getInstance()->m_currentUserId);
    for (const DataSSV_Source_DevInfo &s : qAsConst(sources))
        addSourceRow(s);
}

void WallSourceDlg::addSourceRow(const DataSSV_Source_DevInfo &source)
{
    QTableWidget *t = ui->tableWidget_2;
    const int row = t->rowCount();
    t->setRowCount(row + 1);
    QTableWidgetItem *check = checkItem();
    // Source ids are text, while the walls table keeps an int under the same role. onRemove()
    // therefore reads this one with toString() and onAddSource() reads the other with toInt().
    check->setData(kIdRole, fieldText(source.id));
    t->setItem(row, 0, check);
    // An empty name or the text "N/A" counts as no name, and the row shows the source's IP field
    // instead.
    const QString name = fieldText(source.name);
    t->setItem(row, 1,
               new QTableWidgetItem(name.isEmpty() || name == QLatin1String(kNoName) ? fieldText(source.ip) : name));
}

void WallSourceDlg::makeWallSourceInfo(DataSSV_Source_DevInfo *record, const QString &kind, int id,
                                       const QString &name)
{
    NewSourceRecords::makeWallSourceInfo(record, kind, id, name);
}

void WallSourceDlg::onAddSource()
{
    QTableWidget *t = ui->tableWidget;
    SQLiteDB::SourceTable table;
    for (int row = 0; row < t->rowCount(); ++row) {
        const QTableWidgetItem *check = t->item(row, 0);
        if (!check || check->checkState() != Qt::Checked)
            continue;
        DataSSV_Source_DevInfo record;
        makeWallSourceInfo(&record, check->data(kKindRole).toString(), check->data(kIdRole).toInt(),
                           check->data(kNameRole).toString());
        // Declared inside the loop so that a duplicate on one row cannot carry over to the next. A
        // nonzero result from add() skips just this row; the remaining ticked ones are still
        // tried.
        bool exists = false;
        // A wall that is a source already is listed once.
        if (table.add(&record, kAdminUserId, &exists) != 0 || exists)
            continue;
        // Appending the one new row leaves the ticks already set in the right-hand table alone,
        // which a call of loadSources() would clear.
        addSourceRow(record);
        changed = true;
    }
}

void WallSourceDlg::onRemove()
{
    QTableWidget *t = ui->tableWidget_2;
    SQLiteDB::SourceTable table;
    // The index advances only past rows that stay. Removing row 2 moves the former row 3 to index
    // 2, so an increment there would skip it.
    for (int row = 0; row < t->rowCount();) {
        const QTableWidgetItem *check = t->item(row, 0);
        if (!check || check->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        // The id is copied before removeRow(), which deletes the check item. The named QByteArray
        // also keeps the buffer behind constData() alive during del().
        const QByteArray id = check->data(kIdRole).toString().toUtf8();
        t->removeRow(row);
        table.del(id.constData());
        changed = true;
    }
}

void WallSourceDlg::onTableWidgetHeadClicked(int index)
{
    if (index != 0)
        return;
    // The new state follows from the last header click and not from the boxes, so a partly ticked
    // column becomes uniform: with the flag false, the click ticks all rows.
    setAllChecks(ui->tableWidget, !m_allWalls);
    m_allWalls = !m_allWalls;
}

void WallSourceDlg::onSourceTableWidgetHeadClicked(int index)
{
    if (index != 0)
        return;
    // This table has its own flag, so the two headers toggle independently.
    setAllChecks(ui->tableWidget_2, !m_allSources);
    m_allSources = !m_allSources;
}
