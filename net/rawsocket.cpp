/*
 * Performs stream and datagram calls on one owned descriptor, m_fd, which is negative when there
 * is none. A listening socket goes through create, bind, listen and accept in that order; the
 * descriptor from accept belongs to the caller, who can hand it to the constructor that takes one.
 * The exact read and the full send loop over partial transfers and share one notion of which
 * errors deserve a retry. A read gives up after a few soft failures, whereas a send goes on for as
 * long as its errors stay soft.
 */
#include "net/rawsocket.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QThread>

#include "net/socketops.h"

namespace {
const int kWaitSliceMs = 100;
const int kRetrySleepMs = 2;
const int kMaxSoftFailures = 5;
const int kIpTextSize = 16;

// Errors after which the same call may succeed later: an interruption, no data or room yet, or a
// shortage of kernel buffers.
bool softError(int error)
{
    return error == EINTR || error == EAGAIN || error == EWOULDBLOCK || error == ENOBUFS;
}
} // namespace

RawSocket::RawSocket() = default;

// m_kind keeps its Tcp default here, whatever the descriptor really is.
RawSocket::RawSocket(int descriptor)
    : m_fd(descriptor)
{
}

RawSocket::~RawSocket()
{
    close();
}

int RawSocket::create(int kind, const char *name)
{
    // Tested before close(), so a wrong kind leaves the present socket as it was. Past this point
    // the old one is gone, even if opening the new one fails.
    if (kind != Tcp && kind != Udp)
        return -1;
    close();
    m_kind = kind;
    m_name = name ? name : "";
    m_fd = SocketOps::openSocket(kind == Tcp ? SOCK_STREAM : SOCK_DGRAM);
    return m_fd;
}

int RawSocket::bind(const char *ip, int port)
{
    if (m_fd < 0)
        return -1;
    sockaddr_in addr;
    if (m_kind == Tcp) {
        // Lets a restarted server take its port while old connections linger in
        // TIME_WAIT, as the listening services did on their first platform.
        const int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // ip is ignored for Tcp. The cast gives the null a type, since ipv4Address is also called
        // with a QString and a bare nullptr could fit both.
        SocketOps::ipv4Address(static_cast<const char *>(nullptr), port, &addr);
    } else if (m_kind == Udp) {
        if (!SocketOps::ipv4Address(ip, port, &addr))
            return -1;
    } else {
        return -1;
    }
    const int r = ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    if (r == 0 && m_kind == Udp) {
        m_boundAddress = ip ? ip : "";
        m_portText = std::to_string(port);
    }
    return r;
}

int RawSocket::listen(int backlog)
{
    if (m_fd < 0)
        return -1;
    return ::listen(m_fd, backlog);
}

int RawSocket::accept(char *peerIp, int *peerPort)
{
    if (m_fd < 0)
        return -1;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    // Close-on-exec is set in the same step as the accept, so a program started by another thread
    // at that moment does not inherit the connection.
    const int fd = ::accept4(m_fd, reinterpret_cast<sockaddr *>(&peer), &len, SOCK_CLOEXEC);
    if (fd < 0)
        return -1;
    if (peerIp && !::inet_ntop(AF_INET, &peer.sin_addr, peerIp, kIpTextSize))
        peerIp[0] = '\0';
    if (peerPort)
        *peerPort = ntohs(peer.sin_port);
    return fd;
}

int RawSocket::recv(char *buffer, int size)
{
    if (m_fd < 0)
        return 0;
    // A negative size would turn into a huge length when converted to size_t, so it becomes 0.
    return int(::recv(m_fd, buffer, size_t(size > 0 ? size : 0), 0));
}

int RawSocket::recvAll(char *buffer, int count, int *bytesRead)
{
    return readExactly(buffer, count, bytesRead, StallMessage::RecvAll);
}

// Waits and receives share one counter of soft failures, which any received byte resets. If 6 of
// 10 bytes arrive and the peer then stalls, the first empty wait sets the counter to 1 and the
// second ends the loop, so 6 is returned after about 200 ms. When -1 is returned, bytesRead still
// tells how much of the buffer was filled.
int RawSocket::readExactly(char *buffer, int count, int *bytesRead, StallMessage message)
{
    int got = 0;
    if (bytesRead)
        *bytesRead = 0;
    if (m_fd < 0 || count < 1)
        return 0;
    int softFailures = 0;
    while (got < count) {
        const int w = waitReadable(kWaitSliceMs);
        if (w <= 0) {
            if (softFailures != 0) {
                if (message == StallMessage::RecvAll)
                    SocketOps::print("wait reed error!!!! \n");
                else
                    SocketOps::print("wait read error %d %d %d !!!! \n", w, count, count - got);
                break;
            }
            softFailures = 1;
            QThread::msleep(kRetrySleepMs);
            continue;
        }
        const ssize_t n = ::recv(m_fd, buffer + got, size_t(count - got), 0);
        if (n > 0) {
            got += int(n);
            softFailures = 0;
            if (bytesRead)
                *bytesRead = got;
            continue;
        }
        if (n == 0) {
            // An orderly close leaves errno alone; without this a stale soft error
            // would be taken for a retry.
            m_lastError = 0;
            SocketOps::print("read error:%d,%s \n", 0, "connection closed by peer");
            return -1;
        }
        const int error = errno;
        m_lastError = error;
        if (!softError(error)) {
            SocketOps::print("read error:%d,%s \n", error, std::strerror(error));
            return -1;
        }
        // The sixth soft failure in a row gives up; an empty wait just before them counts as one
        // of the six.
        if (++softFailures > kMaxSoftFailures) {
            SocketOps::print("timeout error:%d,%s \n", error, std::strerror(error));
            break;
        }
        QThread::msleep(kRetrySleepMs);
    }
    return got;
}

int RawSocket::sendAll(const char *data, int length, int *bytesSent)
{
    int sent = 0;
    if (bytesSent)
        *bytesSent = 0;
    if (m_fd < 0 || length <= 0)
        return 0;
    while (sent < length) {
        // Writing to a connection closed by the peer would otherwise raise SIGPIPE, which by
        // default ends the process; with the flag the call fails with EPIPE instead.
        const ssize_t n = ::send(m_fd, data + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            if (bytesSent)
                *bytesSent = sent;
            continue;
        }
        const int error = n == 0 ? EPIPE : errno;
        m_lastError = error;
        if (!softError(error))
            return -1;
        // Would-block on a socket someone made non-blocking: wait for room rather
        // than spin.
        if (error != EINTR)
            SocketOps::waitFor(m_fd, POLLOUT, kWaitSliceMs);
    }
    return sent;
}

int RawSocket::waitReadable(int timeoutMs)
{
    if (m_fd < 0)
        return -1;
    const int r = SocketOps::waitFor(m_fd, POLLIN, timeoutMs);
    if (r > 0)
        return 1;
    if (r == 0)
        return 0;
    if (errno == EINTR)
        return 0;
    SocketOps::print("Socket Disconnet: %d \n", errno);
    return -1;
}

int RawSocket::shutdown()
{
    // Ends both directions but keeps the descriptor, which close() or the destructor still has to
    // release.
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
    return 0;
}

int RawSocket::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // The system may give the same number to the next file or socket opened, so a second
        // close() must not reach it.
        m_fd = -1;
    }
    return 0;
}
