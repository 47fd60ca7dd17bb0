#include "panel/elements/cmdfeedbackgate.h"

#include <QStringList>
#include <QTimer>

#include "app/hexhelpers.h"
#include "panel/elements/cmdelementsender.h"
#include "panel/jsmanager.h"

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
    if (m_binding.isBound() && startHook())
        startHook()(m_binding.feedUuid, m_binding.feedEventUuid);
}

int CmdFeedbackGate::listDelayMs(const CmdMessageList &list)
{
    int delay = kListBaseDelayMs;
    for (const CmdMessageNode &node : list)
        delay += qBound(0, int(node.pauseMs), int(CmdMessageNode::kMaxPauseMs)) + kPerEntryDelayMs;
    return delay;
}

void CmdFeedbackGate::postpone(int delayMs, int pauseMs)
{
    if (!m_binding.isBound())
        return;
    if (delayHook())
        delayHook()(m_binding.feedUuid, m_binding.feedEventUuid, delayMs);
    m_paused = true;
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
    if (!m_binding.isBound() || m_paused)
        return false;
    if (feedUuid != m_binding.feedUuid || feedEventUuid != m_binding.feedEventUuid
        || m_binding.functionName.isEmpty() || m_binding.outArgsType != 0)
        return false;
    const QString hex = byteArrayToHex(answer);
    const QStringList parts = m_binding.functionArgs.split(QLatin1Char(','));
    int result = 0;
    bool ok = false;
    if (m_binding.inArgsType != 0) {
        ok = JsManager::getInstance()->callWithStringArgs(m_binding.functionName, hex, parts, &result);
    } else {
        QList<int> numbers;
        for (const QString &part : parts)
            numbers.append(part.toInt(nullptr, 10));
        ok = JsManager::getInstance()->callWithIntArgs(m_binding.functionName, hex, numbers, &result);
    }
    if (ok)
        *value = result;
    return ok;
}

void CmdFeedbackGate::onPauseTimeOut()
{
    m_pauseTimer->stop();
    m_paused = false;
}
