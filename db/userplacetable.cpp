/*
 * Adds, removes and lists a user's place links through a UserLinkTable, and reports a user without
 * places as kNotFound.
 */
#include "db/userplacetable.h"

#include "db/dbresult.h"

namespace SQLiteDB {

UserPlaceTable::UserPlaceTable() : m_links("dp_user_place", "place_id") {}

int UserPlaceTable::adds(int userId, const QList<int> &placeIds)
{
    if (placeIds.isEmpty())
        return kOk;
    return m_links.adds(userId, placeIds, "SQLiteDB::UserPlaceTable::adds");
}

int UserPlaceTable::dels(int userId, const QList<int> &placeIds)
{
    return m_links.dels(userId, placeIds, "SQLiteDB::UserPlaceTable::dels");
}

int UserPlaceTable::get(int userId, QList<int> &placeIds)
{
    // The row count decides the result, not placeIds.isEmpty(), because the caller's list may
    // already hold ids and is only appended to.
    int rows = 0;
    const int rc = m_links.get(userId, placeIds, "SQLiteDB::UserPlaceTable::get", &rows);
    if (rc != kOk)
        return rc;
    return rows > 0 ? kOk : kNotFound;
}

} // namespace SQLiteDB
