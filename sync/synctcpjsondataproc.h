#pragma once

#include <atomic>
#include <memory>

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QReadWriteLock>
#include <QString>

class QThread;
class QTimer;
class SyncConnection;
class SyncFileWork;
class SyncInflow;
class SyncTCPRecvWork;
class SyncTCPSendWork;

// One management node: its command channel on TCP port 6102 (a receive and
// a send worker sharing one connection, each in a thread of its own), its
// database-file worker in a third thread, and a keep-alive command every
// 2 s. Lives on the GUI thread; sendCmd may be called from any thread.
class SyncTcpJsonDataProc : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCommandPort = 6102;
    static constexpr int kKeepAliveIntervalMs = 2000;

    explicit SyncTcpJsonDataProc(QObject *parent = nullptr);
    // Tears the peer down (shutdown()).
    ~SyncTcpJsonDataProc() override;

    void setAddress(const QString &ip);
    QString address() const { return m_ip; }

    // Starts the command channel's loops; false when they run already.
    bool startCommandChannel();
    bool isCommandChannelStarted() const { return m_channelStarted; }
    bool isConnected() const;

    // Frames and queues the command as compact JSON; true in every case. A
    // command is dropped once the teardown has begun, or when more than 200
    // frames wait (signalBufferFull).
    bool sendCmd(const QJsonObject &cmd);
    // Queues {"cmd":"keepalive","msgtype":1} unless a keep-alive waits
    // already (so a node that is down collects one, not hundreds).
    void sendKeepAlive();

    // Stops the three workers and waits for their loops to return (at most
    // a wait slice or a connect time-out of the receive worker), then
    // closes the connection. Frames still queued are dropped. Idempotent.
    void shutdown();

    // Frames waiting for the connection.
    int queuedFrames() const;
    // The receive buffer's size.
    int receiveBufferCapacity() const;
    // The wait before the command channel's next connection attempt.
    int reconnectDelayMs() const;
    // How long a frame may take from its first byte (tests shorten it).
    void setFrameDeadlineMs(int ms);
    // Cancels the database exchanges numbered up to `exchange` (SyncFileWork::cancel).
    void cancelExchange(quint64 exchange);
    // The database-file worker (tests set its clock and limits).
    SyncFileWork *fileWork() const { return m_fileWork; }

    // Frames read but not handled yet (SyncInflow): each delivered frame is
    // counted out once the GUI thread has handled it; a command held on
    // (while a question is open) is counted in again until it is handled.
    void retainFrame(qint64 bytes);
    void releaseFrame(qint64 bytes);
    int pendingFrames() const;
    qint64 pendingBytes() const;
    // How often the channel stopped reading for them.
    int readPauses() const;

signals:
    void finish();
    void startRecv();
    void startSend();
    // One database exchange (SyncFileWork's modes) with the number the
    // caller gave it and the local "db_version" as it stood then.
    void startFile(int mode, quint64 exchange, quint32 localDbVersion);
    void sendDBFileFinish(bool ok, quint64 exchange);
    // 0 the node's database was received and installed; the other codes are
    // SyncFileWork's.
    void recvDBFileFinish(int result, quint64 exchange);
    // A whole frame (header and payload); `ip` is always empty.
    void signalProcessData(const QString &ip, const QByteArray &ba, int len);
    // Observers only, emitted on the worker threads: the receive worker's
    // state (1 header, 2 payload failed) and a dropped frame.
    void signalWorkState(int state);
    void signalBufferFull();

public slots:
    void onTimerOut();
    void onSendDBFileState(int result, quint64 exchange);
    // After an installed database: every scene-polling plan stopped, and
    // every stored plan marked stopped in the new file.
    void onRecvDBFileState(int result, quint64 exchange);

private:
    QString m_ip;
    QString m_dbPath;
    QString m_tempDbPath;
    std::unique_ptr<SyncConnection> m_connection;
    std::shared_ptr<SyncInflow> m_inflow;
    SyncTCPRecvWork *m_recvWork = nullptr;
    SyncTCPSendWork *m_sendWork = nullptr;
    SyncFileWork *m_fileWork = nullptr;
    QThread *m_recvThread = nullptr;
    QThread *m_sendThread = nullptr;
    QThread *m_fileThread = nullptr;
    QTimer *m_keepAliveTimer = nullptr;
    bool m_channelStarted = false;
    std::atomic<bool> m_tornDown{false};
    // Held (for reading) while a producer queues a frame, so the teardown
    // never deletes the send worker under it.
    mutable QReadWriteLock m_sendGuard{QReadWriteLock::Recursive};
};
