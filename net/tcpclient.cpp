/*
 * Carries one IPv4 TCP connection through its life: create opens a descriptor, connectWithTimeout
 * joins it to the stored peer, the send and receive calls use it, and close gives it up. The
 * descriptor is -1 while no socket is held, and system calls on it then fail with EBADF. A
 * time-out set by setRecvTimeout also decides how long recvAll waits. Failed waits in waitReady
 * and failures in sendAllWait clear the connected flag, whereas sendAll and recvAll report trouble
 * only through their results.
 */
#include "net/tcpclient.h"

#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDebug>

#include "net/socketops.h"

namespace {
const int kSendWaitMs = 100;

bool retryable(int error)
{
    return error == EINTR || error == EAGAIN || error == EWOULDBLOCK;
}
} // namespace

TcpClient::TcpClient() = default;

TcpClient::~TcpClient()
{
    close();
}

bool TcpClient::create(const QString &host, int port)
{
    close();
    m_host = host;
    m_port = port;
    m_connected = false;
    // A new socket starts without a receive time-out, so the remembered value goes too;
    // m_recvBufSize is kept for the next connect.
    m_recvTimeoutMs = 0;
    m_fd = SocketOps::openSocket(SOCK_STREAM);
    return m_fd >= 0;
}

bool TcpClient::connectWithTimeout(int timeoutMs)
{
    const int fd = m_fd;
    // Non-blocking mode makes connect return at once, so that the wait below, not the system's own
    // limit, bounds the attempt.
    if (!SocketOps::setNonBlocking(fd, true)) {
        close();
        return false;
    }
    const QByteArray local = SocketOps::chosenLocalAddress();
    if (!local.isEmpty()) {
        sockaddr_in la;
        // Port 0 leaves the choice of the local port to the system.
        if (SocketOps::ipv4Address(local.constData(), 0, &la))
            ::bind(fd, reinterpret_cast<sockaddr *>(&la), sizeof la);
    }
    bool connected = false;
    sockaddr_in addr;
    if (SocketOps::ipv4Address(m_host, m_port, &addr)) {
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) {
            // An interrupted connect goes on in the background just like one in progress, so both
            // are waited for.
            connected = true;
        } else if (errno == EINPROGRESS || errno == EINTR) {
            if (SocketOps::waitFor(fd, POLLOUT, timeoutMs) > 0) {
                // Writable only means that the attempt has ended, refused or not; SO_ERROR tells
                // which.
                int error = -1;
                socklen_t len = sizeof error;
                connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
            }
        }
    }
    // Back to blocking mode, which the later send and recv calls rely on to wait.
    SocketOps::setNonBlocking(fd, false);
    if (!connected) {
        close();
        return false;
    }
    const int size = m_recvBufSize;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    m_connected = true;
    return true;
}

int TcpClient::setKeepAlive(bool on)
{
    const int fd = m_fd;
    const int flag = on ? 1 : 0;
    if (::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &flag, sizeof flag) != 0)
        return -1;
    const int idle = kKeepAliveIdleS;
    const int interval = kKeepAliveIntervalS;
    const int probes = kKeepAliveProbes;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    return 0;
}

int TcpClient::setRecvBufSize(int size)
{
    // Only remembered here: the next successful connectWithTimeout applies it, so a socket already
    // connected keeps its buffer.
    m_recvBufSize = size;
    return 0;
}

int TcpClient::setRecvTimeout(int microseconds)
{
    if (microseconds < 0)
        return -1;
    timeval tv{};
    tv.tv_sec = microseconds / 1000000;
    tv.tv_usec = microseconds % 1000000;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
        return -1;
    // Rounded up so that a short time-out does not become 0, which recvAll takes as unset: 1500
    // gives 2 ms, 1 gives 1 ms.
    m_recvTimeoutMs = (microseconds + 999) / 1000;
    return 0;
}

int TcpClient::bytesAvailable() const
{
    int n = 0;
    if (::ioctl(m_fd, FIONREAD, &n) != 0)
        return 0;
    return n;
}

bool TcpClient::waitReadable(int timeoutMs)
{
    return waitReady(POLLIN, timeoutMs);
}

bool TcpClient::waitWritable(int timeoutMs)
{
    return waitReady(POLLOUT, timeoutMs);
}

bool TcpClient::waitReady(short events, int timeoutMs)
{
    const int r = SocketOps::waitFor(m_fd, events, timeoutMs);
    if (r > 0)
        return true;
    // A time-out (0) leaves the flag alone, since a silent peer may still be there.
    if (r < 0 && !retryable(errno))
        m_connected = false;
    return false;
}

int TcpClient::send(const char *data, int length)
{
    return int(::send(m_fd, data, size_t(length > 0 ? length : 0), MSG_NOSIGNAL));
}

int TcpClient::recv(char *buffer, int size)
{
    return int(::recv(m_fd, buffer, size_t(size > 0 ? size : 0), 0));
}

int TcpClient::sendNow(const char *data, int length)
{
    // MSG_DONTWAIT affects this call only; the socket itself stays in blocking mode.
    return int(::send(m_fd, data, size_t(length > 0 ? length : 0), MSG_NOSIGNAL | MSG_DONTWAIT));
}

int TcpClient::sendAll(const char *data, int length)
{
    int sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(m_fd, data + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        // A send that returns 0 sets no errno, so EPIPE stands in for it.
        const int error = n == 0 ? EPIPE : errno;
        if (!retryable(error))
            return error > 0 ? -error : -1;
        // An interrupted send is repeated at once; a full buffer first gets up to 100 ms to drain.
        if (error != EINTR)
            SocketOps::waitFor(m_fd, POLLOUT, kSendWaitMs);
    }
    return length;
}

int TcpClient::sendAllWait(const char *data, int length, int *notSent)
{
    int sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(m_fd, data + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        const int error = n == 0 ? EPIPE : errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            const int w = SocketOps::waitFor(m_fd, POLLOUT, kSendWaitMs);
            if (w > 0)
                continue;
            // errno now comes from the failed wait, while error still holds the send's own code
            // for the log line.
            if (w < 0 && !retryable(errno))
                m_connected = false;
            SocketOps::print("send timout: %d\n", error);
            break;
        }
        m_connected = false;
        SocketOps::print("send error: %d\n", error);
        break;
    }
    // With 600 of 1000 bytes taken, notSent gets 400 and 600 is returned.
    if (notSent)
        *notSent = length - sent;
    return sent;
}

int TcpClient::recvAll(char *buffer, int count)
{
    int missing = count;
    // Wait before every receive: a blocking receive on a peer that stops sending
    // would otherwise never return, and with a receive time-out set would retry
    // its would-block for ever.
    const int idleMs = m_recvTimeoutMs > 0 ? m_recvTimeoutMs : kDefaultRecvIdleMs;
    while (missing > 0) {
        // The limit covers each silence, not the whole transfer: it starts again after every chunk
        // received.
        const int w = SocketOps::waitFor(m_fd, POLLIN, idleMs);
        if (w == 0) {
            qDebug() << "recv timeout, missing" << missing;
            return missing;
        }
        if (w < 0) {
            if (errno == EINTR)
                continue;
            qDebug() << "ccccccc \n" << errno;
            return missing;
        }
        // With count 10 and missing 4, the next byte goes to offset 6. Should the data be gone
        // despite the wait, MSG_DONTWAIT returns would-block and the loop waits again.
        const ssize_t n = ::recv(m_fd, buffer + (count - missing), size_t(missing), MSG_DONTWAIT);
        if (n > 0) {
            missing -= int(n);
            continue;
        }
        if (n == 0) {
            qDebug() << "recv " << missing << " ret 0" << errno << std::strerror(errno);
            return missing;
        }
        if (retryable(errno))
            continue;
        qDebug() << "ccccccc \n" << errno;
        return missing;
    }
    return 0;
}

int TcpClient::close()
{
    m_connected = false;
    // The exchange hands the descriptor to one caller only; a second close gets -1 and cannot
    // close a number the system has since reused.
    const int fd = m_fd.exchange(-1);
    if (fd < 0)
        return 0;
    return ::close(fd);
}
