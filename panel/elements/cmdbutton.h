#pragma once

#include <QByteArray>

#include "app/myqbutton.h"
#include "panel/commands/cmdmessagenode.h"
#include "panel/elements/cmdfeedbackgate.h"

// A page button that sends command lists: the on list when pressed and the
// off list when released, or, self-locking or in an exclusive group, the on
// list when it becomes selected and the off list when it becomes
// deselected. Its selected look can follow feedback.
class CmdButton : public MyQButton
{
    Q_OBJECT
public:
    explicit CmdButton(QWidget *parent = nullptr);

    void setOnCmdList(const CmdMessageList &list) { m_onCmdList = list; }
    void setOffCmdList(const CmdMessageList &list) { m_offCmdList = list; }
    void setFeedBackInfo(const FeedBackBinding &binding) { m_feedback->setBinding(binding); }
    const CmdMessageList &onCmdList() const { return m_onCmdList; }
    const CmdMessageList &offCmdList() const { return m_offCmdList; }
    CmdFeedbackGate *feedbackGate() const { return m_feedback; }

    // Sends with the feedback postponement; an empty list sends nothing.
    void sendCmdList(const CmdMessageList &list);

public slots:
    void onParentPress();
    void onParentRelease();
    // Sends the list of the new state when the selection changes, then
    // shows it; nothing when it stays.
    void onSelectStatusChange(bool select);
    // The selected look only; nothing is sent.
    void onFeedBackByteArray(int feedUuid, int feedEventUuid, const QByteArray &answer);
    void onFeedBackPauseTimeOut();

private:
    CmdMessageList m_onCmdList;
    CmdMessageList m_offCmdList;
    CmdFeedbackGate *m_feedback = nullptr;
};
