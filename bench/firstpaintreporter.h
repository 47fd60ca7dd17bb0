#pragma once

#include <cstdio>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

// The benchmarks' bare programs report their first painted frame the way the
// program's start-up hook does: "first window shown" on standard output, once
// the paint has been handled.
class FirstPaintReporter : public QObject
{
public:
    explicit FirstPaintReporter(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this]() {
                std::fputs("first window shown\n", stdout);
                std::fflush(stdout);
                deleteLater();
            });
        }
        return false;
    }
};
