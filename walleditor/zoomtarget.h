#pragma once

#include <QRect>

class WallCanvasGeometry;

// Where a window goes when it is double-clicked, apart from any widget: to
// the grid cells around it, or to the whole wall when it already is one
// cell. Rectangles are in wall pixels.
class ZoomTarget
{
public:
    // A window's zoom state.
    static constexpr int kNormal = 0;
    static constexpr int kCells = 1;
    static constexpr int kWholeWall = 99;

    // The target of a window at `rect` that is not zoomed: on a standard
    // grid from the last line at or above (left of) the rectangle to the
    // first at or below (right of) it, the whole wall when the rectangle
    // lies exactly on lines; on the wall's own grid the first cell that
    // holds it whole, the whole wall when it is that cell or none holds it.
    // The state is kWholeWall when the target is the whole wall, otherwise
    // kCells.
    static void compute(const WallCanvasGeometry &geometry, const QRect &rect, int *state, QRect *target);
};
