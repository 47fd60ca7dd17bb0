/*
 * Turns stream sizes and window rectangles into load changes per node. The rectangle methods test
 * each cell with WallCanvasGeometry::overlaps and hand a signed delta to add, which keeps the
 * floor at 0. No window is remembered here, so a caller must take away the same cost it once
 * added.
 */
#include "walleditor/nodeloadmap.h"

#include <algorithm>

#include "walleditor/wallcanvasgeometry.h"

namespace {

qint64 product(int a, int b, int c)
{
    // Widening the first factor makes the whole product 64-bit: 7680 x 4320 x 120 is
    // 3,981,312,000, past the int range. A negative product counts as 0.
    return std::max<qint64>(0, qint64(a) * b * c);
}

} // namespace

qint64 NodeLoadMap::mainCost(const SourceInfo &source)
{
    return product(source.width, source.height, source.fps);
}

qint64 NodeLoadMap::subCost(const SourceInfo &source)
{
    return product(source.sub_width, source.sub_height, kSubStreamFps);
}

qint64 NodeLoadMap::windowCost(const SourceInfo &source)
{
    return source.stream_type == 1 ? subCost(source) : mainCost(source);
}

QStringList NodeLoadMap::cellKeysInRect(const std::vector<ScreenCellInfo> &cells, const QRect &rect)
{
    QStringList keys;
    for (const ScreenCellInfo &cell : cells) {
        if (WallCanvasGeometry::overlaps(cell.wallRect(), rect))
            keys.append(cell.cellKey());
    }
    return keys;
}

void NodeLoadMap::reset()
{
    for (auto it = m_loads.begin(); it != m_loads.end(); ++it)
        it.value() = 0;
}

void NodeLoadMap::initNodes(const QVector<SQLiteDB::WallNodeInfo> &nodes)
{
    // insert overwrites, so a key already present loses its load; keys of nodes not in the list
    // stay.
    for (const SQLiteDB::WallNodeInfo &node : nodes)
        m_loads.insert(ScreenCellInfo::cellKey(node.row, node.col), 0);
}

void NodeLoadMap::add(const QString &key, qint64 delta)
{
    qint64 &load = m_loads[key];
    load = std::max<qint64>(0, load + delta);
}

void NodeLoadMap::addForRect(const std::vector<ScreenCellInfo> &cells, const QRect &rect, qint64 cost)
{
    for (const ScreenCellInfo &cell : cells) {
        if (WallCanvasGeometry::overlaps(cell.wallRect(), rect))
            add(cell.cellKey(), cost);
    }
}

void NodeLoadMap::moveForRect(const std::vector<ScreenCellInfo> &cells, const QRect &from, const QRect &to,
                              qint64 cost)
{
    // Cells under both rectangles are skipped, as the window already counts there.
    for (const ScreenCellInfo &cell : cells) {
        const bool before = WallCanvasGeometry::overlaps(cell.wallRect(), from);
        const bool after = WallCanvasGeometry::overlaps(cell.wallRect(), to);
        if (before && !after)
            add(cell.cellKey(), -cost);
        else if (after && !before)
            add(cell.cellKey(), cost);
    }
}

void NodeLoadMap::changeForRect(const std::vector<ScreenCellInfo> &cells, const QRect &rect, qint64 oldCost,
                                qint64 newCost)
{
    for (const ScreenCellInfo &cell : cells) {
        // One delta, so the floor applies once: load 100, old cost 150, new cost 80 leaves 30,
        // while removing and then adding would leave 80.
        if (WallCanvasGeometry::overlaps(cell.wallRect(), rect))
            add(cell.cellKey(), newCost - oldCost);
    }
}
