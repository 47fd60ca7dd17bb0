/*
 * Runs a deadline timer on its own thread: arm() and disarm() change shared state under the mutex,
 * and loop() sleeps until that state changes or the deadline passes.
 */
#include "panel/scriptwatchdog.h"

#include <utility>

ScriptWatchdog::ScriptWatchdog(std::function<void()> onExpired) : m_onExpired(std::move(onExpired))
{
    m_thread = std::thread([this] { loop(); });
}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ScriptWatchdog::arm(std::chrono::milliseconds limit)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + limit;
        m_armed = true;
        m_expired = false;
        ++m_generation;
    }
    m_wake.notify_all();
}

bool ScriptWatchdog::disarm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_armed = false;
    // No wake-up is sent: loop() may sleep on to the old deadline, then finds m_armed false or a
    // newer generation and does not fire.
    ++m_generation;
    return m_expired;
}

void ScriptWatchdog::loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        if (!m_armed) {
            m_wake.wait(lock);
            continue;
        }
        const std::uint64_t generation = m_generation;
        const auto deadline = m_deadline;
        m_wake.wait_until(lock, deadline);
        // Re-armed, disarmed or woken early: look again.
        if (m_quit || !m_armed || generation != m_generation || std::chrono::steady_clock::now() < deadline)
            continue;
        // Under the mutex, so disarm() cannot return while the callback runs.
        m_onExpired();
        m_expired = true;
        m_armed = false;
    }
}
