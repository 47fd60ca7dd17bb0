#pragma once

#include <memory>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include "app/peercommandsink.h"

class SyncTcpJsonDataProc;
class SyncWallCommandHandler;

// The one entry point of the peer synchronisation: one peer object per
// management node (by its IPv4 address), the mirror of every wall command
// and database change made here to all of them, and the handling of what
// they send. The nodes are named by the "manager_ip" setting; the wire
// carries no authentication, so only a trusted management network may
// reach port 6102.
//
// Lives on the GUI thread; sendCmdToAll may also be called from other
// threads (the host-map mutex guards every walk of the peers). Received
// commands are applied here and never sent on again.
class SyncTcpJsonDataProcManager : public QObject, public PeerCommandSink
{
    Q_OBJECT
public:
    // Created on the first call (callers pass null) and kept for the run.
    static SyncTcpJsonDataProcManager *getInstance(QObject *parent = nullptr);
    // Makes getInstance (and the settings' mirror) use another manager until
    // called again with null (tests install a recorder this way). Not owned.
    static void setInstance(SyncTcpJsonDataProcManager *manager);

    ~SyncTcpJsonDataProcManager() override;

    // Adds a peer for the address unless there is one.
    void addHost(const QString &ip);
    bool hasHost(const QString &ip) const;
    // Removes (and later deletes) every peer whose address is not kept.
    void removeHostsExcept(const QStringList &keep);
    // 0 starts the command channels not started yet; 1 sends the local
    // database to every peer, 2 fetches theirs, 3 fetches it when newer;
    // other modes do nothing. True in every case. For modes 1 to 3,
    // `exchange` (when given) gets the number that this call's results
    // carry in sendDBFileFinish and recvDBFileFinish; 0 for the others.
    bool startWork(int mode, quint64 *exchange = nullptr);
    // Ends the database exchanges numbered up to `exchange` on every peer
    // unless a file is in place already; their results say SyncFileWork::kCancelled.
    void cancelExchange(quint64 exchange);

    // Queues the command unchanged on every peer. True in every case, also
    // when there is no peer (then nothing is sent).
    bool sendCmdToAll(const QJsonObject &cmd) override;
    // Writes the wall's identity into the command ("wallid"; "walltype" 1
    // for a splicing wall, else 0 with "outputip") and queues it on every
    // peer. Without a peer the object stays as it was. True in every case.
    virtual bool sendWallCmd(QJsonObject &cmd, int wallId, int wallType, const QString &outputIp);
    // The identity keys sendWallCmd writes into each peer's command.
    static void addWallIdentity(QJsonObject &cmd, int wallId, int wallType, const QString &outputIp);

    int nodeCount() const;
    // The peer of an address, null when there is none (GUI thread).
    SyncTcpJsonDataProc *peer(const QString &ip) const;
    // Commands held while the database question is open.
    int heldCommandCount() const { return m_heldCommands.size(); }
    // The handler of the wall commands (the scene pushes it keeps).
    SyncWallCommandHandler *wallCommands() const { return m_wallCommands.get(); }

    // One reply (0x6301) and one command (0x6300) of a peer, as text; `ip`
    // is not used.
    void processJsonRespData(const QString &ip, const char *text);
    void processJsonReqData(const QString &ip, const char *text);

signals:
    void signalOpenWindowProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalCloseWindowProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalChangeWindowProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalClearWindowsProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalSwitchVideoProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalSyncUpdateWinLevelProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalAdjustAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalOpenAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalCloseAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalCallSceneProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalSaveSceneProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalDeleteSceneProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalSyncSceneFinishProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalClearScenesProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalSyncSceneProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    // Declared for their receivers; no command emits them.
    void signalSyncSceneVideoProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalSyncSceneAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void signalUpdateDataBaseProcess(QJsonObject &obj);

    void signalVideoStatusProcess(QJsonObject &obj);
    // A control-panel element's value set on a peer: page, group, element, value.
    void signalThirdIntDataChangeProcess(const QString &page, int group, const QString &element, int value);
    void signalThirdStringDataChangeProcess(const QString &page, int group, const QString &element,
                                            const QString &value);
    // A database exchange with one peer ended (the results of the fetch
    // that an accepted "updatedatabase" started are shown, not emitted).
    void sendDBFileFinish(bool ok, quint64 exchange);
    void recvDBFileFinish(int result, quint64 exchange);

public slots:
    void onSendDBFileFinish(bool ok, quint64 exchange);
    void onRecvDBFileFinish(int result, quint64 exchange);
    // One whole frame (header and payload, `len` bytes) from a peer.
    void onProcessData(const QString &ip, const QByteArray &ba, int len);

protected:
    explicit SyncTcpJsonDataProcManager(QObject *parent = nullptr);

private:
    void dispatch(QJsonObject &obj);
    void askUpdateDatabase();
    void execSql(QJsonObject &obj);

    mutable QMutex m_hostMutex;
    QMap<QString, SyncTcpJsonDataProc *> m_hosts;
    // The fetches an accepted "updatedatabase" started: the first result of
    // each is shown to the operator instead of being emitted.
    QSet<quint64> m_noticeExchanges;
    // While the "updatedatabase" question is open, later commands wait here
    // and run in order once it closes (the question's own event loop would
    // otherwise run them in the middle of it).
    bool m_questionOpen = false;
    // A command held while the question is open, and the channel it came
    // by: it counts against that channel's bound until it is handled.
    struct Held
    {
        QJsonObject command;
        QPointer<SyncTcpJsonDataProc> peer;
        qint64 bytes = 0;
    };
    QList<Held> m_heldCommands;
    // The channel and size of the frame being handled (none for a text
    // handed in directly).
    QPointer<SyncTcpJsonDataProc> m_framePeer;
    qint64 m_frameBytes = 0;
    std::unique_ptr<SyncWallCommandHandler> m_wallCommands;
};
