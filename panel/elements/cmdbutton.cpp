/*
 * Sends one of two command lists through the feedback gate, on press and release or on a change of
 * selection. Feedback runs the other way: the gate judges an answer, and the button only follows
 * with its selected look.
 */
#include "panel/elements/cmdbutton.h"

CmdButton::CmdButton(QWidget *parent) : MyQButton(parent), m_feedback(new CmdFeedbackGate(this))
{
    connect(this, &MyQButton::signalOnPress, this, &CmdButton::onParentPress);
    connect(this, &MyQButton::signalOnRelease, this, &CmdButton::onParentRelease);
}

void CmdButton::sendCmdList(const CmdMessageList &list)
{
    m_feedback->sendWithPostponement(list);
}

void CmdButton::onParentPress()
{
    sendCmdList(m_onCmdList);
}

void CmdButton::onParentRelease()
{
    sendCmdList(m_offCmdList);
}

void CmdButton::onSelectStatusChange(bool select)
{
    if (select == isSelected())
        return;
    sendCmdList(select ? m_onCmdList : m_offCmdList);
    onSelect(select);
}

void CmdButton::onFeedBackByteArray(int feedUuid, int feedEventUuid, const QByteArray &answer)
{
    int value = 0;
    // value counts only when the gate accepts the answer; then any nonzero value, negative ones
    // too, shows the button as selected.
    if (m_feedback->react(feedUuid, feedEventUuid, answer, &value))
        onSelect(value != 0);
}

void CmdButton::onFeedBackPauseTimeOut()
{
    m_feedback->onPauseTimeOut();
}
