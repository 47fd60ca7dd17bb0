/*
 * Hands lines from the logging threads to a consumer through a mutex-guarded list that refuses new
 * lines at capacity and counts them.
 */
#include "app/loglinequeue.h"

LogLineQueue::LogLineQueue(int capacity) : m_capacity(capacity)
{
}

bool LogLineQueue::push(const QString &line, bool *wasEmpty)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (wasEmpty)
        *wasEmpty = m_lines.isEmpty();
    if (m_lines.size() >= m_capacity) {
        ++m_dropped;
        return false;
    }
    m_lines.append(line);
    return true;
}

QStringList LogLineQueue::takeAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList lines;
    // The swap empties the queue under the lock, so the next push reports wasEmpty as true.
    lines.swap(m_lines);
    return lines;
}

int LogLineQueue::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

quint64 LogLineQueue::droppedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}
