#pragma once

namespace SQLiteDB {

// One saved scene of a wall or a matrix, as listed.
struct SceneInfo
{
    int id;
    char name[64];
    int wall_id;
    int sort;
};

} // namespace SQLiteDB
