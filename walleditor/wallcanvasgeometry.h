#pragma once

#include <vector>

#include <QLine>
#include <QRect>
#include <QVector>

#include "db/wallgridtable.h"
#include "db/wallnodetable.h"
#include "db/walltable.h"
#include "walleditor/screencellinfo.h"

// The wall canvas's geometry, apart from any widget: the wall's pixel space
// (ledw x ledh, where windows, node cells and grid cells live and what goes
// to the nodes) mapped to the canvas's pixels and back, one cell per decoder
// node, the seams between nodes and the lines or cells of the wall's grid,
// each in both spaces, and the fitting of a window rectangle to the step and
// to the grid. Before the wall has a size and the canvas a size nothing is
// laid out and the mappings give empty rectangles, so nothing divides by 0.
class WallCanvasGeometry
{
public:
    // WallInfo screen_type of a wall whose nodes lie freely: it has no seams.
    static constexpr int kIrregularScreenType = 2;
    // A standard grid line this close to a seam (wall pixels) moves onto it.
    static constexpr int kSeamSnapDistance = 128;
    // The grid template's space when the wall stores none.
    static constexpr int kDefaultGridWidth = 1920;
    static constexpr int kDefaultGridHeight = 1080;
    static constexpr int kDefaultStep = 2;

    // Size, layout, edges and grid settings from the wall's stored row; the
    // derived lists change at the next rebuild.
    void setWall(const SQLiteDB::WallInfo &wall);
    // The wall's decoder nodes, in row, column order.
    void setNodes(const QVector<SQLiteDB::WallNodeInfo> &nodes);
    // The wall's own grid cells as stored (in the template's space): the
    // valid ones are scaled to the wall and aligned down to the step.
    void setStoredGridCells(const QVector<SQLiteDB::WallGridRect> &cells);
    void setSteps(int stepX, int stepY);

    // Takes the canvas size and the edges in canvas pixels when the wall has
    // rows, columns and a size and the size is not empty; false (nothing
    // taken) otherwise.
    bool setCanvasSize(int width, int height);
    // Cells, seams and grid lines again from the wall, the nodes, the grid
    // settings and the last canvas size.
    void rebuild();
    // A grid setting: mode 1 divides every node into rows x cols (a standard
    // grid, the cells unused); otherwise the four values as given and the
    // valid cells scaled from the template to the wall. Then rebuilds.
    void applyGrid(int standard, int mode, int rows, int cols, int templateWidth, int templateHeight,
                   const QVector<QRect> &cells);

    // Each of the four values mapped alone, rounded half up.
    QRect wallToCanvas(const QRect &wallRect) const;
    // A drawn or dropped rectangle: step-aligned, inside the wall, never
    // larger than it.
    QRect canvasToWall(const QRect &canvasRect) const;
    QRect alignRectToStep(const QRect &rect) const;
    // Standard grid: the cells the rectangle touches; user grid: the first
    // cell that holds it whole (else the rectangle). Then to the step.
    QRect alignRectToGrid(const QRect &rect) const;
    // The standard-grid cell strictly around the point; an axis on which the
    // point lies on a line (or outside) keeps -1 and 0.
    QRect getGridCellRect(int x, int y) const;

    // Rectangles that only share an edge do not overlap.
    static bool overlaps(const QRect &a, const QRect &b);

    bool isLaidOut() const;
    int wallWidth() const { return m_wallWidth; }
    int wallHeight() const { return m_wallHeight; }
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    int canvasWidth() const { return m_canvasWidth; }
    int canvasHeight() const { return m_canvasHeight; }
    int stepX() const { return m_stepX; }
    int stepY() const { return m_stepY; }
    int edgeLeft() const { return m_edgeLeft; }
    int edgeTop() const { return m_edgeTop; }
    int edgeRight() const { return m_edgeRight; }
    int edgeBottom() const { return m_edgeBottom; }
    int canvasEdgeLeft() const { return m_canvasEdgeLeft; }
    int canvasEdgeTop() const { return m_canvasEdgeTop; }
    int canvasEdgeRight() const { return m_canvasEdgeRight; }
    int canvasEdgeBottom() const { return m_canvasEdgeBottom; }
    int gridStandard() const { return m_gridStandard; }
    int gridRow() const { return m_gridRow; }
    int gridCol() const { return m_gridCol; }
    int gridMode() const { return m_gridMode; }
    int gridTotalWidth() const { return m_gridTotalWidth; }
    int gridTotalHeight() const { return m_gridTotalHeight; }
    const QVector<QRect> &gridRects() const { return m_gridRects; }

    const std::vector<ScreenCellInfo> &cellList() const { return m_cellList; }
    const QVector<QLine> &nodeColLines() const { return m_nodeColLines; }
    const QVector<QLine> &nodeRowLines() const { return m_nodeRowLines; }
    const QVector<QLine> &canvasNodeColLines() const { return m_canvasNodeColLines; }
    const QVector<QLine> &canvasNodeRowLines() const { return m_canvasNodeRowLines; }
    const QVector<QRect> &gridCellRects() const { return m_gridCellRects; }
    const QVector<QLine> &canvasGridCellLines() const { return m_canvasGridCellLines; }
    const QVector<QLine> &gridRowLines() const { return m_gridRowLines; }
    const QVector<QLine> &gridColLines() const { return m_gridColLines; }
    const QVector<QLine> &canvasGridRowLines() const { return m_canvasGridRowLines; }
    const QVector<QLine> &canvasGridColLines() const { return m_canvasGridColLines; }

private:
    void clearDerived();
    void buildNodeLines();
    void buildStandardGrid();
    void buildUserGrid();
    // One axis of the standard grid: lines at k * (extent / count), down to
    // the step, snapped to a seam within reach, each line once.
    void buildGridAxis(int count, int extent, int step, const QVector<QLine> &seams, bool horizontal);
    // A template cell scaled to the wall and aligned down to the step.
    QRect scaleGridCell(const QRect &cell) const;

    int m_wallWidth = 0;
    int m_wallHeight = 0;
    int m_rows = 0;
    int m_cols = 0;
    int m_screenType = 0;
    int m_stepX = kDefaultStep;
    int m_stepY = kDefaultStep;
    int m_edgeLeft = 0;
    int m_edgeTop = 0;
    int m_edgeRight = 0;
    int m_edgeBottom = 0;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    int m_canvasEdgeLeft = 0;
    int m_canvasEdgeTop = 0;
    int m_canvasEdgeRight = 0;
    int m_canvasEdgeBottom = 0;
    int m_gridStandard = 0;
    int m_gridRow = 1;
    int m_gridCol = 1;
    int m_gridMode = 0;
    int m_gridTotalWidth = kDefaultGridWidth;
    int m_gridTotalHeight = kDefaultGridHeight;
    QVector<QRect> m_gridRects;
    QVector<SQLiteDB::WallNodeInfo> m_wallNodeList;

    std::vector<ScreenCellInfo> m_cellList;
    QVector<QLine> m_nodeColLines;
    QVector<QLine> m_nodeRowLines;
    QVector<QLine> m_canvasNodeColLines;
    QVector<QLine> m_canvasNodeRowLines;
    QVector<QRect> m_gridCellRects;
    QVector<QLine> m_canvasGridCellLines;
    QVector<QLine> m_canvasGridRowLines;
    QVector<QLine> m_canvasGridColLines;
    QVector<QLine> m_gridRowLines;
    QVector<QLine> m_gridColLines;
};
