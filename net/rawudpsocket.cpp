/*
 * Opens a datagram socket on the chosen local address, then sends and receives IPv4 datagrams
 * through it. If the constructor fails, m_fd is negative, receives return 0 and sends return -1.
 * Receiving does not block, so a caller that wants to wait calls waitReadable first.
 */
#include "net/rawudpsocket.h"

#include <cerrno>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/socketops.h"

RawUdpSocket::RawUdpSocket()
{
    m_fd = SocketOps::openSocket(SOCK_DGRAM);
    if (m_fd < 0)
        return;
    const QByteArray local = SocketOps::chosenLocalAddress();
    sockaddr_in addr;
    // Port 0 lets the system pick a free port. A failed conversion is no system call and may leave
    // errno stale, so it is set by hand for perror.
    bool ok = SocketOps::ipv4Address(local.constData(), 0, &addr);
    if (ok)
        ok = ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    else
        errno = EINVAL;
    if (!ok) {
        std::perror("Bind()error.");
        ::close(m_fd);
        m_fd = -1;
    }
}

RawUdpSocket::~RawUdpSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int RawUdpSocket::recvFrom(QByteArray &data, QString &ip, int &port)
{
    char buffer[kMaxDatagram] = {};
    const int n = recvFrom(buffer, int(sizeof buffer), ip, port);
    if (n > 0)
        data.append(buffer, n);
    return n;
}

int RawUdpSocket::recvFrom(char *buffer, int capacity, QString &ip, int &port)
{
    if (m_fd < 0 || !buffer || capacity <= 0)
        return 0;
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(m_fd, buffer, size_t(capacity), MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from), &len);
    // No datagram, an empty one and an error all give 0, and ip and port then keep their old
    // values.
    if (n <= 0)
        return 0;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    ip = QString::fromLatin1(text);
    port = ntohs(from.sin_port);
    return int(n);
}

int RawUdpSocket::sendTo(const char *data, int length, const QString &ip, int port)
{
    sockaddr_in to;
    if (m_fd < 0 || length < 0 || !SocketOps::ipv4Address(ip, port, &to))
        return -1;
    return int(::sendto(m_fd, data, size_t(length), MSG_NOSIGNAL, reinterpret_cast<sockaddr *>(&to), sizeof to));
}

bool RawUdpSocket::waitReadable(int timeoutMs)
{
    return SocketOps::waitFor(m_fd, POLLIN, timeoutMs) > 0;
}
