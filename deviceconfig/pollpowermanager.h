#pragma once

#include <QMutex>
#include <QThread>

#include "deviceconfig/powerplanworker.h"

// The timed reboot checker: a thread of its own for the whole run, started by
// the start-up before the first window opens, that fires the enabled timed
// tasks (PowerPlanWorker). Its socket and timer live on that thread. It ends
// when its event loop is asked to quit (the start-up does so at exit).
class PollPowerManager : public QThread
{
    Q_OBJECT
public:
    // The one checker, created on the first call (GUI thread) and kept.
    static PollPowerManager *getInstance();
    ~PollPowerManager() override;

    // The first call starts the thread with the inherited priority; later
    // calls do nothing.
    void startWork();

    // For tests, before startWork: the clock the checks read (empty: the
    // local time) and the pause between two checks.
    void setClock(PowerPlanWorker::Clock clock);
    void setCheckInterval(int intervalMs);

signals:
    // Emitted on the checker's thread after every check.
    void signalCheckDone(int fired);

protected:
    void run() override;

private:
    PollPowerManager();

    QMutex m_mutex;
    bool m_started = false;
    PowerPlanWorker::Clock m_clock;
    int m_intervalMs = PowerPlanWorker::kCheckIntervalMs;
};
