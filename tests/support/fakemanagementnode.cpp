/*
 * Plays the server end of two framed TCP protocols on the caller's event loop. On the command side
 * an accepted socket gets an index, readFrom gathers its bytes, cuts them into frames and passes
 * commands on through relay, while the send methods write back through sendRaw. On the file side
 * serveFiles runs a small state machine for each connection, answering out of the one m_database
 * that all connections share and storing uploads into it. Entries of m_connections and m_files are
 * not removed, even by stop(), so an index held by a lambda or sent with a signal stays valid.
 */
#include "tests/support/fakemanagementnode.h"

#include <cstring>

#include <sys/socket.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace {
// Frame header: type at offset 4, result word of file answers at 8, payload length at 12, all
// little-endian 32-bit. The length leaves the header out, so 5 bytes of payload make a 25-byte
// frame.
const int kHeader = 20;
// Unread bytes the node's own buffer takes while it does not read.
const qint64 kPausedBuffer = 65536;
// More than a client may ever announce: the node gives up on such a stream.
const quint32 kMaxFrame = 64u * 1024u * 1024u;
// A frame header plus 68 bytes: the name from offset 20, the file size at offset 84.
const int kFileHeader = 88;
const quint32 kSendDatabase = 0x68A0;
const quint32 kRequestDatabase = 0x68A4;

// Does no bounds check: the caller makes sure that offset + 4 bytes are there.
quint32 word(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// "db_version" of a database file's settings, "0" when it has none.
QString storedDbVersion(const QByteArray &database)
{
    // SQLite opens a database by path, so the bytes go through a file, which is removed when this
    // object goes out of scope.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/fakenode-XXXXXX.db"));
    // The flush matters because SQLite reads through its own handle and would miss bytes still in
    // QFile's buffer.
    if (database.isEmpty() || !file.open() || file.write(database) != database.size() || !file.flush())
        return QStringLiteral("0");
    QString value = QStringLiteral("0");
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file.fileName()).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        // A file that is no database, a missing table or a missing row all leave value at "0".
        if (sqlite3_prepare_v2(db,
                               "select value from dp_sys_config where name = 'sys_setting' and key = 'db_version'",
                               -1, &st, nullptr)
                == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        // Does nothing on the null statement that a failed prepare leaves.
        sqlite3_finalize(st);
    }
    // Stands outside the if because a failed open can still hand back a handle that has to be
    // released.
    sqlite3_close(db);
    return value;
}
} // namespace

QJsonObject FakeManagementNode::Frame::object() const
{
    // A payload that is not a JSON object gives an empty object, and so an empty cmd().
    return QJsonDocument::fromJson(payload).object();
}

QString FakeManagementNode::Frame::cmd() const
{
    return object().value(QStringLiteral("cmd")).toString();
}

FakeManagementNode::FakeManagementNode(QObject *parent) : QObject(parent) {}

FakeManagementNode::~FakeManagementNode()
{
    stop();
}

bool FakeManagementNode::listen(const QHostAddress &address, quint16 port)
{
    // stop() takes down the file server too, so listenFiles has to be called after listen, not
    // before.
    stop();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &FakeManagementNode::onNewConnection);
    return m_server->listen(address, port);
}

void FakeManagementNode::stop()
{
    delete m_server;
    m_server = nullptr;
    delete m_fileServer;
    m_fileServer = nullptr;
    for (int i = 0; i < m_files.size(); ++i) {
        if (m_files.at(i).socket)
            m_files[i].socket->abort();
        m_files[i].exchange.open = false;
    }
    for (int i = 0; i < m_connections.size(); ++i) {
        if (m_connections.at(i).socket)
            m_connections[i].socket->abort();
        // By now abort() has run the disconnected handler, which found open still set and emitted
        // signalDisconnected. This line covers entries whose socket is already gone.
        m_connections[i].open = false;
    }
}

void FakeManagementNode::onNewConnection()
{
    // One newConnection signal can stand for several waiting clients, hence the loop.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const int index = m_connections.size();
        Connection c;
        c.socket = socket;
        c.peer = socket->peerAddress();
        // The entry has to be in the list before the handlers are connected, as they look it up by
        // index.
        m_connections.append(c);
        // The server owns the sockets it hands out and would delete them with itself. As a child
        // of the node the socket outlives it, and stop() can abort it in order.
        socket->setParent(this);
        if (!m_reading)
            socket->setReadBufferSize(kPausedBuffer);
        connect(socket, &QTcpSocket::readyRead, this, [this, index] { readFrom(index); });
        connect(socket, &QTcpSocket::disconnected, this, [this, index] {
            // resetConnection clears open and emits the signal itself; this check keeps the signal
            // from going out twice.
            if (!m_connections[index].open)
                return;
            m_connections[index].open = false;
            emit signalDisconnected(index);
        });
        emit signalConnected(index);
        // Picks up bytes that came in before readyRead was connected. It runs after
        // signalConnected, so a listener hears of the connection before its first frame.
        readFrom(index);
    }
}

// Keeps every byte in raw and the unfinished tail in buffer. A frame that arrives in parts stays
// there until a later call completes it.
void FakeManagementNode::readFrom(int index)
{
    Connection &c = m_connections[index];
    if (!m_reading || !c.socket || !c.socket->isOpen())
        return;
    const QByteArray bytes = c.socket->readAll();
    c.received += bytes.size();
    c.raw.append(bytes);
    c.buffer.append(bytes);
    // Frames are cut out first, then relayed and signalled in a second loop. A slot may call back
    // into the node, and by then buffer and frames are settled and c is no longer used.
    QList<QByteArray> complete;
    while (c.buffer.size() >= kHeader) {
        const quint32 length = qFromLittleEndian<quint32>(c.buffer.constData() + 12);
        // Has to come before the int conversions: with at most 67108864 the sum with the header
        // still fits an int.
        if (length > kMaxFrame) {
            c.buffer.clear();
            c.socket->abort();
            return;
        }
        // With a length of 10 and 25 bytes buffered the frame is 5 bytes short and waits for the
        // next read.
        if (c.buffer.size() < kHeader + int(length))
            break;
        Frame f;
        f.type = qFromLittleEndian<quint32>(c.buffer.constData() + 4);
        f.payload = c.buffer.mid(kHeader, int(length));
        complete.append(c.buffer.left(kHeader + int(length)));
        c.buffer.remove(0, kHeader + int(length));
        c.frames.append(f);
    }
    for (const QByteArray &raw : complete) {
        const quint32 type = qFromLittleEndian<quint32>(raw.constData() + 4);
        if (type == kCommand && m_relay) {
            const QJsonObject object = QJsonDocument::fromJson(raw.mid(kHeader)).object();
            const QString cmd = object.value(QStringLiteral("cmd")).toString();
            // Keep-alives stay in the sender's frames, where keepAliveCount finds them, but do not
            // reach other clients.
            if (cmd != QLatin1String("keepalive"))
                relay(index, raw);
        }
        emit signalFrame(index);
    }
}

// Writes the frame as it was received, header included, so the other clients get the sender's
// exact bytes.
void FakeManagementNode::relay(int from, const QByteArray &frame)
{
    for (int i = 0; i < m_connections.size(); ++i) {
        if (i != from && m_connections.at(i).open && m_connections.at(i).socket)
            m_connections[i].socket->write(frame);
    }
}

int FakeManagementNode::openConnections() const
{
    int n = 0;
    for (const Connection &c : m_connections)
        n += c.open ? 1 : 0;
    return n;
}

// Takes any number, negative or too large included; the send and close methods rely on that to
// ignore unknown connections.
bool FakeManagementNode::isOpen(int connection) const
{
    return connection >= 0 && connection < m_connections.size() && m_connections.at(connection).open;
}

QHostAddress FakeManagementNode::peerAddress(int connection) const
{
    return connection >= 0 && connection < m_connections.size() ? m_connections.at(connection).peer : QHostAddress();
}

QList<FakeManagementNode::Frame> FakeManagementNode::frames(int connection) const
{
    return connection >= 0 && connection < m_connections.size() ? m_connections.at(connection).frames
                                                                 : QList<Frame>();
}

QList<QJsonObject> FakeManagementNode::commands(int connection, bool withKeepAlive) const
{
    QList<QJsonObject> out;
    for (const Frame &f : frames(connection)) {
        if (f.type != kCommand)
            continue;
        const QJsonObject o = f.object();
        if (withKeepAlive || o.value(QStringLiteral("cmd")).toString() != QLatin1String("keepalive"))
            out.append(o);
    }
    return out;
}

int FakeManagementNode::keepAliveCount(int connection) const
{
    int n = 0;
    for (const Frame &f : frames(connection))
        n += f.type == kCommand && f.cmd() == QLatin1String("keepalive") ? 1 : 0;
    return n;
}

qint64 FakeManagementNode::bytesReceived(int connection) const
{
    return connection >= 0 && connection < m_connections.size() ? m_connections.at(connection).received : 0;
}

QByteArray FakeManagementNode::rawReceived(int connection) const
{
    return connection >= 0 && connection < m_connections.size() ? m_connections.at(connection).raw : QByteArray();
}

// Counts what Qt's read buffer holds, which is capped at kPausedBuffer during a pause. Bytes still
// in the kernel are left out.
qint64 FakeManagementNode::bytesWaiting(int connection) const
{
    if (connection < 0 || connection >= m_connections.size() || !m_connections.at(connection).socket)
        return 0;
    return m_connections.at(connection).socket->bytesAvailable();
}

// A type of 0x6300 with the payload "{}" gives 22 bytes: the type at offset 4, a 2 at offset 12,
// zeros in the rest of the header, then the payload.
QByteArray FakeManagementNode::frame(quint32 type, const QByteArray &payload)
{
    QByteArray f(kHeader, '\0');
    qToLittleEndian<quint32>(type, f.data() + 4);
    qToLittleEndian<quint32>(quint32(payload.size()), f.data() + 12);
    return f + payload;
}

QByteArray FakeManagementNode::commandFrame(const QJsonObject &cmd)
{
    return frame(kCommand, QJsonDocument(cmd).toJson(QJsonDocument::Compact));
}

// Bytes for a closed or unknown connection are dropped without notice.
void FakeManagementNode::sendRaw(int connection, const QByteArray &bytes)
{
    if (isOpen(connection) && m_connections.at(connection).socket)
        m_connections[connection].socket->write(bytes);
}

void FakeManagementNode::sendCommand(int connection, const QJsonObject &cmd)
{
    sendRaw(connection, commandFrame(cmd));
}

void FakeManagementNode::sendReply(int connection, const QJsonObject &reply)
{
    sendRaw(connection, frame(kReply, QJsonDocument(reply).toJson(QJsonDocument::Compact)));
}

// For 10 bytes, pieces {3, 4} and a gap of 50, the parts are 3, 4 and 3 bytes long and go out at
// 0, 50 and 100 ms. The call returns after the first one.
void FakeManagementNode::sendInPieces(int connection, const QByteArray &bytes, const QList<int> &pieces, int gapMs)
{
    QList<QByteArray> parts;
    int at = 0;
    for (int size : pieces) {
        parts.append(bytes.mid(at, size));
        at += size;
    }
    if (at < bytes.size())
        parts.append(bytes.mid(at));
    for (int i = 0; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i);
        if (i == 0) {
            sendRaw(connection, part);
            // Hands the part to the kernel now, so that Qt does not join it with the next one in
            // its write buffer.
            m_connections[connection].socket->flush();
            continue;
        }
        // The lambda holds its own copy of the part and checks the connection again when it fires,
        // since the client may have left in the meantime.
        QTimer::singleShot(gapMs * i, this, [this, connection, part] {
            sendRaw(connection, part);
            if (isOpen(connection) && m_connections.at(connection).socket)
                m_connections[connection].socket->flush();
        });
    }
}

void FakeManagementNode::closeConnection(int connection)
{
    if (!isOpen(connection) || !m_connections.at(connection).socket)
        return;
    m_connections[connection].socket->flush();
    // Closes once pending bytes are written. The disconnected handler clears open, so isOpen can
    // still be true when this call returns.
    m_connections[connection].socket->disconnectFromHost();
}

void FakeManagementNode::resetConnection(int connection)
{
    if (!isOpen(connection) || !m_connections.at(connection).socket)
        return;
    QTcpSocket *socket = m_connections.at(connection).socket;
    // Linger 0: close sends RST instead of FIN.
    const linger l{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    // Cleared before abort() so that the disconnected handler returns early and the signal below
    // is the one that goes out.
    m_connections[connection].open = false;
    socket->abort();
    emit signalDisconnected(connection);
}

void FakeManagementNode::setReading(bool on)
{
    m_reading = on;
    for (int i = 0; i < m_connections.size(); ++i) {
        if (!m_connections.at(i).socket)
            continue;
        // 0 means no limit. With a limit Qt stops taking bytes from the kernel once its buffer is
        // full, the TCP window closes and the client's writes wait.
        m_connections[i].socket->setReadBufferSize(on ? 0 : kPausedBuffer);
        // Bytes already buffered bring no new readyRead, so they are read here.
        if (on)
            readFrom(i);
    }
}

// --- TCP 6100 ---

bool FakeManagementNode::listenFiles(const QHostAddress &address, quint16 port)
{
    // Replaces the listener alone; file connections accepted earlier go on.
    delete m_fileServer;
    m_fileServer = new QTcpServer(this);
    connect(m_fileServer, &QTcpServer::newConnection, this, &FakeManagementNode::onNewFileConnection);
    return m_fileServer->listen(address, port);
}

void FakeManagementNode::holdFileAnswers(bool hold)
{
    m_holdFiles = hold;
    // Held requests sit complete in their buffers and no further readyRead would start them. An
    // upload already under way is not affected, as the hold is checked in state 0.
    if (!hold) {
        for (int i = 0; i < m_files.size(); ++i)
            serveFiles(i);
    }
}

QList<FakeManagementNode::FileExchange> FakeManagementNode::fileExchanges() const
{
    QList<FileExchange> out;
    for (const FileConnection &c : m_files)
        out.append(c.exchange);
    return out;
}

void FakeManagementNode::onNewFileConnection()
{
    while (QTcpSocket *socket = m_fileServer->nextPendingConnection()) {
        const int index = m_files.size();
        FileConnection c;
        c.socket = socket;
        c.exchange.peer = socket->peerAddress();
        m_files.append(c);
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, index] {
            FileConnection &f = m_files[index];
            if (f.socket)
                f.buffer.append(f.socket->readAll());
            serveFiles(index);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, index] { m_files[index].exchange.open = false; });
    }
}

// Works through the buffer until bytes run short, so several requests that arrive together are
// answered in one call. State 0 takes a request, 1 the header of an upload, 2 its bytes, and then
// it is 0 again.
void FakeManagementNode::serveFiles(int index)
{
    for (;;) {
        FileConnection &c = m_files[index];
        if (!c.socket)
            return;
        if (c.state == 0) {
            if (m_holdFiles || c.buffer.size() < kHeader)
                return;
            const quint32 type = word(c.buffer, 4);
            const quint32 length = word(c.buffer, 12);
            if (length > kMaxFrame) {
                c.socket->abort();
                return;
            }
            if (c.buffer.size() < kHeader + int(length))
                return;
            // The payload of a request is dropped unread: the type alone picks the answer.
            c.buffer.remove(0, kHeader + int(length));
            c.exchange.requests.append(type);
            emit signalFileRequest(index, type);
            // Scripted bytes win over a scripted payload, which in turn wins over the normal
            // answer.
            if (type == kCommand && !m_versionBytes.isNull()) {
                m_files[index].socket->write(m_versionBytes);
                m_files[index].socket->disconnectFromHost();
                return;
            }
            if (type == kCommand) {
                const QByteArray payload = m_versionPayload.isNull() ? versionAnswer() : m_versionPayload;
                m_files[index].socket->write(frame(kReply, payload));
            } else if (type == kRequestDatabase) {
                answer(index, type);
                // A word other than 0 is a refusal: no file follows, and the connection waits for
                // its next request.
                if (m_answerWord == 0)
                    sendDatabase(index);
            } else if (type == kSendDatabase) {
                answer(index, type);
                // From here the client's bytes are a file header, not a request.
                if (m_answerWord == 0)
                    m_files[index].state = 1;
            }
            // A request of any other type is recorded and signalled but gets no reply.
            continue;
        }
        if (c.state == 1) {
            if (c.buffer.size() < kFileHeader)
                return;
            c.exchange.fileHeader = c.buffer.left(kFileHeader);
            c.fileSize = word(c.buffer, 84);
            c.buffer.remove(0, kFileHeader);
            c.state = 2;
            continue;
        }
        // With a file size of 100, 90 bytes stored and 25 buffered, 10 are taken and the other 15
        // stay as the start of the next request.
        const int take = int(qMin<qint64>(c.buffer.size(), qint64(c.fileSize) - c.exchange.fileBytes.size()));
        c.exchange.fileBytes.append(c.buffer.left(take));
        c.buffer.remove(0, take);
        if (c.exchange.fileBytes.size() < qint64(c.fileSize))
            return;
        c.exchange.fileComplete = true;
        c.state = 0;
        // Replaced only now that the upload is whole, so one that breaks off leaves the held
        // database as it was.
        m_database = c.exchange.fileBytes;
        emit signalDatabaseReceived(index);
    }
}

// The answer's type is the request's plus one, 0x68A0 to 0x68A1, and it is a bare header with
// length 0.
void FakeManagementNode::answer(int index, quint32 type)
{
    QByteArray header(kHeader, '\0');
    qToLittleEndian<quint32>(type + 1, header.data() + 4);
    qToLittleEndian<quint32>(m_answerWord, header.data() + 8);
    m_files[index].socket->write(header);
}

void FakeManagementNode::sendDatabase(int index)
{
    QTcpSocket *socket = m_files[index].socket;
    // With 1000 bytes held and 1500 announced, the header promises 500 more than follow.
    const quint32 size = m_announcedSize < 0 ? quint32(m_database.size()) : quint32(m_announcedSize);
    QByteArray header(kFileHeader, '\0');
    qToLittleEndian<quint32>(kSendDatabase, header.data() + 4);
    // The length covers what comes after the first 20 bytes: the 68 left of this header, then the
    // file. For 1000 bytes that is 1068.
    qToLittleEndian<quint32>(size + 68, header.data() + 12);
    const QByteArray name = "Trivane.db";
    std::memcpy(header.data() + 20, name.constData(), size_t(name.size()));
    // GCC 12 takes data() for the 24-byte block header in front of
    // QByteArray's bytes and warns of a write past it; it lies inside.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    qToLittleEndian<quint32>(size, header.data() + 84);
#pragma GCC diagnostic pop
    socket->write(header);
    // A trickle returns before the cut is looked at and emits no signalFileSent; trickledBytes
    // tells how far it has come.
    if (m_trickleGapMs > 0) {
        // As a child of the socket the timer goes when the socket does, and the position counter
        // is freed with it.
        auto *timer = new QTimer(socket);
        auto *at = new int(0);
        connect(timer, &QTimer::destroyed, [at] { delete at; });
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, at] {
            if (*at >= m_database.size()) {
                timer->stop();
                return;
            }
            socket->write(m_database.mid((*at)++, 1));
            ++m_trickled;
        });
        timer->start(m_trickleGapMs);
        return;
    }
    if (m_cutAfter < 0) {
        socket->write(m_database);
        emit signalFileSent(index);
        return;
    }
    socket->write(m_database.left(int(m_cutAfter)));
    // abort() discards what Qt has not written yet, so the bytes before the cut are pushed out
    // first.
    socket->flush();
    if (m_cutWithReset) {
        const linger l{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
        m_files[index].exchange.open = false;
        socket->abort();
    } else {
        socket->disconnectFromHost();
    }
    emit signalFileSent(index);
}

QByteArray FakeManagementNode::versionAnswer() const
{
    // Read from the held database at each query, so the answer follows an upload unless a version
    // was scripted.
    const QString value = m_dbVersion.isNull() ? storedDbVersion(m_database) : m_dbVersion;
    QJsonObject answer{{QStringLiteral("cmd"), QStringLiteral("getsysconfig")},
                       {QStringLiteral("name"), QStringLiteral("sys_setting")},
                       {QStringLiteral("key"), QStringLiteral("db_version")},
                       {QStringLiteral("value"), value}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}
