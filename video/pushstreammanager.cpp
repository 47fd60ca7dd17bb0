/*
 * Sends commands and status queries to the servers of "stcpm" URLs as JSON over UDP, and passes on
 * the answers that match. A query starts in schedule(), which stores the URL in m_url and starts a
 * timer; onTimeOut() then sends it from m_socket. Replies reach readPending() on that same socket,
 * and onReturnData() compares them with m_url and m_queriedHost before it emits
 * signalGetStreamInfo. So m_url is both the followed stream and the filter for late answers:
 * clearing it drops them. Seeking stays outside this path, with a socket of its own.
 */
#include "video/pushstreammanager.h"

#include <limits>

#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUdpSocket>
#include <QUrl>

#include "app/globaldata.h"
#include "app/untrustedjson.h"
#include "app/urlhelpers.h"
#include "app/urlredaction.h"

namespace {

const QLatin1String kPushScheme("stcpm");

bool isPushUrl(const QString &url)
{
    // The callers test the prefix the same way (case-sensitive).
    return url.startsWith(kPushScheme);
}

// The server's address in "stcpm://<IPv4>:<port>/...", or false.
bool serverAddress(const QString &url, QHostAddress *host, quint16 *port)
{
    if (!isPushUrl(url))
        return false;
    const QUrl parsed(url, QUrl::StrictMode);
    // A host name gives a null address here, with no lookup, and so fails the IPv4 test below.
    const QHostAddress address(parsed.host());
    const int p = parsed.port();
    if (!parsed.isValid() || parsed.scheme() != kPushScheme || address.protocol() != QAbstractSocket::IPv4Protocol
        || p <= 0 || p > 65535)
        return false;
    *host = address;
    *port = quint16(p);
    return true;
}

// Where a stream's information is asked: the server of the address, on the
// default port when the address names none. Only address literals: the
// query is not worth a name lookup in the GUI thread.
bool queryAddress(const QString &url, QHostAddress *host, quint16 *port)
{
    if (!isPushUrl(url))
        return false;
    char buffer[256] = {};
    int p = 0;
    const QByteArray bytes = url.toUtf8();
    if (parseStcpmUrl(bytes.constData(), buffer, sizeof buffer, &p) != kUrlParsed || p <= 0 || p > 65535)
        return false;
    const QHostAddress address(QString::fromUtf8(buffer));
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    *host = address;
    *port = quint16(p);
    return true;
}

// True means only that the system took the whole datagram; UDP does not tell whether it arrived.
// `what` is the caller's name for the log.
bool sendTo(QUdpSocket *socket, const QString &url, const QByteArray &datagram, const char *what)
{
    QHostAddress host;
    quint16 port = 0;
    if (!serverAddress(url, &host, &port)) {
        qWarning().noquote() << what << ": no server address in" << redactUrlCredentials(url);
        return false;
    }
    if (socket->writeDatagram(datagram, host, port) != datagram.size()) {
        qWarning().noquote() << what << ": cannot send to" << host.toString() << port << socket->errorString();
        return false;
    }
    return true;
}

} // namespace

PushStreamManager::PushStreamManager()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PushStreamManager::onTimeOut);
    m_socket = new QUdpSocket(this);
    GlobalData::getInstance()->bindSocket(m_socket);
    // Replies need a bound port, so a socket still unbound gets one chosen by the system (port 0).
    if (m_socket->state() != QAbstractSocket::BoundState)
        m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    connect(m_socket, &QUdpSocket::readyRead, this, &PushStreamManager::readPending);
}

quint16 PushStreamManager::localPort() const
{
    return m_socket->localPort();
}

PushStreamManager *PushStreamManager::getInstance()
{
    // Never deleted, so it outlives static destruction at exit. The timer and the socket belong to
    // the thread that makes the first call.
    static PushStreamManager *instance = new PushStreamManager;
    return instance;
}

QByteArray PushStreamManager::buildSeekCommand(const QString &url)
{
    return buildSeekCommand(url, 0);
}

QByteArray PushStreamManager::buildSeekCommand(const QString &url, int seconds)
{
    QJsonObject command;
    command.insert(QStringLiteral("cmd"), QStringLiteral("seekstream"));
    command.insert(QStringLiteral("url"), url);
    command.insert(QStringLiteral("time"), seconds);
    // QJsonObject sorts its keys, so "time" is written before "url" whatever the order of
    // insertion.
    return QJsonDocument(command).toJson(QJsonDocument::Compact);
}

QByteArray PushStreamManager::buildInfoQuery(const QString &url)
{
    QJsonObject command;
    command.insert(QStringLiteral("cmd"), QStringLiteral("getstreaminfo"));
    command.insert(QStringLiteral("url"), url);
    return QJsonDocument(command).toJson(QJsonDocument::Compact);
}

// All checks come before the first write, so `info` is untouched when this returns false. A
// "status" or "time" that is missing, not a number or not whole reads as 0.
bool PushStreamManager::parseStreamInfoReply(const QByteArray &datagram, StreamInfo *info)
{
    const QJsonDocument doc = parseUntrustedJson(datagram);
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("cmd")).toString() != QLatin1String("getstreaminfo")
        || !o.value(QStringLiteral("url")).isString())
        return false;
    info->url = o.value(QStringLiteral("url")).toString();
    info->status = o.value(QStringLiteral("status")).toInt();
    info->time = o.value(QStringLiteral("time")).toInt();
    // Microseconds: a length of two hours already exceeds 32 bits.
    const double micros = o.value(QStringLiteral("totaltime")).toDouble();
    // About 2.1e15, below 2^53, so the double holds it exactly and the cast to qint64 below cannot
    // overflow.
    const double maxMicros = double(std::numeric_limits<int>::max()) * 1e6;
    if (!(micros > 0))
        info->totalSeconds = 0;
    else if (micros >= maxMicros)
        info->totalSeconds = std::numeric_limits<int>::max();
    else {
        // Rounds up to whole seconds: 7200000000 gives 7200, 7200000001 gives 7201.
        const qint64 whole = qint64(micros);
        info->totalSeconds = int(whole / 1000000 + (whole % 1000000 != 0 ? 1 : 0));
    }
    return true;
}

void PushStreamManager::seekStream(const QString &url)
{
    if (!isPushUrl(url))
        return;
    // Gone when this returns, so nothing sent back to it can be taken for the answer to a query on
    // m_socket.
    QUdpSocket socket;
    GlobalData::getInstance()->bindSocket(&socket);
    if (sendTo(&socket, url, buildSeekCommand(url), "seekStream"))
        qInfo().noquote() << "seekStream:" << redactUrlCredentials(url);
}

void PushStreamManager::schedule(const QString &url, int delayMs)
{
    // Stopped before the URL is looked at: a query still waiting for the former URL must not go
    // out, even when the new one is no pushed stream.
    m_timer.stop();
    if (!isPushUrl(url)) {
        emit signalGetStreamInfo(url, 0, 0, 0);
        return;
    }
    m_url = url;
    m_timer.start(delayMs);
}

void PushStreamManager::requestStreamInfo(const QString &url)
{
    // Each call restarts the timer, so calls at 0 ms and 3 ms send a single query at about 8 ms,
    // for the second URL.
    schedule(url, 5);
}

void PushStreamManager::onTimeOut()
{
    m_timer.stop();
    QHostAddress host;
    quint16 port = 0;
    if (!queryAddress(m_url, &host, &port))
        return;
    // Kept as text because onReturnData() compares it with the sender's address as text.
    m_queriedHost = host.toString();
    const QByteArray query = buildInfoQuery(m_url);
    if (m_socket->writeDatagram(query, host, port) != query.size())
        qWarning().noquote() << "PushStreamManager::onTimeOut: cannot send to" << m_queriedHost << port
                             << m_socket->errorString();
}

void PushStreamManager::readPending()
{
    // One readyRead can stand for several datagrams, so the queue is emptied here.
    while (m_socket->hasPendingDatagrams()) {
        QByteArray data(int(qMax<qint64>(0, m_socket->pendingDatagramSize())), '\0');
        QHostAddress from;
        const qint64 n = m_socket->readDatagram(data.data(), data.size(), &from);
        if (n < 0)
            continue;
        data.resize(int(n));
        bool ok = false;
        // An IPv4 sender may be reported in IPv4-mapped IPv6 form; the plain dotted form is what
        // m_queriedHost holds.
        const QHostAddress v4(from.toIPv4Address(&ok));
        onReturnData(ok ? v4.toString() : from.toString(), data);
    }
}

void PushStreamManager::onReturnData(const QString &ip, const QByteArray &data)
{
    qInfo().noquote() << "PushStreamManager::onReturnData " << QString::fromUtf8(data.left(512));
    if (m_url.isEmpty() || ip != m_queriedHost)
        return;
    StreamInfo info;
    // The same server may still answer about a stream queried earlier; the exact URL comparison
    // drops that.
    if (!parseStreamInfoReply(data, &info) || info.url != m_url)
        return;
    emit signalGetStreamInfo(info.url, info.status, info.totalSeconds, info.time);
}

void PushStreamManager::onGetStreamInfo(int wall_id, int wall_type, int win_id, const QString &url)
{
    Q_UNUSED(win_id)
    m_wallId = wall_id;
    m_wallType = wall_type;
    // Emptied for other URLs, so that a late answer about the former stream is ignored; schedule()
    // then reports zeros for the new URL.
    m_url = isPushUrl(url) ? url : QString();
    // The server needs a moment after a window is opened on it.
    schedule(url, 1000);
}

void PushStreamManager::onCloseStreamInfo(int wall_id, int wall_type, int win_id, const QString &url)
{
    Q_UNUSED(win_id)
    if (!follows(wall_id, wall_type) || m_url.isEmpty() || !isPushUrl(url) || url != m_url)
        return;
    // Cleared before the signal, so a directly connected slot already sees no followed URL. The
    // wall itself stays followed.
    m_url.clear();
    m_timer.stop();
    emit signalClearStreamInfo();
}

void PushStreamManager::onClearStreamInfo(int wall_id, int wall_type)
{
    // With no stream followed nothing is emitted, so a repeated clear is silent.
    if (!follows(wall_id, wall_type) || m_url.isEmpty())
        return;
    m_url.clear();
    m_timer.stop();
    emit signalClearStreamInfo();
}

// Takes the type before the id, unlike the slots above, stores any URL unfiltered and sends no
// query.
void PushStreamManager::setCurrentWall(int wallType, int wallId, const QString &url)
{
    m_wallType = wallType;
    m_wallId = wallId;
    m_url = url;
}
