/*
 * Keeps a list of free nodes in step with the cells they are bound to. Drops and unbindings reach
 * the cells through three virtual hooks, and a node the cells refuse or release returns to the
 * list. Alongside, a timed loop probes the nodes added so far: a reply turns the matching items
 * green, and a tick turns silent ones red. Both paths share the list and the controller's record
 * of answers. The form must be attached before nodes are loaded, because loading works on the list
 * directly; without a wall the default hooks just return false.
 */
#include "wallnodes/nodebindingdlg.h"

#include <QBrush>
#include <QColor>
#include <QListWidgetItem>
#include <QPushButton>

#include "app/draglistwidget.h"
#include "app/globaldata.h"
#include "app/notifier.h"
#include "wallnodes/nodecommandsender.h"
#include "wallnodes/nodeonlinecontroller.h"
#include "wallnodes/wallpreviewframe.h"
#include "wallnodes/wallpushcodec.h"

namespace {
const QColor kOffline(255, 0, 0);
const QColor kOnline(0, 255, 0);
} // namespace

NodeBindingDlg::NodeBindingDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_online(new NodeOnlineController(this))
{
    connect(m_online, &NodeOnlineController::signalGetNode, this, &NodeBindingDlg::onSignalGetNode);
    connect(m_online, &NodeOnlineController::signalTimeOut, this, &NodeBindingDlg::onTimeOut);
}

NodeBindingDlg::~NodeBindingDlg()
{
    // No probe leaves for a dialog that is going, and the list, deleted
    // after this, reports to nobody.
    delete m_online;
    m_online = nullptr;
    if (m_list) {
        // The model sends signals of its own, so disconnecting the list alone is not enough: a row
        // change during the list's destruction would still run the lambda that writes
        // m_itemsDirty.
        disconnect(m_list->model(), nullptr, this, nullptr);
        disconnect(m_list, nullptr, this, nullptr);
    }
}

void NodeBindingDlg::attachForm(DragListWidget *list, QPushButton *submit, QPushButton *clear)
{
    m_list = list;
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_list, &DragListWidget::startDrag, this, &NodeBindingDlg::onStartDarg);
    connect(m_list, &DragListWidget::endDrag, this, &NodeBindingDlg::onEndDarg);
    connect(m_list, &DragListWidget::unBindNode, this, &NodeBindingDlg::onUnBindNode);
    connect(m_list, &DragListWidget::bindNode, this, &NodeBindingDlg::onBindNode);
    QAbstractItemModel *model = m_list->model();
    // Row changes only mark the index stale, so adding hundreds of items costs one rebuild at the
    // next lookup instead of one per item.
    const auto dirty = [this] { m_itemsDirty = true; };
    connect(model, &QAbstractItemModel::rowsInserted, this, dirty);
    // Marked before the rows go, since the index holds raw item pointers that may not outlive the
    // removal.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, dirty);
    connect(model, &QAbstractItemModel::modelReset, this, dirty);
    connect(submit, &QPushButton::clicked, this, &NodeBindingDlg::onSubmitClicked);
    submit->hide();
    connect(clear, &QPushButton::clicked, this, &NodeBindingDlg::onClearAllBind);
}

void NodeBindingDlg::attachWall(WallPreviewFrame *wall)
{
    m_wall = wall;
    connect(m_wall, &WallPreviewFrame::unBindNode2, this, &NodeBindingDlg::onUnBindNode2);
}

bool NodeBindingDlg::bindOnCells(const QString &ip, const QString &name)
{
    return m_wall && m_wall->bindNode(ip, name);
}

bool NodeBindingDlg::unbindOnCells(const QString &ip)
{
    return m_wall && m_wall->unbindNode(ip);
}

bool NodeBindingDlg::unbindAllOnCells(QList<QStringList> *removed)
{
    return m_wall && m_wall->unbindAllNodes(removed);
}

void NodeBindingDlg::setRefreshInterval(int ms)
{
    m_online->setInterval(ms);
}

// Outputs of another model stay in m_candidates but get no item. The list is not emptied first, so
// a second call adds its items to those already there.
void NodeBindingDlg::loadFreeOutputs(int wallId, int nodeType)
{
    m_candidates.clear();
    SQLiteDB::OutputTable().getNoBindNodeList(wallId, m_candidates);
    for (const SQLiteDB::OutputInfo &output : qAsConst(m_candidates)) {
        if (output.dev_model != nodeType)
            continue;
        const QString ip = QString::fromUtf8(output.ip);
        addNodeItem(ip, ip);
    }
    startRefresh();
}

void NodeBindingDlg::startRefresh()
{
    // Runs one round at once; otherwise the first probes would wait a full interval.
    onTimeOut();
    m_online->start();
}

void NodeBindingDlg::setOnline(QListWidgetItem *item, bool online)
{
    // Having this role at all also marks an item as already coloured, which onUnBindNode relies
    // on.
    item->setData(kOnlineRole, online ? 1 : 0);
    item->setForeground(QBrush(online ? kOnline : kOffline));
}

// The returned reference holds until the next rebuild. Callers may recolour items while looping
// over it, but must not change rows and look up again inside the loop.
const QVector<QListWidgetItem *> &NodeBindingDlg::itemsOf(const QString &ip)
{
    // A reply for each of hundreds of nodes must not walk the whole list.
    if (m_itemsDirty) {
        m_itemsByIp.clear();
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem *item = m_list->item(i);
            m_itemsByIp[item->data(DragListWidget::kIpRole).toString()].append(item);
        }
        m_itemsDirty = false;
    }
    static const QVector<QListWidgetItem *> kNone;
    const auto found = m_itemsByIp.constFind(ip);
    return found == m_itemsByIp.constEnd() ? kNone : found.value();
}

// The roles are set before the item joins the list, because only row changes mark the index stale;
// an address set afterwards could be missed by itemsOf.
void NodeBindingDlg::addNodeItem(const QString &ip, const QString &name)
{
    m_online->addProbe(ip);
    auto *item = new QListWidgetItem(ip);
    item->setData(DragListWidget::kKindRole, 0);
    item->setData(DragListWidget::kIpRole, ip);
    item->setData(DragListWidget::kNameRole, name);
    setOnline(item, false);
    m_list->addItem(item);
}

void NodeBindingDlg::onStartDarg(QString ip, QString name)
{
    Q_UNUSED(name)
    sendUdpJsonMessage(ip, WallPushCodec::select(1));
}

void NodeBindingDlg::onEndDarg(QString ip, QString name)
{
    Q_UNUSED(name)
    sendUdpJsonMessage(ip, WallPushCodec::select(0));
}

void NodeBindingDlg::onBindNode(QString ip, QString name)
{
    if (bindOnCells(ip, name)) {
        emit signalDataChange();
        return;
    }
    // The cells kept nothing: the node is still free. The list takes its item
    // out only after this returns, so it comes back afterwards.
    QMetaObject::invokeMethod(
        this, [this, ip, name] { addNodeItem(ip, name); }, Qt::QueuedConnection);
}

void NodeBindingDlg::onUnBindNode(QString ip, QString name)
{
    Q_UNUSED(name)
    // The list made this item itself: it is probed and coloured as any other.
    m_online->addProbe(ip);
    for (QListWidgetItem *item : itemsOf(ip)) {
        // Only an item without the online role is new from the list; the others keep their colour.
        // A node that has answered in the current round turns green right away.
        if (!item->data(kOnlineRole).isValid())
            setOnline(item, m_online->isAnswered(ip));
    }
    if (unbindOnCells(ip))
        emit signalDataChange();
}

void NodeBindingDlg::onUnBindNode2(QString ip, QString name)
{
    addNodeItem(ip, name);
    emit signalDataChange();
}

void NodeBindingDlg::onSubmitClicked() {}

void NodeBindingDlg::onClearAllBind()
{
    if (GlobalData::getInstance()->showMessageBox(tr("取消绑定"), tr("是否取消该屏组的所有绑定的节点？"),
                                                  Notifier::Yes | Notifier::No, Notifier::No)
        != Notifier::Yes)
        return;
    QList<QStringList> removed;
    // The removed entries, not the return value, decide what returns to the list and whether a
    // change is signalled, once for the whole clearing.
    unbindAllOnCells(&removed);
    for (const QStringList &entry : qAsConst(removed)) {
        if (entry.size() >= 2)
            addNodeItem(entry.at(0), entry.at(1));
    }
    if (!removed.isEmpty())
        emit signalDataChange();
}

void NodeBindingDlg::onSignalGetNode(QString ip, QString mac, int devType, int devModel)
{
    Q_UNUSED(mac)
    Q_UNUSED(devType)
    Q_UNUSED(devModel)
    m_online->noteAnswer(ip);
    for (QListWidgetItem *item : itemsOf(ip))
        setOnline(item, true);
}

// Colours must be settled before sendProbes clears the answers. At 3000 ms, a node that last
// answered at 1 s stays green at the 3 s tick and turns red at 6 s.
void NodeBindingDlg::onTimeOut()
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        if (!m_online->isAnswered(item->data(DragListWidget::kIpRole).toString()))
            setOnline(item, false);
    }
    m_online->sendProbes();
}
