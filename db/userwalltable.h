#pragma once

#include <QList>

#include "db/userlinktable.h"

struct sqlite3;

namespace SQLiteDB {

// "dp_user_wall": the walls each user may use.
class UserWallTable
{
public:
    UserWallTable();

    // Grants the right unless the user has it. 0; 4 failed; 1.
    int add(int userId, int id);
    // add for every id, all or nothing. 4 for an empty list; 0; 4 failed; 1.
    int adds(int userId, const QList<int> &ids);
    // 0 (also when there is no such right); 5 failed; 1.
    int del(int userId, int id);
    // 0 (also for an empty list); 5 failed; 1.
    int dels(int userId, const QList<int> &ids);
    // The same on an open handle, inside the caller's transaction. 0; 5.
    int dels(sqlite3 *db, int userId, const QList<int> &ids);
    // Appends the user's ids in ascending order. 0 (also when none); 8
    // prepare failure; 1.
    int get(int userId, QList<int> &ids);

private:
    UserLinkTable m_links;
};

} // namespace SQLiteDB
