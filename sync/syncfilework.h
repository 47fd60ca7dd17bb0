#pragma once

#include <atomic>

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
// file as it was. Every exchange carries the number its caller gave it, so
// the results reach the one who asked.
class SyncFileWork : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFilePort = 6100;
    static constexpr int kConnectTimeoutMs = 500;
    static constexpr int kAnswerWaitMs = 1000;
    static constexpr int kSendWaitMs = 500;
    // A node silent this long during a transfer ends it.
    static constexpr int kDataWaitMs = 1000;
    static constexpr int kReceivePiece = 65536;
    static constexpr int kSendBlock = 1048576;
    static constexpr int kReceiveBufferSize = 1048576;

    // Result codes of an exchange.
    static constexpr int kDone = 0;
    static constexpr int kFailedBeforeTransfer = 1;
    static constexpr int kRefused = 2;
    static constexpr int kTransferFailed = 3;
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
    // for `idleMs`.
    int receiveWhole(char *buffer, int count, int idleMs);

    QString m_ip;
    QString m_dbPath;
    QString m_tempDbPath;
    TcpClient m_client;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopped{false};
};
