/*
 * Stores which encoder fills which cell of a splicing source, and where that cell lies, as rows of
 * dp_source_splicing. The instance methods open a DbTransaction of their own, and their writes end
 * in a commit or a rollback, so they can be called in any order. insertCells is the exception: it
 * runs on a connection handed in, so that the cells can be written together with their source. The
 * readers join dp_source to turn a sub source id into an address or a whole record. A single cell
 * is addressed by source_id, row and col together.
 */
#include "db/sourcesplicingtable.h"

#include <cstring>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sourcerow.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Runs one statement in a transaction of its own, binding the values to ?1, ?2 and so on in the
// order given. A statement that matches no row still counts as done, which is why setCellSubSource
// tests the row count itself.
template <typename... Values>
int write(const char *sql, const char *op, const Values &...values)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(), sql, DB_SITE(op), values...) != SQLITE_OK) {
        DB_ERROR(op, "insert user_source table error: %s !\n", sqlite3_errmsg(tx.db()));
        return tx.rollback(kDeleteFailed);
    }
    return tx.commit(kOk);
}

int invalid(const char *op)
{
    DB_ERROR(op, "param is invalid \n");
    return kInvalidParam;
}

} // namespace

int SourceSplicingTable::insertOne(const char *subSourceId, const char *sourceId, int row, int col, int left, int top,
                                   int width, int height)
{
    static const char *const kOp = "SQLiteDB::SourceSplicingTable::insertOne";
    if (!subSourceId || !sourceId)
        return invalid(kOp);
    // The order of the values differs from that of the parameters: ?1 is the splicing source, ?2
    // the encoder.
    return write("insert into `dp_source_splicing` (`source_id`, `sub_source_id`, `row`,\t`col`, `left`, `top`, "
                 "`width`, `height`) values \t\t(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                 kOp, sourceId, subSourceId, row, col, left, top, width, height);
}

int SourceSplicingTable::updateOne(int left, int top, int width, int height, const char *sourceId, int row, int col)
{
    static const char *const kOp = "SQLiteDB::SourceSplicingTable::updateOne";
    if (!sourceId)
        return invalid(kOp);
    return write("UPDATE `dp_source_splicing` set `left` = ?1, `top` = ?2, `width` = ?3, `height` = ?4 WHERE "
                 "`source_id` = ?5 and `row` = ?6 and `col` = ?7",
                 kOp, left, top, width, height, sourceId, row, col);
}

int SourceSplicingTable::updateSubSource(const char *subSourceId, const char *sourceId, int row, int col)
{
    static const char *const kOp = "SQLiteDB::SourceSplicingTable::updateSubSource";
    if (!subSourceId || !sourceId)
        return invalid(kOp);
    return write("UPDATE `dp_source_splicing` set `sub_source_id` = ?1 WHERE `source_id` = ?2 and `row` = ?3 and "
                 "`col` = ?4",
                 kOp, subSourceId, sourceId, row, col);
}

int SourceSplicingTable::setCellSubSource(const char *subSourceId, const char *sourceId, int row, int col)
{
    static const char *const kOp = "SQLiteDB::SourceSplicingTable::setCellSubSource";
    if (!subSourceId || !sourceId)
        return invalid(kOp);
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The count is read only after the UPDATE ran, since a failed statement leaves the count of an
    // earlier one. SQLite counts each row the WHERE matches, so storing the encoder a cell already
    // has succeeds too.
    if (SqlStatement::run(tx.db(),
                          "UPDATE `dp_source_splicing` set `sub_source_id` = ?1 WHERE `source_id` = ?2 and `row` = ?3 "
                          "and `col` = ?4",
                          DB_SITE(kOp), subSourceId, sourceId, row, col)
            != SQLITE_OK
        || sqlite3_changes(tx.db()) == 0)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

// Prepares the UPDATE once and runs it per cell in one transaction. If the second of three cells
// has no row, the new rectangle of the first is rolled back as well and the third is not tried.
int SourceSplicingTable::updateCells(const QList<SplicingCellInfo> &cells)
{
    static const char *const kOp = "SQLiteDB::SourceSplicingTable::updateCells";
    if (cells.isEmpty())
        return invalid(kOp);
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "UPDATE `dp_source_splicing` set `left` = ?1, `top` = ?2, `width` = ?3, `height` = ?4 WHERE "
                    "`source_id` = ?5 and `row` = ?6 and `col` = ?7",
                    DB_SITE(kOp));
    if (!st.isValid())
        return tx.rollback(kUpdateFailed);
    for (const SplicingCellInfo &cell : cells) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        st.reset();
        st.bindAll(cell.left, cell.top, cell.width, cell.height, cell.source_id, cell.row, cell.col);
        // A cell without its row would keep no rectangle.
        if (st.exec() != SQLITE_OK || sqlite3_changes(tx.db()) == 0) {
            DB_ERROR(kOp, "no cell %d-%d to update\n", cell.row, cell.col);
            return tx.rollback(kUpdateFailed);
        }
    }
    return tx.commit(kOk);
}

// Stops at the first failing row and leaves the earlier ones in the open transaction, so only the
// caller's rollback removes them; addSplicing does this. An empty list is a success, which lets a
// splicing source start without cells.
int SourceSplicingTable::insertCells(sqlite3 *db, const QList<SplicingCellInfo> &cells)
{
    static const char *const kOp = "SQLiteDB::SourceSplicingTable::insertCells";
    if (cells.isEmpty())
        return SQLITE_OK;
    SqlStatement st(db,
                    "insert into `dp_source_splicing` (`source_id`, `sub_source_id`, `row`,\t`col`, `left`, `top`, "
                    "`width`, `height`) values \t\t(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                    DB_SITE(kOp));
    if (!st.isValid())
        return st.prepareResult();
    // One statement for every cell: a grid of 99 x 99 is 9801 rows.
    for (const SplicingCellInfo &cell : cells) {
        st.reset();
        st.bindAll(cell.source_id, cell.sub_source_id, cell.row, cell.col, cell.left, cell.top, cell.width,
                   cell.height);
        const int rc = st.exec();
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// Keeps the rows with their rectangles and only blanks the encoder, in each cell where this source
// shows it.
int SourceSplicingTable::clearSubSource(const char *subSourceId, const char *sourceId)
{
    static const char *const kOp = "SQLiteDB::SourceSplicingTable::clearSubSource";
    if (!subSourceId || !sourceId)
        return invalid(kOp);
    return write("UPDATE `dp_source_splicing` set `sub_source_id` = '' WHERE `sub_source_id` = ?1 and `source_id` = "
                 "?2",
                 kOp, subSourceId, sourceId);
}

int SourceSplicingTable::getList(const char *sourceId, QList<SplicingCellInfo> &list)
{
    static const char *const kOp = "SQLiteDB::SourceSplicingTable::getList";
    if (!sourceId)
        return invalid(kOp);
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The left join keeps a cell whose sub source is not in dp_source; its ip column is then NULL.
    SqlStatement st(tx.db(),
                    "SELECT a.`source_id`, a.`sub_source_id`, b.`ip`, a.`row`, a.`col`, a.`left`, a.`top`, "
                    "a.`width`, a.`height` FROM `dp_source_splicing` as a \t\tleft join `dp_source` as b on b.`id` = "
                    "a.`sub_source_id` \t\tWHERE a.`source_id` = ?1 order by a.`row` asc, a.`col` asc",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, sourceId);
    while (st.next()) {
        SplicingCellInfo cell;
        std::memset(&cell, 0, sizeof cell);
        st.copyColumn(0, cell.source_id);
        st.copyColumn(1, cell.sub_source_id);
        st.copyColumn(2, cell.ip);
        cell.row = st.columnInt(3);
        cell.col = st.columnInt(4);
        cell.left = st.columnInt(5);
        cell.top = st.columnInt(6);
        cell.width = st.columnInt(7);
        cell.height = st.columnInt(8);
        list.append(cell);
    }
    return kOk;
}

int SourceSplicingTable::getSubSourceList(QList<SourceInfo> &list)
{
    static const char *const kOp = "SQLiteDB::SourceSplicingTable::getSubSourceList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "SELECT " SOURCE_INFO_COLUMNS("b.") " FROM `dp_source_splicing` as a \t\tinner join `dp_source` "
                                                        "as b on b.`id` = a.`sub_source_id`",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    // The SELECT has no multicast columns, so the reader must be told false, or it would go on to
    // columns that were not selected. An encoder shown in two cells is appended twice.
    while (st.next()) {
        SourceInfo info;
        SourceRow::readSourceInfo(st, &info, false);
        list.append(info);
    }
    return kOk;
}

} // namespace SQLiteDB
