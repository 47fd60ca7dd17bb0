#pragma once

#include <functional>

#include <QtGlobal>

// Keeps a wall's scene calls apart: one at a time, and none within
// kMinSpacingMs of the last one accepted. Measured on a monotonic clock, so
// setting the system clock neither blocks calls nor lets a burst through;
// the first call is never refused for being early. The clock can be
// replaced so that tests step it by hand.
class SceneCallGuard
{
public:
    using Clock = std::function<qint64()>;
    static constexpr int kMinSpacingMs = 300;

    SceneCallGuard();
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // True, and busy from now, when a call may run.
    bool tryBegin();
    void end() { m_busy = false; }
    bool busy() const { return m_busy; }
    // The clock reading of the last accepted call; -1 before the first.
    qint64 lastCallMs() const { return m_lastMs; }

private:
    Clock m_clock;
    bool m_busy = false;
    qint64 m_lastMs = -1;
};
