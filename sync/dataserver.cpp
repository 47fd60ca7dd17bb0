#include "sync/dataserver.h"

#include <limits>

#include <QDebug>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

#include "sync/projectpackagecodec.h"
#include "sync/projectpackagereader.h"

namespace {
// 169.254.0.0/16: addresses a host gives itself when no server answered.
bool isLinkLocal(const QHostAddress &address)
{
    return address.isInSubnet(QHostAddress(QStringLiteral("169.254.0.0")), 16);
}
} // namespace

DataServer::DataServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    m_piece.resize(kReadPiece);
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(m_server, &QTcpServer::newConnection, this, &DataServer::onConnected);
    connect(this, &DataServer::recvCompleted, this, &DataServer::onRecvCompleted);
    connect(&m_deadline, &QTimer::timeout, this, &DataServer::onDeadline);
}

DataServer::~DataServer()
{
    disconnect(this, nullptr, nullptr, nullptr);
    m_deadline.stop();
    dropConnection();
    for (const QPointer<QTcpSocket> &waiting : qAsConst(m_waiting)) {
        if (waiting)
            waiting->abort();
    }
    m_waiting.clear();
    m_reader.reset();
    m_installer.reset();
    delete m_server;
    m_server = nullptr;
}

void DataServer::setPort(quint16 port)
{
    m_port = port;
}

void DataServer::setDeadline(int baseMs, qint64 minBytesPerSecond)
{
    m_deadlineBaseMs = baseMs;
    m_minBytesPerSecond = qMax<qint64>(1, minBytesPerSecond);
}

void DataServer::setTargets(const ProjectPackageInstaller::Targets &targets)
{
    m_targets = targets;
    m_hasTargets = true;
}

void DataServer::startServer()
{
    if (m_listening)
        return;
    if (!m_server->listen(QHostAddress::AnyIPv4, m_port)) {
        qWarning().noquote() << "DataServer: listening on" << m_port << "failed:" << m_server->errorString();
        emit serverStartError(m_server->errorString());
        return;
    }
    m_listening = true;
}

void DataServer::stopServer()
{
    if (!m_listening)
        return;
    if (m_socket)
        failPackage(QString());
    for (const QPointer<QTcpSocket> &waiting : qAsConst(m_waiting)) {
        if (waiting) {
            waiting->abort();
            waiting->deleteLater();
        }
    }
    m_waiting.clear();
    m_server->close();
    m_listening = false;
}

QString DataServer::getLocalIp()
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !isLinkLocal(address))
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

void DataServer::onConnected()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The previous sender may be ending just now: it is served first, and
        // this one waits for its turn instead of being turned away.
        for (int i = m_waiting.size() - 1; i >= 0; --i) {
            if (!m_waiting.at(i))
                m_waiting.removeAt(i);
        }
        if (m_socket || !m_waiting.isEmpty()) {
            if (m_waiting.size() >= kMaxWaitingSenders) {
                qDebug().noquote() << "DataServer: a sender is turned away, too many wait:"
                                   << socket->peerAddress().toString();
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // Held unread beyond a piece: waiting costs no memory.
            socket->setReadBufferSize(kReadPiece);
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                if (socket != m_socket && socket->bytesAvailable() == 0) {
                    m_waiting.removeAll(socket);
                    socket->deleteLater();
                }
            });
            m_waiting.append(socket);
            continue;
        }
        serve(socket);
    }
}

void DataServer::serve(QTcpSocket *socket)
{
    disconnect(socket, nullptr, this, nullptr);
    m_socket = socket;
    socket->setReadBufferSize(kReadBufferSize);
    m_reader.reset();
    m_installer.reset(new ProjectPackageInstaller(m_hasTargets ? m_targets : ProjectPackageInstaller::Targets::local()));
    m_reader.reset(new ProjectPackageReader(m_installer.get(), m_maxPacketSize, m_maxFileCount));
    connect(socket, &QTcpSocket::readyRead, this, &DataServer::onReadData);
    connect(socket, &QTcpSocket::disconnected, this, &DataServer::onDisconnected);
    m_turn.start();
    m_deadlineExtended = false;
    m_deadline.start(m_deadlineBaseMs);
    bool v4 = false;
    const quint32 ip = socket->peerAddress().toIPv4Address(&v4);
    emit connected(v4 ? QHostAddress(ip).toString() : socket->peerAddress().toString());
    // What a waiting sender sent (and maybe its close) is there already.
    if (socket->bytesAvailable() > 0)
        onReadData();
    if (m_socket == socket && socket->state() == QAbstractSocket::UnconnectedState)
        onDisconnected();
}

void DataServer::serveNextLater()
{
    QTimer::singleShot(0, this, &DataServer::serveNext);
}

void DataServer::serveNext()
{
    while (!m_socket && !m_waiting.isEmpty()) {
        QPointer<QTcpSocket> next = m_waiting.takeFirst();
        if (!next)
            continue;
        if (next->state() != QAbstractSocket::ConnectedState && next->bytesAvailable() == 0) {
            next->deleteLater();
            continue;
        }
        serve(next);
    }
}

void DataServer::extendDeadline()
{
    if (m_deadlineExtended || !m_reader || m_reader->state() == ProjectPackageReader::State::Header)
        return;
    m_deadlineExtended = true;
    const qint64 size = qMax<qint64>(0, m_reader->header().packetSize);
    const qint64 total = m_deadlineBaseMs + size * 1000 / m_minBytesPerSecond;
    const qint64 left = qMax<qint64>(0, total - m_turn.elapsed());
    m_deadline.start(int(qMin<qint64>(left, std::numeric_limits<int>::max())));
}

void DataServer::onReadData()
{
    if (!m_socket || !m_reader)
        return;
    while (m_socket && m_socket->bytesAvailable() > 0 && !m_reader->isComplete()) {
        const qint64 n = m_socket->read(m_piece.data(), m_piece.size());
        if (n <= 0)
            break;
        m_reader->feed(m_piece.constData(), int(n));
        if (m_reader->hasFailed()) {
            failPackage(m_reader->error());
            return;
        }
        extendDeadline();
    }
    if (!m_reader->isComplete()) {
        if (m_reader->state() == ProjectPackageReader::State::Header)
            qDebug("get lenght:%lld < sizeof(PackProjectName):%d \n", m_reader->received(),
                   ProjectPackageCodec::kHeaderSize);
        return;
    }
    // What follows the package is not taken; the sender is done.
    m_deadline.stop();
    dropConnection();
    emit recvCompleted();
    serveNextLater();
}

void DataServer::onDisconnected()
{
    if (!m_socket)
        return;
    // What arrived just before the close still counts.
    if (m_socket->bytesAvailable() > 0) {
        onReadData();
        if (!m_socket)
            return;
    }
    failPackage(QString());
}

void DataServer::onRecvCompleted()
{
    if (!m_installer)
        return;
    const bool ok = m_installer->finish();
    const QStringList errors = m_installer->errors();
    m_reader.reset();
    m_installer.reset();
    for (const QString &error : errors)
        emit writeDataError(error);
    emit disconnected(ok);
}

void DataServer::onDeadline()
{
    if (!m_socket)
        return;
    qWarning().noquote() << "DataServer: the sender did not finish in time:" << m_socket->peerAddress().toString()
                         << m_reader->received() << "bytes in" << m_turn.elapsed() << "ms";
    failPackage(tr("%1 秒内未收完文件包，连接已断开").arg(qMax<qint64>(1, m_turn.elapsed() / 1000)));
}

void DataServer::failPackage(const QString &why)
{
    m_deadline.stop();
    dropConnection();
    m_reader.reset();
    m_installer.reset();
    if (!why.isEmpty()) {
        qWarning().noquote() << "DataServer: package refused:" << why;
        emit writeDataError(why);
    }
    emit disconnected(false);
    serveNextLater();
}

void DataServer::dropConnection()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}
