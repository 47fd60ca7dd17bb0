/*
 * Runs one thread that sends queued command lists in turn. addCmdList appends under the mutex and
 * wakes the thread; run takes the oldest list and gives it to a CmdListSender, which calls back
 * into pause for its waits and to learn of a stop. The queue wait and the pauses share one
 * condition, so clearing m_running and waking it ends either.
 */
#include "panel/commands/cmdmessageclient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "panel/commands/cmdlistsender.h"

namespace {
CmdMessageClient *g_instance = nullptr;

void deleteInstance()
{
    delete g_instance;
    g_instance = nullptr;
}
} // namespace

CmdMessageClient *CmdMessageClient::getInstance()
{
    if (!g_instance) {
        g_instance = new CmdMessageClient;
        // Runs when the application object is destroyed, so the thread is joined before static
        // objects go.
        qAddPostRoutine(deleteInstance);
    }
    return g_instance;
}

CmdMessageClient::CmdMessageClient(QObject *parent) : QThread(parent)
{
    registerCmdMessageTypes();
    // The sender thread reads the multi-network-card setting when it binds a
    // socket; both objects are made here, on the GUI thread.
    GlobalData::getInstance();
    UIData::getInstance();
    start();
}

CmdMessageClient::~CmdMessageClient()
{
    {
        QMutexLocker lock(&m_mutex);
        m_running = false;
        m_cmdQueue.clear();
        m_condition.wakeAll();
    }
    // Outside the lock, because the thread needs the mutex to leave its wait. It must have ended
    // before the members it uses are destroyed.
    wait();
}

void CmdMessageClient::addCmdList(const QVector<CmdMessageNode> &list)
{
    QMutexLocker lock(&m_mutex);
    m_cmdQueue.append(list);
    m_condition.wakeAll();
}

int CmdMessageClient::queuedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_cmdQueue.size();
}

void CmdMessageClient::run()
{
    // Made inside run so that its sockets are created and used in this thread.
    CmdListSender sender([this](int ms) { return pause(ms); });
    QVector<CmdMessageNode> list;
    while (takeList(&list)) {
        if (!sender.send(list))
            break;
    }
}

bool CmdMessageClient::takeList(QVector<CmdMessageNode> *list)
{
    QMutexLocker lock(&m_mutex);
    while (m_running && m_cmdQueue.isEmpty())
        m_condition.wait(&m_mutex);
    if (!m_running)
        return false;
    *list = m_cmdQueue.takeFirst();
    return true;
}

bool CmdMessageClient::pause(int ms)
{
    if (ms <= 0)
        return m_running;
    QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QMutexLocker lock(&m_mutex);
    // addCmdList wakes the same condition, so the loop goes back to waiting for the rest of the
    // same deadline.
    while (m_running && !deadline.hasExpired())
        m_condition.wait(&m_mutex, deadline);
    return m_running;
}
