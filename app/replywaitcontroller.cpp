/*
 * Tracks queries by key in three sets sharing one single-shot timer. expect() makes a key pending,
 * answered() moves it to the answered set, and the time-out moves what is still pending to the
 * missing set. State is computed from the sets on demand, and listeners learn of changes through
 * signalChanged().
 */
#include "app/replywaitcontroller.h"

#include <algorithm>

ReplyWaitController::ReplyWaitController(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultTimeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &ReplyWaitController::slotTimeout);
}

ReplyWaitController::~ReplyWaitController() = default;

void ReplyWaitController::expect(const QString &key)
{
    m_pending.insert(key);
    m_missing.remove(key);
    // Restarts a running timer, so earlier pending keys get the full interval again as well.
    m_timer.start();
    emit signalChanged();
}

void ReplyWaitController::answered(const QString &key)
{
    const bool pending = m_pending.remove(key);
    // A key already timed out is accepted here, so a late answer can turn Silent into Answered.
    const bool missing = m_missing.remove(key);
    if (!pending && !missing)
        return;
    m_answered.insert(key);
    if (m_pending.isEmpty())
        m_timer.stop();
    emit signalChanged();
}

void ReplyWaitController::stop()
{
    m_timer.stop();
    if (m_pending.isEmpty() && m_missing.isEmpty() && m_answered.isEmpty())
        return;
    m_pending.clear();
    m_missing.clear();
    m_answered.clear();
    emit signalChanged();
}

ReplyWaitController::State ReplyWaitController::state() const
{
    // The order decides mixed cases: one key answered and one missing gives Silent, and a pending
    // key outranks both.
    if (!m_pending.isEmpty())
        return State::Waiting;
    if (!m_missing.isEmpty())
        return State::Silent;
    if (!m_answered.isEmpty())
        return State::Answered;
    return State::Idle;
}

QStringList ReplyWaitController::unanswered() const
{
    QStringList keys = m_missing.values();
    std::sort(keys.begin(), keys.end());
    return keys;
}

void ReplyWaitController::slotTimeout()
{
    if (m_pending.isEmpty())
        return;
    m_missing.unite(m_pending);
    m_pending.clear();
    emit signalChanged();
}
