#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "sync/projectpackageinstaller.h"

class ProjectPackageReader;
class QTcpServer;
class QTcpSocket;

// The receiving side of a project transfer: while opened it listens on every
// IPv4 address (TCP 8861 as the data management page sets it) and takes one
// package per connection from one sender at a time; a sender that comes
// while another one is served waits its turn (a few do; more are turned
// away). The package is read as it arrives and staged on disk
// (ProjectPackageReader, ProjectPackageInstaller), so one sender can make it
// hold no more than a read buffer in memory, a package of at most
// maxPacketSize bytes and maxFileCount files on disk. Senders are judged by
// what they send, never by what they announce: the one served must bring at
// least 64 KiB/s over every 30 s of its turn and is dropped after 30 s
// without a byte; one waiting its turn is turned away when it has sent
// nothing for 30 s, or after 2 minutes of waiting. Only a package that
// arrived whole is put in place, and `disconnected` reports success only
// once every file is.
class DataServer : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 65535;
    // The sender served must bring kMinBytesPerSecond over every window of
    // its turn, and send a byte at least every kIdleMs.
    static constexpr int kProgressWindowMs = 30000;
    static constexpr qint64 kMinBytesPerSecond = 65536;
    static constexpr int kIdleMs = 30000;
    // The longest a sender waits for its turn.
    static constexpr int kMaxWaitMs = 120000;
    // How often the senders are judged.
    static constexpr int kCheckIntervalMs = 1000;
    // Senders that wait while another one is served; more are turned away.
    static constexpr int kMaxWaitingSenders = 32;
    static constexpr int kReadBufferSize = 1 << 20;
    static constexpr int kReadPiece = 1 << 18;
    static constexpr int kMaxFileCount = 100000;

    explicit DataServer(QObject *parent = nullptr);
    ~DataServer() override;

    void setPort(quint16 port);
    quint16 port() const { return m_port; }
    void startServer();
    void stopServer();
    bool isListening() const { return m_listening; }
    // The address peers upload to: the first local IPv4 address that is not a
    // loopback or link-local (169.254.0.0/16) one; "127.0.0.1" when none.
    static QString getLocalIp();

    // Limits on what one sender can make the server hold (tests change them).
    void setProgressLimits(int windowMs, qint64 minBytesPerSecond, int idleMs);
    void setMaxWaitMs(int ms) { m_maxWaitMs = ms; }
    // The time the senders are judged by (milliseconds of a monotonic clock)
    // and how often they are.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    void setCheckInterval(int ms);
    void setMaxPacketSize(qint64 bytes) { m_maxPacketSize = bytes; }
    void setMaxFileCount(int count) { m_maxFileCount = count; }
    // Where packages are written; the program's own folders unless set.
    void setTargets(const ProjectPackageInstaller::Targets &targets);

    // The bytes the sender served has sent so far (0 when none is), how many
    // windows of its turn were judged, and how many senders wait.
    qint64 received() const;
    int judgedWindows() const { return m_judgedWindows; }
    int waitingSenders() const;

signals:
    void serverStartError(const QString &errString);
    void writeDataError(const QString &text);
    void disconnected(bool success);
    void connected(const QString &clientIP);
    void recvCompleted();

public slots:
    void onConnected();
    void onReadData();
    void onDisconnected();
    void onRecvCompleted();

private slots:
    void judgeSenders();

private:
    // Ends the current connection; an unfinished package is dropped.
    void dropConnection();
    void failPackage(const QString &why);
    // The next waiting sender's turn (soon, not inside the caller).
    void serveNextLater();
    void serveNext();
    void serve(QTcpSocket *socket);
    // Ends the served sender's turn for too little progress.
    void dropSlowSender(qint64 windowMs, qint64 bytes);
    void judgeWaiting(qint64 now);
    void updateCheck();

    struct Waiting
    {
        QPointer<QTcpSocket> socket;
        qint64 sinceMs = 0;
    };

    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_socket;
    QList<Waiting> m_waiting;
    QTimer m_check;
    Clock m_clock;
    int m_windowMs = kProgressWindowMs;
    qint64 m_minBytesPerSecond = kMinBytesPerSecond;
    int m_idleMs = kIdleMs;
    int m_maxWaitMs = kMaxWaitMs;
    // The served sender: where its current window began, what it had sent
    // then, and when its last byte came.
    qint64 m_windowStartMs = 0;
    qint64 m_windowStartBytes = 0;
    qint64 m_lastByteMs = 0;
    qint64 m_lastReceived = 0;
    int m_judgedWindows = 0;
    QByteArray m_piece;
    std::unique_ptr<ProjectPackageInstaller> m_installer;
    std::unique_ptr<ProjectPackageReader> m_reader;
    bool m_hasTargets = false;
    ProjectPackageInstaller::Targets m_targets;
    quint16 m_port = kDefaultPort;
    bool m_listening = false;
    qint64 m_maxPacketSize = 0x7fffffff;
    int m_maxFileCount = kMaxFileCount;
};
