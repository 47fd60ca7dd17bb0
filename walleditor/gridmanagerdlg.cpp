/*
 * Lists the stored layouts in a table and moves one at a time between the database and the editing
 * widget. loadList fills m_gridList and the table; a click on a row reads that layout into the
 * spin boxes and the widget; saving writes the widget's grid, cells and marks under the number in
 * the id box, then loads the list again. Division and mark edits stay in the widget until saved,
 * while saving and deleting act on the database at once and set m_changed.
 */
#include "walleditor/gridmanagerdlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <cstring>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "db/gridtable.h"
#include "overlays/markdlg.h"
#include "ui_gridmanagerdlg.h"
#include "walleditor/gridvirwall.h"

namespace {
// Counts UTF-8 bytes; the message in onAdd repeats the number.
constexpr int kNameMaxBytes = 127;
} // namespace

GridManagerDlg::GridManagerDlg(QWidget *parent) : QDialog(parent), ui(new Ui::GridManagerDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("布局管理"));
    connectDivision(true);
    connect(ui->saveButton, &QPushButton::clicked, this, &GridManagerDlg::onAdd);
    connect(ui->deleteButton, &QPushButton::clicked, this, &GridManagerDlg::onRemove);
    connect(ui->cancelButton, &QPushButton::clicked, this, &GridManagerDlg::onCancel);
    connect(ui->clearMarkButton, &QPushButton::clicked, this, &GridManagerDlg::onClear);
    connect(ui->setMarkButton, &QPushButton::clicked, this, &GridManagerDlg::onSetMark);

    QTableWidget *table = ui->tableWidget;
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({tr("全选"), QStringLiteral("ID"), tr("名称")});
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->hide();
    table->setColumnWidth(0, 50);
    table->setColumnWidth(1, 80);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &GridManagerDlg::onTableWidgetHeadClicked);
    connect(table, &QTableWidget::itemClicked, this, &GridManagerDlg::onCellItemClicked, Qt::QueuedConnection);
    loadList();
}

GridManagerDlg::~GridManagerDlg()
{
    delete ui;
}

// Calls must alternate between on and off: connecting twice would run each slot twice per change.
void GridManagerDlg::connectDivision(bool on)
{
    if (on) {
        connect(ui->rowSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &GridManagerDlg::onRowChange);
        connect(ui->colSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &GridManagerDlg::onColChange);
    } else {
        disconnect(ui->rowSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &GridManagerDlg::onRowChange);
        disconnect(ui->colSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &GridManagerDlg::onColChange);
    }
}

void GridManagerDlg::loadList()
{
    m_gridList.clear();
    QTableWidget *table = ui->tableWidget;
    table->clearContents();
    table->setRowCount(0);
    QVector<GridSettingData> list;
    SQLiteDB::GridTable().getList(list);
    m_gridList.assign(list.begin(), list.end());
    for (const GridSettingData &grid : m_gridList) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto *check = new QTableWidgetItem;
        check->setCheckState(Qt::Unchecked);
        // The row names its layout by id; the layout is looked up in the
        // list, which the table never outlives.
        check->setData(Qt::UserRole, grid.id);
        table->setItem(row, 0, check);
        table->setItem(row, 1, new QTableWidgetItem(QString::number(grid.id)));
        table->setItem(row, 2, new QTableWidgetItem(fieldText(grid.name)));
        // Offers a number above the highest id seen: with m_maxGridId below 3, ids 3, 7, 5 set the
        // box to 4, then 8, and 5 leaves it there. A reload that brings no higher id does not
        // touch the box, so saving over a listed layout keeps its number shown.
        if (grid.id > m_maxGridId) {
            m_maxGridId = grid.id;
            ui->idSpinBox->setValue(grid.id + 1);
        }
    }
}

// The pointer leads into m_gridList and goes stale when loadList refills it; null for a row
// without a check item or with an id that is not listed.
const GridSettingData *GridManagerDlg::layoutOfRow(int row) const
{
    const QTableWidgetItem *first = ui->tableWidget->item(row, 0);
    if (!first)
        return nullptr;
    const int id = first->data(Qt::UserRole).toInt();
    for (const GridSettingData &grid : m_gridList) {
        if (grid.id == id)
            return &grid;
    }
    return nullptr;
}

void GridManagerDlg::onCellItemClicked(QTableWidgetItem *item)
{
    if (!item || !ui->tableWidget->item(item->row(), 0))
        return;
    const GridSettingData *listed = layoutOfRow(item->row());
    // A row whose id is already in the box is not read again, so unsaved edits survive another
    // click on it.
    if (!listed || ui->idSpinBox->value() == listed->id)
        return;
    const int id = listed->id;
    GridSettingData grid;
    QVector<QRect> rects;
    QVector<MarkInfo> marks;
    // getOne has to put the wanted id in here; -1 makes the test below fail if it returns 0
    // without filling grid.
    grid.id = -1;
    if (SQLiteDB::GridTable().getOne(id, &grid, rects, marks) != 0 || grid.id != id)
        return;
    ui->idSpinBox->setValue(id);
    // With the slots connected, setValue would make onRowChange push a new standard division into
    // the widget before the stored layout is set.
    connectDivision(false);
    ui->rowSpinBox->setValue(grid.grid_row);
    ui->colSpinBox->setValue(grid.grid_col);
    connectDivision(true);
    std::vector<QRect> cells(rects.begin(), rects.end());
    // A standard layout's cells follow from its rows and columns, so the stored rectangles are
    // replaced; a custom one needs them.
    if (grid.grid_standard == 1)
        cells = GridLayoutEditor::equalDivision(grid.grid_row, grid.grid_col, grid.grid_tw, grid.grid_th);
    ui->widget->setGrid(grid, cells, std::vector<MarkInfo>(marks.begin(), marks.end()));
}

void GridManagerDlg::onRowChange(int value)
{
    Q_UNUSED(value)
    const int rows = ui->rowSpinBox->value();
    const int cols = ui->colSpinBox->value();
    if (rows >= 1 && cols >= 1)
        ui->widget->setRowCol(rows, cols, rows * 1920, cols * 1080);
}

void GridManagerDlg::onColChange(int value)
{
    onRowChange(value);
}

void GridManagerDlg::onAdd()
{
    GlobalData *g = GlobalData::getInstance();
    GridSettingData grid = ui->widget->grid();
    const QVector<QRect> cells(ui->widget->cells().begin(), ui->widget->cells().end());
    const QVector<MarkInfo> marks(ui->widget->marks().begin(), ui->widget->marks().end());
    grid.id = ui->idSpinBox->value();
    const GridSettingData *existing = nullptr;
    for (const GridSettingData &listed : m_gridList) {
        if (listed.id == grid.id)
            existing = &listed;
    }
    // The grid copied from the widget may hold another layout's name, so both branches set it: a
    // listed id keeps its name unasked, a new one needs a name typed in.
    if (existing) {
        std::memcpy(grid.name, existing->name, sizeof grid.name);
    } else {
        QString name = tr("布局") + QLatin1Char('_') + QString::number(grid.id);
        if (!g->notifier()->getText(this, tr("名称"), tr("请输入名称"), &name))
            return;
        if (name.trimmed().isEmpty()) {
            g->showInformation(tr("提示"), tr("名称不能为空"), Notifier::Ok);
            return;
        }
        // The limit is on bytes: a common Chinese character takes three, so 42 of them (126) pass
        // and 43 (129) do not.
        if (name.toUtf8().size() > kNameMaxBytes) {
            g->showInformation(tr("提示"), tr("名称不能超过127个字节"), Notifier::Ok);
            return;
        }
        copyUtf8Field(grid.name, name);
    }
    if (SQLiteDB::GridTable().insertOne(&grid, cells, marks) != 0) {
        g->showInformation(tr("提示"), tr("保存失败"), Notifier::Ok);
        return;
    }
    // Leaves `existing` dangling, so nothing may use it after this.
    loadList();
    m_changed = true;
}

void GridManagerDlg::onRemove()
{
    GlobalData *g = GlobalData::getInstance();
    if (g->showMessageBox(tr("提示"), tr("确定删除吗?"), Notifier::Yes | Notifier::No, Notifier::No) != Notifier::Yes)
        return;
    QTableWidget *table = ui->tableWidget;
    bool failed = false;
    // row moves on only past a row that stays: after removeRow the next one has the same index, so
    // with rows 1 and 2 checked both go at row 1.
    for (int row = 0; row < table->rowCount();) {
        QTableWidgetItem *check = table->item(row, 0);
        if (!check || check->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        if (SQLiteDB::GridTable().deleteOne(check->data(Qt::UserRole).toInt()) != 0) {
            // A layout still stored keeps its row.
            failed = true;
            ++row;
            continue;
        }
        table->removeRow(row);
        m_changed = true;
    }
    if (failed)
        g->showInformation(tr("提示"), tr("删除失败"), Notifier::Ok);
}

void GridManagerDlg::onCancel()
{
    // Takes back nothing already saved or deleted.
    reject();
}

void GridManagerDlg::onClear()
{
    ui->widget->removeMarksInSelectedCell();
}

void GridManagerDlg::onSetMark()
{
    GlobalData *g = GlobalData::getInstance();
    QRect cell;
    if (!ui->widget->getSelectedCell(&cell)) {
        g->showInformation(tr("提示"), tr("请先选择标注区域先"), Notifier::Ok);
        return;
    }
    MarkInfo mark;
    if (!ui->widget->getMarkInSelectedCell(&mark)) {
        mark = MarkInfo();
        mark.left = cell.left();
        mark.top = cell.top();
        mark.width = 360;
        mark.height = 100;
        mark.font = 80;
        copyUtf8Field(mark.fcolor, QByteArray("#FF0000FF"));
        copyUtf8Field(mark.bcolor, QByteArray("#FFFFFFFF"));
        mark.opacity = 0;
    }
    MarkDlg dialog(this);
    dialog.setMarkInfo(mark);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Done only once the dialog is accepted, so a cancel keeps the old marks; all marks of the
    // cell give way to the one edited.
    ui->widget->removeMarksInSelectedCell();
    ui->widget->addMark(dialog.markInfo());
}

void GridManagerDlg::onTableWidgetHeadClicked(int col)
{
    if (col != 0)
        return;
    QTableWidget *table = ui->tableWidget;
    // m_allChecked remembers the last header click, not the boxes: after a check-all, unticking
    // one by hand does not change that the next click clears them.
    const Qt::CheckState state = m_allChecked ? Qt::Unchecked : Qt::Checked;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem *check = table->item(row, 0))
            check->setCheckState(state);
    }
    m_allChecked = !m_allChecked;
}
