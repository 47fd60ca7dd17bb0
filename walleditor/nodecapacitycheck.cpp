/*
 * Decides whether a window may be opened, moved or given another source without pushing a wall
 * cell's load over the capacity, and books the change in the load map. The checks with fallback go
 * from the mildest step to the strongest: charge the window as it is, switch main-stream
 * neighbours to their sub streams, then put the window itself on its sub stream. Each step tests
 * its cells before it changes a load, so a refusal leaves the loads as they were. Stream changes
 * of windows on the wall are only reported in the switches list, for the caller to carry out.
 */
#include "walleditor/nodecapacitycheck.h"

#include "walleditor/wallcanvasgeometry.h"

NodeCapacityCheck::NodeCapacityCheck(NodeLoadMap &loads, const std::vector<ScreenCellInfo> &cells,
                                     const QVector<QLine> &colLines, const QVector<QLine> &rowLines,
                                     qint64 capacity)
    : m_loads(loads), m_cells(cells), m_colLines(colLines), m_rowLines(rowLines), m_capacity(capacity)
{
    // The keys are stored in the order of the cells, so one index serves both lists.
    m_keys.reserve(int(cells.size()));
    for (const ScreenCellInfo &cell : cells)
        m_keys.append(cell.cellKey());
}

NodeCapacityCheck::NodeCapacityCheck(NodeLoadMap &loads, const WallCanvasGeometry &geometry, qint64 capacity)
    : NodeCapacityCheck(loads, geometry.cellList(), geometry.nodeColLines(), geometry.nodeRowLines(), capacity)
{
}

// --- areas and cells --------------------------------------------------------

bool NodeCapacityCheck::overlapsCell(int cell, const QRect &rect) const
{
    return WallCanvasGeometry::overlaps(m_cells[std::size_t(cell)].wallRect(), rect);
}

QVector<int> NodeCapacityCheck::touchedCells(const QRect &rect) const
{
    QVector<int> out;
    for (int i = 0; i < int(m_cells.size()); ++i) {
        if (overlapsCell(i, rect))
            out.append(i);
    }
    return out;
}

// Sorts the cells by what a move does to them: kept, left or newly entered. Cells touched by
// neither rectangle are left out.
QVector<NodeCapacityCheck::Cell> NodeCapacityCheck::moveCells(const QRect &from, const QRect &to) const
{
    QVector<Cell> out;
    for (int i = 0; i < int(m_cells.size()); ++i) {
        const bool before = overlapsCell(i, from);
        const bool after = overlapsCell(i, to);
        if (before && after)
            out.append({i, Touch::Both});
        else if (before)
            out.append({i, Touch::OldOnly});
        else if (after)
            out.append({i, Touch::NewOnly});
    }
    return out;
}

QStringList NodeCapacityCheck::cellKeysInRect(const QRect &rect) const
{
    QStringList keys;
    for (int i : touchedCells(rect))
        keys.append(m_keys.at(i));
    return keys;
}

QRect NodeCapacityCheck::expandRectToNodes(const QRect &rect) const
{
    // The last seam at or before the near edge, and one past the last seam
    // at or beyond the far edge: with the seams in ascending order that is
    // the wall's far border, so the area reaches it.
    QRect area(-1, -1, 0, 0);
    // setLeft and setRight move one edge each, so the last matching seam wins. With seams at 0,
    // 1920, 3840 and 5760, a rectangle at x = 2000 and 500 wide gives left 1920 and right 5761.
    for (const QLine &line : m_colLines) {
        const int x = line.x1();
        if (rect.x() >= x)
            area.setLeft(x);
        if (x >= rect.x() + rect.width())
            area.setRight(x + 1);
    }
    for (const QLine &line : m_rowLines) {
        const int y = line.y1();
        if (rect.y() >= y)
            area.setTop(y);
        if (y >= rect.y() + rect.height())
            area.setBottom(y + 1);
    }
    return area;
}

// Returns positions in the windows list, not ids. Because the area is widened to the seams, a
// window can be found that does not overlap the rectangle itself.
QVector<int> NodeCapacityCheck::findWindowsInArea(const QRect &rect, int excludeId1, int excludeId2,
                                                  const QVector<CapacityWindow> &windows, int stream) const
{
    const QRect area = expandRectToNodes(rect);
    QVector<int> out;
    for (int i = 0; i < windows.size(); ++i) {
        const CapacityWindow &w = windows.at(i);
        if (w.id == excludeId1 || w.id == excludeId2)
            continue;
        if (stream != kAnyStream && w.stream != stream)
            continue;
        if (WallCanvasGeometry::overlaps(w.wallRect, area))
            out.append(i);
    }
    return out;
}

QVector<int> NodeCapacityCheck::neighbours(const QRect &rect, int excludeId,
                                           const QVector<CapacityWindow> &windows) const
{
    // Stream 0 selects windows on their main stream, the ones that can still give way. There is
    // one id to leave out, so it fills both places.
    return findWindowsInArea(rect, excludeId, excludeId, windows, 0);
}

// The result is a change to add to a load, negative when the sub stream is cheaper: two neighbours
// of main 8 and sub 2 on the cell give -12. A neighbour counts only on cells it overlaps, as it
// may lie elsewhere in the area.
qint64 NodeCapacityCheck::neighbourSaving(int cell, const QVector<int> &neighbours,
                                          const QVector<CapacityWindow> &windows) const
{
    qint64 sum = 0;
    for (int n : neighbours) {
        const CapacityWindow &w = windows.at(n);
        if (overlapsCell(cell, w.wallRect))
            sum += w.subCost - w.mainCost;
    }
    return sum;
}

// --- loads ------------------------------------------------------------------

qint64 NodeCapacityCheck::load(int cell) const
{
    return m_loads.load(m_keys.at(cell));
}

void NodeCapacityCheck::add(int cell, qint64 delta)
{
    m_loads.add(m_keys.at(cell), delta);
}

// A window is charged in full on each cell it touches, not by its share of the cell.
void NodeCapacityCheck::addForRect(const QRect &rect, qint64 delta)
{
    for (int i : touchedCells(rect))
        add(i, delta);
}

void NodeCapacityCheck::record(QVector<StreamSwitch> *switches, int windowId, int stream)
{
    // A caller may pass no list; the loads change all the same.
    if (switches)
        switches->append({windowId, stream});
}

// Corrects the loads on all cells of each neighbour, also those outside the rectangle being
// checked. The windows list itself stays as it was, so the caller must update it from the switches
// before the next check.
void NodeCapacityCheck::moveToSub(const QVector<int> &neighbours, const QVector<CapacityWindow> &windows,
                                  QVector<StreamSwitch> *switches)
{
    for (int n : neighbours) {
        const CapacityWindow &w = windows.at(n);
        addForRect(w.wallRect, w.subCost - w.mainCost);
        record(switches, w.id, 1);
    }
}

// --- opening ----------------------------------------------------------------

bool NodeCapacityCheck::checkNodeCapacity(const SourceInfo &source, const QRect &rect)
{
    const qint64 cost = NodeLoadMap::windowCost(source);
    const QVector<int> cells = touchedCells(rect);
    for (int c : cells) {
        // A load equal to the capacity still fits: 90 + 10 passes at a capacity of 100. The
        // charging waits for a second loop so that a refusal at a later cell leaves nothing
        // booked.
        if (load(c) + cost > m_capacity)
            return false;
    }
    for (int c : cells)
        add(c, cost);
    return true;
}

int NodeCapacityCheck::checkNodeCapacityWithFallback(SourceInfo *source, const QRect &rect,
                                                     const QVector<CapacityWindow> &windows,
                                                     QVector<StreamSwitch> *switches)
{
    if (!source)
        return kRefused;
    const qint64 cost = NodeLoadMap::windowCost(*source);
    const QVector<int> cells = touchedCells(rect);
    bool fits = true;
    for (int c : cells)
        fits = fits && load(c) + cost <= m_capacity;
    if (fits) {
        for (int c : cells)
            add(c, cost);
        return kFits;
    }

    // The window is not on the wall yet: no id to leave out.
    const QVector<int> around = neighbours(rect, -1, windows);
    QVector<qint64> after; // each cell's load with the neighbours on their sub streams
    bool neighboursMakeRoom = true;
    for (int c : cells) {
        // With a capacity of 10, a load of 8 and a new cost of 4 do not fit; a neighbour going
        // from 6 to 2 brings the load to 4, and 4 + 4 does.
        after.append(load(c) + neighbourSaving(c, around, windows));
        neighboursMakeRoom = neighboursMakeRoom && after.last() + cost <= m_capacity;
    }
    if (neighboursMakeRoom) {
        moveToSub(around, windows, switches);
        for (int c : cells)
            add(c, cost);
        return kFits;
    }

    // The source is on its sub stream already, so there is nothing cheaper to try.
    if (source->stream_type == 1)
        return kRefused;
    const qint64 subCost = NodeLoadMap::subCost(*source);
    for (qint64 l : qAsConst(after)) {
        // The loads in after already count the neighbours as switched, so only the window's own
        // cost is replaced by its sub cost.
        if (l + subCost > m_capacity)
            return kRefused;
    }
    moveToSub(around, windows, switches);
    for (int c : cells)
        add(c, subCost);
    // The new window's own switch is told through the source, not the switches list, and only once
    // it fits.
    source->stream_type = 1;
    return kFits;
}

// --- moving -----------------------------------------------------------------

bool NodeCapacityCheck::checkMoveCapacity(const QRect &to, const CapacityWindow &window)
{
    const qint64 cur = window.cost();
    const QVector<Cell> cells = moveCells(window.wallRect, to);
    for (const Cell &cell : cells) {
        // Only newly entered cells are tested, since kept cells already carry this cost. A move
        // within the same cells therefore succeeds and changes nothing.
        if (cell.touch == Touch::NewOnly && load(cell.index) + cur > m_capacity)
            return false;
    }
    for (const Cell &cell : cells) {
        if (cell.touch == Touch::OldOnly)
            add(cell.index, -cur);
        else if (cell.touch == Touch::NewOnly)
            add(cell.index, cur);
    }
    return true;
}

int NodeCapacityCheck::checkMoveCapacityWithFallback(const QRect &to, const CapacityWindow &window, int mode,
                                                     const QVector<CapacityWindow> &windows,
                                                     QVector<StreamSwitch> *switches)
{
    const QVector<Cell> cells = moveCells(window.wallRect, to);
    const qint64 main = window.mainCost;
    const qint64 sub = window.subCost;
    const qint64 cur = window.cost();
    // Neighbours are looked for around the new place, leaving out the window itself.
    const QVector<int> around = neighbours(to, window.id, windows);
    // Each cell of the new rectangle: its load with the neighbours on their
    // sub streams.
    auto withNeighbours = [&](const Cell &cell) { return load(cell.index) + neighbourSaving(cell.index, around, windows); };
    // The window's own cost moves from `from` to `to` on the cells.
    auto moveOwnCost = [&](qint64 from, qint64 to) {
        // Going from cost 2 to 8, a left cell loses 2, an entered one gains 8 and a kept one gains
        // 6.
        for (const Cell &cell : cells) {
            if (cell.touch == Touch::OldOnly)
                add(cell.index, -from);
            else if (cell.touch == Touch::NewOnly)
                add(cell.index, to);
            else if (cell.touch == Touch::Both && from != to)
                add(cell.index, to - from);
        }
    };

    // Only this mode tries to bring a window back from its sub stream; in other modes it keeps the
    // sub stream or is refused.
    if (mode == kMoveOrResize && window.onSubStream()) {
        // The main stream back, plainly.
        bool fits = true;
        for (const Cell &cell : cells) {
            // A kept cell's load includes the sub cost, which has to come off before the main cost
            // is added: load 9, sub 2 and main 4 make 11, too much for a capacity of 10.
            if (cell.touch == Touch::Both)
                fits = fits && load(cell.index) - sub + main <= m_capacity;
            else if (cell.touch == Touch::NewOnly)
                fits = fits && load(cell.index) + main <= m_capacity;
        }
        if (fits) {
            moveOwnCost(sub, main);
            record(switches, window.id, 0);
            return kFits;
        }
        // The main stream back, the neighbours to their sub streams.
        fits = true;
        for (const Cell &cell : cells) {
            if (cell.touch == Touch::Both)
                fits = fits && withNeighbours(cell) - sub + main <= m_capacity;
            else if (cell.touch == Touch::NewOnly)
                fits = fits && withNeighbours(cell) + main <= m_capacity;
        }
        if (fits) {
            moveToSub(around, windows, switches);
            moveOwnCost(sub, main);
            record(switches, window.id, 0);
            return kFits;
        }
        // The window stays on its sub stream, the neighbours to theirs.
        for (const Cell &cell : cells) {
            // Kept cells already include the sub cost, so nothing is added for them; entered cells
            // still need it.
            if (cell.touch == Touch::Both && withNeighbours(cell) > m_capacity)
                return kRefused;
            if (cell.touch == Touch::NewOnly && withNeighbours(cell) + sub > m_capacity)
                return kRefused;
        }
        moveToSub(around, windows, switches);
        moveOwnCost(sub, sub);
        return kFits;
    }

    // The window keeps its stream where it can.
    bool fits = true;
    // The cost stays the same, so kept cells do not change and are not tested.
    for (const Cell &cell : cells) {
        if (cell.touch == Touch::NewOnly)
            fits = fits && load(cell.index) + cur <= m_capacity;
    }
    if (fits) {
        moveOwnCost(cur, cur);
        return kFits;
    }
    fits = true;
    for (const Cell &cell : cells) {
        // Kept cells are tested here, unlike in the step before: one that stays over the capacity
        // even with the neighbours switched makes this step fail.
        if (cell.touch == Touch::Both)
            fits = fits && withNeighbours(cell) <= m_capacity;
        else if (cell.touch == Touch::NewOnly)
            fits = fits && withNeighbours(cell) + cur <= m_capacity;
    }
    if (fits) {
        moveToSub(around, windows, switches);
        moveOwnCost(cur, cur);
        return kFits;
    }
    if (window.onSubStream())
        return kRefused;
    // The window to its sub stream as well.
    for (const Cell &cell : cells) {
        // Takes the window's present cost off a kept cell before the sub cost goes on: 11 with
        // present cost 6 and sub cost 2 becomes 7. Cells being left are not tested, as they only
        // lose this window's cost.
        const qint64 l = withNeighbours(cell) - (cell.touch == Touch::Both ? cur : 0);
        if ((cell.touch == Touch::Both || cell.touch == Touch::NewOnly) && l + sub > m_capacity)
            return kRefused;
    }
    moveToSub(around, windows, switches);
    moveOwnCost(cur, sub);
    record(switches, window.id, 1);
    return kFits;
}

// --- replacing the source ---------------------------------------------------

int NodeCapacityCheck::checkReplaceCapacityWithFallback(SourceInfo *source, const CapacityWindow &window,
                                                        bool sameSource, const QVector<CapacityWindow> &windows,
                                                        QVector<StreamSwitch> *switches)
{
    if (!source)
        return kRefused;
    const qint64 next = NodeLoadMap::windowCost(*source);
    const qint64 old = window.cost();
    const QVector<int> cells = touchedCells(window.wallRect);
    bool fits = true;
    // The window stays where it is, so each of its cells swaps the old cost for the new: load 9,
    // old 4 and next 5 make exactly 10.
    for (int c : cells)
        fits = fits && load(c) + next - old <= m_capacity;
    if (fits) {
        for (int c : cells)
            add(c, next - old);
        return kFits;
    }

    const QVector<int> around = neighbours(window.wallRect, window.id, windows);
    QVector<qint64> after;
    fits = true;
    for (int c : cells) {
        after.append(load(c) + neighbourSaving(c, around, windows));
        fits = fits && after.last() + next - old <= m_capacity;
    }
    if (fits) {
        moveToSub(around, windows, switches);
        for (int c : cells)
            add(c, next - old);
        return kFits;
    }
    if (source->stream_type == 1)
        return kRefused;
    source->stream_type = 1;
    // The same source on the sub stream it already plays: nothing changes.
    if (sameSource && window.onSubStream())
        return kFits;
    const qint64 subCost = NodeLoadMap::subCost(*source);
    for (qint64 l : qAsConst(after)) {
        // These loads still hold the old source's cost, so it comes off as the sub cost goes on.
        if (l + subCost - old > m_capacity)
            return kRefused;
    }
    moveToSub(around, windows, switches);
    for (int c : cells)
        add(c, subCost - old);
    return kFits;
}

// --- closing ----------------------------------------------------------------

void NodeCapacityCheck::releaseWindowLoad(const CapacityWindow &window)
{
    // Takes off the cost of the stream the window is on now, so its rectangle and stream must be
    // those last charged.
    addForRect(window.wallRect, -window.cost());
}

void NodeCapacityCheck::restoreStreamsOnClose(const CapacityWindow &window, const QVector<CapacityWindow> &windows,
                                              QVector<StreamSwitch> *switches)
{
    // The list may still contain the closing window, which is recognised by its id. With no other
    // window, or an empty list, the loads are simply reset and there is no stream to restore.
    bool alone = true;
    for (const CapacityWindow &w : windows)
        alone = alone && w.id == window.id;
    if (alone) {
        m_loads.reset();
        return;
    }
    // Released before the search, so the room it frees counts in the tests below.
    releaseWindowLoad(window);
    const QVector<int> onSub = findWindowsInArea(window.wallRect, window.id, -1, windows, 1);
    for (int s : onSub) {
        const CapacityWindow &x = windows.at(s);
        // Any other window in this one's area, on either stream, keeps it on its sub stream; the
        // window itself and the closing one do not count.
        if (!findWindowsInArea(x.wallRect, x.id, window.id, windows, kAnyStream).isEmpty())
            continue;
        // Its area to itself: the main stream back, where it fits.
        const QVector<int> cells = touchedCells(x.wallRect);
        bool fits = true;
        // Loads are read afresh for each window, so main streams restored earlier in this loop are
        // already counted. A window that does not fit is skipped and the rest are still tried.
        for (int c : cells)
            fits = fits && load(c) - x.subCost + x.mainCost <= m_capacity;
        if (!fits)
            continue;
        for (int c : cells)
            add(c, x.mainCost - x.subCost);
        record(switches, x.id, 0);
    }
}
