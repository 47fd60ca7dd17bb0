#pragma once

#include <QByteArray>
#include <QString>

#include "app/myqbutton.h"
#include "panel/commands/cmdmessagenode.h"
#include "panel/elements/cmdfeedbackgate.h"

// A page command button whose plain presses go to the device related to the
// source selected on the page's wall rather than to the page file's
// addresses; self-locking and grouped ones send as the page file says. Its
// feedback pair is queried like every command button's, but the answers
// change nothing and its sending puts off no query.
class CmdRelativeButton : public MyQButton
{
    Q_OBJECT
public:
    explicit CmdRelativeButton(QWidget *parent = nullptr);

    void setOnCmdList(const CmdMessageList &list) { m_onCmdList = list; }
    void setOffCmdList(const CmdMessageList &list) { m_offCmdList = list; }
    void setFeedBackInfo(const FeedBackBinding &binding) { m_feedback->setBinding(binding); }
    CmdFeedbackGate *feedbackGate() const { return m_feedback; }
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
