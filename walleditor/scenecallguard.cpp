/*
 * Admits a scene call through tryBegin, after which the caller must call end, or later calls stay
 * refused.
 */
#include "walleditor/scenecallguard.h"

#include <QElapsedTimer>

namespace {

qint64 monotonicMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

SceneCallGuard::SceneCallGuard() : m_clock(monotonicMs) {}

bool SceneCallGuard::tryBegin()
{
    if (m_busy)
        return false;
    const qint64 now = m_clock();
    // Refusals leave m_lastMs alone: after 1000, 1299 fails and 1300 passes.
    if (m_lastMs >= 0 && now - m_lastMs < kMinSpacingMs)
        return false;
    m_busy = true;
    m_lastMs = now;
    return true;
}
