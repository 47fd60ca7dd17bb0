#pragma once

namespace SQLiteDB {

// "dp_place": the places (rooms, sites) with the links they own.
class PlaceTable
{
public:
    // Links every source group and every source to every place. The SQLite
    // result of the source links (0 ok); 1 no database.
    int grantAllToPlaces();
};

} // namespace SQLiteDB
