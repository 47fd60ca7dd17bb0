/*
 * Maintains the entries a polling source cycles through, each naming another source, a dwell time
 * and a sort position. An entry is identified by the pair of source ids, and writing one replaces
 * that pair's row in a transaction. Both list reads join the entries to the source table and
 * append in sort order: one returns the entries with a name and address, the other returns
 * complete source records carrying the dwell time.
 */
#include "db/sourceplantable.h"

#include <cstring>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/sourcerow.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int SourcePlanTable::insertOne(const SourcePlanItem *item)
{
    static const char *const kOp = "SQLiteDB::SourcePlanTable::insertOne";
    // Only the two ids are checked because they are the only texts written; name and ip are not
    // stored here but come from the source table on reading.
    if (!item || !fieldFits(item->source_id) || !fieldFits(item->sub_source_id)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Both ids are in the condition, so the polling source's other entries are untouched. Writing
    // the pair again with time 20 instead of 10 leaves one row with 20, and a failed insert brings
    // the row with 10 back through the rollback.
    if (SqlStatement::run(tx.db(), "DELETE FROM `dp_source_plan` WHERE\t`source_id` = ?1 and `sub_source_id` = ?2",
                          DB_SITE(kOp), item->source_id, item->sub_source_id)
            != SQLITE_OK
        || SqlStatement::run(tx.db(),
                             "INSERT INTO `dp_source_plan`(`source_id`, `sub_source_id` ,`time` , `sort`) VALUES( ?1, "
                             "?2, ?3 , ?4)",
                             DB_SITE(kOp), item->source_id, item->sub_source_id, item->time, item->sort)
               != SQLITE_OK) {
        DB_ERROR(kOp, "insert user_source table error: %s !\n", sqlite3_errmsg(tx.db()));
        return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

// Removes a single pair; the sort values of the remaining entries are not renumbered, which leaves
// a gap but keeps their order.
int SourcePlanTable::deleteOne(const char *sourceId, const char *subSourceId)
{
    static const char *const kOp = "SQLiteDB::SourcePlanTable::deleteOne";
    if (!sourceId || !subSourceId) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(), "DELETE FROM `dp_source_plan` WHERE\t`source_id` = ?1 and `sub_source_id` = ?2",
                          DB_SITE(kOp), sourceId, subSourceId)
        != SQLITE_OK) {
        DB_ERROR(kOp, "insert user_source table error: %s !\n", sqlite3_errmsg(tx.db()));
        return tx.rollback(kDeleteFailed);
    }
    return tx.commit(kOk);
}

// The list is appended to, not cleared, so a caller reusing one gets the new entries after the
// old.
int SourcePlanTable::getList(const char *sourceId, QList<SourcePlanItem> &list)
{
    static const char *const kOp = "SQLiteDB::SourcePlanTable::getList";
    if (!sourceId) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The inner join takes name and ip from the entry's source, and it is what drops entries whose
    // source row is gone.
    SqlStatement st(tx.db(),
                    "SELECT a.`source_id`, a.`sub_source_id`, a.`time`, a.`sort`, b.`name`, b.`ip` FROM "
                    "`dp_source_plan` as a \t\tinner join `dp_source` as b on b.`id` = a.`sub_source_id` \t\tWHERE "
                    "a.`source_id` = ?1 order by a.`sort` asc",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, sourceId);
    while (st.next()) {
        SourcePlanItem item;
        // The struct has no initialisers, so it is zeroed before the columns are copied into it.
        std::memset(&item, 0, sizeof item);
        st.copyColumn(0, item.source_id);
        st.copyColumn(1, item.sub_source_id);
        item.time = st.columnInt(2);
        item.sort = st.columnInt(3);
        st.copyColumn(4, item.name);
        st.copyColumn(5, item.ip);
        list.append(item);
    }
    return kOk;
}

// Uses the same join and order as getList but fills whole SourceInfo records; the entry's own sort
// value is not returned, only reflected in the order.
int SourcePlanTable::getSubSourceList(const char *sourceId, QList<SourceInfo> &list)
{
    static const char *const kOp = "SQLiteDB::SourcePlanTable::getSubSourceList";
    if (!sourceId) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The column macros must come first and in this order, as readSourceInfo reads by position
    // from column 0; the dwell time follows them.
    SqlStatement st(tx.db(),
                    "SELECT  " SOURCE_INFO_COLUMNS("b.") SOURCE_INFO_MULTICAST_COLUMNS("b.") ", a.`time` FROM `dp_source_plan` as a \t\tinner join "
                                                         "`dp_source` as b on b.`id` = a.`sub_source_id` \t\tWHERE "
                                                         "a.`source_id` = ?1 order by a.`sort` asc",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, sourceId);
    while (st.next()) {
        SourceInfo info;
        // With the multicast columns included, 17 columns (0 to 16) are read, so `next` is 17, the
        // position of a.`time`. Using the returned index keeps this right when the shared columns
        // grow.
        const int next = SourceRow::readSourceInfo(st, &info, true);
        info.time = st.columnInt(next);
        list.append(info);
    }
    return kOk;
}

} // namespace SQLiteDB
