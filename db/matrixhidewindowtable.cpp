/*
 * Puts a matrix's windows and audio states aside in two copy tables and brings them back later.
 * saveWindows fills the copy from the live tables, callWindows writes it back and empties it, and
 * countWindows tells whether there is anything to bring back. The copy is stored under `scene_id`
 * 0, which the save writes and the recall asks for. Save and recall each run in one transaction,
 * so live rows and copy change together.
 */
#include "db/matrixhidewindowtable.h"

#include <sqlite3.h>

#include "db/audiostaterows.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Serves as both the insert list and the select list, so the columns pair by position; a column
// added here must exist in the live and the copy table alike.
#define HIDE_WINDOW_COLUMNS                                                                                            \
    "`id`, `wall_id`, `ip`, `left`, `top`, `width`, `height`, `input_id`, `level`, `user_id`, `source_id`, "           \
    "`source_type`, `media_url`, `sub_media_url`, `stream_type`, `has_audio`, `protocol`, `b_server`, `server_ip`"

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
    // Windows of every user are copied, while callWindows takes back those of user 0 only.
    if (SqlStatement::run(db,
                          "INSERT INTO `dp_matrix_hide_window` (" HIDE_WINDOW_COLUMNS
                          ", `scene_id`) SELECT " HIDE_WINDOW_COLUMNS
                          ", 0 FROM `dp_matrix_window` WHERE `wall_id` = ?1 ",
                          DB_SITE(kOp), matrixId)
            != SQLITE_OK
        || SqlStatement::run(db,
                             "INSERT INTO `dp_matrix_hide_audiostate` (`wall_id`, `scene_id`, " AUDIO_STATE_COLUMNS
                             ") SELECT `wall_id`, 0, " AUDIO_STATE_COLUMNS " FROM `dp_matrix_audiostate` WHERE "
                             "`wall_id` = ?1",
                             DB_SITE(kOp), matrixId)
               != SQLITE_OK) {
        // Read before the rollback, whose own statement would replace the handle's last message.
        DB_ERROR(kOp, "insert scene table error: %s !\n", sqlite3_errmsg(db));
        return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

// With an empty copy this still removes the live user-0 windows and returns 0. Windows of other
// users stay: with live windows 1 of user 0 and 2 of user 5, and a copied window 3 of user 0,
// windows 2 and 3 are live afterwards.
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
    // Has to run while the copy still has its rows; the deletes below empty it.
    if (!AudioStateRows::restore(db, "dp_matrix_hide_audiostate", "dp_matrix_audiostate", matrixId, 0, kOp))
        return tx.rollback(kWriteFailed);
    // Shown again, the copy has served: kept, it would bring back windows
    // closed later whenever the page is rebuilt with no live window.
    if (SqlStatement::run(db, "DELETE FROM `dp_matrix_hide_window` WHERE `wall_id` = ?1", DB_SITE(kOp), matrixId)
            != SQLITE_OK
        || SqlStatement::run(db, "DELETE FROM `dp_matrix_hide_audiostate` WHERE `wall_id` = ?1", DB_SITE(kOp),
                             matrixId)
               != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int MatrixHideWindowTable::countWindows(int matrixId)
{
    static const char *const kOp = "SQLiteDB::MatrixHideWindowTable::countWindows";
    DbTransaction tx(DbTransaction::Target::Main, DbTransaction::Mode::Autocommit);
    if (!tx.isOpen())
        return -1;
    // COUNT(*) yields a row even when nothing matches, so an empty copy gives 0 and -1 is left for
    // failures.
    SqlStatement st(tx.db(), "SELECT COUNT(*) FROM `dp_matrix_hide_window` WHERE `wall_id` = ?1", DB_SITE(kOp));
    if (!st.isValid())
        return -1;
    st.bind(1, matrixId);
    return st.next() ? st.columnInt(0) : -1;
}

} // namespace SQLiteDB
