#pragma once

#include <QThread>

// The thread of one running polling plan (scenes of a wall, sources of a
// polling source): started once and stopped by the thread that owns it,
// each step shown for its own dwell time. Subclasses make their timer in
// run() and step in their own thread.
class PollThread : public QThread
{
public:
    explicit PollThread(QObject *parent = nullptr);
    ~PollThread() override;

    // Milliseconds a dwell second lasts (1000 unless a test shortens it);
    // set before startPoll.
    void setSecondMs(int ms);
    // Starts the thread unless it runs.
    void startPoll();
    // Ends the thread's event loop and waits for it; nothing when not running.
    void stopPoll();
    bool isPolling() const { return m_running != 0; }

    // The dwell a step is given, in seconds: a stored time of 0 or less would
    // re-arm the timer at once, so it counts as the editors' shortest dwell.
    static int effectiveDwell(int storedSeconds);
    static constexpr int kDefaultDwellSeconds = 10;

protected:
    // Ends the event loop and waits for the thread when it still runs. Every
    // subclass calls it in its destructor, before its own members go.
    void endThread();
    // The timer interval for a dwell of that many seconds, capped to what a
    // timer takes.
    int dwellMs(int dwellSeconds) const;

private:
    int m_running = 0;
    int m_secondMs = 1000;
};
