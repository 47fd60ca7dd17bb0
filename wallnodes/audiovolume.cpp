/*
 * Listens to the base slider's valueChanged: each report stores the value, writes it into the
 * label, moves the label beside the handle and shows it, and the mouse release hides it again.
 */
#include "wallnodes/audiovolume.h"

#include <QLabel>

#include "app/slidergeometry.h"

AudioVolume::AudioVolume(QWidget *parent) : PixmapSlider(parent), m_valueLabel(createValueLabel())
{
    connect(this, &PixmapSlider::valueChanged, this, &AudioVolume::slotValChanged);
}

AudioVolume::~AudioVolume()
{
    // The label belongs to the parent, which may outlive this slider.
    if (m_valueLabel)
        m_valueLabel->deleteLater();
}

void AudioVolume::slotSetVal(int voal)
{
    setValue(voal, false);
}

void AudioVolume::slotValChanged(int val, int gain)
{
    Q_UNUSED(gain)
    m_shownValue = val;
    // The QPointer turns null when the parent has deleted the label first.
    if (!m_valueLabel)
        return;
    m_valueLabel->setText(QString::number(val));
    moveBesideHandle(m_valueLabel,
                     m_direction == SliderGeometry::LeftToRight || m_direction == SliderGeometry::RightToLeft);
    m_valueLabel->show();
}

void AudioVolume::onSliderReleased()
{
    if (m_valueLabel && m_valueLabel->isVisible())
        m_valueLabel->hide();
}
