#pragma once

#include <QVector>

#include "db/osdmarkinfo.h"

namespace SQLiteDB {

// "dp_wall_osd_mark": the banner labels of the walls. They outlive the
// deletion of their wall.
class WallOsdMarkTable
{
public:
    // The wall's labels by id; appended. 0 at least one; 8 none or prepare
    // failure; 1.
    int getList(int wallId, QVector<OSDMarkInfo> &list);
    // Stores the label, replacing the one with its id on its wall. 0; 4; 7; 1.
    int insertOne(const OSDMarkInfo *info);
    // 0; 5; 1.
    int deleteOne(int id, int wallId);
};

} // namespace SQLiteDB
