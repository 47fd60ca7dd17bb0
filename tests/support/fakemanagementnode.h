#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

// A management node for tests of the peer synchronisation: listens on TCP
// 6102 of 127.0.0.N (or, created inside VethPeer::runInPeer, of a veth
// address), records every frame each client sends, sends scripted frames
// (whole, in pieces with pauses, or cut off), closes or resets a
// connection, can stop reading so a client's writes block, and passes the
// commands one client sends on to its other clients, as a real node does.
// Runs on the caller's event loop.
class FakeManagementNode : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kPort = 6102;
    static constexpr quint32 kCommand = 0x6300;
    static constexpr quint32 kReply = 0x6301;

    struct Frame
    {
        quint32 type = 0;
        QByteArray payload;
        QJsonObject object() const;
        QString cmd() const;
    };

    explicit FakeManagementNode(QObject *parent = nullptr);
    ~FakeManagementNode() override;

    bool listen(const QHostAddress &address, quint16 port = kPort);
    // Stops listening and drops every connection (a node that went down).
    void stop();

    // Connections are numbered from 0 in the order they were accepted.
    int connectionCount() const { return m_connections.size(); }
    int openConnections() const;
    bool isOpen(int connection) const;
    QHostAddress peerAddress(int connection) const;

    QList<Frame> frames(int connection) const;
    // The commands a connection sent, keep-alives left out unless asked.
    QList<QJsonObject> commands(int connection, bool withKeepAlive = false) const;
    int keepAliveCount(int connection) const;
    qint64 bytesReceived(int connection) const;
    // Every byte a connection sent, as it came.
    QByteArray rawReceived(int connection) const;
    // Bytes a connection holds unread while the node does not read.
    qint64 bytesWaiting(int connection) const;

    static QByteArray frame(quint32 type, const QByteArray &payload);
    static QByteArray commandFrame(const QJsonObject &cmd);

    void sendRaw(int connection, const QByteArray &bytes);
    void sendCommand(int connection, const QJsonObject &cmd);
    void sendReply(int connection, const QJsonObject &reply);
    // The bytes in pieces of these sizes (what is left goes last), gapMs apart.
    void sendInPieces(int connection, const QByteArray &bytes, const QList<int> &pieces, int gapMs);
    void closeConnection(int connection);
    // Closes with RST: what the client still writes fails.
    void resetConnection(int connection);
    // Off: nothing more is read from any connection, so the client's socket
    // buffers fill and its writes wait. On again: reading resumes.
    void setReading(bool on);
    // Commands passed on to the other clients (on unless switched off).
    void setRelay(bool on) { m_relay = on; }

signals:
    void signalConnected(int connection);
    void signalFrame(int connection);
    void signalDisconnected(int connection);

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        QHostAddress peer;
        QByteArray buffer;
        QByteArray raw;
        QList<Frame> frames;
        qint64 received = 0;
        bool open = true;
    };

    void onNewConnection();
    void readFrom(int connection);
    void relay(int from, const QByteArray &frame);

    QTcpServer *m_server = nullptr;
    QList<Connection> m_connections;
    bool m_reading = true;
    bool m_relay = true;
};
