#pragma once

#include <QByteArray>

#include "app/pixmapslider.h"
#include "panel/commands/cmdmessagenode.h"
#include "panel/elements/cmdfeedbackgate.h"

class QLabel;

// A page slider whose values select commands: one command per value
// (absolute mode, 0) or an up and a down command repeated per step
// (relative mode). While it is dragged a label beside the handle shows the
// value.
class CmdProgress : public PixmapSlider
{
    Q_OBJECT
public:
    // The label is made a child of the slider's parent (the page), so that
    // it may stand outside the slider.
    explicit CmdProgress(QWidget *parent);
    ~CmdProgress() override;

    void setProgressMode(int mode) { m_progressMode = mode; }
    int progressMode() const { return m_progressMode; }
    // Keeps only the entries a slider can send (CmdElementLists::sendableEntries).
    void setCmdList(const CmdMessageList &list);
    const CmdMessageList &cmdList() const { return m_cmdList; }
    void setFeedBackInfo(const FeedBackBinding &binding) { m_feedback->setBinding(binding); }
    CmdFeedbackGate *feedbackGate() const { return m_feedback; }
    void setLabelSize(int width, int height);
    QLabel *valueLabel() const { return m_valueLabel; }

public slots:
    void slotValChanged(int value, int change);
    // Without valueChanged: nothing is sent or stored.
    void slotSetVal(int value);
    void onFeedBackByteArray(int feedUuid, int feedEventUuid, const QByteArray &answer);
    void onFeedBackPauseTimeOut();

protected:
    void onSliderReleased() override;

private:
    int m_progressMode = 0;
    int m_value = 0;
    int m_labelWidth = 24;
    int m_labelHeight = 12;
    QLabel *m_valueLabel = nullptr;
    CmdMessageList m_cmdList;
    CmdFeedbackGate *m_feedback = nullptr;
};
