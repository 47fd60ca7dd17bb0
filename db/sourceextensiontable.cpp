/*
 * Keeps one row of extra data per source in "dp_source_extension", with the position, the address
 * and the mode written by separate methods. add() and addIp() look for the row first and then
 * update or insert, all in one transaction, so each can be the first to create it and neither
 * overwrites the other's columns. The mode is only updated in a row that exists, and getOne()
 * reads all the values back together.
 */
#include "db/sourceextensiontable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// add() and addIp() both apply this to both texts, so add() needs a valid rel_ip in the record
// although it does not store it.
bool validRecord(const SourceExtensionInfo &info)
{
    return fieldFits(info.id) && fieldFits(info.rel_ip);
}

// 1 the source has a row, 0 it has none, -1 the test failed.
int rowExists(sqlite3 *db, const char *id, const char *op)
{
    SqlStatement st(db, "SELECT 1 FROM `dp_source_extension` WHERE `id`= ?1 LIMIT 1", DB_SITE(op));
    if (!st.isValid())
        return -1;
    st.bind(1, id);
    if (st.next())
        return 1;
    // next() answers false at the end of the rows and on an error alike; only the last result
    // tells them apart. Taking an error for "no row" would send the caller to the INSERT for an id
    // that may already be there.
    return st.lastResult() == SQLITE_OK ? 0 : -1;
}

} // namespace

int SourceExtensionTable::add(const SourceExtensionInfo *info)
{
    static const char *const kOp = "SQLiteDB::SourceExtensionTable::add";
    if (!info || !validRecord(*info)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const int exists = rowExists(tx.db(), info->id, kOp);
    if (exists < 0)
        return tx.rollback(kNotFound);
    // Both statements number their placeholders alike, x as ?1, y as ?2 and the id as ?3, so they
    // take the same values in the same order. The UPDATE leaves rel_mode and rel_ip alone; the
    // INSERT leaves them to the column defaults.
    const int rc = exists
                       ? SqlStatement::run(tx.db(),
                                           "UPDATE `dp_source_extension` SET `rel_pos_x` = ?1, `rel_pos_y`=?2 WHERE "
                                           "`id` = ?3 ",
                                           DB_SITE(kOp), info->rel_pos_x, info->rel_pos_y, info->id)
                       : SqlStatement::run(tx.db(),
                                           "INSERT INTO  `dp_source_extension` (`id`,`rel_pos_x`,`rel_pos_y`) VALUES( "
                                           "?3, ?1, ?2 )",
                                           DB_SITE(kOp), info->rel_pos_x, info->rel_pos_y, info->id);
    if (rc != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int SourceExtensionTable::addIp(const SourceExtensionInfo *info)
{
    static const char *const kOp = "SQLiteDB::SourceExtensionTable::addIp";
    if (!info || !validRecord(*info)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const int exists = rowExists(tx.db(), info->id, kOp);
    if (exists < 0)
        return tx.rollback(kNotFound);
    const int rc = exists ? SqlStatement::run(tx.db(), "UPDATE `dp_source_extension` SET `rel_ip` = ?1 WHERE `id` = ?2 ",
                                              DB_SITE(kOp), info->rel_ip, info->id)
                          : SqlStatement::run(tx.db(),
                                              "INSERT INTO  `dp_source_extension` (`id`,`rel_ip`) VALUES( ?2, ?1 )",
                                              DB_SITE(kOp), info->rel_ip, info->id);
    if (rc != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int SourceExtensionTable::updateSourceExtensionRelModeInfo(const char *id, int mode)
{
    static const char *const kOp = "SQLiteDB::SourceExtensionTable::updateSourceExtensionRelModeInfo";
    if (!id) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    // No row is created here: for a source without one the UPDATE matches nothing and the result
    // is still 0.
    return runWrite(kUpdateFailed, "UPDATE `dp_source_extension` SET `rel_mode` = ?1 WHERE `id` = ?2 ", DB_SITE(kOp),
                    mode, id);
}

int SourceExtensionTable::getOne(const char *id, SourceExtensionInfo *info)
{
    static const char *const kOp = "SQLiteDB::SourceExtensionTable::getOne";
    if (!id || !info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "select `id`,`rel_pos_x`,`rel_pos_y`, `rel_mode`, `rel_ip` from `dp_source_extension` where id = "
                    "?1 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, id);
    if (!st.next())
        return kNotFound;
    // Columns are read by position, so these numbers must follow the order of the SELECT list. The
    // caller's record is first touched here, after a row was found, and stays unchanged on every
    // failure.
    st.copyColumn(0, info->id);
    info->rel_pos_x = st.columnInt(1);
    info->rel_pos_y = st.columnInt(2);
    info->rel_mode = st.columnInt(3);
    st.copyColumn(4, info->rel_ip);
    return kOk;
}

} // namespace SQLiteDB
