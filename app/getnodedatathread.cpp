/*
 * Probes management nodes on a worker thread: onStart gathers the valid addresses and starts a
 * round, and run tries a TCP connection to each address in turn, emitting one result per node. The
 * address list is shared under m_mutex; the busy flag, port and timeout are atomics, so they can
 * change during a round.
 */
#include "app/getnodedatathread.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpSocket>

#include "app/globalsettings.h"
#include "app/iphelpers.h"

GetNodeDataThread::GetNodeDataThread(QObject *parent) : QThread(parent) {}

GetNodeDataThread::~GetNodeDataThread()
{
    // The flag is looked at between nodes, so the wait can last as long as one connection attempt.
    requestInterruption();
    quit();
    wait();
}

QStringList GetNodeDataThread::nodeAddresses() const
{
    QMutexLocker lock(&m_mutex);
    return m_nodeList;
}

void GetNodeDataThread::onStart()
{
    const GlobalSettings *settings = GlobalSettings::current();
    const QString managerIp = settings ? settings->managerIp() : QString();
    const QStringList parts = managerIp.split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool any = false;
    {
        QMutexLocker lock(&m_mutex);
        for (const QString &part : parts) {
            if (isValidIp(part))
                m_nodeList.append(part);
        }
        any = !m_nodeList.isEmpty();
    }
    if (any && !m_busy.load() && !isRunning()) {
        m_busy = true;
        start(QThread::InheritPriority);
    }
}

void GetNodeDataThread::run()
{
    emit loadDataStart();
    // Works on a copy, so the mutex is not held while connecting.
    const QStringList nodes = nodeAddresses();
    for (const QString &ip : nodes) {
        if (isInterruptionRequested())
            break;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress(ip), m_port.load());
        const bool online = socket.waitForConnected(m_connectTimeoutMs.load());
        socket.abort();
        emit loadDataProcess(ip + (online ? QStringLiteral(" online") : QStringLiteral(" offline")));
    }
    m_busy = false;
    emit loadDataFinish();
}
