#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

class QLabel;

#include "app/slidergeometry.h"

// A slider drawn entirely from pictures: a groove, an "active" groove over the
// part up to the value, and a thumb (normal, or active after a press), in four
// directions. The base of the control-panel page sliders; subclasses say what
// a release means.
class PixmapSlider : public QWidget
{
    Q_OBJECT
public:
    explicit PixmapSlider(QWidget *parent = nullptr);
    ~PixmapSlider() override;

    int value() const { return m_value; }
    // Clamped to the maximum and then to the minimum (the minimum wins when they
    // cross); emits valueChanged when notify is set and the value changed.
    void setValue(int value, bool notify = true);
    void setGroovePixmaps(const QString &normalPath, const QString &activePath);
    void setThumbPixmaps(const QString &normalPath, const QString &activePath);
    // The groove corner a value label stands at, in the parent's coordinates:
    // top-right for vertical sliders, bottom-left for horizontal ones.
    void getHandlePos(QPoint &point) const;

    bool isThumbActive() const { return m_thumbActive; }
    bool isSliderPressed() const { return m_pressed; }
    // The current layout, as the next paint draws it.
    SliderGeometry sliderGeometry() const;
    QRect activeRect() const;
    QRect thumbRect() const;

    // Written directly by the page builder from the element's keys.
    int m_direction = 0;
    int m_maximum = 100;
    int m_minimum = 0;
    bool m_inputLocked = false;
    int m_step = 1;
    int m_thumbPressHeight = 10;
    int m_thumbPressWidth = 10;
    int m_thumbHeight = 10;
    int m_thumbWidth = 10;
    int m_grooveMarginLeft = 0;
    int m_grooveMarginTop = 0;
    int m_grooveMarginRight = 0;
    int m_grooveMarginBottom = 0;

signals:
    void sliderClicked();
    void valueChanged(int value, int delta);
    void sliderRelease();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    virtual void onSliderReleased() = 0;

    // The label some sliders show beside the handle: a sibling of the slider
    // (a child of its parent), 24 x 20, white, its text centred, hidden. The
    // caller owns it.
    QLabel *createValueLabel() const;
    // Moves the widget's corner to the handle end (getHandlePos), two pixels
    // below it or to its right.
    void moveBesideHandle(QWidget *widget, bool below) const;

private:
    void moveThumbTo(int pointer);
    int along(const QPoint &point) const;

    bool m_thumbActive = false;
    int m_value = 0;
    bool m_pressed = false;
    bool m_pressedInGroove = false;
    int m_grabOffset = 0;
    QRect m_grooveRect;
    QPixmap m_normalGroove;
    QPixmap m_activeGroove;
    QPixmap m_normalThumb;
    QPixmap m_activeThumb;
    QRect m_activeRect;
    QRect m_thumbRect;
};
