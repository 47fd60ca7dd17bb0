/*
 * Plays many devices through one UDP socket bound to the wildcard address. A thread started by
 * start() sits in poll(), drains the socket, and for each datagram works out which local address
 * it was sent to; that address, as an IPv4 number, selects the handler, and the replies leave with
 * it as their source. The handler table, the recorded datagrams and the per-device counts are
 * shared with the calling threads under one mutex, while the totals are atomics. An eventfd wakes
 * the thread for shutdown, and the destructor joins it before closing either descriptor.
 */
#include "tests/support/fakedevicefarm.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMutexLocker>

namespace {
constexpr int kBuffer = 4 * 1024 * 1024;

// Sends one datagram whose source address is chosen per call, which a wildcard-bound socket can do
// without a socket per device. Both addresses come in host byte order, as toIPv4Address() gives
// them, and are swapped here. Returns true when the whole payload was taken, so an empty datagram
// counts as sent (0 == 0).
bool sendWithSource(int fd, quint32 source, const QByteArray &data, quint32 to, quint16 port)
{
    sockaddr_in dst{};
    dst.sin_family = AF_INET;
    dst.sin_port = htons(port);
    dst.sin_addr.s_addr = htonl(to);
    iovec iov{const_cast<char *>(data.constData()), size_t(data.size())};
    // CMSG_SPACE includes the trailing padding that the buffer needs, while cmsg_len below takes
    // CMSG_LEN, which leaves it out. With the 12-byte in_pktinfo on 64-bit Linux that is 32 bytes
    // against 28.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr msg{};
    msg.msg_name = &dst;
    msg.msg_namelen = sizeof dst;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr *c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    // On sending, ipi_spec_dst is the field the kernel takes as the source address; ipi_addr
    // matters on receipt, in run().
    info.ipi_spec_dst.s_addr = htonl(source);
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    return ::sendmsg(fd, &msg, MSG_NOSIGNAL) == data.size();
}
} // namespace

FakeDeviceFarm::FakeDeviceFarm(quint16 port) : m_port(port)
{
}

FakeDeviceFarm::~FakeDeviceFarm()
{
    // The thread is joinable only after a successful start(). An eventfd write must carry eight
    // bytes, hence the uint64_t. Joining comes before the closes, because run() uses both
    // descriptors until it returns.
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_stopFd >= 0)
        ::close(m_stopFd);
}

// Sets up everything run() reads before the thread exists, since the thread uses the descriptors
// without a lock. On failure the descriptors opened so far stay in the members and the destructor
// closes them.
bool FakeDeviceFarm::start(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return fail(QStringLiteral("socket"));
    // Asks the kernel to attach the destination address to each received datagram. Without it the
    // destination would stay null and the handler lookup would use key 0 for all devices.
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    // Bursts from a poller of a thousand devices; the forced size needs the
    // namespace's root, the plain one is the fallback.
    const int size = kBuffer;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    if (::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(m_port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
        return fail(QStringLiteral("bind port %1").arg(m_port));
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_stopFd < 0)
        return fail(QStringLiteral("eventfd"));
    m_thread = std::thread([this] { run(); });
    return true;
}

void FakeDeviceFarm::setHandler(const QHostAddress &device, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handlers.insert(device.toIPv4Address(), std::move(handler));
}

void FakeDeviceFarm::removeHandler(const QHostAddress &device)
{
    QMutexLocker lock(&m_mutex);
    m_handlers.remove(device.toIPv4Address());
}

void FakeDeviceFarm::clearHandlers()
{
    QMutexLocker lock(&m_mutex);
    m_handlers.clear();
}

QList<FakeDeviceFarm::Datagram> FakeDeviceFarm::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

QList<FakeDeviceFarm::Datagram> FakeDeviceFarm::receivedBy(const QHostAddress &device) const
{
    QList<Datagram> out;
    QMutexLocker lock(&m_mutex);
    for (const Datagram &d : m_received) {
        if (d.destination == device)
            out.append(d);
    }
    return out;
}

int FakeDeviceFarm::countFor(const QHostAddress &device) const
{
    QMutexLocker lock(&m_mutex);
    // Counts grow even with recording off and for addresses without a handler, so this can exceed
    // the size of receivedBy(). An address that got nothing yields 0.
    return m_counts.value(device.toIPv4Address());
}

void FakeDeviceFarm::clearReceived()
{
    QMutexLocker lock(&m_mutex);
    m_received.clear();
    m_counts.clear();
    m_count = 0;
    m_replies = 0;
}

bool FakeDeviceFarm::sendFrom(const QHostAddress &from, const QByteArray &data, const QHostAddress &to, quint16 port)
{
    return m_fd >= 0 && sendWithSource(m_fd, from.toIPv4Address(), data, to.toIPv4Address(), port);
}

void FakeDeviceFarm::run()
{
    QByteArray buffer(65536, '\0');
    for (;;) {
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        // The wait has no timeout. After an interrupting signal revents are still the zeros set
        // above, so the loop falls through to another poll.
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            return;
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        // Drains the queue until recvmsg would block, so a burst costs one poll rather than one
        // per datagram. The headers are rebuilt each turn because recvmsg overwrites the name and
        // control lengths.
        for (;;) {
            sockaddr_in from{};
            iovec iov{buffer.data(), size_t(buffer.size())};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
            msghdr msg{};
            msg.msg_name = &from;
            msg.msg_namelen = sizeof from;
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            const ssize_t n = ::recvmsg(m_fd, &msg, MSG_DONTWAIT);
            if (n < 0)
                break;
            Datagram d;
            d.data = QByteArray(buffer.constData(), int(n));
            d.sender = QHostAddress(ntohl(from.sin_addr.s_addr));
            d.senderPort = ntohs(from.sin_port);
            for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info;
                    std::memcpy(&info, CMSG_DATA(c), sizeof info);
                    d.destination = QHostAddress(ntohl(info.ipi_addr.s_addr));
                }
            }
            handle(d);
        }
    }
}

void FakeDeviceFarm::handle(const Datagram &request)
{
    const quint32 device = request.destination.toIPv4Address();
    Handler handler;
    {
        QMutexLocker lock(&m_mutex);
        if (m_recording)
            m_received.append(request);
        ++m_counts[device];
        ++m_count;
        // Copies the handler out so that it runs without the mutex. It may therefore call
        // setHandler() or received() without deadlocking, but a removeHandler() from another
        // thread does not wait for a call already under way.
        handler = m_handlers.value(device);
    }
    if (!handler)
        return;
    const QList<QByteArray> replies = handler(request);
    for (const QByteArray &reply : replies) {
        // The request's destination becomes the reply's source. Only replies sent whole are
        // counted, and datagrams from sendFrom() are not.
        if (sendWithSource(m_fd, device, reply, request.sender.toIPv4Address(), request.senderPort))
            ++m_replies;
    }
}
