#pragma once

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
};
