#pragma once

#include <QRect>
#include <QVector>

#include "db/gridsettingdata.h"
#include "db/markinfo.h"

namespace SQLiteDB {

// "dp_grid" with "dp_grid_layout" and "dp_grid_mark": the split layouts that
// divide a wall into rectangles with optional text marks.
class GridTable
{
public:
    // Every layout in stored order; appended. 0 at least one; 8 none or
    // prepare failure; 1.
    int getList(QVector<GridSettingData> &list);
    // The layout with its rectangles and marks (both appended in stored
    // order). 0 when the statements ran, also for an absent id (the record
    // and the lists then stay as they were); 8 when one failed to prepare; 7
    // null record; 1.
    int getOne(int gridId, GridSettingData *grid, QVector<QRect> &rects, QVector<MarkInfo> &marks);
    // Replaces the layout, its rectangles and its marks, all or nothing: 0; 4
    // (the old layout stays); 7 null or invalid record or mark; 1.
    int insertOne(const GridSettingData *grid, const QVector<QRect> &rects, const QVector<MarkInfo> &marks);
    // Deletes the layout with its rectangles and marks. 0; 5; 1.
    int deleteOne(int gridId);
};

} // namespace SQLiteDB
