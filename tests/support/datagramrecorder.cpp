/*
 * Records UDP datagrams on a thread of its own, each with the kernel's arrival time. start() sets
 * the socket up and launches receive(), which appends to a list that the other methods read under
 * the same mutex. The waiting methods tell the thread, through m_wakeAt and m_wakeOnEach, when to
 * notify them. The destructor stops the thread before it closes the socket the thread uses.
 */
#include "tests/support/datagramrecorder.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

DatagramRecorder::~DatagramRecorder()
{
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DatagramRecorder::start(const QString &ip, quint16 port, int receiveBufferBytes, QString *error)
{
    // errno is turned into text before close(), which could overwrite it.
    auto fail = [&](const char *what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return false;
    };
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return fail("socket");
    const int on = 1;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0)
        return fail("SO_TIMESTAMPNS");
    // The forced size needs a privilege; without it the plain option is tried, which the system
    // caps.
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &receiveBufferBytes, sizeof receiveBufferBytes) != 0
        && ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes) != 0)
        return fail("SO_RCVBUF");
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, ip.toLatin1().constData(), &address.sin_addr) != 1)
        return fail("address");
    if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return fail("bind");
    m_thread = std::thread([this] { receive(); });
    return true;
}

void DatagramRecorder::receive()
{
    QByteArray buffer(65536, '\0');
    // Room for exactly one timestamp, the only control message the socket is set to deliver.
    char control[CMSG_SPACE(sizeof(timespec))];
    while (!m_quit) {
        pollfd p {m_fd, POLLIN, 0};
        // The 20 ms limit lets the loop see m_quit when no traffic comes, so the destructor waits
        // about that long at most on a quiet socket.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        iovec io {buffer.data(), std::size_t(buffer.size())};
        msghdr message {};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // Read and recorded under the lock, so a datagram is either still in
        // the socket or already in the list.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Must not block, as the mutex is held here and all readers of the list need it.
        const ssize_t n = ::recvmsg(m_fd, &message, MSG_DONTWAIT);
        if (n < 0)
            continue;
        Datagram d;
        d.data = QByteArray(buffer.constData(), int(n));
        for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                timespec t;
                // Copied out because control is a plain char array with no promised alignment for
                // a timespec.
                std::memcpy(&t, CMSG_DATA(c), sizeof t);
                d.receivedNs = qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
            }
        }
        m_received.append(d);
        if (m_received.size() >= m_wakeAt || m_wakeOnEach)
            m_changed.notify_all();
    }
}

QList<DatagramRecorder::Datagram> DatagramRecorder::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

QList<QByteArray> DatagramRecorder::payloads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<QByteArray> out;
    for (const Datagram &d : m_received)
        out << d.data;
    return out;
}

int DatagramRecorder::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received.size();
}

bool DatagramRecorder::waitForCount(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Set under the lock before waiting, so the thread cannot append the deciding datagram without
    // seeing the new threshold.
    m_wakeAt = count;
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= count; });
}

bool DatagramRecorder::waitUntilRead(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto unread = [this] {
        pollfd p {m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    };
    m_wakeOnEach = true;
    // The check runs with the mutex held, and receive() reads and appends under it, so an empty
    // socket here means nothing is halfway to the list.
    const bool read = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !unread(); });
    m_wakeOnEach = false;
    return read;
}

void DatagramRecorder::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}
