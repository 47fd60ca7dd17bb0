#include "app/afterfirstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

AfterFirstPaint::AfterFirstPaint(QWidget *window, std::function<void()> function)
    : QObject(window), m_function(std::move(function))
{
    window->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued: the paint in progress finishes and is flushed first.
        QTimer::singleShot(0, this, [this]() {
            const std::function<void()> function = std::move(m_function);
            deleteLater();
            function();
        });
    }
    return false;
}
