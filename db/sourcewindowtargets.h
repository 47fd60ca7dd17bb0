#pragma once

#include <QVector>

#include "db/wallnodetable.h"
#include "db/windowinfo.h"

namespace SQLiteDB {

// Where a source is shown, read in one database access: its windows on
// splicing walls (by wall, lowest level first) and on matrix outputs (by
// matrix and output address), and the cells of the walls those wall windows
// lie on (by wall, row and column; unbound cells have an empty address).
struct SourceWindowTargets
{
    QVector<WindowInfo> wallWindows;
    QVector<WindowInfo> matrixWindows;
    QVector<WallNodeInfo> wallNodes;
};

} // namespace SQLiteDB
