#include "sync/syncwallcommandhandler.h"

#include <QJsonArray>
#include <QJsonValue>

#include "app/hexhelpers.h"
#include "app/jsonhelpers.h"
#include "app/utf8text.h"
#include "db/audiostateinfo.h"
#include "db/matrixaudiostatetable.h"
#include "db/matrixsceneaudiostatetable.h"
#include "db/matrixscenetable.h"
#include "db/matrixscenewindowtable.h"
#include "db/matrixwindowtable.h"
#include "db/scenewindowinfo.h"
#include "db/wallaudiostatetable.h"
#include "db/wallsceneaudiostatetable.h"
#include "db/wallscenetable.h"
#include "db/wallscenewindowtable.h"
#include "db/wallwindowtable.h"
#include "db/windowinfo.h"
#include "sync/synctcpjsondataprocmanager.h"

using SQLiteDB::AudioStateInfo;
using SQLiteDB::SceneWindowInfo;
using SQLiteDB::WindowInfo;

namespace {

constexpr int kSplicingWall = 1;
constexpr int kMatrixOutput = 0;
// Scenes received from a peer belong to user 0, as the scenes stored here.
constexpr int kSceneUser = 0;
// An IPv4 text has at most 15 characters; a longer "outputip" would, cut to
// its field, name another output.
constexpr int kMaxOutputIp = 15;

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
    info.win_id = -1;
    copyUtf8Field(info.ip, outputIp);
    return info;
}

QByteArray utf8Of(const QJsonObject &obj, const char *key)
{
    return jsonStringOrEmpty(obj, key).toUtf8();
}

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

SyncWallCommandHandler::SyncWallCommandHandler(SyncTcpJsonDataProcManager *manager) : m_manager(manager) {}

bool SyncWallCommandHandler::handle(QJsonObject &obj, const QString &cmd)
{
    for (const Command &command : kCommands) {
        if (cmd != QLatin1String(command.name))
            continue;
        for (const char *const *key = command.required; *key; ++key) {
            if (!has(obj, *key))
                return true;
        }
        if (command.required == kWinLevelKeys && !obj.value(QLatin1String("list")).isArray())
            return true;
        Target target;
        target.type = jsonIntOrZero(obj, "walltype");
        target.wallId = jsonIntOrZero(obj, "wallid");
        target.outputIp = jsonStringOrEmpty(obj, "outputip");
        if (target.type != kSplicingWall && target.type != kMatrixOutput)
            return true;
        if (target.type == kMatrixOutput && target.outputIp.toUtf8().size() > kMaxOutputIp)
            return true;
        if (target.type == kMatrixOutput && !command.sceneCommand)
            target.signalIp = target.outputIp;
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
    emit m_manager->signalOpenWindowProcess(obj, target.type, target.wallId, target.signalIp);
    if (target.type == kSplicingWall)
        SQLiteDB::WallWindowTable().Create_Window(&info);
    else if (!target.outputIp.isEmpty())
        SQLiteDB::MatrixWindowTable().Create_Window(&info);
}

void SyncWallCommandHandler::closeWindow(QJsonObject &obj, const Target &target)
{
    const int id = jsonIntOrZero(obj, "id");
    emit m_manager->signalCloseWindowProcess(obj, target.type, target.wallId, target.signalIp);
    if (target.type == kSplicingWall)
        SQLiteDB::WallWindowTable().Delete_Window(id, target.wallId);
    else
        SQLiteDB::MatrixWindowTable().Delete_Window(id, target.wallId, target.outputIp.toUtf8().constData());
}

void SyncWallCommandHandler::switchVideo(QJsonObject &obj, const Target &target)
{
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
        const QJsonArray list = obj.value(QLatin1String("list")).toArray();
        for (const QJsonValue &entry : list) {
            if (!entry.isObject())
                continue;
            const QJsonObject pair = entry.toObject();
            if (!has(pair, "id") || !has(pair, "level"))
                continue;
            WindowInfo info = windowOf(pair, target.wallId, target.outputIp);
            info.level = jsonIntOrZero(pair, "level");
            SQLiteDB::WallWindowTable().Modify_Window_Level(&info);
        }
    }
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
    const QByteArray name = utf8Of(obj, "name");
    if (target.type == kSplicingWall) {
        SQLiteDB::WallSceneTable scenes;
        scenes.Delete_Scene(target.wallId, id, kSceneUser);
        scenes.Create_Scene(target.wallId, id, name.constData(), 1);
    } else {
        SQLiteDB::MatrixSceneTable scenes;
        scenes.Delete_Scene(target.wallId, id, kSceneUser);
        scenes.Create_Scene(target.wallId, id, name.constData(), 1);
    }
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
    if (target.type == kSplicingWall)
        SQLiteDB::WallSceneTable().Call_Scene(target.wallId, id, kSceneUser);
    else
        SQLiteDB::MatrixSceneTable().Call_Scene(target.wallId, id, kSceneUser);
    emit m_manager->signalCallSceneProcess(obj, target.type, target.wallId, target.signalIp);
}

void SyncWallCommandHandler::clearScenes(QJsonObject &obj, const Target &target)
{
    if (target.type == kSplicingWall)
        SQLiteDB::WallSceneTable().Clear_Wall_Scenes(target.wallId);
    else
        SQLiteDB::MatrixSceneTable().Clear_Wall_Scenes(target.wallId);
    emit m_manager->signalClearScenesProcess(obj, target.type, target.wallId, target.signalIp);
}

void SyncWallCommandHandler::syncScene(QJsonObject &obj, const Target &target)
{
    const int id = jsonIntOrZero(obj, "id");
    const QByteArray name = utf8Of(obj, "name");
    if (target.type == kSplicingWall)
        SQLiteDB::WallSceneTable().Sync_Scene(target.wallId, id, name.constData());
    else
        SQLiteDB::MatrixSceneTable().Sync_Scene(target.wallId, id, name.constData());
    emit m_manager->signalSyncSceneProcess(obj, target.type, target.wallId, target.signalIp);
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
    if (target.type == kSplicingWall)
        SQLiteDB::WallSceneWindowTable().insertSceneWindow(&info);
    else
        SQLiteDB::MatrixSceneWindowTable().insertSceneWindow(&info);
}

void SyncWallCommandHandler::syncSceneAudio(QJsonObject &obj, const Target &target)
{
    AudioStateInfo info = audioOf(target.wallId, target.outputIp);
    if (has(obj, "id"))
        info.win_id = jsonIntOrZero(obj, "id");
    info.scene_id = jsonIntOrZero(obj, "sceneid");
    info.volume = jsonIntOrZero(obj, "vol");
    info.status = jsonIntOrZero(obj, "status");
    info.protocol = jsonIntOrZero(obj, "protocol");
    const QString url = jsonStringOrEmpty(obj, "url");
    copyUtf8Field(info.source_url, url);
    copyUtf8Field(info.source_id, md5Hex(url));
    if (target.type == kSplicingWall)
        SQLiteDB::WallSceneAudioStateTable().insertOne(&info);
    else
        SQLiteDB::MatrixSceneAudioStateTable().insertOne(&info);
}

void SyncWallCommandHandler::syncSceneFinish(QJsonObject &obj, const Target &target)
{
    emit m_manager->signalSyncSceneFinishProcess(obj, target.type, target.wallId, target.signalIp);
}
