/*
 * Sends device searches to a set of node addresses and tracks who answered in the current round.
 * The timer only emits signalTimeOut; the owner reads the answers first and then calls sendProbes,
 * which clears them.
 */
#include "wallnodes/nodeonlinecontroller.h"

#include <QTimer>

#include "net/udpsearchthread.h"
#include "wallnodes/nodecommandsender.h"

NodeOnlineController::NodeOnlineController(QObject *parent) : QObject(parent), m_search(new UdpSearchThread)
{
    connect(m_search.get(),
            QOverload<const QString &, const QString &, int, int>::of(&UdpSearchThread::signalGetNode), this,
            &NodeOnlineController::signalGetNode);
}

NodeOnlineController::~NodeOnlineController()
{
    if (m_timer)
        m_timer->stop();
    disconnect(m_search.get(), nullptr, this, nullptr);
    // A QThread must not be destroyed while it runs, and the socket is closed only after the
    // thread has ended.
    if (m_search->isRunning()) {
        m_search->quit();
        m_search->wait();
    }
    m_search->closeSocket();
}

void NodeOnlineController::addProbe(const QString &ip)
{
    if (m_probeSet.contains(ip))
        return;
    m_probeSet.insert(ip);
    m_probes.append(ip);
    // Stored addresses come from other installations too: a group or
    // broadcast address would ask every device on the LAN.
    if (isNodeCommandAddress(ip))
        m_targets.append(ip.toLatin1());
}

void NodeOnlineController::sendProbes()
{
    m_answered.clear();
    for (const QByteArray &ip : qAsConst(m_targets))
        m_search->findDevice(ip.constData());
}

void NodeOnlineController::start()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &NodeOnlineController::signalTimeOut);
    }
    // Calling this again restarts the period; the first timeout comes one full interval later.
    m_timer->start(m_intervalMs);
}

void NodeOnlineController::setInterval(int ms)
{
    m_intervalMs = ms;
    // Before the first start there is no timer yet, and start picks up the stored value.
    if (m_timer)
        m_timer->setInterval(ms);
}

bool NodeOnlineController::isRunning() const
{
    return m_timer && m_timer->isActive();
}
