/*
 * Maps the coordinates stored for windows to rectangles in a miniature, for thumbnails and for the
 * scene preview. Each stored rectangle is bounded first, then scaled by the wall's extent or by
 * the size of its own output, and for a matrix moved to that output's cell. The grid functions
 * choose the columns and rows of those cells, and cells are filled row by row in output order.
 * Nothing is kept between calls, so the results depend on the arguments alone.
 */
#include "scenes/scenegeometry.h"

#include <cmath>
#include <cstring>

namespace {

// Far beyond any screen, and far enough from the int range that the corners
// of a rectangle and an added cell origin stay inside it.
constexpr qint64 kCoordinateLimit = qint64(1) << 28;
// Keeps columns x 1920 inside the int range for any stored column count.
constexpr int kMaxPreviewColumns = 4096;

int bounded(qint64 value)
{
    return int(qBound(-kCoordinateLimit, value, kCoordinateLimit));
}

// The product is formed in 64 bits and the division truncates: 961 of 1920 in a view of 320 gives
// 307520 / 1920 = 160. The divisor must not be zero, which scaleRect checks before it calls this.
int scaled(int value, int num, int den)
{
    return bounded(qint64(value) * num / den);
}

bool sameIp(const char (&a)[20], const char (&b)[20])
{
    // The length limit keeps the comparison inside the field even when an address fills all 20
    // bytes without a terminator.
    return std::strncmp(a, b, sizeof(a)) == 0;
}

bool hasSize(const SQLiteDB::MatrixOutputInfo &output)
{
    return output.width > 0 && output.height > 0;
}

} // namespace

QRect SceneGeometry::windowRect(const SQLiteDB::SceneWindowInfo &w)
{
    return QRect(bounded(w.left), bounded(w.top), bounded(w.width), bounded(w.height));
}

QRect SceneGeometry::scaleRect(const QRect &rect, int extentW, int extentH, const QSize &view)
{
    if (extentW <= 0 || extentH <= 0)
        return QRect();
    // Position and size are truncated separately, so windows that touch on the wall can end up a
    // pixel apart. With an extent of 100 in a view of 10, x 15 and width 15 become 1 and 1, while
    // the neighbour at 30 starts at 3.
    return QRect(scaled(rect.x(), view.width(), extentW), scaled(rect.y(), view.height(), extentH),
                 scaled(rect.width(), view.width(), extentW), scaled(rect.height(), view.height(), extentH));
}

QSize SceneGeometry::tileGrid(int outputs)
{
    if (outputs < 1)
        return QSize();
    // Seven outputs give 2.65 + 0.5, so 3 columns and 3 rows; six give 2.45 + 0.5, so 2 columns
    // and 3 rows.
    const int cols = int(std::floor(std::sqrt(double(outputs)) + 0.5));
    return QSize(cols, (outputs + cols - 1) / cols);
}

SceneGeometry::TileRects SceneGeometry::tileRects(int wallType, const SQLiteDB::WallInfo &wall,
                                                  const QVector<SQLiteDB::MatrixOutputInfo> &outputs,
                                                  const QVector<SQLiteDB::SceneWindowInfo> &windows,
                                                  const QSize &widgetSize)
{
    TileRects out;
    const QSize area(widgetSize.width() - 3, widgetSize.height() - 1);
    if (area.width() <= 0 || area.height() <= 0)
        return out;
    if (wallType == 1) {
        if (wall.ledw <= 0 || wall.ledh <= 0)
            return out;
        for (const SQLiteDB::SceneWindowInfo &w : windows)
            out.windows.append(scaleRect(windowRect(w), wall.ledw, wall.ledh, area));
        return out;
    }
    const QSize grid = tileGrid(outputs.size());
    if (grid.isEmpty())
        return out;
    // Whole pixels only: an area 317 wide with 3 columns gives cells of 105 and leaves 2 pixels
    // unused at the right.
    const QSize cell(area.width() / grid.width(), area.height() / grid.height());
    for (int j = 0; j < outputs.size(); ++j) {
        const SQLiteDB::MatrixOutputInfo &output = outputs.at(j);
        // A skipped output still uses up its index j, so its place in the grid stays blank and the
        // later outputs do not move up.
        if (!hasSize(output))
            continue;
        const QPoint origin((j % grid.width()) * cell.width(), (j / grid.width()) * cell.height());
        out.cells.append(QRect(origin, cell));
        for (const SQLiteDB::SceneWindowInfo &w : windows) {
            if (sameIp(w.ip, output.ip))
                out.windows.append(scaleRect(windowRect(w), output.width, output.height, cell).translated(origin));
        }
    }
    return out;
}

QSize SceneGeometry::previewGrid(int outputs, int matrixColumns)
{
    if (outputs < 1)
        return QSize();
    if (outputs <= 2)
        return QSize(outputs, 1);
    const int cols = matrixColumns < 1 ? 3 : qMin(matrixColumns, kMaxPreviewColumns);
    return QSize(cols, (outputs + cols - 1) / cols);
}

QVector<SceneGeometry::PreviewWindow>
SceneGeometry::previewMatrixWindows(const QVector<SQLiteDB::MatrixOutputInfo> &outputs,
                                    const QVector<SQLiteDB::SceneWindowInfo> &windows, int columns)
{
    QVector<PreviewWindow> out;
    // Also catches the default QSize that previewGrid returns for no outputs, whose width is -1,
    // before the column count is used as a divisor.
    if (columns < 1)
        return out;
    const QSize cell(kOutputWidth, kOutputHeight);
    for (int j = 0; j < outputs.size(); ++j) {
        const SQLiteDB::MatrixOutputInfo &output = outputs.at(j);
        if (output.ip[0] == '\0' || !hasSize(output))
            continue;
        const QPoint origin((j % columns) * kOutputWidth, (j / columns) * kOutputHeight);
        for (int i = 0; i < windows.size(); ++i) {
            // With 3 columns, output 4 starts at (1920, 1080). If it is 3840 wide, a window at x
            // 1000 scales to 500 and lands at 2420.
            if (sameIp(windows.at(i).ip, output.ip))
                out.append({i, scaleRect(windowRect(windows.at(i)), output.width, output.height, cell).translated(origin)});
        }
    }
    return out;
}
