#include "tests/support/fakemanagementnode.h"

#include <sys/socket.h>

#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace {
const int kHeader = 20;
// Unread bytes the node's own buffer takes while it does not read.
const qint64 kPausedBuffer = 65536;
// More than a client may ever announce: the node gives up on such a stream.
const quint32 kMaxFrame = 64u * 1024u * 1024u;
} // namespace

QJsonObject FakeManagementNode::Frame::object() const
{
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
    stop();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &FakeManagementNode::onNewConnection);
    return m_server->listen(address, port);
}

void FakeManagementNode::stop()
{
    delete m_server;
    m_server = nullptr;
    for (int i = 0; i < m_connections.size(); ++i) {
        if (m_connections.at(i).socket)
            m_connections[i].socket->abort();
        m_connections[i].open = false;
    }
}

void FakeManagementNode::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const int index = m_connections.size();
        Connection c;
        c.socket = socket;
        c.peer = socket->peerAddress();
        m_connections.append(c);
        socket->setParent(this);
        if (!m_reading)
            socket->setReadBufferSize(kPausedBuffer);
        connect(socket, &QTcpSocket::readyRead, this, [this, index] { readFrom(index); });
        connect(socket, &QTcpSocket::disconnected, this, [this, index] {
            if (!m_connections[index].open)
                return;
            m_connections[index].open = false;
            emit signalDisconnected(index);
        });
        emit signalConnected(index);
        readFrom(index);
    }
}

void FakeManagementNode::readFrom(int index)
{
    Connection &c = m_connections[index];
    if (!m_reading || !c.socket || !c.socket->isOpen())
        return;
    const QByteArray bytes = c.socket->readAll();
    c.received += bytes.size();
    c.raw.append(bytes);
    c.buffer.append(bytes);
    QList<QByteArray> complete;
    while (c.buffer.size() >= kHeader) {
        const quint32 length = qFromLittleEndian<quint32>(c.buffer.constData() + 12);
        if (length > kMaxFrame) {
            c.buffer.clear();
            c.socket->abort();
            return;
        }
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
            if (cmd != QLatin1String("keepalive"))
                relay(index, raw);
        }
        emit signalFrame(index);
    }
}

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

qint64 FakeManagementNode::bytesWaiting(int connection) const
{
    if (connection < 0 || connection >= m_connections.size() || !m_connections.at(connection).socket)
        return 0;
    return m_connections.at(connection).socket->bytesAvailable();
}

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
            m_connections[connection].socket->flush();
            continue;
        }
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
        m_connections[i].socket->setReadBufferSize(on ? 0 : kPausedBuffer);
        if (on)
            readFrom(i);
    }
}
