/*
 * Keeps each user's wall rights in `dp_user_wall` by handing every call to one link-table helper,
 * set up once with the table and its wall column.
 */
#include "db/userwalltable.h"

#include <sqlite3.h>

#include "db/dbresult.h"

namespace SQLiteDB {

UserWallTable::UserWallTable() : m_links("dp_user_wall", "wall_id") {}

int UserWallTable::add(int userId, int id)
{
    return m_links.add(userId, id, "SQLiteDB::UserWallTable::add");
}

int UserWallTable::adds(int userId, const QList<int> &ids)
{
    // An empty grant list is refused here, before the helper is reached, whereas dels passes an
    // empty list on.
    if (ids.isEmpty())
        return kWriteFailed;
    return m_links.adds(userId, ids, "SQLiteDB::UserWallTable::adds");
}

int UserWallTable::del(int userId, int id)
{
    return m_links.del(userId, id, "SQLiteDB::UserWallTable::del");
}

int UserWallTable::dels(int userId, const QList<int> &ids)
{
    return m_links.dels(userId, ids, "SQLiteDB::UserWallTable::dels");
}

int UserWallTable::dels(sqlite3 *db, int userId, const QList<int> &ids)
{
    // The handle belongs to the caller, so a failure is only reported and ending the transaction
    // stays with the caller.
    if (!db)
        return kNoDatabase;
    return m_links.deleteIds(db, userId, ids, "SQLiteDB::UserWallTable::dels") == SQLITE_OK ? kOk : kDeleteFailed;
}

int UserWallTable::get(int userId, QList<int> &ids)
{
    return m_links.get(userId, ids, "SQLiteDB::UserWallTable::get");
}

} // namespace SQLiteDB
