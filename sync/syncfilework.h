#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>

#include <QObject>
#include <QString>

#include "net/tcpclient.h"

// The database-file worker of one management node (TCP port 6100): one
// exchange per doWork, on a connection of its own, in the worker's thread.
// Mode 0 sends a consistent copy of the local database; 1 fetches the
// node's; 2 asks the node's "db_version" first and fetches only when it is
// greater than the local one (which the caller passes in). A fetched file
// is received beside the main database, checked and installed in its place
// (DatabaseInstaller) before the result goes out; a failure leaves the main
// file as it was. A fetch must bring at least 256 KiB/s over every 10 s and
// be whole within 10 s plus its size at that rate, however its bytes
// trickle; the one who asked may cancel it until the file is whole. Every
// exchange carries the number its caller gave it, so the results reach the
// one who asked.
class SyncFileWork : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFilePort = 6100;
    static constexpr int kConnectTimeoutMs = 500;
    static constexpr int kAnswerWaitMs = 1000;
    // An answer or a file header must be whole within this, however it trickles.
    static constexpr int kAnswerDeadlineMs = 5000;
    static constexpr int kSendWaitMs = 500;
    // A node silent this long during a transfer ends it.
    static constexpr int kDataWaitMs = 1000;
    static constexpr int kReceivePiece = 65536;
    static constexpr int kSendBlock = 1048576;
    static constexpr int kReceiveBufferSize = 1048576;
    // What a fetched file must keep up: kMinFetchBytesPerSecond over every
    // window, and the whole file within kFetchBaseMs plus its size at that rate.
    static constexpr qint64 kMinFetchBytesPerSecond = 262144;
    static constexpr int kFetchWindowMs = 10000;
    static constexpr int kFetchBaseMs = 10000;

    // Result codes of an exchange.
    static constexpr int kDone = 0;
    static constexpr int kFailedBeforeTransfer = 1;
    static constexpr int kRefused = 2;
    static constexpr int kTransferFailed = 3;
    // Cancelled by the one who asked before the file was whole.
    static constexpr int kCancelled = 4;
    static constexpr int kNotNewer = 99;

    // Exchange modes.
    static constexpr int kModeSend = 0;
    static constexpr int kModeFetch = 1;
    static constexpr int kModeFetchIfNewer = 2;

    // dbPath: the main database; tempDbPath: where a fetched file is received
    // (in the main database's folder, so that it can be renamed over it).
    SyncFileWork(const QString &dbPath, const QString &tempDbPath);

    void setAddress(const QString &ip);
    QString address() const { return m_ip; }
    // Ends a running exchange soon (within a wait slice) and refuses later
    // ones; any thread.
    void stop();
    // Ends the exchange with this number, running or still to come, with
    // kCancelled unless its file is in place already; any thread.
    void cancel(quint64 exchange);

    // The time a fetch is judged by (milliseconds of a monotonic clock), and
    // its limits; tests set them before the exchanges.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    void setFetchLimits(int baseMs, qint64 minBytesPerSecond, int windowMs);

public slots:
    void doWork(int mode, quint64 exchange, quint32 localDbVersion);

signals:
    // Mode 0's result, and modes 1 and 2's.
    void signalSendWorkState(int result, quint64 exchange);
    void signalRecvWorkState(int result, quint64 exchange);

private:
    int sendExchange();
    int fetchExchange(bool onlyIfNewer, quint32 localDbVersion);
    // 0 accepted, else the exchange's result.
    int readAnswer();
    int readVersionAnswer(quint32 localDbVersion);
    bool requestDBFile();
    bool queryDbVersion();
    bool SendDBFile();
    bool RecvDBFile();

    // Waits cut into slices, so that stop() ends them soon.
    bool waitReadable(int timeoutMs);
    bool waitWritable(int timeoutMs);
    // Every byte, each wait for room at most kSendWaitMs.
    bool sendWhole(const char *data, int length);
    bool sendWhole(const QByteArray &bytes) { return sendWhole(bytes.constData(), bytes.size()); }
    // Up to `count` bytes; fewer when the node closes, fails or stays silent
    // for `idleMs`, or (when given) once the clock reaches `untilMs`.
    int receiveWhole(char *buffer, int count, int idleMs, qint64 untilMs = -1);
    bool cancelled(quint64 exchange) const;

    QString m_ip;
    QString m_dbPath;
    QString m_tempDbPath;
    TcpClient m_client;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<quint64> m_exchange{0};
    // Exchanges cancelled before they ended; those that ended are forgotten.
    mutable std::mutex m_cancelMutex;
    std::set<quint64> m_cancelled;
    quint64 m_lastEnded = 0;
    Clock m_clock;
    int m_fetchBaseMs = kFetchBaseMs;
    qint64 m_minFetchBytesPerSecond = kMinFetchBytesPerSecond;
    int m_fetchWindowMs = kFetchWindowMs;
};
