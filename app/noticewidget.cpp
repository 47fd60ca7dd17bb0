/*
 * Shows a text over the parent and drives its whole life from one timer. showNotice() measures the
 * text, sizes the widget and starts the timer; each tick then counts down, recentres the notice if
 * needed and lowers the opacity near the end. The last tick stops the timer and hides the widget,
 * which can be shown again.
 */
#include "app/noticewidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

NoticeWidget::NoticeWidget(QWidget *parent) : QWidget(parent), m_parent(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kDefaultIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &NoticeWidget::OnTimerTimeout);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    hide();
}

void NoticeWidget::setTickInterval(int ms)
{
    m_timer->setInterval(ms);
}

bool NoticeWidget::isRunning() const
{
    return m_timer->isActive();
}

void NoticeWidget::showNotice(const QString &text, int ticks)
{
    // A call while a notice is showing replaces its text and restarts the countdown at full
    // opacity.
    m_text = text;
    m_remainingTicks = ticks;
    m_alpha = 255;
    applyAlpha();
    const QFontMetrics metrics(font());
    m_lineHeight = metrics.height();
    m_textWidth = metrics.horizontalAdvance(text);
    m_lineWidths.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        m_lineWidths.append(metrics.horizontalAdvance(line));
    if (m_parent)
        resizeToParent();
    show();
    raise();
    m_timer->start();
}

int NoticeWidget::heightFor(double width, int textWidth, int lineHeight, int extraHeight,
                            const QList<int> &lineWidths)
{
    const int least = extraHeight + lineHeight;
    // Also keeps the division below away from a zero width.
    if (width < 1)
        return least;
    // Estimates the wrapped height by area plus 10 pixels of slack. A text 400 wide with lines of
    // 16 in a width of 200 gives 42, and its one line wider than 200 adds 16, making 58.
    int height = int(textWidth * lineHeight / width + 10);
    if (height < least)
        return least;
    for (int w : lineWidths) {
        if (w > width)
            height += lineHeight;
    }
    return height;
}

void NoticeWidget::resizeToParent()
{
    const double width = m_parent->width() * 0.8;
    const int height = heightFor(width, m_textWidth, m_lineHeight, m_extraHeight, m_lineWidths);
    setFixedSize(int(width), height);
}

void NoticeWidget::applyAlpha()
{
    setStyleSheet(
        QStringLiteral("color:white;border-radius:8px;background-color:rgba(80, 80, 80, %1);").arg(m_alpha));
}

void NoticeWidget::OnTimerTimeout()
{
    --m_remainingTicks;
    if (m_remainingTicks <= 0) {
        m_timer->stop();
        hide();
        return;
    }
    if (m_parent) {
        // The target uses the size before resizeToParent(), so when that changes the size, the
        // next tick finds a new target and corrects the position.
        const QPoint target((m_parent->width() - width()) / 2, (m_parent->height() - height()) / 2);
        if (pos() != target) {
            resizeToParent();
            move(target);
        }
    }
    // Fading starts with 20 ticks left. Nineteen steps of 13 bring 255 down to 8 and the twentieth
    // is clamped to 0, one tick before the notice hides.
    if (m_remainingTicks <= kFadeTicks && m_alpha > 0) {
        m_alpha = qMax(0, m_alpha - kAlphaStep);
        applyAlpha();
    }
}

void NoticeWidget::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter p(this);
    // A QWidget subclass with its own paintEvent must draw this primitive itself, or the style
    // sheet's background and rounded corners do not appear.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}
