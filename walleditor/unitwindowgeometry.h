#pragma once

#include <Qt>
#include <QPoint>
#include <QRect>
#include <QSize>

// Geometry of a window on a wall view while the operator pinches it: the
// window's rectangle scaled about its centre, then fitted to the screens
// behind it. Rectangles of the view are in the view's pixels, those of the
// wall (or output) in its own; a wall of several screens keeps a window's
// edges on multiples of 4 and leaves no strip narrower than 64 pixels on a
// neighbouring screen.
class UnitWindowGeometry
{
public:
    static constexpr int kMinStrip = 64;
    static constexpr int kHalfStrip = 32;

    // The rectangle `current` scaled by (sx, sy) about its centre and cut to
    // the view (0, 0) .. view.
    static QRect scaledRect(const QRect &current, float sx, float sy, const QSize &view);

    // Fits a view rectangle to the wall: the wall rectangle (multiples of 4,
    // snapped to the screen seams, kept inside the wall) and the view
    // rectangle it shows as. False, outputs untouched, when the view, the
    // wall or one screen has no size. `label` names the snapped remainder in
    // the log.
    static bool realRectByScale(const QRect &r, const QSize &view, const QSize &wall, const QSize &screen,
                                const char *label, QRect *wallRect, QRect *viewRect);

    // The next multiple of 4 from v up.
    static int roundUp4(int v) { return (v + 3) & ~3; }

    // --- resizing a splicing-wall window by its edges ----------------------
    // Resize directions, combined for the corners.
    enum Edge { Top = 1, Bottom = 2, Left = 4, Right = 8 };
    static constexpr int kHandleWidth = 10;
    static constexpr int kTouchHandleWidth = 40;
    static constexpr int kMaxHandleWidth = 60;

    // The width of the grab zone along the edges of a window that wide:
    // wider for a finger, never more than a quarter of the window, within
    // kHandleWidth .. kMaxHandleWidth.
    static int handleWidth(bool touching, int windowWidth);
    // The resize direction of a pointer at `p` (window pixels) over a window
    // of `frame` with handles `handle` wide, and the cursor it shows.
    static int resizeDirection(const QPoint &p, const QSize &frame, int handle, Qt::CursorShape *shape = nullptr);
    // The rectangle a handle drag proposes: `pointer` in the view's pixels,
    // `geometry` the window's, the moved edges following the pointer within
    // the view and never closer than minSize to the opposite edge.
    static QRect proposedResize(int direction, const QPoint &pointer, const QRect &geometry, const QSize &view,
                                const QSize &minSize);
    // Fits a proposed rectangle of a handle drag to the wall's screens as
    // the direction says: the wall rectangle (edges on the seams or on
    // multiples of 4, no strip narrower than 64 pixels on a screen) and the
    // view rectangle, which keeps the corner opposite the dragged edges.
    // False, outputs untouched, for no direction or a view, wall or screen
    // without size.
    static bool fitResize(int direction, const QRect &r, const QSize &view, const QSize &wall, const QSize &screen,
                          QRect *wallRect, QRect *viewRect);

    // Where a window dragged by `delta` from `start` ends in the view: false
    // when it went more than a third of its width past the left or right
    // edge, or a third of its height past the top or bottom (it is to be
    // closed); otherwise true with *target clamped into the view.
    static bool moveTarget(const QPoint &start, const QPoint &delta, const QSize &window, const QSize &view,
                           QPoint *target);
};
