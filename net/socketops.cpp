/*
 * Wraps poll, fcntl, socket and inet_pton behind plain results; a failed wait leaves its reason in
 * errno. A peer address goes through the QString overload, which rejects empty text before handing
 * on to the char overload, where empty means any interface. chosenLocalAddress reads the global
 * settings anew on each call.
 */
#include "net/socketops.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "app/globaldata.h"
#include "db/uidata.h"

namespace SocketOps {

int waitFor(int fd, short events, int timeoutMs)
{
    // poll skips negative descriptors and would report a mere time-out.
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    pollfd p{};
    p.fd = fd;
    p.events = events;
    // A negative time-out would make poll wait without end; here it becomes 0, a single look.
    const int r = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (r <= 0)
        return r;
    // poll counts a descriptor that is not open as ready, so it is turned into a failure here.
    if (p.revents & POLLNVAL) {
        errno = EBADF;
        return -1;
    }
    return 1;
}

bool setNonBlocking(int fd, bool on)
{
    if (fd < 0)
        return false;
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return wanted == flags || ::fcntl(fd, F_SETFL, wanted) == 0;
}

int openSocket(int type)
{
    return ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
}

bool ipv4Address(const char *ip, int port, sockaddr_in *out)
{
    *out = sockaddr_in{};
    out->sin_family = AF_INET;
    out->sin_port = htons(uint16_t(port));
    if (!ip || !*ip) {
        out->sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return ::inet_pton(AF_INET, ip, &out->sin_addr) == 1;
}

bool ipv4Address(const QString &ip, int port, sockaddr_in *out)
{
    if (ip.isEmpty()) {
        // An empty peer is no address; only binds take "any".
        *out = sockaddr_in{};
        return false;
    }
    return ipv4Address(ip.toLatin1().constData(), port, out);
}

QByteArray chosenLocalAddress()
{
    if (UIData::getInstance()->m_vlanMode != 1)
        return QByteArray();
    return GlobalData::getInstance()->m_localCommIp.toLatin1();
}

void print(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vfprintf(stdout, format, ap);
    va_end(ap);
    std::fflush(stdout);
}

} // namespace SocketOps
