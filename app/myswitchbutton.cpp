/*
 * Flips the logical state at once and lets the knob catch up on timer ticks. A mouse press or
 * setChecked() changes m_checked and calls startSwitch(), which works out the step and end
 * position. UpdateValue() then moves m_startX towards m_endX until it arrives, and paintEvent()
 * draws the knob from m_startX. The look setters store a value and ask for a repaint only when it
 * differs.
 */
#include "app/myswitchbutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
const int kTickMs = 30;
const int kEnabledAlpha = 140;

// Reports whether the member changed, so that callers can skip needless repaints. Value and member
// must have the same type for the template to deduce T.
template <typename T>
bool store(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}
} // namespace

MySwitchButton::MySwitchButton(QWidget *parent) : QWidget(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &MySwitchButton::UpdateValue);
}

MySwitchButton::~MySwitchButton() = default;

bool MySwitchButton::isAnimating() const
{
    return m_timer->isActive();
}

void MySwitchButton::startSwitch()
{
    // At least one pixel a tick: a switch narrower than ten pixels would
    // otherwise never reach its end position and keep its timer running.
    m_step = qMax(1, width() / 10);
    // The end position is the knob's travel: a switch of 60 by 20 gets a step of 6 and an end of
    // 40 when on, 0 when off. Both come from the size at this moment.
    m_endX = m_checked ? width() - height() : 0;
    if (m_animation) {
        m_timer->start();
    } else {
        // Without animation the knob jumps straight to its end.
        m_startX = m_endX;
        update();
    }
}

void MySwitchButton::setChecked(bool checked)
{
    // An unchanged state starts no movement. A change made here emits no statusChanged; only a
    // mouse press does.
    if (checked == m_checked)
        return;
    m_checked = checked;
    startSwitch();
}

void MySwitchButton::mousePressEvent(QMouseEvent *)
{
    m_checked = !m_checked;
    // Sent before startSwitch(), so a directly connected slot sees the new isChecked() but still
    // the old knob end position.
    emit statusChanged(m_checked);
    startSwitch();
}

void MySwitchButton::UpdateValue()
{
    // The knob may pass its end by less than one step, and the tick after that snaps it back and
    // stops the timer. With a step of 6 and an end of 40 it goes 0, 6, up to 36, 42, then 40. A
    // toggle during the movement simply turns it round from where it is.
    if (m_checked && m_startX < m_endX) {
        m_startX += m_step;
    } else if (!m_checked && m_startX > m_endX) {
        m_startX -= m_step;
    } else {
        m_startX = m_endX;
        m_timer->stop();
    }
    update();
}

void MySwitchButton::setSpace(int space)
{
    if (store(m_space, space))
        update();
}

void MySwitchButton::setRadius(int radius)
{
    if (store(m_radius, radius))
        update();
}

void MySwitchButton::setShowText(bool show)
{
    if (store(m_showText, show))
        update();
}

void MySwitchButton::setShowCircle(bool show)
{
    if (store(m_showCircle, show))
        update();
}

void MySwitchButton::setAnimation(bool ok)
{
    if (store(m_animation, ok))
        update();
}

void MySwitchButton::setBgColorOn(const QColor &color)
{
    if (store(m_bgColorOn, color))
        update();
}

void MySwitchButton::setBgColorOff(const QColor &color)
{
    if (store(m_bgColorOff, color))
        update();
}

void MySwitchButton::setSliderColorOn(const QColor &color)
{
    if (store(m_sliderColorOn, color))
        update();
}

void MySwitchButton::setSliderColorOff(const QColor &color)
{
    if (store(m_sliderColorOff, color))
        update();
}

void MySwitchButton::setTextOnColor(const QColor &color)
{
    if (store(m_textColorOn, color))
        update();
}

void MySwitchButton::setTextOffColor(const QColor &color)
{
    if (store(m_textColorOff, color))
        update();
}

void MySwitchButton::setTextOn(const QString &text)
{
    if (store(m_textOn, text))
        update();
}

void MySwitchButton::setTextOff(const QString &text)
{
    if (store(m_textOff, text))
        update();
}

void MySwitchButton::setColors(const QString &bgOn, const QString &bgOff, const QString &sliderOn,
                               const QString &sliderOff, const QString &textColorOn, const QString &textColorOff,
                               const QString &textOn, const QString &textOff)
{
    bool changed = false;
    // The two arrays are paired by index, so their order must stay the same.
    const QString *texts[] = {&bgOn, &bgOff, &sliderOn, &sliderOff, &textColorOn, &textColorOff};
    QColor *colors[] = {&m_bgColorOn, &m_bgColorOff, &m_sliderColorOn, &m_sliderColorOff, &m_textColorOn,
                        &m_textColorOff};
    for (int i = 0; i < 6; ++i) {
        if (!texts[i]->isEmpty())
            changed |= store(*colors[i], QColor(*texts[i]));
    }
    // Unlike the colours, an empty text is stored and clears the label. The |= operator does not
    // short-circuit, so each store() runs even after an earlier change.
    changed |= store(m_textOn, textOn);
    changed |= store(m_textOff, textOff);
    if (changed)
        update();
}

void MySwitchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int w = width();
    const int h = height();
    const int side = qMin(w, h);

    QColor bg = m_checked ? m_bgColorOn : m_bgColorOff;
    if (isEnabled())
        bg.setAlpha(kEnabledAlpha);
    QPainterPath pill;
    pill.addEllipse(0, 0, side, side);
    pill.addEllipse(w - side, 0, side, side);
    pill.addRect(side / 2, 0, w - side, h);
    // The circles overlap the rectangle. The default odd-even rule would leave holes there, while
    // the winding rule counts the overlap as inside.
    pill.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.fillPath(pill.simplified(), bg);

    // Keeps the label off the knob's side: with a side of 20 and a space of 2 the shift is 11, so
    // the on text is centred short of the right end and the off text starts 11 pixels in.
    const int textShift = side - 2 * m_space - 5;
    if (m_checked) {
        p.setPen(m_textColorOn);
        p.drawText(QRect(0, 0, w - textShift, h), Qt::AlignCenter, m_textOn);
    } else {
        p.setPen(m_textColorOff);
        p.drawText(QRect(textShift, 0, w - textShift, h), Qt::AlignCenter, m_textOff);
    }

    const int d = side - 2 * m_space;
    p.setPen(Qt::NoPen);
    p.setBrush(m_checked ? m_sliderColorOn : m_sliderColorOff);
    // The margin is added here and is not part of m_startX. At 60 by 20 with a space of 2, the
    // knob is 16 wide and runs from 42 to 58 when on, leaving 2 pixels on the right.
    p.drawEllipse(m_space + m_startX, m_space, d, d);
}
