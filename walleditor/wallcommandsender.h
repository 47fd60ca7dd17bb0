#pragma once

#include <functional>
#include <memory>

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/scenewindowinfo.h"
#include "db/sourceinfo.h"
#include "db/wallaudionodetable.h"
#include "db/wallnodetable.h"
#include "db/windowinfo.h"
#include "db/markinfo.h"
#include "walleditor/wallcommandcodec.h"

class QUdpSocket;

// The wall canvas's voice towards its wall: holds the wall's context (id,
// decoder nodes, audio nodes, stream protocol, sizes) and sends each window,
// scene, audio and label command to the receivers that get it, in the order
// they get it: the wall first (one datagram to the wall's group with
// "wallid", or with multicast off to UDP 6004 of every node), then the audio
// nodes (UDP 6004 each), then the management peers (the mirror). Nothing is
// answered or retried. GUI thread; each send uses a socket of its own,
// except inside a Batch.
class WallCommandSender : public QObject
{
    Q_OBJECT
public:
    // While one lives, the group datagrams of the sender share one socket,
    // bound once and destroyed with the outermost Batch: a wall's stored
    // windows reopened at once are some 500 datagrams, and a socket made,
    // bound and closed for each costs more than building the commands.
    // Nothing changes on the wire but the constant source port.
    class Batch
    {
    public:
        explicit Batch(WallCommandSender *sender);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        QPointer<WallCommandSender> m_sender;
    };

    // While one lives, the commands the sender is given are held back; when
    // the outermost one ends they go out on the next turn of the event loop
    // (or when the sender goes), in the order given and in one Batch. What
    // is given before they are out waits behind them, so every receiver gets
    // every command in order. A canvas that lays out many stored windows at
    // once uses it, so that its windows show without waiting for the
    // commands.
    class Hold
    {
    public:
        explicit Hold(WallCommandSender *sender);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<WallCommandSender> m_sender;
    };

    // Paced gap between the commands of a scene push: nodes drop a burst.
    static constexpr int kScenePushGapMs = 10;

    explicit WallCommandSender(QObject *parent = nullptr);
    ~WallCommandSender() override;

    // Sends at once what a Hold kept back (nothing when nothing waits).
    void sendHeld();
    bool holdsCommands() const { return !m_held.isEmpty(); }

    // The held commands go out with the context they were given in.
    void setWallId(int wallId)
    {
        sendHeld();
        m_wallID = wallId;
    }
    int wallId() const { return m_wallID; }
    void setProtocol(int protocol)
    {
        sendHeld();
        m_protocol = protocol;
    }
    int protocol() const { return m_protocol; }
    // On from construction; nothing in the editor turns it off.
    void setMulticastSend(bool on)
    {
        sendHeld();
        m_multicastSend = on;
    }
    bool multicastSend() const { return m_multicastSend; }
    void setWallNodeList(const QVector<SQLiteDB::WallNodeInfo> &nodes)
    {
        sendHeld();
        m_wallNodeList = nodes;
    }
    void setAudioNodeList(const QVector<SQLiteDB::WallAudioNodeInfo> &nodes)
    {
        sendHeld();
        m_audioNodeList = nodes;
    }
    // The wall's pixel space and the space of its grid layout's marks.
    void setWallSize(int width, int height);
    void setGridTotalSize(int width, int height);

    // Transport. sendToWall writes "wallid" into the caller's object when it
    // multicasts, so receivers served after the wall see it too. Virtual so
    // that a recorder or another kind of wall can take their place.
    virtual void sendToWall(QJsonObject &command);
    virtual void sendToWallNodes(const QJsonObject &command);
    virtual void sendToAudioNodes(const QJsonObject &command);
    // Hands the object to the peer synchronisation, which adds "wallid" and
    // "walltype" 1 when there is a peer.
    virtual void sendToPeers(QJsonObject &command);

    // Windows. The peers get "openwindow" only for wintype 0.
    void sendOpenWindow(int winId, const QRect &wallRect, const SourceInfo &source, int level, int winType);
    // Sends and mirrors "switchvideo" and stores the window's new stream.
    void sendSwitchVideo(int winId, int stream);
    void sendCloseWindow(int winId);
    void sendChangeWindow(int winId, const QRect &wallRect);
    void sendClearWindows();
    void sendTop(int winId);
    void sendBottom(int winId);
    // Peers only.
    void sendUpdateWinLevel(bool raise, const QVector<WallCommandCodec::WindowLevel> &windows);
    // The wall only.
    void sendCheck(const QVector<SQLiteDB::WindowInfo> &stored);

    // Scenes.
    void sendCallScene(int sceneId);
    // Reads the scene's name from the database (at most 127 bytes, cut
    // between characters).
    void sendSaveScene(int wallId, int sceneId);
    void sendDeleteScene(int sceneId);
    void sendClearScenes();
    void sendSyncScene(int wallId, int sceneId, const char *sceneName);
    void sendSyncSceneVideo(const SQLiteDB::SceneWindowInfo &window);
    void sendSyncSceneAudio(const SQLiteDB::AudioStateInfo &state);

    // Pushes every stored scene of the wall: peers "clearscenes", the
    // clearing to wall and audio nodes, then per scene its "syncscene", its
    // windows and its audio states, each followed by a gap of
    // kScenePushGapMs paced by a timer (the event loop runs on), and last the
    // peers "syncscenefinish". False, doing nothing, while a push runs. The
    // end tells whether every scene, window and audio state was read (a
    // failed read pushes what it got).
    bool pushAllScenes();
    bool isPushingScenes() const { return m_pushing; }

    // Audio, to the audio nodes and the peers.
    void sendOpenAudio(const SQLiteDB::AudioStateInfo &state);
    void sendCloseAudio(const QString &url, int winId);
    void sendAdjustAudio(int volume, const QString &url, int id, int type);

    // Labels, to the wall only; nothing without a mark.
    void sendClearOsdLabel();
    bool sendSetOsdLabel(const QVector<MarkInfo> &marks);

signals:
    // After each paced command of a push: how many of `total` went out.
    void signalScenePushProgress(int sent, int total);
    void signalScenePushFinished(bool readsOk);

private:
    struct PushStep
    {
        enum Kind { Scene, Video, Audio } kind = Scene;
        int sceneId = 0;
        QByteArray name;
        SQLiteDB::SceneWindowInfo window {};
        SQLiteDB::AudioStateInfo audio {};
    };

    void sendToGroup(const QByteArray &payload);
    // A socket bound for group datagrams (unbound when no local
    // communication address is chosen).
    static std::unique_ptr<QUdpSocket> groupSocket();
    // The wall's form ("type" 1), the audio nodes' ("type" 2), the peers'.
    void sendSceneCommand(const char *cmd, int sceneId);
    void onPushTimer();
    void runPushStep(const PushStep &step);
    void finishPush();

    int m_wallID = 0;
    int m_protocol = 0;
    bool m_multicastSend = true;
    int m_wallWidth = 0;
    int m_wallHeight = 0;
    int m_gridTotalWidth = 1920;
    int m_gridTotalHeight = 1080;
    QVector<SQLiteDB::WallNodeInfo> m_wallNodeList;
    QVector<SQLiteDB::WallAudioNodeInfo> m_audioNodeList;

    int m_batchDepth = 0;
    std::unique_ptr<QUdpSocket> m_batchSocket;

    // True when the command was held back (it runs later as `command`).
    bool holdBack(std::function<void()> command);
    void holdEnded();
    int m_holdDepth = 0;
    QVector<std::function<void()>> m_held;
    bool m_sendingHeld = false;
    bool m_sendQueued = false;

    QTimer m_pushTimer;
    QVector<PushStep> m_pushSteps;
    int m_pushNext = 0;
    bool m_pushing = false;
    bool m_pushReadsOk = true;
};
