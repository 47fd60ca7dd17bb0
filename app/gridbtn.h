#pragma once

#include <QMutex>
#include <QPushButton>
#include <QTimer>

// A push button that tells a click from a long press: held past the interval
// it reports signalLongPress (and no click on release), otherwise signalClicked
// on release.
class GridBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit GridBtn(QWidget *parent = nullptr);
    ~GridBtn() override;

    static constexpr int kDefaultLongPressMs = 800;
    void setLongPressInterval(int ms) { m_timer.setInterval(ms); }
    bool isLongPressed() const { return m_longPressed; }

signals:
    void signalLongPress();
    void signalClicked();

public slots:
    void onTimeOut();

private:
    void onPressed();
    void onReleased();

    QTimer m_timer;
    bool m_longPressed = false;
    bool m_released = true;
    QMutex m_mutex;
};
