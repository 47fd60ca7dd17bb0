#pragma once

#include <QJsonObject>
#include <QList>

#include "sync/synctcpjsondataprocmanager.h"

// Stands in for the synchronisation manager while it lives (after install()):
// records every command it is asked to send to the management nodes.
class RecordingSyncManager : public SyncTcpJsonDataProcManager
{
    Q_OBJECT
public:
    RecordingSyncManager();
    ~RecordingSyncManager() override;

    void install();

    bool sendCmdToAll(const QJsonObject &cmd) override;
    // Records the command as one peer would get it.
    bool sendWallCmd(QJsonObject &cmd, int wallId, int wallType, const QString &outputIp) override;

    QList<QJsonObject> commands;
    QList<QJsonObject> wallCommands;

private:
    bool m_installed = false;
};
