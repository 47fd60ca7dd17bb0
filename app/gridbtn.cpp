/*
 * Tells a click from a long press: a press starts a single-shot timer, and whichever comes first,
 * release or timeout, decides the signal. The slots share their two flags under m_mutex.
 */
#include "app/gridbtn.h"

#include <QMutexLocker>

GridBtn::GridBtn(QWidget *parent) : QPushButton(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultLongPressMs);
    connect(&m_timer, &QTimer::timeout, this, &GridBtn::onTimeOut);
    connect(this, &QPushButton::pressed, this, &GridBtn::onPressed);
    connect(this, &QPushButton::released, this, &GridBtn::onReleased);
}

GridBtn::~GridBtn() = default;

void GridBtn::onPressed()
{
    QMutexLocker lock(&m_mutex);
    m_released = false;
    m_longPressed = false;
    m_timer.start();
}

void GridBtn::onReleased()
{
    bool click = false;
    {
        QMutexLocker lock(&m_mutex);
        m_released = true;
        m_timer.stop();
        click = !m_longPressed;
    }
    // Emitted after unlocking, since a directly connected slot that came back into this button
    // would deadlock on the non-recursive mutex.
    if (click)
        emit signalClicked();
}

void GridBtn::onTimeOut()
{
    bool longPress = false;
    {
        QMutexLocker lock(&m_mutex);
        m_timer.stop();
        // A timeout arriving after the release must not turn a click into a long press.
        if (!m_released) {
            m_longPressed = true;
            longPress = true;
        }
    }
    if (longPress)
        emit signalLongPress();
}
