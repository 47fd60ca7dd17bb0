#pragma once

#include <QThread>

// The timed-reboot checker thread.
class PollPowerManager : public QThread
{
    Q_OBJECT
public:
    static PollPowerManager *getInstance();
    ~PollPowerManager() override;

    // The first call starts the thread; later calls do nothing.
    void startPolling();

protected:
    void run() override;

private:
    PollPowerManager() = default;
    bool m_started = false;
};
