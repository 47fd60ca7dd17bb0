/*
 * Converts between the pixels of an output and those of the widget showing it, and lays out cells
 * and their dividing lines. Cells stay in output pixels and depend on the output size alone.
 * buildGridLines turns them into widget pixels, so its lines have to be built again after either
 * size changes. cellAt expects a point that has already gone through widgetToOutput.
 */
#include "matrix/matrixscreengeometry.h"

#include <cmath>

namespace {

// `from` must not be 0; outputToWidget checks that first. Output x 100 of 1920 on a view 640 wide
// gives 64000 / 1920 = 33.3, so 33.
int scaleTruncated(int value, int to, int from)
{
    // The product in 32 bits as the outputs' own software forms it, the
    // quotient in double precision.
    return int(std::trunc(double(value * to) / double(from)));
}

int floorStep(int value, int step)
{
    return value - value % step;
}

} // namespace

void MatrixScreenGeometry::setOutputSize(int width, int height)
{
    m_outWidth = width;
    m_outHeight = height;
}

void MatrixScreenGeometry::setViewSize(int width, int height)
{
    m_viewWidth = width;
    m_viewHeight = height;
}

bool MatrixScreenGeometry::isMappable() const
{
    return m_outWidth > 0 && m_outHeight > 0 && m_viewWidth > 0 && m_viewHeight > 0;
}

QRect MatrixScreenGeometry::outputToWidget(const QRect &output) const
{
    if (!isMappable())
        return QRect();
    // Position and size are truncated separately, so touching rectangles can end up a pixel apart:
    // with 1920 on 640, x 101 and width 101 end at 33 + 33 = 66, while a neighbour at 202 starts
    // at 67.
    return QRect(scaleTruncated(output.x(), m_viewWidth, m_outWidth),
                 scaleTruncated(output.y(), m_viewHeight, m_outHeight),
                 scaleTruncated(output.width(), m_viewWidth, m_outWidth),
                 scaleTruncated(output.height(), m_viewHeight, m_outHeight));
}

QPoint MatrixScreenGeometry::widgetToOutput(int x, int y) const
{
    if (!isMappable())
        return QPoint();
    // Integer division, so a round trip can lose pixels: with 1920 on 640, output x 100 is drawn
    // at 33, and 33 comes back as 99.
    return QPoint(x * m_outWidth / m_viewWidth, y * m_outHeight / m_viewHeight);
}

bool MatrixScreenGeometry::pointInRect(const QPoint &point, const QRect &rect)
{
    // QRect::right() is left + width - 1, so of two cells 960 wide side by side neither holds x
    // 959 or 960.
    return point.x() > rect.left() && point.x() < rect.right() && point.y() > rect.top()
           && point.y() < rect.bottom();
}

bool MatrixScreenGeometry::cellInsideOutput(const QRect &cell) const
{
    return cell.left() >= 0 && cell.top() >= 0 && cell.left() + cell.width() <= m_outWidth
           && cell.top() + cell.height() <= m_outHeight;
}

QVector<QRect> MatrixScreenGeometry::buildCells(int standard, int rows, int cols, const QVector<QRect> &custom,
                                                int step) const
{
    QVector<QRect> cells;
    if (m_outWidth < 1 || m_outHeight < 1)
        return cells;
    if (step < 1)
        step = 1;
    if (standard == 1) {
        const int r = qMax(1, rows);
        const int c = qMax(1, cols);
        const int ch = m_outHeight / r;
        const int cw = m_outWidth / c;
        for (int i = 0; i < r; ++i) {
            const int y0 = i * ch;
            const int y1 = y0 + ch;
            for (int j = 0; j < c; ++j) {
                const int x0 = j * cw;
                const int x1 = x0 + cw;
                // The edges are rounded, not the width, so neighbours keep a common edge. 1366 in
                // 4 columns on step 2 has edges 0, 340, 682, 1022, 1364 and widths 340, 342, 340,
                // 342.
                const int left = floorStep(x0, step);
                const int top = floorStep(y0, step);
                cells.append(QRect(left, top, floorStep(x1, step) - left, floorStep(y1, step) - top));
            }
        }
        return cells;
    }
    for (const QRect &r : custom) {
        if (r.width() <= 0 || r.left() < 0 || r.top() < 0 || r.height() <= 0)
            continue;
        cells.append(QRect(step * (r.left() / step), step * (r.top() / step), step * (r.width() / step),
                           step * (r.height() / step)));
    }
    return cells;
}

QVector<QLine> MatrixScreenGeometry::buildGridLines(const QVector<QRect> &cells) const
{
    QVector<QLine> lines;
    if (m_outWidth < 1 || m_outHeight < 1)
        return lines;
    const auto add = [&lines](const QLine &line) {
        if (!lines.contains(line))
            lines.append(line);
    };
    for (const QRect &cell : cells) {
        const int x1 = cell.left() * m_viewWidth / m_outWidth;
        const int y1 = cell.top() * m_viewHeight / m_outHeight;
        const int x2 = cell.right() * m_viewWidth / m_outWidth;
        const int y2 = cell.bottom() * m_viewHeight / m_outHeight;
        add(QLine(x1, y2, x2, y2));
        add(QLine(x2, y1, x2, y2));
    }
    return lines;
}

bool MatrixScreenGeometry::cellAt(const QVector<QRect> &cells, const QPoint &outputPoint, QRect *cell)
{
    // Where custom cells overlap, the earlier one in the list wins. `cell` may be null and is left
    // untouched when nothing matches.
    for (const QRect &c : cells) {
        if (pointInRect(outputPoint, c)) {
            if (cell)
                *cell = c;
            return true;
        }
    }
    return false;
}
