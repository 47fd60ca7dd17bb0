#pragma once

#include <vector>

#include <QLine>
#include <QRect>
#include <QStringList>
#include <QVector>

#include "db/sourceinfo.h"
#include "db/wallnodetable.h"
#include "db/walltable.h"
#include "db/gridsettingdata.h"
#include "walleditor/screencellinfo.h"
#include "walleditor/wallcanvasgeometry.h"

// The geometry of the preset-layout editor of one splicing wall, apart from
// any widget: the wall's picture (ledw x ledh wall pixels) placed at an
// offset inside the view, one cell per decoder node, the node seams, the
// wall's grid and the rules that fit a window to them. The mappings, the
// step rounding, the node cells and seams are the live canvas's
// (WallCanvasGeometry); the grid is the editor's own: a standard grid
// divides the whole wall into rows x columns with no seam snapping, and its
// cells are half-open, so two neighbouring cells can each hold a window.
class PreLayoutGeometry
{
public:
    static constexpr int kDefaultStep = 2;
    static constexpr int kMinSlice = 64;
    static constexpr int kDefaultRefWidth = 1920;
    static constexpr int kDefaultRefHeight = 1080;
    // The maximise states of a window.
    static constexpr int kCellState = 1;
    static constexpr int kWallState = 99;
    // fitNodeSlices modes.
    enum SliceMode { SliceOpen = 0, SliceMove = 1, SliceResize = 2, SliceCheck = 3 };

    // The smallest id from 0 up that is not in the list.
    static int nextWindowId(QVector<int> ids);

    // The wall row (its size and stored grid settings) and its nodes in row,
    // column order; nothing is laid out before setView.
    void setWall(const SQLiteDB::WallInfo &wall, const QVector<SQLiteDB::WallNodeInfo> &nodes);
    void setSteps(int stepX, int stepY);
    // Where the wall's picture lies inside the widget; then rebuildLines.
    void setView(int offsetX, int offsetY, int width, int height);

    QRect wallToView(const QRect &r) const;
    QRect viewToWall(const QRect &r) const;
    QRect snapToStep(const QRect &r) const;
    QRect snapToGrid(const QRect &r) const;

    // Node cells, seams and grid lines and cells again, in one pass.
    void rebuildLines();
    // Grid rectangles in the reference space (refWidth x refHeight, 1920 x
    // 1080 when not positive); the valid ones are scaled to the wall and
    // floored to the step. Then rebuildLines.
    void setGrid(int standard, int mode, int rows, int cols, int refWidth, int refHeight,
                 const QVector<QRect> &rects);

    // The node-slice rule: no window may leave a slice thinner than
    // kMinSlice (in wall pixels or in source pixels) on a node. Modes 0 and 2
    // cut the window, mode 1 moves it, mode 3 only checks (false on a thin
    // slice). A source or window without size gives false and `in`.
    bool fitNodeSlices(const QRect &in, QRect *out, const SourceInfo &source, int mode) const;
    // From the node cell holding the rectangle's top-left corner to the
    // wall's right and bottom edges (plus one pixel).
    QRect nodeSpanOf(const QRect &r) const;
    QStringList cellKeysOf(const QRect &r) const;
    // 1 with the grid cells around the window, 99 with the whole wall (the
    // window already covers whole cells, or no cell holds it).
    int maximiseTarget(const QRect &current, QRect *out) const;

    QRect wallRect() const { return QRect(0, 0, wallWidth(), wallHeight()); }
    int wallWidth() const { return m_wall.ledw; }
    int wallHeight() const { return m_wall.ledh; }
    int stepX() const { return m_stepX; }
    int stepY() const { return m_stepY; }
    int viewOffsetX() const { return m_offsetX; }
    int viewOffsetY() const { return m_offsetY; }
    int viewWidth() const { return m_viewWidth; }
    int viewHeight() const { return m_viewHeight; }
    const SQLiteDB::WallInfo &wall() const { return m_wall; }
    const QVector<SQLiteDB::WallNodeInfo> &nodes() const { return m_nodes; }
    QVector<SQLiteDB::WallNodeInfo> &nodes() { return m_nodes; }

    int gridStandard() const { return m_gridStandard; }
    int gridRows() const { return m_gridRows; }
    int gridCols() const { return m_gridCols; }
    int gridMode() const { return m_gridMode; }
    int gridRefWidth() const { return m_refWidth; }
    int gridRefHeight() const { return m_refHeight; }
    const QVector<QRect> &gridRects() const { return m_gridRects; }

    const std::vector<ScreenCellInfo> &cells() const { return m_canvas.cellList(); }
    const QVector<QLine> &nodeColLines() const { return m_canvas.nodeColLines(); }
    const QVector<QLine> &nodeRowLines() const { return m_canvas.nodeRowLines(); }
    const QVector<QLine> &viewNodeColLines() const { return m_canvas.canvasNodeColLines(); }
    const QVector<QLine> &viewNodeRowLines() const { return m_canvas.canvasNodeRowLines(); }
    const QVector<QRect> &gridCells() const { return m_gridCells; }
    const QVector<QLine> &viewGridCellLines() const { return m_viewGridCellLines; }
    const QVector<QLine> &gridRowLines() const { return m_gridRowLines; }
    const QVector<QLine> &gridColLines() const { return m_gridColLines; }
    const QVector<QLine> &viewGridRowLines() const { return m_viewGridRowLines; }
    const QVector<QLine> &viewGridColLines() const { return m_viewGridColLines; }

private:
    void buildStandardGrid();
    void buildFreeGrid();
    bool thin(int slice, int sourceSize, int windowSize) const;

    SQLiteDB::WallInfo m_wall{};
    QVector<SQLiteDB::WallNodeInfo> m_nodes;
    // The live canvas's mappings, step rounding, node cells and seams.
    WallCanvasGeometry m_canvas;
    int m_stepX = kDefaultStep;
    int m_stepY = kDefaultStep;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_viewWidth = 0;
    int m_viewHeight = 0;

    int m_gridStandard = 0;
    int m_gridRows = 1;
    int m_gridCols = 1;
    int m_gridMode = 0;
    int m_refWidth = kDefaultRefWidth;
    int m_refHeight = kDefaultRefHeight;
    QVector<QRect> m_gridRects;

    QVector<QRect> m_gridCells;
    QVector<QLine> m_viewGridCellLines;
    QVector<QLine> m_gridRowLines;
    QVector<QLine> m_gridColLines;
    QVector<QLine> m_viewGridRowLines;
    QVector<QLine> m_viewGridColLines;
};
