#pragma once

#include <QByteArray>
#include <QString>

struct sockaddr_in;

// POSIX pieces shared by the socket wrappers. poll() rather than select(), so
// descriptors above FD_SETSIZE wait like any other.
namespace SocketOps {

// 1 ready (also when the peer hung up or the socket has an error pending, so
// the following call reports it), 0 time-out, -1 failed wait with errno set
// (EINTR included; EBADF for a descriptor that is not open).
int waitFor(int fd, short events, int timeoutMs);

bool setNonBlocking(int fd, bool on);

// A descriptor that is not inherited by programs the process starts.
int openSocket(int type);

// Fills an IPv4 address from a dotted text; false for anything else.
bool ipv4Address(const char *ip, int port, sockaddr_in *out);
bool ipv4Address(const QString &ip, int port, sockaddr_in *out);

// The address outgoing TCP connections and the polling datagram socket bind
// to: the local communication address when "vlan_mode" is 1, else empty.
QByteArray chosenLocalAddress();

// Failure lines of the socket wrappers go to standard output, flushed at once
// so they survive a crash right after them.
void print(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace SocketOps
