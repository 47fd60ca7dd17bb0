#pragma once

#include <QEvent>
#include <QObject>

// Counts the paint events a widget receives, to tell whether an operation
// repainted it. The widget must be shown and exposed for paints to arrive.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject *target) : QObject(target) { target->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};
