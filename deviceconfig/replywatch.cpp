/*
 * Tracks one question to a device with a single-shot timer, passing every state change through
 * setState.
 */
#include "deviceconfig/replywatch.h"

#include <QTimer>

ReplyWatch::ReplyWatch(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kTimeoutMs);
    connect(m_timer, &QTimer::timeout, this, &ReplyWatch::slotTimeout);
}

ReplyWatch::~ReplyWatch() = default;

void ReplyWatch::setTimeoutMs(int ms)
{
    m_timer->setInterval(ms);
}

// Asking again while waiting restarts the full time-out but emits no signal, as the state stays
// the same.
void ReplyWatch::start()
{
    m_timer->start();
    setState(State::Waiting);
}

void ReplyWatch::answered()
{
    if (m_state == State::Idle)
        return;
    m_timer->stop();
    setState(State::Answered);
}

void ReplyWatch::stop()
{
    m_timer->stop();
    setState(State::Idle);
}

void ReplyWatch::slotTimeout()
{
    if (m_state == State::Waiting)
        setState(State::Silent);
}

void ReplyWatch::setState(State state)
{
    if (state == m_state)
        return;
    // Stored before the signal, so a slot calling state() sees the new value.
    m_state = state;
    emit signalStateChanged(state);
}
