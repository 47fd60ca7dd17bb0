#pragma once

#include <QAtomicInteger>

// What a datagram server has handed to its owner's thread and the owner has
// not consumed yet. Shared by the receiving worker (which adds) and the owner
// (which takes off), so that a flood cannot pile up queued events without end.
struct DatagramBudget
{
    QAtomicInteger<int> datagrams{0};
    QAtomicInteger<qint64> bytes{0};
};
