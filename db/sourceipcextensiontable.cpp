/*
 * Stores and reads back one row of service addresses per camera source. Writing checks the record,
 * then deletes and inserts inside one transaction; reading copies the columns into the caller's
 * fixed-size fields only once a row has been found.
 */
#include "db/sourceipcextensiontable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int SourceIpcExtensionTable::add(const SourceIpcExtensionInfo *info)
{
    static const char *const kOp = "SQLiteDB::SourceIpcExtensionTable::add";
    // The fields are char arrays bound as text, so each needs its terminating zero within the
    // array. Checking here rejects a bad record before a transaction is opened.
    if (!info || !fieldFits(info->id) || !fieldFits(info->web_svc) || !fieldFits(info->media_svc)
        || !fieldFits(info->ptz_url) || !fieldFits(info->image_url)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The delete makes this a full replacement: an empty field in the record overwrites an address
    // stored earlier.
    if (SqlStatement::run(tx.db(), " DELETE FROM `dp_source_ipc_extension` WHERE `id`= ?1 ", DB_SITE(kOp), info->id)
            != SQLITE_OK
        || SqlStatement::run(tx.db(),
                             "INSERT INTO  `dp_source_ipc_extension` (`id`, `web_svc`, `media_svc`, `ptz_url`, "
                             "`image_url`) VALUES( ?1, ?2, ?3, ?4, ?5 )",
                             DB_SITE(kOp), info->id, info->web_svc, info->media_svc, info->ptz_url, info->image_url)
               != SQLITE_OK) {
        // The message is read before the rollback, since sqlite3_errmsg describes the latest call
        // on the handle.
        DB_ERROR(kOp, "insert source table error: %s !\n", sqlite3_errmsg(tx.db()));
        return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int SourceIpcExtensionTable::getOne(const char *id, SourceIpcExtensionInfo *info)
{
    static const char *const kOp = "SQLiteDB::SourceIpcExtensionTable::getOne";
    if (!id || !info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "select `id`,`web_svc`,`media_svc`,`ptz_url`,`image_url` from `dp_source_ipc_extension` where id "
                    "= ?1 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, id);
    // Returning before the first copy keeps the caller's record as it was when the source has no
    // row.
    if (!st.next())
        return kNotFound;
    st.copyColumn(0, info->id);
    st.copyColumn(1, info->web_svc);
    st.copyColumn(2, info->media_svc);
    st.copyColumn(3, info->ptz_url);
    st.copyColumn(4, info->image_url);
    return kOk;
}

} // namespace SQLiteDB
