#include "sync/dataserver.h"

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
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleTimeoutMs);
    connect(m_server, &QTcpServer::newConnection, this, &DataServer::onConnected);
    connect(this, &DataServer::recvCompleted, this, &DataServer::onRecvCompleted);
    connect(&m_idle, &QTimer::timeout, this, &DataServer::onIdle);
}

DataServer::~DataServer()
{
    disconnect(this, nullptr, nullptr, nullptr);
    m_idle.stop();
    dropConnection();
    m_reader.reset();
    m_installer.reset();
    delete m_server;
    m_server = nullptr;
}

void DataServer::setPort(quint16 port)
{
    m_port = port;
}

void DataServer::setIdleTimeout(int ms)
{
    m_idle.setInterval(ms);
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
        if (m_socket) {
            qDebug().noquote() << "DataServer: a second sender is turned away:" << socket->peerAddress().toString();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_socket = socket;
        socket->setReadBufferSize(kReadBufferSize);
        m_reader.reset();
        m_installer.reset(new ProjectPackageInstaller(m_hasTargets ? m_targets : ProjectPackageInstaller::Targets::local()));
        m_reader.reset(new ProjectPackageReader(m_installer.get(), m_maxPacketSize, m_maxFileCount));
        connect(socket, &QTcpSocket::readyRead, this, &DataServer::onReadData);
        connect(socket, &QTcpSocket::disconnected, this, &DataServer::onDisconnected);
        m_idle.start();
        bool v4 = false;
        const quint32 ip = socket->peerAddress().toIPv4Address(&v4);
        emit connected(v4 ? QHostAddress(ip).toString() : socket->peerAddress().toString());
    }
}

void DataServer::onReadData()
{
    if (!m_socket || !m_reader)
        return;
    m_idle.start();
    while (m_socket && m_socket->bytesAvailable() > 0 && !m_reader->isComplete()) {
        const qint64 n = m_socket->read(m_piece.data(), m_piece.size());
        if (n <= 0)
            break;
        m_reader->feed(m_piece.constData(), int(n));
        if (m_reader->hasFailed()) {
            failPackage(m_reader->error());
            return;
        }
    }
    if (!m_reader->isComplete()) {
        if (m_reader->state() == ProjectPackageReader::State::Header)
            qDebug("get lenght:%lld < sizeof(PackProjectName):%d \n", m_reader->received(),
                   ProjectPackageCodec::kHeaderSize);
        return;
    }
    // What follows the package is not taken; the sender is done.
    m_idle.stop();
    dropConnection();
    emit recvCompleted();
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

void DataServer::onIdle()
{
    if (!m_socket)
        return;
    qWarning().noquote() << "DataServer: the sender fell silent:" << m_socket->peerAddress().toString();
    failPackage(tr("%1 秒没有收到数据，连接已断开").arg(qMax(1, m_idle.interval() / 1000)));
}

void DataServer::failPackage(const QString &why)
{
    m_idle.stop();
    dropConnection();
    m_reader.reset();
    m_installer.reset();
    if (!why.isEmpty()) {
        qWarning().noquote() << "DataServer: package refused:" << why;
        emit writeDataError(why);
    }
    emit disconnected(false);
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
