/*
 * Works out page numbers for a matrix's outputs and converts split rectangles from their reference
 * size to output pixels.
 */
#include "matrix/matrixpagelayout.h"

int MatrixPageLayout::lastPage(int outputs, int rows, int cols)
{
    if (outputs <= 0)
        return 0;
    // Nine outputs at 2 x 2 give (9 - 1) / 4 = 2, the pages 0 to 2; eight give 1, so no empty page
    // follows.
    return (outputs - 1) / perPage(rows, cols);
}

QVector<QRect> MatrixPageLayout::scaled(const QVector<QRect> &rects, int outWidth, int outHeight, int refWidth,
                                        int refHeight)
{
    const double sx = double(outWidth) / double(referenceWidth(refWidth));
    const double sy = double(outHeight) / double(referenceHeight(refHeight));
    QVector<QRect> out;
    out.reserve(rects.size());
    for (const QRect &r : rects)
        out.append(QRect(int(r.x() * sx), int(r.y() * sy), int(r.width() * sx), int(r.height() * sy)));
    return out;
}

QVector<QRect> MatrixPageLayout::rectsOf(const QVector<SQLiteDB::MatrixGridInfo> &stored)
{
    QVector<QRect> out;
    out.reserve(stored.size());
    for (const SQLiteDB::MatrixGridInfo &g : stored)
        out.append(QRect(g.left, g.top, g.width, g.height));
    return out;
}
