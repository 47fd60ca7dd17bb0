/*
 * Draws the wheel and turns it with one timer. A tick advances m_angle by one bar and asks for a
 * repaint; paintEvent() derives all bars from that angle and m_color. m_timerId doubles as the
 * running flag, so starting, stopping and changing the delay must keep it in step with the real
 * timer.
 */
#include "app/qprogressindicator.h"

#include <QPainter>
#include <QTimerEvent>

#include "app/spinnergeometry.h"

namespace {
// Twelve bars of 30 degrees fill the 360 exactly; change both together.
const int kBars = 12;
const int kDegreesPerBar = 30;
} // namespace

QProgressIndicator::QProgressIndicator(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize QProgressIndicator::sizeHint() const
{
    return QSize(80, 80);
}

int QProgressIndicator::heightForWidth(int w) const
{
    return w;
}

void QProgressIndicator::startAnimation()
{
    // A call while running turns the wheel back to the top but keeps the existing timer, so a
    // second one never starts.
    m_angle = 0;
    if (m_timerId == -1)
        m_timerId = startTimer(m_delay);
}

void QProgressIndicator::stopAnimation()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    update();
}

void QProgressIndicator::setAnimationDelay(int delay)
{
    const bool running = m_timerId != -1;
    if (running)
        killTimer(m_timerId);
    m_delay = delay;
    // A running timer keeps the interval it was started with, so it is replaced.
    m_timerId = running ? startTimer(m_delay) : -1;
}

void QProgressIndicator::setDisplayedWhenStopped(bool state)
{
    m_displayedWhenStopped = state;
    update();
}

void QProgressIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void QProgressIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    m_angle = (m_angle + kDegreesPerBar) % 360;
    update();
}

void QProgressIndicator::paintEvent(QPaintEvent *)
{
    if (m_timerId == -1 && !m_displayedWhenStopped)
        return;
    const SpinnerGeometry g = SpinnerGeometry::forSide(qMin(width(), height()));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kBars; ++i) {
        QColor c = m_color;
        // Bar 0 is opaque, bar 3 has alpha 0.75 and bar 11 about 0.08.
        c.setAlphaF(1.0 - double(i) / kBars);
        p.setBrush(c);
        p.save();
        p.translate(rect().center());
        // Higher bars trail the leading one: at angle 90, bar 1 stands at 60.
        p.rotate(m_angle - i * kDegreesPerBar);
        p.drawRoundedRect(int(-g.barWidth * 0.5), -g.outerRadius, g.barWidth, g.barLength, g.cornerRadius,
                          g.cornerRadius);
        p.restore();
    }
}
