#pragma once

#include <QPoint>
#include <QRect>
#include <QVector>

class WallCanvasGeometry;

// How the canvas turns what the operator did with the pointer into a window
// rectangle in wall pixels, apart from any widget: a window let go after a
// move or a resize, a rectangle the page names, the edge margins, the
// rectangle being drawn and the one a source drag ends on. All of it is
// arithmetic over the canvas geometry, so it is tested without windows.
class WindowRectRules
{
public:
    // A window let go this many canvas pixels (or more) away from where it
    // was is told why it goes back; a smaller slip goes back silently.
    static constexpr int kNoticeableSlip = 4;

    explicit WindowRectRules(const WallCanvasGeometry &geometry) : m_geometry(geometry) {}

    // A window moved to `cur` (canvas pixels) from `old` (wall pixels): the
    // size kept, the corner mapped to the wall, down to the step (toward 0)
    // and pushed inside the wall.
    QRect moveRequest(const QRect &cur, const QRect &old) const;
    // A window resized to `cur` from `old`: each edge that did not move on
    // the canvas keeps its wall value exactly; a moved edge is mapped and
    // aligned down to the step; the result is cut to the wall.
    QRect resizeRequest(const QRect &cur, const QRect &old) const;
    // The rectangle cut to the area inside the wall's edge margins (a window
    // pushed against a margin shrinks rather than shifts); unchanged when
    // the wall has no margin.
    QRect cutToMargins(const QRect &rect) const;
    // A rectangle the page names: inside the wall's left and top, and its
    // width or height taken up to the wall's border when it reaches it. Not
    // aligned and not cut to the margins.
    QRect setRectRequest(const QRect &rect) const;
    // The rectangle a source drag ended on (its top-left already in canvas
    // pixels), moved and cut to lie on the canvas.
    QRect fitDraggedRect(const QRect &canvasRect) const;

    // The rectangle drawn from `press` to `pos` (canvas pixels), whichever
    // way it was drawn; cut at the canvas's right and bottom border only.
    static QRect drawnRect(const QPoint &press, const QPoint &pos, int canvasWidth, int canvasHeight);
    // The index of the last (topmost) rectangle that holds the point
    // strictly inside (a point on a border line is outside), or -1.
    static int topmostStrictlyContaining(const QVector<QRect> &bottomToTop, const QPoint &point);
    static bool containsStrictly(const QRect &rect, const QPoint &point);
    // Whether a window put back at `restored` lies noticeably away from
    // where the operator left it.
    static bool isNoticeableSlip(const QRect &restored, const QRect &cur);

private:
    const WallCanvasGeometry &m_geometry;
};
