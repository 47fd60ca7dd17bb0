// The cutting of a wall's background picture into node pieces, over the wall
// and cell values a database (or a peer's copy of it) may hold: every piece
// must lie inside the picture and be made at a bounded size.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QImage>

#include "walleditor/walltileplanner.h"

namespace {

// Turns the input into a stream of signed 16-bit numbers that fill, in order, a wall, a picture
// size and up to 256 nodes. The planner cuts the picture from these, and every tile it returns is
// checked before the first one is rendered. Input that runs out reads as zeros, so any length
// gives a complete wall and whole nodes.
class Bytes
{
public:
    Bytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    // High byte first, then sign-extended: FF FE gives -2. A lone last byte 12 (hex) gives 0x1200,
    // which is 4608.
    int next16()
    {
        int v = 0;
        for (int i = 0; i < 2; ++i)
            v = v << 8 | (m_pos < m_size ? m_data[m_pos++] : 0);
        return int(int16_t(v));
    }
    bool more() const { return m_pos < m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Bytes in(data, size);
    SQLiteDB::WallInfo wall;
    std::memset(&wall, 0, sizeof wall);
    wall.id = in.next16();
    wall.ledw = in.next16();
    wall.ledh = in.next16();
    wall.unitw = in.next16();
    wall.unith = in.next16();
    wall.timing = in.next16() & 3;
    // The mask drops the sign, so each side is 0 to 16383; an empty picture is possible.
    const QSize picture(in.next16() & 0x3fff, in.next16() & 0x3fff);
    QVector<SQLiteDB::WallNodeInfo> nodes;
    static const char *const ips[] = {"", "127.0.0.5", "10.1.2.3", "239.1.1.1", "1.2.3", "255.255.255.255"};
    while (in.more() && nodes.size() < 256) {
        SQLiteDB::WallNodeInfo node;
        std::memset(&node, 0, sizeof node);
        const int choice = in.next16();
        // The cast keeps the index in range: -1 % 6 would be -1, while as unsigned it gives 3. The
        // cleared last byte ends the text.
        std::strncpy(node.ip, ips[unsigned(choice) % 6], sizeof node.ip - 1);
        node.row = in.next16();
        node.col = in.next16();
        node.width = in.next16();
        node.height = in.next16();
        nodes.append(node);
    }
    QVector<WallTile> tiles;
    int skipped = 0;
    if (!WallTilePlanner::plan(wall, nodes, picture, &tiles, &skipped))
        return 0;
    // A node gives at most one tile or one skip, never both.
    if (tiles.size() + skipped > nodes.size())
        std::abort();
    const QRect whole(QPoint(0, 0), picture);
    for (const WallTile &tile : qAsConst(tiles)) {
        // An empty cut is refused as well as one that reaches past the picture's edge.
        if (!whole.contains(tile.cut) || tile.cut.isEmpty())
            std::abort();
        if (tile.cell.width() <= 0 || tile.cell.height() <= 0 || tile.cell.width() > WallTilePlanner::kMaxCellSide
            || tile.cell.height() > WallTilePlanner::kMaxCellSide)
            std::abort();
        if (tile.canvas.width() > WallTilePlanner::kMaxCellSide || tile.canvas.height() > WallTilePlanner::kMaxCellSide)
            std::abort();
    }
    // Rendering only where it stays small: the sizes are checked above.
    if (!tiles.isEmpty() && picture.width() * qint64(picture.height()) <= 256 * 256) {
        // The limit is on area, so a 4096 by 16 picture, 65536 pixels, still gets here.
        const WallTile &tile = tiles.first();
        if (qint64(tile.canvas.width()) * tile.canvas.height() <= 256 * 256
            && qint64(tile.cell.width()) * tile.cell.height() <= 256 * 256) {
            QImage image(picture, QImage::Format_RGB32);
            image.fill(Qt::gray);
            const QImage out = WallTilePlanner::render(image, tile);
            // The rendered image has the size of the canvas, not of the cell.
            if (out.size() != tile.canvas)
                std::abort();
        }
    }
    return 0;
}
