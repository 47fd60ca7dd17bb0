#pragma once

#include <QPointer>

#include "app/pixmapslider.h"

class QLabel;

// A page's volume slider of a wall: its owner sets the value silently, and
// while the operator drags, a label beside the handle shows the value until
// the mouse is released. The base's valueChanged reports the operator's moves.
class AudioVolume : public PixmapSlider
{
    Q_OBJECT
public:
    explicit AudioVolume(QWidget *parent = nullptr);
    ~AudioVolume() override;

    QLabel *valueLabel() const { return m_valueLabel; }
    int shownValue() const { return m_shownValue; }

    // Set by the page builder; not used here.
    int m_labelWidth = 0;
    int m_labelHeight = 0;

public slots:
    // Moves the handle without valueChanged and without the label.
    void slotSetVal(int voal);
    void slotValChanged(int val, int gain);

protected:
    void onSliderReleased() override;

private:
    int m_shownValue = 0;
    QPointer<QLabel> m_valueLabel;
};
