/*
 * Opens, writes to and waits on one socket that two threads use. open() and close() change it
 * under m_mutex; sendAll() takes the same lock for each single send but not for its waits, so a
 * slow peer does not hold them up. The reading methods take no lock and rely on running in the
 * thread that opens and closes.
 */
#include "sync/syncconnection.h"

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>

#include <QMutexLocker>

#include "net/socketops.h"

namespace {
const int kReceiveTimeoutUs = 3000000;

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}
} // namespace

bool SyncConnection::open(const QString &host, int port, int timeoutMs)
{
    QMutexLocker lock(&m_mutex);
    m_client.close();
    m_broken = false;
    if (!m_client.create(host, port) || !m_client.connectWithTimeout(timeoutMs)) {
        m_client.close();
        return false;
    }
    m_client.setKeepAlive(true);
    m_client.setRecvTimeout(kReceiveTimeoutUs);
    // Counted only on success; after a failed open isConnected() is false, which stops an older
    // sendAll() just as well.
    ++m_generation;
    return true;
}

void SyncConnection::close()
{
    QMutexLocker lock(&m_mutex);
    m_client.close();
    m_broken = false;
}

void SyncConnection::markBrokenLocked()
{
    // Called with m_mutex held. The descriptor is shut down but not closed, so its number cannot
    // go to another socket while the reader still polls it.
    m_broken = true;
    ::shutdown(m_client.descriptor(), SHUT_RDWR);
}

bool SyncConnection::sendAll(const QByteArray &bytes, const std::atomic<bool> &running)
{
    uint64_t generation = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (!isConnected())
            return false;
        generation = m_generation;
    }
    const char *data = bytes.constData();
    const int size = bytes.size();
    int sent = 0;
    while (sent < size) {
        if (!running)
            return false;
        int fd = -1;
        {
            QMutexLocker lock(&m_mutex);
            if (generation != m_generation || !isConnected())
                return false;
            fd = m_client.descriptor();
            // MSG_DONTWAIT keeps a full send buffer from blocking under the lock, and MSG_NOSIGNAL
            // makes a closed peer an EPIPE error instead of a signal.
            const ssize_t n = ::send(fd, data + sent, size_t(size - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += int(n);
                continue;
            }
            if (n < 0 && !wouldBlock(errno)) {
                markBrokenLocked();
                return false;
            }
        }
        // Outside the lock: a close meanwhile only ends the wait early, and
        // the next send sees the new generation.
        SocketOps::waitFor(fd, POLLOUT, kSliceMs);
    }
    return true;
}

int SyncConnection::waitReadable(int timeoutMs, const std::atomic<bool> &running)
{
    const int fd = m_client.descriptor();
    int left = timeoutMs;
    while (running) {
        // A time-out of 250 ms is waited as 100, 100 and 50, with `running` looked at before each.
        const int slice = left < kSliceMs ? left : kSliceMs;
        const int r = SocketOps::waitFor(fd, POLLIN, slice);
        if (r > 0)
            return 1;
        if (r < 0 && errno != EINTR)
            return -1;
        left -= slice;
        if (left <= 0)
            return 0;
    }
    return 0;
}

int SyncConnection::receive(char *buffer, int size)
{
    return int(::recv(m_client.descriptor(), buffer, size_t(size > 0 ? size : 0), MSG_DONTWAIT));
}
