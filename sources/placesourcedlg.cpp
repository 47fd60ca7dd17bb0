#include "sources/placesourcedlg.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/uidata.h"
#include "client/clienticons.h"
#include "db/userrightstable.h"
#include "sources/placesourceswriter.h"
#include "sources/sourcesicons.h"

#include "ui_placesourcedlg.h"

namespace {

const char kFolderIcon[] = ":/Resources/img/icon/folder.png";
const char kFolderOpenIcon[] = ":/Resources/img/icon/folder-open.png";
const char kSourceIcon[] = ":/Resources/img/icon/pc.png";

// The administrator's places and sources are the ones every place can show.
constexpr int kAdminId = 0;

const QIcon &folderIcon()
{
    static const QIcon icon(QString::fromLatin1(kFolderIcon));
    return icon;
}

const QIcon &folderOpenIcon()
{
    static const QIcon icon(QString::fromLatin1(kFolderOpenIcon));
    return icon;
}

const QIcon &sourceIcon()
{
    static const QIcon icon(QString::fromLatin1(kSourceIcon));
    return icon;
}

template <typename T>
QSet<T> toSet(const QList<T> &list)
{
    return QSet<T>(list.begin(), list.end());
}

} // namespace

PlaceSourceDlg::PlaceSourceDlg(QWidget *parent) : QDialog(parent), ui(new Ui::PlaceSourceDlg)
{
    initAppIcons();
    initClientIcons();
    initSourcesIcons();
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
        connectTree(false);
        m_root->setText(0, tr("信号列表"));
        connectTree(true);
    }
    QDialog::changeEvent(event);
}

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
        id->setData(Qt::UserRole, place.id);
        table->setItem(row, 0, id);
        table->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(place.name)));
    }
}

void PlaceSourceDlg::buildSourceTree(const UserRightsModel &model, QTreeWidgetItem *root,
                                     QVector<QTreeWidgetItem *> *items)
{
    const int count = model.nodeCount();
    items->fill(nullptr, count);
    (*items)[UserRightsModel::sourceRoot()] = root;
    const Qt::ItemFlags flags = (Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    for (int i = 0; i < count; ++i) {
        const UserRightsModel::Node &n = model.node(i);
        if (n.kind != UserRightsModel::Group && n.kind != UserRightsModel::Source)
            continue;
        auto *item = new QTreeWidgetItem;
        item->setText(0, n.name);
        if (n.kind == UserRightsModel::Group) {
            item->setData(0, kIdRole, static_cast<uint>(n.id));
            item->setData(0, kLevelRole, 0);
            item->setIcon(0, folderIcon());
        } else {
            item->setData(0, kIdRole, n.sourceId);
            item->setData(0, kLevelRole, 1);
            item->setIcon(0, sourceIcon());
        }
        item->setData(0, kNodeRole, i);
        item->setFlags(flags);
        (*items)[i] = item;
    }
    // Deepest first, so that each subtree is whole before it goes into the
    // view: an item inside the view reports every change.
    for (int i = count - 1; i >= 0; --i) {
        const UserRightsModel::Node &n = model.node(i);
        if (n.children.isEmpty() || !items->at(i))
            continue;
        QList<QTreeWidgetItem *> list;
        list.reserve(n.children.size());
        for (int c : n.children)
            if (items->at(c))
                list.append(items->at(c));
        items->at(i)->addChildren(list);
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
    qDeleteAll(m_root->takeChildren());
    buildSourceTree(m_model, m_root, &m_items);
}

void PlaceSourceDlg::expandGroupIcon(QTreeWidgetItem *item)
{
    if (item && item->data(0, kIdRole).toInt() != 0)
        item->setIcon(0, folderOpenIcon());
}

void PlaceSourceDlg::collapseGroupIcon(QTreeWidgetItem *item)
{
    if (item && item->data(0, kIdRole).toInt() != 0)
        item->setIcon(0, folderIcon());
}

void PlaceSourceDlg::onItemExpanded(QTreeWidgetItem *item)
{
    if (item && item->data(0, kLevelRole).toInt() == 0 && item != m_root)
        expandGroupIcon(item);
}

void PlaceSourceDlg::onItemCollapsed(QTreeWidgetItem *item)
{
    if (item && item->data(0, kLevelRole).toInt() == 0 && item != m_root)
        collapseGroupIcon(item);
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
        QTreeWidgetItem *item = m_items.value(i);
        if (!item || item == m_root)
            continue;
        const int state = m_model.node(i).state;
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
    const int node = item->data(0, kNodeRole).toInt(&isNode);
    // A new picture (a group opened or closed) or text is reported as a
    // change too; only a box that differs from the stored state acts.
    if (!isNode || node < 0 || node >= m_model.nodeCount() || m_model.node(node).state == item->checkState(0))
        return;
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
        showStates({node});
    }
    connectTree(true);
}
