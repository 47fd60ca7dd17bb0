#pragma once

#include <QStringList>

struct sqlite3;

namespace SQLiteDB {

// "dp_place_source": the sources each place shows.
class PlaceSourceTable
{
public:
    // Links the source unless the place shows it. 0; 4 failed; 1; 7 null id.
    int add(int placeId, const char *sourceId);
    // The same for every id, all or nothing. 4 for an empty list; 0; 4; 1.
    int add(int placeId, const QStringList &sourceIds);
    // 0 (also when there is no such link); 5 failed; 1; 7 null id.
    int deletePlaceSource(int placeId, const char *sourceId);
    // 1 for an empty list; 0; 5 failed (nothing deleted); 1 without database.
    int deletePlaceSources(int placeId, const QStringList &sourceIds);
    // Appends the ids of the sources the place shows. 0; 8 prepare failure; 1.
    int get(int placeId, QStringList &sourceIds);

    static int insertIfMissing(sqlite3 *db, int placeId, const char *sourceId, const char *op);
};

} // namespace SQLiteDB
