/*
 * A value change updates the label, postpones the feedback and then queues the lists worked out
 * from the value and its change. Values from feedback or slotSetVal go through setValue with false
 * and so bypass that path; releasing the slider hides the label.
 */
#include "panel/elements/cmdprogress.h"

#include <QLabel>

#include "panel/elements/cmdelementlists.h"
#include "panel/elements/cmdelementsender.h"

CmdProgress::CmdProgress(QWidget *parent)
    : PixmapSlider(parent), m_valueLabel(createValueLabel()), m_feedback(new CmdFeedbackGate(this))
{
    connect(this, &PixmapSlider::valueChanged, this, &CmdProgress::slotValChanged);
}

CmdProgress::~CmdProgress()
{
    // The label belongs to the page; a slider removed alone takes it along.
    delete m_valueLabel;
}

void CmdProgress::setCmdList(const CmdMessageList &list)
{
    m_cmdList = CmdElementLists::sendableEntries(list);
}

void CmdProgress::setLabelSize(int width, int height)
{
    m_labelWidth = width;
    m_labelHeight = height;
    // Negative sizes are stored but not applied, so the label keeps its former size.
    if (m_valueLabel && width >= 0 && height >= 0)
        m_valueLabel->setFixedSize(width, height);
}

void CmdProgress::slotValChanged(int value, int change)
{
    m_value = value;
    if (m_valueLabel) {
        m_valueLabel->setText(QString::number(value));
        moveBesideHandle(m_valueLabel, m_direction == 0 || m_direction == 2);
        m_valueLabel->show();
        m_valueLabel->raise();
    }
    // Runs whether or not the change yields a list, so a bound slider ignores answers for 2 s
    // after each change.
    m_feedback->postpone(CmdFeedbackGate::kSliderDelayMs, CmdFeedbackGate::kSliderPauseMs);
    // In relative mode with a step of 5, a change of 12 yields entry 0 twice, as 12 / 5 truncates
    // to 2.
    const QVector<CmdMessageList> lists =
        CmdElementLists::sliderLists(m_progressMode, m_value, change, m_minimum, m_step, m_cmdList);
    for (const CmdMessageList &list : lists)
        CmdElementSender::send(list);
}

void CmdProgress::slotSetVal(int value)
{
    setValue(value, false);
}

void CmdProgress::onFeedBackByteArray(int feedUuid, int feedEventUuid, const QByteArray &answer)
{
    int value = 0;
    if (m_feedback->react(feedUuid, feedEventUuid, answer, &value))
        setValue(value, false);
}

void CmdProgress::onFeedBackPauseTimeOut()
{
    m_feedback->onPauseTimeOut();
}

void CmdProgress::onSliderReleased()
{
    if (m_valueLabel && m_valueLabel->isVisible())
        m_valueLabel->hide();
}
