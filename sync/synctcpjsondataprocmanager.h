#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QQueue>
#include <QString>

// The process-wide channel to the management nodes: commands performed here
// are queued for every node it knows, so that the nodes mirror them. It knows
// no node yet, so nothing is sent; the node connections come with the peer
// synchronisation. Its constructor starts nothing, so a test can stand in
// for it (setInstance).
class SyncTcpJsonDataProcManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call (callers pass null) and kept for the run.
    static SyncTcpJsonDataProcManager *getInstance(QObject *parent = nullptr);

    // Queues the command ({"cmd": ...}) unchanged on the connection of every
    // known node. True in every case, also when no node is known (then
    // nothing is sent): the caller does not learn whether a node received it.
    virtual bool sendCmdToAll(const QJsonObject &cmd);

    // How many nodes the manager knows.
    int nodeCount() const;

    // Makes getInstance return another manager until called again with null
    // (tests install a recorder this way). Not owned.
    static void setInstance(SyncTcpJsonDataProcManager *manager);

protected:
    explicit SyncTcpJsonDataProcManager(QObject *parent = nullptr);

private:
    mutable QMutex m_hostMutex;
    // Per node address: the commands waiting for its connection.
    QHash<QString, QQueue<QJsonObject>> m_hostQueues;
};
