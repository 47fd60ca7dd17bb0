/*
 * Plans and writes the background pieces of a wall. plan() walks the nodes twice, first to learn
 * column widths and row heights, then to turn each usable node into a WallTile holding its cut,
 * cell and canvas sizes. saveTiles() takes such a list, passes each tile with the picture to
 * render() and saves the result under fileName(). Counters and the written list are added to, not
 * reset, so the caller sets their starting values.
 */
#include "walleditor/walltileplanner.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "wallnodes/nodecommandsender.h"

namespace {

// Offsets of the columns (or rows) met in sequence: an entry whose index is
// the number met so far defines that column's width (or row's height).
class OffsetWalk
{
public:
    // Only the next unseen index is taken, so the first node of a column fixes its width and
    // repeats are ignored. An index that jumps ahead is dropped: meeting 0, 2, 1 records 0 and 1
    // and leaves 2 without an offset.
    void meet(int index, int size)
    {
        if (index == m_sizes.size())
            m_sizes.append(size);
    }
    // The offset of `index`; false when the walk never met it.
    bool offset(int index, qint64 *value) const
    {
        if (index < 0 || index >= m_sizes.size())
            return false;
        // Widths 1920, 1920, 1280 put index 2 at 3840.
        qint64 sum = 0;
        for (int i = 0; i < index; ++i)
            sum += m_sizes.at(i);
        *value = sum;
        return true;
    }

private:
    QVector<int> m_sizes;
};

} // namespace

bool WallTilePlanner::plan(const SQLiteDB::WallInfo &wall, const QVector<SQLiteDB::WallNodeInfo> &nodes,
                           const QSize &picture, QVector<WallTile> *tiles, int *skipped, QString *error)
{
    // Emptied before the checks, so a false return never leaves tiles of an earlier plan.
    tiles->clear();
    if (wall.ledw <= 0 || wall.ledh <= 0) {
        if (error)
            *error = QStringLiteral("wall %1 has no pixel size (ledw %2, ledh %3)").arg(wall.id).arg(wall.ledw).arg(wall.ledh);
        return false;
    }
    if (picture.width() <= 0 || picture.height() <= 0) {
        if (error)
            *error = QStringLiteral("the picture of wall %1 has no size").arg(wall.id);
        return false;
    }
    OffsetWalk columns;
    OffsetWalk rows;
    // Nodes without a usable address are met too, because their cells still take up room before
    // later ones.
    for (const SQLiteDB::WallNodeInfo &node : nodes) {
        columns.meet(node.col, node.width);
        rows.meet(node.row, node.height);
    }
    const qint64 W = picture.width();
    const qint64 H = picture.height();
    const QRect whole(QPoint(0, 0), picture);
    const bool ownTiming = wall.timing == 1;
    for (const SQLiteDB::WallNodeInfo &node : nodes) {
        // The length is bounded by the array, so an address that fills it without a terminating
        // zero is still read correctly.
        const QString ip = QString::fromUtf8(node.ip, int(qstrnlen(node.ip, sizeof node.ip)));
        // Passed over without being counted in *skipped.
        if (!isNodeCommandAddress(ip))
            continue;
        qint64 x0 = 0;
        qint64 y0 = 0;
        const bool placed = columns.offset(node.col, &x0) && rows.offset(node.row, &y0);
        const bool sized = node.width > 0 && node.height > 0 && node.width <= kMaxCellSide
                           && node.height <= kMaxCellSide;
        if (!placed || !sized) {
            ++*skipped;
            continue;
        }
        // Each product before its truncating division, in 64 bits.
        const qint64 x = x0 * W / wall.ledw;
        const qint64 y = y0 * H / wall.ledh;
        // With ledw 300 and a picture 100 wide, three columns of 100 start at 0, 33 and 66, each
        // 33 wide. Truncating place and size separately can leave a pixel uncovered, but never
        // pushes a cell that ends within the wall past the picture.
        const qint64 w = qint64(node.width) * W / wall.ledw;
        const qint64 h = qint64(node.height) * H / wall.ledh;
        // The limits keep the values from overflowing int. A cell that starts further in and runs
        // over the border is still refused by contains() below, not trimmed.
        const QRect cut(int(qMin<qint64>(x, W)), int(qMin<qint64>(y, H)), int(qMin<qint64>(w, W)),
                        int(qMin<qint64>(h, H)));
        if (w <= 0 || h <= 0 || x >= W || y >= H || !whole.contains(cut)) {
            ++*skipped;
            continue;
        }
        WallTile tile;
        tile.row = node.row;
        tile.col = node.col;
        tile.ip = ip;
        tile.cut = cut;
        tile.cell = QSize(node.width, node.height);
        const bool unitSized = node.width == wall.unitw && node.height == wall.unith;
        const bool unitValid = wall.unitw > 0 && wall.unith > 0 && wall.unitw <= kMaxCellSide
                               && wall.unith <= kMaxCellSide;
        // With unit size 1920 x 1080 and a cell of 1280 x 1080, the canvas is 1920 wide unless
        // timing is 1, which keeps it at 1280. An unusable unit size also falls back to the cell.
        tile.canvas = ownTiming || unitSized || !unitValid ? tile.cell : QSize(wall.unitw, wall.unith);
        tiles->append(tile);
    }
    return true;
}

QImage WallTilePlanner::render(const QImage &picture, const WallTile &tile)
{
    const QImage piece = picture.copy(tile.cut).scaled(tile.cell, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (tile.canvas == tile.cell)
        return piece;
    QImage canvas(tile.canvas, QImage::Format_BGR888);
    canvas.fill(QColor(0, 0, 0));
    QPainter painter(&canvas);
    painter.drawImage(QRect(QPoint(0, 0), tile.cell), piece);
    // Ended explicitly so that no active painter holds the image when it is returned.
    painter.end();
    return canvas;
}

QString WallTilePlanner::fileName(int wallId, int row, int col)
{
    return QStringLiteral("wall_bk_%1_%2_%3_.jpg").arg(wallId).arg(row).arg(col);
}

void WallTilePlanner::saveTiles(const QImage &picture, int wallId, const QVector<WallTile> &tiles,
                                const QString &folder, QVector<QPair<int, QString>> *written, int *failed)
{
    // No folder is made when there is nothing to save.
    if (tiles.isEmpty())
        return;
    if (!QDir().mkpath(folder)) {
        qWarning() << "WallTilePlanner: cannot make the picture folder" << folder;
        *failed += tiles.size();
        return;
    }
    for (int i = 0; i < tiles.size(); ++i) {
        const WallTile &tile = tiles.at(i);
        const QString file = folder + QLatin1Char('/') + fileName(wallId, tile.row, tile.col);
        if (!render(picture, tile).save(file, "JPG") || !QFileInfo::exists(file)) {
            qWarning() << "WallTilePlanner: cannot write" << file;
            ++*failed;
            continue;
        }
        // The index is kept because failures leave gaps: if tile 1 of three fails, the entries
        // carry 0 and 2.
        written->append(qMakePair(i, file));
    }
}
