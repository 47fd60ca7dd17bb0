#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class DeviceJsonChannel;
class QTimer;

// The checks of the timed reboot tasks, on the checker's thread: every
// interval it reads the enabled tasks, sends {"cmd":"reset"} to each device
// of every task due in the current minute and stamps the task's last firing.
//
// A task fires once in its minute even when the stamp cannot be stored (a
// database that refuses writes): the worker also remembers which minute it
// last fired each task in.
//
// Created on the thread that runs it; start() makes its socket and timer
// there.
class PowerPlanWorker : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int kCheckIntervalMs = 2000;

    // An empty clock reads the local time.
    explicit PowerPlanWorker(Clock clock = Clock(), int intervalMs = kCheckIntervalMs, QObject *parent = nullptr);
    ~PowerPlanWorker() override;

    // One check now, without touching the timer; the number of tasks fired.
    int checkNow();

signals:
    // After every timed check, with the number of tasks it fired.
    void signalCheckDone(int fired);

public slots:
    void start();
    // The timed check: the next one is due an interval after this one ends,
    // so two checks never overlap however long one takes.
    void onDoNextPowerPlan();

private:
    QDateTime now() const;

    Clock m_clock;
    int m_intervalMs;
    DeviceJsonChannel *m_channel = nullptr;
    QTimer *m_timer = nullptr;
    // Task id -> the minute key of its last firing by this run.
    QHash<int, QString> m_firedMinute;
};
