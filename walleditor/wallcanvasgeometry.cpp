/*
 * Maps a wall's pixel space to the canvas and back, and derives node cells, seams and grid lines
 * for both. Input is stored first; rebuild() then clears the derived lists and fills them, seams
 * before grid, because standard grid lines snap to the seams. Set the wall and the steps before
 * passing in grid cells, since cells are scaled on arrival with the sizes held at that moment. The
 * fitting and lookup functions read whatever the last rebuild left.
 */
#include "walleditor/wallcanvasgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/recthelpers.h"

namespace {

// Half up, negative values included: floor(v + 0.5).
int roundHalfUp(double v)
{
    // A plain cast would cut toward zero; with floor, -2.5 gives -2 and -2.6 gives -3.
    return int(std::floor(v + 0.5));
}

// The same for values that may leave the int range (a rectangle far larger
// than the canvas); held within +-2^40, so a step times it stays in range.
qint64 roundHalfUp64(double v)
{
    // The limit is applied while the value is still a double, because casting one outside the
    // qint64 range is undefined.
    const double r = std::floor(v + 0.5);
    constexpr double kLimit = 1099511627776.0;
    return qint64(std::max(-kLimit, std::min(kLimit, r)));
}

int roundHalfUp(float v)
{
    return int(std::floor(v + 0.5f));
}

// a * b / c in double precision, truncated toward zero.
int scaleTrunc(qint64 a, qint64 b, qint64 c)
{
    // The divisor must not be 0; the build functions run only after isLaidOut() has checked the
    // sizes. Example: 1080 * 333 / 2160 is 166.5 and gives 166.
    return int(double(a) * double(b) / double(c));
}

void appendOnce(QVector<QLine> &lines, const QLine &line)
{
    // A linear search that keeps the order of insertion, which cellIndexAt and getGridCellRect
    // need to be ascending.
    if (!lines.contains(line))
        lines.append(line);
}

// Rejects empty cells and negative origins; whether the cell ends inside its space is not checked.
bool validCell(const QRect &r)
{
    return r.width() > 0 && r.x() >= 0 && r.y() >= 0 && r.height() > 0;
}

// The first i with lines[i] <= v < lines[i + 1] on the line's axis, or -1.
int cellIndexAt(const QVector<QLine> &lines, int v, bool horizontal)
{
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const int a = horizontal ? lines.at(i).y1() : lines.at(i).x1();
        const int b = horizontal ? lines.at(i + 1).y1() : lines.at(i + 1).x1();
        if (a <= v && v < b)
            return i;
    }
    return -1;
}

} // namespace

// The canvas edges and the scaled grid cells depend on these values but are not recomputed here,
// so setCanvasSize and setStoredGridCells have to follow for them to match the new wall.
void WallCanvasGeometry::setWall(const SQLiteDB::WallInfo &wall)
{
    m_wallWidth = wall.ledw;
    m_wallHeight = wall.ledh;
    m_rows = wall.rows;
    m_cols = wall.cols;
    m_screenType = wall.screen_type;
    m_edgeLeft = wall.edge_left;
    m_edgeTop = wall.edge_top;
    m_edgeRight = wall.edge_right;
    m_edgeBottom = wall.edge_bottom;
    m_gridStandard = wall.grid_standard;
    m_gridRow = wall.grid_row;
    m_gridCol = wall.grid_col;
    m_gridMode = wall.grid_mode;
    // Both template sizes are divisors in scaleGridCell, hence the fallback for anything below 1.
    m_gridTotalWidth = wall.grid_tw < 1 ? kDefaultGridWidth : wall.grid_tw;
    m_gridTotalHeight = wall.grid_th < 1 ? kDefaultGridHeight : wall.grid_th;
}

void WallCanvasGeometry::setNodes(const QVector<SQLiteDB::WallNodeInfo> &nodes)
{
    m_wallNodeList = nodes;
}

void WallCanvasGeometry::setStoredGridCells(const QVector<SQLiteDB::WallGridRect> &cells)
{
    m_gridRects.clear();
    for (const SQLiteDB::WallGridRect &c : cells) {
        const QRect r(c.left, c.top, c.width, c.height);
        if (validCell(r))
            m_gridRects.append(scaleGridCell(r));
    }
}

void WallCanvasGeometry::setSteps(int stepX, int stepY)
{
    // Never below 1: the steps are used as divisors and in remainders by the grid and alignment
    // code.
    m_stepX = std::max(1, stepX);
    m_stepY = std::max(1, stepY);
}

// Multiplies before dividing, in 64 bits, then cuts each value down to its step: x 641 of a 1920
// template on a 2880 wall gives 961, and 960 with step 2. A side shorter than one step becomes 0,
// and buildUserGrid then drops the cell.
QRect WallCanvasGeometry::scaleGridCell(const QRect &cell) const
{
    auto down = [](qint64 v, int step) { return int(v - v % step); };
    const qint64 x = qint64(cell.x()) * m_wallWidth / m_gridTotalWidth;
    const qint64 y = qint64(cell.y()) * m_wallHeight / m_gridTotalHeight;
    const qint64 w = qint64(cell.width()) * m_wallWidth / m_gridTotalWidth;
    const qint64 h = qint64(cell.height()) * m_wallHeight / m_gridTotalHeight;
    return QRect(down(x, m_stepX), down(y, m_stepY), down(w, m_stepX), down(h, m_stepY));
}

bool WallCanvasGeometry::setCanvasSize(int width, int height)
{
    // A refusal leaves the previous canvas size and edges in force.
    if (m_rows <= 0 || m_cols <= 0 || m_wallWidth <= 0 || m_wallHeight <= 0 || width <= 0 || height <= 0)
        return false;
    m_canvasWidth = width;
    m_canvasHeight = height;
    // Truncated like the seams: an edge of 10 on a 3840 wall shown 960 wide becomes 2.
    m_canvasEdgeLeft = int(qint64(m_edgeLeft) * m_canvasWidth / m_wallWidth);
    m_canvasEdgeTop = int(qint64(m_edgeTop) * m_canvasHeight / m_wallHeight);
    m_canvasEdgeRight = int(qint64(m_edgeRight) * m_canvasWidth / m_wallWidth);
    m_canvasEdgeBottom = int(qint64(m_edgeBottom) * m_canvasHeight / m_wallHeight);
    return true;
}

bool WallCanvasGeometry::isLaidOut() const
{
    return m_rows > 0 && m_cols > 0 && m_wallWidth > 0 && m_wallHeight > 0 && m_canvasWidth > 0
           && m_canvasHeight > 0;
}

// Holds just the lists that rebuild() produces; the nodes and m_gridRects are input and must
// survive. A new derived list has to be cleared here too, or it would grow with every rebuild.
void WallCanvasGeometry::clearDerived()
{
    m_cellList.clear();
    m_nodeColLines.clear();
    m_nodeRowLines.clear();
    m_canvasNodeColLines.clear();
    m_canvasNodeRowLines.clear();
    m_gridCellRects.clear();
    m_canvasGridCellLines.clear();
    m_canvasGridRowLines.clear();
    m_canvasGridColLines.clear();
    m_gridRowLines.clear();
    m_gridColLines.clear();
}

void WallCanvasGeometry::rebuild()
{
    // Cleared before the check, so a wall without a layout shows empty lists instead of the
    // previous ones.
    clearDerived();
    if (!isLaidOut())
        return;
    buildNodeLines();
    if (m_gridStandard == 1)
        buildStandardGrid();
    else
        buildUserGrid();
}

void WallCanvasGeometry::buildNodeLines()
{
    const int W = m_wallWidth;
    const int H = m_wallHeight;
    const int CW = m_canvasWidth;
    const int CH = m_canvasHeight;
    int r = 0;
    int c = 0;
    qint64 y = 0;
    qint64 x = 0;
    m_cellList.reserve(std::size_t(m_wallNodeList.size()));
    for (const SQLiteDB::WallNodeInfo &node : qAsConst(m_wallNodeList)) {
        // Nodes come in row, column order: the first node of each row closes
        // a row, the nodes of the first row close the columns.
        if (m_screenType != kIrregularScreenType) {
            // r and c are the next row and column still to be closed, and the first of each also
            // adds the border line at 0. With 2 x 2 nodes of 1920 x 1080, node (0,0) adds rows 0
            // and 1080, (0,1) is passed over because r is already 1, and (1,0) adds 2160.
            if (node.row == r) {
                y += node.height;
                if (r == 0) {
                    m_nodeRowLines.append(QLine(0, 0, W, 0));
                    m_canvasNodeRowLines.append(QLine(0, 0, CW, 0));
                }
                // Scaled from the running sum, so truncation does not pile up: three rows of 1080
                // on a canvas 1000 high end at 333, 666 and 1000, where adding truncated heights
                // would end at 999.
                const int Y = scaleTrunc(y, CH, H);
                m_nodeRowLines.append(QLine(0, int(y), W, int(y)));
                m_canvasNodeRowLines.append(QLine(0, Y, CW, Y));
                ++r;
            }
            if (node.col == c) {
                x += node.width;
                if (c == 0) {
                    m_nodeColLines.append(QLine(0, 0, 0, H));
                    m_canvasNodeColLines.append(QLine(0, 0, 0, CH));
                }
                const int X = scaleTrunc(CW, x, W);
                m_nodeColLines.append(QLine(int(x), 0, int(x), H));
                m_canvasNodeColLines.append(QLine(X, 0, X, CH));
                ++c;
            }
        }
        // Irregular walls get cells as well; the position comes from the node's own left and top,
        // not from the sums above.
        ScreenCellInfo cell;
        // Copies the full length of the cell's array, so node.ip must be at least that long; the
        // last byte is then forced to the terminator.
        std::memcpy(cell.ip, node.ip, sizeof cell.ip);
        cell.ip[sizeof cell.ip - 1] = '\0';
        cell.row = node.row;
        cell.col = node.col;
        cell.width = node.width;
        cell.height = node.height;
        cell.left = node.left;
        cell.top = node.top;
        cell.canvasLeft = scaleTrunc(node.left, CW, W);
        cell.canvasTop = scaleTrunc(node.top, CH, H);
        cell.canvasWidth = scaleTrunc(node.width, CW, W);
        cell.canvasHeight = scaleTrunc(node.height, CH, H);
        m_cellList.push_back(cell);
    }
}

void WallCanvasGeometry::buildStandardGrid()
{
    int rows;
    int cols;
    // In mode 1 the counts apply per node: 2 wall rows with 3 grid rows make 6, and a count of 0
    // leaves one per node. Otherwise they are totals for the wall.
    if (m_gridMode == 1) {
        rows = m_gridRow > 0 ? m_rows * m_gridRow : m_rows;
        cols = m_gridCol > 0 ? m_cols * m_gridCol : m_cols;
    } else {
        rows = m_gridRow;
        cols = m_gridCol;
    }
    // buildGridAxis divides by these counts.
    rows = std::max(1, rows);
    cols = std::max(1, cols);
    buildGridAxis(rows, m_wallHeight, m_stepY, m_nodeRowLines, true);
    buildGridAxis(cols, m_wallWidth, m_stepX, m_nodeColLines, false);
}

void WallCanvasGeometry::buildGridAxis(int count, int extent, int step, const QVector<QLine> &seams, bool horizontal)
{
    // Integer spacing can end short of the extent, and snapping closes that gap where a seam runs
    // along the far border: 1000 in 3 parts with step 2 gives 0, 332, 666 and 998, and a seam at
    // 1000 pulls the last one over.
    const int gridStep = extent / count;
    int prev = -1;
    for (int k = 0; k <= count; ++k) {
        int v = int(qint64(k) * gridStep);
        v -= v % step;
        // Lines on the border stay put. For the others the first seam within reach wins, not the
        // nearest.
        if (v != 0 && v != extent) {
            for (const QLine &seam : seams) {
                const int s = horizontal ? seam.y1() : seam.x1();
                if (std::abs(v - s) < kSeamSnapDistance) {
                    v = s;
                    break;
                }
            }
        }
        // Two lines can snap to one seam, as 1900 and 2000 both do to 1920; the second is dropped
        // so that no cell has zero size.
        if (v == prev)
            continue;
        prev = v;
        if (horizontal) {
            // Several wall lines can land on one canvas pixel, so the canvas list may be shorter
            // than the wall list and the two must not be matched by index.
            const int Y = scaleTrunc(m_canvasHeight, v, m_wallHeight);
            appendOnce(m_gridRowLines, QLine(0, v, m_wallWidth, v));
            appendOnce(m_canvasGridRowLines, QLine(0, Y, m_canvasWidth, Y));
        } else {
            const int X = scaleTrunc(m_canvasWidth, v, m_wallWidth);
            appendOnce(m_gridColLines, QLine(v, 0, v, m_wallHeight));
            appendOnce(m_canvasGridColLines, QLine(X, 0, X, m_canvasHeight));
        }
    }
}

void WallCanvasGeometry::buildUserGrid()
{
    const qint64 W = m_wallWidth;
    const qint64 H = m_wallHeight;
    const qint64 CW = m_canvasWidth;
    const qint64 CH = m_canvasHeight;
    for (const QRect &r : qAsConst(m_gridRects)) {
        if (validCell(r))
            m_gridCellRects.append(r);
    }
    for (const QRect &r : qAsConst(m_gridCellRects)) {
        // Only the right and bottom edges: the neighbours or the border draw
        // the others.
        const int x1 = int(r.x() * CW / W);
        const int y1 = int(r.y() * CH / H);
        // QRect's right() is x + width - 1, so the line lies on the cell's last pixel: a cell 0 to
        // 1919 on a 3840 wall shown 960 wide draws at 479.
        const int x2 = int(r.right() * CW / W);
        const int y2 = int(r.bottom() * CH / H);
        appendOnce(m_canvasGridCellLines, QLine(x1, y2, x2, y2));
        appendOnce(m_canvasGridCellLines, QLine(x2, y1, x2, y2));
    }
}

void WallCanvasGeometry::applyGrid(int standard, int mode, int rows, int cols, int templateWidth, int templateHeight,
                                   const QVector<QRect> &cells)
{
    m_gridRects.clear();
    // The per-node counts are multiplied out here and stored with mode 0, or buildStandardGrid
    // would multiply them by the wall's rows and columns a second time.
    if (mode == 1) {
        m_gridStandard = 1;
        m_gridMode = 0;
        m_gridRow = m_rows * rows;
        m_gridCol = m_cols * cols;
    } else {
        m_gridStandard = standard;
        m_gridRow = rows;
        m_gridCol = cols;
        m_gridMode = mode;
    }
    // Has to precede the loop below, as scaleGridCell divides by the template size.
    m_gridTotalWidth = templateWidth > 0 ? templateWidth : kDefaultGridWidth;
    m_gridTotalHeight = templateHeight > 0 ? templateHeight : kDefaultGridHeight;
    if (mode != 1) {
        for (const QRect &cell : cells) {
            if (validCell(cell))
                m_gridRects.append(scaleGridCell(cell));
        }
    }
    rebuild();
}

QRect WallCanvasGeometry::wallToCanvas(const QRect &wallRect) const
{
    if (m_wallWidth <= 0 || m_wallHeight <= 0)
        return QRect();
    // Rounds, while cells and seams truncate: 2160 of 3240 on a 1000 pixel canvas is 667 here and
    // 666 there.
    auto mapX = [this](int v) { return roundHalfUp(v * double(m_canvasWidth) / m_wallWidth); };
    auto mapY = [this](int v) { return roundHalfUp(v * double(m_canvasHeight) / m_wallHeight); };
    return QRect(mapX(wallRect.x()), mapY(wallRect.y()), mapX(wallRect.width()), mapY(wallRect.height()));
}

QRect WallCanvasGeometry::canvasToWall(const QRect &canvasRect) const
{
    if (m_canvasWidth <= 0 || m_canvasHeight <= 0 || m_wallWidth <= 0 || m_wallHeight <= 0)
        return QRect();
    const int W = m_wallWidth;
    const int H = m_wallHeight;
    // Canvas size times step, so the quotients below count steps: x 101 on a 960 canvas of a 3840
    // wall with step 2 is 202 steps, or 404.
    const double dx = double(qint64(m_canvasWidth) * m_stepX);
    const double dy = double(qint64(m_canvasHeight) * m_stepY);
    // Only the origin is raised to 0; the size stays, so the rectangle moves in rather than being
    // cut.
    const int x0 = std::max(canvasRect.x(), 0);
    const int y0 = std::max(canvasRect.y(), 0);
    const qint64 gx = roundHalfUp64(x0 * double(W) / dx);
    const qint64 gy = roundHalfUp64(y0 * double(H) / dy);
    const qint64 gw = roundHalfUp64(canvasRect.width() * double(W) / dx);
    const qint64 gh = roundHalfUp64(canvasRect.height() * double(H) / dy);
    auto fit = [](qint64 v, qint64 limit) { return int(std::max<qint64>(0, std::min(v, limit))); };
    const int x = fit(m_stepX * gx, W);
    const int w = fit(m_stepX * gw, W);
    const int y = fit(m_stepY * gy, H);
    const int h = fit(m_stepY * gh, H);
    // Shifts back instead of shrinking: x 3000 with width 1000 on a 3840 wall starts at 2840.
    const int left = qint64(x) + w > W ? W - w : x;
    const int top = qint64(y) + h > H ? H - h : y;
    return QRect(left, top, w, h);
}

QRect WallCanvasGeometry::alignRectToStep(const QRect &rect) const
{
    // With step 8, 12 becomes 16 and 11 becomes 8; a size below half a step becomes 0.
    auto align = [](int v, int step) { return step * roundHalfUp(float(v) / float(step)); };
    return QRect(align(rect.x(), m_stepX), align(rect.y(), m_stepY), align(rect.width(), m_stepX),
                 align(rect.height(), m_stepY));
}

QRect WallCanvasGeometry::alignRectToGrid(const QRect &rect) const
{
    QRect out = rect;
    if (m_gridStandard == 1) {
        // Each axis: from the line at or before the first edge to the line
        // past the last pixel, so every cell the rectangle touches is covered.
        auto fitAxis = [](const QVector<QLine> &lines, bool horizontal, int start, int extent, int *newStart,
                          int *newExtent) {
            // Without two lines there is no cell to fit to, so the axis keeps its values.
            if (lines.size() < 2) {
                *newStart = start;
                *newExtent = extent;
                return;
            }
            const int last = start + extent - 1;
            auto at = [&](int i) { return horizontal ? lines.at(i).y1() : lines.at(i).x1(); };
            const int i = cellIndexAt(lines, start, horizontal);
            const int j = cellIndexAt(lines, last, horizontal);
            *newStart = i >= 0 ? at(i) : start;
            *newExtent = (j >= 0 ? at(j + 1) : last) - *newStart;
        };
        int top, height, left, width;
        fitAxis(m_gridRowLines, true, rect.y(), rect.height(), &top, &height);
        fitAxis(m_gridColLines, false, rect.x(), rect.width(), &left, &width);
        out = QRect(left, top, width, height);
    } else {
        for (const QRect &cell : qAsConst(m_gridCellRects)) {
            if (rectContains(cell, rect)) {
                out = cell;
                break;
            }
        }
    }
    // A line moved onto a seam need not be a multiple of the step, so the result is aligned once
    // more.
    return alignRectToStep(out);
}

QRect WallCanvasGeometry::getGridCellRect(int x, int y) const
{
    int left = -1;
    int top = -1;
    int width = 0;
    int height = 0;
    for (int i = 0; i + 1 < m_gridRowLines.size(); ++i) {
        const int a = m_gridRowLines.at(i).y1();
        const int b = m_gridRowLines.at(i + 1).y1();
        if (a < y && y < b) {
            top = a;
            height = b - a;
            break;
        }
    }
    for (int i = 0; i + 1 < m_gridColLines.size(); ++i) {
        const int a = m_gridColLines.at(i).x1();
        const int b = m_gridColLines.at(i + 1).x1();
        if (a < x && x < b) {
            left = a;
            width = b - a;
            break;
        }
    }
    return QRect(left, top, width, height);
}

bool WallCanvasGeometry::overlaps(const QRect &a, const QRect &b)
{
    // Two spans overlap when their union is shorter than their sum: 0 to 100 and 100 to 150 give
    // 150 against 150, no overlap, but starting the second at 99 gives 149. An empty rectangle
    // overlaps nothing. The sums are 64 bits wide, so large coordinates cannot overflow.
    const qint64 unionWidth = std::max<qint64>(qint64(a.x()) + a.width(), qint64(b.x()) + b.width())
                              - std::min(a.x(), b.x());
    const qint64 unionHeight = std::max<qint64>(qint64(a.y()) + a.height(), qint64(b.y()) + b.height())
                               - std::min(a.y(), b.y());
    return unionWidth < qint64(a.width()) + b.width() && unionHeight < qint64(a.height()) + b.height();
}
