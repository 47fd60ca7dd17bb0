/*
 * Holds the record and node list of one wall as last loaded, with a codec built from them, and
 * sends single nodes their wall and audio commands. load() comes before any push, and again after
 * the stored wall changes, because pushes read this copy and not the database. Claiming audio and
 * releasing a node work on the database directly and send their commands only after the write.
 */
#include "wallnodes/wallpushcontroller.h"

#include <cstring>

#include <QDebug>

#include "db/dbresult.h"
#include "db/wallaudionodetable.h"
#include "wallnodes/nodecommandsender.h"
#include "wallnodes/wallaudionodecontroller.h"

WallPushController::WallPushController(WallPushCodec::Form form) : m_form(form)
{
    std::memset(&m_wall, 0, sizeof m_wall);
}

void WallPushController::load(int wallId)
{
    m_wallId = wallId;
    // Cleared first, so that nothing of the wall loaded before remains if the read fills nothing
    // in.
    std::memset(&m_wall, 0, sizeof m_wall);
    SQLiteDB::WallTable().getOne(wallId, &m_wall);
    m_nodes.clear();
    if (SQLiteDB::WallNodeTable().getWallNodeList(wallId, m_nodes) != 0)
        m_nodes.clear();
    // The codec keeps its own copies and cell text, so it is rebuilt last, once both the record
    // and the list are settled.
    m_codec = WallPushCodec(m_wall, m_nodes, m_form);
}

bool WallPushController::pushWall(const QString &ip, int row, int col) const
{
    QVector<QByteArray> datagrams;
    QString error;
    if (!m_codec.push(row, col, &datagrams, &error)) {
        qWarning() << "wall push to" << ip << "not sent:" << error;
        return false;
    }
    sendNodeDatagrams(ip, datagrams);
    return true;
}

void WallPushController::sendDeleteWall(const QString &ip) const
{
    sendUdpJsonMessage(ip, WallPushCodec::deleteWall(m_wallId));
}

void WallPushController::sendUnbindAudio(const QString &ip) const
{
    sendUdpJsonMessage(ip, WallPushCodec::unbindAudio());
}

void WallPushController::sendBindAudio(const QString &ip) const
{
    sendUdpJsonMessage(ip, WallPushCodec::bindAudio());
}

bool WallPushController::claimAudio(const QString &ip) const
{
    // An address already reported as bound is left alone: nothing is stored and no "bindaudio"
    // goes out.
    if (SQLiteDB::WallAudioNodeTable().checkAudioIpBind(ip.toUtf8().constData()))
        return false;
    if (WallAudioNodeController::storeAudioNode(m_wallId, ip) == SQLiteDB::kInvalidParam)
        return false;
    sendBindAudio(ip);
    return true;
}

bool WallPushController::releaseNode(const QString &ip) const
{
    // Stored first: a node told to leave a wall that still lists it would
    // show nothing the wall sends.
    const QByteArray ipBytes = ip.toUtf8();
    if (SQLiteDB::WallNodeTable().unbindWallNode(m_wallId, ipBytes.constData()) != SQLiteDB::kOk) {
        qWarning() << "node" << ip << "could not be taken out of wall" << m_wallId;
        return false;
    }
    // Out of the cells, the node leaves the wall whatever becomes of its audio row.
    if (SQLiteDB::WallAudioNodeTable().deleteOne(m_wallId, ipBytes.constData()) != SQLiteDB::kOk)
        qWarning() << "node" << ip << "is still listed as an audio node of wall" << m_wallId;
    // Sent without asking whether the node had an audio row, and also when deleting that row
    // failed.
    sendUnbindAudio(ip);
    sendDeleteWall(ip);
    return true;
}
