/*
 * Turns a long wait into a loop of 50 ms steps and looks at the stop check, the time limit and the
 * connection between them. prepare() has to run on the connected socket first: sendAll and
 * recvExactly do no waiting of their own and rely on its socket time-outs to hand control back.
 * The two wait functions share one loop and differ only in the client call they pass to it.
 */
#include "deviceconfig/transferio.h"

#include <cerrno>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QElapsedTimer>

#include "net/socketops.h"
#include "net/tcpclient.h"

namespace TransferIo {

namespace {
// An expired SO_RCVTIMEO or SO_SNDTIMEO shows up as EAGAIN or EWOULDBLOCK, so here these mean that
// a slice went by, not that the connection failed.
bool retryable(int error)
{
    return error == EINTR || error == EAGAIN || error == EWOULDBLOCK;
}

template <typename WaitFn>
Wait sliced(TcpClient &client, int limitMs, const StopCheck &stop, WaitFn wait)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (stop && stop())
            return Wait::Stopped;
        int slice = kSliceMs;
        if (limitMs >= 0) {
            const qint64 left = limitMs - clock.elapsed();
            if (left <= 0)
                return Wait::Timeout;
            // The last slice is cut to what is left: a limit of 120 ms is waited as about 50, 50
            // and 20.
            slice = int(qMin<qint64>(slice, left));
        }
        if (wait(slice))
            return Wait::Ready;
        if (!client.isConnected())
            return Wait::Lost;
    }
}
} // namespace

void prepare(TcpClient &client)
{
    const int fd = client.descriptor();
    // Blocking mode is what gives the time-outs below their effect; on a non-blocking socket the
    // send and receive loops would spin.
    SocketOps::setNonBlocking(fd, false);
    timeval slice{};
    slice.tv_usec = kSliceMs * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Wait waitReadable(TcpClient &client, int limitMs, const StopCheck &stop)
{
    return sliced(client, limitMs, stop, [&client](int ms) { return client.waitReadable(ms); });
}

Wait waitWritable(TcpClient &client, int limitMs, const StopCheck &stop)
{
    return sliced(client, limitMs, stop, [&client](int ms) { return client.waitWritable(ms); });
}

int sendAll(TcpClient &client, const char *data, int length, int stallLimitMs, const StopCheck &stop)
{
    QElapsedTimer stall;
    stall.start();
    int sent = 0;
    while (sent < length) {
        const int n = client.send(data + sent, length - sent);
        if (n > 0) {
            sent += n;
            // Each piece sent restarts the clock, so the limit bounds one stretch without progress
            // and not the whole transfer.
            stall.restart();
            continue;
        }
        // A send that returns 0 sets no errno, so it gets a code that retryable() refuses.
        const int error = n == 0 ? EPIPE : errno;
        if (!retryable(error))
            return -1;
        // A slice without room (or an interrupted call).
        if ((stop && stop()) || (stallLimitMs >= 0 && stall.elapsed() >= stallLimitMs))
            return -1;
    }
    return length;
}

Recv recvExactly(TcpClient &client, char *buffer, int count, int limitMs, const StopCheck &stop, int *got)
{
    QElapsedTimer clock;
    clock.start();
    int have = 0;
    Recv outcome = Recv::Complete;
    while (have < count) {
        const int n = client.recv(buffer + have, count - have);
        if (n > 0) {
            have += n;
            continue;
        }
        if (n == 0) {
            outcome = Recv::Closed;
            break;
        }
        if (!retryable(errno)) {
            outcome = Recv::Failed;
            break;
        }
        // A slice without data (or an interrupted call).
        if (stop && stop()) {
            outcome = Recv::Stopped;
            break;
        }
        if (limitMs >= 0 && clock.elapsed() >= limitMs) {
            outcome = Recv::Timeout;
            break;
        }
    }
    if (got)
        *got = have;
    return outcome;
}

} // namespace TransferIo
