#include "tests/support/arrivalclock.h"

#include <ctime>

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <QAbstractSocket>

namespace {
bool lastStamp(const QAbstractSocket &socket, timespec *stamp)
{
    const qintptr fd = socket.socketDescriptor();
    return fd >= 0 && ::ioctl(int(fd), SIOCGSTAMPNS, stamp) == 0;
}

qint64 ns(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

void ArrivalClock::start(const QAbstractSocket &socket)
{
    // The first ask switches the stamps on; before any datagram it has none
    // to give.
    timespec stamp {};
    lastStamp(socket, &stamp);
}

qint64 ArrivalClock::steadyNs(const QAbstractSocket &socket)
{
    // The system stamps on its real-time clock: the datagram's age, taken on
    // that clock, moves it to the steady one.
    timespec stamp {};
    const bool stamped = lastStamp(socket, &stamp);
    timespec real {};
    timespec steady {};
    ::clock_gettime(CLOCK_REALTIME, &real);
    ::clock_gettime(CLOCK_MONOTONIC, &steady);
    const qint64 age = stamped ? qMax<qint64>(ns(real) - ns(stamp), 0) : 0;
    return ns(steady) - age;
}
