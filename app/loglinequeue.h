#pragma once

#include <mutex>

#include <QStringList>

// The bounded queue of log lines between the threads that log and the
// forwarding worker: a line posted while more than 500 wait is dropped, so
// at most 501 wait and the thread that logs never waits for the network.
class LogLineQueue
{
public:
    static constexpr int kMaxWaitingLines = 501;

    explicit LogLineQueue(int capacity = kMaxWaitingLines);

    // False when the line was dropped. *wasEmpty tells whether the queue was
    // empty before, that is, whether the worker needs waking.
    bool push(const QString &line, bool *wasEmpty = nullptr);
    // Every waiting line, oldest first.
    QStringList takeAll();
    int size() const;
    quint64 droppedCount() const;

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
    const int m_capacity;
    quint64 m_dropped = 0;
};
