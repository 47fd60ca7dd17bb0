#pragma once

#include <QVector>

namespace SQLiteDB {

// One rectangle of a wall's own division (in the grid template's space).
struct WallGridRect
{
    int wall_id;
    int left;
    int top;
    int width;
    int height;
};

// "dp_wall_grid": the rectangles a wall is divided into.
class WallGridTable
{
public:
    // The wall's rectangles in stored order; appended. 0 at least one; 8 none
    // or prepare failure; 1.
    int getList(int wallId, QVector<WallGridRect> &list);
    // Replaces the wall's rectangles by the list, all stored under `wallId`
    // whatever wall_id the records carry; all or nothing. 0 (also for an empty
    // list); 4 (the old rectangles stay); 1.
    int inserDataList(int wallId, const QVector<WallGridRect> &list);
};

} // namespace SQLiteDB
