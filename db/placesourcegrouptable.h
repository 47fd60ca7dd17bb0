#pragma once

#include <QList>

namespace SQLiteDB {

// "dp_place_sourcegroup": the source groups each place shows.
class PlaceSourceGroupTable
{
public:
    // Links each group the place does not show yet, all or nothing. 0 (also
    // for an empty list); 4 failed; 1.
    int add(int placeId, const QList<int> &groupIds);
    // 0 (also for an empty list); 5 failed; 1.
    int del(int placeId, const QList<int> &groupIds);
    // Appends the ids of the groups the place shows. 0; 8 prepare failure; 1.
    int get(int placeId, QList<int> &groupIds);
};

} // namespace SQLiteDB
