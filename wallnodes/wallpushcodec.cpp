#include "wallnodes/wallpushcodec.h"

#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>

#include "wallnodes/nodecommandsender.h"

namespace {

const QString kCmd = QStringLiteral("cmd");

QJsonObject command(const QString &name)
{
    return QJsonObject{{kCmd, name}};
}

QByteArray compact(const QJsonObject &obj)
{
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

QJsonArray allres(const QVector<SQLiteDB::WallNodeInfo> &nodes, WallPushCodec::Form form)
{
    QJsonArray list;
    for (const SQLiteDB::WallNodeInfo &node : nodes) {
        QJsonObject entry{{QStringLiteral("col"), node.col},
                          {QStringLiteral("row"), node.row},
                          {QStringLiteral("width"), node.width},
                          {QStringLiteral("height"), node.height}};
        if (form == WallPushCodec::Form::Irregular) {
            entry.insert(QStringLiteral("x"), node.left);
            entry.insert(QStringLiteral("y"), node.top);
        }
        list.append(entry);
    }
    return list;
}

} // namespace

QJsonObject WallPushCodec::clearScene()
{
    return command(QStringLiteral("clearscene"));
}

QJsonObject WallPushCodec::clearWindows()
{
    return command(QStringLiteral("clearwindows"));
}

QJsonObject WallPushCodec::closeAudio()
{
    return command(QStringLiteral("closeaudio"));
}

QJsonObject WallPushCodec::bindAudio()
{
    return command(QStringLiteral("bindaudio"));
}

QJsonObject WallPushCodec::unbindAudio()
{
    return command(QStringLiteral("unbindaudio"));
}

QJsonObject WallPushCodec::setKeyLock()
{
    QJsonObject o = command(QStringLiteral("setkeylock"));
    o.insert(QStringLiteral("lock"), kLockOn);
    return o;
}

QJsonObject WallPushCodec::setProtocol(int protocol)
{
    QJsonObject o = command(QStringLiteral("setprotocol"));
    o.insert(QStringLiteral("protocol"), protocol);
    return o;
}

QJsonObject WallPushCodec::setStreamDelay(int streamDelay)
{
    QJsonObject o = command(QStringLiteral("setstreamdelay"));
    o.insert(QStringLiteral("streamdelay"), streamDelay);
    return o;
}

QJsonObject WallPushCodec::deleteWall(int wallId)
{
    QJsonObject o = deleteWall();
    o.insert(QStringLiteral("id"), wallId);
    return o;
}

QJsonObject WallPushCodec::deleteWall()
{
    return command(QStringLiteral("deletewall"));
}

QJsonObject WallPushCodec::select(int flag)
{
    QJsonObject o = command(QStringLiteral("select"));
    o.insert(QStringLiteral("flag"), flag);
    return o;
}

int WallPushCodec::streamDelayForLevel(int level)
{
    return (level + 8) * 10000;
}

QString WallPushCodec::multicastAddress(int wallId)
{
    if (wallId < 0 || wallId > kMaxWallId)
        return QString();
    const unsigned id = unsigned(wallId);
    return QStringLiteral("239.1.%1.%2").arg((id >> 8) + 1).arg(id & 255u);
}

WallPushCodec::WallPushCodec()
{
    std::memset(&m_wall, 0, sizeof m_wall);
    m_allresText = QByteArrayLiteral("[]");
}

WallPushCodec::WallPushCodec(const SQLiteDB::WallInfo &wall, const QVector<SQLiteDB::WallNodeInfo> &nodes, Form form)
    : m_wall(wall), m_nodes(nodes), m_form(form)
{
    m_allresText = QJsonDocument(allres(nodes, form)).toJson(QJsonDocument::Compact);
}

QJsonObject WallPushCodec::newWallWithoutNodes(int row, int col) const
{
    int w = m_wall.unitw;
    int h = m_wall.unith;
    if (m_wall.timing != 0) {
        // A later entry of the same place replaces an earlier one.
        for (const SQLiteDB::WallNodeInfo &node : m_nodes) {
            if (node.row == row && node.col == col) {
                w = node.unit_w;
                h = node.unit_h;
            }
        }
    }
    QJsonObject o = command(QStringLiteral("newwall"));
    o.insert(QStringLiteral("id"), m_wall.id);
    o.insert(QStringLiteral("row"), row);
    o.insert(QStringLiteral("col"), col);
    o.insert(QStringLiteral("type"), m_wall.screen_type);
    o.insert(QStringLiteral("rows"), m_wall.rows);
    o.insert(QStringLiteral("cols"), m_wall.cols);
    o.insert(QStringLiteral("ledw"), m_wall.ledw);
    o.insert(QStringLiteral("ledh"), m_wall.ledh);
    o.insert(QStringLiteral("timing"), m_wall.timing);
    o.insert(QStringLiteral("w"), w);
    o.insert(QStringLiteral("h"), h);
    o.insert(QStringLiteral("hz"), m_wall.hz);
    o.insert(QStringLiteral("multiport"), kMulticastPort);
    o.insert(QStringLiteral("multiaddr"), multicastAddress(m_wall.id));
    return o;
}

QJsonObject WallPushCodec::newWall(int row, int col) const
{
    QJsonObject o = newWallWithoutNodes(row, col);
    o.insert(QStringLiteral("allres"), allres(m_nodes, m_form));
    return o;
}

bool WallPushCodec::push(int row, int col, QVector<QByteArray> *datagrams, QString *error) const
{
    if (datagrams)
        datagrams->clear();
    if (multicastAddress(m_wall.id).isEmpty()) {
        if (error)
            *error = QStringLiteral("wall id %1 is outside 0 to %2: no stream group").arg(m_wall.id).arg(kMaxWallId);
        return false;
    }
    // "allres" sorts before every other member, so the object's compact text
    // is the array's text put in front of the rest of the members.
    const QByteArray rest = compact(newWallWithoutNodes(row, col));
    QByteArray newWallText;
    newWallText.reserve(rest.size() + m_allresText.size() + 12);
    newWallText.append("{\"allres\":").append(m_allresText).append(',').append(rest.constData() + 1, rest.size() - 1);
    if (newWallText.size() > kMaxNodeDatagramBytes) {
        if (error)
            *error = QStringLiteral("newwall of wall %1 takes %2 bytes, more than one datagram holds")
                         .arg(m_wall.id)
                         .arg(newWallText.size());
        return false;
    }
    if (datagrams) {
        datagrams->reserve(kPushLength);
        *datagrams << compact(clearScene()) << compact(clearWindows()) << compact(closeAudio()) << newWallText
                   << compact(setProtocol(m_wall.protocol))
                   << compact(setStreamDelay(streamDelayForLevel(m_wall.node_r_level))) << compact(setKeyLock());
    }
    return true;
}
