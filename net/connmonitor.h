#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QVector>

#include <atomic>
#include <memory>

#include "net/connmoudle.h"

class QThread;

// The built-in connection monitor. What the device side of port 9722 speaks
// is not known, so the monitor reports only what it can observe for itself:
// a node is online while a TCP connection to its port can be opened. Each
// round opens one connection per node (many in parallel), closes it again at
// once and reports the nodes whose state changed, a newly watched node always.
// It cannot observe memory, CPU or traffic figures and never reports them.
class ConnMonitor : public ConnMoudle
{
public:
    struct Options
    {
        int intervalMs = 5000;       // from the end of one round to the next
        int connectTimeoutMs = 2000; // a connection not open by then is offline
        int maxParallel = 256;       // connections under way at once
    };

    ConnMonitor();
    explicit ConnMonitor(const Options &options);
    ~ConnMonitor() override;

    void registerMsgProcCB(MsgProc proc, void *user, void *reserved) override;
    int insertNode(const char *ip, int port, int mode) override;
    int removeNode(const char *ip) override;
    bool reportsSysInfo() const override { return false; }

    int nodeCount() const;
    // Rounds completed since construction.
    int rounds() const { return m_rounds; }

private:
    struct Node
    {
        int port = 0;
        QByteArray local; // the interface to connect from; empty: any
        int state = -1; // -1 not probed yet, 0 offline, 1 online
        quint64 generation = 0;
    };
    struct Probe
    {
        QByteArray ip;
        int port = 0;
        QByteArray local;
        quint64 generation = 0;
        int fd = -1;
        int result = -1; // -1 under way, 0 offline, 1 online
    };

    void run();
    // False when the monitor is stopping.
    bool probeBatch(QVector<Probe> &batch);
    void deliver(const QVector<Probe> &probes);
    static void post(int eventFd);
    // Waits up to `ms` for a wake; false when stopping.
    bool sleepFor(int ms);

    Options m_options;
    mutable QMutex m_nodeMutex;
    QHash<QByteArray, Node> m_nodes;
    quint64 m_nextGeneration = 1;

    // Held while the handler runs, so that replacing it waits for a call
    // under way.
    QMutex m_procMutex;
    MsgProc m_proc = nullptr;
    void *m_user = nullptr;
    void *m_reserved = nullptr;

    int m_wakeFd = -1; // inserted nodes cut the pause between rounds short
    int m_stopFd = -1; // the destructor ends a round under way at once
    std::atomic<bool> m_stop {false};
    std::atomic<int> m_rounds {0};
    std::unique_ptr<QThread> m_thread;
};
