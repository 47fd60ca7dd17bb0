#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QVector>

// The picture of one matrix output drawn over a whole widget: output pixels
// to widget pixels and back (x and y scaled apart, truncating), the output's
// cells and the lines between them. An output or a widget without a size
// maps nothing: it gives empty rectangles and points at 0 instead of
// dividing by zero.
class MatrixScreenGeometry
{
public:
    // Cells of a regular grid start and end on this step.
    static constexpr int kDefaultStep = 2;

    void setOutputSize(int width, int height);
    void setViewSize(int width, int height);
    int outputWidth() const { return m_outWidth; }
    int outputHeight() const { return m_outHeight; }
    int viewWidth() const { return m_viewWidth; }
    int viewHeight() const { return m_viewHeight; }
    // Both sizes are known.
    bool isMappable() const;

    QRect outputToWidget(const QRect &output) const;
    QPoint widgetToOutput(int x, int y) const;

    // Strictly inside: a point on the border is outside.
    static bool pointInRect(const QPoint &point, const QRect &rect);
    bool cellInsideOutput(const QRect &cell) const;

    // standard 1: rows x cols equal cells (each at least 1) on `step`;
    // otherwise the custom cells with a size and no negative corner, on
    // `step`. Nothing without an output size.
    QVector<QRect> buildCells(int standard, int rows, int cols, const QVector<QRect> &custom, int step) const;
    // The bottom and the right edge of each cell in widget pixels, each line
    // once.
    QVector<QLine> buildGridLines(const QVector<QRect> &cells) const;
    // The first cell holding the output point; false when none does.
    static bool cellAt(const QVector<QRect> &cells, const QPoint &outputPoint, QRect *cell);

private:
    int m_outWidth = 1920;
    int m_outHeight = 1080;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
};
