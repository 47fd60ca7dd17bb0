#pragma once

#include <QRect>

#include "db/sourceinfo.h"
#include "walleditor/nodeloadmap.h"

// A window on the wall as the node-capacity checks see it: where it lies, what
// each of its source's streams costs a node and which stream it plays.
struct CapacityWindow
{
    int id = -1;
    QRect wallRect;
    qint64 mainCost = 0;
    qint64 subCost = 0;
    // 1 the sub stream, otherwise the main one.
    int stream = 0;

    bool onSubStream() const { return stream == 1; }
    qint64 cost() const { return onSubStream() ? subCost : mainCost; }

    static CapacityWindow of(int id, const QRect &wallRect, const SourceInfo &source)
    {
        CapacityWindow w;
        w.id = id;
        w.wallRect = wallRect;
        w.mainCost = NodeLoadMap::mainCost(source);
        w.subCost = NodeLoadMap::subCost(source);
        w.stream = source.stream_type;
        return w;
    }
};

// A window a check moved to another stream (0 main, 1 sub), in the order the
// moves are to be carried out.
struct StreamSwitch
{
    int windowId = -1;
    int stream = 0;

    bool operator==(const StreamSwitch &o) const { return windowId == o.windowId && stream == o.stream; }
};
