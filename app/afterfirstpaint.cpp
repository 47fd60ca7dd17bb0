/*
 * Two triggers, the window's first paint and an optional timer, lead to runOnce; whichever comes
 * first empties m_function, so the other finds nothing to do.
 */
#include "app/afterfirstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

AfterFirstPaint::AfterFirstPaint(QWidget *window, std::function<void()> function, int latestMs)
    : QObject(window), m_window(window), m_function(std::move(function))
{
    window->installEventFilter(this);
    if (latestMs >= 0)
        QTimer::singleShot(latestMs, this, [this]() { runOnce(); });
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued: the paint in progress finishes and is flushed first.
        QTimer::singleShot(0, this, [this]() { runOnce(); });
    }
    return false;
}

void AfterFirstPaint::runOnce()
{
    if (!m_function)
        return;
    m_window->removeEventFilter(this);
    // The local copy stays alive even if the function deletes the window and this object with it.
    const std::function<void()> function = std::move(m_function);
    // A moved-from std::function may still test as set, so it is cleared explicitly.
    m_function = nullptr;
    deleteLater();
    function();
}
