#include "deviceconfig/pollpowermanager.h"

#include <QCoreApplication>
#include <QMutexLocker>

PollPowerManager *PollPowerManager::getInstance()
{
    static PollPowerManager *instance = new PollPowerManager;
    return instance;
}

PollPowerManager::PollPowerManager() = default;

PollPowerManager::~PollPowerManager()
{
    quit();
    wait();
}

void PollPowerManager::setClock(PowerPlanWorker::Clock clock)
{
    QMutexLocker lock(&m_mutex);
    m_clock = std::move(clock);
}

void PollPowerManager::setCheckInterval(int intervalMs)
{
    QMutexLocker lock(&m_mutex);
    m_intervalMs = intervalMs;
}

void PollPowerManager::startWork()
{
    if (m_started)
        return;
    m_started = true;
    // However the application ends, the checker does not outlive its loop.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &QThread::quit, Qt::DirectConnection);
    start(QThread::InheritPriority);
}

void PollPowerManager::run()
{
    PowerPlanWorker::Clock clock;
    int intervalMs = 0;
    {
        QMutexLocker lock(&m_mutex);
        clock = m_clock;
        intervalMs = m_intervalMs;
    }
    // Made here, so that the worker, its socket and its timer belong to this
    // thread and go with it.
    PowerPlanWorker worker(clock, intervalMs);
    connect(&worker, &PowerPlanWorker::signalCheckDone, this, &PollPowerManager::signalCheckDone,
            Qt::DirectConnection);
    worker.start();
    exec();
}
