/*
 * Turns mouse positions into a value and paints the groove and thumb. The geometry is built afresh
 * from the current size, margins and range whenever it is needed. A press notes where the thumb
 * was grabbed and moves go through moveThumbTo(); both it and setValue() store m_value before
 * valueChanged goes out, so a slot sees the new value. m_thumbActive selects the thumb picture
 * from the press until focus is lost.
 */
#include "app/pixmapslider.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "app/panelpaint.h"

namespace {
const QSize kValueLabelSize(24, 20);
const int kValueLabelGap = 2;
} // namespace

PixmapSlider::PixmapSlider(QWidget *parent) : QWidget(parent)
{
    // The process-wide pixmap cache is left alone: a slider has no business
    // shrinking it for every other widget.
    setCursor(Qt::PointingHandCursor);
    // Focus is needed so that focusOutEvent() can put the normal thumb back.
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

PixmapSlider::~PixmapSlider() = default;

SliderGeometry PixmapSlider::sliderGeometry() const
{
    SliderGeometry g;
    g.direction = m_direction;
    g.groove = SliderGeometry::grooveFor(size(), m_grooveMarginLeft, m_grooveMarginTop, m_grooveMarginRight,
                                         m_grooveMarginBottom);
    g.thumb = QSize(m_thumbWidth, m_thumbHeight);
    g.minimum = m_minimum;
    g.maximum = m_maximum;
    return g;
}

QRect PixmapSlider::activeRect() const
{
    QRect active = m_activeRect;
    QRect thumb = m_thumbRect;
    sliderGeometry().layout(m_value, &active, &thumb);
    return active;
}

QRect PixmapSlider::thumbRect() const
{
    QRect active = m_activeRect;
    QRect thumb = m_thumbRect;
    sliderGeometry().layout(m_value, &active, &thumb);
    return thumb;
}

void PixmapSlider::setValue(int value, bool notify)
{
    // With a range of 0 to 100 and a value of 40, 130 becomes 100 and is signalled as (100, 60).
    const int v = qMax(m_minimum, qMin(m_maximum, value));
    if (v == m_value)
        return;
    const int old = m_value;
    m_value = v;
    if (notify)
        emit valueChanged(v, v - old);
    update();
}

void PixmapSlider::setGroovePixmaps(const QString &normalPath, const QString &activePath)
{
    m_normalGroove = PanelPaint::loadPicture(normalPath);
    m_activeGroove = PanelPaint::loadPicture(activePath);
}

void PixmapSlider::setThumbPixmaps(const QString &normalPath, const QString &activePath)
{
    m_normalThumb = PanelPaint::loadPicture(normalPath);
    m_activeThumb = PanelPaint::loadPicture(activePath);
}

void PixmapSlider::getHandlePos(QPoint &point) const
{
    // From the current size rather than the last paint, so a label placed
    // before the first paint stands right too.
    const QRect groove = sliderGeometry().groove;
    // The point is a corner of the groove, on its right edge or its bottom edge, and does not
    // follow the value.
    const bool vertical = m_direction == SliderGeometry::TopToBottom || m_direction == SliderGeometry::BottomToTop;
    point = mapToParent(vertical ? groove.topRight() : groove.bottomLeft());
}

QLabel *PixmapSlider::createValueLabel() const
{
    // A child of the slider's parent, because getHandlePos() answers in the parent's coordinates;
    // moveBesideHandle() suits such siblings.
    auto *label = new QLabel(parentWidget());
    label->setFixedSize(kValueLabelSize);
    QPalette palette = label->palette();
    palette.setColor(QPalette::All, QPalette::Window, Qt::white);
    label->setPalette(palette);
    // Without this the white window colour would not be painted.
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    label->hide();
    return label;
}

void PixmapSlider::moveBesideHandle(QWidget *widget, bool below) const
{
    QPoint pos;
    getHandlePos(pos);
    widget->move(below ? pos + QPoint(0, kValueLabelGap) : pos + QPoint(kValueLabelGap, 0));
}

int PixmapSlider::along(const QPoint &point) const
{
    return sliderGeometry().horizontal() ? point.x() : point.y();
}

void PixmapSlider::moveThumbTo(int pointer)
{
    const SliderGeometry g = sliderGeometry();
    // A thumb centred at 50 and grabbed at 53 has an offset of 3, so a pointer at 73 asks for a
    // centre of 70.
    const int p = g.clampCentre(pointer - m_grabOffset);
    // Several values may share one pixel when the range is larger than the groove; leaving here
    // keeps the exact value as long as the thumb does not move.
    if (p == g.thumbCentre(m_value))
        return;
    const int v = g.valueAt(p);
    if (v == m_value)
        return;
    const int old = m_value;
    m_value = v;
    emit valueChanged(v, v - old);
    update();
}

void PixmapSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_inputLocked) {
        QWidget::mousePressEvent(event);
        return;
    }
    const SliderGeometry g = sliderGeometry();
    m_pressed = true;
    // Only a press inside the groove is followed by mouseMoveEvent(); one outside can at most move
    // the thumb once, below.
    m_pressedInGroove = g.groove.contains(event->pos());
    // Distances are measured from the thumb's centre, the point the value
    // stands for, so grabbing the thumb anywhere does not shift the value.
    const int pos = along(event->pos());
    const int centre = g.thumbCentre(m_value);
    const int half = g.horizontal() ? m_thumbWidth / 2 : m_thumbHeight / 2;
    // A thumb 20 wide centred at 50 is grabbed from 40 to 60; 61 counts as away from it.
    if (qAbs(pos - centre) > half) {
        m_grabOffset = 0;
        // Only sliders that grow right or down jump to a press away from the
        // thumb; the others wait for the mouse to move.
        if (m_direction == SliderGeometry::LeftToRight || m_direction == SliderGeometry::TopToBottom)
            moveThumbTo(pos);
    } else {
        m_grabOffset = pos - centre;
    }
    m_thumbActive = true;
    setFocus();
    emit sliderClicked();
    QWidget::mousePressEvent(event);
}

void PixmapSlider::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking also sends moves with no button down; these are passed on without touching
    // the value.
    if (!m_pressedInGroove) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (!m_pressed)
        return;
    moveThumbTo(along(event->pos()));
    QWidget::mouseMoveEvent(event);
}

void PixmapSlider::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    m_pressedInGroove = false;
    onSliderReleased();
    QWidget::mouseReleaseEvent(event);
}

void PixmapSlider::focusOutEvent(QFocusEvent *)
{
    m_thumbActive = false;
    update();
}

void PixmapSlider::paintEvent(QPaintEvent *)
{
    const SliderGeometry g = sliderGeometry();
    m_grooveRect = g.groove;
    g.layout(m_value, &m_activeRect, &m_thumbRect);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_normalGroove.isNull())
        p.drawPixmap(m_grooveRect, m_normalGroove);
    if (!m_activeGroove.isNull())
        p.drawPixmap(m_activeRect, m_activeGroove);
    // While the thumb is active and has no active picture, no thumb is drawn; the normal one does
    // not step in.
    const QPixmap &thumb = m_thumbActive ? m_activeThumb : m_normalThumb;
    if (!thumb.isNull())
        p.drawPixmap(m_thumbRect.topLeft(),
                     thumb.scaled(m_thumbRect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
