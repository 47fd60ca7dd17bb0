/*
 * Sending a list first puts off the bound feedback's next query and raises a pause flag, then
 * queues the commands. While the flag is up, answers are dropped; a single-shot timer lowers it
 * again. The two hooks live in static locals, so one replacement serves all gates of the process.
 */
#include "panel/elements/cmdfeedbackgate.h"

#include <QTimer>

#include "panel/elements/cmdelementsender.h"
#include "panel/feedbackmanager.h"
#include "panel/feedbackscriptresult.h"

namespace {

CmdFeedbackGate::DelayHook &delayHook()
{
    static CmdFeedbackGate::DelayHook hook;
    return hook;
}

CmdFeedbackGate::StartHook &startHook()
{
    static CmdFeedbackGate::StartHook hook;
    return hook;
}

} // namespace

void CmdFeedbackGate::setDelayHook(DelayHook hook)
{
    delayHook() = std::move(hook);
}

void CmdFeedbackGate::setStartHook(StartHook hook)
{
    startHook() = std::move(hook);
}

CmdFeedbackGate::CmdFeedbackGate(QObject *parent) : QObject(parent), m_pauseTimer(new QTimer(this))
{
    m_pauseTimer->setSingleShot(true);
    connect(m_pauseTimer, &QTimer::timeout, this, &CmdFeedbackGate::onPauseTimeOut);
}

void CmdFeedbackGate::start() const
{
    if (!isBound())
        return;
    if (startHook())
        startHook()(m_binding.feedbackUuid, m_binding.feedbackEventUuid);
    else
        FeedBackManager::getInstance()->startWork(m_binding.feedbackUuid, m_binding.feedbackEventUuid);
}

int CmdFeedbackGate::listDelayMs(const CmdMessageList &list)
{
    int delay = kListBaseDelayMs;
    // Each pause is clamped to 0..kMaxPauseMs before it is added, so a negative one cannot shorten
    // the delay: two entries with pauses of 0 and -50 give 500 + 100 + 100 = 700 ms.
    for (const CmdMessageNode &node : list)
        delay += qBound(0, int(node.pauseMs), int(CmdMessageNode::kMaxPauseMs)) + kPerEntryDelayMs;
    return delay;
}

void CmdFeedbackGate::postpone(int delayMs, int pauseMs)
{
    if (!isBound())
        return;
    if (delayHook())
        delayHook()(m_binding.feedbackUuid, m_binding.feedbackEventUuid, delayMs);
    else
        FeedBackManager::getInstance()->delayFeedBack(m_binding.feedbackUuid, m_binding.feedbackEventUuid, delayMs);
    m_paused = true;
    // Starting a running timer restarts it, so in a burst of calls the pause is counted from the
    // last one.
    m_pauseTimer->start(pauseMs);
}

void CmdFeedbackGate::sendWithPostponement(const CmdMessageList &list)
{
    if (list.isEmpty())
        return;
    postpone(listDelayMs(list), kListPauseMs);
    CmdElementSender::send(list);
}

bool CmdFeedbackGate::react(int feedUuid, int feedEventUuid, const QByteArray &answer, int *value) const
{
    // Answers during the pause describe the state before the commands.
    if (m_paused)
        return false;
    return feedbackScriptResult(m_binding, feedUuid, feedEventUuid, answer, value);
}

void CmdFeedbackGate::onPauseTimeOut()
{
    // The elements' own slots can call this before the timer fires, hence the stop.
    m_pauseTimer->stop();
    m_paused = false;
}
