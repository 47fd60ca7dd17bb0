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

    QList<QJsonObject> commands;

private:
    bool m_installed = false;
};
