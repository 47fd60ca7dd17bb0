#pragma once

#include <functional>

#include <QObject>

class QWidget;

// Runs a function once, as soon as a window's first painted frame has been
// handed on: work the first window does not need waits until it is seen.
class AfterFirstPaint : public QObject
{
public:
    // Owned by `window`; gone once the function has run.
    AfterFirstPaint(QWidget *window, std::function<void()> function);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_function;
};
