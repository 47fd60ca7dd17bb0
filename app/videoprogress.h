#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

#include "app/pixmapslider.h"

class QTimer;

// The playback position bar of a video element, counting one second a tick
// while playing, with a running "hh:mm:ss" label beside the groove.
class VideoProgress : public PixmapSlider
{
    Q_OBJECT
public:
    explicit VideoProgress(QWidget *parent = nullptr);
    ~VideoProgress() override;

    static QString timeText(int seconds);

    QLabel *timeLabel() const { return m_label; }
    int totalSeconds() const { return m_total; }
    int currentSecond() const { return m_current; }
    int playing() const { return m_playing; }
    bool isCounting() const;

    int m_labelWidth = 0;
    int m_labelHeight = 0;
    int m_keepLabelVisible = 0;

public slots:
    void slotSetVal(const QString &url, int status, int totalVal, int val);
    void slotValChanged(int val, int gain);
    void onTimeOut();
    void onSetStatus(int status);

protected:
    void onSliderReleased() override;

private:
    int m_total = 0;
    int m_current = 0;
    QPointer<QLabel> m_label;
    int m_playing = 0;
    QTimer *m_timer = nullptr;
};
