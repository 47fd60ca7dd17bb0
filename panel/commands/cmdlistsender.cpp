/*
 * Walks a command list and sends its entries by UDP, TCP or HTTP from the calling thread. Before
 * each entry send asks the pause callback whether to go on, drops UDP and TCP entries that cannot
 * be sent, and hands the others to the method for their protocol. That method first closes the
 * other kind of socket, so at most one is open, and the remembered protocol, address and port
 * decide whether it is reused. A failed connection loses just its own entry; only the pause
 * callback ends a list early.
 */
#include "panel/commands/cmdlistsender.h"

#include <algorithm>
#include <cstring>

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
    // Clamped so that a write never reads past the data: a dataLen of 10 with 4 bytes stored sends
    // 4, a negative one sends nothing.
    return std::min(std::max(node.dataLen, 0), int(node.data.size()));
}

// The comparison stops at the first zero byte, so whatever follows the terminator does not matter.
bool sameIp(const char *a, const char *b)
{
    return std::strncmp(a, b, CmdMessageNode::kIpSize) == 0;
}

// Copies at most 31 bytes into a cleared field, which leaves it terminated even if the source is
// not.
void copyIp(char *to, const char *from)
{
    std::memset(to, 0, CmdMessageNode::kIpSize);
    std::memcpy(to, from, strnlen(from, CmdMessageNode::kIpSize - 1));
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
    std::memset(m_lastIp, 0, sizeof m_lastIp);
    m_lastPort = -1;
    bool completed = true;
    for (const CmdMessageNode &node : list) {
        // A pause of 0 only asks whether to go on.
        if (!m_pause(0)) {
            completed = false;
            break;
        }
        bool goOn = true;
        // An entry with any other protocol number matches neither branch: nothing is sent, no
        // pause is made and an open socket stays open.
        if (node.protocol == CmdMessageNode::Udp || node.protocol == CmdMessageNode::Tcp) {
            const int length = sendLength(node);
            if (node.port > kMaxPort)
                qWarning().noquote() << QStringLiteral("Command to %1 skipped: port %2 is out of range")
                                            .arg(node.ipText())
                                            .arg(node.port);
            // Skipping here makes no pause and leaves the open socket and the remembered target
            // alone, so a connection is still reused by the next good entry to the same device.
            if (length <= 0 || node.port <= 0 || node.port > kMaxPort || !isSendableIp(node))
                continue;
            goOn = node.protocol == CmdMessageNode::Udp ? sendUdp(node, length) : sendTcp(node, length);
        } else if (node.protocol == CmdMessageNode::Http) {
            sendHttp(node);
        }
        if (!goOn) {
            completed = false;
            break;
        }
    }
    // Also reached after a stop. closeTcp then gets false from the pause callback and does not
    // wait for unwritten bytes.
    closeUdp();
    closeTcp();
    return completed;
}

bool CmdListSender::isSendableIp(const CmdMessageNode &node)
{
    // The cache spares a burst to one device the text conversion and check for each entry. It
    // starts out empty, and without the first test an entry with an empty address would match it
    // and pass.
    if (m_checkedIp[0] != '\0' && sameIp(node.ip, m_checkedIp))
        return true;
    if (!isValidIp(node.ipText()))
        return false;
    copyIp(m_checkedIp, node.ip);
    return true;
}

bool CmdListSender::sendUdp(const CmdMessageNode &node, int length)
{
    closeTcp();
    if (!m_udp || !sameTarget(node)) {
        closeUdp();
        m_udp.reset(new QUdpSocket);
        // The local end has to be bound before connecting, which would otherwise choose it.
        GlobalData::getInstance()->bindSocket(m_udp.get());
        // For UDP this sends nothing over the network; it only sets the destination that write
        // uses.
        m_udp->connectToHost(QHostAddress(node.ipText()), quint16(node.port), QIODevice::ReadWrite);
    }
    m_udp->write(node.data.constData(), length);
    m_udp->waitForBytesWritten(kWaitMs);
    remember(node);
    return pauseAfter(node);
}

bool CmdListSender::sendTcp(const CmdMessageNode &node, int length)
{
    closeUdp();
    // A connection the device has closed is made again.
    if (!m_tcp || m_tcp->state() != QAbstractSocket::ConnectedState || !sameTarget(node)) {
        closeTcp();
        const QString ipText = node.ipText();
        m_tcp.reset(new QTcpSocket);
        GlobalData::getInstance()->bindSocket(m_tcp.get());
        m_tcp->connectToHost(ipText, quint16(node.port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        // Returning true lets the list go on without this entry's data or pause. With m_tcp reset,
        // the next TCP entry connects anew, so an unreachable device can cost up to 200 ms for
        // each of its entries.
        if (!m_tcp->waitForConnected(kWaitMs)) {
            qDebug().noquote() << QStringLiteral("connect:%1:%2 timeout, error:%3")
                                      .arg(ipText)
                                      .arg(node.port)
                                      .arg(int(m_tcp->error()));
            m_tcp->abort();
            m_tcp.reset();
            remember(node);
            return true;
        }
        qDebug().noquote() << QStringLiteral("connect:%1OK").arg(ipText);
    }
    m_tcp->write(node.data.constData(), length);
    waitWritten(kWaitMs);
    remember(node);
    const bool goOn = pauseAfter(node);
    // Tested after the pause, so the connection is open throughout it. A pause of 3000 ms keeps it
    // for the next entry; 3001 closes it.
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
        // The body ends at the first zero byte, unlike UDP and TCP data, which may contain zeros;
        // dataLen is not used here.
        const int end = node.data.indexOf('\0');
        const QByteArray body = end < 0 ? node.data : node.data.left(end);
        // The request runs on a thread of its own; the list does not wait for it.
        HttpClientManager::getInstance()->request(url, node.httpMethod, node.httpContentType, QString::fromUtf8(body));
    }
    // HTTP entries make no pause, whatever they say.
    remember(node);
}

bool CmdListSender::pauseAfter(const CmdMessageNode &node)
{
    // The callback is not needed here: send asks it before the next entry anyway, so a stop is
    // still noticed.
    if (node.pauseMs <= 0)
        return true;
    int ms = node.pauseMs;
    // The reader already caps pauses; this holds the same limit for lists built in another way.
    if (ms > CmdMessageNode::kMaxPauseMs) {
        qWarning().noquote() << QStringLiteral("Command pause cut from %1 to %2 ms").arg(ms).arg(CmdMessageNode::kMaxPauseMs);
        ms = CmdMessageNode::kMaxPauseMs;
    }
    return m_pause(ms);
}

void CmdListSender::remember(const CmdMessageNode &node)
{
    m_lastProtocol = node.protocol;
    if (!sameIp(m_lastIp, node.ip))
        copyIp(m_lastIp, node.ip);
    m_lastPort = node.port;
}

// Compares only the remembered values. They can outlast the socket, so callers must also check
// that one is open.
bool CmdListSender::sameTarget(const CmdMessageNode &node) const
{
    return m_lastProtocol == node.protocol && m_lastPort == node.port && sameIp(m_lastIp, node.ip);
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
        // What is still buffered goes out first (only a payload larger than
        // the system's own buffers waits here), then our end says it is done.
        QDeadlineTimer flush(kCloseFlushMs);
        // Waits in slices of at most 200 ms so that the callback is asked in between: a stop ends
        // the flush within about one slice instead of after the full 5 seconds.
        while (m_tcp->bytesToWrite() > 0 && m_tcp->state() == QAbstractSocket::ConnectedState && m_pause(0)
               && !flush.hasExpired())
            waitWritten(int(std::min<qint64>(kWaitMs, std::max<qint64>(flush.remainingTime(), 1))));
        ::shutdown(int(m_tcp->socketDescriptor()), SHUT_WR);
        // Closing with unread answers in the socket would reset the connection,
        // and a reset drops what the device has not taken in yet: read until
        // the device closes too, or for a bounded time.
        QDeadlineTimer deadline(kWaitMs);
        while (m_tcp->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            m_tcp->readAll();
            // False means that the time ran out or the connection ended; either way there is
            // nothing more to wait for.
            if (!m_tcp->waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
                break;
        }
        m_tcp->readAll();
    }
    m_tcp->abort();
    m_tcp.reset();
}

// Needs a socket in m_tcp. One wait may write only part of the buffer, so it repeats against a
// single deadline instead of starting the full timeout again each time.
void CmdListSender::waitWritten(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_tcp->bytesToWrite() > 0 && m_tcp->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        if (!m_tcp->waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1))))
            break;
    }
}
