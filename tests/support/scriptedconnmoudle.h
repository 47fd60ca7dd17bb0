#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <thread>

#include "net/connmoudle.h"

// A connection monitor for tests that reports what the test scripts, from a
// thread of its own, as the closed library did (online flags and system
// figures). install() makes ConnMoudle::Instance() create one; current() is
// the one alive. It keeps the interface's promise: replacing the handler
// waits for a call under way.
//
// installShared() makes one monitor that outlives ConnMoudle::Destroy():
// Instance() hands out stand-ins that forward to it, and Destroy() deletes
// only the stand-in, so the monitor goes on reporting to whatever handler is
// still registered, as a library whose release does not wait for its
// threads would.
class ScriptedConnMoudle : public ConnMoudle
{
public:
    // Until uninstall(), Instance() makes scripted monitors.
    static void install(bool reportsSysInfo = true);
    static void installShared(bool reportsSysInfo = true);
    static void uninstall();
    static ScriptedConnMoudle *current();
    // Monitors made and destroyed since install().
    static int made();
    static int destroyed();

    ScriptedConnMoudle(bool reportsSysInfo);
    ~ScriptedConnMoudle() override;

    void registerMsgProcCB(MsgProc proc, void *user, void *reserved) override;
    int insertNode(const char *ip, int port, int mode) override;
    int removeNode(const char *ip) override;
    bool reportsSysInfo() const override { return m_reportsSysInfo; }

    struct Insert
    {
        QString ip;
        int port;
        int mode;
    };
    QList<Insert> inserted() const;
    QStringList removed() const;
    QStringList nodes() const;
    bool hasHandler() const;

    // Queues a report for the monitor's thread; false without a handler.
    void report(const QString &ip, const QByteArray &msg);
    void reportOnline(const QString &ip, bool online) { report(ip, ConnMsg::makeOnline(online)); }
    void reportSysInfo(const QString &ip, const DEV_SysInfo &info) { report(ip, ConnMsg::makeSysInfo(info)); }
    // Blocks until every queued report went to the handler (or was dropped
    // for want of one).
    void waitDelivered();
    int delivered() const { return m_delivered; }
    // Passes of the reporting thread (flood passes included).
    int passes() const { return m_passes; }

    // Reports without pause for every node, figures and offline in turn,
    // until stopFlood() or destruction.
    void startFlood();
    void stopFlood();

private:
    void run();

    bool m_reportsSysInfo;
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    QList<QPair<QString, QByteArray>> m_queue;
    QList<Insert> m_inserted;
    QStringList m_removed;
    QStringList m_nodes;
    bool m_busy = false;
    bool m_flood = false;
    bool m_stop = false;
    // Held while the handler runs.
    QMutex m_procMutex;
    MsgProc m_proc = nullptr;
    void *m_user = nullptr;
    void *m_reserved = nullptr;
    std::atomic<bool> m_hasHandler {false};
    std::atomic<int> m_delivered {0};
    std::atomic<int> m_passes {0};
    std::thread m_thread;
};
