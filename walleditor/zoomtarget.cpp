#include "walleditor/zoomtarget.h"

#include <QLine>
#include <QVector>

#include "walleditor/wallcanvasgeometry.h"

namespace {

// One axis of a standard grid: the span from the last line at or before
// `start` to the first line at or after `end`. `aligned` stays true only
// when both ends lie on lines. A span that reaches past the last line gets
// no extent (0).
void fitAxis(const QVector<int> &lines, int start, int end, int *spanStart, int *spanExtent, bool *aligned)
{
    *spanStart = 0;
    *spanExtent = 0;
    if (lines.isEmpty())
        return;
    // A rectangle that begins on the far border or ends on the near one
    // has nothing to grow into on this axis.
    if (start == lines.last() || end == lines.first())
        return;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const int a = lines.at(i);
        const int b = lines.at(i + 1);
        if (a <= start && start < b) {
            *spanStart = a;
            if (start != a)
                *aligned = false;
        }
        if (a < end && end <= b) {
            *spanExtent = b - *spanStart;
            if (end != b)
                *aligned = false;
        }
    }
}

QVector<int> rowYs(const QVector<QLine> &lines)
{
    QVector<int> out;
    out.reserve(lines.size());
    for (const QLine &l : lines)
        out.append(l.y1());
    return out;
}

QVector<int> colXs(const QVector<QLine> &lines)
{
    QVector<int> out;
    out.reserve(lines.size());
    for (const QLine &l : lines)
        out.append(l.x1());
    return out;
}

bool holds(const QRect &cell, const QRect &r)
{
    return cell.x() <= r.x() && cell.y() <= r.y() && qint64(r.x()) + r.width() <= qint64(cell.x()) + cell.width()
           && qint64(r.y()) + r.height() <= qint64(cell.y()) + cell.height();
}

} // namespace

void ZoomTarget::compute(const WallCanvasGeometry &geometry, const QRect &rect, int *state, QRect *target)
{
    const QRect wall(0, 0, geometry.wallWidth(), geometry.wallHeight());
    QRect out;
    int st = kWholeWall;
    if (geometry.gridStandard() == 1) {
        bool aligned = true;
        int top = 0;
        int height = 0;
        int left = 0;
        int width = 0;
        fitAxis(rowYs(geometry.gridRowLines()), rect.y(), rect.y() + rect.height(), &top, &height, &aligned);
        fitAxis(colXs(geometry.gridColLines()), rect.x(), rect.x() + rect.width(), &left, &width, &aligned);
        out = QRect(left, top, width, height);
        if (aligned) {
            out = wall;
            st = kWholeWall;
        } else {
            st = out == wall ? kWholeWall : kCells;
        }
    } else {
        out = wall;
        st = kWholeWall;
        for (const QRect &cell : geometry.gridCellRects()) {
            if (holds(cell, rect)) {
                if (cell != rect) {
                    out = cell;
                    st = kCells;
                }
                break;
            }
        }
    }
    if (state)
        *state = st;
    if (target)
        *target = out;
}
