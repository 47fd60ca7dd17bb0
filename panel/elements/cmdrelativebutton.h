#pragma once

#include <QByteArray>
#include <QString>

#include "app/myqbutton.h"
#include "panel/commands/cmdmessagenode.h"
#include "panel/elements/cmdfeedbackgate.h"

// A page command button whose plain presses go to the device related to the
// source selected on the page's wall rather than to the page file's
// addresses; self-locking and grouped ones send as the page file says. It
// follows no feedback.
class CmdRelativeButton : public MyQButton
{
    Q_OBJECT
public:
    explicit CmdRelativeButton(QWidget *parent = nullptr);

    void setOnCmdList(const CmdMessageList &list) { m_onCmdList = list; }
    void setOffCmdList(const CmdMessageList &list) { m_offCmdList = list; }
    // Kept for the element's description; answers are ignored.
    void setFeedBackInfo(const FeedBackBinding &binding) { m_feedback->setBinding(binding); }
    const CmdMessageList &onCmdList() const { return m_onCmdList; }
    const CmdMessageList &offCmdList() const { return m_offCmdList; }

    // The list with every entry addressed to ip; nothing for an empty ip.
    void sendOnCmdListTo(const QString &ip);
    void sendOffCmdListTo(const QString &ip);

public slots:
    void onSelectStatusChange(bool select);
    void onFeedBackByteArray(int feedUuid, int feedEventUuid, const QByteArray &answer);
    void onFeedBackPauseTimeOut();

private:
    CmdMessageList m_onCmdList;
    CmdMessageList m_offCmdList;
    CmdFeedbackGate *m_feedback = nullptr;
};
