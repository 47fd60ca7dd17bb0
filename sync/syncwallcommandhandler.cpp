/*
 * Applies the window, audio and scene commands of a peer to the local database and announces them
 * through the manager's signals. handle looks the command up in a table, checks its keys and its
 * target and calls the matching method. Window, audio and single scene commands take effect at
 * once. The frames of a scene push are instead collected per wall in m_pushes, from clearscenes or
 * syncscene on, and handed to the scene table together when syncscenefinish arrives. All open
 * pushes share one byte limit, and a timer drops those that have gone quiet.
 */
#include "sync/syncwallcommandhandler.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonValue>

#include "app/hexhelpers.h"
#include "app/jsonhelpers.h"
#include "app/utf8text.h"
#include "db/audiostateinfo.h"
#include "db/dbresult.h"
#include "db/matrixaudiostatetable.h"
#include "db/matrixoutputtable.h"
#include "db/matrixsceneaudiostatetable.h"
#include "db/matrixscenetable.h"
#include "db/matrixscenewindowtable.h"
#include "db/matrixtable.h"
#include "db/matrixwindowtable.h"
#include "db/scenewindowinfo.h"
#include "db/wallaudiostatetable.h"
#include "db/wallsceneaudiostatetable.h"
#include "db/wallscenetable.h"
#include "db/wallscenewindowtable.h"
#include "db/walltable.h"
#include "db/wallwindowtable.h"
#include "db/windowinfo.h"
#include "sync/synctcpjsondataprocmanager.h"

using SQLiteDB::AudioStateInfo;
using SQLiteDB::SceneWindowInfo;
using SQLiteDB::SyncedSceneStep;
using SQLiteDB::WindowInfo;

namespace {

// The two wall types that handle lets through; in the methods below they also choose between the
// Wall and the Matrix tables.
constexpr int kSplicingWall = 1;
constexpr int kMatrixOutput = 0;
// Scenes received from a peer belong to user 0, as the scenes stored here.
constexpr int kSceneUser = 0;
// An IPv4 text has at most 15 characters; a longer "outputip" would, cut to
// its field, name another output.
constexpr int kMaxOutputIp = 15;

// Whether the wall (type 1) or matrix (type 0) has a row; a command for one
// that does not would leave rows that nothing ever removes.
bool ownerExists(int type, int id)
{
    // The row read is not used, just the result code: any answer but kOk counts as no such wall.
    if (type == kSplicingWall) {
        SQLiteDB::WallInfo wall{};
        return SQLiteDB::WallTable().getOne(id, &wall) == SQLiteDB::kOk;
    }
    SQLiteDB::MatrixInfo matrix{};
    return SQLiteDB::MatrixTable().getOne(id, &matrix) == SQLiteDB::kOk;
}

// Whether the wall or matrix has the scene; logged when not (a saved window
// of a scene that is not there would never be removed).
bool sceneExists(int type, int wallId, int sceneId, const char *cmd)
{
    const bool exists = type == kSplicingWall
                            ? SQLiteDB::WallSceneTable().CheckSceneExist(wallId, sceneId) == SQLiteDB::kOk
                            : SQLiteDB::MatrixSceneTable().CheckSceneExist(wallId, sceneId) == SQLiteDB::kOk;
    if (!exists)
        qWarning().noquote() << "peer command" << cmd << "for scene" << sceneId << "of"
                             << (type == kSplicingWall ? "wall" : "matrix") << wallId
                             << "which does not exist: ignored";
    return exists;
}

// Whether the output belongs to the matrix: a window of another output
// would show on no page of it.
bool isOutputOf(int matrixId, const QString &ip)
{
    SQLiteDB::MatrixOutputInfo output{};
    return SQLiteDB::MatrixOutputTable().getOne(matrixId, ip.toUtf8().constData(), &output) == SQLiteDB::kOk;
}

// True also for a key whose value is null or of another type: the required keys are checked for
// presence alone.
bool has(const QJsonObject &obj, const char *key)
{
    return obj.contains(QLatin1String(key));
}

// The command's "source_id" when it is a non-empty text, else the MD5 of its
// "url" (the identifier the source table gives a URL).
QString sourceIdOf(const QJsonObject &obj)
{
    const QString id = jsonStringOrEmpty(obj, "source_id");
    return id.isEmpty() ? md5Hex(jsonStringOrEmpty(obj, "url")) : id;
}

WindowInfo windowOf(const QJsonObject &obj, int wallId, const QString &outputIp)
{
    // Value-initialised, so fields that the command does not carry reach the table with a defined
    // value instead of stack garbage.
    WindowInfo info{};
    info.id = jsonIntOrZero(obj, "id");
    info.wall_id = wallId;
    copyUtf8Field(info.ip, outputIp);
    return info;
}

AudioStateInfo audioOf(int wallId, const QString &outputIp)
{
    AudioStateInfo info{};
    info.wall_id = wallId;
    // Stays -1 unless the caller finds an "id" in the command, which keeps a sound without a
    // window distinct from one of window 0.
    info.win_id = -1;
    copyUtf8Field(info.ip, outputIp);
    return info;
}

QByteArray utf8Of(const QJsonObject &obj, const char *key)
{
    return jsonStringOrEmpty(obj, key).toUtf8();
}

// Each list must end with nullptr, where the loop in handle stops. Keys that are read but not
// listed, such as "stream" for openwindow, are optional: the command is applied without them.
// handle recognises kWinLevelKeys by its address, so that list must not be shared with another
// command.
const char *const kOpenWindowKeys[] = {"id", "x", "y", "width", "height", "devid", "url", "suburl",
                                       "type", "level", "wallid", "walltype", nullptr};
const char *const kCloseWindowKeys[] = {"id", "wallid", "walltype", nullptr};
const char *const kSwitchVideoKeys[] = {"id", "stream", "wallid", "walltype", nullptr};
const char *const kChangeWindowKeys[] = {"id", "x", "y", "width", "height", "wallid", "walltype", nullptr};
const char *const kWallKeys[] = {"wallid", "walltype", nullptr};
const char *const kWinLevelKeys[] = {"list", "wallid", "walltype", nullptr};
const char *const kOpenAudioKeys[] = {"type", "vol", "url", "wallid", "walltype", nullptr};
const char *const kAdjustAudioKeys[] = {"vol", "wallid", "walltype", nullptr};
const char *const kNamedSceneKeys[] = {"wallid", "walltype", "id", "name", nullptr};
const char *const kSceneKeys[] = {"wallid", "walltype", "id", nullptr};
const char *const kSceneVideoKeys[] = {"wallid", "walltype", "id", "sceneid", "x", "y", "width", "height", "type",
                                       "stream", "protocol", "devid", "url", "suburl", nullptr};
// "id" is left out: a scene audio state that no window plays goes without it.
const char *const kSceneAudioKeys[] = {"wallid", "walltype", "sceneid", "type", "protocol", "url", nullptr};

} // namespace

// The last field marks the scene commands, whose signals go out without an output address. Names
// must be unique, as handle stops at the first match.
const SyncWallCommandHandler::Command SyncWallCommandHandler::kCommands[] = {
    {"openwindow", kOpenWindowKeys, &SyncWallCommandHandler::openWindow, false},
    {"closewindow", kCloseWindowKeys, &SyncWallCommandHandler::closeWindow, false},
    {"switchvideo", kSwitchVideoKeys, &SyncWallCommandHandler::switchVideo, false},
    {"changewindow", kChangeWindowKeys, &SyncWallCommandHandler::changeWindow, false},
    {"clearwindows", kWallKeys, &SyncWallCommandHandler::clearWindows, false},
    {"updatewinlevel", kWinLevelKeys, &SyncWallCommandHandler::updateWinLevel, false},
    {"openaudio", kOpenAudioKeys, &SyncWallCommandHandler::openAudio, false},
    {"adjustaudio", kAdjustAudioKeys, &SyncWallCommandHandler::adjustAudio, false},
    {"closeaudio", kWallKeys, &SyncWallCommandHandler::closeAudio, false},
    {"savescene", kNamedSceneKeys, &SyncWallCommandHandler::saveScene, true},
    {"deletescene", kSceneKeys, &SyncWallCommandHandler::deleteScene, true},
    {"callscene", kSceneKeys, &SyncWallCommandHandler::callScene, true},
    {"clearscenes", kWallKeys, &SyncWallCommandHandler::clearScenes, true},
    {"syncscene", kNamedSceneKeys, &SyncWallCommandHandler::syncScene, true},
    {"syncscenevideo", kSceneVideoKeys, &SyncWallCommandHandler::syncSceneVideo, true},
    {"syncsceneaudio", kSceneAudioKeys, &SyncWallCommandHandler::syncSceneAudio, true},
    {"syncscenefinish", kWallKeys, &SyncWallCommandHandler::syncSceneFinish, true},
};

SyncWallCommandHandler::SyncWallCommandHandler(SyncTcpJsonDataProcManager *manager) : m_manager(manager)
{
    // Single-shot because dropStalled starts it again itself, with the time left for the push that
    // is due next.
    m_stallCheck.setSingleShot(true);
    QObject::connect(&m_stallCheck, &QTimer::timeout, manager, [this] { dropStalled(); });
}

// A stall timer already running keeps its old interval, and steps already kept stay even above a
// lowered byte limit; the next step is the first to be measured against it.
void SyncWallCommandHandler::setLimits(qint64 maxStagedBytes, int stallMs)
{
    m_maxStagedBytes = maxStagedBytes;
    m_stallMs = stallMs;
}

// True says that the name is in the table, not that the command was applied: one with a missing
// key, an unknown wall type, an overlong output address or no matching wall is ignored and still
// gives true.
bool SyncWallCommandHandler::handle(QJsonObject &obj, const QString &cmd)
{
    for (const Command &command : kCommands) {
        if (cmd != QLatin1String(command.name))
            continue;
        for (const char *const *key = command.required; *key; ++key) {
            if (!has(obj, *key))
                return true;
        }
        // toArray would turn any other type into an empty array, and updateWinLevel would then
        // emit its signal with a list its receivers cannot read.
        if (command.required == kWinLevelKeys && !obj.value(QLatin1String("list")).isArray())
            return true;
        Target target;
        target.type = jsonIntOrZero(obj, "walltype");
        target.wallId = jsonIntOrZero(obj, "wallid");
        target.outputIp = jsonStringOrEmpty(obj, "outputip");
        if (target.type != kSplicingWall && target.type != kMatrixOutput)
            return true;
        // Measured in UTF-8 bytes, the form that is stored: 15 bytes pass, 16 are refused.
        if (target.type == kMatrixOutput && target.outputIp.toUtf8().size() > kMaxOutputIp)
            return true;
        // outputIp goes to the tables, signalIp to the receivers of the signals. For a splicing
        // wall or a scene command signalIp stays empty even when the command names an output.
        if (target.type == kMatrixOutput && !command.sceneCommand)
            target.signalIp = target.outputIp;
        // The frames inside an open push were checked with its first one (and
        // its store checks again): a push of thousands of frames needs no
        // look-up each.
        const bool insidePush = (command.apply == &SyncWallCommandHandler::syncSceneVideo
                                 || command.apply == &SyncWallCommandHandler::syncSceneAudio
                                 || command.apply == &SyncWallCommandHandler::syncSceneFinish
                                 || command.apply == &SyncWallCommandHandler::syncScene)
                                && m_pushes.contains(pushKey(target));
        // clearscenes is not among the exempt commands, so it looks its owner up again even while
        // an older push is open.
        if (!insidePush && !ownerExists(target.type, target.wallId)) {
            qWarning().noquote() << "peer command" << cmd << "for"
                                 << (target.type == kSplicingWall ? "wall" : "matrix") << target.wallId
                                 << "which does not exist: ignored";
            return true;
        }
        (this->*command.apply)(obj, target);
        return true;
    }
    return false;
}

// --- Windows ---

void SyncWallCommandHandler::openWindow(QJsonObject &obj, const Target &target)
{
    WindowInfo info = windowOf(obj, target.wallId, target.outputIp);
    info.left = jsonIntOrZero(obj, "x");
    info.top = jsonIntOrZero(obj, "y");
    info.width = jsonIntOrZero(obj, "width");
    info.height = jsonIntOrZero(obj, "height");
    info.input_id = jsonIntOrZero(obj, "devid");
    info.level = jsonIntOrZero(obj, "level");
    info.source_type = jsonIntOrZero(obj, "type");
    copyUtf8Field(info.media_url, utf8Of(obj, "url"));
    copyUtf8Field(info.sub_media_url, utf8Of(obj, "suburl"));
    info.stream_type = jsonIntOrZero(obj, "stream");
    info.has_audio = 1;
    copyUtf8Field(info.source_id, sourceIdOf(obj));
    info.protocol = jsonIntOrZero(obj, "protocol");
    info.b_server = jsonIntOrZero(obj, "b_server");
    copyUtf8Field(info.server_ip, utf8Of(obj, "ip"));
    info.user_id = 0;
    // The record is complete before this point because the signal hands obj out by non-const
    // reference, and a directly connected slot may change it. The signal also goes out for a
    // matrix window that is not stored below.
    emit m_manager->signalOpenWindowProcess(obj, target.type, target.wallId, target.signalIp);
    if (target.type == kSplicingWall) {
        SQLiteDB::WallWindowTable().Create_Window(&info);
    } else if (target.outputIp.isEmpty()) {
        return;
    } else if (!isOutputOf(target.wallId, target.outputIp)) {
        qWarning().noquote() << "peer command openwindow for output" << target.outputIp << "which is not one of"
                             << "matrix" << target.wallId << ": not stored";
    } else {
        SQLiteDB::MatrixWindowTable().Create_Window(&info);
    }
}

void SyncWallCommandHandler::closeWindow(QJsonObject &obj, const Target &target)
{
    const int id = jsonIntOrZero(obj, "id");
    emit m_manager->signalCloseWindowProcess(obj, target.type, target.wallId, target.signalIp);
    // A matrix window is addressed by its output as well, so the output address has to go along
    // with the id and the matrix.
    if (target.type == kSplicingWall)
        SQLiteDB::WallWindowTable().Delete_Window(id, target.wallId);
    else
        SQLiteDB::MatrixWindowTable().Delete_Window(id, target.wallId, target.outputIp.toUtf8().constData());
}

void SyncWallCommandHandler::switchVideo(QJsonObject &obj, const Target &target)
{
    // Just the window's identity and the stream type are filled in; the other fields hold initial
    // values and must not be written over a stored window.
    WindowInfo info = windowOf(obj, target.wallId, target.outputIp);
    info.stream_type = jsonIntOrZero(obj, "stream");
    emit m_manager->signalSwitchVideoProcess(obj, target.type, target.wallId, target.signalIp);
    if (target.type == kSplicingWall)
        SQLiteDB::WallWindowTable().Modify_Window_Stream_Type(&info);
    else
        SQLiteDB::MatrixWindowTable().Modify_Window_Stream_Type(&info);
}

void SyncWallCommandHandler::changeWindow(QJsonObject &obj, const Target &target)
{
    // Carries the identity and the rectangle alone. Level, source and stream are not in this
    // record, so it suits an update of the rectangle and not Create_Window.
    WindowInfo info = windowOf(obj, target.wallId, target.outputIp);
    info.left = jsonIntOrZero(obj, "x");
    info.top = jsonIntOrZero(obj, "y");
    info.width = jsonIntOrZero(obj, "width");
    info.height = jsonIntOrZero(obj, "height");
    emit m_manager->signalChangeWindowProcess(obj, target.type, target.wallId, target.signalIp);
    if (target.type == kSplicingWall)
        SQLiteDB::WallWindowTable().Modify_Window_Rect(&info);
    else
        SQLiteDB::MatrixWindowTable().Modify_Window_Rect(&info);
}

void SyncWallCommandHandler::clearWindows(QJsonObject &obj, const Target &target)
{
    // The table is cleared before the signal, the reverse of opening or closing a window, so a
    // directly connected receiver that reads the table finds the windows gone. For a matrix the
    // clearing is for the named output.
    if (target.type == kSplicingWall)
        SQLiteDB::WallWindowTable().Clear_Wall_Windows(target.wallId);
    else
        SQLiteDB::MatrixWindowTable().Clear_Wall_Windows(target.wallId, target.outputIp.toUtf8().constData());
    emit m_manager->signalClearWindowsProcess(obj, target.type, target.wallId, target.signalIp);
}

void SyncWallCommandHandler::updateWinLevel(QJsonObject &obj, const Target &target)
{
    // Matrix outputs keep no levels of their own: only the signal.
    if (target.type == kSplicingWall) {
        // Unreadable entries are skipped one by one: from id 3 with level 1 and id 5 without a
        // level, just the pair (3, 1) is kept. All or none therefore applies to the pairs
        // collected here.
        QVector<QPair<int, int>> levels;
        const QJsonArray list = obj.value(QLatin1String("list")).toArray();
        for (const QJsonValue &entry : list) {
            if (!entry.isObject())
                continue;
            const QJsonObject pair = entry.toObject();
            if (!has(pair, "id") || !has(pair, "level"))
                continue;
            levels.append({jsonIntOrZero(pair, "id"), jsonIntOrZero(pair, "level")});
        }
        // All levels or none: a half-applied order would put windows on top
        // that the peer has below.
        if (!levels.isEmpty())
            SQLiteDB::WallWindowTable().Modify_Window_Levels(target.wallId, levels);
    }
    // Sent with the list as it was received, including entries skipped above, and also when no
    // level was stored.
    emit m_manager->signalSyncUpdateWinLevelProcess(obj, target.type, target.wallId, target.signalIp);
}

// --- Audio ---

void SyncWallCommandHandler::openAudio(QJsonObject &obj, const Target &target)
{
    AudioStateInfo info = audioOf(target.wallId, QString());
    if (has(obj, "id"))
        info.win_id = jsonIntOrZero(obj, "id");
    info.volume = jsonIntOrZero(obj, "vol");
    info.status = 1;
    const QString url = jsonStringOrEmpty(obj, "url");
    // Unlike the window commands, this one does not look at "source_id": the identifier is the
    // hash of the URL in every case.
    copyUtf8Field(info.source_id, md5Hex(url));
    copyUtf8Field(info.source_url, url);
    // The wall editor names the relay flag "server" in this command; older
    // senders wrote "b_server".
    info.b_server = has(obj, "server") ? jsonIntOrZero(obj, "server") : jsonIntOrZero(obj, "b_server");
    copyUtf8Field(info.server_ip, utf8Of(obj, "ip"));
    copyUtf8Field(info.ip, target.outputIp);
    emit m_manager->signalOpenAudioProcess(obj, target.type, target.wallId, target.signalIp);
    if (target.type == kSplicingWall)
        SQLiteDB::WallAudioStateTable().updateOne(&info);
    else
        SQLiteDB::MatrixAudioStateTable().updateOne(&info);
}

void SyncWallCommandHandler::adjustAudio(QJsonObject &obj, const Target &target)
{
    // No window is named: the record says which wall and output the new volume is for, and win_id
    // stays -1.
    AudioStateInfo info = audioOf(target.wallId, target.outputIp);
    info.volume = jsonIntOrZero(obj, "vol");
    emit m_manager->signalAdjustAudioProcess(obj, target.type, target.wallId, target.signalIp);
    if (target.type == kSplicingWall)
        SQLiteDB::WallAudioStateTable().updateVolume(&info);
    else
        SQLiteDB::MatrixAudioStateTable().updateVolume(&info);
}

void SyncWallCommandHandler::closeAudio(QJsonObject &obj, const Target &target)
{
    // status is left as audioOf initialised it, in contrast to the 1 that openAudio sets.
    const AudioStateInfo info = audioOf(target.wallId, target.outputIp);
    emit m_manager->signalCloseAudioProcess(obj, target.type, target.wallId, target.signalIp);
    if (target.type == kSplicingWall)
        SQLiteDB::WallAudioStateTable().updateStatus(&info);
    else
        SQLiteDB::MatrixAudioStateTable().updateStatus(&info);
}

// --- Scenes ---

void SyncWallCommandHandler::saveScene(QJsonObject &obj, const Target &target)
{
    const int id = jsonIntOrZero(obj, "id");
    // Kept in a variable because constData points into it while the table call runs.
    const QByteArray name = utf8Of(obj, "name");
    // Deleted and saved again in one transaction: a failure or a crash
    // between the two would lose the scene.
    if (target.type == kSplicingWall)
        SQLiteDB::WallSceneTable().Replace_Scene(target.wallId, id, name.constData(), 1);
    else
        SQLiteDB::MatrixSceneTable().Replace_Scene(target.wallId, id, name.constData(), 1);
    emit m_manager->signalSaveSceneProcess(obj, target.type, target.wallId, target.signalIp);
}

void SyncWallCommandHandler::deleteScene(QJsonObject &obj, const Target &target)
{
    const int id = jsonIntOrZero(obj, "id");
    if (target.type == kSplicingWall)
        SQLiteDB::WallSceneTable().Delete_Scene(target.wallId, id, kSceneUser);
    else
        SQLiteDB::MatrixSceneTable().Delete_Scene(target.wallId, id, kSceneUser);
    emit m_manager->signalDeleteSceneProcess(obj, target.type, target.wallId, target.signalIp);
}

void SyncWallCommandHandler::callScene(QJsonObject &obj, const Target &target)
{
    const int id = jsonIntOrZero(obj, "id");
    // Runs before the signal, so directly connected receivers see the tables as Call_Scene left
    // them.
    if (target.type == kSplicingWall)
        SQLiteDB::WallSceneTable().Call_Scene(target.wallId, id, kSceneUser);
    else
        SQLiteDB::MatrixSceneTable().Call_Scene(target.wallId, id, kSceneUser);
    emit m_manager->signalCallSceneProcess(obj, target.type, target.wallId, target.signalIp);
}

// Opens a new push with the clearing as its first step. Neither the database nor a receiver hears
// of it before syncSceneFinish, so a push that breaks off leaves the stored scenes as they were.
void SyncWallCommandHandler::clearScenes(QJsonObject &, const Target &target)
{
    // Only a scene push begins with it: the clearing is stored with the
    // push's last frame. A push still open for the wall lost its end.
    const auto open = m_pushes.find(pushKey(target));
    if (open != m_pushes.end()) {
        if (!open.value().dropped)
            qWarning().noquote() << "scene push for wall" << target.wallId << "type" << target.type
                                 << "ended without its last frame:" << open.value().steps.size()
                                 << "frames not stored";
        // The old frames must go, or they would be stored together with those of the new push.
        erasePush(open);
    }
    // With true as second argument pushFor does not return null, so push can be dereferenced
    // unchecked.
    ScenePush *push = pushFor(target, true);
    SyncedSceneStep step;
    step.kind = SyncedSceneStep::Clear;
    addStep(*push, target, step);
}

void SyncWallCommandHandler::syncScene(QJsonObject &obj, const Target &target)
{
    // A scene frame may open a push too, when no clearscenes came before it; the push then holds
    // no Clear step.
    ScenePush *push = pushFor(target, true);
    SyncedSceneStep step;
    step.kind = SyncedSceneStep::Scene;
    step.sceneId = jsonIntOrZero(obj, "id");
    step.name = utf8Of(obj, "name");
    addStep(*push, target, std::move(step));
}

void SyncWallCommandHandler::syncSceneVideo(QJsonObject &obj, const Target &target)
{
    SceneWindowInfo info{};
    info.id = jsonIntOrZero(obj, "id");
    info.wall_id = target.wallId;
    info.scene_id = jsonIntOrZero(obj, "sceneid");
    info.left = jsonIntOrZero(obj, "x");
    info.top = jsonIntOrZero(obj, "y");
    info.width = jsonIntOrZero(obj, "width");
    info.height = jsonIntOrZero(obj, "height");
    info.source_type = jsonIntOrZero(obj, "type");
    info.stream_type = jsonIntOrZero(obj, "stream");
    info.protocol = jsonIntOrZero(obj, "protocol");
    info.input_id = jsonIntOrZero(obj, "devid");
    copyUtf8Field(info.media_url, utf8Of(obj, "url"));
    copyUtf8Field(info.sub_media_url, utf8Of(obj, "suburl"));
    info.has_audio = 1;
    copyUtf8Field(info.source_id, sourceIdOf(obj));
    info.b_server = jsonIntOrZero(obj, "b_server");
    copyUtf8Field(info.ip, target.outputIp);
    // Inside a push the window waits for the last frame. Outside one it is inserted at once,
    // provided that its scene exists. Neither way leads to a signal, since emitStep skips Window
    // steps.
    if (ScenePush *push = pushFor(target, false)) {
        SyncedSceneStep step;
        step.kind = SyncedSceneStep::Window;
        step.window = info;
        addStep(*push, target, std::move(step));
    } else if (!sceneExists(target.type, target.wallId, info.scene_id, "syncscenevideo")) {
        return;
    } else if (target.type == kSplicingWall) {
        SQLiteDB::WallSceneWindowTable().insertSceneWindow(&info);
    } else {
        SQLiteDB::MatrixSceneWindowTable().insertSceneWindow(&info);
    }
}

void SyncWallCommandHandler::syncSceneAudio(QJsonObject &obj, const Target &target)
{
    AudioStateInfo info = audioOf(target.wallId, target.outputIp);
    if (has(obj, "id"))
        info.win_id = jsonIntOrZero(obj, "id");
    // "vol" and "status" are not required keys, so a frame without them is still taken.
    info.scene_id = jsonIntOrZero(obj, "sceneid");
    info.volume = jsonIntOrZero(obj, "vol");
    info.status = jsonIntOrZero(obj, "status");
    info.protocol = jsonIntOrZero(obj, "protocol");
    const QString url = jsonStringOrEmpty(obj, "url");
    copyUtf8Field(info.source_url, url);
    copyUtf8Field(info.source_id, md5Hex(url));
    // Takes the same two ways as a scene window: staged in an open push, or inserted directly
    // after the check for its scene.
    if (ScenePush *push = pushFor(target, false)) {
        SyncedSceneStep step;
        step.kind = SyncedSceneStep::Audio;
        step.audio = info;
        addStep(*push, target, std::move(step));
    } else if (!sceneExists(target.type, target.wallId, info.scene_id, "syncsceneaudio")) {
        return;
    } else if (target.type == kSplicingWall) {
        SQLiteDB::WallSceneAudioStateTable().insertOne(&info);
    } else {
        SQLiteDB::MatrixSceneAudioStateTable().insertOne(&info);
    }
}

void SyncWallCommandHandler::syncSceneFinish(QJsonObject &obj, const Target &target)
{
    const auto it = m_pushes.find(pushKey(target));
    if (it != m_pushes.end()) {
        const bool dropped = it.value().dropped;
        // Moved out first because erasePush clears the steps and ends the iterator. The byte count
        // still comes out right, as release subtracts push.bytes and does not look at the steps.
        const QVector<SyncedSceneStep> steps = std::move(it.value().steps);
        // Erased before the storing and the signals, so a receiver that leads back into this
        // handler finds the push closed.
        erasePush(it);
        // A dropped push said so when it was dropped.
        if (!dropped) {
            // One call gets all the steps in the order they arrived, so a clearing from
            // clearscenes stands before the scenes that replace the old ones.
            const int rc = target.type == kSplicingWall
                               ? SQLiteDB::WallSceneTable().Store_Synced_Scenes(target.wallId, steps)
                               : SQLiteDB::MatrixSceneTable().Store_Synced_Scenes(target.wallId, steps);
            if (rc != SQLiteDB::kOk)
                qWarning().noquote() << "scene push for wall" << target.wallId << "type" << target.type
                                     << "not stored:" << rc;
            for (const SyncedSceneStep &step : steps)
                emitStep(step, target);
        }
    }
    // Goes out in any case, also when no push was open or the push had been dropped.
    emit m_manager->signalSyncSceneFinishProcess(obj, target.type, target.wallId, target.signalIp);
}

quint64 SyncWallCommandHandler::pushKey(const Target &target)
{
    // Type in the upper half, id in the lower: wall 5 (type 1) gives 4294967301 and matrix 5 (type
    // 0) gives 5, so the two do not share a push. The quint32 casts keep the sign bits of a
    // negative id out of the type half. The output address is no part of the key: frames for
    // different outputs of a matrix join one push.
    return (quint64(quint32(target.type)) << 32) | quint32(target.wallId);
}

// Finds the target's push and, when starts is true, creates a missing one; null means that none is
// open and none may be started. Each call that finds or creates a push restarts its idle clock,
// even for a dropped one. The pointer leads into the hash, so use it before anything is inserted
// or erased.
SyncWallCommandHandler::ScenePush *SyncWallCommandHandler::pushFor(const Target &target, bool starts)
{
    const quint64 key = pushKey(target);
    auto it = m_pushes.find(key);
    if (it == m_pushes.end()) {
        if (!starts)
            return nullptr;
        it = m_pushes.insert(key, ScenePush());
    }
    it.value().lastFrame.start();
    armStallCheck();
    return &it.value();
}

namespace {
// What a kept step costs: its record and the name it carries.
qint64 stepBytes(const SyncedSceneStep &step)
{
    // The record counts in full whatever the kind of step, while the text of the name lies outside
    // it. A scene named Main thus costs four bytes more than a Clear step.
    return qint64(sizeof(SyncedSceneStep)) + step.name.size();
}
} // namespace

// Keeps the step or gives up the whole push. A dropped push stays in m_pushes on purpose: its
// later frames end here, where without the entry they would be taken as single commands or open a
// fresh, partial push.
void SyncWallCommandHandler::addStep(ScenePush &push, const Target &target, SyncedSceneStep step)
{
    if (push.dropped)
        return;
    // Measured before the step is moved into the list, since the move may empty its name.
    const qint64 bytes = stepBytes(step);
    // The limit covers all open pushes together, and reaching it exactly is allowed. With a limit
    // of 1000 and 900 bytes kept, 200 of them here, a step of 150 would make 1050: this push is
    // dropped and the other 700 bytes stay.
    if (m_stagedBytes + bytes > m_maxStagedBytes) {
        qWarning().noquote() << "scene push for wall" << target.wallId << "type" << target.type << "dropped:"
                             << push.steps.size() + 1 << "frames would keep more than" << m_maxStagedBytes
                             << "bytes; nothing of it is stored";
        // Comes after the log line, which still needs the number of steps.
        release(push);
        push.dropped = true;
        return;
    }
    push.steps.append(std::move(step));
    push.bytes += bytes;
    m_stagedBytes += bytes;
}

// Gives back the push's share of m_stagedBytes but leaves its entry in place. Zeroing bytes makes
// a second release subtract nothing, as happens when a dropped push is erased.
void SyncWallCommandHandler::release(ScenePush &push)
{
    m_stagedBytes -= push.bytes;
    push.bytes = 0;
    push.steps.clear();
    // clear may keep the allocated room; squeeze returns it, so a dropped push waiting for its end
    // holds no step memory.
    push.steps.squeeze();
}

// Afterwards the iterator and any pointer to this push are invalid. Pushes must not be erased
// without release, or their bytes would count against the limit for good.
void SyncWallCommandHandler::erasePush(QHash<quint64, ScenePush>::iterator it)
{
    release(it.value());
    m_pushes.erase(it);
    if (m_pushes.isEmpty())
        m_stallCheck.stop();
}

void SyncWallCommandHandler::armStallCheck()
{
    // A running timer is left alone. If each frame put it off, one busy push could keep a silent
    // one from ever being dropped.
    if (!m_stallCheck.isActive())
        m_stallCheck.start(m_stallMs);
}

void SyncWallCommandHandler::dropStalled()
{
    // Becomes the shortest time left among the pushes that stay. With a stall time of 1000 ms and
    // pushes idle for 400 and 900 ms, 600 and 100 are left, so the next check comes in 100 ms.
    qint64 soonest = m_stallMs;
    for (auto it = m_pushes.begin(); it != m_pushes.end();) {
        const qint64 idle = it.value().lastFrame.elapsed();
        if (idle < m_stallMs) {
            soonest = qMin(soonest, m_stallMs - idle);
            ++it;
            continue;
        }
        // A dropped push ages out here as well, but its loss was logged when it was dropped.
        if (!it.value().dropped)
            qWarning().noquote() << "scene push for wall" << quint32(it.key()) << "type" << (it.key() >> 32)
                                 << "dropped: no frame for" << idle << "ms;" << it.value().steps.size()
                                 << "frames not stored";
        release(it.value());
        // Erased directly instead of through erasePush because the loop needs the iterator to the
        // next entry.
        it = m_pushes.erase(it);
    }
    // soonest does not exceed the stall time, which setLimits takes as an int, so the cast loses
    // nothing.
    if (!m_pushes.isEmpty())
        m_stallCheck.start(int(qMax<qint64>(1, soonest)));
}

// Runs for the steps of a finished push, after they were handed to the table. Clear and Scene
// steps become signals; Window and Audio steps pass without one. The target is that of the
// syncscenefinish frame, so its output address is the one the receivers get for each step.
void SyncWallCommandHandler::emitStep(const SyncedSceneStep &step, const Target &target)
{
    // The commands as the receivers read them, made again from what was kept.
    QJsonObject cmd;
    cmd.insert(QStringLiteral("wallid"), target.wallId);
    cmd.insert(QStringLiteral("walltype"), target.type);
    if (target.type == kMatrixOutput)
        cmd.insert(QStringLiteral("outputip"), target.outputIp);
    if (step.kind == SyncedSceneStep::Clear) {
        cmd.insert(QStringLiteral("cmd"), QStringLiteral("clearscenes"));
        emit m_manager->signalClearScenesProcess(cmd, target.type, target.wallId, target.signalIp);
    } else if (step.kind == SyncedSceneStep::Scene) {
        cmd.insert(QStringLiteral("cmd"), QStringLiteral("syncscene"));
        cmd.insert(QStringLiteral("id"), step.sceneId);
        // The name was kept as UTF-8 for the table and becomes text again for the receivers.
        cmd.insert(QStringLiteral("name"), QString::fromUtf8(step.name));
        emit m_manager->signalSyncSceneProcess(cmd, target.type, target.wallId, target.signalIp);
    }
}
