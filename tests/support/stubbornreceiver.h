#pragma once

#include <atomic>
#include <thread>

#include <QtGlobal>

// A TCP receiver on 127.0.0.1 in a thread of its own that takes one
// connection and reads as told: slowly (8 KiB every few ms), not at all, or
// 64 KiB and then closes. For the blocking senders' tests.
class StubbornReceiver
{
public:
    enum Mode { Slow, Never, ReadThenClose };

    StubbornReceiver(Mode mode, quint16 port);
    ~StubbornReceiver();
    StubbornReceiver(const StubbornReceiver &) = delete;
    StubbornReceiver &operator=(const StubbornReceiver &) = delete;

    bool isListening() const { return m_ok; }
    qint64 received() const { return m_received; }
    // The sender closed its side (seen while reading).
    bool senderClosed() const { return m_senderClosed; }
    int connections() const { return m_connections; }

private:
    void serve();

    Mode m_mode;
    int m_listener = -1;
    bool m_ok = false;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    std::atomic<qint64> m_received{0};
    std::atomic<bool> m_senderClosed{false};
    std::atomic<int> m_connections{0};
};
