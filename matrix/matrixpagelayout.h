#pragma once

#include <QRect>
#include <QVector>

#include "db/matrixgridtable.h"

// Which outputs of a matrix one page of the matrix page shows, and the
// scaling of an output's split rectangles from the size they are given in to
// the output's own pixels. A stored row or column count below 1 counts as 1
// everywhere, so no page divides by zero.
class MatrixPageLayout
{
public:
    static constexpr int kDefaultReferenceWidth = 1920;
    static constexpr int kDefaultReferenceHeight = 1080;

    static int atLeastOne(int value) { return value >= 1 ? value : 1; }
    static int perPage(int rows, int cols) { return atLeastOne(rows) * atLeastOne(cols); }
    // The last page that shows an output; 0 also without outputs.
    static int lastPage(int outputs, int rows, int cols);
    // The page that shows output `index`.
    static int pageOf(int index, int rows, int cols) { return index / perPage(rows, cols); }
    static int firstOutput(int page, int rows, int cols) { return page * perPage(rows, cols); }

    static int referenceWidth(int gridTw) { return gridTw >= 1 ? gridTw : kDefaultReferenceWidth; }
    static int referenceHeight(int gridTh) { return gridTh >= 1 ? gridTh : kDefaultReferenceHeight; }
    // Each rectangle times (output / reference) on each axis, truncated
    // towards zero.
    static QVector<QRect> scaled(const QVector<QRect> &rects, int outWidth, int outHeight, int refWidth,
                                 int refHeight);
    static QVector<QRect> rectsOf(const QVector<SQLiteDB::MatrixGridInfo> &stored);
};
