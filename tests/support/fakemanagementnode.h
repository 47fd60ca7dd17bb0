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
//
// With listenFiles it also serves TCP 6100, the database exchanges: it
// answers the version query with its "db_version" (scripted, or read from
// the database it holds), accepts or refuses requests (the word at offset
// 8 of its answers), takes a database a client sends (and holds it from
// then on) and sends the one it holds, whole, under another announced
// size, or cut off after some bytes. Runs on the caller's event loop.
class FakeManagementNode : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kPort = 6102;
    static constexpr quint16 kFilePort = 6100;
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

    // --- TCP 6100 ---
    struct FileExchange
    {
        // The message types of the client's requests, in order.
        QList<quint32> requests;
        QHostAddress peer;
        // The 88-byte header and the bytes of a database the client sent.
        QByteArray fileHeader;
        QByteArray fileBytes;
        bool fileComplete = false;
        bool open = true;
    };

    bool listenFiles(const QHostAddress &address, quint16 port = kFilePort);
    // The word at offset 8 of every answer; 0 (the default) accepts.
    void setFileAnswerWord(quint32 word) { m_answerWord = word; }
    // The database sent on request, and held; a database a client sends
    // whole replaces it.
    void setDatabase(const QByteArray &bytes) { m_database = bytes; }
    QByteArray database() const { return m_database; }
    // The size the file header announces (-1: the real one).
    void setAnnouncedSize(qint64 size) { m_announcedSize = size; }
    // Closes the connection (with RST when `reset`) after this many bytes of
    // the file went out (-1: never).
    void setFileCut(qint64 afterBytes, bool reset = false)
    {
        m_cutAfter = afterBytes;
        m_cutWithReset = reset;
    }
    // Sends the file one byte every gapMs after its header (0: at once).
    void setFileTrickle(int gapMs) { m_trickleGapMs = gapMs; }
    // The bytes of files trickled so far, over all connections.
    qint64 trickledBytes() const { return m_trickled; }
    // The "value" of the version answer; a null text reads "db_version" of
    // the database held (0 without one).
    void setDbVersion(const QString &value) { m_dbVersion = value; }
    // A version answer payload sent as it stands (null: the normal answer).
    void setVersionPayload(const QByteArray &payload) { m_versionPayload = payload; }
    // Bytes sent as they stand in place of the version answer, after which
    // the node closes the connection (null: the normal answer).
    void setVersionAnswerBytes(const QByteArray &bytes) { m_versionBytes = bytes; }
    // While on, requests are read but not answered; off answers them.
    void holdFileAnswers(bool hold);

    int fileConnectionCount() const { return m_files.size(); }
    QList<FileExchange> fileExchanges() const;

signals:
    void signalConnected(int connection);
    void signalFrame(int connection);
    void signalDisconnected(int connection);
    void signalFileRequest(int fileConnection, quint32 type);
    void signalDatabaseReceived(int fileConnection);
    void signalFileSent(int fileConnection);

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

    struct FileConnection
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        FileExchange exchange;
        // 0 a request header, 1 a file header, 2 file bytes.
        int state = 0;
        quint32 fileSize = 0;
    };

    void onNewFileConnection();
    void serveFiles(int connection);
    void answer(int connection, quint32 type);
    void sendDatabase(int connection);
    QByteArray versionAnswer() const;

    QTcpServer *m_server = nullptr;
    QTcpServer *m_fileServer = nullptr;
    QList<FileConnection> m_files;
    quint32 m_answerWord = 0;
    QByteArray m_database;
    qint64 m_announcedSize = -1;
    qint64 m_cutAfter = -1;
    bool m_cutWithReset = false;
    QString m_dbVersion;
    QByteArray m_versionPayload;
    QByteArray m_versionBytes;
    bool m_holdFiles = false;
    int m_trickleGapMs = 0;
    qint64 m_trickled = 0;
    QList<Connection> m_connections;
    bool m_reading = true;
    bool m_relay = true;
};
