#pragma once

#include "app/arrangedwnd.h"

class QLabel;
class QPropertyAnimation;

// The window after the last message: how many messages still wait. It blinks
// while shown and lets the mouse through.
class NotifyCountWnd : public ArrangedWnd
{
    Q_OBJECT
public:
    explicit NotifyCountWnd(NotifyManager *manager);

    void setCount(int count);
    int count() const { return m_count; }
    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *countLabel() const { return m_countLabel; }
    bool isBlinking() const;

private:
    QLabel *m_iconLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QPropertyAnimation *m_blink = nullptr;
    int m_count = 0;
};
