#include "panel/commands/cmdlistsender.h"

#include <algorithm>

#include <sys/socket.h>

#include <QDeadlineTimer>
#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QUrl>

#include "app/globaldata.h"
#include "app/iphelpers.h"
#include "app/urlhelpers.h"
#include "net/httpclientmanager.h"

namespace {
constexpr int kMaxPort = 65535;

// The bytes an entry sends: the first dataLen bytes of its data.
int sendLength(const CmdMessageNode &node)
{
    return std::min(std::max(node.dataLen, 0), int(node.data.size()));
}
} // namespace

CmdListSender::CmdListSender(Pause pause) : m_pause(std::move(pause)) {}

CmdListSender::~CmdListSender()
{
    closeUdp();
    closeTcp();
}

bool CmdListSender::send(const QVector<CmdMessageNode> &list)
{
    m_lastProtocol = -1;
    m_lastIp.clear();
    m_lastPort = -1;
    bool completed = true;
    for (const CmdMessageNode &node : list) {
        // A pause of 0 only asks whether to go on.
        if (!m_pause(0)) {
            completed = false;
            break;
        }
        bool goOn = true;
        if (node.protocol == CmdMessageNode::Udp || node.protocol == CmdMessageNode::Tcp) {
            const QString ip = node.ipText();
            const int length = sendLength(node);
            if (node.port > kMaxPort)
                qWarning().noquote() << QStringLiteral("Command to %1 skipped: port %2 is out of range").arg(ip).arg(node.port);
            if (length <= 0 || node.port <= 0 || node.port > kMaxPort || !isValidIp(ip))
                continue;
            goOn = node.protocol == CmdMessageNode::Udp ? sendUdp(node, ip, length) : sendTcp(node, ip, length);
        } else if (node.protocol == CmdMessageNode::Http) {
            sendHttp(node);
        }
        if (!goOn) {
            completed = false;
            break;
        }
    }
    closeUdp();
    closeTcp();
    return completed;
}

bool CmdListSender::sendUdp(const CmdMessageNode &node, const QString &ip, int length)
{
    closeTcp();
    if (!m_udp || !sameTarget(CmdMessageNode::Udp, ip, node.port)) {
        closeUdp();
        m_udp.reset(new QUdpSocket);
        GlobalData::getInstance()->bindSocket(m_udp.get());
        m_udp->connectToHost(QHostAddress(ip), quint16(node.port), QIODevice::ReadWrite);
    }
    m_udp->write(node.data.constData(), length);
    m_udp->waitForBytesWritten(kWaitMs);
    remember(CmdMessageNode::Udp, ip, node.port);
    return pauseAfter(node);
}

bool CmdListSender::sendTcp(const CmdMessageNode &node, const QString &ip, int length)
{
    closeUdp();
    // A connection the device has closed is made again.
    if (!m_tcp || m_tcp->state() != QAbstractSocket::ConnectedState || !sameTarget(CmdMessageNode::Tcp, ip, node.port)) {
        closeTcp();
        m_tcp.reset(new QTcpSocket);
        GlobalData::getInstance()->bindSocket(m_tcp.get());
        m_tcp->connectToHost(ip, quint16(node.port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        if (!m_tcp->waitForConnected(kWaitMs)) {
            qDebug().noquote() << QStringLiteral("connect:%1:%2 timeout, error:%3")
                                      .arg(ip)
                                      .arg(node.port)
                                      .arg(int(m_tcp->error()));
            m_tcp->abort();
            m_tcp.reset();
            remember(CmdMessageNode::Tcp, ip, node.port);
            return true;
        }
        qDebug().noquote() << QStringLiteral("connect:%1OK").arg(ip);
    }
    m_tcp->write(node.data.constData(), length);
    waitWritten(kWaitMs);
    remember(CmdMessageNode::Tcp, ip, node.port);
    const bool goOn = pauseAfter(node);
    if (node.pauseMs > kKeepConnectionMs)
        closeTcp();
    return goOn;
}

void CmdListSender::sendHttp(const CmdMessageNode &node)
{
    closeUdp();
    closeTcp();
    const QString url = node.httpUrlText();
    const QString scheme = QUrl(url).scheme().toLower();
    if (!url.isEmpty() && isValidUrl(url) && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        const int end = node.data.indexOf('\0');
        const QByteArray body = end < 0 ? node.data : node.data.left(end);
        // The request runs on a thread of its own; the list does not wait for it.
        HttpClientManager::getInstance()->request(url, node.httpMethod, node.httpContentType, QString::fromUtf8(body));
    }
    // HTTP entries make no pause, whatever they say.
    remember(CmdMessageNode::Http, node.ipText(), node.port);
}

bool CmdListSender::pauseAfter(const CmdMessageNode &node)
{
    if (node.pauseMs <= 0)
        return true;
    int ms = node.pauseMs;
    if (ms > CmdMessageNode::kMaxPauseMs) {
        qWarning().noquote() << QStringLiteral("Command pause cut from %1 to %2 ms").arg(ms).arg(CmdMessageNode::kMaxPauseMs);
        ms = CmdMessageNode::kMaxPauseMs;
    }
    return m_pause(ms);
}

void CmdListSender::remember(int protocol, const QString &ip, int port)
{
    m_lastProtocol = protocol;
    m_lastIp = ip;
    m_lastPort = port;
}

bool CmdListSender::sameTarget(int protocol, const QString &ip, int port) const
{
    return m_lastProtocol == protocol && m_lastIp == ip && m_lastPort == port;
}

void CmdListSender::closeUdp()
{
    if (m_udp)
        m_udp->abort();
    m_udp.reset();
}

void CmdListSender::closeTcp()
{
    if (!m_tcp)
        return;
    if (m_tcp->state() == QAbstractSocket::ConnectedState) {
        // What is still buffered goes out first, then our end says it is done.
        waitWritten(kWaitMs);
        ::shutdown(int(m_tcp->socketDescriptor()), SHUT_WR);
        // Closing with unread answers in the socket would reset the connection,
        // and a reset drops what the device has not taken in yet: read until
        // the device closes too, or for a bounded time.
        QDeadlineTimer deadline(kWaitMs);
        while (m_tcp->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            m_tcp->readAll();
            if (!m_tcp->waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
                break;
        }
        m_tcp->readAll();
    }
    m_tcp->abort();
    m_tcp.reset();
}

void CmdListSender::waitWritten(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_tcp->bytesToWrite() > 0 && m_tcp->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        if (!m_tcp->waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1))))
            break;
    }
}
