/*
 * Shows the groups and sources of a SourceGroupTreeController in a tree widget and turns ticks,
 * drags and button calls into controller calls. A stored edit goes to the controller first and the
 * items follow once it reports 0; a drag is the other way round, as the tree has already changed
 * by then. initTree() must come first, since it makes the top item the rest hangs from. Ticks are
 * kept by id with their order and an item pointer, so deleting items means dropping their entries
 * too. Changes made by the view itself run under SelfEdit, which keeps them out of the ticks.
 */
#include "sources/sourcegrouptreeview.h"

#include <algorithm>
#include <memory>

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QSet>
#include <QTreeWidgetItem>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "app/mytreewidget.h"
#include "app/notifier.h"
#include "sources/sourceinfodlg.h"
#include "video/streammodedlg.h"

using SQLiteDB::SourceGroupInfo;

namespace {
// Groups accept drops and sources can be dragged, not the reverse, so a drag picks up sources
// only. ItemIsAutoTristate passes a tick on a group down to its children and makes the group's own
// state follow theirs.
constexpr Qt::ItemFlags kGroupFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                                      | Qt::ItemIsAutoTristate | Qt::ItemIsDropEnabled;
constexpr Qt::ItemFlags kSourceFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                                       | Qt::ItemIsAutoTristate | Qt::ItemIsDragEnabled;
constexpr int kFirstColumnWidth = 500;
constexpr int kDefaultSectionSize = 100;
const QSize kNewGroupSizeHint(120, 30);

template <std::size_t N> QString text(const char (&field)[N])
{
    // Capped at the field size, so a field without a terminator is not read past its end.
    return QString::fromUtf8(field, int(qstrnlen(field, N)));
}

const QIcon &folderIcon()
{
    // The comma runs initAppIcons() before the icon is made, and the static limits both to the
    // first call.
    static const QIcon icon = (initAppIcons(), QIcon(QStringLiteral(":/Resources/img/icon/folder.png")));
    return icon;
}

const QIcon &sourceIcon()
{
    static const QIcon icon = (initAppIcons(), QIcon(QStringLiteral(":/Resources/img/icon/pc.png")));
    return icon;
}
} // namespace

// Check states the view sets itself are no ticks of the operator's.
class SourceGroupTreeView::SelfEdit
{
public:
    // A count and not a flag, so guards can be nested: ticks are heeded again only when the
    // outermost guard is gone. Being tied to scope, it also ends on an early return.
    explicit SelfEdit(SourceGroupTreeView *view) : m_view(view) { ++m_view->m_selfEdit; }
    ~SelfEdit() { --m_view->m_selfEdit; }

private:
    SourceGroupTreeView *m_view;
};

SourceGroupTreeView::SourceGroupTreeView(MyTreeWidget *tree, SourceGroupTreeController *controller,
                                         QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_tree(tree), m_controller(controller), m_dialogParent(dialogParent)
{
}

SourceGroupTreeView::~SourceGroupTreeView() = default;

void SourceGroupTreeView::applyTreeSettings(QTreeWidget *tree)
{
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setAlternatingRowColors(false);
    tree->setFocusPolicy(Qt::NoFocus);
    QHeaderView *header = tree->header();
    header->setHidden(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setDefaultSectionSize(kDefaultSectionSize);
    // The header is hidden but still sets the column widths: the names get 500 pixels and the
    // stream column stretches over what is left.
    header->setStretchLastSection(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    tree->setDragEnabled(false);
    tree->setAcceptDrops(false);
    tree->setColumnCount(2);
    tree->setColumnWidth(0, kFirstColumnWidth);
}

void SourceGroupTreeView::initTree()
{
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setExpandsOnDoubleClick(false);
    {
        // The inner scope ends the guard once the tree is filled. The signals are connected after
        // that, so building the first tree reaches no handler.
        SelfEdit guard(this);
        SourceGroupInfo top;
        top.name = tr("信号列表");
        m_top = new SourceTreeItem(top);
        m_top->setFlags(kGroupFlags);
        m_top->setCheckState(0, Qt::Unchecked);
        m_tree->insertTopLevelItem(0, m_top);
        m_top->setExpanded(true);
        // The result can be left aside here: a failed load() empties both lists, and the top item
        // then simply has no children.
        m_controller->load();
        buildTree();
    }
    connectTree();
}

void SourceGroupTreeView::reloadTree()
{
    m_controller->load();
    showLoaded();
}

// Shows the controller's lists as they are now, without reading the database. The top item itself
// is kept, so m_top stays valid, while pointers to other items do not survive this call.
void SourceGroupTreeView::showLoaded()
{
    disconnectTree();
    {
        SelfEdit guard(this);
        // The ticks go before the items, because their entries point at the items deleted on the
        // next line.
        clearTicks();
        qDeleteAll(m_top->takeChildren());
        m_top->setCheckState(0, Qt::Unchecked);
        buildTree();
    }
    connectTree();
}

void SourceGroupTreeView::connectTree()
{
    // A second connect would make every handler run twice for one signal, so the flag lets only
    // one set exist.
    if (m_connected)
        return;
    m_connected = true;
    connect(m_tree, &QTreeWidget::itemChanged, this, &SourceGroupTreeView::onItemChanged);
    connect(m_tree, &QTreeWidget::itemClicked, this, &SourceGroupTreeView::onItemClicked);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &SourceGroupTreeView::onShowMenu);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &SourceGroupTreeView::onItemCollapsed);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &SourceGroupTreeView::onItemExpanded);
    connect(m_tree, &MyTreeWidget::moveItem, this, &SourceGroupTreeView::onMoveItem);
}

void SourceGroupTreeView::disconnectTree()
{
    if (!m_connected)
        return;
    m_connected = false;
    // The two null arguments stand for any signal and any slot, so this drops every connection
    // from the tree to this object.
    disconnect(m_tree, nullptr, this, nullptr);
}

void SourceGroupTreeView::buildTree()
{
    const QList<SourceGroupInfo> &groups = m_controller->groups();
    const QList<DataSSV_Source_DevInfo> &sources = m_controller->sources();
    // Built away from the tree, then handed to the top item at once: one
    // insertion for the view instead of one per item.
    QHash<uint32_t, QTreeWidgetItem *> groupItems;
    QList<QTreeWidgetItem *> topChildren;
    // Placements name a parent before its children, so the parent's item is already in groupItems
    // when a child asks for it. In any other order value() would return null and addChild() would
    // be called on it.
    for (const SourceGroupTreeController::Placement &p : m_controller->placements()) {
        QTreeWidgetItem *item = p.isGroup ? makeGroupItem(groups.at(p.index)) : makeSourceItem(sources.at(p.index));
        if (p.parentId == 0)
            topChildren.append(item);
        else
            groupItems.value(p.parentId)->addChild(item);
        // Registered under its id right away, since later placements look their parent up by that
        // number.
        if (p.isGroup)
            groupItems.insert(groups.at(p.index).id, item);
    }
    m_top->addChildren(topChildren);
}

QTreeWidgetItem *SourceGroupTreeView::makeGroupItem(const SourceGroupInfo &group)
{
    auto *item = new SourceTreeItem(group);
    item->setFlags(kGroupFlags);
    item->setCheckState(0, Qt::Unchecked);
    setFolderIcon(item);
    return item;
}

QTreeWidgetItem *SourceGroupTreeView::makeSourceItem(const DataSSV_Source_DevInfo &source)
{
    static const QBrush gray(Qt::gray);
    auto *item = new SourceTreeItem(source);
    item->setText(1, streamText(text(source.ip), source.b_server == 1));
    item->setForeground(1, gray);
    item->setFlags(kSourceFlags);
    item->setCheckState(0, Qt::Unchecked);
    setSourceIcon(item);
    return item;
}

void SourceGroupTreeView::setFolderIcon(QTreeWidgetItem *item)
{
    item->setIcon(0, folderIcon());
}

void SourceGroupTreeView::setSourceIcon(QTreeWidgetItem *item)
{
    item->setIcon(0, sourceIcon());
}

// A forwarded source reads "SS(ip)", a direct one just the ip.
QString SourceGroupTreeView::streamText(const QString &ip, bool forwarded)
{
    return forwarded ? tr("SS") + QLatin1Char('(') + ip + QLatin1Char(')') : ip;
}

// The top item is made from a group record like the others, so it counts as a group too; callers
// that must leave it out compare with m_top.
bool SourceGroupTreeView::isGroup(const QTreeWidgetItem *item)
{
    return item && item->data(0, SourceTreeItem::LevelRole).toInt() == SourceTreeItem::GroupLevel;
}

QString SourceGroupTreeView::sourceId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, SourceTreeItem::IdRole).toString() : QString();
}

// No item gives 0, the same id as the top item, so a missing parent reads as the top.
uint32_t SourceGroupTreeView::groupId(const QTreeWidgetItem *item)
{
    return item ? uint32_t(item->data(0, SourceTreeItem::IdRole).toInt()) : 0;
}

QStringList SourceGroupTreeView::checkedSourceIds() const
{
    // The container is not kept in tick order, so ids are paired with their tick number and sorted
    // by it: b ticked first and a second gives b, a. changeSourceMode() relies on this to take its
    // preset from the first tick.
    QList<QPair<quint64, QString>> ordered;
    for (auto it = m_checkedSources.cbegin(); it != m_checkedSources.cend(); ++it)
        ordered.append({it.value().order, it.key()});
    std::sort(ordered.begin(), ordered.end());
    QStringList ids;
    for (const auto &e : ordered)
        ids << e.second;
    return ids;
}

QList<int> SourceGroupTreeView::checkedGroupIds() const
{
    QList<QPair<quint64, int>> ordered;
    for (auto it = m_checkedGroups.cbegin(); it != m_checkedGroups.cend(); ++it)
        ordered.append({it.value().order, int(it.key())});
    std::sort(ordered.begin(), ordered.end());
    QList<int> ids;
    for (const auto &e : ordered)
        ids << e.second;
    return ids;
}

QTreeWidgetItem *SourceGroupTreeView::checkedSourceItem(const QString &id) const
{
    return m_checkedSources.value(id).item;
}

// Forgets the recorded ticks only; the check marks on the items stay until the caller resets them
// through the top item.
void SourceGroupTreeView::clearTicks()
{
    m_checkedSources.clear();
    m_checkedGroups.clear();
}

void SourceGroupTreeView::inform(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

bool SourceGroupTreeView::confirmDelete()
{
    // Any answer other than Yes counts as a refusal.
    return GlobalData::getInstance()->showMessageBox(tr("提示"), tr("确定删除吗?"), Notifier::Yes | Notifier::No,
                                                     Notifier::No)
           == Notifier::Yes;
}

QString SourceGroupTreeView::useMessage(SourceGroupTreeController::Use use)
{
    using Use = SourceGroupTreeController::Use;
    // Without a default label a compiler can warn when a new Use has no text. None drops out of
    // the switch to the empty string at the end.
    switch (use) {
    case Use::None: break;
    case Use::WallWindow: return tr("该信源存在于屏组窗口，无法删除，请先移除屏组窗口!");
    case Use::WallAudio: return tr("该信源存在于屏组音频，无法删除，请先关闭屏组音频!");
    case Use::WallScene:
    case Use::WallSceneAudio: return tr("该信源存在屏组场景，无法删除，请先移除屏组场景!");
    case Use::MatrixWindow: return tr("该信源存在于矩阵窗口，无法删除，请先移除矩阵窗口!");
    case Use::MatrixAudio: return tr("该信源存在于矩阵音频，无法删除，请先关闭矩阵音频!");
    case Use::MatrixScene:
    case Use::MatrixSceneAudio: return tr("该信源存在矩阵场景，无法删除，请先移除矩阵场景!");
    }
    return QString();
}

bool SourceGroupTreeView::refuseUsed(const QStringList &ids)
{
    // True means that the operator has been told why and the caller has to stop. Callers run this
    // before confirmDelete(), so nobody is asked to confirm a deletion that cannot happen.
    const SourceGroupTreeController::Use use = m_controller->sourceUse(ids);
    if (use == SourceGroupTreeController::Use::None)
        return false;
    inform(useMessage(use));
    return true;
}

void SourceGroupTreeView::collectSources(const QTreeWidgetItem *item, QStringList *ids)
{
    // Goes down through subgroups to any depth and gathers sources only; neither the groups nor
    // the item passed in are added.
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *child = item->child(i);
        if (isGroup(child))
            collectSources(child, ids);
        else
            ids->append(sourceId(child));
    }
}

// --- Groups ---------------------------------------------------------------

void SourceGroupTreeView::addSrcGroup()
{
    // With nothing chosen the new group goes to the top of the tree, as a
    // source added then does.
    QTreeWidgetItem *const parent = targetGroupItem();
    QStringList texts;
    // childCount() doubles as "no source found yet". With two groups followed by two sources the
    // result is 2, so the new group lands behind the groups and ahead of the sources, as
    // buildOrder() would place it; with no source it goes to the end.
    int firstSource = parent->childCount();
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem *child = parent->child(i);
        texts << child->text(0);
        if (!isGroup(child) && firstSource == parent->childCount())
            firstSource = i;
    }
    const QString name = SourceGroupTreeController::nextGroupName(tr("未定义分组_"), texts);
    SourceGroupInfo added;
    if (m_controller->addGroup(groupId(parent), name, &added) != 0) {
        inform(tr("保存失败"));
        return;
    }
    // Only now, with the group stored, does the item appear. Inserting one item instead of
    // reloading keeps the ticks and the expanded state of the others.
    SelfEdit guard(this);
    QTreeWidgetItem *item = makeGroupItem(added);
    item->setSizeHint(0, kNewGroupSizeHint);
    parent->insertChild(firstSource, item);
}

QTreeWidgetItem *SourceGroupTreeView::targetGroupItem() const
{
    // A current source stands for the group it is in, so what is added becomes its sibling.
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return m_top;
    if (isGroup(current))
        return current;
    return current->parent() ? current->parent() : m_top;
}

QTreeWidgetItem *SourceGroupTreeView::appendSourceItem(QTreeWidgetItem *group, const DataSSV_Source_DevInfo &source)
{
    // Nothing is written to the database here: the source joins the controller's list and the
    // tree, so both know it without a reload. The tree owns the returned item.
    m_controller->appendSource(source);
    SelfEdit guard(this);
    QTreeWidgetItem *item = makeSourceItem(source);
    group->addChild(item);
    return item;
}

// --- Rename ---------------------------------------------------------------

void SourceGroupTreeView::renameItem()
{
    onSrcItemRenameAction();
}

void SourceGroupTreeView::onSrcItemRenameAction()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return;
    // The top item is made in initTree() and not read from a table, so there is no stored record
    // to rename.
    if (current == m_top) {
        inform(tr("该分组无法重命名"));
        return;
    }
    QString name = current->text(0);
    if (!GlobalData::getInstance()->notifier()->getText(m_dialogParent.data(), tr("重命名"), tr("请输入名称"), &name))
        return;
    switch (SourceGroupTreeController::checkName(name)) {
    case SourceGroupTreeController::NameCheck::Empty: inform(tr("名称不能为空")); return;
    case SourceGroupTreeController::NameCheck::TooLong: inform(tr("名称不能超过63个字节")); return;
    case SourceGroupTreeController::NameCheck::Ok: break;
    }
    // renameGroup() writes the parent along with the name, so the present parent is passed on
    // unchanged. A group directly under the top item gets 0.
    const int rc = isGroup(current) ? m_controller->renameGroup(groupId(current), name, groupId(current->parent()))
                                    : m_controller->renameSource(sourceId(current), name);
    if (rc != 0) {
        inform(tr("保存失败"));
        return;
    }
    SelfEdit guard(this);
    current->setText(0, name);
    // Sources carry their name in a data role besides the shown text, and the two have to agree.
    if (!isGroup(current))
        current->setData(0, SourceTreeItem::NameRole, name);
}

void SourceGroupTreeView::changeSourceMode()
{
    const QStringList ids = checkedSourceIds();
    if (ids.isEmpty()) {
        inform(tr("请勾选信号"));
        return;
    }
    StreamModeDlg dialog(nullptr);
    // streamMode() gives -1 when there is no database; max() turns that into 0, the direct mode,
    // so the dialog starts on a valid choice.
    dialog.setStreamMode(std::max(0, SourceGroupTreeController::streamMode(ids.first())));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int mode = dialog.getStreamMode();
    bool failed = false;
    bool changed = false;
    SelfEdit guard(this);
    // One failure does not stop the rest. If the second of three sources fails, the first and
    // third are still changed, the signal goes out and the failure is reported once at the end.
    for (const QString &id : ids) {
        if (m_controller->setStreamMode(id, mode) != 0) {
            failed = true;
            continue;
        }
        changed = true;
        // The text is rebuilt from the plain address in IpRole, because the shown text may already
        // be wrapped in "SS(...)" and would be wrapped again.
        if (QTreeWidgetItem *item = checkedSourceItem(id))
            item->setText(1, streamText(item->data(0, SourceTreeItem::IpRole).toString(), mode != 0));
    }
    if (changed)
        emit signalSourceChange();
    if (failed)
        inform(tr("保存失败"));
}

void SourceGroupTreeView::showPropertyItem()
{
    const QTreeWidgetItem *current = m_tree->currentItem();
    if (!current || isGroup(current)) {
        inform(tr("请选择信号"));
        return;
    }
    SourceInfoDlg dialog(nullptr);
    // The temporary byte array behind constData() lives until this call returns, so the pointer is
    // good only during the call.
    dialog.loadSourceInfo(sourceId(current).toUtf8().constData());
    dialog.exec();
}

QMenu *SourceGroupTreeView::createContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = m_tree->itemAt(pos);
    if (!item)
        return nullptr;
    // The item under the pointer becomes current even when no menu follows, because the rename
    // action works on the current item and not on the clicked one.
    m_tree->setCurrentItem(item);
    if (item == m_top)
        return nullptr;
    auto *menu = new QMenu(m_tree);
    QAction *rename = menu->addAction(tr("重命名"));
    connect(rename, &QAction::triggered, this, &SourceGroupTreeView::onSrcItemRenameAction);
    return menu;
}

void SourceGroupTreeView::onShowMenu(const QPoint &pos)
{
    // Owning the menu here deletes it after use; otherwise each right click would leave one more
    // child on the tree. exec() takes the global cursor position, as pos is relative to the
    // viewport.
    std::unique_ptr<QMenu> menu(createContextMenu(pos));
    if (menu)
        menu->exec(QCursor::pos());
}

// --- Moves ----------------------------------------------------------------

void SourceGroupTreeView::prevToItem()
{
    moveSource(-1);
}

void SourceGroupTreeView::nextToItem()
{
    moveSource(1);
}

void SourceGroupTreeView::moveSource(int step)
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return;
    if (isGroup(current)) {
        inform(tr("分组无法移动"));
        return;
    }
    QTreeWidgetItem *parent = current->parent();
    if (!parent)
        return;
    const int from = parent->indexOfChild(current);
    const int to = from + step;
    // The first child has nothing above it and the last nothing below, so a step past either end
    // does nothing.
    if (to < 0 || to >= parent->childCount())
        return;
    // Sources keep their place after their groups: a source changes places
    // with another source only.
    QTreeWidgetItem *neighbour = parent->child(to);
    if (isGroup(neighbour))
        return;
    // Order is stored as sort values, so moving means exchanging two of them. With sorts 5 and 6
    // at places 2 and 3, a step of 1 from place 2 gives the current source sort 6 and the
    // neighbour 5.
    const qint64 mySort = current->data(0, SourceTreeItem::SortRole).toLongLong();
    const qint64 theirSort = neighbour->data(0, SourceTreeItem::SortRole).toLongLong();
    if (m_controller->swapSort(sourceId(current), mySort, sourceId(neighbour), theirSort) != 0) {
        inform(tr("保存失败"));
        return;
    }
    SelfEdit guard(this);
    current->setData(0, SourceTreeItem::SortRole, theirSort);
    neighbour->setData(0, SourceTreeItem::SortRole, mySort);
    // Taking the item out lets the neighbour slide into the free place when moving down, so
    // inserting at the old index of the neighbour is right in both directions. The item is then
    // made current again, so the button can be pressed repeatedly.
    parent->takeChild(from);
    parent->insertChild(to, current);
    m_tree->setCurrentItem(current);
}

void SourceGroupTreeView::onMoveItem(QTreeWidgetItem *srcItem, QTreeWidgetItem *oldParentItem,
                                     QTreeWidgetItem *newParentItem)
{
    if (!srcItem || !oldParentItem || !newParentItem || isGroup(srcItem))
        return;
    const QString id = sourceId(srcItem);
    int rc = 0;
    // A drop within the same group changes only the sort. For a new group the source must be in
    // the controller's list; an unknown one is left alone, with nothing written.
    if (oldParentItem != newParentItem) {
        if (m_controller->indexOfSource(id) < 0)
            return;
        rc = m_controller->moveSource(id, groupId(newParentItem));
    }
    // The moved source is taken to be the last child, so children - 2 is the one before it. With
    // three children and a sort of 7 at index 1, the moved source gets 8. As an only child it
    // keeps the sort it had.
    const int children = newParentItem->childCount();
    if (rc == 0 && children > 1) {
        const qint64 sort = newParentItem->child(children - 2)->data(0, SourceTreeItem::SortRole).toLongLong() + 1;
        rc = m_controller->setSort(id, sort);
        if (rc == 0) {
            SelfEdit guard(this);
            srcItem->setData(0, SourceTreeItem::SortRole, sort);
        }
    }
    // Logged before the failure branch, because reloadTree() deletes srcItem and may delete both
    // parents.
    qDebug().noquote() << "move item(" + srcItem->text(0) + ")" << id << " from" << oldParentItem->text(0)
                       << " to " << newParentItem->text(0);
    if (rc != 0) {
        // The tree already shows the move; show what is stored instead.
        inform(tr("保存失败"));
        reloadTree();
    }
}

// --- Ticks and clicks -----------------------------------------------------

void SourceGroupTreeView::onItemChanged(QTreeWidgetItem *item, int column)
{
    // Changes under SelfEdit end here, so only the operator's own ticks reach the maps.
    if (m_selfEdit || !item)
        return;
    qDebug() << "onItemChanged" << item->text(column) << static_cast<void *>(item);
    // itemChanged is also sent for text, icon and other data, so an item without a check state has
    // nothing to record.
    if (!item->data(0, Qt::CheckStateRole).isValid()) {
        qDebug("item->data(0, Qt::CheckStateRole) isValid");
        return;
    }
    // A partly ticked group counts as not ticked, so it is not deleted when only some of its
    // children are chosen. Ticking a group changes its children as well, and each of them arrives
    // here with its own signal.
    const bool ticked = item->checkState(0) == Qt::Checked;
    if (isGroup(item)) {
        const uint32_t id = groupId(item);
        // An item that is already recorded keeps its first tick number, since this signal also
        // comes for changes that leave the tick alone.
        if (!ticked)
            m_checkedGroups.remove(id);
        else if (!m_checkedGroups.contains(id))
            m_checkedGroups.insert(id, {++m_tickCount, item});
    } else {
        const QString id = sourceId(item);
        if (!ticked)
            m_checkedSources.remove(id);
        else if (!m_checkedSources.contains(id))
            m_checkedSources.insert(id, {++m_tickCount, item});
    }
}

void SourceGroupTreeView::onItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (item)
        m_tree->setCurrentItem(item);
}

void SourceGroupTreeView::onItemExpanded(QTreeWidgetItem *item)
{
    Q_UNUSED(item)
}

void SourceGroupTreeView::onItemCollapsed(QTreeWidgetItem *item)
{
    Q_UNUSED(item)
}

// --- Deletes --------------------------------------------------------------

void SourceGroupTreeView::deleteItem()
{
    const QStringList sourceIds = checkedSourceIds();
    QList<int> groupIds = checkedGroupIds();
    // Ticking every group also ticks the top item, which has id 0 and is no stored group.
    groupIds.removeAll(0);
    if (sourceIds.isEmpty() && groupIds.isEmpty())
        return;
    // Only the ticked sources are checked for use.
    if (refuseUsed(sourceIds) || !confirmDelete())
        return;

    bool sourcesDeleted = false;
    bool groupsDeleted = false;
    bool failed = false;
    SelfEdit guard(this);
    // Sources go before groups: a ticked source may sit inside a ticked group, and deleting that
    // group's item first would free the source item its tick entry still points to.
    if (!sourceIds.isEmpty()) {
        if (m_controller->deleteSources(sourceIds) == 0) {
            for (const QString &id : sourceIds)
                delete m_checkedSources.value(id).item;
            sourcesDeleted = true;
        } else {
            failed = true;
        }
    }
    // Skipped when the sources could not be deleted, as a source left in the database without its
    // group would no longer be shown by buildOrder().
    if (!failed && !groupIds.isEmpty()) {
        if (m_controller->deleteGroups(groupIds) == 0) {
            QSet<QTreeWidgetItem *> items;
            for (int id : groupIds)
                items.insert(m_checkedGroups.value(uint32_t(id)).item);
            // A group inside another deleted group goes with it.
            QList<QTreeWidgetItem *> outermost;
            // Deleting an item deletes its children, so a nested item passed to qDeleteAll() as
            // well would be freed twice. With group 2 inside group 1 and both ticked, only the
            // item of group 1 is kept for deletion.
            for (QTreeWidgetItem *item : qAsConst(items)) {
                bool inner = false;
                for (QTreeWidgetItem *p = item->parent(); p && !inner; p = p->parent())
                    inner = items.contains(p);
                if (!inner)
                    outermost.append(item);
            }
            qDeleteAll(outermost);
            groupsDeleted = true;
        } else {
            failed = true;
        }
    }
    // The entries of deleted items are dangling by now. After a failure the ticks are cleared too,
    // so the operator starts the choice afresh.
    clearTicks();
    // Unticking the top item passes down to the items that are left, which brings the check marks
    // in line with the empty maps.
    m_top->setCheckState(0, Qt::Unchecked);
    if (failed)
        inform(tr("删除失败"));
    // signalSourceNodeChange is sent only when groups went, signalSourceChange for sources and
    // groups alike; after a partial failure what was deleted is still announced.
    if (groupsDeleted)
        emit signalSourceNodeChange();
    if (sourcesDeleted || groupsDeleted)
        emit signalSourceChange();
}

void SourceGroupTreeView::onSrcItemDelAction()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current || isGroup(current))
        return;
    // Taken as a copy now, because the id is still needed around the deletion of its item.
    const QString id = sourceId(current);
    if (refuseUsed(QStringList{id}) || !confirmDelete())
        return;
    if (m_controller->deleteSource(id) != 0) {
        inform(tr("删除失败"));
        return;
    }
    SelfEdit guard(this);
    // The tick entry goes first, so that no pointer to the deleted item stays behind.
    m_checkedSources.remove(id);
    delete current;
    emit signalSourceChange();
}

void SourceGroupTreeView::onTopItemDelAction1()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current || !isGroup(current))
        return;
    // A group is refused if a source at any depth below it is in use, since the deletion takes the
    // whole subtree.
    QStringList ids;
    collectSources(current, &ids);
    if (refuseUsed(ids) || !confirmDelete())
        return;
    // Worked out while current is still a valid item: the reload further down deletes every item
    // but the top one, so current must not be used after it. The top item stands for all groups
    // and goes to deleteAll(), as its id 0 names no stored group.
    const bool all = current == m_top;
    if ((all ? m_controller->deleteAll() : m_controller->deleteGroupTree(groupId(current))) != 0) {
        inform(tr("删除失败"));
        return;
    }
    // The database lost the whole subtree: so does the tree, ticks included.
    reloadTree();
    emit signalSourceNodeChange();
    emit signalSourceChange();
}
