/*
 * Receives packages over TCP, one sender at a time, while further senders wait in a queue. Bytes
 * pass from the socket through m_piece into the reader, which works on the installer; a complete
 * package ends in onRecvCompleted, a broken or abandoned one in failPackage. Both report through
 * disconnected, and the next sender is then taken from the event loop. A timer runs while anyone
 * is connected and drops senders that are silent, too slow or waiting too long.
 */
#include "sync/dataserver.h"

#include <chrono>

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

qint64 steadyMs()
{
    // A steady clock does not jump when the system time is set, which would distort the idle and
    // rate measurements.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

DataServer::DataServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this)), m_clock(steadyMs)
{
    m_piece.resize(kReadPiece);
    m_check.setInterval(kCheckIntervalMs);
    connect(m_server, &QTcpServer::newConnection, this, &DataServer::onConnected);
    // A direct connection to itself: emitting recvCompleted installs the package before the emit
    // returns, and thus before the next sender is scheduled.
    connect(this, &DataServer::recvCompleted, this, &DataServer::onRecvCompleted);
    connect(&m_check, &QTimer::timeout, this, &DataServer::judgeSenders);
}

DataServer::~DataServer()
{
    disconnect(this, nullptr, nullptr, nullptr);
    m_check.stop();
    dropConnection();
    for (const Waiting &waiting : qAsConst(m_waiting)) {
        if (waiting.socket)
            waiting.socket->abort();
    }
    m_waiting.clear();
    // The reader was built on a pointer to the installer, so it goes first.
    m_reader.reset();
    m_installer.reset();
    delete m_server;
    m_server = nullptr;
}

void DataServer::setPort(quint16 port)
{
    m_port = port;
}

void DataServer::setProgressLimits(int windowMs, qint64 minBytesPerSecond, int idleMs)
{
    // At least 1, because a window of 0 would keep the loop in judgeSenders from ever ending. A
    // minimum rate of 0 is allowed and turns the rate test off, as no byte count is below 0.
    m_windowMs = qMax(1, windowMs);
    m_minBytesPerSecond = qMax<qint64>(0, minBytesPerSecond);
    m_idleMs = qMax(1, idleMs);
}

void DataServer::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(steadyMs);
}

void DataServer::setCheckInterval(int ms)
{
    m_check.setInterval(qMax(1, ms));
}

qint64 DataServer::received() const
{
    // Counts only for the sender being served; once its connection is dropped this is 0 again.
    return m_socket && m_reader ? m_reader->received() : 0;
}

int DataServer::waitingSenders() const
{
    int count = 0;
    for (const Waiting &waiting : m_waiting)
        count += waiting.socket ? 1 : 0;
    return count;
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
    // An unfinished package is reported as disconnected(false); the empty reason adds no error
    // line. The turn this schedules for the next sender runs later and finds the queue emptied
    // below.
    if (m_socket)
        failPackage(QString());
    for (const Waiting &waiting : qAsConst(m_waiting)) {
        if (waiting.socket) {
            waiting.socket->abort();
            waiting.socket->deleteLater();
        }
    }
    m_waiting.clear();
    updateCheck();
    m_server->close();
    m_listening = false;
}

QString DataServer::getLocalIp()
{
    // The first IPv4 address that is neither loopback nor link-local wins, so with several network
    // cards the order of the system's list decides.
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !isLinkLocal(address))
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

void DataServer::onConnected()
{
    // One newConnection signal may stand for several pending sockets, so all are taken.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The previous sender may be ending just now: it is served first, and
        // this one waits for its turn instead of being turned away.
        for (int i = m_waiting.size() - 1; i >= 0; --i) {
            if (!m_waiting.at(i).socket)
                m_waiting.removeAt(i);
        }
        // A newcomer also queues when nobody is being served but others still wait, which keeps
        // the order of arrival.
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
                // A sender that closed but left unread bytes keeps its place, since a short
                // package may already be here in full.
                if (socket != m_socket && socket->bytesAvailable() == 0) {
                    for (int i = m_waiting.size() - 1; i >= 0; --i) {
                        if (m_waiting.at(i).socket == socket)
                            m_waiting.removeAt(i);
                    }
                    socket->deleteLater();
                }
            });
            m_waiting.append(Waiting{socket, m_clock()});
            updateCheck();
            continue;
        }
        serve(socket);
    }
}

void DataServer::serve(QTcpSocket *socket)
{
    // Removes the handler from the waiting time, which could otherwise delete the socket while it
    // is being served.
    disconnect(socket, nullptr, this, nullptr);
    m_socket = socket;
    socket->setReadBufferSize(kReadBufferSize);
    m_reader.reset();
    m_installer.reset(new ProjectPackageInstaller(m_hasTargets ? m_targets : ProjectPackageInstaller::Targets::local()));
    m_reader.reset(new ProjectPackageReader(m_installer.get(), m_maxPacketSize, m_maxFileCount));
    connect(socket, &QTcpSocket::readyRead, this, &DataServer::onReadData);
    connect(socket, &QTcpSocket::disconnected, this, &DataServer::onDisconnected);
    // All measures start with the turn, so time spent waiting does not count against the sender.
    const qint64 now = m_clock();
    m_windowStartMs = now;
    m_windowStartBytes = 0;
    m_lastByteMs = now;
    m_lastReceived = 0;
    m_judgedWindows = 0;
    updateCheck();
    bool v4 = false;
    const quint32 ip = socket->peerAddress().toIPv4Address(&v4);
    emit connected(v4 ? QHostAddress(ip).toString() : socket->peerAddress().toString());
    // What a waiting sender sent (and maybe its close) is there already.
    if (socket->bytesAvailable() > 0)
        onReadData();
    // A socket that closed while waiting has already sent its disconnected signal, so the end is
    // handled by hand. The first test skips this when reading has already finished or failed the
    // package.
    if (m_socket == socket && socket->state() == QAbstractSocket::UnconnectedState)
        onDisconnected();
}

void DataServer::serveNextLater()
{
    // Goes through the event loop, so the next sender is not served from inside the handler that
    // ended the last one.
    QTimer::singleShot(0, this, &DataServer::serveNext);
}

void DataServer::serveNext()
{
    // serve may complete a short package at once and leave m_socket null again; the loop then goes
    // on to the next in line.
    while (!m_socket && !m_waiting.isEmpty()) {
        QPointer<QTcpSocket> next = m_waiting.takeFirst().socket;
        if (!next)
            continue;
        if (next->state() != QAbstractSocket::ConnectedState && next->bytesAvailable() == 0) {
            next->deleteLater();
            continue;
        }
        serve(next);
    }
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
    }
    // Only a grown count moves the idle time, so a call that brought no bytes does not make a
    // sender look alive.
    if (m_reader->received() != m_lastReceived) {
        m_lastReceived = m_reader->received();
        m_lastByteMs = m_clock();
    }
    if (!m_reader->isComplete()) {
        if (m_reader->state() == ProjectPackageReader::State::Header)
            qDebug("get lenght:%lld < sizeof(PackProjectName):%d \n", m_reader->received(),
                   ProjectPackageCodec::kHeaderSize);
        return;
    }
    // What follows the package is not taken; the sender is done.
    dropConnection();
    updateCheck();
    emit recvCompleted();
    serveNextLater();
}

void DataServer::onDisconnected()
{
    if (!m_socket)
        return;
    // What arrived just before the close still counts.
    if (m_socket->bytesAvailable() > 0) {
        // This may complete or fail the package, and both clear m_socket. Without the check below,
        // the end would be reported a second time.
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
    // Fetched before the installer is destroyed. The errors go out ahead of disconnected, so a log
    // shows the reasons above the verdict.
    const QStringList errors = m_installer->errors();
    m_reader.reset();
    m_installer.reset();
    for (const QString &error : errors)
        emit writeDataError(error);
    emit disconnected(ok);
}

void DataServer::judgeSenders()
{
    const qint64 now = m_clock();
    if (m_socket && m_reader) {
        const qint64 received = m_reader->received();
        if (now - m_lastByteMs >= m_idleMs) {
            dropSlowSender(now - m_lastByteMs, 0);
            return;
        }
        // Every whole window of the turn, however the clock moved.
        while (now - m_windowStartMs >= m_windowMs) {
            const qint64 got = received - m_windowStartBytes;
            ++m_judgedWindows;
            // With 1000 bytes per second and a window of 10000 ms the limit is 10000 bytes: 9999
            // drops the sender, exactly 10000 passes.
            if (got < m_minBytesPerSecond * m_windowMs / 1000) {
                dropSlowSender(m_windowMs, got);
                return;
            }
            // Moves on by one window, not to now: with a 10000 ms window judged at 10300 ms, the
            // odd 300 ms count towards the next.
            m_windowStartMs += m_windowMs;
            m_windowStartBytes = received;
        }
    }
    judgeWaiting(now);
}

void DataServer::dropSlowSender(qint64 windowMs, qint64 bytes)
{
    // Logged first, because failPackage clears the socket and the reader that the message needs.
    qWarning().noquote() << "DataServer: the sender is too slow:" << m_socket->peerAddress().toString() << bytes
                         << "bytes in the last" << windowMs << "ms," << m_reader->received() << "in all";
    failPackage(tr("发送方过慢：最近 %1 秒只收到 %2 字节，连接已断开")
                    .arg(qMax<qint64>(1, windowMs / 1000))
                    .arg(bytes));
}

void DataServer::judgeWaiting(qint64 now)
{
    for (int i = m_waiting.size() - 1; i >= 0; --i) {
        QTcpSocket *socket = m_waiting.at(i).socket;
        if (!socket) {
            m_waiting.removeAt(i);
            continue;
        }
        const qint64 waited = now - m_waiting.at(i).sinceMs;
        // A silent sender is given only the idle limit, one with bytes ready the longer of waits
        // set by m_maxWaitMs.
        const bool silent = socket->bytesAvailable() == 0 && waited >= m_idleMs;
        if (!silent && waited < m_maxWaitMs)
            continue;
        qWarning().noquote() << "DataServer: a waiting sender is turned away," << (silent ? "silent" : "waiting")
                             << "for" << waited << "ms:" << socket->peerAddress().toString();
        // Taken out of the list and disconnected before abort, whose disconnected signal would
        // otherwise run the waiting handler and change the list during this loop.
        m_waiting.removeAt(i);
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    updateCheck();
}

void DataServer::updateCheck()
{
    // The timer stops when nobody is connected, and an active one is not restarted, which would
    // put off its next check.
    const bool needed = m_socket || !m_waiting.isEmpty();
    if (needed && !m_check.isActive())
        m_check.start();
    else if (!needed)
        m_check.stop();
}

void DataServer::failPackage(const QString &why)
{
    // State is cleared before the signals, so listeners already see no current sender. The reader
    // is gone afterwards, so a caller must return without touching it, as onReadData does.
    dropConnection();
    updateCheck();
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
    // abort emits disconnected at once. Clearing m_socket and disconnecting first keeps that from
    // entering onDisconnected and reporting a failure. deleteLater is needed because this can run
    // inside one of the socket's own signals.
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}
