#include "db/matrixhidewindowtable.h"

#include <sqlite3.h>

#include <QVector>

#include "db/audiostateinfo.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/parambinder.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

#define HIDE_WINDOW_COLUMNS                                                                                       \
    "`id`, `wall_id`, `ip`, `left`, `top`, `width`, `height`, `input_id`, `level`, `user_id`, `source_id`, "    \
    "`source_type`, `media_url`, `sub_media_url`, `stream_type`, `has_audio`, `protocol`, `b_server`, `server_ip`"
#define HIDE_AUDIO_COLUMNS                                                                                        \
    "`ip`, `win_id`, `volume`, `mute`, `delay`, `status`, `source_id`, `source_url`, `protocol`, `b_server`, "   \
    "`server_ip`"

} // namespace

int MatrixHideWindowTable::saveWindows(int matrixId)
{
    static const char *const kOp = "SQLiteDB::MatrixHideWindowTable::saveWindows";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    if (SqlStatement::run(db, "DELETE  FROM `dp_matrix_hide_window` WHERE `wall_id` = ?1 ", DB_SITE(kOp), matrixId)
            != SQLITE_OK
        || SqlStatement::run(db, "DELETE  FROM `dp_matrix_hide_audiostate` WHERE `wall_id` = ?1 ", DB_SITE(kOp),
                             matrixId)
               != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    if (SqlStatement::run(db,
                          "INSERT INTO `dp_matrix_hide_window` (" HIDE_WINDOW_COLUMNS ", `scene_id`) SELECT "
                          HIDE_WINDOW_COLUMNS ", 0 FROM `dp_matrix_window` WHERE `wall_id` = ?1 ",
                          DB_SITE(kOp), matrixId)
            != SQLITE_OK
        || SqlStatement::run(db,
                             "INSERT INTO `dp_matrix_hide_audiostate` (`wall_id`, `scene_id`, " HIDE_AUDIO_COLUMNS
                             ") SELECT `wall_id`, 0, " HIDE_AUDIO_COLUMNS " FROM `dp_matrix_audiostate` WHERE "
                             "`wall_id` = ?1",
                             DB_SITE(kOp), matrixId)
               != SQLITE_OK) {
        DB_ERROR(kOp, "insert scene table error: %s !\n", sqlite3_errmsg(db));
        return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int MatrixHideWindowTable::callWindows(int matrixId)
{
    static const char *const kOp = "SQLiteDB::MatrixHideWindowTable::callWindows";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    if (SqlStatement::run(db, "DELETE FROM `dp_matrix_window` WHERE `user_id` = 0 AND `wall_id` = ?1 ", DB_SITE(kOp),
                          matrixId)
            != SQLITE_OK
        || SqlStatement::run(db,
                             "INSERT INTO `dp_matrix_window` (" HIDE_WINDOW_COLUMNS ") SELECT " HIDE_WINDOW_COLUMNS
                             " FROM `dp_matrix_hide_window` WHERE `user_id` = 0 AND `wall_id` = ?1 AND "
                             "`scene_id` = 0",
                             DB_SITE(kOp), matrixId)
               != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    QVector<AudioStateInfo> saved;
    {
        SqlStatement st(db,
                        "SELECT `wall_id`, `scene_id`, " HIDE_AUDIO_COLUMNS " FROM `dp_matrix_hide_audiostate` "
                        "WHERE `wall_id` = ?1 AND `scene_id` = 0 ORDER BY rowid",
                        DB_SITE(kOp));
        if (!st.isValid())
            return tx.rollback(kWriteFailed);
        st.bind(1, matrixId);
        const RowReader row(st);
        while (st.next()) {
            AudioStateInfo info;
            readRecord(row, info);
            saved.append(info);
        }
        if (st.lastResult() != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    SqlStatement update(db,
                        "update `dp_matrix_audiostate` set `win_id` = :win_id, `volume` = :volume, `mute` = :mute, "
                        "`delay` = :delay, `status` = :status, `source_id` = :source_id, `source_url` = :source_url, "
                        "`protocol` = :protocol, `b_server` = :b_server, `server_ip` = :server_ip WHERE `ip` = :ip "
                        "AND `wall_id` = :wall_id ",
                        DB_SITE(kOp));
    if (!update.isValid())
        return tx.rollback(kWriteFailed);
    for (const AudioStateInfo &info : saved) {
        update.reset();
        ParamBinder params(update);
        bindRecord(params, info);
        if (update.exec() != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

} // namespace SQLiteDB
