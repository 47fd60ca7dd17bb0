/*
 * Runs polling cycles over one UDP socket shared by a sending and a receiving worker, each living
 * in its own thread. startCycle queues the message and posts work to both; replies pass through
 * the derived class's handler, and the receive worker's finish is relayed as this object's own.
 * The address list and the message queue are shared between threads under the send worker's mutex.
 * stopWorkers ends both threads for good, so no cycle can start afterwards.
 */
#include "net/devsmantaintransport.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QMutexLocker>

#include "net/udpsendwork.h"

namespace {
// Room for a burst of answers from a thousand devices.
constexpr int kReceiveBuffer = 4 * 1024 * 1024;
} // namespace

DevsMantainTransport::DevsMantainTransport(UDPRecvWork::Handler handler, QObject *parent) : QObject(parent)
{
    qRegisterMetaType<TMsgQueue<TMsgBuf> *>();
    if (m_socket.descriptor() >= 0) {
        const int size = kReceiveBuffer;
        ::setsockopt(m_socket.descriptor(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    m_recvWork.reset(new UDPRecvWork(&m_socket, this, handler));
    m_sendWork.reset(new UDPSendWork(&m_socket, &m_ipList));
    m_recvWork->moveToThread(&m_recvThread);
    m_sendWork->moveToThread(&m_sendThread);
    m_recvThread.setObjectName(QStringLiteral("UDPRecvWork"));
    m_sendThread.setObjectName(QStringLiteral("UDPSendWork"));
    connect(m_recvWork.get(), &UDPRecvWork::finish, this, &DevsMantainTransport::finish);
    connect(this, &DevsMantainTransport::startRecv, m_recvWork.get(), &UDPRecvWork::recvMsg);
    connect(this, &DevsMantainTransport::startSend, m_sendWork.get(), &UDPSendWork::doSendWrok);
}

DevsMantainTransport::~DevsMantainTransport()
{
    stopWorkers();
}

// Does its work once, though derived and base destructors both call it. stop() comes before
// quit(), since quit() takes effect only when a worker returns to its thread's event loop, which a
// pass under way would delay.
void DevsMantainTransport::stopWorkers()
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_sendWork->stop();
    m_recvWork->stop();
    m_sendThread.quit();
    m_sendThread.wait();
    m_recvThread.quit();
    m_recvThread.wait();
}

void DevsMantainTransport::addIp(const QString &ip)
{
    QMutexLocker lock(m_sendWork->mutex());
    if (m_ipSet.contains(ip))
        return;
    m_ipSet.insert(ip);
    m_ipList.append(ip);
}

void DevsMantainTransport::clearIpList()
{
    QMutexLocker lock(m_sendWork->mutex());
    m_ipList.clear();
    m_ipSet.clear();
}

QStringList DevsMantainTransport::ipList()
{
    QMutexLocker lock(m_sendWork->mutex());
    return m_ipList;
}

// Called from the receive thread through the handlers, hence the lock; the set spares a search of
// the whole list for each datagram.
bool DevsMantainTransport::isPolled(const QString &ip)
{
    QMutexLocker lock(m_sendWork->mutex());
    return m_ipSet.contains(ip);
}

TMsgBuf DevsMantainTransport::makeMsg(const QByteArray &bytes, bool json)
{
    TMsgBuf msg;
    // Bytes beyond kMaxData are cut off without notice.
    const int length = qMin(bytes.size(), TMsgBuf::kMaxData);
    msg.length = length;
    msg.json = json ? 1 : 0;
    std::memcpy(msg.data, bytes.constData(), size_t(length));
    return msg;
}

void DevsMantainTransport::startCycle(const TMsgBuf &msg)
{
    if (m_stopped)
        return;
    {
        QMutexLocker lock(m_sendWork->mutex());
        m_queue.putMsg(msg);
    }
    // Both signals are queued to the workers' threads. Posting before start() works because events
    // wait until the thread's event loop runs; start() on a running thread does nothing.
    emit startSend(&m_queue);
    m_sendThread.start();
    emit startRecv();
    m_recvThread.start();
}

void DevsMantainTransport::setQuietSlices(int slices)
{
    m_recvWork->setQuietSlices(slices);
}

int DevsMantainTransport::localPort() const
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (m_socket.descriptor() < 0 || ::getsockname(m_socket.descriptor(), reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

int DevsMantainTransport::lastPassSent() const
{
    return m_sendWork->lastPassSent();
}
