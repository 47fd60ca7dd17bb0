/*
 * Gives the rectangle that pages fill and signals when it changes. A rectangle stored in m_fixed
 * wins; while it is empty, the primary screen is asked and its changes are passed on.
 */
#include "panel/page/pagescreen.h"

#include <QGuiApplication>
#include <QScreen>

PageScreen *PageScreen::instance()
{
    static PageScreen *screen = new PageScreen;
    return screen;
}

PageScreen::PageScreen()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &PageScreen::slotScreenGeometryChanged);
}

QRect PageScreen::availableGeometry() const
{
    if (!m_fixed.isEmpty())
        return m_fixed;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

void PageScreen::setAvailableGeometry(const QRect &rect)
{
    // Taken before m_fixed changes, so a setting that gives the same area stays silent: fixing the
    // very rectangle the screen already reports emits nothing.
    const QRect before = availableGeometry();
    m_fixed = rect.isEmpty() ? QRect() : rect;
    const QRect after = availableGeometry();
    if (after != before)
        emit signalAvailableGeometryChanged(after);
}

void PageScreen::slotScreenGeometryChanged(const QRect &rect)
{
    if (m_fixed.isEmpty())
        emit signalAvailableGeometryChanged(rect);
}
