#pragma once

#include <QList>

namespace SQLiteDB {

// One place (a room or site of the installation).
struct PlaceInfo
{
    int id;
    char name[256];
    int sort;
};

// "dp_place": the places with the links they own: the users' rights to them
// ("dp_user_place") and the sources and groups they show ("dp_place_source",
// "dp_place_sourcegroup"). A new place shows everything and belongs to the
// account "admin".
class PlaceTable
{
public:
    // Appends the places the user may use, in stored order. 0 (also when
    // none); 8 prepare failure; 1.
    int getList(QList<PlaceInfo> &list, int userId);
    // The same, but 8 when the user has no place.
    int getUserList(QList<PlaceInfo> &list, int userId);
    // The next free place id: the highest + 1, 1 for an empty table; 0 when
    // the query fails to prepare; 1 without database.
    int getValidID();
    // Replaces the place with the record's id, gives "admin" the right to it
    // and shows every source and group in it (pairs already linked are not
    // linked twice), all or nothing. 0; 4 failed; 1; 7 null record or a name
    // without its terminating zero.
    int insertOne(const PlaceInfo *info);
    // 0 (also when there is no such place); 6 failed; 1; 7 null name or one
    // longer than the record's field.
    int updatePlaceName(int id, const char *name);
    // Deletes the place with its rights and links, all or nothing; its walls
    // and matrices keep their place id. 0; 5 failed; 1.
    int deleteOne(int id);
    // Links every source group and every source to every place. The SQLite
    // result of the source links (0 ok); 1 no database.
    int grantAllToPlaces();
};

} // namespace SQLiteDB
