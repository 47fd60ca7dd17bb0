#pragma once

#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/scenewindowinfo.h"
#include "db/sourceinfo.h"
#include "db/windowinfo.h"
#include "db/markinfo.h"

// Fixed values of the window, scene, audio and label commands of a wall.
namespace WallCmd {

// The wall's nodes listen to one group; each node also takes commands on its
// own address (port 6004, see nodecommandsender.h).
constexpr const char *kWallGroup = "239.1.0.1";
constexpr quint16 kWallGroupPort = 8804;

// Stream kind ("type" of the window and audio commands).
constexpr int kKindDevice = 0;
constexpr int kKindRtsp = 2;
constexpr int kKindStreamServer = 3;
constexpr int kRtspSourceType = 5;
constexpr int kStreamServerPort = 9705;

constexpr int kVideoMulticastPort = 1000;
constexpr int kVideoSubcastPort = 2000;
constexpr int kAudioMulticastPort = 3000;

// Who a scene command is meant for ("type"): the wall's decoders or its audio
// nodes; the peers' form carries no "type".
constexpr int kSceneForWall = 1;
constexpr int kSceneForAudio = 2;
constexpr int kNoType = -1;
// "clearscenes" to the wall says 0, not 1.
constexpr int kClearScenesForWall = 0;

// "wintype": 0 for a window an operator opens or changes, 1 when the canvas
// re-creates a stored window on the nodes (never mirrored).
constexpr int kWinTypeOperator = 0;
constexpr int kWinTypeRestore = 1;

// The label background the nodes draw as "no background"; an opaque black
// one is sent as the nearest colour they do draw.
constexpr const char *kTransparentColour = "0x00000000";
constexpr const char *kOpaqueBlack = "0xff000000";
constexpr const char *kOpaqueNearBlack = "0xff010101";
// MarkInfo::opacity value of a transparent background.
constexpr int kMarkTransparent = 1;

} // namespace WallCmd

// Builds the JSON command objects of a splicing wall's windows, scenes, audio
// and labels, apart from where they go: the wall canvas sends them to its
// group, nodes and peers (WallCommandSender), the matrix editor to its
// outputs. Texts of fixed-width record fields are read up to their first
// zero byte as UTF-8. `streamIp` is the stream-forwarding server's address
// (the "stream_ip" setting), used for sources it relays.
class WallCommandCodec
{
public:
    struct WindowLevel
    {
        int id = 0;
        int level = 0;
    };

    // "type" from the source: 3 with "port" 9705 and "ip" = streamIp (an
    // "ip" already there is replaced) for a relayed source, else 2 for an
    // RTSP source (type 5), else 0.
    static void putStreamKind(QJsonObject &command, int bServer, int sourceType, const QString &streamIp);

    static QJsonObject openWindow(int winId, const QRect &wallRect, const SourceInfo &source, int level, int winType,
                                  int protocol, const QString &streamIp);
    // The peers' copy of an "openwindow": it also carries the relay flag
    // "b_server" (the nodes tell it by "type"), so that a peer stores the
    // window as relayed through the stream-forwarding server at "ip".
    static QJsonObject mirroredOpenWindow(QJsonObject command, int bServer);
    static QJsonObject switchVideo(int winId, int stream);
    static QJsonObject closeWindow(int winId);
    static QJsonObject changeWindow(int winId, const QRect &wallRect);
    static QJsonObject clearWindows();
    static QJsonObject top(int winId);
    static QJsonObject bottom(int winId);
    // Every window of the canvas in level order.
    static QJsonObject updateWinLevel(bool raise, const QVector<WindowLevel> &windows);
    // The stored windows with their rectangles; no "ids" without one.
    static QJsonObject check(const QVector<SQLiteDB::WindowInfo> &stored);

    // "callscene" and "deletescene" with "id"; "type" unless kNoType.
    static QJsonObject scene(const char *cmd, int sceneId, int type);
    // With "name" unless it is null, "type" unless kNoType.
    static QJsonObject saveScene(int sceneId, const QString &name, int type);
    static QJsonObject clearScenes(int type);
    static QJsonObject syncScene(int wallId, int sceneId, const QString &name);
    static QJsonObject syncSceneVideo(const SQLiteDB::SceneWindowInfo &window, int protocol, const QString &streamIp);
    // What the audio nodes get for one saved audio state: its "syncsceneaudio"
    // while it plays (status 1), else the scene's audio removed
    // ({"cmd":"deletescene","sceneid":S,"type":2}).
    static QJsonObject syncSceneAudioForNodes(const SQLiteDB::AudioStateInfo &state, int protocol,
                                              const QString &streamIp);
    // What the peers get for it, whatever its status.
    static QJsonObject syncSceneAudioForPeers(const SQLiteDB::AudioStateInfo &state, int protocol);
    static QJsonObject syncSceneFinish();

    static QJsonObject openAudio(const SQLiteDB::AudioStateInfo &state, const QString &streamIp);
    static QJsonObject closeAudio(const QString &url, int winId);
    // "id" only when it is 0 or more.
    static QJsonObject adjustAudio(int volume, const QString &url, int id, int type);

    static QJsonObject clearOsdLabel();
    // One entry per mark; left and top scaled from the layout's space
    // (gridWidth x gridHeight, each below 1 taken as 1920 x 1080) to the
    // wall's, width and height as stored.
    static QJsonObject setOsdLabel(const QVector<MarkInfo> &marks, int wallWidth, int wallHeight, int gridWidth,
                                   int gridHeight);
    // A mark colour "#AARRGGBB" as the nodes take it: "0xAARRGGBB".
    static QString markColour(const QString &colour);
    static QString markBackground(const MarkInfo &mark);
};
