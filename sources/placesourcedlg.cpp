/*
 * Lets the user pick a place in a table and edit, through check boxes in a tree, which source
 * groups and sources it shows. A click on a place loads its stored ids into m_model, and
 * showStates copies the model's state of each node to its item. A changed box goes the other way:
 * onSourceTreeItemChanged hands it to the model, whose writer is PlaceSourcesWriter::apply, and
 * repaints from the outcome. Node numbers tie both sides together, as index into m_items and as
 * kNodeRole data. The itemChanged connection has to be off while the code itself sets boxes.
 */
#include "sources/placesourcedlg.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "db/userrightstable.h"
#include "sources/placesourceswriter.h"

#include "ui_placesourcedlg.h"

namespace {

// The administrator's places and sources are the ones every place can show.
constexpr int kAdminId = 0;

template <typename T>
QSet<T> toSet(const QList<T> &list)
{
    return QSet<T>(list.begin(), list.end());
}

} // namespace

PlaceSourceDlg::PlaceSourceDlg(QWidget *parent) : QDialog(parent), ui(new Ui::PlaceSourceDlg)
{
    UserRightsTreeItem::icons();
    ui->setupUi(this);

    QTableWidget *table = ui->tableWidget;
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({tr("ID"), tr("名称")});
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->setHidden(true);
    table->verticalHeader()->setMinimumSectionSize(kRowHeight);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setColumnWidth(0, 80);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    table->setMinimumWidth(200);

    QTreeWidget *t = ui->treeWidget;
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(false);
    t->setFocusPolicy(Qt::NoFocus);
    t->setHeaderHidden(true);
    t->header()->setHighlightSections(false);
    t->header()->setDefaultAlignment(Qt::AlignCenter);
    t->header()->setDefaultSectionSize(100);
    t->header()->setStretchLastSection(true);
    t->header()->setSortIndicator(0, Qt::AscendingOrder);
    t->setDragEnabled(true);
    t->setDragDropMode(QAbstractItemView::DragOnly);
    t->setDropIndicatorShown(true);
    t->setAcceptDrops(true);
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    t->setExpandsOnDoubleClick(false);
    t->setEditTriggers(QAbstractItemView::DoubleClicked);

    m_root = new QTreeWidgetItem(t);
    m_root->setText(0, tr("信号列表"));
    m_root->setData(0, kIdRole, 0);
    m_root->setData(0, kNodeRole, UserRightsModel::sourceRoot());
    m_root->setFlags(m_root->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    m_root->setExpanded(true);

    SQLiteDB::PlaceTable().getList(m_places, kAdminId);
    m_placeId = 0;
    loadPlaceTable();
    loadSourceTree();

    connect(table, &QTableWidget::itemClicked, this, &PlaceSourceDlg::onItemClicked);
    connect(t, &QTreeWidget::itemCollapsed, this, &PlaceSourceDlg::onItemCollapsed);
    connect(t, &QTreeWidget::itemExpanded, this, &PlaceSourceDlg::onItemExpanded);
    // Connected last, so that filling the tree above is not taken for ticks by the user.
    connectTree(true);
}

PlaceSourceDlg::~PlaceSourceDlg()
{
    delete ui;
}

QTreeWidget *PlaceSourceDlg::tree() const
{
    return ui->treeWidget;
}

void PlaceSourceDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->tableWidget->setHorizontalHeaderLabels({tr("ID"), tr("名称")});
        // setText on an item emits itemChanged, so the slot is detached while the root is renamed.
        connectTree(false);
        m_root->setText(0, tr("信号列表"));
        connectTree(true);
    }
    QDialog::changeEvent(event);
}

// Attaches or detaches the slot for changed boxes. Qt::UniqueConnection keeps a repeated call with
// true from adding a second connection, which would run the slot twice per tick.
void PlaceSourceDlg::connectTree(bool on)
{
    if (on)
        connect(ui->treeWidget, &QTreeWidget::itemChanged, this, &PlaceSourceDlg::onSourceTreeItemChanged,
                Qt::UniqueConnection);
    else
        disconnect(ui->treeWidget, &QTreeWidget::itemChanged, this, &PlaceSourceDlg::onSourceTreeItemChanged);
}

void PlaceSourceDlg::loadPlaceTable()
{
    QTableWidget *table = ui->tableWidget;
    table->setRowCount(0);
    for (const SQLiteDB::PlaceInfo &place : qAsConst(m_places)) {
        const int row = table->rowCount();
        table->insertRow(row);
        table->setRowHeight(row, kRowHeight);
        auto *id = new QTableWidgetItem(QString::number(place.id));
        // onItemClicked reads the id from this role rather than parsing the shown text.
        id->setData(Qt::UserRole, place.id);
        table->setItem(row, 0, id);
        table->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(place.name)));
    }
}

void PlaceSourceDlg::loadSourceTree()
{
    SQLiteDB::UserRightsTree data;
    SQLiteDB::UserRightsTable().readTree(kAdminId, data);
    m_model.load(data.groups, data.sources, {}, {}, {});
    m_model.setWriter(
        [](int placeId, const SQLiteDB::UserRightsChange &change) { return PlaceSourcesWriter::apply(placeId, change); });
    m_model.lock();
    // takeChildren only detaches the children and passes their ownership on, so they must be
    // deleted here; m_root itself stays.
    qDeleteAll(m_root->takeChildren());
    UserRightsTreeItem::buildItems(&m_model, m_root, nullptr, &m_items);
}

void PlaceSourceDlg::onItemExpanded(QTreeWidgetItem *item)
{
    UserRightsTreeItem::showGroupOpen(item, true);
}

void PlaceSourceDlg::onItemCollapsed(QTreeWidgetItem *item)
{
    UserRightsTreeItem::showGroupOpen(item, false);
}

void PlaceSourceDlg::onItemClicked(QTableWidgetItem *item)
{
    if (!item || item->row() < 0)
        return;
    QTableWidgetItem *idItem = ui->tableWidget->item(item->row(), 0);
    if (!idItem)
        return;
    m_placeId = idItem->data(Qt::UserRole).toInt();
    showPlaceSources(m_placeId);
}

void PlaceSourceDlg::showPlaceSources(int placeId)
{
    // Both lists are members reused from place to place; emptying them keeps ids of the last place
    // out of the new sets.
    m_groupIds.clear();
    m_sourceIds.clear();
    PlaceSourcesWriter::read(placeId, &m_groupIds, &m_sourceIds);
    UserRightsModel::Rights rights;
    rights.groups = toSet(m_groupIds);
    rights.sources = QSet<QString>(m_sourceIds.begin(), m_sourceIds.end());
    m_model.showRights(placeId, false, rights);
    showAllStates();
}

void PlaceSourceDlg::showStates(const QVector<int> &nodes)
{
    for (int i : nodes) {
        // value() gives null for an index outside m_items, so a node without an item is skipped,
        // as is the root.
        QTreeWidgetItem *item = m_items.value(i);
        if (!item || item == m_root)
            continue;
        const int state = m_model.node(i).state;
        // An invalid QVariant takes the box away, whereas Qt::Unchecked would leave an empty one.
        // Other states are cast, so they have to match Qt::CheckState: 0 unchecked, 1 partial, 2
        // checked.
        if (state == UserRightsModel::kNoCheck)
            item->setData(0, Qt::CheckStateRole, QVariant());
        else
            item->setCheckState(0, static_cast<Qt::CheckState>(state));
    }
}

void PlaceSourceDlg::showAllStates()
{
    QVector<int> all;
    all.reserve(m_model.nodeCount());
    for (int i = 0; i < m_model.nodeCount(); ++i)
        all.append(i);
    connectTree(false);
    // With the model's signals blocked the view hears of no change, hence the explicit viewport
    // update below. The earlier blocking state is put back rather than plain false, so an outer
    // block would survive.
    const bool blocked = ui->treeWidget->model()->blockSignals(true);
    showStates(all);
    ui->treeWidget->model()->blockSignals(blocked);
    ui->treeWidget->viewport()->update();
    connectTree(true);
}

void PlaceSourceDlg::onSourceTreeItemChanged(QTreeWidgetItem *item, int col)
{
    Q_UNUSED(col)
    if (!item || !item->data(0, Qt::CheckStateRole).isValid())
        return;
    bool isNode = false;
    // toInt sets isNode to false for an item without a node number, whose 0 would otherwise pass
    // for node 0. With a stored state of 0, a tick reports 2 and goes on; a changed text still
    // reports 0 and returns.
    const int node = item->data(0, kNodeRole).toInt(&isNode);
    // A new picture (a group opened or closed) or text is reported as a
    // change too; only a box that differs from the stored state acts.
    if (!isNode || node < 0 || node >= m_model.nodeCount() || m_model.node(node).state == item->checkState(0))
        return;
    // showStates sets boxes itself, and those changes would call this slot again for nodes the
    // user never touched.
    connectTree(false);
    const UserRightsModel::Outcome outcome = m_model.setCheck(node, item->checkState(0));
    if (outcome.ok) {
        // A group takes thousands of items along: one repaint rather than a
        // signal per item (check states change no layout).
        const bool blocked = ui->treeWidget->model()->blockSignals(true);
        showStates(outcome.changed);
        ui->treeWidget->model()->blockSignals(blocked);
        ui->treeWidget->viewport()->update();
        UIData::getInstance()->setDataChanged();
    } else if (outcome.writeResult != 0) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("操作失败"), Notifier::Ok);
        connectTree(true);
        // What the database holds after the rollback.
        showPlaceSources(m_placeId);
        return;
    } else {
        // Refused without a failed write: the clicked box has changed on screen only, and takes
        // the model's state back.
        showStates({node});
    }
    connectTree(true);
}
