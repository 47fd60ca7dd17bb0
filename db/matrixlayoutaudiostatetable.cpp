/*
 * Stores and reads the audio choice of each output's preset layout. The three updates hand their
 * SQL to writeRow, which asks checkDataExist on its own open handle, inserts a bare row when none
 * is there and then runs the update; getOne reads the row back with data of its source joined in.
 * The record's matrix and address pick the row in each write, so they must be set even when only
 * mute or volume is to change.
 */
#include "db/matrixlayoutaudiostatetable.h"

#include <sqlite3.h>

#include "db/dberror.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/parambinder.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Makes the output's row when it has none, then runs `updateSql` (values
// named as the AudioStateInfo fields), all in one transaction.
int writeRow(const char *op, const char *updateSql, const AudioStateInfo *info)
{
    if (!info || !isValidRecord(*info)) {
        DB_ERROR(op, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The bare row carries only the key, the other columns taking the table's defaults: a first
    // updateMute with mute 1 leaves the key, mute 1 and defaults. Insert and update share the
    // transaction, so a failed update leaves no bare row behind.
    if (!MatrixLayoutAudioStateTable::checkDataExist(tx.db(), info->wall_id, info->ip)) {
        if (SqlStatement::run(tx.db(),
                              "insert into `dp_matrix_layout_audiostate` (`wall_id`, `ip`) values (?1, ?2)",
                              DB_SITE(op), info->wall_id, info->ip)
            != SQLITE_OK)
            return tx.rollback(kUpdateFailed);
    }
    SqlStatement st(tx.db(), updateSql, DB_SITE(op));
    ParamBinder params(st);
    // The whole record is offered although each SQL names only some fields, updateMute for one
    // just :mute, :wall_id and :ip.
    bindRecord(params, *info);
    if (st.exec() != SQLITE_OK)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

} // namespace

int MatrixLayoutAudioStateTable::getOne(int matrixId, const char *ip, AudioStateInfo *info)
{
    static const char *const kOp = "SQLiteDB::MatrixLayoutAudioStateTable::getOne";
    if (!ip || !info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The left join keeps a state whose source is not in `dp_source`; multicast address and name
    // are then null in the row.
    SqlStatement st(tx.db(),
                    "select a.`wall_id`, a.`win_id`, a.`volume`, a.`mute`, a.`delay`, a.`status`, a.`ip`, "
                    "a.`source_id`, a.`source_url`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip`, "
                    "b.`name` from `dp_matrix_layout_audiostate` as a left join `dp_source` as b on "
                    "a.`source_id` = b.`id` where a.`wall_id` = ?1 and a.`ip` = ?2 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(matrixId, ip);
    if (!st.next())
        return kNotFound;
    // The record is touched only once a row is found, and valid is set last so that readRecord
    // cannot overwrite it.
    readRecord(RowReader(st), *info);
    info->valid = 1;
    return kOk;
}

int MatrixLayoutAudioStateTable::updateMute(const AudioStateInfo *info)
{
    return writeRow("SQLiteDB::MatrixLayoutAudioStateTable::updateMute",
                    "update `dp_matrix_layout_audiostate` set `mute` = :mute where `wall_id` = :wall_id and "
                    "`ip` = :ip",
                    info);
}

int MatrixLayoutAudioStateTable::updateVolume(const AudioStateInfo *info)
{
    return writeRow("SQLiteDB::MatrixLayoutAudioStateTable::updateVolume",
                    "update `dp_matrix_layout_audiostate` set `volume` = :volume where `wall_id` = :wall_id and "
                    "`ip` = :ip",
                    info);
}

// Volume, mute and delay keep their stored values when the heard window changes.
int MatrixLayoutAudioStateTable::updateStatus(const AudioStateInfo *info)
{
    return writeRow("SQLiteDB::MatrixLayoutAudioStateTable::updateStatus",
                    "update `dp_matrix_layout_audiostate` set `win_id` = :win_id, `status` = :status, "
                    "`source_id` = :source_id, `source_url` = :source_url, `protocol` = :protocol, "
                    "`b_server` = :b_server, `server_ip` = :server_ip where `wall_id` = :wall_id and `ip` = :ip",
                    info);
}

// Works on the caller's handle so that writeRow can ask inside its transaction. A null handle or
// address counts as no row.
bool MatrixLayoutAudioStateTable::checkDataExist(sqlite3 *db, int matrixId, const char *ip)
{
    if (!db || !ip)
        return false;
    SqlStatement st(db, "SELECT 1 FROM `dp_matrix_layout_audiostate` WHERE `wall_id` = ?1 and `ip` = ?2 limit 1",
                    DB_SITE("SQLiteDB::MatrixLayoutAudioStateTable::checkDataExist"));
    st.bindAll(matrixId, ip);
    return st.next();
}

} // namespace SQLiteDB
