/*
 * Grants, removes and lists a user's matrix links by forwarding to a UserLinkTable, giving each
 * call its own method name as the operation label.
 */
#include "db/usermatrixtable.h"

#include <sqlite3.h>

#include "db/dbresult.h"

namespace SQLiteDB {

UserMatrixTable::UserMatrixTable() : m_links("dp_user_matrix", "wall_id") {}

int UserMatrixTable::add(int userId, int id)
{
    return m_links.add(userId, id, "SQLiteDB::UserMatrixTable::add");
}

int UserMatrixTable::adds(int userId, const QList<int> &ids)
{
    // An empty list is answered with kWriteFailed before a transaction opens; m_links.adds alone
    // would return kOk.
    if (ids.isEmpty())
        return kWriteFailed;
    return m_links.adds(userId, ids, "SQLiteDB::UserMatrixTable::adds");
}

int UserMatrixTable::del(int userId, int id)
{
    return m_links.del(userId, id, "SQLiteDB::UserMatrixTable::del");
}

int UserMatrixTable::dels(int userId, const QList<int> &ids)
{
    return m_links.dels(userId, ids, "SQLiteDB::UserMatrixTable::dels");
}

// Works on the caller's handle without a transaction of its own, so after kDeleteFailed the
// rollback is up to the caller.
int UserMatrixTable::dels(sqlite3 *db, int userId, const QList<int> &ids)
{
    if (!db)
        return kNoDatabase;
    return m_links.deleteIds(db, userId, ids, "SQLiteDB::UserMatrixTable::dels") == SQLITE_OK ? kOk : kDeleteFailed;
}

int UserMatrixTable::get(int userId, QList<int> &ids)
{
    return m_links.get(userId, ids, "SQLiteDB::UserMatrixTable::get");
}

} // namespace SQLiteDB
