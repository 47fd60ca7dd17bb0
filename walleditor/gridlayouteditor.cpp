/*
 * Keeps a layout's cells and marks in grid space and the operator's selection in view pixels,
 * converting the selection at each lookup. The view starts at 1 x 1, so setViewSize has to come
 * before a selection is looked up. A lookup goes from the selection to the first cell it overlaps,
 * then to the marks anchored there. With grid_standard at 1 the cells may be recomputed from rows
 * and columns; merge sets it to 0 so that they are kept.
 */
#include "walleditor/gridlayouteditor.h"

#include <algorithm>

GridLayoutEditor::GridLayoutEditor()
{
    m_grid.grid_standard = 1;
    m_grid.grid_mode = 0;
    m_grid.grid_row = 2;
    m_grid.grid_col = 2;
    m_grid.grid_tw = kDefaultWidth;
    m_grid.grid_th = kDefaultHeight;
}

bool GridLayoutEditor::overlaps(const QRect &a, const QRect &b)
{
    // Two spans overlap when the span around both is shorter than their lengths added: starting at
    // 0 and 100, each 100 wide, they span 200, which is not below 200, so they only touch;
    // starting at 0 and 99 they span 199 and overlap. A rectangle of zero width or height overlaps
    // nothing.
    const int right = std::max(a.x() + a.width(), b.x() + b.width());
    const int left = std::min(a.x(), b.x());
    const int bottom = std::max(a.y() + a.height(), b.y() + b.height());
    const int top = std::min(a.y(), b.y());
    return right - left < a.width() + b.width() && bottom - top < a.height() + b.height();
}

std::vector<QRect> GridLayoutEditor::equalDivision(int rows, int cols, int tw, int th)
{
    std::vector<QRect> cells;
    if (rows < 1 || cols < 1)
        return cells;
    cells.reserve(size_t(rows) * size_t(cols));
    for (int r = 0; r < rows; ++r) {
        // Integer division drops the remainder: 1000 over 3 columns gives cells 333 wide at 0, 333
        // and 666, leaving the last pixel column in no cell.
        for (int c = 0; c < cols; ++c)
            cells.emplace_back(c * (tw / cols), r * (th / rows), tw / cols, th / rows);
    }
    return cells;
}

bool GridLayoutEditor::anchorIn(const MarkInfo &mark, const QRect &cell)
{
    return mark.left >= cell.left() && mark.left < cell.right() && mark.top >= cell.top() && mark.top < cell.bottom();
}

void GridLayoutEditor::setRowCol(int rows, int cols, int tw, int th)
{
    m_grid.grid_standard = 1;
    m_grid.grid_mode = 0;
    m_grid.grid_tw = tw < 1 ? kDefaultWidth : tw;
    m_grid.grid_th = th < 1 ? kDefaultHeight : th;
    m_grid.grid_row = rows;
    m_grid.grid_col = cols;
    m_selection = QRect(-1, -1, -1, -1);
    m_cells = equalDivision(rows, cols, m_grid.grid_tw, m_grid.grid_th);
}

void GridLayoutEditor::setGrid(const GridSettingData &grid, const std::vector<QRect> &cells,
                               const std::vector<MarkInfo> &marks)
{
    m_grid = grid;
    m_cells = cells;
    m_marks = marks;
}

void GridLayoutEditor::setViewSize(const QSize &size)
{
    // Keeps both divisors in toGrid at 1 or more.
    if (size.width() < 1 || size.height() < 1)
        return;
    m_viewWidth = size.width();
    m_viewHeight = size.height();
    // A custom layout's merged cells are what the operator made; only a
    // standard layout is divided again.
    if (m_grid.grid_standard == 1)
        m_cells = equalDivision(m_grid.grid_row, m_grid.grid_col, m_grid.grid_tw, m_grid.grid_th);
}

QRect GridLayoutEditor::toGrid(const QRect &view) const
{
    // 64 bits keep the product of coordinate and space from overflowing. With a view 960 wide and
    // a space 3840 wide, x 100 becomes 400; fractions are cut off.
    const qint64 tw = m_grid.grid_tw, th = m_grid.grid_th;
    return QRect(int(view.x() * tw / m_viewWidth), int(view.y() * th / m_viewHeight),
                 int(view.width() * tw / m_viewWidth), int(view.height() * th / m_viewHeight));
}

QRect GridLayoutEditor::toView(const QRect &grid) const
{
    // setGrid takes a layout's space unchecked, and a zero must not become a divisor here.
    const qint64 tw = std::max(1, m_grid.grid_tw), th = std::max(1, m_grid.grid_th);
    return QRect(int(grid.x() * m_viewWidth / tw), int(grid.y() * m_viewHeight / th),
                 int(grid.width() * m_viewWidth / tw), int(grid.height() * m_viewHeight / th));
}

bool GridLayoutEditor::merge(const QRect &r)
{
    int left = m_grid.grid_tw, top = m_grid.grid_th, right = 0, bottom = 0;
    bool any = false;
    for (const QRect &cell : m_cells) {
        if (!overlaps(cell, r))
            continue;
        any = true;
        left = std::min(left, cell.left());
        top = std::min(top, cell.top());
        right = std::max(right, cell.right());
        bottom = std::max(bottom, cell.bottom());
    }
    if (!any)
        return false;
    // right() and bottom() are the last pixel inside, hence the + 1: cells from 0 to 1919 and 1920
    // to 3839 give a box 3840 wide.
    const QRect box(left, top, right - left + 1, bottom - top + 1);
    m_cells.erase(std::remove_if(m_cells.begin(), m_cells.end(), [&](const QRect &c) { return overlaps(c, box); }),
                  m_cells.end());
    m_cells.push_back(box);
    m_grid.grid_standard = 0;
    return true;
}

bool GridLayoutEditor::getSelectedCell(QRect *out) const
{
    if (!hasSelection())
        return false;
    const QRect picked = toGrid(m_selection);
    for (const QRect &cell : m_cells) {
        if (overlaps(cell, picked)) {
            if (out)
                *out = cell;
            return true;
        }
    }
    return false;
}

bool GridLayoutEditor::getMarkInSelectedCell(MarkInfo *out) const
{
    QRect cell;
    if (!getSelectedCell(&cell))
        return false;
    for (const MarkInfo &mark : m_marks) {
        if (anchorIn(mark, cell)) {
            if (out)
                *out = mark;
            return true;
        }
    }
    return false;
}

bool GridLayoutEditor::removeMarksInSelectedCell()
{
    QRect cell;
    if (!getSelectedCell(&cell))
        return false;
    const auto end = std::remove_if(m_marks.begin(), m_marks.end(), [&](const MarkInfo &m) { return anchorIn(m, cell); });
    // Taken before erase, which invalidates the iterator.
    const bool removed = end != m_marks.end();
    m_marks.erase(end, m_marks.end());
    return removed;
}
