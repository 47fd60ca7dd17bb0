/*
 * Reads and writes the settings rows of `dp_sys_config`. Arguments are checked before a
 * transaction is opened, so a refused call does not touch the database. insertOne() and
 * inserDataList() both write through upsert(), which asks checkDataExist() whether to update or
 * insert, and they commit only after SQLITE_OK. The deletes are single statements handed to
 * runWrite().
 */
#include "db/sysconfigtable.h"

#include <cstring>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// The writers bind these fields as zero-terminated text and let SQLite find the length, so a field
// without its zero would be read past its end.
bool validRecord(const SysConfigInfo &info)
{
    return fieldFits(info.name) && fieldFits(info.key) && fieldFits(info.value);
}

// Used by the deletes only; getList() and getOne() accept an empty text and simply search for it.
bool emptyText(const char *text)
{
    return !text || !*text;
}

} // namespace

int SysConfigTable::getList(const char *name, QList<SysConfigInfo> &list)
{
    static const char *const kOp = "SQLiteDB::SysConfigTable::getList";
    if (!name) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "select `name`,`key`,`value` from `dp_sys_config` where `name` = ?1", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, name);
    // The caller's list may already hold records, so the result depends on the rows added here and
    // not on the size of the list.
    int rows = 0;
    while (st.next()) {
        SysConfigInfo info;
        // copyColumn() writes the text and one terminating zero; clearing first gives the bytes
        // behind them a defined value too.
        std::memset(&info, 0, sizeof info);
        st.copyColumn(0, info.name);
        st.copyColumn(1, info.key);
        st.copyColumn(2, info.value);
        list.append(info);
        ++rows;
    }
    return rows > 0 ? kOk : kNotFound;
}

int SysConfigTable::getOne(const char *name, const char *key, SysConfigInfo *info)
{
    static const char *const kOp = "SQLiteDB::SysConfigTable::getOne";
    if (!name || !key || !info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "select `value` from `dp_sys_config` where `name` = ?1 and `key` = ?2 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(name, key);
    if (!st.next())
        return kNotFound;
    // The width of 256 comes from the array type, so at most 255 bytes of the value are copied.
    st.copyColumn(0, info->value);
    return kOk;
}

int SysConfigTable::insertOne(const SysConfigInfo *info)
{
    static const char *const kOp = "SQLiteDB::SysConfigTable::insertOne";
    if (!info || !validRecord(*info)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (upsert(tx.db(), *info, DB_SITE(kOp)) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int SysConfigTable::inserDataList(const QList<SysConfigInfo> &list)
{
    static const char *const kOp = "SQLiteDB::SysConfigTable::inserDataList";
    // The whole list is checked in a pass of its own, so an invalid last record is found before
    // the first one is written.
    for (const SysConfigInfo &info : list) {
        if (!validRecord(info)) {
            DB_ERROR(kOp, "param is invalid \n");
            return kInvalidParam;
        }
    }
    if (list.isEmpty())
        return kOk;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // A pair that occurs twice in the list is inserted once and then updated, since the second
    // lookup runs on the same handle and finds the new row; the later value wins.
    for (const SysConfigInfo &info : list) {
        if (upsert(tx.db(), info, DB_SITE(kOp)) != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int SysConfigTable::deleteData(const char *name)
{
    static const char *const kOp = "SQLiteDB::SysConfigTable::deleteData";
    if (emptyText(name)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return runWrite(kDeleteFailed, "delete  from `dp_sys_config` where `name` = ?1", DB_SITE(kOp), name);
}

int SysConfigTable::deleteData(const char *name, const char *key)
{
    static const char *const kOp = "SQLiteDB::SysConfigTable::deleteData";
    if (emptyText(name) || emptyText(key)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return runWrite(kDeleteFailed, "delete  from `dp_sys_config` where `name` = ?1 and `key` = ?2", DB_SITE(kOp), name,
                    key);
}

bool SysConfigTable::checkDataExist(sqlite3 *db, const char *name, const char *key)
{
    if (!db || !name || !key)
        return false;
    // Selecting a constant with limit 1 is enough because only the presence of a row counts. The
    // statement is finalized on return, which ends the read before upsert() starts its write.
    SqlStatement st(db, "SELECT 1 FROM `dp_sys_config` WHERE `name` = ?1 and `key` = ?2 limit 1",
                    DB_SITE("SQLiteDB::SysConfigTable::checkDataExist"));
    if (!st.isValid())
        return false;
    st.bindAll(name, key);
    return st.next();
}

int SysConfigTable::upsert(sqlite3 *db, const SysConfigInfo &info, const DbSite &site)
{
    // The two statements number their values differently: `value` is ?1 in the update but ?3 in
    // the insert, so the argument lists must not be exchanged. Lookup and write are separate
    // steps, and both callers above run them inside one transaction.
    if (checkDataExist(db, info.name, info.key))
        return SqlStatement::run(db, "update `dp_sys_config` set `value` = ?1 where `name` = ?2 and `key` = ?3 ", site,
                                 info.value, info.name, info.key);
    return SqlStatement::run(db, "insert into `dp_sys_config` (`name`, `key`, `value`) values(?1, ?2, ?3)", site,
                             info.name, info.key, info.value);
}

} // namespace SQLiteDB
