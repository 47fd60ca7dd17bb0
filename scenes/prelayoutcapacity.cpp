/*
 * Keeps the decoding load of each wall node in m_usage and tests opens, moves and replacements
 * against m_capacity before the load changes. The plain open and move checks go through a rule
 * object built by liveRules; replacements and the sub-stream fallbacks are computed node by node
 * here. A fallback first tries the request as it is, then gathers windows with candidatesNear,
 * tests all affected nodes with creditOn, and only then writes through switchCandidates. The
 * capacity starts at 0, so setCapacity has to come before the first check.
 */
#include "scenes/prelayoutcapacity.h"

#include <QStringList>

#include "scenes/prelayoutgeometry.h"
#include "walleditor/capacitywindow.h"
#include "walleditor/wallcanvasgeometry.h"

namespace {

// The nodes touched by a move in three separate lists, so that each node's load is corrected by
// exactly one rule. A node under neither rectangle is in none of them.
struct MoveSplit
{
    QStringList staying;
    QStringList leaving;
    QStringList entering;
};

// With two nodes side by side, each 1920 wide, a window 1000 wide going from x 0 to x 1500 stays
// on the first node and enters the second.
MoveSplit splitMove(const PreLayoutGeometry &geometry, const QRect &from, const QRect &to)
{
    MoveSplit s;
    for (const ScreenCellInfo &cell : geometry.cells()) {
        const bool before = WallCanvasGeometry::overlaps(cell.wallRect(), from);
        const bool after = WallCanvasGeometry::overlaps(cell.wallRect(), to);
        if (before && after)
            s.staying << cell.cellKey();
        else if (before)
            s.leaving << cell.cellKey();
        else if (after)
            s.entering << cell.cellKey();
    }
    return s;
}

CapacityWindow liveWindow(const PreLayoutCapacity::Window &w)
{
    return CapacityWindow::of(w.id, w.rect, w.source);
}

} // namespace

// Built anew for each call, so that cells, seams or a capacity changed since the last check are
// the ones that count.
NodeCapacityCheck PreLayoutCapacity::liveRules()
{
    return NodeCapacityCheck(m_usage, m_geometry.cells(), m_geometry.nodeColLines(), m_geometry.nodeRowLines(),
                             m_capacity);
}

// A main cost of 40 and a sub cost of 10 give -30. Callers add the credit to a load, they do not
// subtract it.
qint64 PreLayoutCapacity::credit(const SourceInfo &source)
{
    return NodeLoadMap::subCost(source) - NodeLoadMap::mainCost(source);
}

bool PreLayoutCapacity::checkOpen(const SourceInfo &source, const QRect &rect)
{
    return liveRules().checkNodeCapacity(source, rect);
}

bool PreLayoutCapacity::checkMove(const QRect &newRect, const Window &window)
{
    return liveRules().checkMoveCapacity(newRect, liveWindow(window));
}

bool PreLayoutCapacity::checkReplace(const SourceInfo &newSource, const Window &window)
{
    const qint64 newCost = NodeLoadMap::windowCost(newSource);
    const qint64 oldCost = NodeLoadMap::windowCost(window.source);
    const QStringList keys = m_geometry.cellKeysOf(window.rect);
    // The old cost is part of each load and comes off before the new one goes on: with capacity
    // 100, load 90 and old cost 30, a new cost of 45 gives 105 and is refused.
    for (const QString &key : keys) {
        if (m_usage.load(key) - oldCost + newCost > m_capacity)
            return false;
    }
    // A second loop, because writing in the first would leave earlier nodes changed when a later
    // one refuses.
    for (const QString &key : keys)
        m_usage.add(key, newCost - oldCost);
    return true;
}

void PreLayoutCapacity::release(const Window &window)
{
    liveRules().releaseWindowLoad(liveWindow(window));
}

void PreLayoutCapacity::add(const SourceInfo &source, const QRect &rect)
{
    const qint64 cost = NodeLoadMap::windowCost(source);
    for (const QString &key : m_geometry.cellKeysOf(rect))
        m_usage.add(key, cost);
}

QVector<PreLayoutCapacity::Window> PreLayoutCapacity::candidatesNear(const QRect &rect,
                                                                     const QVector<Window> &windows, int excludeId)
{
    // Filled in the order of `windows`, so the indices found below also select from `windows`;
    // leaving out an entry here would pair them wrongly.
    QVector<CapacityWindow> live;
    for (const Window &w : windows)
        live << liveWindow(w);
    QVector<Window> out;
    for (int i : liveRules().findWindowsInArea(rect, excludeId, excludeId, live, 0))
        out.append(windows.at(i));
    return out;
}

// Lets the fallbacks work out a node's load after the switch while m_usage is still unchanged.
qint64 PreLayoutCapacity::creditOn(const QString &key, const QVector<Window> &candidates) const
{
    qint64 sum = 0;
    for (const Window &w : candidates) {
        if (m_geometry.cellKeysOf(w.rect).contains(key))
            sum += credit(w.source);
    }
    return sum;
}

void PreLayoutCapacity::switchCandidates(const QStringList &keys, const QVector<Window> &candidates,
                                         QVector<int> *switched)
{
    for (const Window &w : candidates) {
        const QStringList covered = m_geometry.cellKeysOf(w.rect);
        // One touched key settles it and ends the search: a candidate lying on several keys must
        // get its credit once, not once per key.
        bool touches = false;
        for (const QString &key : keys) {
            if (covered.contains(key)) {
                touches = true;
                break;
            }
        }
        if (!touches)
            continue;
        const qint64 c = credit(w.source);
        // The credit goes to all nodes the window covers, also those outside `keys`, because its
        // stream changes on all of them.
        for (const QString &key : covered)
            m_usage.add(key, c);
        // The load is corrected even when the caller passes no list.
        if (switched && !switched->contains(w.id))
            switched->append(w.id);
    }
}

bool PreLayoutCapacity::openWithSubStream(const SourceInfo &source, const QRect &rect,
                                          const QVector<Window> &windows, QVector<int> *switched)
{
    const qint64 cost = NodeLoadMap::windowCost(source);
    const QStringList parts = m_geometry.cellKeysOf(rect);
    bool fits = true;
    for (const QString &key : parts)
        fits = fits && m_usage.load(key) + cost <= m_capacity;
    if (!fits) {
        // The new window has no id yet, hence -1 for the one to leave out.
        const QVector<Window> candidates = candidatesNear(rect, windows, -1);
        // With capacity 100, load 90 and cost 20 the plain test fails at 110; a candidate with
        // credit -30 brings it to 80. One node still over the limit refuses the whole request,
        // before anything is switched.
        for (const QString &key : parts) {
            if (m_usage.load(key) + creditOn(key, candidates) + cost > m_capacity)
                return false;
        }
        switchCandidates(parts, candidates, switched);
    }
    // Reached with or without a switch; the new window's own cost is added last in both cases.
    for (const QString &key : parts)
        m_usage.add(key, cost);
    return true;
}

bool PreLayoutCapacity::replaceWithSubStream(const SourceInfo &newSource, const Window &window,
                                             const QVector<Window> &windows, QVector<int> *switched)
{
    const qint64 newCost = NodeLoadMap::windowCost(newSource);
    const qint64 oldCost = NodeLoadMap::windowCost(window.source);
    const QStringList parts = m_geometry.cellKeysOf(window.rect);
    bool fits = true;
    for (const QString &key : parts)
        fits = fits && m_usage.load(key) - oldCost + newCost <= m_capacity;
    if (!fits) {
        // The replaced window is left out because its change is already in the oldCost and newCost
        // terms; as a candidate it would be counted twice.
        const QVector<Window> candidates = candidatesNear(window.rect, windows, window.id);
        for (const QString &key : parts) {
            if (m_usage.load(key) + creditOn(key, candidates) - oldCost + newCost > m_capacity)
                return false;
        }
        switchCandidates(parts, candidates, switched);
    }
    for (const QString &key : parts)
        m_usage.add(key, newCost - oldCost);
    return true;
}

bool PreLayoutCapacity::moveWithSubStream(const QRect &newRect, const Window &window,
                                          const QVector<Window> &windows, QVector<int> *switched,
                                          bool *selfSwitched)
{
    if (selfSwitched)
        *selfSwitched = false;
    const qint64 cost = NodeLoadMap::windowCost(window.source);
    const MoveSplit s = splitMove(m_geometry, window.rect, newRect);
    bool fits = true;
    // Only entering nodes can overflow: staying ones already carry this window's cost and leaving
    // ones lose it.
    for (const QString &key : s.entering)
        fits = fits && m_usage.load(key) + cost <= m_capacity;
    if (fits) {
        for (const QString &key : s.leaving)
            m_usage.add(key, -cost);
        for (const QString &key : s.entering)
            m_usage.add(key, cost);
        return true;
    }

    const qint64 sub = NodeLoadMap::subCost(window.source);
    const QVector<Window> candidates = candidatesNear(newRect, windows, window.id);
    const QStringList newParts = s.staying + s.entering;
    // The moved window is projected at its sub-stream cost. On a staying node its present cost is
    // still in the load and has to come off first; an entering node has never held it.
    for (const QString &key : newParts) {
        qint64 projected = m_usage.load(key) + creditOn(key, candidates);
        if (s.staying.contains(key))
            projected -= cost;
        if (projected + sub > m_capacity)
            return false;
    }
    for (const QString &key : s.leaving)
        m_usage.add(key, -cost);
    // A main-stream window is switched along with the candidates, so staying nodes exchange one
    // cost for the other and entering nodes get the sub cost only. It is reported through
    // selfSwitched, as `switched` never holds its id.
    if (window.source.stream_type == 0) {
        for (const QString &key : s.staying)
            m_usage.add(key, sub - cost);
        for (const QString &key : s.entering)
            m_usage.add(key, sub);
        if (selfSwitched)
            *selfSwitched = true;
    } else {
        // A window on another stream keeps its cost, so staying nodes need no correction.
        for (const QString &key : s.entering)
            m_usage.add(key, cost);
    }
    switchCandidates(newParts, candidates, switched);
    return true;
}
