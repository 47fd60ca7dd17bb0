/*
 * Turns a wall's size, nodes and grid settings into the lines and cells of the layout editor, and
 * fits window rectangles to them. Settings go in through setWall, setSteps and setGrid, and
 * setView gives the picture its place; setView and setGrid end in rebuildLines, which lets
 * m_canvas lay out the nodes and then builds either the standard or the free grid. Snapping and
 * maximising read the resulting grid lines and cells, while fitNodeSlices reads the node seams.
 * Rectangles are kept in wall pixels, and separate line lists hold the same grid in view pixels.
 */
#include "scenes/prelayoutgeometry.h"

#include <algorithm>

#include "app/recthelpers.h"
#include "walleditor/nodecapacitycheck.h"
#include "walleditor/nodeloadmap.h"

namespace {

// Lines can coincide after rounding, and neighbouring free cells can share an edge. Both end
// points must be equal for a line to count as present.
void appendOnce(QVector<QLine> &lines, const QLine &line)
{
    if (!lines.contains(line))
        lines.append(line);
}

// Tested on the raw rectangles in setGrid and again in buildFreeGrid, since scaling and flooring
// can bring a small width or height down to 0.
bool validCell(const QRect &r)
{
    return r.width() > 0 && r.height() > 0 && r.x() >= 0 && r.y() >= 0;
}

// Multiplies in 64 bits before dividing, so large walls do not overflow and only the final
// fraction is lost: 1001 * 960 / 1920 gives 500. A wall without size gives 0 instead of a division
// by zero.
int scaleTrunc(qint64 v, qint64 num, qint64 den)
{
    return den > 0 ? int(v * num / den) : 0;
}

int lineX(const QLine &l)
{
    return l.x1();
}

int lineY(const QLine &l)
{
    return l.y1();
}

// One axis of a standard-grid snap: the start moves to the line that opens
// its band (line <= start < next), the end to the line that closes its band
// (line < end <= next). An edge in no band keeps its value.
void snapAxis(const QVector<QLine> &lines, int (*at)(const QLine &), int start, int end, int *newStart,
              int *newEnd)
{
    *newStart = start;
    *newEnd = end;
    bool startDone = false;
    bool endDone = false;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const int a = at(lines.at(i));
        const int b = at(lines.at(i + 1));
        if (!startDone && a <= start && start < b) {
            *newStart = a;
            startDone = true;
        }
        if (!endDone && a < end && end <= b) {
            *newEnd = b;
            endDone = true;
        }
    }
}

} // namespace

// The list is taken by value, so sorting leaves the caller's order alone. For 3, 0, 1, 1 the count
// goes to 2, the second 1 is passed over, and 3 ends the search with 2 as the answer.
int PreLayoutGeometry::nextWindowId(QVector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    int next = 0;
    for (int id : qAsConst(ids)) {
        if (id == next)
            ++next;
        else if (id > next)
            break;
    }
    return next;
}

// Builds no grid lines itself; those of an earlier wall stay until the next rebuildLines.
// Free-grid rectangles do not come from the wall row but through setGrid.
void PreLayoutGeometry::setWall(const SQLiteDB::WallInfo &wall, const QVector<SQLiteDB::WallNodeInfo> &nodes)
{
    m_wall = wall;
    m_nodes = nodes;
    m_canvas.setWall(wall);
    m_canvas.setNodes(nodes);
    m_gridStandard = wall.grid_standard;
    m_gridRows = wall.grid_row;
    m_gridCols = wall.grid_col;
    m_gridMode = wall.grid_mode;
    m_refWidth = wall.grid_tw > 0 ? wall.grid_tw : kDefaultRefWidth;
    m_refHeight = wall.grid_th > 0 ? wall.grid_th : kDefaultRefHeight;
}

// Steps are divisors in the rounding below, so they may not fall under 1. Grid lines keep the old
// step until they are rebuilt, and free rectangles until setGrid is called again.
void PreLayoutGeometry::setSteps(int stepX, int stepY)
{
    m_stepX = std::max(1, stepX);
    m_stepY = std::max(1, stepY);
    m_canvas.setSteps(m_stepX, m_stepY);
}

void PreLayoutGeometry::setView(int offsetX, int offsetY, int width, int height)
{
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_viewWidth = std::max(0, width);
    m_viewHeight = std::max(0, height);
    rebuildLines();
}

QRect PreLayoutGeometry::wallToView(const QRect &r) const
{
    // The offset is in view pixels, so it is added after scaling here and taken off before scaling
    // in viewToWall.
    const QRect v = m_canvas.wallToCanvas(r);
    return v.translated(m_offsetX, m_offsetY);
}

QRect PreLayoutGeometry::viewToWall(const QRect &r) const
{
    return m_canvas.canvasToWall(r.translated(-m_offsetX, -m_offsetY));
}

QRect PreLayoutGeometry::snapToStep(const QRect &r) const
{
    return m_canvas.alignRectToStep(r);
}

QRect PreLayoutGeometry::snapToGrid(const QRect &r) const
{
    QRect out = r;
    if (m_gridStandard == 1) {
        int top, bottom, left, right;
        // Edges are passed as start plus size, one past the last pixel, because QRect::bottom()
        // would lie one pixel short of the line. Each edge snaps by itself, so a window across two
        // bands grows to cover both.
        snapAxis(m_gridRowLines, lineY, r.y(), r.y() + r.height(), &top, &bottom);
        snapAxis(m_gridColLines, lineX, r.x(), r.x() + r.width(), &left, &right);
        out = QRect(left, top, right - left, bottom - top);
    } else {
        // Only a cell that holds the whole rectangle attracts it, and the first such cell wins. A
        // rectangle across two cells is merely rounded to the step.
        for (const QRect &cell : qAsConst(m_gridCells)) {
            if (rectContains(cell, r)) {
                out = cell;
                break;
            }
        }
    }
    return snapToStep(out);
}

void PreLayoutGeometry::rebuildLines()
{
    // Cleared before the layout test, so that an editor without a view shows no lines of an
    // earlier one.
    m_gridCells.clear();
    m_viewGridCellLines.clear();
    m_gridRowLines.clear();
    m_gridColLines.clear();
    m_viewGridRowLines.clear();
    m_viewGridColLines.clear();
    // Without a view the live rules lay nothing out; rebuild() then clears.
    m_canvas.setCanvasSize(m_viewWidth, m_viewHeight);
    m_canvas.rebuild();
    if (!m_canvas.isLaidOut())
        return;
    if (m_gridStandard == 1)
        buildStandardGrid();
    else
        buildFreeGrid();
}

void PreLayoutGeometry::buildStandardGrid()
{
    const int W = wallWidth();
    const int H = wallHeight();
    const int rows = std::max(1, m_gridRows);
    const int cols = std::max(1, m_gridCols);
    // Whole-pixel bands: a height of 1080 in 7 rows gives bands of 154, and the last line lies at
    // 1078, not at the wall's edge.
    const int bandHeight = H / rows;
    const int bandWidth = W / cols;
    // One line more than there are rows, since each band needs both its edges. With 8 rows of 135
    // and a step of 2, the line at 135 goes down to 134.
    for (int k = 0; k <= rows; ++k) {
        int y = k * bandHeight;
        y -= y % m_stepY;
        appendOnce(m_gridRowLines, QLine(0, y, W, y));
        // Scaled from the rounded line, so the drawn line is the one windows snap to. Two wall
        // lines may fall on one view pixel, so the indices of the two lists need not match.
        const int vy = scaleTrunc(y, m_viewHeight, H);
        appendOnce(m_viewGridRowLines, QLine(0, vy, m_viewWidth, vy));
    }
    for (int k = 0; k <= cols; ++k) {
        int x = k * bandWidth;
        x -= x % m_stepX;
        appendOnce(m_gridColLines, QLine(x, 0, x, H));
        const int vx = scaleTrunc(x, m_viewWidth, W);
        appendOnce(m_viewGridColLines, QLine(vx, 0, vx, m_viewHeight));
    }
}

void PreLayoutGeometry::buildFreeGrid()
{
    const int W = wallWidth();
    const int H = wallHeight();
    for (const QRect &r : qAsConst(m_gridRects)) {
        if (!validCell(r))
            continue;
        m_gridCells.append(r);
        const int x1 = scaleTrunc(r.x(), m_viewWidth, W);
        const int y1 = scaleTrunc(r.y(), m_viewHeight, H);
        // The far edge is scaled as a sum, not as start plus scaled width. At half size a cell
        // from 101 with width 101 ends at 101, exactly where a neighbour starting at 202 is drawn;
        // 50 + 50 would leave a gap.
        const int x2 = scaleTrunc(qint64(r.x()) + r.width(), m_viewWidth, W);
        const int y2 = scaleTrunc(qint64(r.y()) + r.height(), m_viewHeight, H);
        appendOnce(m_viewGridCellLines, QLine(x1, y1, x2, y1));
        appendOnce(m_viewGridCellLines, QLine(x1, y2, x2, y2));
        appendOnce(m_viewGridCellLines, QLine(x1, y1, x1, y2));
        appendOnce(m_viewGridCellLines, QLine(x2, y1, x2, y2));
    }
}

// The wall size and steps are applied here once and the results stored, so setWall and setSteps
// have to come first, and a later change of either needs this call again.
void PreLayoutGeometry::setGrid(int standard, int mode, int rows, int cols, int refWidth, int refHeight,
                                const QVector<QRect> &rects)
{
    m_gridStandard = standard;
    m_gridMode = mode;
    m_gridRows = rows;
    m_gridCols = cols;
    m_refWidth = refWidth > 0 ? refWidth : kDefaultRefWidth;
    m_refHeight = refHeight > 0 ? refHeight : kDefaultRefHeight;
    m_gridRects.clear();
    const qint64 W = wallWidth();
    const qint64 H = wallHeight();
    auto down = [](qint64 v, int step) { return int(v - v % step); };
    for (const QRect &r : rects) {
        if (!validCell(r))
            continue;
        // On a wall 3840 wide with a reference of 1920, x 101 becomes 202, and 200 with a step of
        // 4. W and H are 64-bit, which keeps the products from overflowing.
        m_gridRects.append(QRect(down(r.x() * W / m_refWidth, m_stepX), down(r.y() * H / m_refHeight, m_stepY),
                                 down(r.width() * W / m_refWidth, m_stepX),
                                 down(r.height() * H / m_refHeight, m_stepY)));
    }
    rebuildLines();
}

bool PreLayoutGeometry::thin(int slice, int sourceSize, int windowSize) const
{
    // A window 3840 wide showing a source 1920 wide has 100 wall pixels on a node but only 50
    // source pixels, so that slice is thin. windowSize must not be 0; fitNodeSlices rules that out
    // beforehand.
    return slice < kMinSlice || qint64(slice) * sourceSize / windowSize < kMinSlice;
}

bool PreLayoutGeometry::fitNodeSlices(const QRect &in, QRect *out, const SourceInfo &source, int mode) const
{
    // The slice is measured in pixels of the stream being played, so the same window can pass on
    // one stream and fail on the other.
    const bool sub = source.stream_type != 0;
    const int srcW = sub ? source.sub_width : source.width;
    const int srcH = sub ? source.sub_height : source.height;
    // a and b are the left and top edges, f and e the right and bottom ones, one past the last
    // pixel.
    int a = in.x();
    int b = in.y();
    int f = a + in.width();
    int e = b + in.height();
    // Writes the edges as they stand at the moment of the call, so the early refusal below hands
    // back the input rectangle.
    auto done = [&](bool result) {
        if (out)
            *out = QRect(a, b, f - a, e - b);
        return result;
    };
    if (srcW <= 0 || srcH <= 0 || in.width() <= 0 || in.height() <= 0)
        return done(false);

    // Where the left (top) edge goes so that the slice up to a seam is
    // kMinSlice source pixels, cut down to the step.
    auto leadFor = [](int seam, int windowSize, int sourceSize, int step) {
        // For a seam at 1920, a window 3840 wide, a source 1920 wide and a step of 2, the edge
        // goes to 1920 - 128 = 1792.
        int v = int(seam - qint64(windowSize) * kMinSlice / sourceSize);
        return v - v % step;
    };

    const QVector<QLine> &cols = nodeColLines();
    const QVector<QLine> &rows = nodeRowLines();
    if (mode == SliceCheck) {
        for (const QLine &l : cols) {
            const int g = l.x1();
            // A difference of 0 or less means the seam does not cut the window from that side, so
            // there is no slice to measure.
            if ((g - a > 0 && thin(g - a, srcW, in.width())) || (f - g > 0 && thin(f - g, srcW, in.width())))
                return done(false);
        }
        for (const QLine &l : rows) {
            const int g = l.y1();
            if ((g - b > 0 && thin(g - b, srcH, in.height())) || (e - g > 0 && thin(e - g, srcH, in.height())))
                return done(false);
        }
        return done(true);
    }
    if (mode == SliceMove) {
        for (const QLine &l : cols) {
            const int g = l.x1();
            if (g - a > 0 && thin(g - a, srcW, in.width())) {
                // Both edges shift and the size stays: a window 1920 wide at 1870 with a seam at
                // 1920 and a source 1920 wide goes to 1856.
                a = leadFor(g, in.width(), srcW, m_stepX);
                f = a + in.width();
                break;
            }
            if (f - g > 0 && thin(f - g, srcW, in.width())) {
                // The window is pulled back until it ends on the seam: from 100 to 1940 with a
                // seam at 1920 becomes 80 to 1920.
                f = g;
                a = g - in.width();
                // Only the first seam with a thin slice moves the window on this axis; later seams
                // are not tested against the new position.
                break;
            }
        }
        for (const QLine &l : rows) {
            const int g = l.y1();
            if (g - b > 0 && thin(g - b, srcH, in.height())) {
                b = leadFor(g, in.height(), srcH, m_stepY);
                e = b + in.height();
                break;
            }
            if (e - g > 0 && thin(e - g, srcH, in.height())) {
                e = g;
                b = g - in.height();
                break;
            }
        }
        return done(true);
    }
    // Open and resize: cut the window back to the seams.
    for (const QLine &l : cols) {
        const int g = l.x1();
        // Here just the one edge changes, and the following seams are tested against it. The scale
        // stays that of the incoming width, not of the changed one.
        if (g - a > 0 && thin(g - a, srcW, in.width()))
            a = leadFor(g, in.width(), srcW, m_stepX);
        if (f - g > 0 && thin(f - g, srcW, in.width()))
            f = g;
    }
    for (const QLine &l : rows) {
        const int g = l.y1();
        if (g - b > 0 && thin(g - b, srcH, in.height()))
            b = leadFor(g, in.height(), srcH, m_stepY);
        if (e - g > 0 && thin(e - g, srcH, in.height()))
            e = g;
    }
    // In these modes true means that source and window had a size; a thin slice is reported as
    // false only by SliceCheck.
    return done(true);
}

QRect PreLayoutGeometry::nodeSpanOf(const QRect &r) const
{
    // The live canvas's area around a rectangle; it reads no load.
    NodeLoadMap none;
    // An empty load map and a capacity of 0 are enough, because only cells and seams matter for
    // the area.
    return NodeCapacityCheck(none, cells(), nodeColLines(), nodeRowLines(), 0).expandRectToNodes(r);
}

QStringList PreLayoutGeometry::cellKeysOf(const QRect &r) const
{
    return NodeLoadMap::cellKeysInRect(cells(), r);
}

int PreLayoutGeometry::maximiseTarget(const QRect &current, QRect *out) const
{
    const QRect whole = wallRect();
    QRect target = current;
    int result = kCellState;
    if (m_gridStandard == 1) {
        // Stays true as long as each edge found in a band lies exactly on that band's line.
        bool aligned = true;
        // One axis: the smallest run of bands that holds [lo, hi); a window
        // on the last line or ending on the first has no band on that axis.
        auto pass = [&aligned](const QVector<QLine> &lines, int (*at)(const QLine &), int lo, int hi, int *start,
                               int *extent) {
            if (lines.isEmpty())
                return;
            if (lo == at(lines.last()) || hi == at(lines.first())) {
                *start = 0;
                *extent = 0;
                return;
            }
            // The band of the start comes before or together with that of the end, so *start is
            // set when *extent is computed. With lines at 0, 100 and 200, a window from 20 to 150
            // gives start 0 and extent 200, not aligned.
            for (int i = 0; i + 1 < lines.size(); ++i) {
                const int a = at(lines.at(i));
                const int b = at(lines.at(i + 1));
                if (a <= lo && lo < b) {
                    *start = a;
                    aligned = aligned && lo == a;
                }
                if (a < hi && hi <= b) {
                    *extent = b - *start;
                    aligned = aligned && hi == b;
                }
            }
        };
        int top = target.y();
        int height = target.height();
        int left = target.x();
        int width = target.width();
        pass(m_gridRowLines, lineY, current.y(), current.y() + current.height(), &top, &height);
        // The vertical guard, like the horizontal one, empties top and height.
        if (!m_gridColLines.isEmpty()
            && (current.x() == lineX(m_gridColLines.last())
                || current.x() + current.width() == lineX(m_gridColLines.first()))) {
            top = 0;
            height = 0;
        } else {
            pass(m_gridColLines, lineX, current.x(), current.x() + current.width(), &left, &width);
        }
        target = QRect(left, top, width, height);
        // A window already filling its bands has nothing left to grow into on the grid, so the
        // next stage is the whole wall.
        if (aligned) {
            target = whole;
            result = kWallState;
        } else {
            // The bands around the window may themselves make up the whole wall, as in a grid of
            // one row and one column that reaches the wall's edges; the state then has to say so.
            result = target == whole ? kWallState : kCellState;
        }
    } else {
        bool found = false;
        for (const QRect &cell : qAsConst(m_gridCells)) {
            if (rectContains(cell, current)) {
                found = true;
                // Two stages: a window inside a cell first fills the cell, and a call with that
                // result then gives the whole wall.
                if (cell == current) {
                    target = whole;
                    result = kWallState;
                } else {
                    target = cell;
                    result = kCellState;
                }
                break;
            }
        }
        // A window lying across cells, or a free grid without cells, goes straight to the whole
        // wall.
        if (!found) {
            target = whole;
            result = kWallState;
        }
    }
    // A caller that wants only the state may pass null.
    if (out)
        *out = target;
    return result;
}
