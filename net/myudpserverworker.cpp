/*
 * Moves datagrams between one UDP socket and an owner reached through signals. Each readyRead
 * drains a bounded batch: datagrams starting with "{" are charged to a budget shared with the
 * owner and emitted, while the rest get a fixed error text if the sender may be answered and the
 * limiter has a token. The budget is only raised here, so whoever handles sigReceiveDatagram has
 * to lower it again, or passOn ends up dropping everything. One clock times both the limiter and
 * the refresh of the broadcast address list.
 */
#include "net/myudpserverworker.h"

#include <QDebug>
#include <QNetworkInterface>
#include <QUdpSocket>

#include "net/datagrambudget.h"

namespace {
// Datagrams read per readyRead, so that bind and send requests queued behind
// a flood still get their turn; the socket notifier fires again for the rest.
const int kReadBatch = 256;
// Interfaces change rarely; their broadcast addresses are read again after this.
const qint64 kBroadcastRefreshMs = 5000;
} // namespace

MyUDPServerWorker::MyUDPServerWorker(std::shared_ptr<DatagramBudget> budget, QObject *parent)
    : QObject(parent), m_socket(new QUdpSocket(this)), m_budget(std::move(budget)),
      m_limiter(kErrorReplyBurst, kErrorRepliesPerSecond)
{
    // A QElapsedTimer gives no meaningful time until it is started, and both the limiter and the
    // broadcast cache rely on it.
    m_clock.start();
    connect(m_socket, &QUdpSocket::readyRead, this, &MyUDPServerWorker::slotReadyRead);
}

MyUDPServerWorker::~MyUDPServerWorker()
{
    m_socket->abort();
    // The socket is a child of this object; deleting it here takes it off the child list, so
    // ~QObject does not delete it twice.
    delete m_socket;
}

void MyUDPServerWorker::slotBind(quint16 port)
{
    if (!m_socket->bind(QHostAddress::Any, port)) {
        qWarning() << "UDP server: bind to port" << port << "failed:" << m_socket->errorString();
        emit sigBindFailed(port, int(m_socket->error()), m_socket->errorString());
    }
}

void MyUDPServerWorker::slotBind(const QString &ip, quint16 port)
{
    if (!m_socket->bind(QHostAddress(ip), port)) {
        qWarning() << "UDP server: bind to" << ip << port << "failed:" << m_socket->errorString();
        emit sigBindFailed(port, int(m_socket->error()), m_socket->errorString());
    }
}

void MyUDPServerWorker::slotUnBind()
{
    m_socket->abort();
}

void MyUDPServerWorker::sendDatagram(const QByteArray &data, const QHostAddress &host, quint16 port)
{
    m_socket->writeDatagram(data, host, port);
}

void MyUDPServerWorker::slotReadyRead()
{
    for (int n = 0; n < kReadBatch && m_socket->hasPendingDatagrams(); ++n) {
        // The size is -1 when nothing is pending, hence the clamp to 0 below. An empty datagram is
        // still read, which takes it off the socket's queue, and then goes to the error branch.
        const qint64 size = m_socket->pendingDatagramSize();
        QByteArray datagram(int(qMax<qint64>(size, 0)), Qt::Uninitialized);
        QHostAddress sender;
        quint16 senderPort = 0;
        const qint64 got = m_socket->readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
        if (got < 0)
            break;
        // The buffer was not initialised, so bytes beyond those read must go before the content is
        // looked at.
        datagram.resize(int(got));
        if (!datagram.isEmpty() && datagram.at(0) == '{')
            passOn(datagram, sender, senderPort);
        else
            slotAnswerError(sender, senderPort);
    }
}

void MyUDPServerWorker::passOn(const QByteArray &datagram, const QHostAddress &sender, quint16 port)
{
    const qint64 size = datagram.size();
    // Either limit alone causes a drop. With 4,194,000 bytes waiting, a datagram of 304 bytes just
    // reaches the limit and passes, while one of 305 is dropped.
    if (m_budget->datagrams.loadAcquire() >= kMaxQueuedDatagrams
        || m_budget->bytes.loadAcquire() + size > kMaxQueuedBytes) {
        // Only the first drop of a run is logged; the total follows when a datagram next gets
        // through, so a flood does not fill the log.
        if (m_droppedDatagrams++ == 0)
            qWarning("UDP server: owner busy, dropping datagrams");
        return;
    }
    if (m_droppedDatagrams > 0) {
        qWarning("UDP server: %d datagrams dropped while the owner was busy", m_droppedDatagrams);
        m_droppedDatagrams = 0;
    }
    // Charged before the emit, because the owner may handle the datagram in another thread at once
    // and must not lower the budget before it was raised.
    m_budget->datagrams.fetchAndAddOrdered(1);
    m_budget->bytes.fetchAndAddOrdered(size);
    emit sigReceiveDatagram(datagram, sender, port);
}

void MyUDPServerWorker::slotAnswerError(const QHostAddress &sender, quint16 port)
{
    // Checked before the limiter, so that senders who get no answer use up no tokens.
    if (!isAnswerableSender(sender, port, localBroadcasts()))
        return;
    if (!m_limiter.allow(m_clock.elapsed())) {
        if (m_suppressedReplies++ == 0)
            qWarning("UDP server: malformed datagrams arrive faster than answers may go out");
        return;
    }
    if (m_suppressedReplies > 0) {
        qWarning("UDP server: %d error answers were not sent", m_suppressedReplies);
        m_suppressedReplies = 0;
    }
    // sizeof counts the terminating zero of the text, which is not sent.
    m_socket->writeDatagram(kErrorReply, qint64(sizeof(kErrorReply) - 1), sender, port);
}

const QList<QHostAddress> &MyUDPServerWorker::localBroadcasts()
{
    const qint64 now = m_clock.elapsed();
    // -1 marks a list that was never read. A list read at 12000 ms is reused up to 16999 ms and
    // rebuilt by the first call from 17000 ms on.
    if (m_broadcastsReadMs < 0 || now - m_broadcastsReadMs >= kBroadcastRefreshMs) {
        m_broadcastsReadMs = now;
        m_localBroadcasts.clear();
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &iface : interfaces) {
            const auto entries = iface.addressEntries();
            for (const QNetworkAddressEntry &entry : entries) {
                if (!entry.broadcast().isNull())
                    m_localBroadcasts.append(entry.broadcast());
            }
        }
    }
    return m_localBroadcasts;
}

bool MyUDPServerWorker::isAnswerableSender(const QHostAddress &address, quint16 port,
                                           const QList<QHostAddress> &localBroadcasts)
{
    if (address.isNull() || port == 0)
        return false;
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    // A dual-stack socket reports IPv4 senders as mapped IPv6 addresses.
    const QHostAddress plain = isV4 ? QHostAddress(v4) : address;
    if (plain.isMulticast() || plain == QHostAddress(QHostAddress::Broadcast)
        || plain == QHostAddress(QHostAddress::AnyIPv4) || plain == QHostAddress(QHostAddress::AnyIPv6))
        return false;
    for (const QHostAddress &b : localBroadcasts) {
        if (plain.isEqual(b, QHostAddress::TolerantConversion))
            return false;
    }
    return true;
}
