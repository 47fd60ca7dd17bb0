#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Times one synchronous call at a time from its own thread and runs a callback
// (from that thread) when the call outlives its limit. The callback must be
// safe to run from another thread; disarm() returns only once a callback that
// already started has finished, so no expiry is reported after it.
class ScriptWatchdog
{
public:
    explicit ScriptWatchdog(std::function<void()> onExpired);
    ~ScriptWatchdog();

    ScriptWatchdog(const ScriptWatchdog &) = delete;
    ScriptWatchdog &operator=(const ScriptWatchdog &) = delete;

    void arm(std::chrono::milliseconds limit);
    // True when the callback ran for this arming.
    bool disarm();

private:
    void loop();

    std::function<void()> m_onExpired;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    std::uint64_t m_generation = 0;
    bool m_armed = false;
    bool m_expired = false;
    bool m_quit = false;
    std::thread m_thread;
};
