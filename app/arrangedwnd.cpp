/*
 * Moves and fades a window as its slot number changes. A hidden window given a slot appears there
 * and fades in, a visible one slides, and slot 0 fades it out; visibleChanged follows at the end
 * of a fade, not at its start. m_fadeOut points to the fade-out and becomes null once that
 * animation is deleted.
 */
#include "app/arrangedwnd.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

#include "app/notifylayout.h"
#include "app/notifymanager.h"

ArrangedWnd::ArrangedWnd(NotifyManager *manager) : QWidget(nullptr), m_manager(manager)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setFixedSize(manager->notifySize());
    // The window has no parent widget, so its lifetime is tied to the manager here.
    connect(manager, &QObject::destroyed, this, &QObject::deleteLater);
}

ArrangedWnd::~ArrangedWnd() = default;

void ArrangedWnd::showArranged(int slot)
{
    if (slot == m_slot)
        return;
    m_slot = slot;
    if (!m_manager)
        return;
    const int duration = m_manager->animateTime();
    if (slot >= 1) {
        m_target = NotifyLayout::slotPosition(m_manager->corner(), m_manager->cornerPos(), m_manager->notifySize(),
                                              m_manager->spacing(), slot);
        // A window still fading out counts as visible: it would slide and then hide when the fade
        // ends. After cancelFadeOut it takes the other branch and appears anew.
        if (isVisible()) {
            auto *slide = new QPropertyAnimation(this, "pos", this);
            slide->setDuration(duration);
            slide->setEndValue(m_target);
            slide->start(QAbstractAnimation::DeleteWhenStopped);
        } else {
            show();
            move(m_target);
            // The fade-in sets no start value and so begins at this opacity.
            setWindowOpacity(0);
            auto *fadeIn = new QPropertyAnimation(this, "windowOpacity", this);
            fadeIn->setDuration(duration);
            fadeIn->setEndValue(1.0);
            connect(fadeIn, &QPropertyAnimation::finished, this, [this]() { emit visibleChanged(true); });
            fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
        }
        return;
    }
    if (!isVisible())
        return;
    auto *fadeOut = new QPropertyAnimation(this, "windowOpacity", this);
    fadeOut->setDuration(duration);
    fadeOut->setEndValue(0.0);
    connect(fadeOut, &QPropertyAnimation::finished, this, [this]() {
        hide();
        emit visibleChanged(false);
    });
    m_fadeOut = fadeOut;
    fadeOut->start(QAbstractAnimation::DeleteWhenStopped);
}

void ArrangedWnd::cancelFadeOut()
{
    if (!m_fadeOut)
        return;
    // Disconnected before the stop, so that the fade's finished handler cannot hide the window and
    // emit visibleChanged a second time.
    m_fadeOut->disconnect(this);
    m_fadeOut->stop();
    hide();
    m_slot = 0;
    emit visibleChanged(false);
}

void ArrangedWnd::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    else if (event->button() == Qt::RightButton)
        emit rclicked();
}
