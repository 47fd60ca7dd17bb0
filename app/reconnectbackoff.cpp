/*
 * Doubles the wait up to a ceiling: 500 and 30000 give 500, 1000, 2000, 4000, 8000, 16000, then
 * 30000.
 */
#include "app/reconnectbackoff.h"

#include <algorithm>

// The first delay is at least 1, because doubling 0 would never grow.
ReconnectBackoff::ReconnectBackoff(int firstMs, int maxMs)
    : m_firstMs(std::max(1, firstMs)), m_maxMs(std::max(m_firstMs, maxMs)), m_currentMs(m_firstMs)
{
}

int ReconnectBackoff::nextDelayMs()
{
    const int delay = m_currentMs;
    // Compared before doubling, so a ceiling near INT_MAX cannot overflow.
    m_currentMs = m_currentMs > m_maxMs / 2 ? m_maxMs : m_currentMs * 2;
    return delay;
}

void ReconnectBackoff::reset()
{
    m_currentMs = m_firstMs;
}

int ReconnectBackoff::currentMs() const
{
    return m_currentMs;
}
