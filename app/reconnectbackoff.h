#pragma once

// The wait before the next attempt to reach a peer that closed at once, sent
// garbage or could not be reached: it starts short and doubles on every
// failure up to a ceiling, so a wrong address costs a few connections a
// minute instead of thousands a second. A good exchange resets it.
class ReconnectBackoff
{
public:
    explicit ReconnectBackoff(int firstMs = 500, int maxMs = 30000);

    // The delay to wait now; the one after it is twice as long (at most the ceiling).
    int nextDelayMs();
    // Back to the first delay, after a good exchange.
    void reset();
    // The delay the next call to nextDelayMs() returns.
    int currentMs() const;
    // Whether it is at the first delay (nothing to reset).
    bool atFirst() const { return m_currentMs == m_firstMs; }

private:
    int m_firstMs;
    int m_maxMs;
    int m_currentMs;
};
