/*
 * Separates the logical state, m_checked, from the knob's place on screen, m_startX, which follows
 * it through timer ticks. isChecked() therefore already gives the new state while isAnimating() is
 * still true. The setters may be called in any order, since each one stores its value and leaves
 * the drawing to paintEvent().
 */
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QTimer;

// A sliding on/off switch drawn as a pill with a round knob that moves with a
// short animation.
class MySwitchButton : public QWidget
{
    Q_OBJECT
public:
    explicit MySwitchButton(QWidget *parent = nullptr);
    ~MySwitchButton() override;

    bool isChecked() const { return m_checked; }
    bool isAnimating() const;
    int knobPosition() const { return m_startX; }
    int knobEndPosition() const { return m_endX; }
    int step() const { return m_step; }

    // Eight texts: background on/off, slider on/off, text colour on/off (empty
    // keeps the colour), text on/off. Repaints once when anything changed.
    void setColors(const QString &bgOn, const QString &bgOff, const QString &sliderOn, const QString &sliderOff,
                   const QString &textColorOn, const QString &textColorOff, const QString &textOn,
                   const QString &textOff);

signals:
    // Emitted for mouse presses only; setChecked() stays silent, so a slot may call it without
    // causing a signal loop.
    void statusChanged(bool checked);

public slots:
    // The timer's tick. A direct call advances the knob by one step as well.
    void UpdateValue();
    void setSpace(int space);
    void setRadius(int radius);
    void setChecked(bool checked);
    void setShowText(bool show);
    void setShowCircle(bool show);
    void setAnimation(bool ok);
    void setBgColorOn(const QColor &color);
    void setBgColorOff(const QColor &color);
    void setSliderColorOn(const QColor &color);
    void setSliderColorOff(const QColor &color);
    void setTextOnColor(const QColor &color);
    void setTextOffColor(const QColor &color);
    void setTextOn(const QString &text);
    void setTextOff(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startSwitch();

    int m_space = 2;
    int m_radius = 5;
    bool m_checked = false;
    bool m_showText = true;
    bool m_showCircle = false;
    // Read when a switch starts, so a change does not affect a movement already running.
    bool m_animation = true;
    QColor m_bgColorOn = QColor(21, 156, 119);
    QColor m_bgColorOff = QColor(111, 122, 126);
    QColor m_sliderColorOn = Qt::white;
    QColor m_sliderColorOff = Qt::white;
    QColor m_textColorOn = Qt::white;
    QColor m_textColorOff = Qt::white;
    QString m_textOn = QStringLiteral("on");
    QString m_textOff = QStringLiteral("off");
    // Owned by this widget as its QObject parent.
    QTimer *m_timer = nullptr;
    // Step and end position stay 0 until the first switch computes them from the widget's size.
    int m_step = 0;
    // Knob offset in pixels, without the m_space margin that painting adds.
    int m_startX = 0;
    int m_endX = 0;
};
