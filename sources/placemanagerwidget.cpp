/*
 * Shows the places as a tree, with their walls and matrices beneath them, beside a table of all
 * walls and matrices, and turns edits, ticks and button clicks into PlaceController calls. Ids,
 * kinds, levels and saved names travel in item data roles, which the slots read back instead of
 * parsing the visible text. Places have to be loaded before walls, because a wall item is hung
 * under a place item that already exists. While m_building is set, the tree is being changed by
 * code and onItemChanged ignores the signals. Small edits patch the tree directly, whereas
 * deleting walls or closing a creation dialog rebuilds both views.
 */
#include "sources/placemanagerwidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "db/uidata.h"
#include "client/clienticons.h"
#include "matrix/genmatrixwalldlg.h"
#include "matrix/matrixadminicons.h"
#include "sources/placesourcedlg.h"
#include "wallnodes/createscreendlg.h"
#include "wallnodes/wallnodesicons.h"

#include "ui_placemanagerwidget.h"

namespace {

const char kBuildingIcon[] = ":/Resources/img/icon/building.png";
const char kPlaceIcon[] = ":/Resources/img/icon/meetingroom.png";
const char kWallIcon[] = ":/Resources/img/icon/wallicon.png";
const char kMatrixIcon[] = ":/Resources/img/icon/matrix.png";

// These overloads give both creation dialogs one name for the question, as each calls its own
// query differently; runCreationDialog relies on that.
bool changed(const CreateScreenDlg &dialog)
{
    return dialog.dataChanged();
}

bool changed(const GenMatrixWallDlg &dialog)
{
    return dialog.changed();
}

} // namespace

PlaceManagerWidget::PlaceManagerWidget(QWidget *parent) : QWidget(parent), ui(new Ui::PlaceManagerWidget)
{
    initClientIcons();
    initWallNodesIcons();
    initMatrixAdminIcons();
    ui->setupUi(this);
    // Needs the widgets made by setupUi, and creates m_root, which the loaders at the end of the
    // constructor hang their items on.
    initTree();
    connect(ui->addPlaceBtn, &QPushButton::clicked, this, &PlaceManagerWidget::add);
    connect(ui->deletePlaceBtn, &QPushButton::clicked, this, &PlaceManagerWidget::del);
    connect(ui->addBtn, &QPushButton::clicked, this, &PlaceManagerWidget::addWall2Room);
    connect(ui->placeManagerBtn, &QPushButton::clicked, this, &PlaceManagerWidget::onPlaceManager);
    connect(ui->genWallBtn, &QPushButton::clicked, this, &PlaceManagerWidget::onGenWallBtnClicked);
    connect(ui->genMatrixBtn, &QPushButton::clicked, this, &PlaceManagerWidget::onGenMatrixWallBtnClicked);
    connect(ui->deleteWallBtn, &QPushButton::clicked, this, &PlaceManagerWidget::onDelete);
    initTableWidget();
    loadPlaces();
    loadWalls();
}

PlaceManagerWidget::~PlaceManagerWidget()
{
    delete ui;
}

void PlaceManagerWidget::initTree()
{
    QTreeWidget *tree = ui->treeWidget;
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setAlternatingRowColors(false);
    tree->setFocusPolicy(Qt::NoFocus);
    tree->setHeaderHidden(true);
    tree->header()->setHighlightSections(false);
    tree->header()->setDefaultAlignment(Qt::AlignCenter);
    tree->header()->setDefaultSectionSize(100);
    tree->header()->setStretchLastSection(true);
    tree->header()->setSortIndicator(0, Qt::AscendingOrder);
    tree->setColumnCount(2);
    // Names take the room they need, so the id column beside them stays in
    // view on a page of ordinary width.
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->setExpandsOnDoubleClick(false);
    tree->setDragEnabled(false);
    tree->setAcceptDrops(false);
    tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Replaces the NoEditTriggers set above, so a double click opens the editor; that is also why
    // double-click expansion is off. Only items flagged ItemIsEditable respond, and addPlaceItem
    // alone sets that flag, so the root and the walls cannot be renamed.
    tree->setEditTriggers(QAbstractItemView::DoubleClicked);

    // Constructing the item with the tree as parent inserts it at the top level and gives the tree
    // ownership.
    m_root = new QTreeWidgetItem(tree);
    m_root->setData(0, kIdRole, 0);
    m_root->setData(0, kLevelRole, int(RootLevel));
    m_root->setIcon(0, QIcon(QString::fromLatin1(kBuildingIcon)));
    m_root->setText(0, tr("场所"));
    m_root->setExpanded(true);
    // Connected last, so filling in the root above does not call the slot.
    connect(tree, &QTreeWidget::itemChanged, this, &PlaceManagerWidget::onItemChanged);
}

void PlaceManagerWidget::initTableWidget()
{
    QTableWidget *table = ui->tableWidget;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({tr("全选"), tr("ID"), tr("名称"), tr("类型")});
    m_header = table->horizontalHeader();
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->setHidden(true);
    table->verticalHeader()->setMinimumSectionSize(kRowHeight);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setColumnWidth(0, 50);
    table->setColumnWidth(1, 148);
    table->setColumnWidth(2, 168);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_header->setStretchLastSection(true);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_header->setSortIndicator(0, Qt::AscendingOrder);
    m_header->setSectionResizeMode(0, QHeaderView::Fixed);
    table->setMinimumWidth(200);
    // Header clicks go to a slot because column 0 ticks rows while the other columns sort.
    connect(m_header, &QHeaderView::sectionClicked, this, &PlaceManagerWidget::onTableWidgetHeadClicked);
    m_sortOrder = Qt::AscendingOrder;
    m_allTicked = false;
}

void PlaceManagerWidget::retranslate()
{
    ui->retranslateUi(this);
    ui->tableWidget->setHorizontalHeaderLabels({tr("全选"), tr("ID"), tr("名称"), tr("类型")});
    // The old value is put back rather than false, so a call made in the middle of a longer build
    // does not switch the guard off early.
    const bool building = m_building;
    m_building = true;
    m_root->setText(0, tr("场所"));
    m_building = building;
}

void PlaceManagerWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PlaceManagerWidget::showInfo(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

// Any answer but Yes counts as a refusal.
bool PlaceManagerWidget::confirm(const QString &text)
{
    return GlobalData::getInstance()->showMessageBox(tr("提示"), text, Notifier::Yes | Notifier::No, Notifier::No)
           == Notifier::Yes;
}

// Both loaders only append, so the old items and rows have to go first or everything would appear
// twice. Ticks and the selected place are lost in the rebuild.
void PlaceManagerWidget::reloadPage()
{
    ++m_reloads;
    removePlaceItems();
    clearWallTableWidget();
    loadPlaces();
    loadWalls();
}

void PlaceManagerWidget::removePlaceItems()
{
    m_building = true;
    // takeChildren detaches the place items and hands over their ownership, so they must be
    // deleted here; each takes its wall items with it.
    qDeleteAll(m_root->takeChildren());
    m_building = false;
}

void PlaceManagerWidget::loadPlaces()
{
    m_controller.loadPlaces(UIData::getInstance()->m_currentUserId);
    for (const SQLiteDB::PlaceInfo &place : m_controller.places())
        addPlaceItem(QString::fromUtf8(place.name), place.id)->setExpanded(true);
}

QTreeWidgetItem *PlaceManagerWidget::addPlaceItem(const QString &name, int id)
{
    const bool building = m_building;
    // Each setter below emits itemChanged. Unguarded, setting the level role would already make
    // this a place whose saved name is still empty, and onItemChanged would take the new text for
    // a rename by the user.
    m_building = true;
    auto *item = new QTreeWidgetItem(m_root);
    item->setText(0, name);
    item->setText(1, QStringLiteral("(ID: %1)").arg(id));
    item->setData(0, kIdRole, id);
    item->setData(0, kLevelRole, int(PlaceLevel));
    // The name last known to be stored; onItemChanged compares against it and falls back to it.
    item->setData(0, kNameRole, name);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, QIcon(QString::fromLatin1(kPlaceIcon)));
    m_building = building;
    return item;
}

// Finds the place by the id in its item. When no place carries placeId nothing is added, so a wall
// whose place is not in the tree appears only in the table.
void PlaceManagerWidget::addWallItem(int placeId, const QString &name, int id, int kind)
{
    const bool building = m_building;
    m_building = true;
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem *place = m_root->child(i);
        if (place->data(0, kIdRole).toInt() != placeId)
            continue;
        auto *item = new QTreeWidgetItem(place);
        item->setText(0, name);
        item->setData(0, kIdRole, id);
        item->setData(0, kLevelRole, int(WallLevel));
        // Wall and matrix ids come from separate tables, so the id alone does not say which one
        // releaseWall has to update.
        item->setData(0, kKindRole, kind);
        if (kind == PlaceController::WallKind) {
            item->setText(1, QStringLiteral("(Wall ID: %1)").arg(id));
            item->setIcon(0, QIcon(QString::fromLatin1(kWallIcon)));
        } else {
            item->setText(1, QStringLiteral("(Matrix ID: %1)").arg(id));
            item->setIcon(0, QIcon(QString::fromLatin1(kMatrixIcon)));
        }
    }
    m_building = building;
}

// Fills all four columns, which matters because other methods use item(row, column) without a null
// check. The id sits under kIdRole in column 1 and the kind under the same role in column 3, so
// both stay with the row when it is sorted and do not depend on the translated type text.
void PlaceManagerWidget::appendRow(int kind, int id, const QString &name, bool numericId)
{
    QTableWidget *table = ui->tableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, kRowHeight);
    auto *check = new QTableWidgetItem;
    check->setCheckState(Qt::Unchecked);
    table->setItem(row, 0, check);
    // A plain item is compared as text when sorted, which puts "10" before "9".
    QTableWidgetItem *idItem = numericId ? new NumberTableWidgetItem(QString::number(id))
                                         : new QTableWidgetItem(QString::number(id));
    idItem->setData(kIdRole, id);
    table->setItem(row, 1, idItem);
    table->setItem(row, 2, new QTableWidgetItem(name));
    auto *type = new QTableWidgetItem(kind == PlaceController::WallKind ? tr("拼接屏") : tr("矩阵"));
    type->setData(kIdRole, kind);
    table->setItem(row, 3, type);
}

void PlaceManagerWidget::appendRows(bool numericMatrixIds)
{
    for (const SQLiteDB::MatrixInfo &m : m_controller.matrices())
        appendRow(PlaceController::MatrixKind, m.id, QString::fromUtf8(m.name), numericMatrixIds);
    for (const SQLiteDB::WallInfo &w : m_controller.walls())
        appendRow(PlaceController::WallKind, w.id, QString::fromUtf8(w.name), false);
}

// Appends to the table and the tree without clearing them, so the table must be empty and the
// place items must be in place on entry.
void PlaceManagerWidget::loadWalls()
{
    m_controller.loadWalls();
    // Covers the whole fill: addWallItem restores the value it found, which is true here, so the
    // guard holds until the last line.
    m_building = true;
    appendRows(true);
    for (const SQLiteDB::MatrixInfo &m : m_controller.matrices())
        if (m.place_id >= 0)
            addWallItem(m.place_id, QString::fromUtf8(m.name), m.id, PlaceController::MatrixKind);
    for (const SQLiteDB::WallInfo &w : m_controller.walls())
        if (w.place_id >= 0)
            addWallItem(w.place_id, QString::fromUtf8(w.name), w.id, PlaceController::WallKind);
    m_building = false;
}

// Refreshes the table and the controller's cache but leaves the tree as it is.
void PlaceManagerWidget::loadWallList()
{
    clearWallTableWidget();
    m_controller.loadWalls();
    appendRows(false);
}

void PlaceManagerWidget::clearWallTableWidget()
{
    QTableWidget *table = ui->tableWidget;
    // Leaves the header labels in place, so the table can be refilled without setting them again.
    table->clearContents();
    table->setRowCount(0);
}

void PlaceManagerWidget::add()
{
    QStringList texts;
    // Names come from the tree, since createPlace does not add the new place to the controller's
    // cached list; a place added a moment ago is counted this way.
    for (int i = 0; i < m_root->childCount(); ++i)
        texts << m_root->child(i)->text(0);
    const QString name = PlaceController::newPlaceName(tr("场所"), texts);
    int id = 0;
    m_controller.createPlace(name, &id);
    addPlaceItem(name, id);
}

// Handles a rename typed into the tree. The item already shows the new text, so a refused or
// failed rename has to be undone here. Renaming "A" to "B" while another place is called "B" gives
// Duplicate: the text returns to "A", and the saved name was not touched.
void PlaceManagerWidget::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_building || !item || item->data(0, kLevelRole).toInt() != PlaceLevel)
        return;
    const QString name = item->text(column);
    const QString stored = item->data(0, kNameRole).toString();
    // Also ends calls caused by changes other than to the name, such as a new icon.
    if (name == stored)
        return;
    QStringList others;
    for (int i = 0; i < m_root->childCount(); ++i) {
        // The item itself is left out, as its edited text would otherwise count as its own
        // duplicate.
        if (m_root->child(i) != item)
            others << m_root->child(i)->text(0);
    }
    QString refusal;
    switch (PlaceController::checkPlaceName(name, others)) {
    case PlaceController::NameCheck::Ok:
        if (m_controller.renamePlace(item->data(0, kIdRole).toInt(), name) != 0)
            refusal = tr("保存失败");
        break;
    case PlaceController::NameCheck::Empty:
        refusal = tr("场所名称不能为空");
        break;
    case PlaceController::NameCheck::Duplicate:
        refusal = tr("场所名称\"%1\"已被另一个场所使用").arg(name);
        break;
    case PlaceController::NameCheck::TooLong:
        refusal = tr("场所名称不能超过%1个字节").arg(PlaceController::kMaxPlaceNameBytes);
        break;
    }
    // Both writes below emit itemChanged again; the guard ends those nested calls at their first
    // check.
    const bool building = m_building;
    m_building = true;
    if (refusal.isEmpty())
        item->setData(0, kNameRole, name);
    else
        item->setText(column, stored);
    m_building = building;
    // Shown after the text is put back, so the tree already agrees with the table when the message
    // appears.
    if (!refusal.isEmpty())
        showInfo(refusal);
}

void PlaceManagerWidget::addWall2Room()
{
    QTreeWidgetItem *current = ui->treeWidget->currentItem();
    if (!current || current == m_root || current->data(0, kLevelRole).toInt() != PlaceLevel) {
        showInfo(tr("请先选择场所，然后再添加。"));
        return;
    }
    const int placeId = current->data(0, kIdRole).toInt();
    QVector<PlaceController::Row> rows;
    QTableWidget *table = ui->tableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        // The tick decides, not the table's selection.
        if (table->item(row, 0)->checkState() != Qt::Checked)
            continue;
        PlaceController::Row r;
        r.kind = table->item(row, 3)->data(kIdRole).toInt();
        r.id = table->item(row, 1)->data(kIdRole).toInt();
        r.name = table->item(row, 2)->text();
        rows.append(r);
    }
    // Rows are judged one by one. With place 1 chosen, a free wall 4, wall 5 in place 2 and a free
    // wall 6, walls 4 and 6 are assigned, 5 is skipped and a single conflict message follows.
    const PlaceController::AssignOutcome outcome = m_controller.assign(placeId, rows);
    // Runs before the messages because rows may have been stored even when the outcome reports a
    // conflict or an unknown wall.
    for (const PlaceController::Row &r : outcome.assigned)
        addWallItem(placeId, r.name, r.id, r.kind);
    if (outcome.unknown) {
        showInfo(tr("大屏不存在，请检查数据是否正常！"));
        return;
    }
    if (outcome.conflict)
        showInfo(tr("大屏已经有所属场所，无法把一个大屏分配到多个场所！"));
}

void PlaceManagerWidget::releaseWall(QTreeWidgetItem *item)
{
    m_controller.release(item->data(0, kKindRole).toInt(), item->data(0, kIdRole).toInt());
}

// Takes the members from the item's children, so the item has to be intact when this runs. It
// changes only the stored side; the caller removes the item.
void PlaceManagerWidget::deletePlace(QTreeWidgetItem *item)
{
    QVector<PlaceController::Row> members;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        PlaceController::Row r;
        r.kind = child->data(0, kKindRole).toInt();
        r.id = child->data(0, kIdRole).toInt();
        members.append(r);
    }
    m_controller.deletePlace(item->data(0, kIdRole).toInt(), members);
}

void PlaceManagerWidget::deleteAllPlaces()
{
    // Items stay in the tree during the loop, which keeps the indexes valid; they are removed
    // together afterwards.
    for (int i = 0; i < m_root->childCount(); ++i)
        deletePlace(m_root->child(i));
    removePlaceItems();
}

// What is deleted depends on the level of the current item: the root stands for all places, a
// place goes with its links, and a wall is only taken out of its place. The walls themselves
// survive in every case, so the table needs no reload.
void PlaceManagerWidget::del()
{
    QTreeWidgetItem *current = ui->treeWidget->currentItem();
    if (!current) {
        showInfo(tr("没有选中相应场所"));
        return;
    }
    if (!confirm(tr("确定删除吗?")))
        return;
    bool changedSomething = true;
    if (current == m_root) {
        // Read before the places go; with an empty tree nothing is stored and other clients need
        // no notice.
        changedSomething = m_root->childCount() > 0;
        deleteAllPlaces();
    } else {
        switch (current->data(0, kLevelRole).toInt()) {
        case PlaceLevel:
            deletePlace(current);
            // Destroying the item also detaches it from its parent and destroys its children, so
            // its ids have to be used before this.
            delete current;
            break;
        case WallLevel:
            releaseWall(current);
            delete current;
            break;
        default:
            return;
        }
    }
    if (changedSomething)
        UIData::getInstance()->setDataChanged();
}

// Follows del in full, including its question and its choice by item level.
void PlaceManagerWidget::removeWallFromRoom()
{
    del();
}

void PlaceManagerWidget::onPlaceManager()
{
    PlaceSourceDlg dialog;
    dialog.exec();
}

// Runs either creation dialog at 90 percent of the screen size, for example 1728 by 972 on a 1920
// by 1080 screen. The page is reloaded whatever the dialog reports, while the data is marked
// changed only if it says so.
template <typename Dialog> void PlaceManagerWidget::runCreationDialog()
{
    Dialog dialog;
    const GlobalData *g = GlobalData::getInstance();
    dialog.resize(static_cast<int>(g->m_screenWidth * 0.9), static_cast<int>(g->m_screenHeight * 0.9));
    dialog.exec();
    reloadPage();
    if (changed(dialog))
        UIData::getInstance()->setDataChanged();
}

void PlaceManagerWidget::onGenWallBtnClicked()
{
    runCreationDialog<CreateScreenDlg>();
}

void PlaceManagerWidget::onGenMatrixWallBtnClicked()
{
    runCreationDialog<GenMatrixWallDlg>();
}

// Deletes the ticked walls and matrices for good, unlike del, which only frees them from their
// place.
void PlaceManagerWidget::onDelete()
{
    if (!confirm(tr("确定删除吗?")))
        return;
    QTableWidget *table = ui->tableWidget;
    bool deleted = false;
    QStringList refused;
    int row = 0;
    while (row < table->rowCount()) {
        if (table->item(row, 0)->checkState() != Qt::Checked) {
            ++row;
            continue;
        }
        const int id = table->item(row, 1)->data(kIdRole).toInt();
        const int kind = table->item(row, 3)->data(kIdRole).toInt();
        // A refused delete keeps its row and told no node.
        if (m_controller.deleteWall(kind, id) != 0) {
            // The name is noted now because the reload below replaces the row.
            refused << table->item(row, 2)->text();
            ++row;
            continue;
        }
        // The next row moves up into this index, so row is not advanced. With rows 0 and 1 ticked,
        // both are removed while row stays 0.
        table->removeRow(row);
        deleted = true;
    }
    // Done once after the loop, since a rebuild inside it would wipe the ticks still to be
    // handled. It also clears the deleted walls from the tree.
    reloadPage();
    if (deleted)
        UIData::getInstance()->setDataChanged();
    if (!refused.isEmpty())
        showInfo(tr("删除失败：%1").arg(refused.join(QStringLiteral(", "))));
}

void PlaceManagerWidget::onTableWidgetHeadClicked(int col)
{
    QTableWidget *table = ui->tableWidget;
    if (col == 0) {
        // One flag decides for the whole column, so after a click all rows have the same tick,
        // whatever was set by hand.
        const Qt::CheckState state = m_allTicked ? Qt::Unchecked : Qt::Checked;
        for (int row = 0; row < table->rowCount(); ++row)
            table->item(row, 0)->setCheckState(state);
        m_allTicked = !m_allTicked;
        return;
    }
    // Sorting moves whole rows, so ticks, ids and kinds stay together. The direction is shared by
    // the sortable columns: a first click on the id column sorts upwards, and a following click on
    // the name column sorts downwards.
    table->sortItems(col, static_cast<Qt::SortOrder>(m_sortOrder));
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}
