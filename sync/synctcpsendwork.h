#pragma once

#include <atomic>

#include <QList>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include "sync/syncsenditem.h"

class SyncConnection;

// The send worker of a peer's command channel: writes the queued frames in
// order while the shared connection is up. It waits on its queue rather
// than polling it. A frame whose write fails stays first in the queue and
// goes out whole on the next connection.
class SyncTCPSendWork : public QObject
{
    Q_OBJECT
public:
    // More frames than this waiting: the new one is dropped.
    static constexpr int kQueueLimit = 200;
    // How long the worker waits for the connection before looking again.
    static constexpr int kIdleWaitMs = 200;

    explicit SyncTCPSendWork(SyncConnection *connection);

    // Any thread. Queues the frame; false when it was dropped because the
    // queue was full (signalBufferFull is emitted then). A keep-alive is not
    // queued while another one still waits (true all the same).
    bool enqueue(const QByteArray &frame, bool keepAlive = false);
    int queueSize() const;
    // Ends doWork soon; safe from any thread.
    void stop();

public slots:
    void doWork();

signals:
    void signalBufferFull();

private:
    SyncConnection *m_connection;
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    QList<SyncSendItem> m_queue;
    int m_keepAlivesWaiting = 0;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopped{false};
};
