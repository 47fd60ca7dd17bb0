/*
 * Stores the matrices in `dp_matrix` and carries changes over to the tables that refer to them by
 * `wall_id`. Reads turn rows into MatrixInfo through one shared row reader. Simple updates go
 * through updateMatrix, while work that spans several tables runs in one DbTransaction or is
 * handed to OwnerRows, with a list of tables where needed. A transaction opened here must pass
 * isOpen before its handle is used; a write then ends in commit or, after a failed step, in
 * rollback.
 */
#include "db/matrixtable.h"

#include <cstring>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/ownerrows.h"
#include "db/recordfield.h"
#include "db/rowreader.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

#define MATRIX_SELECT \
    "select `id`, `name`, `sort`, `place_id`, `row`, `col`, `audio_mode`, `protocol` from `dp_matrix` "

// The tables whose rows hang on a matrix (by wall_id), emptied before the
// matrix's own row.
const char *const kMatrixChildTables[] = {
    "dp_user_matrix",      "dp_matrix_scene",          "dp_matrix_scene_window", "dp_matrix_scene_audiostate",
    "dp_matrix_window",    "dp_matrix_outputs",        "dp_matrix_outputs_grid", "dp_matrix_audiostate",
    "dp_matrix_layout_window", "dp_matrix_layout_audiostate", "dp_matrix_plan_scene", "dp_matrix_plan",
    "dp_matrix_output_osd", "dp_matrix_hide_window", "dp_matrix_hide_audiostate",
};

// The tables that hold their own copy of a matrix's protocol, used by both updateWithProtocol and
// updateProtocol. `dp_matrix_outputs` is left out, so outputs keep theirs.
const char *const kProtocolTables[] = {
    "dp_matrix_window",       "dp_matrix_audiostate",    "dp_matrix_scene_window",
    "dp_matrix_scene_audiostate", "dp_matrix_layout_window", "dp_matrix_layout_audiostate",
};

// Looks columns up by name, so it serves both MATRIX_SELECT and `SELECT *`, whatever their order;
// the query must return all eight columns.
void readMatrix(const RowReader &row, MatrixInfo &info)
{
    std::memset(&info, 0, sizeof info);
    info.id = row.integer("id");
    row.text("name", info.name);
    info.sort = row.integer("sort");
    info.row = row.integer("row");
    info.col = row.integer("col");
    info.place_id = row.integer("place_id");
    info.audio_mode = row.integer("audio_mode");
    info.protocol = row.integer("protocol");
}

// Appends without clearing and counts only the rows read now: a list that held 2 entries and gets
// 3 more yields 3. getList relies on this to tell an empty result from older entries.
int readMatrices(SqlStatement &st, QVector<MatrixInfo> &list)
{
    const RowReader row(st);
    int count = 0;
    while (st.next()) {
        MatrixInfo info;
        readMatrix(row, info);
        list.append(info);
        ++count;
    }
    return count;
}

// Runs one UPDATE, with kWriteFailed as the code for failure. Values bind in order from ?1, so the
// id is passed first although `where` stands last in the text. A missing id is no error: SQLite
// updates zero rows and reports success.
template <typename... Values>
int updateMatrix(const char *op, const char *sql, const Values &...values)
{
    return runWrite(kWriteFailed, sql, DB_SITE(op), values...);
}

} // namespace

int MatrixTable::getAll(QVector<MatrixInfo> &list)
{
    static const char *const kOp = "SQLiteDB::MatrixTable::getAll";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), MATRIX_SELECT, DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    // The count is ignored: having no matrices is still kOk here, unlike in getList.
    readMatrices(st, list);
    return kOk;
}

int MatrixTable::getList(int placeId, QVector<MatrixInfo> &list, int userId)
{
    static const char *const kOp = "SQLiteDB::MatrixTable::getList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The subquery limits the place's matrices to those linked to the user: with matrices 5 and 8
    // in the place and links to 3 and 5, only 5 is returned.
    SqlStatement st(tx.db(),
                    "SELECT * FROM `dp_matrix` WHERE `place_id` = ?1 AND `id` IN (SELECT `wall_id` FROM "
                    "`dp_user_matrix` WHERE `user_id` = ?2)",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(placeId, userId);
    return readMatrices(st, list) > 0 ? kOk : kNotFound;
}

int MatrixTable::getOne(int matrixId, MatrixInfo *info)
{
    static const char *const kOp = "SQLiteDB::MatrixTable::getOne";
    if (!info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), MATRIX_SELECT "where id = ?1 limit 1", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, matrixId);
    // The caller's record is written only after a row was found, so the earlier returns leave it
    // untouched.
    if (!st.next())
        return kNotFound;
    readMatrix(RowReader(st), *info);
    return kOk;
}

int MatrixTable::insertOne(const MatrixInfo *info)
{
    static const char *const kOp = "SQLiteDB::MatrixTable::insertOne";
    if (!info || !fieldFits(info->name)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // Deleting first lets one path serve both creating and replacing; a DELETE that matches
    // nothing still succeeds. The || chain stops at the first failure, and the rollback then
    // brings back the row deleted here, so a failed replacement keeps the old matrix.
    if (SqlStatement::run(db, "delete  from `dp_matrix` where `id` = ?1 ", DB_SITE(kOp), info->id) != SQLITE_OK
        || SqlStatement::run(db,
                             "insert into `dp_matrix` (`id`,`name`,`sort`,`place_id`, `row`, `col`, `audio_mode`, "
                             "`protocol`) values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                             DB_SITE(kOp), info->id, info->name, info->sort, info->place_id, info->row, info->col,
                             info->audio_mode, info->protocol)
               != SQLITE_OK
        || OwnerRows::linkAdministrator(db, "dp_user_matrix", info->id, kOp) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int MatrixTable::updateOne(const MatrixInfo *info)
{
    static const char *const kOp = "SQLiteDB::MatrixTable::updateOne";
    if (!info || !fieldFits(info->name)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    // `sort`, `place_id` and `protocol` of the record are not written, even if the caller changed
    // them.
    return updateMatrix(kOp,
                        "update `dp_matrix` set `name` = ?2, `row` = ?3, `col` = ?4, `audio_mode` = ?5  where "
                        "`id` = ?1",
                        info->id, info->name, info->row, info->col, info->audio_mode);
}

int MatrixTable::updateWithProtocol(const MatrixInfo *info)
{
    static const char *const kOp = "SQLiteDB::MatrixTable::updateWithProtocol";
    if (!info || !fieldFits(info->name)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Both steps use the handle of this transaction, so the matrix and the copies of its protocol
    // change together; if the second fails, the name and size just written are rolled back too.
    if (SqlStatement::run(tx.db(),
                          "update `dp_matrix` set `name` = ?2, `row` = ?3, `col` = ?4, `audio_mode` = ?5 where `id` = ?1",
                          DB_SITE(kOp), info->id, info->name, info->row, info->col, info->audio_mode)
            != SQLITE_OK
        || OwnerRows::setProtocolIn(tx.db(), "dp_matrix", kProtocolTables, info->id, info->protocol, kOp) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int MatrixTable::updateRowCol(int matrixId, int row, int col)
{
    return updateMatrix("SQLiteDB::MatrixTable::updateRowCol",
                        " update `dp_matrix` set `row` = ?2, `col` = ?3 where `id` = ?1 ", matrixId, row, col);
}

int MatrixTable::updatePlace(int matrixId, int placeId)
{
    return updateMatrix("SQLiteDB::MatrixTable::updatePlace",
                        "update `dp_matrix` set `place_id` = ?2  where `id` = ?1 ", matrixId, placeId);
}

int MatrixTable::updateProtocol(int matrixId, int protocol)
{
    return OwnerRows::setProtocol("dp_matrix", kProtocolTables, matrixId, protocol,
                                  "SQLiteDB::MatrixTable::updateProtocol");
}

// A new table whose rows should go with their matrix must be added to the child list, or those
// rows outlive it.
int MatrixTable::deleteOne(int matrixId)
{
    return OwnerRows::deleteWithChildren("dp_matrix", kMatrixChildTables, matrixId, "SQLiteDB::MatrixTable::deleteOne");
}

int MatrixTable::checkPlaceBind(int placeId)
{
    return OwnerRows::checkPlaceBind("dp_matrix", placeId, "SQLiteDB::MatrixTable::checkPlaceBind");
}

// Takes the caller's handle, so the check can run inside a transaction the caller already has
// open.
bool MatrixTable::checkExist(sqlite3 *db, int matrixId)
{
    return OwnerRows::exists(db, "dp_matrix", matrixId, "SQLiteDB::MatrixTable::checkExist");
}

} // namespace SQLiteDB
