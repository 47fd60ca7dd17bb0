#pragma once

#include <QList>
#include <QStringList>

#include "db/userrightstable.h"

// What a place shows: its source groups ("dp_place_sourcegroup") and sources
// ("dp_place_source"). A tick in the place-sources tree becomes one change of
// links, written here in one transaction, so a group ticked with thousands of
// sources below it is stored whole or not at all.
class PlaceSourcesWriter
{
public:
    // The groups and sources the place shows now.
    static void read(int placeId, QList<int> *groupIds, QStringList *sourceIds);
    // Writes the source and group links of the change (the place, wall and
    // matrix lists are not used); a pair already linked is not linked twice.
    // 0; 4 when a statement failed (nothing kept); 1 without database.
    static int apply(int placeId, const SQLiteDB::UserRightsChange &change);
};
