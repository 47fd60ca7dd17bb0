/*
 * Strikes each answering node off the pending list under one mutex, so one start gives Finished at
 * most once, to the call that removes the last node.
 */
#include "walleditor/backgrounduploadtracker.h"

#include <QMutexLocker>

void BackgroundUploadTracker::start(const QStringList &ips)
{
    QMutexLocker lock(&m_mutex);
    m_pending = ips;
    m_failed.clear();
}

BackgroundUploadTracker::Outcome BackgroundUploadTracker::result(const QString &ip, bool ok)
{
    QMutexLocker lock(&m_mutex);
    // Lookup and removal share one lock, so two threads bringing the result of a node listed once
    // cannot both count it.
    const int i = m_pending.indexOf(ip);
    if (i < 0)
        return NotPending;
    m_pending.removeAt(i);
    if (!ok)
        m_failed.append(ip);
    return m_pending.isEmpty() ? Finished : Waiting;
}

bool BackgroundUploadTracker::isWaiting() const
{
    QMutexLocker lock(&m_mutex);
    return !m_pending.isEmpty();
}

QStringList BackgroundUploadTracker::pending() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

QStringList BackgroundUploadTracker::failed() const
{
    QMutexLocker lock(&m_mutex);
    return m_failed;
}
