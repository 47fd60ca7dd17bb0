/*
 * Maintains the links between users and source groups through a UserLinkTable. The calls without a
 * handle work in their own transaction; those taking a sqlite3 handle join the caller's and only
 * translate SQLite's result into kOk or kDeleteFailed.
 */
#include "db/usersourcegrouptable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"

namespace SQLiteDB {

UserSourceGroupTable::UserSourceGroupTable() : m_links("dp_user_sourcegroup", "group_id") {}

int UserSourceGroupTable::add(int userId, const QList<int> &groupIds)
{
    static const char *const kOp = "SQLiteDB::UserSourceGroupTable::add";
    if (groupIds.isEmpty())
        return kOk;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Deleting first also clears duplicate rows. With groups 5, 5 and 9 stored, a call for 5 and 7
    // leaves 5, 7 and 9 once each; 9 is not listed and stays untouched.
    if (m_links.deleteIds(tx.db(), userId, groupIds, kOp) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    for (int id : groupIds) {
        // The test for an existing row still matters after the delete, since groupIds itself may
        // name a group twice.
        if (m_links.insertIfMissing(tx.db(), userId, id, kOp) != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int UserSourceGroupTable::del(int userId, const QList<int> &groupIds)
{
    return m_links.dels(userId, groupIds, "SQLiteDB::UserSourceGroupTable::del");
}

int UserSourceGroupTable::del(sqlite3 *db, int userId, const QList<int> &groupIds)
{
    if (!db)
        return kNoDatabase;
    return m_links.deleteIds(db, userId, groupIds, "SQLiteDB::UserSourceGroupTable::del") == SQLITE_OK
               ? kOk
               : kDeleteFailed;
}

int UserSourceGroupTable::delAll(sqlite3 *db)
{
    if (!db)
        return kNoDatabase;
    return m_links.deleteAll(db, "SQLiteDB::UserSourceGroupTable::delAll") == SQLITE_OK ? kOk : kDeleteFailed;
}

// Removes the group's links for every user, whereas del with a handle is limited to one user.
int UserSourceGroupTable::delGroup(sqlite3 *db, int groupId)
{
    if (!db)
        return kNoDatabase;
    return m_links.deleteById(db, groupId, "SQLiteDB::UserSourceGroupTable::delGroup") == SQLITE_OK ? kOk
                                                                                                    : kDeleteFailed;
}

} // namespace SQLiteDB
