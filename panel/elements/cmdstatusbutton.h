#pragma once

#include <QByteArray>
#include <QString>

#include "app/myswitchbutton.h"
#include "panel/commands/cmdmessagenode.h"
#include "panel/elements/cmdfeedbackgate.h"

// A page on/off switch that sends its on list when switched on and its off
// list when switched off; feedback and restored state move it without
// sending.
class CmdStatusButton : public MySwitchButton
{
    Q_OBJECT
public:
    explicit CmdStatusButton(QWidget *parent = nullptr);

    void setOnCmdList(const CmdMessageList &list) { m_onCmdList = list; }
    void setOffCmdList(const CmdMessageList &list) { m_offCmdList = list; }
    void setFeedBackInfo(const FeedBackBinding &binding) { m_feedback->setBinding(binding); }
    CmdFeedbackGate *feedbackGate() const { return m_feedback; }
    // Empty texts keep the current ones.
    void setOnText(const QString &text);
    void setOffText(const QString &text);

public slots:
    void onStatusChange(bool on);
    void onFeedBackByteArray(int feedUuid, int feedEventUuid, const QByteArray &answer);
    void onFeedBackPauseTimeOut();
    void slotOnGetSwitchData(int value);

private:
    CmdMessageList m_onCmdList;
    CmdMessageList m_offCmdList;
    CmdFeedbackGate *m_feedback = nullptr;
};
