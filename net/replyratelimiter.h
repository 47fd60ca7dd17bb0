#pragma once

#include <QtGlobal>

// A token bucket for answers that a listening service sends to unknown
// senders: at most `burst` answers at once, refilled at `perSecond`. Time is
// passed in (milliseconds of any monotonic clock), so tests need not wait.
class ReplyRateLimiter
{
public:
    ReplyRateLimiter(int burst, int perSecond);

    // True when an answer may go out now; takes one token.
    bool allow(qint64 nowMs);

private:
    int m_burst;
    int m_perSecond;
    // Tokens are counted in thousandths so that refills below one token per
    // call are not lost to rounding.
    qint64 m_milliTokens;
    qint64 m_lastMs;
    bool m_started = false;
};
