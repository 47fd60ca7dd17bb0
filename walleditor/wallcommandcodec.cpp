/*
 * Turns window, scene, audio and label data into JSON command objects, which are returned to the
 * caller and not sent from here. A builder starts with command(), which sets the cmd key, and adds
 * its own fields; rectangles, multicast addresses and the stream kind go through shared helpers so
 * that their keys stay the same across commands. Text from stored records passes through
 * fieldText, while QString arguments go in as given. Inserting an existing key replaces its value,
 * so the order of calls matters where two steps write the same key.
 */
#include "walleditor/wallcommandcodec.h"

#include <QJsonArray>

#include "app/utf8text.h"

namespace {

// These strings are constructed at program start, in no fixed order relative to other source
// files, so a static initialiser elsewhere must not build commands.
const QString kCmd = QStringLiteral("cmd");
const QString kId = QStringLiteral("id");
const QString kType = QStringLiteral("type");

// The space a layout without a stated size is drawn in on the canvas.
constexpr int kDefaultGridWidth = 1920;
// Equal to the defaults in WallCanvasGeometry; change both together, or labels and grid cells
// would be scaled from different spaces.
constexpr int kDefaultGridHeight = 1080;

// The name is read as Latin-1, so keep command names in plain ASCII.
QJsonObject command(const char *name)
{
    return QJsonObject{{kCmd, QString::fromLatin1(name)}};
}

void putRect(QJsonObject &object, const QRect &rect)
{
    object.insert(QStringLiteral("x"), rect.x());
    object.insert(QStringLiteral("y"), rect.y());
    object.insert(QStringLiteral("width"), rect.width());
    object.insert(QStringLiteral("height"), rect.height());
}

void putMulticast(QJsonObject &object, const QString &group, int port)
{
    object.insert(QStringLiteral("mcast_ip"), group);
    object.insert(QStringLiteral("mcast_port"), port);
}

// A window's picture: the source's group for the main stream (1000) and the
// same group for the sub stream (2000).
void putVideoMulticast(QJsonObject &object, const QString &group)
{
    putMulticast(object, group, WallCmd::kVideoMulticastPort);
    object.insert(QStringLiteral("scast_ip"), group);
    object.insert(QStringLiteral("scast_port"), WallCmd::kVideoSubcastPort);
}

// Layout coordinates to wall coordinates; 64 bits, so a large wall cannot
// overflow the product.
qint64 scaled(int value, int wallSize, int gridSize)
{
    // Truncates toward zero: 960 in a 1920 layout on a 3840 wall gives 1920. The caller must rule
    // out a grid size of 0.
    return qint64(value) * wallSize / gridSize;
}

} // namespace

// Writes the type key, and for a stream server also port and ip. An ip the caller inserted earlier
// is replaced in that case and kept in the others, so call this after the caller's own fields.
void WallCommandCodec::putStreamKind(QJsonObject &command, int bServer, int sourceType, const QString &streamIp)
{
    // The server flag wins over the source type: an RTSP source with bServer 1 goes out as a
    // stream server. Any other flag value counts as no server.
    if (bServer == 1) {
        command.insert(kType, WallCmd::kKindStreamServer);
        command.insert(QStringLiteral("port"), WallCmd::kStreamServerPort);
        command.insert(QStringLiteral("ip"), streamIp);
        return;
    }
    command.insert(kType, sourceType == WallCmd::kRtspSourceType ? WallCmd::kKindRtsp : WallCmd::kKindDevice);
}

QJsonObject WallCommandCodec::openWindow(int winId, const QRect &wallRect, const SourceInfo &source, int level,
                                         int winType, int protocol, const QString &streamIp)
{
    QJsonObject o = command("openwindow");
    o.insert(kId, winId);
    putRect(o, wallRect);
    o.insert(QStringLiteral("devid"), source.dev_id);
    o.insert(QStringLiteral("source_id"), fieldText(source.id));
    o.insert(QStringLiteral("url"), fieldText(source.media_url));
    o.insert(QStringLiteral("suburl"), fieldText(source.sub_media_url));
    o.insert(QStringLiteral("stream"), source.stream_type);
    o.insert(QStringLiteral("wintype"), winType);
    o.insert(QStringLiteral("level"), level);
    o.insert(QStringLiteral("protocol"), protocol);
    // Not the same as the type key, which putStreamKind fills with one of its three stream kinds.
    o.insert(QStringLiteral("source_type"), source.type);
    putStreamKind(o, source.b_server, source.type, streamIp);
    putVideoMulticast(o, fieldText(source.m_multicast_ip));
    return o;
}

// Takes the object by value, so the caller's command stays without b_server and can still be used
// as it was.
QJsonObject WallCommandCodec::mirroredOpenWindow(QJsonObject command, int bServer)
{
    command.insert(QStringLiteral("b_server"), bServer);
    return command;
}

QJsonObject WallCommandCodec::switchVideo(int winId, int stream)
{
    QJsonObject o = command("switchvideo");
    o.insert(kId, winId);
    o.insert(QStringLiteral("stream"), stream);
    return o;
}

QJsonObject WallCommandCodec::closeWindow(int winId)
{
    QJsonObject o = command("closewindow");
    o.insert(kId, winId);
    return o;
}

QJsonObject WallCommandCodec::changeWindow(int winId, const QRect &wallRect)
{
    QJsonObject o = command("changewindow");
    o.insert(kId, winId);
    putRect(o, wallRect);
    return o;
}

QJsonObject WallCommandCodec::clearWindows()
{
    return command("clearwindows");
}

QJsonObject WallCommandCodec::top(int winId)
{
    QJsonObject o = command("top");
    o.insert(kId, winId);
    return o;
}

QJsonObject WallCommandCodec::bottom(int winId)
{
    QJsonObject o = command("bottom");
    o.insert(kId, winId);
    return o;
}

// The windows are listed in the order given. An empty vector still yields an empty list key,
// unlike check().
QJsonObject WallCommandCodec::updateWinLevel(bool raise, const QVector<WindowLevel> &windows)
{
    QJsonArray list;
    for (const WindowLevel &w : windows)
        list.append(QJsonObject{{kId, w.id}, {QStringLiteral("level"), w.level}});
    QJsonObject o = command("updatewinlevel");
    // Sent as a number, not as a JSON boolean.
    o.insert(QStringLiteral("raise"), raise ? 1 : 0);
    o.insert(QStringLiteral("list"), list);
    return o;
}

QJsonObject WallCommandCodec::check(const QVector<SQLiteDB::WindowInfo> &stored)
{
    QJsonObject o = command("check");
    // With nothing stored the ids key is absent, rather than present with an empty array.
    if (stored.isEmpty())
        return o;
    QJsonArray ids;
    // The size keys are w and h in this command, not the width and height that putRect writes, so
    // the helper cannot be used.
    for (const SQLiteDB::WindowInfo &w : stored)
        ids.append(QJsonObject{{kId, w.id},
                               {QStringLiteral("x"), w.left},
                               {QStringLiteral("y"), w.top},
                               {QStringLiteral("w"), w.width},
                               {QStringLiteral("h"), w.height}});
    o.insert(QStringLiteral("ids"), ids);
    return o;
}

// Shared by commands that consist of a scene id and an optional type; kNoType leaves the key out
// instead of sending a placeholder value.
QJsonObject WallCommandCodec::scene(const char *cmd, int sceneId, int type)
{
    QJsonObject o = command(cmd);
    o.insert(kId, sceneId);
    if (type != WallCmd::kNoType)
        o.insert(kType, type);
    return o;
}

QJsonObject WallCommandCodec::saveScene(int sceneId, const QString &name, int type)
{
    QJsonObject o = scene("savescene", sceneId, type);
    // Tests for null, not for empty: QString() omits the name, while an empty but non-null string
    // is sent as an empty name.
    if (!name.isNull())
        o.insert(QStringLiteral("name"), name);
    return o;
}

// Follows the same kNoType rule as scene(), but carries no id.
QJsonObject WallCommandCodec::clearScenes(int type)
{
    QJsonObject o = command("clearscenes");
    if (type != WallCmd::kNoType)
        o.insert(kType, type);
    return o;
}

// The id key holds the scene, although the wall comes first in the parameters. The name is
// inserted in every case, where saveScene leaves out a null one.
QJsonObject WallCommandCodec::syncScene(int wallId, int sceneId, const QString &name)
{
    QJsonObject o = command("syncscene");
    o.insert(kId, sceneId);
    o.insert(QStringLiteral("wall_id"), wallId);
    o.insert(QStringLiteral("name"), name);
    return o;
}

QJsonObject WallCommandCodec::syncSceneVideo(const SQLiteDB::SceneWindowInfo &window, int protocol,
                                             const QString &streamIp)
{
    QJsonObject o = command("syncscenevideo");
    o.insert(kId, window.id);
    o.insert(QStringLiteral("sceneid"), window.scene_id);
    // The record keeps its four values apart; the QRect is built only to reuse putRect and gives
    // the same width and height back.
    putRect(o, QRect(window.left, window.top, window.width, window.height));
    o.insert(QStringLiteral("source_type"), window.source_type);
    o.insert(QStringLiteral("devid"), window.input_id);
    o.insert(QStringLiteral("url"), fieldText(window.media_url));
    o.insert(QStringLiteral("suburl"), fieldText(window.sub_media_url));
    o.insert(QStringLiteral("stream"), window.stream_type);
    o.insert(QStringLiteral("protocol"), protocol);
    o.insert(QStringLiteral("level"), window.level);
    // Stands only while b_server is not 1; otherwise putStreamKind below replaces it with
    // streamIp. Moving this line after that call would send the stored address for stream servers
    // too.
    o.insert(QStringLiteral("ip"), fieldText(window.server_ip));
    o.insert(QStringLiteral("b_server"), window.b_server);
    putStreamKind(o, window.b_server, window.source_type, streamIp);
    putVideoMulticast(o, fieldText(window.m_multicast_ip));
    return o;
}

QJsonObject WallCommandCodec::syncSceneAudioForNodes(const SQLiteDB::AudioStateInfo &state, int protocol,
                                                     const QString &streamIp)
{
    // Any status but 1 turns into a different command, which removes the scene's audio. It names
    // the scene under sceneid, and the type tells it apart from other scene deletions.
    if (state.status != 1) {
        QJsonObject o = command("deletescene");
        o.insert(QStringLiteral("sceneid"), state.scene_id);
        o.insert(kType, WallCmd::kSceneForAudio);
        return o;
    }
    QJsonObject o = command("syncsceneaudio");
    // A negative window id means none and leaves the key out; 0 is sent as a real id.
    if (state.win_id >= 0)
        o.insert(kId, state.win_id);
    o.insert(QStringLiteral("sceneid"), state.scene_id);
    o.insert(QStringLiteral("source_type"), state.source_type);
    o.insert(QStringLiteral("vol"), state.volume);
    o.insert(QStringLiteral("url"), fieldText(state.source_url));
    o.insert(QStringLiteral("protocol"), protocol);
    // Replaced by streamIp in putStreamKind when b_server is 1, so this order has to stay.
    o.insert(QStringLiteral("ip"), fieldText(state.server_ip));
    o.insert(QStringLiteral("b_server"), state.b_server);
    putStreamKind(o, state.b_server, state.source_type, streamIp);
    // Audio has a single group and port, without the second pair that putVideoMulticast adds.
    putMulticast(o, fieldText(state.m_multicast_ip), WallCmd::kAudioMulticastPort);
    return o;
}

// Always sends the state itself, with its status, where the variant for nodes turns an inactive
// one into deletescene.
QJsonObject WallCommandCodec::syncSceneAudioForPeers(const SQLiteDB::AudioStateInfo &state, int protocol)
{
    QJsonObject o = command("syncsceneaudio");
    if (state.win_id >= 0)
        o.insert(kId, state.win_id);
    o.insert(QStringLiteral("sceneid"), state.scene_id);
    // Here type is the source type, while the variant for nodes uses source_type for that and type
    // for the stream kind. putStreamKind is not called, so ip stays the stored server address.
    o.insert(kType, state.source_type);
    o.insert(QStringLiteral("vol"), state.volume);
    o.insert(QStringLiteral("url"), fieldText(state.source_url));
    o.insert(QStringLiteral("protocol"), protocol);
    o.insert(QStringLiteral("status"), state.status);
    o.insert(QStringLiteral("ip"), fieldText(state.server_ip));
    o.insert(QStringLiteral("b_server"), state.b_server);
    putMulticast(o, fieldText(state.m_multicast_ip), WallCmd::kAudioMulticastPort);
    return o;
}

QJsonObject WallCommandCodec::syncSceneFinish()
{
    return command("syncscenefinish");
}

QJsonObject WallCommandCodec::openAudio(const SQLiteDB::AudioStateInfo &state, const QString &streamIp)
{
    QJsonObject o = command("openaudio");
    // Inserted even when negative, unlike in the scene audio commands.
    o.insert(kId, state.win_id);
    o.insert(QStringLiteral("source_type"), state.source_type);
    o.insert(QStringLiteral("vol"), state.volume);
    o.insert(QStringLiteral("url"), fieldText(state.source_url));
    // The flag travels as server in this command, not as b_server.
    o.insert(QStringLiteral("server"), state.b_server);
    o.insert(QStringLiteral("name"), fieldText(state.source_name));
    // Adds ip and port only for a stream server; for other sources the command has neither.
    putStreamKind(o, state.b_server, state.source_type, streamIp);
    putMulticast(o, fieldText(state.m_multicast_ip), WallCmd::kAudioMulticastPort);
    return o;
}

QJsonObject WallCommandCodec::closeAudio(const QString &url, int winId)
{
    QJsonObject o = command("closeaudio");
    o.insert(kId, winId);
    o.insert(QStringLiteral("url"), url);
    return o;
}

QJsonObject WallCommandCodec::adjustAudio(int volume, const QString &url, int id, int type)
{
    QJsonObject o = command("adjustaudio");
    // As with scene audio, a negative id is left out and 0 is sent.
    if (id >= 0)
        o.insert(kId, id);
    o.insert(kType, type);
    o.insert(QStringLiteral("vol"), volume);
    o.insert(QStringLiteral("url"), url);
    return o;
}

QJsonObject WallCommandCodec::clearOsdLabel()
{
    QJsonObject o = command("clearosdlabel");
    // The same type that setOsdLabel gives each of its entries.
    o.insert(kType, 0);
    return o;
}

QString WallCommandCodec::markColour(const QString &colour)
{
    // Drops the first character whatever it is, so the input must begin with a one-character
    // prefix: #ff8800 becomes 0xff8800. An empty colour gives a bare 0x.
    return QStringLiteral("0x") + colour.mid(1);
}

QString WallCommandCodec::markBackground(const MarkInfo &mark)
{
    // Checked first, so a transparent mark ignores its stored background colour altogether.
    if (mark.opacity == WallCmd::kMarkTransparent)
        return QString::fromLatin1(WallCmd::kTransparentColour);
    // Converted before the comparison, which therefore needs kOpaqueBlack in the 0x form that
    // markColour produces.
    const QString colour = markColour(fieldText(mark.bcolor));
    // The stored colour may be written in either case.
    if (colour.compare(QLatin1String(WallCmd::kOpaqueBlack), Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(WallCmd::kOpaqueNearBlack);
    return colour;
}

QJsonObject WallCommandCodec::setOsdLabel(const QVector<MarkInfo> &marks, int wallWidth, int wallHeight,
                                          int gridWidth, int gridHeight)
{
    // Sizes below 1 fall back to the default space, which also keeps scaled() from dividing by 0.
    if (gridWidth < 1)
        gridWidth = kDefaultGridWidth;
    if (gridHeight < 1)
        gridHeight = kDefaultGridHeight;
    QJsonArray data;
    for (int i = 0; i < marks.size(); ++i) {
        const MarkInfo &m = marks.at(i);
        QJsonObject entry;
        entry.insert(kType, 0);
        entry.insert(QStringLiteral("status"), 1);
        // The id is the position in the vector, counted from 0 on each call, so adding, removing
        // or reordering marks renumbers the labels.
        entry.insert(kId, i);
        // Layout to wall: left 480 in a 1920 layout on a 3840 wall is sent as 960. Width, height
        // and font size go out as stored.
        entry.insert(QStringLiteral("x"), scaled(m.left, wallWidth, gridWidth));
        entry.insert(QStringLiteral("y"), scaled(m.top, wallHeight, gridHeight));
        entry.insert(QStringLiteral("width"), m.width);
        entry.insert(QStringLiteral("height"), m.height);
        entry.insert(QStringLiteral("fontsize"), m.font);
        entry.insert(QStringLiteral("text"), fieldText(m.text));
        entry.insert(QStringLiteral("fcolor"), markColour(fieldText(m.fcolor)));
        entry.insert(QStringLiteral("bcolor"), markBackground(m));
        data.append(entry);
    }
    QJsonObject o = command("setosdlabel");
    // Without marks the command still carries data, as an empty array.
    o.insert(QStringLiteral("data"), data);
    return o;
}
