/*
 * Maintains the links between places and source groups, one row per pair. Adding and removing take
 * a list of groups and apply it in one transaction, so either the whole list takes effect or none
 * of it. An empty list succeeds at once without opening the database.
 */
#include "db/placesourcegrouptable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int PlaceSourceGroupTable::add(int placeId, const QList<int> &groupIds)
{
    static const char *const kOp = "SQLiteDB::PlaceSourceGroupTable::add";
    if (groupIds.isEmpty())
        return kOk;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    for (int groupId : groupIds) {
        // The insert selects its own two values only when the pair is absent, so adding an
        // existing link does nothing and still succeeds. A list of 5, 5 stores one row, because
        // the second insert already sees the first within the transaction.
        if (SqlStatement::run(tx.db(),
                              "INSERT INTO  `dp_place_sourcegroup` ( `place_id` ,`group_id`) SELECT ?1, ?2 WHERE NOT "
                              "EXISTS (select 1 from `dp_place_sourcegroup`  where `place_id` = ?1 and `group_id` = "
                              "?2)",
                              DB_SITE(kOp), placeId, groupId)
            != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int PlaceSourceGroupTable::del(int placeId, const QList<int> &groupIds)
{
    static const char *const kOp = "SQLiteDB::PlaceSourceGroupTable::del";
    if (groupIds.isEmpty())
        return kOk;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray sql = "DELETE  FROM `dp_place_sourcegroup` WHERE `place_id` = ? AND `group_id` IN "
                           + SqlStatement::inList(groupIds.size()) + " ";
    SqlStatement st(tx.db(), sql.constData(), DB_SITE(kOp));
    if (!st.isValid())
        return tx.rollback(kDeleteFailed);
    // The plain "?" marks are numbered by position: the place is 1 and the groups follow from 2,
    // so three groups take 2, 3 and 4.
    st.bind(1, placeId);
    for (int i = 0; i < groupIds.size(); ++i)
        st.bind(i + 2, groupIds.at(i));
    if (st.exec() != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int PlaceSourceGroupTable::get(int placeId, QList<int> &groupIds)
{
    static const char *const kOp = "SQLiteDB::PlaceSourceGroupTable::get";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "select `group_id` from `dp_place_sourcegroup`  where `place_id` = ?1", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, placeId);
    // Ids are added to whatever the caller's list already holds, and a place without groups still
    // returns kOk.
    while (st.next())
        groupIds.append(st.columnInt(0));
    return kOk;
}

} // namespace SQLiteDB
