/*
 * Steps through the sub sources of one polling source on a timer in its own thread. Each step
 * copies the entry into the current record, signals it and starts the timer again for that entry's
 * dwell time.
 */
#include "scenes/sourcepollworker.h"

#include <cstring>

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include "app/utf8text.h"

SourcePollWorker::SourcePollWorker(QObject *parent) : PollThread(parent) {}

SourcePollWorker::~SourcePollWorker()
{
    // Ended here, while the list, the lock and the timer pointer that run() uses still exist.
    endThread();
}

void SourcePollWorker::setSourceId(const QString &id)
{
    m_source_id = id;
}

void SourcePollWorker::setSourceList(const QVector<SourceInfo> &list)
{
    // Position and log flag are set without the lock, as only the stopped thread uses them.
    m_position = 0;
    m_badDwellLogged = false;
    const QMutexLocker locker(&m_recordLock);
    std::memset(&m_current, 0, sizeof m_current);
    m_list = list;
}

int SourcePollWorker::getCurrentSource(SourceInfo *out) const
{
    const QMutexLocker locker(&m_recordLock);
    if (m_list.isEmpty() || !out)
        return 0;
    std::memcpy(out, &m_current, sizeof m_current);
    return 1;
}

void SourcePollWorker::run()
{
    m_timer = new QTimer;
    m_timer->setTimerType(Qt::PreciseTimer);
    // Direct, because this object belongs to the thread that created it; a queued call would run
    // doCallNext there.
    connect(m_timer, &QTimer::timeout, this, &SourcePollWorker::doCallNext, Qt::DirectConnection);
    m_timer->start(kFirstStepMs);
    exec();
    m_timer->stop();
    m_timer->disconnect();
    delete m_timer;
    m_timer = nullptr;
    qDebug() << "work poll task exit!!!!";
}

void SourcePollWorker::doCallNext()
{
    // Stopped as every dwell differs; with an empty list it stays stopped.
    m_timer->stop();
    // The list is replaced only while the thread is stopped, so this thread
    // reads it without the lock.
    if (m_list.isEmpty())
        return;
    if (m_position < 0 || m_position >= m_list.size())
        m_position = 0;
    const SourceInfo &entry = m_list.at(m_position);
    const int dwell = effectiveDwell(entry.time);
    if (dwell != entry.time && !m_badDwellLogged) {
        m_badDwellLogged = true;
        qWarning("polling source %s: %s has a dwell time of %d s, taken as %d s", qPrintable(m_source_id),
                 qPrintable(fieldText(entry.id)), entry.time, dwell);
    }
    {
        const QMutexLocker locker(&m_recordLock);
        std::memcpy(&m_current, &entry, sizeof m_current);
    }
    emit signalUpdateState(m_source_id, fieldText(entry.id));
    // Three entries run 0, 1, 2, 0.
    m_position = m_position < m_list.size() - 1 ? m_position + 1 : 0;
    m_timer->start(dwellMs(dwell));
}
