/*
 * Watches a set of nodes from one worker thread by opening TCP connections to them. In each round
 * run copies the node table, probeBatch tests the copies a batch at a time, and deliver compares
 * the results with the table and calls the handler for changes. The table and the handler have
 * separate mutexes, and the network work is done with neither held. Two eventfds interrupt the
 * waiting: one announces an inserted node, the other the end of the monitor.
 */
#include "net/connmonitor.h"

#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>
#include <QVector>

#include "net/socketops.h"

ConnMonitor::ConnMonitor() : ConnMonitor(Options())
{
}

ConnMonitor::ConnMonitor(const Options &options) : m_options(options)
{
    // At least 1, since run advances by this number and would never get past the first batch with
    // 0.
    m_options.maxParallel = qMax(1, m_options.maxParallel);
    m_options.connectTimeoutMs = qMax(1, m_options.connectTimeoutMs);
    m_options.intervalMs = qMax(1, m_options.intervalMs);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Started last, because run uses the options and both descriptors at once.
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->setObjectName(QStringLiteral("ConnMonitor"));
    m_thread->start();
}

ConnMonitor::~ConnMonitor()
{
    // The flag is set before the post, so that a poll woken by the descriptor finds it true. The
    // descriptors are closed only after the thread has ended, as it may be polling them until
    // then.
    m_stop = true;
    post(m_stopFd);
    m_thread->wait();
    for (int fd : {m_wakeFd, m_stopFd}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void ConnMonitor::registerMsgProcCB(MsgProc proc, void *user, void *reserved)
{
    QMutexLocker lock(&m_procMutex);
    m_proc = proc;
    m_user = user;
    m_reserved = reserved;
}

int ConnMonitor::insertNode(const char *ip, int port, int mode)
{
    Q_UNUSED(mode) // the meaning of the closed library's mode is unknown
    in_addr addr{};
    if (!ip || ::inet_pton(AF_INET, ip, &addr) != 1 || port <= 0 || port > 65535)
        return -1;
    // Read here, on the caller's thread, where the settings live.
    const QByteArray local = SocketOps::chosenLocalAddress();
    {
        QMutexLocker lock(&m_nodeMutex);
        // An address already watched keeps its single entry, which takes the new port and starts
        // over as not probed.
        Node &node = m_nodes[QByteArray(ip)];
        node.port = port;
        node.local = local;
        node.state = -1;
        // A fresh number for each insertion lets deliver recognise a result that was measured for
        // an earlier registration of the same address.
        node.generation = m_nextGeneration++;
    }
    post(m_wakeFd);
    return 0;
}

int ConnMonitor::removeNode(const char *ip)
{
    if (!ip)
        return -1;
    QMutexLocker lock(&m_nodeMutex);
    return m_nodes.remove(QByteArray(ip)) > 0 ? 0 : -1;
}

int ConnMonitor::nodeCount() const
{
    QMutexLocker lock(&m_nodeMutex);
    return m_nodes.size();
}

// An eventfd stays readable until it is read. Nothing reads m_stopFd, so one post ends the current
// wait and any later one too.
void ConnMonitor::post(int fd)
{
    if (fd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
    }
}

bool ConnMonitor::sleepFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_stop) {
        // Recomputed on each pass, so an interrupted poll does not lengthen the pause: after 2000
        // of 5000 ms, 3000 remain.
        const qint64 left = ms - timer.elapsed();
        if (left <= 0)
            return true;
        pollfd p[2] = {{m_stopFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(p, 2, int(left)) > 0 && (p[1].revents & POLLIN)) {
            // A node was inserted: probe it now rather than at the next round.
            uint64_t value = 0;
            // Reading resets the counter, so several insertions share one early round. Left
            // unread, it would cut every following pause short.
            [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &value, sizeof value);
            return !m_stop;
        }
    }
    return false;
}

void ConnMonitor::run()
{
    while (!m_stop) {
        QVector<Probe> all;
        {
            // Held only for the copy, so insertNode and removeNode never wait for a connection
            // timeout.
            QMutexLocker lock(&m_nodeMutex);
            all.reserve(m_nodes.size());
            for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
                all.append(Probe{it.key(), it->port, it->local, it->generation, -1, -1});
        }
        // With 600 nodes and maxParallel 256 the batches hold 256, 256 and 88 nodes. Each is
        // delivered before the next begins.
        for (int start = 0; start < all.size() && !m_stop; start += m_options.maxParallel) {
            QVector<Probe> batch = all.mid(start, m_options.maxParallel);
            if (!probeBatch(batch))
                return;
            deliver(batch);
        }
        ++m_rounds;
        if (!sleepFor(m_options.intervalMs))
            return;
    }
}

bool ConnMonitor::probeBatch(QVector<Probe> &batch)
{
    for (Probe &p : batch) {
        sockaddr_in to;
        if (!SocketOps::ipv4Address(p.ip.constData(), p.port, &to)) {
            p.result = 0;
            continue;
        }
        p.fd = SocketOps::openSocket(SOCK_STREAM);
        // A probe that fails here or at the bind below may still own a descriptor; the closing
        // loop at the end takes care of it.
        if (p.fd < 0 || !SocketOps::setNonBlocking(p.fd, true)) {
            p.result = 0;
            continue;
        }
        if (!p.local.isEmpty()) {
            sockaddr_in from;
            if (!SocketOps::ipv4Address(p.local.constData(), 0, &from)
                || ::bind(p.fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0) {
                p.result = 0;
                continue;
            }
        }
        // A non-blocking connect normally reports EINPROGRESS. Such a probe keeps its result of
        // -1, which marks it for the poll loop below.
        if (::connect(p.fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0)
            p.result = 1;
        else if (errno != EINPROGRESS)
            p.result = 0;
    }

    QElapsedTimer timer;
    timer.start();
    QVector<pollfd> fds;
    QVector<int> index;
    for (;;) {
        fds.clear();
        index.clear();
        // The stop descriptor takes slot 0, which shifts the probes by one: fds[k] belongs to
        // batch[index[k - 1]].
        fds.append(pollfd{m_stopFd, POLLIN, 0});
        for (int i = 0; i < batch.size(); ++i) {
            if (batch[i].result < 0) {
                fds.append(pollfd{batch[i].fd, POLLOUT, 0});
                index.append(i);
            }
        }
        // One deadline covers the whole batch, so a batch of silent nodes takes about one timeout,
        // not one per node.
        const qint64 left = m_options.connectTimeoutMs - timer.elapsed();
        if (index.isEmpty() || left <= 0 || m_stop)
            break;
        const int r = ::poll(fds.data(), nfds_t(fds.size()), int(left));
        // An interrupted poll leaves revents at zero, so the loop below settles nothing and the
        // wait resumes with the time left.
        if (r < 0 && errno != EINTR)
            break;
        if (m_stop)
            break;
        for (int k = 1; k < fds.size(); ++k) {
            if (!fds[k].revents)
                continue;
            Probe &p = batch[index[k - 1]];
            // A refused connection also wakes the poll, so SO_ERROR has to tell whether the
            // connect succeeded.
            int error = 0;
            socklen_t len = sizeof error;
            const bool ok = ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0
                            && (fds[k].revents & POLLOUT);
            p.result = ok ? 1 : 0;
        }
    }
    for (Probe &p : batch) {
        // Still unanswered at the deadline counts as offline.
        if (p.result < 0)
            p.result = 0;
        if (p.fd >= 0) {
            ::close(p.fd);
            p.fd = -1;
        }
    }
    return !m_stop;
}

void ConnMonitor::deliver(const QVector<Probe> &probes)
{
    // The changes are collected first and reported after m_nodeMutex is released, so the handler
    // may call insertNode or removeNode. It must not call registerMsgProcCB, which would lock the
    // non-recursive m_procMutex a second time on this thread.
    QVector<const Probe *> changed;
    {
        QMutexLocker lock(&m_nodeMutex);
        for (const Probe &p : probes) {
            auto it = m_nodes.find(p.ip);
            // A node removed or inserted again during the round is left for
            // the next round.
            if (it == m_nodes.end() || it->generation != p.generation || it->state == p.result)
                continue;
            // A new node at -1 differs from either result, so its first one is reported; a second
            // offline result finds 0 equal to 0 and stays silent.
            it->state = p.result;
            changed.append(&p);
        }
    }
    if (changed.isEmpty())
        return;
    QMutexLocker lock(&m_procMutex);
    for (const Probe *p : qAsConst(changed)) {
        if (m_stop || !m_proc)
            return;
        const QByteArray report = ConnMsg::makeOnline(p->result == 1);
        m_proc(p->ip.constData(), report.constData(), report.size(), m_user, m_reserved);
    }
}
