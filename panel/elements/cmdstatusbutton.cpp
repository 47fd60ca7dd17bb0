/*
 * The base switch's statusChanged picks the on or off list and sends it through the feedback gate.
 * Feedback answers and restored data go to setChecked instead, which reports no change and so
 * sends nothing.
 */
#include "panel/elements/cmdstatusbutton.h"

CmdStatusButton::CmdStatusButton(QWidget *parent) : MySwitchButton(parent), m_feedback(new CmdFeedbackGate(this))
{
    connect(this, &MySwitchButton::statusChanged, this, &CmdStatusButton::onStatusChange);
}

void CmdStatusButton::setOnText(const QString &text)
{
    if (!text.isEmpty())
        setTextOn(text);
}

void CmdStatusButton::setOffText(const QString &text)
{
    if (!text.isEmpty())
        setTextOff(text);
}

void CmdStatusButton::onStatusChange(bool on)
{
    m_feedback->sendWithPostponement(on ? m_onCmdList : m_offCmdList);
}

void CmdStatusButton::onFeedBackByteArray(int feedUuid, int feedEventUuid, const QByteArray &answer)
{
    int value = 0;
    if (m_feedback->react(feedUuid, feedEventUuid, answer, &value))
        setChecked(value != 0);
}

void CmdStatusButton::onFeedBackPauseTimeOut()
{
    m_feedback->onPauseTimeOut();
}

void CmdStatusButton::slotOnGetSwitchData(int value)
{
    // Negative values count as off here, whereas a feedback answer of -1 switches on.
    setChecked(value > 0);
}
