#pragma once

#include <QtGlobal>

class QAbstractSocket;

// When the system received the datagram a socket read last. A fake that reads
// on the test's thread reads late whenever that thread is busy or waits for
// the processor; it records this time instead, so intervals between the
// datagrams it records are those of their arrival.
class ArrivalClock
{
public:
    // From now on the system keeps the arrival time of what the socket gets.
    static void start(const QAbstractSocket &socket);
    // The arrival of the datagram read last on the steady clock
    // (std::chrono::steady_clock, in nanoseconds); the time of the call when
    // the system kept none.
    static qint64 steadyNs(const QAbstractSocket &socket);
};
