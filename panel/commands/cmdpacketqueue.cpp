/*
 * Passes packets from buttons to a worker in the order they were added, under one mutex. Adding
 * never waits for room, while taking waits up to a deadline.
 */
#include "panel/commands/cmdpacketqueue.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMutexLocker>

bool CmdPacketQueue::addPacket(const CmdCommonStatusPacket &packet)
{
    QMutexLocker lock(&m_mutex);
    // With 256 packets waiting, the next is refused and the older ones are kept.
    if (m_packets.size() >= kMaxPackets) {
        if (!m_warned)
            qWarning().noquote() << QStringLiteral("Status packet queue full (%1): packets dropped").arg(kMaxPackets);
        m_warned = true;
        return false;
    }
    m_warned = false;
    m_packets.append(packet);
    m_condition.wakeOne();
    return true;
}

bool CmdPacketQueue::takePacket(CmdCommonStatusPacket *packet, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_packets.isEmpty()) {
        // A wake-up does not promise a packet, since another taker may have been quicker; the loop
        // then waits for what is left of the deadline.
        if (!m_condition.wait(&m_mutex, deadline))
            break;
    }
    // Checked again because a packet may have arrived just as the wait timed out.
    if (m_packets.isEmpty())
        return false;
    *packet = m_packets.takeFirst();
    return true;
}

int CmdPacketQueue::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_packets.size();
}
