#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;

// A toast centred over its parent widget that shows a text for a number of
// timer ticks and fades out over the last twenty.
class NoticeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NoticeWidget(QWidget *parent = nullptr);

    static constexpr int kDefaultTicks = 60;
    static constexpr int kDefaultIntervalMs = 50;
    static constexpr int kFadeTicks = 20;
    static constexpr int kAlphaStep = 13;

    // Shows the text for the given number of ticks, starting opaque.
    void showNotice(const QString &text, int ticks = kDefaultTicks);
    void setTickInterval(int ms);

    QString text() const { return m_text; }
    int remainingTicks() const { return m_remainingTicks; }
    int alpha() const { return m_alpha; }
    bool isRunning() const;

    // Height for a notice of this width: the text wrapped at that width, at
    // least one line plus the extra height.
    static int heightFor(double width, int textWidth, int lineHeight, int extraHeight,
                         const QList<int> &lineWidths);

public slots:
    void OnTimerTimeout();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resizeToParent();
    void applyAlpha();

    QPointer<QWidget> m_parent;
    QTimer *m_timer = nullptr;
    QString m_text;
    int m_remainingTicks = 0;
    int m_textWidth = 0;
    int m_lineHeight = 0;
    int m_extraHeight = 20;
    int m_alpha = 255;
    QList<int> m_lineWidths;
};
