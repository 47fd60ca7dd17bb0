/*
 * Builds and reads JSON commands without sending anything. Most builders let WallCommandCodec make
 * the object and then remove or overwrite the keys in which a matrix output differs, so a change
 * to the wall's commands shows up here as well. The readers go the other way: they read the keys
 * into local variables and write the caller's record only after the last check, so a refused
 * command leaves it unchanged. The helpers readInt(), readText() and readInts() decide what counts
 * as a valid value.
 */
#include "matrix/matrixcommandcodec.h"

#include <cmath>
#include <initializer_list>

#include <QJsonArray>

#include "app/hexhelpers.h"
#include "app/utf8text.h"
#include "walleditor/wallcommandcodec.h"

namespace {

// A JSON number that is a whole int; anything else (text, fraction, out of
// range) is the wrong type for a field the output counts with.
bool readInt(const QJsonObject &o, const char *key, int *out)
{
    // A missing key gives an undefined value, which is no number either, so missing and wrongly
    // typed keys fail alike.
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The range has to be checked before the cast, because converting a double that does not fit
    // an int is undefined behaviour. So 3.0 gives 3, while 3.5 and 2147483648 are refused.
    if (!std::isfinite(d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
        return false;
    *out = int(d);
    return true;
}

bool readText(const QJsonObject &o, const char *key, QString *out)
{
    // An empty text is still a text: the key counts as present and the result is true.
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return false;
    *out = v.toString();
    return true;
}

bool readInts(const QJsonObject &o, std::initializer_list<std::pair<const char *, int *>> fields)
{
    // Stops at the first bad field, when the ones before it are already written. The callers
    // therefore pass addresses of local variables, not of the record they fill in.
    for (const auto &f : fields) {
        if (!readInt(o, f.first, f.second))
            return false;
    }
    return true;
}

} // namespace

QJsonObject MatrixCommandCodec::openWindow(int winId, const QRect &outputRect, const SourceInfo &source, int level,
                                           const QString &streamIp)
{
    if (outputRect.width() == 0 || outputRect.height() == 0)
        return QJsonObject();
    // The protocol 0 is only a filler, as its key is removed again below.
    QJsonObject o = WallCommandCodec::openWindow(winId, outputRect, source, level, WallCmd::kWinTypeOperator, 0,
                                                 streamIp);
    o.remove(QStringLiteral("protocol"));
    o.remove(QStringLiteral("source_type"));
    return o;
}

QJsonObject MatrixCommandCodec::closeWindow(int winId)
{
    return WallCommandCodec::closeWindow(winId);
}

QJsonObject MatrixCommandCodec::clearWindows()
{
    return WallCommandCodec::clearWindows();
}

QJsonObject MatrixCommandCodec::openAudio(const SQLiteDB::AudioStateInfo &state, const QString &streamIp)
{
    return WallCommandCodec::openAudio(state, streamIp);
}

QJsonObject MatrixCommandCodec::adjustAudio(int volume)
{
    // A matrix output gets the volume alone; the other arguments are fixed.
    return WallCommandCodec::adjustAudio(volume, QString(), 0, 0);
}

QJsonObject MatrixCommandCodec::closeAudio(const QString &url, int winId)
{
    QJsonObject o = WallCommandCodec::closeAudio(url, winId);
    // insert() replaces a "type" that is already there. matrixCloseAudio() does the same with the
    // caller's type.
    o.insert(QStringLiteral("type"), 0);
    return o;
}

QJsonObject MatrixCommandCodec::check(const QVector<SQLiteDB::WindowInfo> &stored)
{
    return WallCommandCodec::check(stored);
}

bool MatrixCommandCodec::readPeerOpenWindow(const QJsonObject &command, SQLiteDB::WindowInfo *window)
{
    if (!window)
        return false;
    // Starts from zeros, so fields the command does not name, and optional numbers it leaves out,
    // end up as 0.
    SQLiteDB::WindowInfo w{};
    // The wall type must be there as a whole number, but its value is not stored.
    int wallType = 0;
    QString url;
    QString subUrl;
    if (!readInts(command, {{"id", &w.id},
                            {"x", &w.left},
                            {"y", &w.top},
                            {"width", &w.width},
                            {"height", &w.height},
                            {"devid", &w.input_id},
                            {"type", &w.source_type},
                            {"level", &w.level},
                            {"wallid", &w.wall_id},
                            {"walltype", &wallType}})
        || !readText(command, "url", &url) || !readText(command, "suburl", &subUrl))
        return false;
    // Optional keys count only with their own type.
    QString sourceId;
    // A "source_id" that is missing or not a text is replaced by the MD5 of the URL, so equal URLs
    // get equal IDs. An empty text counts as given and is kept.
    if (!readText(command, "source_id", &sourceId))
        sourceId = md5Hex(url);
    // contains() separates the two cases: without the key the field stays 0, but a key with the
    // wrong type refuses the whole command. "protocol" and "b_server" follow the same rule.
    if (command.contains(QLatin1String("stream")) && !readInt(command, "stream", &w.stream_type))
        return false;
    if (command.contains(QLatin1String("protocol")) && !readInt(command, "protocol", &w.protocol))
        return false;
    if (command.contains(QLatin1String("b_server")) && !readInt(command, "b_server", &w.b_server))
        return false;
    copyUtf8Field(w.source_id, sourceId);
    copyUtf8Field(w.media_url, url);
    copyUtf8Field(w.sub_media_url, subUrl);
    *window = w;
    return true;
}

bool MatrixCommandCodec::readPeerCloseWindow(const QJsonObject &command, int *winId)
{
    // Any whole number passes, 0 and negative ones included; whether such a window exists is for
    // the caller to find out.
    int id = 0;
    if (!winId || !readInt(command, "id", &id))
        return false;
    *winId = id;
    return true;
}

bool MatrixCommandCodec::readPeerOpenAudio(const QJsonObject &command, SQLiteDB::AudioStateInfo *state)
{
    if (!state)
        return false;
    int winId = 0;
    int type = 0;
    int volume = 0;
    int wallId = 0;
    QString url;
    // These five keys are required. The three read below are optional, and there a wrong type
    // counts as missing, unlike in readPeerOpenWindow().
    if (!readInts(command, {{"id", &winId}, {"type", &type}, {"vol", &volume}, {"wallid", &wallId}})
        || !readText(command, "url", &url))
        return false;
    QString name;
    // The result is ignored on purpose: without a usable "name" the text stays empty, and the same
    // goes for "mcast_ip" below.
    readText(command, "name", &name);
    int server = 0;
    if (!readInt(command, "server", &server))
        server = 0;
    QString group;
    readText(command, "mcast_ip", &group);

    // Nothing can fail from here on, so the state is never half written. Fields not listed here
    // keep their earlier values.
    state->win_id = winId;
    state->wall_id = wallId;
    state->volume = volume;
    state->source_type = type;
    copyUtf8Field(state->source_url, url);
    // The same rule as for a window without "source_id", so the audio and the window of one URL
    // carry the same source ID.
    copyUtf8Field(state->source_id, md5Hex(url));
    copyUtf8Field(state->source_name, name);
    state->b_server = server;
    copyUtf8Field(state->m_multicast_ip, group);
    state->status = 1;
    return true;
}

bool MatrixCommandCodec::readPeerAdjustAudio(const QJsonObject &command, int *wallId, int *volume)
{
    int id = 0;
    int vol = 0;
    // Both numbers are read before either result is written, so a command with only one of them
    // changes nothing.
    if (!wallId || !volume || !readInts(command, {{"vol", &vol}, {"wallid", &id}}))
        return false;
    *wallId = id;
    *volume = vol;
    return true;
}

QJsonObject MatrixCommandCodec::matrixOpenWindow(int winId, const QRect &outputRect, const SourceInfo &source,
                                                 int stream, int protocol, int winType, const QString &streamIp)
{
    // The level 0 is a filler, as its key is removed below. Window type and protocol come from the
    // caller here, while openWindow() fixes the one and drops the other.
    QJsonObject o = WallCommandCodec::openWindow(winId, outputRect, source, 0, winType, protocol, streamIp);
    o.remove(QStringLiteral("level"));
    o.remove(QStringLiteral("source_type"));
    // Set after the wall codec has run, so the caller's stream wins over whatever the source
    // record says.
    o.insert(QStringLiteral("stream"), stream);
    return o;
}

QJsonObject MatrixCommandCodec::mirroredOpenWindow(QJsonObject command, int bServer)
{
    // The command is a copy, so the object sent to the output stays without "level". A level that
    // is already there is kept.
    if (!command.contains(QLatin1String("level")))
        command.insert(QStringLiteral("level"), 0);
    return WallCommandCodec::mirroredOpenWindow(command, bServer);
}

QJsonObject MatrixCommandCodec::matrixOpenAudio(const SQLiteDB::AudioStateInfo &state, const QString &streamIp)
{
    QJsonObject o = WallCommandCodec::openAudio(state, streamIp);
    o.remove(QStringLiteral("server"));
    o.remove(QStringLiteral("name"));
    // Window 0 is a real window and keeps its "id"; only a negative one, such as -1 for audio
    // without a window, loses it.
    if (state.win_id < 0)
        o.remove(QStringLiteral("id"));
    return o;
}

QJsonObject MatrixCommandCodec::matrixCloseAudio(const QString &url, int winId, int type)
{
    QJsonObject o = WallCommandCodec::closeAudio(url, winId);
    o.insert(QStringLiteral("type"), type);
    return o;
}

QJsonObject MatrixCommandCodec::checkIds(const QVector<SQLiteDB::WindowInfo> &windows)
{
    // Windows 3 and 7 give {"cmd":"check","ids":[{"id":3},{"id":7}]}, one object per window and
    // not bare numbers.
    QJsonObject o{{QStringLiteral("cmd"), QStringLiteral("check")}};
    if (windows.isEmpty())
        return o;
    QJsonArray ids;
    for (const SQLiteDB::WindowInfo &w : windows)
        ids.append(QJsonObject{{QStringLiteral("id"), w.id}});
    o.insert(QStringLiteral("ids"), ids);
    return o;
}

QJsonObject MatrixCommandCodec::saveScene(int sceneId, const QString &name)
{
    // A null name becomes an empty one that is not null, so WallCommandCodec never sees a null
    // string here. Writing QString() instead would be null again.
    return WallCommandCodec::saveScene(sceneId, name.isNull() ? QString(QLatin1String("")) : name, WallCmd::kNoType);
}

QJsonObject MatrixCommandCodec::deleteScene(int sceneId)
{
    return WallCommandCodec::scene("deletescene", sceneId, WallCmd::kNoType);
}

QJsonObject MatrixCommandCodec::callScene(int sceneId)
{
    return WallCommandCodec::scene("callscene", sceneId, WallCmd::kNoType);
}

QJsonObject MatrixCommandCodec::clearScenes()
{
    return WallCommandCodec::clearScenes(WallCmd::kNoType);
}

QJsonObject MatrixCommandCodec::syncScene(int sceneId, const QString &name)
{
    // Put together here and not by the wall codec, so its keys have to be maintained in this
    // place.
    return QJsonObject{{QStringLiteral("cmd"), QStringLiteral("syncscene")},
                       {QStringLiteral("id"), sceneId},
                       {QStringLiteral("name"), name}};
}

QJsonObject MatrixCommandCodec::syncSceneVideo(const SQLiteDB::SceneWindowInfo &window, int protocol,
                                               const QString &streamIp)
{
    return WallCommandCodec::syncSceneVideo(window, protocol, streamIp);
}

QJsonObject MatrixCommandCodec::syncSceneAudioForOutput(const SQLiteDB::AudioStateInfo &state, int protocol,
                                                        const QString &streamIp)
{
    // The state goes through unchanged, so its status decides which of the two commands comes out.
    return WallCommandCodec::syncSceneAudioForNodes(state, protocol, streamIp);
}

QJsonObject MatrixCommandCodec::syncSceneAudioForPeers(const SQLiteDB::AudioStateInfo &state, int protocol,
                                                       const QString &streamIp)
{
    // With a status other than 1 the wall codec would give the command that removes the audio. The
    // copy therefore claims to play, and the real status is added afterwards: status 0 gives
    // "syncsceneaudio" with "status" 0.
    SQLiteDB::AudioStateInfo playing = state;
    playing.status = 1;
    QJsonObject o = WallCommandCodec::syncSceneAudioForNodes(playing, protocol, streamIp);
    o.insert(QStringLiteral("status"), state.status);
    return o;
}

QJsonObject MatrixCommandCodec::syncSceneFinish()
{
    return WallCommandCodec::syncSceneFinish();
}
