#pragma once

#include <vector>

#include <QLine>
#include <QRect>
#include <QStringList>
#include <QVector>

#include "db/sourceinfo.h"
#include "walleditor/capacitywindow.h"
#include "walleditor/nodeloadmap.h"
#include "walleditor/screencellinfo.h"

class WallCanvasGeometry;

// Whether the decoder nodes of a wall can take a window that opens, moves,
// changes its source or closes, and what it takes to make room: a node
// decodes at most `capacity` pixels per second, the sum of the costs of the
// windows that touch it (NodeLoadMap). When a node would be overloaded, the
// checks with fallback move the neighbouring main-stream windows, then the
// window itself, to their sub streams. Each check changes the loads only when
// it succeeds and reports the stream moves the caller is to carry out, in
// order; a refusal leaves every load as it was. The windows of the wall are
// handed in as CapacityWindows; the window being checked is left out of its
// own neighbours by its id.
class NodeCapacityCheck
{
public:
    static constexpr int kFits = 0;
    static constexpr int kRefused = 1;
    // The stream filter of findWindowsInArea that takes every window.
    static constexpr int kAnyStream = 15;
    // checkMoveCapacityWithFallback: a move or resize may give a sub-stream
    // window its main stream back; a zoom keeps what the window plays.
    static constexpr int kKeepStream = 0;
    static constexpr int kMoveOrResize = 1;

    NodeCapacityCheck(NodeLoadMap &loads, const std::vector<ScreenCellInfo> &cells, const QVector<QLine> &colLines,
                      const QVector<QLine> &rowLines, qint64 capacity);
    NodeCapacityCheck(NodeLoadMap &loads, const WallCanvasGeometry &geometry, qint64 capacity);

    // The keys of the nodes the rectangle overlaps, in cell order.
    QStringList cellKeysInRect(const QRect &rect) const;
    // The area whose windows count as neighbours of the rectangle: from the
    // last node seam at or before its left and top edges to one past the
    // wall's right and bottom borders. A wall without seams (nodes laid out
    // freely) gives an empty area: no window is a neighbour there.
    QRect expandRectToNodes(const QRect &rect) const;
    // Indices into `windows` of those overlapping the area around the
    // rectangle, except the two ids; with a stream other than kAnyStream
    // only those playing it.
    QVector<int> findWindowsInArea(const QRect &rect, int excludeId1, int excludeId2,
                                   const QVector<CapacityWindow> &windows, int stream) const;

    // Opening, plainly: the loads gain the source's cost when every node the
    // rectangle touches takes it.
    bool checkNodeCapacity(const SourceInfo &source, const QRect &rect);
    // Opening with fallback: neighbours to their sub streams when that makes
    // room, else also the new source (its stream flag set to 1).
    int checkNodeCapacityWithFallback(SourceInfo *source, const QRect &rect, const QVector<CapacityWindow> &windows,
                                      QVector<StreamSwitch> *switches);

    // Moving or resizing `window` to `to`, plainly.
    bool checkMoveCapacity(const QRect &to, const CapacityWindow &window);
    // Moving, resizing (kMoveOrResize) or zooming (kKeepStream) with
    // fallback. A sub-stream window that moves or resizes gets its main
    // stream back where that fits.
    int checkMoveCapacityWithFallback(const QRect &to, const CapacityWindow &window, int mode,
                                      const QVector<CapacityWindow> &windows, QVector<StreamSwitch> *switches);
    // `window` shows `source` instead of its own (whose id is the same as the
    // new one's when `sameSource`). The source's stream flag may become 1,
    // and stays 1 even when the check then refuses.
    int checkReplaceCapacityWithFallback(SourceInfo *source, const CapacityWindow &window, bool sameSource,
                                         const QVector<CapacityWindow> &windows, QVector<StreamSwitch> *switches);

    // The nodes lose the window's cost.
    void releaseWindowLoad(const CapacityWindow &window);
    // The window closes (still among `windows`): the nodes lose its cost
    // (all loads 0 when it was the last one), and each sub-stream window
    // around it that now has its area to itself returns to its main stream
    // where the main stream fits.
    void restoreStreamsOnClose(const CapacityWindow &window, const QVector<CapacityWindow> &windows,
                               QVector<StreamSwitch> *switches);

    qint64 capacity() const { return m_capacity; }

private:
    // Where a window's move leaves and reaches nodes.
    enum class Touch { Neither, OldOnly, NewOnly, Both };
    struct Cell
    {
        int index;
        Touch touch;
    };

    bool overlapsCell(int cell, const QRect &rect) const;
    QVector<int> touchedCells(const QRect &rect) const;
    QVector<Cell> moveCells(const QRect &from, const QRect &to) const;
    // The main-stream windows around the rectangle, but `excludeId`.
    QVector<int> neighbours(const QRect &rect, int excludeId, const QVector<CapacityWindow> &windows) const;
    // What moving those neighbours to their sub streams changes on the cell.
    qint64 neighbourSaving(int cell, const QVector<int> &neighbours, const QVector<CapacityWindow> &windows) const;
    qint64 load(int cell) const;
    void add(int cell, qint64 delta);
    void addForRect(const QRect &rect, qint64 delta);
    // The neighbours' loads to their sub costs and their moves recorded.
    void moveToSub(const QVector<int> &neighbours, const QVector<CapacityWindow> &windows,
                   QVector<StreamSwitch> *switches);
    static void record(QVector<StreamSwitch> *switches, int windowId, int stream);

    NodeLoadMap &m_loads;
    const std::vector<ScreenCellInfo> &m_cells;
    const QVector<QLine> &m_colLines;
    const QVector<QLine> &m_rowLines;
    qint64 m_capacity;
    // Each cell's key, made once per check object.
    mutable QStringList m_keys;
};
