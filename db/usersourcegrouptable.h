#pragma once

#include <QList>

#include "db/userlinktable.h"

struct sqlite3;

namespace SQLiteDB {

// "dp_user_sourcegroup": the source groups each user may use.
class UserSourceGroupTable
{
public:
    UserSourceGroupTable();

    // Sets the user's rights to exactly these groups among them: removes the
    // listed ones and grants each once, all or nothing. 0 (also for an empty
    // list); 4 failed; 1.
    int add(int userId, const QList<int> &groupIds);
    // 0 (also for an empty list); 5 failed; 1.
    int del(int userId, const QList<int> &groupIds);

    // On an open handle, inside the caller's transaction (no BEGIN or COMMIT
    // of their own): 0; 5 failed; 1 for a null handle.
    int del(sqlite3 *db, int userId, const QList<int> &groupIds);
    // Every right to every group.
    int delAll(sqlite3 *db);
    // Every user's right to one group.
    int delGroup(sqlite3 *db, int groupId);

private:
    UserLinkTable m_links;
};

} // namespace SQLiteDB
