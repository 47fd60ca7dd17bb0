/*
 * Shows the groups and sources the current user may see, and keeps each source's picture in step
 * with its input state. initSourceTree() reads the records, builds the items, gives the source IPs
 * to the prober and starts the first cycle. A cycle clears the old answers, sends the query,
 * gathers replies in m_results and repaints the icons when the prober finishes; a single-shot
 * timer then leads to the next one. Clicks and the context menu store the chosen source in UIData,
 * where other parts of the program can read it.
 */
#include "sources/srcgrouplistwidget.h"

#include <QApplication>
#include <QDebug>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QTimer>
#include <QTreeWidgetItem>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "client/userrightsmodel.h"
#include "client/userrightstreeitem.h"
#include "db/sourcegrouptable.h"
#include "db/sourcetable.h"
#include "net/devsmantainproc.h"
#include "sources/sourceinfouserdata.h"
#include "sources/sourcesicons.h"

#include "ui_srcgrouplistwidget.h"

namespace {

constexpr int kSplicingEncoderType = 93;

// The icons are made once, at the first call, and shared by all items, so a repaint of a large
// tree loads no pictures.
const QIcon &stateIcon(SourceProbeResults::State state)
{
    static const QIcon online(SourceProbeResults::iconPath(SourceProbeResults::State::Online));
    static const QIcon noInput(SourceProbeResults::iconPath(SourceProbeResults::State::NoInput));
    static const QIcon offline(SourceProbeResults::iconPath(SourceProbeResults::State::Offline));
    switch (state) {
    case SourceProbeResults::State::Online: return online;
    case SourceProbeResults::State::NoInput: return noInput;
    case SourceProbeResults::State::Offline: break;
    }
    return offline;
}

// Shows the item and every item above it.
void showWithAncestors(QTreeWidgetItem *item)
{
    // An item stays invisible while one of its parents is hidden, so the whole chain has to be
    // shown.
    for (QTreeWidgetItem *i = item; i; i = i->parent())
        i->setHidden(false);
}

} // namespace

SrcGroupListWidget::SrcGroupListWidget(QWidget *parent) : MyBaseWidget(parent), ui(new Ui::SrcGroupListWidget)
{
    // The pictures and the record type are registered before the widgets and items that use them
    // exist.
    initAppIcons();
    initSourcesIcons();
    SourceInfoUserData::registerType();
    ui->setupUi(this);
    QTreeWidget *t = ui->treeWidget;
    t->setStyleSheet(QStringLiteral(
        "QTreeWidget::item{color:rgb(255,255,255)}QTreeWidget::item:selected{color:rgb(127,127,127)}"));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(false);
    t->setFocusPolicy(Qt::NoFocus);
    t->setHeaderHidden(true);
    t->header()->setHighlightSections(false);
    t->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->header()->setDefaultSectionSize(100);
    t->header()->setStretchLastSection(true);
    t->header()->setSortIndicator(0, Qt::AscendingOrder);
    t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->collapseAll();
    t->setIndentation(4);
    t->setDragEnabled(true);
    t->setDragDropMode(QAbstractItemView::DragOnly);
    t->setFrameShape(QFrame::NoFrame);
    t->setDropIndicatorShown(false);
    t->setAcceptDrops(false);
    // itemEntered, which sets the tooltips, is only emitted while the mouse is tracked without a
    // pressed button.
    t->setMouseTracking(true);
    QFont font = QApplication::font();
    font.setPointSize(GlobalData::getInstance()->getFontSize());
    t->setFont(font);
    connect(t, &QTreeWidget::itemClicked, this, &SrcGroupListWidget::onItemClicked);

    m_timer = new QTimer(this);
    // Single shot, because the next cycle is timed from the end of the previous one, not at a
    // fixed rate.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SrcGroupListWidget::onTimeOut);
    m_prober = new DevsMantainProc(this);
    connect(m_prober, &DevsMantainProc::signalReturn, this, &SrcGroupListWidget::onSignalGetNode);
    connect(m_prober, &DevsMantainProc::finish, this, &SrcGroupListWidget::onSearchFinish);
}

SrcGroupListWidget::~SrcGroupListWidget()
{
    // The timer and prober are cut off before anything is deleted, so a late timeout or reply
    // cannot reach the slots during destruction. Deleting the prober here also removes it from
    // this widget's children, so it is not deleted twice.
    m_timer->stop();
    disconnect(m_timer, nullptr, this, nullptr);
    disconnect(m_prober, nullptr, this, nullptr);
    delete m_prober;
    m_prober = nullptr;
    delete ui;
}

QTreeWidget *SrcGroupListWidget::tree() const
{
    return ui->treeWidget;
}

void SrcGroupListWidget::setItemFont(int pixelSize, bool bold)
{
    QFont font = QApplication::font();
    // The pixel size replaces the point size set in the constructor.
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? 75 : 50);
    ui->treeWidget->setFont(font);
}

// A null item, or one without a record such as a group or the root, gives a default record.
SourceInfo SrcGroupListWidget::sourceOf(const QTreeWidgetItem *item)
{
    if (!item)
        return SourceInfo{};
    return item->data(0, kRecordRole).value<SourceInfoUserData>().info;
}

void SrcGroupListWidget::initSourceTree()
{
    QTreeWidget *t = ui->treeWidget;
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click on a group already toggles it in onItemClicked(); the view's own double-click
    // handling would toggle it once more.
    t->setExpandsOnDoubleClick(false);
    // The root is made once and kept. It gets no level, which reads as 0, so clicks and the menu
    // treat it like a group.
    if (!m_root) {
        m_root = new QTreeWidgetItem(t);
        m_root->setText(0, tr("信号列表"));
        m_root->setData(0, kIdRole, 0);
        m_root->setFlags(m_root->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
        m_root->setExpanded(true);
    }

    const int userId = UIData::getInstance()->m_currentUserId;
    QList<SQLiteDB::SourceGroupInfo> groups;
    QList<SourceInfo> working;
    SQLiteDB::SourceTable sourceTable;
    // A place id other than 0 limits both groups and sources to that place; 0 loads everything for
    // the user.
    if (m_placeId) {
        SQLiteDB::SourceGroupTable().getListByPlace(groups, m_placeId, userId);
        sourceTable.getAllByPlace(working, m_placeId, userId);
    } else {
        SQLiteDB::SourceGroupTable().getList(groups, userId);
        sourceTable.getAll(working, userId);
    }

    // The tree is built by the same builder as the place and rights trees,
    // from the id, name and group of each source; the records are looked up
    // by id afterwards.
    QList<SQLiteDB::UserRightsSource> shown;
    // Maps a source id to its index in working, not in shown. With a skipped splicing encoder
    // between A and B, A maps to 0 and B to 2, while shown holds them at 0 and 1.
    QHash<QString, int> recordOf;
    for (int i = 0; i < working.size(); ++i) {
        const SourceInfo &s = working.at(i);
        if (s.type == kSplicingEncoderType)
            continue;
        SQLiteDB::UserRightsSource r;
        r.id = QString::fromUtf8(s.id);
        r.name = QString::fromUtf8(s.name);
        r.groupId = s.group_id;
        // Of several records with the same id the first one wins, so a source gets one item.
        if (recordOf.contains(r.id))
            continue;
        recordOf.insert(r.id, i);
        shown.append(r);
        m_sources.append(s);
    }
    UserRightsModel model;
    model.load(groups, shown, {}, {}, {});
    // Plain items: the pictures change with every probe cycle and each
    // source item keeps its own record.
    QVector<QTreeWidgetItem *> items(model.nodeCount(), nullptr);
    // items runs parallel to the model's nodes. Putting the existing root in its slot lets the
    // last loop attach the top groups to it like any other children.
    items[UserRightsModel::sourceRoot()] = m_root;
    const UserRightsTreeItem::Icons &icons = UserRightsTreeItem::icons();
    for (int i = 0; i < model.nodeCount(); ++i) {
        const UserRightsModel::Node &n = model.node(i);
        // Nodes of other kinds keep a null entry, which the attaching loop below passes over.
        if (n.kind != UserRightsModel::Group && n.kind != UserRightsModel::Source)
            continue;
        auto *item = new QTreeWidgetItem;
        item->setText(0, n.name);
        items[i] = item;
        if (n.kind == UserRightsModel::Group) {
            item->setData(0, kIdRole, static_cast<uint>(n.id));
            item->setData(0, kLevelRole, 0);
            item->setIcon(0, icons.folder);
            // No drag flag for groups: only sources can be dragged out of the tree.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            continue;
        }
        const SourceInfo &s = working.at(recordOf.value(n.sourceId));
        const QString ip = QString::fromUtf8(s.ip);
        item->setData(0, kIdRole, n.sourceId);
        item->setData(0, kLevelRole, 1);
        item->setData(0, kIpRole, ip);
        SourceInfoUserData data;
        data.info = s;
        // The full record travels with the item, so sourceOf() needs no database access.
        item->setData(0, kRecordRole, QVariant::fromValue(data));
        item->setIcon(0, icons.source);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        // The prober and m_sourceItems are filled together: the IPs asked are those of the items
        // applyResults() repaints.
        m_prober->addIp(ip);
        m_sourceItems.append(item);
    }
    // Deepest first, so that each subtree goes into the view whole.
    for (int i = model.nodeCount() - 1; i >= 0; --i) {
        const QVector<int> &children = model.node(i).children;
        if (children.isEmpty() || !items.at(i))
            continue;
        QList<QTreeWidgetItem *> list;
        for (int c : children)
            if (items.at(c))
                list.append(items.at(c));
        items.at(i)->addChildren(list);
    }

    t->setEditTriggers(QAbstractItemView::DoubleClicked);
    // Unique connections keep a repeated call from running the slots twice per event.
    connect(t, &QTreeWidget::itemEntered, this, &SrcGroupListWidget::onItemEntered, Qt::UniqueConnection);
    connect(t, &QTreeWidget::customContextMenuRequested, this, &SrcGroupListWidget::onShowMenu,
            Qt::UniqueConnection);
    connect(t, &QTreeWidget::itemCollapsed, this, &SrcGroupListWidget::onItemCollapsed, Qt::UniqueConnection);
    connect(t, &QTreeWidget::itemExpanded, this, &SrcGroupListWidget::onItemExpanded, Qt::UniqueConnection);
    startCycle();
}

void SrcGroupListWidget::startCycle()
{
    // The first cycle begins at once: the pictures say something as soon as
    // the first answers are in, not a cycle later.
    onTimeOut();
}

void SrcGroupListWidget::selectSource(const SourceInfo &source)
{
    UIData::getInstance()->m_selectedSource = source;
}

void SrcGroupListWidget::onItemClicked(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    // Only level 1 is a source; a click on anything else opens or closes it and leaves the
    // selected source as it was.
    if (item->data(column, kLevelRole).toInt() != 1) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    selectSource(sourceOf(item));
}

void SrcGroupListWidget::onItemEntered(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    // The tooltip shows the name from column 0, whichever column the mouse entered.
    item->setToolTip(column, item->text(0));
    qDebug() << "SrcGroupListWidget::onItemEntered" << column;
}

void SrcGroupListWidget::onItemExpanded(QTreeWidgetItem *item)
{
    UserRightsTreeItem::showGroupOpen(item, true);
}

void SrcGroupListWidget::onItemCollapsed(QTreeWidgetItem *item)
{
    UserRightsTreeItem::showGroupOpen(item, false);
}

void SrcGroupListWidget::onTimeOut()
{
    // startCycle() calls this directly, so a pause may still be running; stopping it prevents a
    // second query from that timeout.
    m_timer->stop();
    // Must come before the query: the first answer of an IP decides, so an old one would hide the
    // new state.
    m_results.clear();
    m_prober->queryInputState();
}

void SrcGroupListWidget::onSignalGetNode(const QString &ip, int inputstate)
{
    m_results.append(ip, inputstate);
}

// Lets answers from outside the prober enter the same collection, under the same first-answer
// rule.
void SrcGroupListWidget::onSourceState(const QString &ip, int inputstate)
{
    onSignalGetNode(ip, inputstate);
}

void SrcGroupListWidget::applyResults()
{
    // Sources that share an IP get the same picture, and a cycle without answers turns every
    // source offline.
    for (QTreeWidgetItem *item : qAsConst(m_sourceItems)) {
        const SourceProbeResults::State state = m_results.isEmpty()
                                                    ? SourceProbeResults::State::Offline
                                                    : m_results.stateOf(item->data(0, kIpRole).toString());
        item->setIcon(0, stateIcon(state));
    }
}

void SrcGroupListWidget::onSearchFinish()
{
    applyResults();
    // The pause starts only after the prober has finished, so a slow cycle delays the next one
    // instead of overlapping it.
    m_timer->start(kCyclePauseMs);
}

// Ends a round of answers given through onSourceState(). Clearing keeps them from deciding a later
// round; the timer is left alone, so no extra cycle starts.
void SrcGroupListWidget::onSourceAttrFinish()
{
    applyResults();
    m_results.clear();
}

void SrcGroupListWidget::onShowMenu(const QPoint &pos)
{
    Q_UNUSED(pos)
    const QList<QTreeWidgetItem *> selected = ui->treeWidget->selectedItems();
    if (selected.isEmpty())
        return;
    // The menu belongs to the selected item, not to the one under pos; single selection means
    // there is at most one.
    QTreeWidgetItem *item = selected.first();
    if (item == m_root || item->data(0, kLevelRole).toInt() == 0)
        return;
    // Stored before the signal, so that a slot opening the menu already finds the source in
    // UIData.
    selectSource(sourceOf(item));
    emit signalRightMenu();
}

void SrcGroupListWidget::searchText(const QString &text)
{
    qDebug() << "SrcGroupListWidget::searchText " << text;
    if (!m_root)
        return;
    QList<QTreeWidgetItem *> all;
    QList<QTreeWidgetItem *> stack{m_root};
    // Walks the tree with its own stack; children are pushed last to first, so they come off in
    // the order shown.
    while (!stack.isEmpty()) {
        QTreeWidgetItem *item = stack.takeLast();
        all.append(item);
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.append(item->child(i));
    }
    // An empty text shows every item here and the search is over. Otherwise all are hidden first,
    // since hiding during the matching pass could undo a parent already shown.
    for (QTreeWidgetItem *item : qAsConst(all))
        item->setHidden(!text.isEmpty());
    if (text.isEmpty())
        return;
    // A matching group does not bring its sources along: searching "cam" shows a group "Camera"
    // but not a source "Lobby" in it. Without a match even the root stays hidden.
    for (QTreeWidgetItem *item : qAsConst(all))
        if (item->text(0).contains(text, Qt::CaseInsensitive))
            showWithAncestors(item);
}
