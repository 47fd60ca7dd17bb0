#pragma once

#include <QVector>

#include "db/osdinfo.h"

namespace SQLiteDB {

// "dp_wall_osd": the scrolling subtitles of the walls; an id is unique
// within its wall.
class WallOsdTable
{
public:
    // The wall's subtitles in stored order; appended. 0 at least one; 8 none
    // or prepare failure; 1.
    int getList(int wallId, QVector<OSDInfo> &list);
    // Stores the subtitle, replacing the one with its id on its wall. 0; 4;
    // 7 null or invalid record; 1.
    int insertOne(const OSDInfo *info);
    // 0; 5; 1.
    int deleteOne(int id, int wallId);
};

} // namespace SQLiteDB
