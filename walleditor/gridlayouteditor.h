#pragma once

#include <QRect>
#include <QSize>

#include <vector>

#include "db/gridsettingdata.h"
#include "db/markinfo.h"

// The layout the grid layout manager edits, free of widgets: a layout
// (rows x columns, its space grid_tw x grid_th), its cells and its marks in
// that space, and the rectangle the operator last picked or dragged, in view
// pixels. Dragging across cells merges them into their bounding box and makes
// the layout custom; a resize of the view keeps the cells (only a standard
// layout is divided afresh, which gives the same cells).
class GridLayoutEditor
{
public:
    // Used when a layout names no space of its own.
    static constexpr int kDefaultWidth = 3840;
    static constexpr int kDefaultHeight = 2160;

    GridLayoutEditor();

    // Rectangles that only touch do not overlap.
    static bool overlaps(const QRect &a, const QRect &b);
    // rows x cols equal cells of tw x th, rows outer; empty without rows or
    // columns.
    static std::vector<QRect> equalDivision(int rows, int cols, int tw, int th);
    // Whether the mark's anchor (left, top) lies in the cell (Qt's inclusive
    // right and bottom, exclusive here).
    static bool anchorIn(const MarkInfo &mark, const QRect &cell);

    // A fresh standard division (tw, th below 1 take the defaults); the
    // selection goes, the marks stay.
    void setRowCol(int rows, int cols, int tw, int th);
    // Replaces layout, cells and marks; the selection stays.
    void setGrid(const GridSettingData &grid, const std::vector<QRect> &cells, const std::vector<MarkInfo> &marks);
    // The view's new size; ignored unless both sides are positive.
    void setViewSize(const QSize &size);
    QSize viewSize() const { return QSize(m_viewWidth, m_viewHeight); }

    QRect toGrid(const QRect &view) const;
    QRect toView(const QRect &grid) const;

    // The picked rectangle in view pixels; an invalid one is no selection.
    void setSelection(const QRect &view) { m_selection = view; }
    QRect selection() const { return m_selection; }
    bool hasSelection() const { return m_selection.width() >= 0 && m_selection.x() >= 0; }
    // Merges the cells the rectangle (grid space) overlaps into their
    // bounding box, taking every cell that box overlaps; the layout becomes
    // custom. False, nothing changed, when it overlaps none.
    bool merge(const QRect &grid);

    // The first cell the selection overlaps.
    bool getSelectedCell(QRect *out) const;
    // The first mark anchored in that cell.
    bool getMarkInSelectedCell(MarkInfo *out) const;
    // Removes every mark anchored in that cell; true when one went.
    bool removeMarksInSelectedCell();
    void addMark(const MarkInfo &mark) { m_marks.push_back(mark); }

    const GridSettingData &grid() const { return m_grid; }
    const std::vector<QRect> &cells() const { return m_cells; }
    const std::vector<MarkInfo> &marks() const { return m_marks; }

private:
    GridSettingData m_grid;
    std::vector<QRect> m_cells;
    std::vector<MarkInfo> m_marks;
    int m_viewWidth = 1;
    int m_viewHeight = 1;
    QRect m_selection{-1, -1, -1, -1};
};
