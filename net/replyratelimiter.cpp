/*
 * Grants or refuses answers from a bucket of tokens that starts full and refills with the time
 * passed to allow().
 */
#include "net/replyratelimiter.h"

#include <algorithm>

namespace {
const qint64 kMilli = 1000;
}

ReplyRateLimiter::ReplyRateLimiter(int burst, int perSecond)
    : m_burst(std::max(burst, 1)), m_perSecond(std::max(perSecond, 0)), m_milliTokens(qint64(m_burst) * kMilli),
      m_lastMs(0)
{
}

bool ReplyRateLimiter::allow(qint64 nowMs)
{
    if (!m_started) {
        m_started = true;
        m_lastMs = nowMs;
    }
    if (nowMs > m_lastMs) {
        // tokens += elapsed seconds * rate, in thousandths: elapsed ms * rate.
        const qint64 elapsed = std::min<qint64>(nowMs - m_lastMs, qint64(m_burst) * kMilli);
        // At 10 per second, an empty bucket holds 50 * 10 = 500 thousandths after 50 ms, which is
        // refused, and 1000 after 100 ms, which pays for one answer.
        m_milliTokens = std::min(m_milliTokens + elapsed * m_perSecond, qint64(m_burst) * kMilli);
        m_lastMs = nowMs;
    }
    if (m_milliTokens < kMilli)
        return false;
    m_milliTokens -= kMilli;
    return true;
}
