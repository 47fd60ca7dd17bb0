/*
 * Keeps three things in step when a node joins or leaves a wall: what the cell shows, what the
 * database stores and what the node has been told. Binding starts from a cell that already shows
 * the address, stores it, then claims audio and pushes the wall; if storing fails, the cell is
 * emptied and the node hears nothing. Unbinding runs the other way, and a cell is emptied only
 * once the database has let the node go. Subclasses supply the storing and the push, while
 * failures are shown to the operator from here.
 */
#include "wallnodes/wallpreviewframe.h"

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/wallnodetable.h"
#include "wallnodes/cellframe.h"

WallPreviewFrame::WallPreviewFrame(WallPushCodec::Form form, QWidget *parent) : QFrame(parent), m_wall(form) {}

WallPreviewFrame::~WallPreviewFrame() = default;

void WallPreviewFrame::showNotice(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

CellFrame *WallPreviewFrame::createCell()
{
    auto *cell = new CellFrame(this);
    cell->setSelectEnabled(m_selectEnabled);
    connect(cell, &CellFrame::signalUnbindClicked, this, &WallPreviewFrame::onUnbindClicked);
    return cell;
}

bool WallPreviewFrame::bindNode(const QString &ip, const QString &name)
{
    CellFrame *target = nullptr;
    // Searched before the wall is checked, because the refusal below also has to empty the cell
    // the drop has filled.
    for (CellFrame *cell : qAsConst(m_cells)) {
        if (cell->isBound() && cell->getNodeIp() == ip) {
            target = cell;
            break;
        }
    }
    if (!m_wall.hasWall()) {
        // The drop showed a binding that is not kept.
        if (target)
            target->setNode(QString(), QString());
        showNotice(tr("屏组数据错误，无法绑定!"));
        return false;
    }
    if (!target)
        return false;
    target->setNode(ip, name);
    if (!storeBinding(target, ip)) {
        target->setNode(QString(), QString());
        showNotice(tr("节点绑定保存失败!"));
        return false;
    }
    // A refused claim does not undo the binding; the node then simply gets no "bindaudio".
    m_wall.claimAudio(ip);
    // The binding is already stored, so a push that cannot be sent raises a notice but the result
    // stays true.
    if (!pushBoundCell(target))
        showNotice(tr("屏组数据无法发送到节点!"));
    return true;
}

bool WallPreviewFrame::unbindNode(const QString &ip)
{
    if (m_wall.releaseNode(ip))
        return true;
    showNotice(tr("节点解绑保存失败!"));
    return false;
}

bool WallPreviewFrame::unbindAllNodes(QList<QStringList> *removed)
{
    // These two lists run in parallel: index i must mean the same cell in both, so add to both or
    // to neither.
    QList<QStringList> freed;
    QList<CellFrame *> bound;
    for (CellFrame *cell : qAsConst(m_cells)) {
        if (!cell->isBound())
            continue;
        freed.append(QStringList{cell->getNodeIp(), cell->getNodeText()});
        bound.append(cell);
    }
    if (freed.isEmpty())
        return false;
    // Each node leaves as one unbind would make it leave, the wall's audio
    // states included; then no cell of the wall keeps any address. A node
    // the database keeps stays in its cell, told nothing.
    QList<QStringList> released;
    for (int i = 0; i < freed.size(); ++i) {
        if (!m_wall.releaseNode(freed.at(i).at(0)))
            continue;
        bound.at(i)->setNode(QString(), QString());
        released.append(freed.at(i));
    }
    // With three bound cells and one refused, released holds two and kept is true. The wall-wide
    // unbind is then skipped, since it would also remove the node whose cell still shows it.
    const bool kept = released.size() < freed.size();
    freed = released;
    if (kept)
        showNotice(tr("节点解绑保存失败!"));
    else
        SQLiteDB::WallNodeTable().unbindAllWallNodes(m_wall.wallId());
    if (freed.isEmpty())
        return false;
    if (removed)
        removed->append(freed);
    return true;
}

void WallPreviewFrame::sendDeleteWall(const QString &ip)
{
    m_wall.sendDeleteWall(ip);
}

void WallPreviewFrame::sendUnbindAudio(const QString &ip)
{
    m_wall.sendUnbindAudio(ip);
}

void WallPreviewFrame::onUnbindClicked()
{
    auto *cell = qobject_cast<CellFrame *>(sender());
    if (!cell)
        return;
    // Copied before the cell is cleared, as the signal must carry the old address and label.
    const QString ip = cell->getNodeIp();
    const QString text = cell->getNodeText();
    if (ip.isEmpty()) {
        showNotice(tr("IP为空，解绑失败!"));
        return;
    }
    if (!unbindNode(ip))
        return;
    cell->setNode(QString(), QString());
    emit unBindNode2(ip, text);
}
