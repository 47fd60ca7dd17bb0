#pragma once

#include <QPoint>
#include <QRect>

#include "db/sourceinfo.h"

class QDropEvent;
class QMouseEvent;
class Screen;
class UnitWindow;

// The pointer on the canvas: sources dropped from the page's lists or
// dragged off a live preview (a window under the pointer takes the source,
// otherwise a new window opens), and a window drawn with the rubber band.
// A press on a window belongs to that window. Owned by the canvas.
// GUI thread.
class ScreenPointerInput
{
public:
    explicit ScreenPointerInput(Screen &screen);

    bool pressed() const { return m_pressed; }
    bool dragging() const { return m_dragging; }
    QRect dragRect() const { return m_dragRect; }

    void drop(QDropEvent *event);
    // See Screen::openDraggedSource.
    void openDraggedSource(QRect rect, char *fillStream, int fillStreamSize);
    // Left button only; the canvas passes the others on.
    void press(QMouseEvent *event);
    void move(QMouseEvent *event);
    void release();

private:
    // The window under the canvas point, topmost first, or null.
    UnitWindow *windowAt(const QPoint &point) const;
    // A window under the point gets the source (nothing when it already
    // shows it with the chosen stream); false when there is none.
    bool replaceSourceAt(const QPoint &point, SourceInfo *source);

    Screen &m_screen;
    bool m_pressed = false;
    bool m_dragging = false;
    QRect m_dragRect{-1, -1, 0, 0};
    QPoint m_pressPos;
};
