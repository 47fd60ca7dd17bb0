#pragma once

#include <memory>

#include <QElapsedTimer>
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
// maxPacketSize bytes and maxFileCount files on disk, and its connection for
// no longer than its deadline: 30 s plus the announced size at 64 KiB/s from
// its turn, however the bytes trickle. Only a package that arrived whole is
// put in place, and `disconnected` reports success only once every file is.
class DataServer : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 65535;
    static constexpr int kDeadlineBaseMs = 30000;
    // The slowest rate a package is given time for.
    static constexpr qint64 kMinBytesPerSecond = 65536;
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

    // Limits on what one sender can make the server hold (tests lower them).
    void setDeadline(int baseMs, qint64 minBytesPerSecond = kMinBytesPerSecond);
    void setMaxPacketSize(qint64 bytes) { m_maxPacketSize = bytes; }
    void setMaxFileCount(int count) { m_maxFileCount = count; }
    // Where packages are written; the program's own folders unless set.
    void setTargets(const ProjectPackageInstaller::Targets &targets);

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
    void onDeadline();

private:
    // Ends the current connection; an unfinished package is dropped.
    void dropConnection();
    void failPackage(const QString &why);
    // The next waiting sender's turn (soon, not inside the caller).
    void serveNextLater();
    void serveNext();
    void serve(QTcpSocket *socket);
    // Once the header tells the size: the deadline from the turn's start.
    void extendDeadline();

    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_socket;
    QList<QPointer<QTcpSocket>> m_waiting;
    QTimer m_deadline;
    QElapsedTimer m_turn;
    bool m_deadlineExtended = false;
    int m_deadlineBaseMs = kDeadlineBaseMs;
    qint64 m_minBytesPerSecond = kMinBytesPerSecond;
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
