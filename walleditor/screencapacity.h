#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <QVector>

#include "db/sourceinfo.h"
#include "walleditor/capacitywindow.h"
#include "walleditor/nodeloadmap.h"

class NodeCapacityCheck;
class Screen;
class UnitWindow;

// The pixel rate each node of the canvas's wall decodes, and the checks of
// NodeCapacityCheck over it and the canvas's windows. Stream moves a check
// asks for are carried out on the canvas (Screen::switchVideo). Owned by
// the canvas. GUI thread.
class ScreenCapacity
{
public:
    explicit ScreenCapacity(Screen &screen);

    NodeLoadMap &loads() { return m_loads; }
    const NodeLoadMap &loads() const { return m_loads; }
    // The loads counted again from the open windows.
    void recount();

    bool checkOpen(const SourceInfo &source, const QRect &rect);
    int checkOpenWithFallback(SourceInfo *source, const QRect &rect);
    bool checkMove(const QRect &rect, UnitWindow *window);
    int checkMoveWithFallback(const QRect &rect, UnitWindow *window, int mode);
    int checkReplaceWithFallback(SourceInfo *source, UnitWindow *window);
    void release(UnitWindow *window);
    void restoreStreamsOnClose(UnitWindow *window);
    void findWindowsInArea(const QRect &rect, int excludeId1, int excludeId2, QList<UnitWindow *> *out,
                           int stream) const;
    QStringList cellKeysInRect(const QRect &rect) const;
    QRect expandRectToNodes(const QRect &rect) const;

    void add(const SourceInfo &source, const QRect &wallRect);
    void move(const QRect &wallRect, UnitWindow *window);
    void changeSource(const SourceInfo *source, UnitWindow *window);

private:
    QVector<CapacityWindow> windows() const;
    NodeCapacityCheck check();
    void applySwitches(const QVector<StreamSwitch> &switches);

    Screen &m_screen;
    NodeLoadMap m_loads;
};
