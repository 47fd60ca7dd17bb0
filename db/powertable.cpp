/*
 * Stores timed tasks as single rows of dp_power and hands them out as PowerInfo records; running
 * them is left to the caller. Both list methods share readList, which maps columns to fields by
 * position. insertOne replaces a whole row in a transaction, whereas updateOne changes a row in
 * place and leaves its last-run time, which updateExcuteTime writes separately.
 */
#include "db/powertable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Named columns: a file upgraded by an older version may hold them in another
// order.
#define POWER_COLUMNS                                                                                                \
    "`id`, `name`, `ip`, `mouth`, `week`, `time`, `mode`, `sort`, `status`, `action`, `excute_data_time`"

// Covers the fixed char arrays, where a missing terminating zero would let a reader run past the
// field. The QString members carry their own length and need no such test.
bool validRecord(const PowerInfo &info)
{
    return fieldFits(info.name) && fieldFits(info.mouth) && fieldFits(info.week) && fieldFits(info.time);
}

int readList(const char *sql, const char *op, QList<PowerInfo> &list)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), sql, DB_SITE(op));
    if (!st.isValid())
        return kNotFound;
    int rows = 0;
    while (st.next()) {
        // The member initializers already give zeros and empty texts. Clearing with memset, as
        // done for the plain place and plan records, would corrupt the QString members.
        PowerInfo info;
        // The indexes 0 to 10 follow the order of POWER_COLUMNS, so a column added or moved there
        // must be matched here.
        info.id = st.columnInt(0);
        st.copyColumn(1, info.name);
        info.ip = st.columnString(2);
        st.copyColumn(3, info.mouth);
        st.copyColumn(4, info.week);
        st.copyColumn(5, info.time);
        info.mode = st.columnInt(6);
        info.sort = st.columnInt(7);
        info.status = st.columnInt(8);
        info.action = st.columnInt(9);
        info.excute_data_time = st.columnString(10);
        list.append(info);
        ++rows;
    }
    // Counts the rows of this call, since the list may have held entries before. An empty result
    // and a failed prepare give the same kNotFound.
    return rows > 0 ? kOk : kNotFound;
}

} // namespace

int PowerTable::getList(QList<PowerInfo> &list)
{
    return readList("SELECT " POWER_COLUMNS " FROM `dp_power` order by sort asc, id asc",
                    "SQLiteDB::PowerTable::getList", list);
}

int PowerTable::getRunList(QList<PowerInfo> &list)
{
    return readList("SELECT " POWER_COLUMNS " FROM `dp_power` where `status` = 1", "SQLiteDB::PowerTable::getRunList",
                    list);
}

int PowerTable::insertOne(const PowerInfo *info)
{
    static const char *const kOp = "SQLiteDB::PowerTable::insertOne";
    if (!info || !validRecord(*info)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Deleting first makes the insert work for a new id and an existing one alike. The last-run
    // time goes with the old row and is not in the insert; use updateOne to change a task and keep
    // it.
    if (SqlStatement::run(tx.db(), "delete from `dp_power` where `id` = ?1 ", DB_SITE(kOp), info->id) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    if (SqlStatement::run(tx.db(),
                          "insert into  `dp_power` (`id`, `name`, `ip`, `mouth`, `week`, `time`, `mode`, `sort`, "
                          "`status`, `action`) values \t\t\t( ?1, ?2, ?3, ?4, ?5, ?6, \t\t\t?7, ?8, ?9, ?10)",
                          DB_SITE(kOp), info->id, info->name, info->ip, info->mouth, info->week, info->time, info->mode,
                          info->sort, info->status, info->action)
        != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int PowerTable::updateOne(const PowerInfo *info)
{
    static const char *const kOp = "SQLiteDB::PowerTable::updateOne";
    if (!info || !validRecord(*info)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    // The parameter numbers differ from insertOne: `ip` is ?6 here and ?3 there. The arguments
    // must follow this statement's numbering, with the id last.
    return runWrite(kUpdateFailed,
                    "update `dp_power` set `name` = ?1, `mode` = ?2, `sort` = ?3, `status` = ?4, `action` = ?5, "
                    "\t`ip` = ?6, `mouth` = ?7, `week` = ?8, `time` = ?9 where `id` = ?10",
                    DB_SITE(kOp), info->name, info->mode, info->sort, info->status, info->action, info->ip, info->mouth,
                    info->week, info->time, info->id);
}

int PowerTable::updateExcuteTime(int id, const char *time)
{
    static const char *const kOp = "SQLiteDB::PowerTable::updateExcuteTime";
    if (!time) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return runWrite(kUpdateFailed, "update `dp_power` set `excute_data_time` = ?1 where `id` = ?2 ", DB_SITE(kOp), time,
                    id);
}

int PowerTable::getMaxId()
{
    static const char *const kOp = "SQLiteDB::PowerTable::getMaxId";
    DbTransaction tx;
    if (!tx.isOpen())
        return -1;
    SqlStatement st(tx.db(), "SELECT max(id)  FROM `dp_power`", DB_SITE(kOp));
    if (!st.isValid() || !st.next())
        return 0;
    // This is the highest id itself, not the next free one as in PlaceTable::getValidID: ids 3 and
    // 7 give 7. On an empty table max() yields a NULL row, which reads as 0, so adding one gives
    // 1. Test for -1 before adding.
    return st.columnInt(0);
}

int PowerTable::deleteOne(int id)
{
    static const char *const kOp = "SQLiteDB::PowerTable::deleteOne";
    return runWrite(kDeleteFailed, "delete  from `dp_power` where `id` = ?1", DB_SITE(kOp), id);
}

} // namespace SQLiteDB
