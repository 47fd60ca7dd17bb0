#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

#include "db/matrixoutputtable.h"
#include "db/scenewindowinfo.h"
#include "db/walltable.h"

// Where the scene miniatures put a scene's windows: the thumbnails of the
// scene lists and the scene preview. Integer arithmetic, the product taken
// before the truncating division (in 64 bits, so that stored coordinates
// cannot overflow it). A wall extent or output size of 0 has no scale: what
// lies on it is left out instead of being divided by zero.
class SceneGeometry
{
public:
    struct TileRects
    {
        QVector<QRect> cells;   // one per drawn matrix output
        QVector<QRect> windows; // one per drawn window, in window order
    };

    // The window's stored rectangle, its coordinates bounded far beyond any
    // wall so that neither it nor its scaled forms overflow.
    static QRect windowRect(const SQLiteDB::SceneWindowInfo &window);
    // The rectangle of a window of a `extentW` x `extentH` coordinate space
    // in a view of that size; an invalid rectangle when the extent is not
    // positive.
    static QRect scaleRect(const QRect &rect, int extentW, int extentH, const QSize &view);

    // --- Thumbnails ---
    // Columns (width) and rows (height) of the output cells: the square root
    // of n rounded half up, and as many rows as they need. Empty for none.
    static QSize tileGrid(int outputs);
    // A splicing wall (wall type 1): every window over the wall's ledw x ledh
    // extent. A matrix (any other type): a cell per output with a size, and
    // the windows of each output's address scaled by that output's own size.
    // The drawing area is the widget less 3 pixels in width and 1 in height.
    static TileRects tileRects(int wallType, const SQLiteDB::WallInfo &wall,
                               const QVector<SQLiteDB::MatrixOutputInfo> &outputs,
                               const QVector<SQLiteDB::SceneWindowInfo> &windows, const QSize &widgetSize);

    // --- Preview ---
    // Every matrix output counts as a cell of this many wall coordinates.
    static constexpr int kOutputWidth = 1920;
    static constexpr int kOutputHeight = 1080;
    // Columns and rows of a matrix preview: 1 x 1 for one output, 2 x 1 for
    // two, else the matrix's columns (3 when below 1) and the rows they need.
    // Empty for none.
    static QSize previewGrid(int outputs, int matrixColumns);
    struct PreviewWindow
    {
        int window;    // index into the scene's windows
        QRect wallRect; // in the preview's wall coordinates
    };
    // The windows of a matrix scene in preview wall coordinates, output by
    // output (row by row), each output's windows in window order. Outputs
    // without an address or size are left out.
    static QVector<PreviewWindow> previewMatrixWindows(const QVector<SQLiteDB::MatrixOutputInfo> &outputs,
                                                       const QVector<SQLiteDB::SceneWindowInfo> &windows,
                                                       int columns);
};
