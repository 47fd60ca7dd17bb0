/*
 * Declares a wheel widget whose look depends on angle, colour and whether its timer runs. Callers
 * start and stop it through the slots; the setters may be used in either state, and changing the
 * delay does not start a stopped wheel.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A spinning wheel of twelve fading bars that turns one bar per timer tick.
class QProgressIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int delay READ animationDelay WRITE setAnimationDelay)
    Q_PROPERTY(bool displayedWhenStopped READ isDisplayedWhenStopped WRITE setDisplayedWhenStopped)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit QProgressIndicator(QWidget *parent = nullptr);

    int animationDelay() const { return m_delay; }
    bool isAnimated() const { return m_timerId != -1; }
    bool isDisplayedWhenStopped() const { return m_displayedWhenStopped; }
    QColor color() const { return m_color; }
    int angle() const { return m_angle; }
    // Id of the running animation timer, -1 when stopped.
    int animationTimerId() const { return m_timerId; }

    QSize sizeHint() const override;
    int heightForWidth(int w) const override;

public slots:
    void startAnimation();
    void stopAnimation();
    void setAnimationDelay(int delay);
    void setDisplayedWhenStopped(bool state);
    void setColor(const QColor &color);

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Degrees clockwise, a multiple of 30 from 0 to 330.
    int m_angle = 0;
    int m_timerId = -1;
    // Milliseconds per tick; at 40, twelve ticks make a full turn in 480 ms.
    int m_delay = 40;
    bool m_displayedWhenStopped = false;
    QColor m_color = Qt::black;
};
