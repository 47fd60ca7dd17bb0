/*
 * Frames pass from enqueue, which may run on another thread, through m_queue to doWork, which
 * writes them one at a time to the connection. The mutex guards the queue and the count of waiting
 * keep-alives, and m_wake ends an idle wait early. Nothing here opens the connection: doWork waits
 * until it is up.
 */
#include "sync/synctcpsendwork.h"

#include <QMutexLocker>

#include "sync/syncconnection.h"

SyncTCPSendWork::SyncTCPSendWork(SyncConnection *connection) : m_connection(connection) {}

bool SyncTCPSendWork::enqueue(const QByteArray &frame, bool keepAlive)
{
    {
        QMutexLocker lock(&m_mutex);
        if (keepAlive && m_keepAlivesWaiting > 0)
            return true;
        // Tested before the append, so with the limit of 200 the queue can grow to 201 frames.
        if (m_queue.size() <= kQueueLimit) {
            SyncSendItem item;
            item.length = frame.size();
            item.bytes = frame;
            item.keepAlive = keepAlive;
            m_queue.append(item);
            if (keepAlive)
                ++m_keepAlivesWaiting;
            m_wake.wakeAll();
            return true;
        }
    }
    emit signalBufferFull();
    return false;
}

int SyncTCPSendWork::queueSize() const
{
    QMutexLocker lock(&m_mutex);
    return m_queue.size();
}

void SyncTCPSendWork::stop()
{
    QMutexLocker lock(&m_mutex);
    m_stopped = true;
    m_running = false;
    m_wake.wakeAll();
}

void SyncTCPSendWork::doWork()
{
    QMutexLocker lock(&m_mutex);
    // A stop that came before doWork began must win; setting m_running below would undo it.
    if (m_stopped)
        return;
    m_running = true;
    while (m_running) {
        if (m_queue.isEmpty() || !m_connection->isConnected()) {
            m_wake.wait(&m_mutex, kIdleWaitMs);
            continue;
        }
        const SyncSendItem item = m_queue.takeFirst();
        if (item.keepAlive)
            --m_keepAlivesWaiting;
        // The write can take long, so enqueue and stop must not have to wait for it.
        lock.unlock();
        const bool sent = item.length < 1 || m_connection->sendAll(item.bytes, m_running);
        lock.relock();
        if (!sent) {
            m_queue.prepend(item);
            if (item.keepAlive)
                ++m_keepAlivesWaiting;
        }
    }
}
