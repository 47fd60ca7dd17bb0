/*
 * Binds and unbinds a wall's audio nodes in the database and by messages to the nodes. The three
 * lists are a snapshot that only load() refreshes: bind and unbind write the audio node table but
 * leave the lists as they were, so a caller that shows them has to load again. Both send to the
 * node only after the table has accepted the change.
 */
#include "wallnodes/wallaudionodecontroller.h"

#include <cstring>

#include <QDebug>

#include "db/dbresult.h"
#include "db/wallnodetable.h"
#include "deviceconfig/controlframecodec.h"
#include "wallnodes/nodecommandsender.h"
#include "wallnodes/wallpushcodec.h"

WallAudioNodeController::WallAudioNodeController(int wallId) : m_wallId(wallId) {}

void WallAudioNodeController::load()
{
    m_used.clear();
    m_free.clear();
    m_audioNodes.clear();
    // Cleared again on failure, so that rows a broken-off read may have appended do not pass for
    // the full list.
    if (SQLiteDB::OutputTable().getBindAudioNodeList(m_wallId, m_used) != SQLiteDB::kOk)
        m_used.clear();
    if (SQLiteDB::OutputTable().getNoBindAudioNodeList(m_wallId, m_free) != SQLiteDB::kOk)
        m_free.clear();
    if (SQLiteDB::WallAudioNodeTable().getList(m_wallId, m_audioNodes) != SQLiteDB::kOk)
        m_audioNodes.clear();
}

int WallAudioNodeController::storeAudioNode(int wallId, const QString &ip)
{
    const QByteArray ipBytes = ip.toUtf8();
    SQLiteDB::WallAudioNodeInfo info;
    std::memset(&info, 0, sizeof info);
    // The field needs room for a terminating zero, so an address as long as the field is already
    // refused. The memset above supplies that zero, since the memcpy below copies the address
    // bytes alone.
    if (ipBytes.size() >= int(sizeof info.ip)) {
        qWarning() << "audio node not stored, address too long:" << ip;
        return SQLiteDB::kInvalidParam;
    }
    info.wall_id = wallId;
    std::memcpy(info.ip, ipBytes.constData(), size_t(ipBytes.size()));
    return SQLiteDB::WallAudioNodeTable().insertOne(&info);
}

QByteArray WallAudioNodeController::audioNodeFrame()
{
    return ControlFrameCodec::buildAudioNodeOn();
}

bool WallAudioNodeController::bind(const QString &ip) const
{
    const QByteArray ipBytes = ip.toUtf8();
    // Stored first: a node told to play a wall's audio that no stored row
    // names would play it with nobody able to see or undo that.
    if (!SQLiteDB::WallAudioNodeTable().checkAudioIpBind(ipBytes.constData())
        && storeAudioNode(m_wallId, ip) != SQLiteDB::kOk)
        return false;
    if (!SQLiteDB::WallNodeTable().checkIpBind(ipBytes.constData(), m_wallId))
        sendUdpJsonMessage(ip, WallPushCodec::deleteWall());
    sendUdpJsonMessage(ip, WallPushCodec::bindAudio());
    qDebug().noquote() << "send udp to" << ip;
    sendNodeDatagram(ip, audioNodeFrame());
    return true;
}

bool WallAudioNodeController::unbind(const QString &ip) const
{
    const QByteArray ipBytes = ip.toUtf8();
    if (SQLiteDB::WallAudioNodeTable().deleteOne(m_wallId, ipBytes.constData()) != SQLiteDB::kOk)
        return false;
    sendUdpJsonMessage(ip, WallPushCodec::unbindAudio());
    return true;
}
