/*
 * A selection change sends the stored on or off list with its own addresses, while the two methods
 * taking an ip send a readdressed copy and leave the stored list and the selection as they are.
 */
#include "panel/elements/cmdrelativebutton.h"

#include "panel/elements/cmdelementlists.h"
#include "panel/elements/cmdelementsender.h"

CmdRelativeButton::CmdRelativeButton(QWidget *parent) : MyQButton(parent), m_feedback(new CmdFeedbackGate(this))
{
}

void CmdRelativeButton::sendOnCmdListTo(const QString &ip)
{
    CmdElementSender::send(CmdElementLists::retargeted(m_onCmdList, ip));
}

void CmdRelativeButton::sendOffCmdListTo(const QString &ip)
{
    CmdElementSender::send(CmdElementLists::retargeted(m_offCmdList, ip));
}

void CmdRelativeButton::onSelectStatusChange(bool select)
{
    // A repeat of the current state sends nothing.
    if (select == isSelected())
        return;
    CmdElementSender::send(select ? m_onCmdList : m_offCmdList);
    onSelect(select);
}

void CmdRelativeButton::onFeedBackByteArray(int, int, const QByteArray &)
{
}

void CmdRelativeButton::onFeedBackPauseTimeOut()
{
    m_feedback->onPauseTimeOut();
}
