#pragma once

#include <functional>

#include <QObject>

class QWidget;

// Runs a function once, as soon as a window's first painted frame has been
// handed on: work the first window does not need waits until it is seen.
class AfterFirstPaint : public QObject
{
public:
    // Owned by `window`; gone once the function has run. With `latestMs` of
    // zero or more the function runs that long after the event loop takes
    // over at the latest, also when the window is never painted (covered,
    // or on another desktop): for work that must not wait for a look.
    AfterFirstPaint(QWidget *window, std::function<void()> function, int latestMs = -1);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runOnce();

    QWidget *m_window;
    std::function<void()> m_function;
};
