/*
 * Runs a thread that passes queued or generated reports to one registered handler. report() and
 * startFlood() change state under m_mutex and wake the thread, which takes the whole queue,
 * releases that mutex and then calls the handler under m_procMutex. The two locks keep queueing
 * and node changes possible while a handler runs. Factories set by install() or installShared()
 * decide whether callers get the monitor itself or a forwarding object, and file-level counters
 * record how many were made and destroyed.
 */
#include "tests/support/scriptedconnmoudle.h"

#include <QMutexLocker>

namespace {
std::atomic<ScriptedConnMoudle *> g_current {nullptr};
std::atomic<int> g_made {0};
std::atomic<int> g_destroyed {0};
std::unique_ptr<ScriptedConnMoudle> g_shared;

// What Instance() hands out while a shared monitor is installed.
class StandIn : public ConnMoudle
{
public:
    // Counting here makes made() and destroyed() follow the forwarding objects in shared mode. The
    // target is not owned and must outlive this object.
    explicit StandIn(ScriptedConnMoudle *target) : m_target(target) { ++g_made; }
    ~StandIn() override { ++g_destroyed; }
    void registerMsgProcCB(MsgProc proc, void *user, void *reserved) override
    {
        m_target->registerMsgProcCB(proc, user, reserved);
    }
    int insertNode(const char *ip, int port, int mode) override { return m_target->insertNode(ip, port, mode); }
    int removeNode(const char *ip) override { return m_target->removeNode(ip); }
    bool reportsSysInfo() const override { return m_target->reportsSysInfo(); }

private:
    ScriptedConnMoudle *m_target;
};
} // namespace

void ScriptedConnMoudle::install(bool reportsSysInfo)
{
    g_made = 0;
    g_destroyed = 0;
    ConnMoudle::setFactory([reportsSysInfo] { return new ScriptedConnMoudle(reportsSysInfo); });
}

void ScriptedConnMoudle::installShared(bool reportsSysInfo)
{
    g_shared.reset(new ScriptedConnMoudle(reportsSysInfo));
    // Zeroed after the shared monitor is built, because its constructor may already have counted
    // itself, and replacing an earlier one counts a destruction.
    g_made = 0;
    g_destroyed = 0;
    ScriptedConnMoudle *target = g_shared.get();
    ConnMoudle::setFactory([target] { return new StandIn(target); });
}

void ScriptedConnMoudle::uninstall()
{
    // The forwarding object goes first, since it holds a plain pointer to the shared monitor freed
    // below.
    ConnMoudle::Destroy();
    ConnMoudle::setFactory(nullptr);
    g_shared.reset();
}

ScriptedConnMoudle *ScriptedConnMoudle::current()
{
    return g_current;
}

int ScriptedConnMoudle::made()
{
    return g_made;
}

int ScriptedConnMoudle::destroyed()
{
    return g_destroyed;
}

ScriptedConnMoudle::ScriptedConnMoudle(bool reportsSysInfo) : m_reportsSysInfo(reportsSysInfo)
{
    if (!g_shared)
        ++g_made;
    g_current = this;
    // Started last, when the members that run() reads have been initialised.
    m_thread = std::thread([this] { run(); });
}

ScriptedConnMoudle::~ScriptedConnMoudle()
{
    {
        // The flag is set under the mutex, so the thread can't miss the wake-up between testing it
        // and going to sleep. The block ends before join(), as run() needs the mutex to leave.
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    m_thread.join();
    // Clears the current pointer only if it still names this monitor; one made later stays
    // current. The exchange overwrites its first argument on failure, hence the local copy.
    ScriptedConnMoudle *self = this;
    g_current.compare_exchange_strong(self, nullptr);
    if (g_shared.get() != this)
        ++g_destroyed;
}

void ScriptedConnMoudle::registerMsgProcCB(MsgProc proc, void *user, void *reserved)
{
    // run() holds this mutex during a call, so once this method returns the old handler and its
    // user pointer are no longer in use. Calling it from inside the handler would deadlock.
    QMutexLocker lock(&m_procMutex);
    m_proc = proc;
    m_user = user;
    m_reserved = reserved;
    m_hasHandler = proc != nullptr;
}

int ScriptedConnMoudle::insertNode(const char *ip, int port, int mode)
{
    if (!ip)
        return -1;
    QMutexLocker lock(&m_mutex);
    // Each call is recorded, but an address is listed as a node once: inserting the same one twice
    // gives two records and one node.
    m_inserted.append(Insert{QString::fromLatin1(ip), port, mode});
    if (!m_nodes.contains(QString::fromLatin1(ip)))
        m_nodes.append(QString::fromLatin1(ip));
    return 0;
}

int ScriptedConnMoudle::removeNode(const char *ip)
{
    if (!ip)
        return -1;
    QMutexLocker lock(&m_mutex);
    // Recorded even when the address is not a node, in which case the result is -1.
    m_removed.append(QString::fromLatin1(ip));
    return m_nodes.removeAll(QString::fromLatin1(ip)) > 0 ? 0 : -1;
}

QList<ScriptedConnMoudle::Insert> ScriptedConnMoudle::inserted() const
{
    QMutexLocker lock(&m_mutex);
    return m_inserted;
}

QStringList ScriptedConnMoudle::removed() const
{
    QMutexLocker lock(&m_mutex);
    return m_removed;
}

QStringList ScriptedConnMoudle::nodes() const
{
    QMutexLocker lock(&m_mutex);
    return m_nodes;
}

bool ScriptedConnMoudle::hasHandler() const
{
    return m_hasHandler;
}

void ScriptedConnMoudle::report(const QString &ip, const QByteArray &msg)
{
    QMutexLocker lock(&m_mutex);
    m_queue.append({ip, msg});
    m_wake.wakeAll();
}

void ScriptedConnMoudle::waitDelivered()
{
    QMutexLocker lock(&m_mutex);
    // An empty queue is not enough: the thread may have taken the reports and still be delivering
    // them, which m_busy shows.
    while (!m_queue.isEmpty() || m_busy)
        m_idle.wait(&m_mutex);
}

void ScriptedConnMoudle::startFlood()
{
    QMutexLocker lock(&m_mutex);
    m_flood = true;
    m_wake.wakeAll();
}

void ScriptedConnMoudle::stopFlood()
{
    QMutexLocker lock(&m_mutex);
    m_flood = false;
}

void ScriptedConnMoudle::run()
{
    DEV_SysInfo figures;
    for (int i = 0; i < 10; ++i)
        figures.values[i] = 1000 + i;
    int turn = 0;
    for (;;) {
        QList<QPair<QString, QByteArray>> batch;
        {
            QMutexLocker lock(&m_mutex);
            while (!m_stop && m_queue.isEmpty() && !m_flood) {
                m_idle.wakeAll();
                m_wake.wait(&m_mutex);
            }
            if (m_stop) {
                m_idle.wakeAll();
                return;
            }
            // Takes all waiting reports at once; those queued during delivery wait for the next
            // pass.
            batch.swap(m_queue);
            if (m_flood) {
                // The counter starts at 0 and runs on across passes, so a single node gets
                // figures, then offline, then figures again.
                for (const QString &ip : qAsConst(m_nodes))
                    batch.append({ip, (turn++ % 2) ? ConnMsg::makeOnline(false) : ConnMsg::makeSysInfo(figures)});
            }
            m_busy = true;
            ++m_passes;
        }
        for (const auto &r : qAsConst(batch)) {
            const QByteArray ip = r.first.toLatin1();
            // Locked anew for each report, so a handler can be replaced between two of them.
            // Without a handler the report is dropped and not counted.
            QMutexLocker lock(&m_procMutex);
            if (m_proc) {
                m_proc(ip.constData(), r.second.constData(), r.second.size(), m_user, m_reserved);
                ++m_delivered;
            }
        }
        QMutexLocker lock(&m_mutex);
        m_busy = false;
        if (m_queue.isEmpty())
            m_idle.wakeAll();
    }
}
