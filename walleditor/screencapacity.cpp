/*
 * Keeps the load that the open windows put on the wall's nodes and asks NodeCapacityCheck whether
 * a window may be opened, moved or given another source. Each question builds a fresh check over
 * the shared loads, and those that may need stream switches also pass a snapshot of all windows
 * and carry the returned switches out on the canvas. The add, move and changeSource calls book a
 * change in the loads, while recount rebuilds them from the open windows. Both move and
 * changeSource take the window's present rectangle and source as the old state, so they must run
 * before the window itself is updated.
 */
#include "walleditor/screencapacity.h"

#include "walleditor/nodecapacitycheck.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"

ScreenCapacity::ScreenCapacity(Screen &screen) : m_screen(screen) {}

void ScreenCapacity::recount()
{
    // The loads are emptied first, or windows already booked would count twice.
    m_loads.reset();
    for (const WindowItem &item : qAsConst(m_screen.m_winVector))
        add(item.window->m_sourceInfo, item.window->m_wallRect);
}

// The result keeps the order of m_winVector; findWindowsInArea depends on that when it turns
// indexes back into windows.
QVector<CapacityWindow> ScreenCapacity::windows() const
{
    const QVector<WindowItem> &items = m_screen.m_winVector;
    QVector<CapacityWindow> out;
    out.reserve(items.size());
    for (const WindowItem &item : items)
        out.append(CapacityWindow::of(item.window->m_winId, item.window->m_wallRect, item.window->m_sourceInfo));
    return out;
}

NodeCapacityCheck ScreenCapacity::check()
{
    return NodeCapacityCheck(m_loads, m_screen.m_geometry, m_screen.m_nodeCapacity);
}

// Runs after a check has returned, so the windows do not change while it calculates. Windows are
// looked up by id, and an id with no window is skipped.
void ScreenCapacity::applySwitches(const QVector<StreamSwitch> &switches)
{
    for (const StreamSwitch &s : switches) {
        if (UnitWindow *w = m_screen.windowById(s.windowId))
            m_screen.switchVideo(w, s.stream);
    }
}

bool ScreenCapacity::checkOpen(const SourceInfo &source, const QRect &rect)
{
    return check().checkNodeCapacity(source, rect);
}

int ScreenCapacity::checkOpenWithFallback(SourceInfo *source, const QRect &rect)
{
    QVector<StreamSwitch> switches;
    const int result = check().checkNodeCapacityWithFallback(source, rect, windows(), &switches);
    // The switches are applied whatever the result is; an empty list changes nothing.
    applySwitches(switches);
    return result;
}

bool ScreenCapacity::checkMove(const QRect &rect, UnitWindow *window)
{
    // Without a window the answer is a refusal, matching kRefused in the variants with fallback.
    if (!window)
        return false;
    return check().checkMoveCapacity(rect,
                                     CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo));
}

int ScreenCapacity::checkMoveWithFallback(const QRect &rect, UnitWindow *window, int mode)
{
    if (!window)
        return NodeCapacityCheck::kRefused;
    QVector<StreamSwitch> switches;
    const int result = check().checkMoveCapacityWithFallback(
        rect, CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo), mode, windows(),
        &switches);
    applySwitches(switches);
    return result;
}

int ScreenCapacity::checkReplaceWithFallback(SourceInfo *source, UnitWindow *window)
{
    if (!source || !window)
        return NodeCapacityCheck::kRefused;
    // The comparison is limited to the size of the id field, so an id that fills it without a
    // closing zero is not read past its end.
    const bool sameSource = qstrncmp(source->id, window->m_sourceInfo.id, sizeof source->id) == 0;
    QVector<StreamSwitch> switches;
    const int result = check().checkReplaceCapacityWithFallback(
        source, CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo), sameSource,
        windows(), &switches);
    applySwitches(switches);
    return result;
}

void ScreenCapacity::release(UnitWindow *window)
{
    if (window)
        check().releaseWindowLoad(CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo));
}

// Reads the closing window's id, rectangle and source, so it has to run while the window still
// exists.
void ScreenCapacity::restoreStreamsOnClose(UnitWindow *window)
{
    if (!window)
        return;
    QVector<StreamSwitch> switches;
    check().restoreStreamsOnClose(CapacityWindow::of(window->m_winId, window->m_wallRect, window->m_sourceInfo),
                                  windows(), &switches);
    applySwitches(switches);
}

void ScreenCapacity::findWindowsInArea(const QRect &rect, int excludeId1, int excludeId2, QList<UnitWindow *> *out,
                                       int stream) const
{
    if (!out)
        return;
    // The search needs a check object but no loads, so it gets an empty local map. This keeps the
    // method const and m_loads untouched.
    NodeLoadMap unused;
    const NodeCapacityCheck areaCheck(unused, m_screen.m_geometry, m_screen.m_nodeCapacity);
    // Each index refers to the list from windows(), and so to the same place in m_winVector.
    // Matches are appended; what out already holds stays.
    for (int i : areaCheck.findWindowsInArea(rect, excludeId1, excludeId2, windows(), stream))
        out->append(m_screen.m_winVector.at(i).window);
}

QStringList ScreenCapacity::cellKeysInRect(const QRect &rect) const
{
    return NodeLoadMap::cellKeysInRect(m_screen.m_geometry.cellList(), rect);
}

QRect ScreenCapacity::expandRectToNodes(const QRect &rect) const
{
    NodeLoadMap unused;
    return NodeCapacityCheck(unused, m_screen.m_geometry, m_screen.m_nodeCapacity).expandRectToNodes(rect);
}

// Needs no window, only a source and a rectangle, so it can book a load before the window is in
// m_winVector. A recount made before then would drop that load again.
void ScreenCapacity::add(const SourceInfo &source, const QRect &wallRect)
{
    m_loads.addForRect(m_screen.m_geometry.cellList(), wallRect, NodeLoadMap::windowCost(source));
}

void ScreenCapacity::move(const QRect &wallRect, UnitWindow *window)
{
    if (window)
        m_loads.moveForRect(m_screen.m_geometry.cellList(), window->m_wallRect, wallRect,
                            NodeLoadMap::windowCost(window->m_sourceInfo));
}

// The rectangle stays the same; the cost of the window's present source is exchanged for that of
// the new one.
void ScreenCapacity::changeSource(const SourceInfo *source, UnitWindow *window)
{
    if (source && window)
        m_loads.changeForRect(m_screen.m_geometry.cellList(), window->m_wallRect,
                              NodeLoadMap::windowCost(window->m_sourceInfo), NodeLoadMap::windowCost(*source));
}
