#pragma once

#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

class NotifyManager;

// A frameless, always-on-top window that stands in a numbered slot of its
// manager's stack and fades in and out.
class ArrangedWnd : public QWidget
{
    Q_OBJECT
public:
    explicit ArrangedWnd(NotifyManager *manager);
    ~ArrangedWnd() override;

    // Slot 1 and up: slide there (or appear there with a fade-in); 0 or less:
    // fade out and hide.
    void showArranged(int slot);
    int currentSlot() const { return m_slot; }
    // Where the window stands (or is sliding to) for its slot.
    QPoint targetPos() const { return m_target; }
    bool isFadingOut() const { return m_fadeOut; }
    // Ends a fade-out at once: the window hides and its slot becomes 0.
    void cancelFadeOut();

signals:
    void clicked();
    void rclicked();
    void visibleChanged(bool visible);

protected:
    void mousePressEvent(QMouseEvent *event) override;

    QPointer<NotifyManager> m_manager;

private:
    int m_slot = 0;
    QPoint m_target;
    QPointer<QPropertyAnimation> m_fadeOut;
};
