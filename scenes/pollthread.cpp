#include "scenes/pollthread.h"

#include <algorithm>
#include <climits>

PollThread::PollThread(QObject *parent) : QThread(parent) {}

PollThread::~PollThread()
{
    endThread();
}

void PollThread::endThread()
{
    if (isRunning() || !isFinished()) {
        quit();
        wait();
    }
}

void PollThread::setSecondMs(int ms)
{
    m_secondMs = std::max(1, ms);
}

void PollThread::startPoll()
{
    if (m_running != 0)
        return;
    start(QThread::InheritPriority);
    m_running = 1;
}

void PollThread::stopPoll()
{
    if (m_running != 1)
        return;
    // A quit that comes before the thread has entered its loop still ends
    // it: the loop then returns at once.
    quit();
    wait();
    m_running = 0;
}

int PollThread::effectiveDwell(int storedSeconds)
{
    return storedSeconds > 0 ? storedSeconds : kDefaultDwellSeconds;
}

int PollThread::dwellMs(int dwellSeconds) const
{
    const qint64 ms = static_cast<qint64>(dwellSeconds) * m_secondMs;
    return static_cast<int>(std::min<qint64>(ms, INT_MAX));
}
