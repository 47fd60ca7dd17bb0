/*
 * Takes the place of the synchronisation manager and stores commands where a test can read them,
 * reporting success for each.
 */
#include "tests/support/recordingsyncmanager.h"

RecordingSyncManager::RecordingSyncManager() = default;

RecordingSyncManager::~RecordingSyncManager()
{
    // A manager installed after this one is left in place.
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

bool RecordingSyncManager::sendWallCmd(QJsonObject &cmd, int wallId, int wallType, const QString &outputIp)
{
    // The identity goes into a copy, so the caller's command stays unchanged.
    QJsonObject sent = cmd;
    addWallIdentity(sent, wallId, wallType, outputIp);
    wallCommands.append(sent);
    return true;
}
