#pragma once

#include <QList>
#include <QMutex>
#include <QWaitCondition>

#include "panel/commands/cmdcommonstatuspacket.h"

// The bounded queue between common-status buttons and the worker that takes
// their packets. Any thread may add and take.
class CmdPacketQueue
{
public:
    // Beyond this, new packets are dropped: a worker that has stopped taking
    // them must not let the queue grow without end.
    static constexpr int kMaxPackets = 256;

    // Queues a copy and wakes one waiting taker. False when the queue is full
    // (the packet is dropped, with one warning until there is room again).
    bool addPacket(const CmdCommonStatusPacket &packet);
    // The oldest packet, waiting up to timeoutMs for one; false when none came.
    bool takePacket(CmdCommonStatusPacket *packet, int timeoutMs);
    int size() const;

private:
    mutable QMutex m_mutex;
    QWaitCondition m_condition;
    QList<CmdCommonStatusPacket> m_packets;
    bool m_warned = false;
};
