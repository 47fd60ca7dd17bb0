#include "tests/support/recordingsyncmanager.h"

RecordingSyncManager::RecordingSyncManager() = default;

RecordingSyncManager::~RecordingSyncManager()
{
    if (m_installed && SyncTcpJsonDataProcManager::getInstance() == this)
        SyncTcpJsonDataProcManager::setInstance(nullptr);
}

void RecordingSyncManager::install()
{
    SyncTcpJsonDataProcManager::setInstance(this);
    m_installed = true;
}

bool RecordingSyncManager::sendCmdToAll(const QJsonObject &cmd)
{
    commands.append(cmd);
    return true;
}
