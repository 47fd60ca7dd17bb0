/*
 * Keeps the infrared code library in `dp_ir`, one row per id. insertOne replaces a whole row,
 * while the update methods write chosen columns of an existing one. These check their input, open
 * a transaction and leave through commit or rollback, so a failed statement does not leave a row
 * half changed. deleteOne hands its single statement to runWrite instead.
 */
#include "db/irtable.h"

#include <cstring>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int IrTable::getList(QList<IrCodeInfo> &list)
{
    static const char *const kOp = "SQLiteDB::IrTable::getList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Named columns: a file upgraded by an older version may hold them in
    // another order.
    SqlStatement st(tx.db(), "SELECT `id`, `name`, `carrierfrequency`, `data`, `sort` FROM `dp_ir`", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    int rows = 0;
    while (st.next()) {
        IrCodeInfo info;
        // The record has no default values, so its bytes would otherwise start out undefined.
        std::memset(&info, 0, sizeof info);
        // Columns are read by their position in the select above, where data is 3 and sort is 4;
        // the record declares them the other way round.
        info.id = st.columnInt(0);
        st.copyColumn(1, info.name);
        info.carrierfrequency = st.columnInt(2);
        st.copyColumn(3, info.data);
        info.sort = st.columnInt(4);
        list.append(info);
        ++rows;
    }
    return rows > 0 ? kOk : kNotFound;
}

int IrTable::getMaxId()
{
    static const char *const kOp = "SQLiteDB::IrTable::getMaxId";
    DbTransaction tx;
    if (!tx.isOpen())
        return -1;
    // Over an empty table max(id) still yields one row, holding NULL, which reads as 0; a caller
    // adding one then starts at id 1.
    SqlStatement st(tx.db(), "SELECT max(id)  FROM `dp_ir`", DB_SITE(kOp));
    if (!st.isValid() || !st.next())
        return 0;
    return st.columnInt(0);
}

int IrTable::insertOne(const IrCodeInfo *info)
{
    static const char *const kOp = "SQLiteDB::IrTable::insertOne";
    if (!info || !fieldFits(info->name) || !fieldFits(info->data)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Deleting an id that is not there succeeds, so new and existing codes take the same path. If
    // the insert then fails, the rollback brings the old row back.
    if (SqlStatement::run(tx.db(), "delete from `dp_ir` where `id` = ?1 ", DB_SITE(kOp), info->id) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    if (SqlStatement::run(tx.db(),
                          "insert into  `dp_ir` (`id`, `name`, `carrierfrequency`, `sort`, `data`) values ( ?1, ?2, "
                          "?3, ?4, ?5)",
                          DB_SITE(kOp), info->id, info->name, info->carrierfrequency, info->sort, info->data)
        != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int IrTable::updateOne(const IrCodeInfo *info)
{
    static const char *const kOp = "SQLiteDB::IrTable::updateOne";
    if (!info || !fieldFits(info->name)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // An update that matches no row is still a success to SQLite, so the change count is what
    // reveals an absent id. It counts matched rows, so saving unchanged values passes. It is read
    // only after the statement succeeded, since a failed one would leave an earlier count.
    if (SqlStatement::run(tx.db(), "update `dp_ir` set `name` = ?1, `carrierfrequency` = ?2 where `id` = ?3",
                          DB_SITE(kOp), info->name, info->carrierfrequency, info->id)
            != SQLITE_OK
        || sqlite3_changes(tx.db()) == 0)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

// The data field is neither checked nor written, so the record may come without it.
int IrTable::updateEntry(const IrCodeInfo *info)
{
    static const char *const kOp = "SQLiteDB::IrTable::updateEntry";
    if (!info || !fieldFits(info->name)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(),
                          "update `dp_ir` set `name` = ?1, `carrierfrequency` = ?2, `sort` = ?3 where `id` = ?4",
                          DB_SITE(kOp), info->name, info->carrierfrequency, info->sort, info->id)
            != SQLITE_OK
        || sqlite3_changes(tx.db()) == 0)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

// The field takes 1024 bytes with its terminating zero, so 1023 characters pass and 1024 are
// refused. The text must be zero-terminated, as strlen measures it.
int IrTable::updateData(int id, int carrierFrequency, const char *data)
{
    static const char *const kOp = "SQLiteDB::IrTable::updateData";
    // What does not fit the record's field would not read back whole.
    if (!data || std::strlen(data) >= sizeof(IrCodeInfo::data)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(), "update `dp_ir` set `carrierfrequency` = ?1, `data` = ?2 where `id` = ?3 ",
                          DB_SITE(kOp), carrierFrequency, data, id)
            != SQLITE_OK
        || sqlite3_changes(tx.db()) == 0)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

int IrTable::deleteOne(int id)
{
    static const char *const kOp = "SQLiteDB::IrTable::deleteOne";
    return runWrite(kDeleteFailed, "delete  from `dp_ir` where `id` = ?1", DB_SITE(kOp), id);
}

} // namespace SQLiteDB
