#include "sync/synctcpjsondataprocmanager.h"

#include <QMutexLocker>

namespace {
SyncTcpJsonDataProcManager *g_replacement = nullptr;
}

SyncTcpJsonDataProcManager::SyncTcpJsonDataProcManager(QObject *parent) : QObject(parent) {}

SyncTcpJsonDataProcManager *SyncTcpJsonDataProcManager::getInstance(QObject *parent)
{
    if (g_replacement)
        return g_replacement;
    static SyncTcpJsonDataProcManager *instance = new SyncTcpJsonDataProcManager(parent);
    return instance;
}

void SyncTcpJsonDataProcManager::setInstance(SyncTcpJsonDataProcManager *manager)
{
    g_replacement = manager;
}

bool SyncTcpJsonDataProcManager::sendCmdToAll(const QJsonObject &cmd)
{
    QMutexLocker lock(&m_hostMutex);
    for (auto it = m_hostQueues.begin(); it != m_hostQueues.end(); ++it)
        it.value().enqueue(cmd);
    return true;
}

int SyncTcpJsonDataProcManager::nodeCount() const
{
    QMutexLocker lock(&m_hostMutex);
    return m_hostQueues.size();
}
