/*
 * Turns wall, window, scene and audio records into the JSON commands for the decoder nodes; it
 * sends nothing itself. The constructor writes the wall's cell list to text once, and both kinds
 * of push splice that text into the "newwall" of the node asked for. Each push checks the wall id
 * and the datagram size before it fills the caller's list, so the list ends up complete or empty.
 * The configuration "newwall" is the ordinary one with its size and rate overwritten. The static
 * builders use only their arguments and can be called without a codec.
 */
#include "wallnodes/wallpushcodec.h"

#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>

#include "app/utf8text.h"
#include "wallnodes/nodecommandsender.h"

namespace {

const QString kCmd = QStringLiteral("cmd");

QJsonObject command(const QString &name)
{
    return QJsonObject{{kCmd, name}};
}

// The text has no white space, which withAllres relies on: the first member starts right after the
// opening brace.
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
        // For a regular wall the two members are absent, not sent as zero.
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
    // Each level adds 10000 to a base of 80000, so level 3 gives (3 + 8) * 10000 = 110000.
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
    // Gives a codec without a wall defined numbers and empty text fields. The cell text must still
    // be a valid array, because withAllres inserts it without looking at it.
    std::memset(&m_wall, 0, sizeof m_wall);
    m_allresText = QByteArrayLiteral("[]");
}

WallPushCodec::WallPushCodec(const SQLiteDB::WallInfo &wall, const QVector<SQLiteDB::WallNodeInfo> &nodes, Form form)
    : m_wall(wall), m_nodes(nodes), m_form(form)
{
    // Must be written from the same nodes and form that the members hold. They change only when a
    // whole codec is assigned, so the text and the list stay matched.
    m_allresText = QJsonDocument(allres(nodes, form)).toJson(QJsonDocument::Compact);
}

QJsonObject WallPushCodec::newWallWithoutNodes(int row, int col) const
{
    int w = m_wall.unitw;
    int h = m_wall.unith;
    // With timing 0 the wall's unit size stands for every node. Otherwise the cell's own unit_w
    // and unit_h apply, and the wall's unit size remains the fallback when no cell matches the
    // place.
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
    // An id out of range would put an empty address here; both pushes test the id before they
    // build this object.
    o.insert(QStringLiteral("multiaddr"), multicastAddress(m_wall.id));
    return o;
}

QJsonObject WallPushCodec::newWall(int row, int col) const
{
    // Adds the list as real JSON for callers that want an object. The pushes use withAllres
    // instead, which gives the same members without converting the list again for each node.
    QJsonObject o = newWallWithoutNodes(row, col);
    o.insert(QStringLiteral("allres"), allres(m_nodes, m_form));
    return o;
}

QByteArray WallPushCodec::withAllres(const QJsonObject &restObject) const
{
    // "allres" sorts before every other member, so the object's compact text
    // is the array's text put in front of the rest of the members.
    const QByteArray rest = compact(restObject);
    QByteArray text;
    // The opening text takes 10 bytes and the comma 1, while the brace of the rest is dropped, so
    // 12 extra bytes are enough to avoid a second allocation.
    text.reserve(rest.size() + m_allresText.size() + 12);
    // The new text has already opened the object, so the rest is copied from its second byte:
    // {"cmd":"newwall"} becomes {"allres":[],"cmd":"newwall"}. The rest needs at least one member,
    // or the comma would stand before the closing brace. A new member whose name sorts before
    // "allres" would break the match with the object's own text.
    text.append("{\"allres\":").append(m_allresText).append(',').append(rest.constData() + 1, rest.size() - 1);
    return text;
}

bool WallPushCodec::push(int row, int col, QVector<QByteArray> *datagrams, QString *error) const
{
    // Emptied before the checks, so a false return leaves no commands from an earlier call in the
    // list.
    if (datagrams)
        datagrams->clear();
    if (multicastAddress(m_wall.id).isEmpty()) {
        if (error)
            *error = QStringLiteral("wall id %1 is outside 0 to %2: no stream group").arg(m_wall.id).arg(kMaxWallId);
        return false;
    }
    const QByteArray newWallText = withAllres(newWallWithoutNodes(row, col));
    // Only "newwall" grows with the number of cells, so it is the one command whose size is
    // checked.
    if (newWallText.size() > kMaxNodeDatagramBytes) {
        if (error)
            *error = QStringLiteral("newwall of wall %1 takes %2 bytes, more than one datagram holds")
                         .arg(m_wall.id)
                         .arg(newWallText.size());
        return false;
    }
    // A null list turns the call into a check alone: the result and the error text are the same,
    // but nothing is handed out.
    if (datagrams) {
        datagrams->reserve(kPushLength);
        *datagrams << compact(clearScene()) << compact(clearWindows()) << compact(closeAudio()) << newWallText
                   << compact(setProtocol(m_wall.protocol))
                   << compact(setStreamDelay(streamDelayForLevel(m_wall.node_r_level))) << compact(setKeyLock());
    }
    return true;
}

// --- the configuration push of every wall and matrix ------------------------

namespace {

// Takes the field as an array so that its size N stays part of the type; a bare char pointer does
// not compile here.
template <std::size_t N>
QString text(const char (&field)[N])
{
    return fieldText(field);
}

bool wallIdFits(const SQLiteDB::WallInfo &wall, QString *error)
{
    // An empty group is the sign of a bad id, so the range is written in one place: id 0 passes
    // and 65280 fails.
    if (!WallPushCodec::multicastAddress(wall.id).isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("wall id %1 is outside 0 to %2: no stream group")
                     .arg(wall.id)
                     .arg(WallPushCodec::kMaxWallId);
    return false;
}

} // namespace

QJsonObject WallPushCodec::configurationNewWallWithoutNodes(int row, int col) const
{
    int w = m_wall.unitw;
    int h = m_wall.unith;
    // The wall's stored rate counts only when it has its own timing, so this default must be
    // replaced inside the branch below and nowhere else.
    int hz = kDefaultHz;
    if (m_wall.timing != 0) {
        hz = m_wall.hz;
        for (const SQLiteDB::WallNodeInfo &node : m_nodes) {
            if (node.row == row && node.col == col) {
                // This form sends the cell's width and height, where the ordinary "newwall" sends
                // unit_w and unit_h. The first cell at the place decides, and without a match the
                // wall's unit size stays.
                w = node.width;
                h = node.height;
                break;
            }
        }
    }
    // Inserting under a key that exists replaces its value, so the size and rate set by the
    // ordinary builder are overwritten, not doubled. All other members stay common to both forms.
    QJsonObject o = newWallWithoutNodes(row, col);
    o.insert(QStringLiteral("w"), w);
    o.insert(QStringLiteral("h"), h);
    o.insert(QStringLiteral("hz"), hz);
    return o;
}

QJsonObject WallPushCodec::configurationNewWall(int row, int col) const
{
    QJsonObject o = configurationNewWallWithoutNodes(row, col);
    o.insert(QStringLiteral("allres"), allres(m_nodes, m_form));
    return o;
}

bool WallPushCodec::configurationPush(int row, int col, QVector<QByteArray> *datagrams, QString *error) const
{
    if (datagrams)
        datagrams->clear();
    if (!wallIdFits(m_wall, error))
        return false;
    const QByteArray newWallText = withAllres(configurationNewWallWithoutNodes(row, col));
    if (newWallText.size() > kMaxNodeDatagramBytes) {
        if (error)
            *error = QStringLiteral("newwall of wall %1 takes %2 bytes, more than one datagram holds")
                         .arg(m_wall.id)
                         .arg(newWallText.size());
        return false;
    }
    // The list order is the sending order: windows and audio are closed before "newwall" gives the
    // node its place, and the protocol, delay and lock follow it.
    if (datagrams) {
        datagrams->reserve(kConfigPushLength);
        *datagrams << compact(clearWindows()) << compact(closeAudio()) << newWallText
                   << compact(setProtocol(m_wall.protocol))
                   << compact(setStreamDelay(streamDelayForLevel(m_wall.node_r_level))) << compact(setKeyLock());
    }
    return true;
}

QJsonObject WallPushCodec::newMatrix()
{
    return command(QStringLiteral("newmatrix"));
}

QJsonObject WallPushCodec::setVoAttr(int chn, int width, int height, int hz)
{
    QJsonObject o = command(QStringLiteral("setvoattr"));
    o.insert(QStringLiteral("chn"), chn);
    o.insert(QStringLiteral("width"), width);
    o.insert(QStringLiteral("height"), height);
    o.insert(QStringLiteral("hz"), hz);
    return o;
}

QJsonObject WallPushCodec::openWindow(const SQLiteDB::WindowInfo &window, int protocol, const QString &serverIp)
{
    QJsonObject o = command(QStringLiteral("openwindow"));
    o.insert(QStringLiteral("id"), window.id);
    o.insert(QStringLiteral("x"), window.left);
    o.insert(QStringLiteral("y"), window.top);
    o.insert(QStringLiteral("width"), window.width);
    o.insert(QStringLiteral("height"), window.height);
    o.insert(QStringLiteral("devid"), window.input_id);
    o.insert(QStringLiteral("source_id"), text(window.source_id));
    o.insert(QStringLiteral("url"), text(window.media_url));
    o.insert(QStringLiteral("suburl"), text(window.sub_media_url));
    o.insert(QStringLiteral("stream"), window.stream_type);
    o.insert(QStringLiteral("wintype"), 0);
    o.insert(QStringLiteral("protocol"), protocol);
    // The type sent is not always the stored one. A relayed window (b_server 1) sends 1 and is the
    // only case with "port" and "ip"; otherwise 1 becomes 0, 5 becomes 2 and other values pass
    // unchanged. The relay test comes first, so a relayed source of type 5 sends 1, not 2.
    int type = window.source_type;
    if (window.b_server == 1) {
        o.insert(QStringLiteral("port"), kRelayPort);
        o.insert(QStringLiteral("ip"), serverIp);
        type = 1;
    } else if (window.source_type == 1) {
        type = 0;
    } else if (window.source_type == 5) {
        type = 2;
    }
    o.insert(QStringLiteral("type"), type);
    // One stored group goes out under both names; only the two port numbers differ.
    const QString group = text(window.m_multicast_ip);
    o.insert(QStringLiteral("mcast_ip"), group);
    o.insert(QStringLiteral("scast_ip"), group);
    o.insert(QStringLiteral("mcast_port"), kVideoMulticastPort);
    o.insert(QStringLiteral("scast_port"), kVideoUnicastPort);
    return o;
}

QJsonObject WallPushCodec::openAudio(const SQLiteDB::AudioStateInfo &audio, const QString &serverIp)
{
    QJsonObject o = command(QStringLiteral("openaudio"));
    // A negative win_id is left out altogether, so the node receives no "id" member instead of a
    // negative one.
    if (audio.win_id >= 0)
        o.insert(QStringLiteral("id"), audio.win_id);
    o.insert(QStringLiteral("source_type"), audio.source_type);
    o.insert(QStringLiteral("vol"), audio.volume);
    o.insert(QStringLiteral("url"), text(audio.source_url));
    // Stored type 5 becomes 2 and everything else 0, unlike openWindow, which passes other types
    // through. A relayed source then overrides either with 1. The stored value still reaches the
    // node as "source_type".
    int type = audio.source_type == 5 ? 2 : 0;
    if (audio.b_server == 1) {
        o.insert(QStringLiteral("port"), kRelayPort);
        o.insert(QStringLiteral("ip"), serverIp);
        type = 1;
    }
    o.insert(QStringLiteral("type"), type);
    o.insert(QStringLiteral("mcast_ip"), text(audio.m_multicast_ip));
    o.insert(QStringLiteral("mcast_port"), kAudioMulticastPort);
    return o;
}

QJsonObject WallPushCodec::syncScene(int sceneId, const QString &name)
{
    QJsonObject o = command(QStringLiteral("syncscene"));
    o.insert(QStringLiteral("id"), sceneId);
    o.insert(QStringLiteral("name"), name);
    return o;
}

QJsonObject WallPushCodec::syncSceneVideo(const SQLiteDB::SceneWindowInfo &window, int protocol)
{
    QJsonObject o = command(QStringLiteral("syncscenevideo"));
    o.insert(QStringLiteral("id"), window.id);
    o.insert(QStringLiteral("sceneid"), window.scene_id);
    o.insert(QStringLiteral("x"), window.left);
    o.insert(QStringLiteral("y"), window.top);
    o.insert(QStringLiteral("width"), window.width);
    o.insert(QStringLiteral("height"), window.height);
    // The stored source type goes out as it is, without the mapping that openWindow applies.
    o.insert(QStringLiteral("type"), window.source_type);
    o.insert(QStringLiteral("url"), text(window.media_url));
    o.insert(QStringLiteral("suburl"), text(window.sub_media_url));
    o.insert(QStringLiteral("stream"), window.stream_type);
    o.insert(QStringLiteral("protocol"), protocol);
    return o;
}

QJsonObject WallPushCodec::syncSceneAudio(const SQLiteDB::AudioStateInfo &audio, int protocol)
{
    // Any status but 1 turns the call into a removal, so the caller can replay all stored audio
    // states without sorting them first. The window, volume and source are not sent then.
    if (audio.status != 1) {
        QJsonObject o = command(QStringLiteral("deletescene"));
        o.insert(QStringLiteral("sceneid"), audio.scene_id);
        o.insert(QStringLiteral("type"), kSceneAudioPart);
        return o;
    }
    QJsonObject o = command(QStringLiteral("syncsceneaudio"));
    if (audio.win_id >= 0)
        o.insert(QStringLiteral("id"), audio.win_id);
    o.insert(QStringLiteral("sceneid"), audio.scene_id);
    // Here "type" is the stored source type, while openAudio sends that value as "source_type" and
    // uses "type" for its mapped one.
    o.insert(QStringLiteral("type"), audio.source_type);
    o.insert(QStringLiteral("vol"), audio.volume);
    o.insert(QStringLiteral("url"), text(audio.source_url));
    o.insert(QStringLiteral("protocol"), protocol);
    return o;
}
