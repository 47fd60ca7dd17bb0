#include "deviceconfig/pollpowermanager.h"

PollPowerManager *PollPowerManager::getInstance()
{
    static PollPowerManager *instance = new PollPowerManager;
    return instance;
}

PollPowerManager::~PollPowerManager()
{
    quit();
    wait();
}

void PollPowerManager::startPolling()
{
    if (m_started)
        return;
    m_started = true;
    start(QThread::InheritPriority);
}

void PollPowerManager::run()
{
    exec();
}
