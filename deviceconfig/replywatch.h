#pragma once

#include <QObject>

class QTimer;

// Whether a device has answered since it was last asked: waiting from
// start() until answered(), or silent once the time-out has passed without
// an answer. An answer after the time-out still counts, so what arrives late
// is shown as read. Lives on the thread that creates it.
class ReplyWatch : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Waiting, Answered, Silent };
    Q_ENUM(State)

    static constexpr int kTimeoutMs = 3000;

    explicit ReplyWatch(QObject *parent = nullptr);
    ~ReplyWatch() override;

    void setTimeoutMs(int ms);
    State state() const { return m_state; }

    // Asked (again): waiting, with the whole time-out ahead.
    void start();
    // The device answered; nothing happens while nothing was asked.
    void answered();
    // Nothing asked any more.
    void stop();

signals:
    void signalStateChanged(ReplyWatch::State state);

private slots:
    void slotTimeout();

private:
    void setState(State state);

    QTimer *m_timer;
    State m_state = State::Idle;
};
