/*
 * Reads and writes the rows of `dp_wall_node`, and sets the wall's `rows` and `cols` in `dp_wall`
 * when an edit changes the number of irregular cells. Public methods supply SQL and values to a
 * few helpers: readNodes and readNodesOn fill lists, writeNodes runs one statement that may match
 * nothing, updateNodes demands a matching row, and runNodes is one step of a longer transaction.
 * Regular cells are addressed by wall, row and column, irregular ones by wall and exact rectangle.
 * An empty `ip` marks a cell without a node, so unbinding is an update and the row stays.
 */
#include "db/wallnodetable.h"

#include <cstring>

#include <sqlite3.h>

#include <QList>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Overwrites the whole record from the row the statement stands on, so readNodesOn can pass one
// that was never initialised.
void readNode(const RowReader &row, WallNodeInfo &info)
{
    std::memset(&info, 0, sizeof info);
    row.text("ip", info.ip);
    info.wall_id = row.integer("wall_id");
    info.row = row.integer("row");
    info.col = row.integer("col");
    info.width = row.integer("width");
    info.height = row.integer("height");
    info.left = row.integer("left");
    info.top = row.integer("top");
    info.unit_w = row.integer("unit_w");
    info.unit_h = row.integer("unit_h");
    info.edge_left = row.integer("edge_left");
    info.edge_top = row.integer("edge_top");
    info.edge_right = row.integer("edge_right");
    info.edge_bottom = row.integer("edge_bottom");
}

// The key is a template so that one loop serves both an int wall id and a text source id. Rows are
// appended as they are read, so after a failed step the list can already hold the rows before it.
template <typename Key>
int readNodesOn(sqlite3 *db, const char *op, const char *sql, const Key &key, QVector<WallNodeInfo> &list)
{
    SqlStatement st(db, sql, DB_SITE(op));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, key);
    // One reader serves the whole loop: it is tied to the statement, and each next() puts it on
    // another row.
    const RowReader row(st);
    while (st.next()) {
        WallNodeInfo info;
        readNode(row, info);
        list.append(info);
    }
    // next() ends the loop both after the last row and on an error; only the last result tells
    // them apart. A query without rows is therefore a success with nothing appended.
    return st.lastResult() == SQLITE_OK ? kOk : kNotFound;
}

// For callers without an open handle. A closed database gives kNotFound here, while the writers
// below give kNoDatabase for it.
int readNodes(const char *op, const char *sql, int wallId, QVector<WallNodeInfo> &list)
{
    DbTransaction tx;
    if (!tx.isOpen()) {
        DB_ERROR(op, "g_SqliteDb is NULL!\n");
        return kNotFound;
    }
    return readNodesOn(tx.db(), op, sql, wallId, list);
}

// One statement on an open transaction: true when it ran and, with
// `needsRow`, changed at least one row (a cell that is not stored is no
// cell to bind, move or remove).
template <typename... Values>
bool runNodes(sqlite3 *db, const char *op, bool needsRow, const char *sql, const Values &...values)
{
    SqlStatement st(db, sql, DB_SITE(op));
    st.bindAll(values...);
    if (st.exec() != SQLITE_OK) {
        DB_ERROR(op, "insert node table error: %s !\n", sqlite3_errmsg(db));
        return false;
    }
    // sqlite3_changes counts the rows the statement matched, even if the new values equal the old
    // ones, so setting a column count the wall already has still passes. It must be asked before
    // another write runs on the connection, as it reports the latest one only.
    if (needsRow && sqlite3_changes(db) == 0) {
        DB_ERROR(op, "no row matches\n");
        return false;
    }
    return true;
}

// One write of cells; a failure prints the operation's lines and gives 4.
template <typename... Values>
int writeNodes(const char *op, const char *sql, const Values &...values)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Passing false accepts a statement that matches nothing: deleting a cell that is not stored
    // ends in kOk.
    if (!runNodes(tx.db(), op, false, sql, values...))
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

// As writeNodes, and 6 when the statement matched no row.
template <typename... Values>
int updateNodes(const char *op, const char *sql, const Values &...values)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), sql, DB_SITE(op));
    st.bindAll(values...);
    if (st.exec() != SQLITE_OK) {
        DB_ERROR(op, "insert node table error: %s !\n", sqlite3_errmsg(tx.db()));
        return tx.rollback(kWriteFailed);
    }
    // Tells "ran but found no cell" apart from "failed to run". Binding a cell to the address it
    // already has still counts as one changed row and succeeds.
    if (sqlite3_changes(tx.db()) == 0) {
        DB_ERROR(op, "no node row matches\n");
        return tx.rollback(kUpdateFailed);
    }
    return tx.commit(kOk);
}

// Irregular cells are kept as a single grid row, so only the column count varies. The parameters
// are numbered, so the wall id is bound first although it comes last in the text.
const char kSetWallGrid[] = "UPDATE `dp_wall` set `rows` = 1, `cols` = ?2 WHERE `id` = ?1";
// Finds the cell by its exact rectangle and leaves that as it is; only its place in the single row
// changes.
const char kRenumberCell[] = "update `dp_wall_node` set `row` = 0, `col` = ?2 where `wall_id` = ?1 and `left` = ?3 "
                             "and `top` = ?4 and `width` = ?5 and `height` = ?6";

// Refuses null only; an empty text passes. Callers ask this before opening the transaction, so a
// null address gives kInvalidParam even without a database.
bool invalidIp(const char *op, const char *ip)
{
    if (ip)
        return false;
    DB_ERROR(op, "param is invalid \n");
    return true;
}

} // namespace

int WallNodeTable::getWallNodeList(int wallId, QVector<WallNodeInfo> &list)
{
    return readNodes("SQLiteDB::WallNodeTable::getWallNodeList",
                     "SELECT * FROM `dp_wall_node` WHERE `wall_id` = ?1 ORDER BY `row` asc, `col` asc", wallId, list);
}

int WallNodeTable::getAllWallNodeList(QVector<WallNodeInfo> &list)
{
    return readNodes("SQLiteDB::WallNodeTable::getAllWallNodeList",
                     "SELECT * FROM `dp_wall_node` ORDER BY `wall_id` asc, `row` asc, `col` asc", 0, list);
}

// Runs on the caller's handle and opens no transaction of its own, so it can be used inside one.
// The IN subquery yields each cell once: two windows with the same source on a wall do not list
// its cells twice.
int WallNodeTable::getSourceWallNodeList(sqlite3 *db, const char *sourceId, QVector<WallNodeInfo> &list)
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::getSourceWallNodeList";
    // Read into a local list first, so that a failure midway leaves the caller's list untouched.
    QVector<WallNodeInfo> read;
    const int result = readNodesOn(db, kOp,
                                   "SELECT * FROM `dp_wall_node` WHERE `wall_id` IN (SELECT `wall_id` FROM "
                                   "`dp_wall_window` WHERE `source_id` = ?1) ORDER BY `wall_id` asc, `row` asc, "
                                   "`col` asc",
                                   sourceId, read);
    if (result != kOk)
        return result;
    list += read;
    return kOk;
}

// Only replaces the address of a cell that already exists; it never creates one. Whether the wall
// already has the address is a separate question, answered by checkIpBind.
int WallNodeTable::addWallNode(int wallId, const char *ip, int row, int col)
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::addWallNode";
    if (invalidIp(kOp, ip))
        return kInvalidParam;
    return updateNodes(kOp,
                      "update `dp_wall_node` set `ip` = ?2 where `wall_id` = ?1 and `row` = ?3 and `col` = ?4",
                      wallId, ip, row, col);
}

// All four values must equal the stored ones: a cell stored with width 960 is not found with 961,
// and the result is then kUpdateFailed.
int WallNodeTable::addIrregularWallNode(int wallId, const char *ip, int left, int top, int width, int height)
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::addIrregularWallNode";
    if (invalidIp(kOp, ip))
        return kInvalidParam;
    return updateNodes(kOp,
                      "update `dp_wall_node` set `ip` = ?2 where `wall_id` = ?1 and `left` = ?3 and `top` = ?4 and "
                      "`width` = ?5 and `height` = ?6",
                      wallId, ip, left, top, width, height);
}

// Writes the cell row alone; the wall's own row and column counts stay as they are, unlike in
// addIrregularCell.
int WallNodeTable::insertIrregularWallNode(int wallId, int row, int col, int left, int top, int width, int height,
                                           int unitW, int unitH)
{
    return writeNodes("SQLiteDB::WallNodeTable::insertIrregularWallNode",
                      "INSERT INTO `dp_wall_node` (`ip`, `wall_id`, `row`, `col`, `left`, `top`, `width`, `height`, "
                      "`unit_w`, `unit_h`) VALUES ('', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                      wallId, row, col, left, top, width, height, unitW, unitH);
}

// Inserts the cell and widens the wall as one unit. As `col` counts from 0 and the new cell is the
// last, the wall gets col + 1 columns: a cell added at column 3 makes 4. If the wall has no row in
// `dp_wall`, the second step fails and the inserted cell is rolled back too.
int WallNodeTable::addIrregularCell(int wallId, int col, const QRect &rect, int unitW, int unitH)
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::addIrregularCell";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (!runNodes(tx.db(), kOp, false,
                  "INSERT INTO `dp_wall_node` (`ip`, `wall_id`, `row`, `col`, `left`, `top`, `width`, `height`, "
                  "`unit_w`, `unit_h`) VALUES ('', ?1, 0, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                  wallId, col, rect.x(), rect.y(), rect.width(), rect.height(), unitW, unitH)
        || !runNodes(tx.db(), kOp, true, kSetWallGrid, wallId, col + 1))
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

// The new rectangle goes first and the old one second, the reverse of this method's own
// parameters. Row, column and `ip` are not written, so a moved cell keeps its number and its node,
// and the wall's column count needs no change.
int WallNodeTable::moveIrregularCell(int wallId, const QRect &from, const QRect &to, int unitW, int unitH)
{
    return updateIrregularWallNode(wallId, to.x(), to.y(), to.width(), to.height(), from.x(), from.y(), from.width(),
                                   from.height(), unitW, unitH);
}

// With cells A, B and C at columns 0, 1 and 2, removing B with `remaining` {A, C} leaves A at 0,
// moves C to 1 and sets the wall to 2 columns. The list must leave out the removed cell, since its
// size becomes the column count.
int WallNodeTable::removeIrregularCell(int wallId, const QRect &removed, const QVector<QRect> &remaining)
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::removeIrregularCell";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (!runNodes(tx.db(), kOp, true,
                  "DELETE FROM `dp_wall_node` where `wall_id` = ?1 and `left` = ?2 and `top` = ?3 and "
                  "`width` = ?4 and `height` = ?5",
                  wallId, removed.x(), removed.y(), removed.width(), removed.height()))
        return tx.rollback(kWriteFailed);
    // The position in the list becomes the column, so the caller's order decides the numbering,
    // whatever the columns were before.
    for (int i = 0; i < remaining.size(); ++i) {
        const QRect &r = remaining.at(i);
        if (!runNodes(tx.db(), kOp, false, kRenumberCell, wallId, i, r.x(), r.y(), r.width(), r.height()))
            return tx.rollback(kWriteFailed);
    }
    // After the last cell is removed the list is empty, the loop above does nothing and the wall
    // is set to 0 columns.
    if (!runNodes(tx.db(), kOp, true, kSetWallGrid, wallId, int(remaining.size())))
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

// Deletes the row only. The other cells keep their columns and the wall its count, so a gap can
// stay in the numbering; removeIrregularCell closes it.
int WallNodeTable::removeIrregularWallNode(int wallId, int left, int top, int width, int height)
{
    return writeNodes("SQLiteDB::WallNodeTable::removeIrregularWallNode",
                      "DELETE FROM `dp_wall_node` where `wall_id` = ?1 and `left` = ?2 and `top` = ?3 and "
                      "`width` = ?4 and `height` = ?5",
                      wallId, left, top, width, height);
}

// Parameters 2 to 5 are the new rectangle, 6 to 9 the old one and 10 and 11 the unit size. The
// values are bound by position, so the argument order must follow these numbers and not the order
// in the SQL text.
int WallNodeTable::updateIrregularWallNode(int wallId, int left, int top, int width, int height, int oldLeft,
                                           int oldTop, int oldWidth, int oldHeight, int unitW, int unitH)
{
    return updateNodes("SQLiteDB::WallNodeTable::updateIrregularWallNode",
                      "update `dp_wall_node` set `left` = ?2, `top` = ?3, `width` = ?4, `height` = ?5, "
                      "`unit_w` = ?10, `unit_h` = ?11 where `wall_id` = ?1 and `left` = ?6 and `top` = ?7 and "
                      "`width` = ?8 and `height` = ?9",
                      wallId, left, top, width, height, oldLeft, oldTop, oldWidth, oldHeight, unitW, unitH);
}

// The reverse of updateIrregularWallNode: the rectangle is the key here, and row and column are
// what changes. A rectangle that matches no cell still gives kOk.
int WallNodeTable::updateIrregularWallNodeRowAndCol(int wallId, int row, int col, int left, int top, int width,
                                                    int height)
{
    return writeNodes("SQLiteDB::WallNodeTable::updateIrregularWallNodeRowAndCol",
                      "update `dp_wall_node` set `row` = ?2, `col` = ?3 where `wall_id` = ?1 and `left` = ?4 and "
                      "`top` = ?5 and `width` = ?6 and `height` = ?7",
                      wallId, row, col, left, top, width, height);
}

// Prepares the statement once and runs it for each cell within one transaction, so a failure at
// the third cell also takes back the first two.
int WallNodeTable::updateWallNodeList(const QVector<WallNodeInfo> &list)
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::updateWallNodeList";
    if (list.isEmpty())
        return kNoDatabase;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "update `dp_wall_node` set `width` = ?1, `height` = ?2, `left` = ?3, `top` = ?4 where "
                    "`wall_id` = ?5 and `row` = ?6 and `col` = ?7",
                    DB_SITE(kOp));
    if (!st.isValid())
        return tx.rollback(kWriteFailed);
    for (const WallNodeInfo &info : list) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // must come before bindAll.
        st.reset();
        st.bindAll(info.width, info.height, info.left, info.top, info.wall_id, info.row, info.col);
        if (st.exec() != SQLITE_OK) {
            DB_ERROR(kOp, "insert node table error: %s !\n", sqlite3_errmsg(tx.db()));
            return tx.rollback(kWriteFailed);
        }
    }
    return tx.commit(kOk);
}

// False also stands for a null address, a closed database or a failed query, so it does not prove
// that the node is unbound. Unbound cells store an empty address, so an empty `ip` would match one
// of them.
bool WallNodeTable::checkIpBind(const char *ip, int wallId)
{
    if (!ip)
        return false;
    DbTransaction tx;
    if (!tx.isOpen())
        return false;
    SqlStatement st(tx.db(), "SELECT 1 FROM `dp_wall_node` WHERE `wall_id` = ?1 AND `ip`  = ?2 limit 1",
                    DB_SITE("SQLiteDB::WallNodeTable::checkIpBind"));
    st.bindAll(wallId, ip);
    return st.next();
}

int WallNodeTable::unbindWallNode(int wallId, const char *ip)
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::unbindWallNode";
    if (invalidIp(kOp, ip))
        return kInvalidParam;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The || chain stops at the first statement that fails, and the rollback then undoes those
    // before it. The two audio updates filter by wall only, so they clear the address of each
    // audio state of the wall, whichever it was.
    if (SqlStatement::run(tx.db(), "update `dp_wall_node` set `ip` = '' WHERE `wall_id` = ?1 and `ip` = ?2 ",
                          DB_SITE(kOp), wallId, ip)
            != SQLITE_OK
        || SqlStatement::run(tx.db(), "update `dp_wall_audiostate` set `ip` = '' WHERE `wall_id` = ?1",
                             DB_SITE(kOp), wallId)
               != SQLITE_OK
        || SqlStatement::run(tx.db(), "update `dp_wall_scene_audiostate` set `ip` = '' WHERE `wall_id` = ?1",
                             DB_SITE(kOp), wallId)
               != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

// Has no wall filter, so one call frees the address on all walls. Audio states are not touched
// here, unlike in unbindWallNode.
int WallNodeTable::unbindNodeByIP(const char *ip)
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::unbindNodeByIP";
    if (invalidIp(kOp, ip))
        return kInvalidParam;
    return writeNodes(kOp, "update `dp_wall_node` set `ip` = '' WHERE `ip` = ?1 ", ip);
}

int WallNodeTable::unbindAllWallNodes(int wallId)
{
    return writeNodes("SQLiteDB::WallNodeTable::unbindAllWallNodes",
                      "update `dp_wall_node` set `ip` = '' WHERE `wall_id` = ?1 ", wallId);
}

// Works in two passes: it first collects the walls that have a cell with a zero unit size, then
// updates wall by wall.
int WallNodeTable::checkWallNodeUnComplete()
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::checkWallNodeUnComplete";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The ids are gathered inside a block of their own so that the SELECT is gone before the
    // updates change the table it reads.
    QList<int> wallIds;
    {
        SqlStatement st(tx.db(), "SELECT DISTINCT `wall_id` FROM `dp_wall_node` WHERE `unit_w` = 0 or `unit_h` = 0",
                        DB_SITE(kOp));
        if (!st.isValid())
            return kNotFound;
        while (st.next())
            wallIds.append(st.columnInt(0));
    }
    // Only cells whose wall exists and whose size differs from the wall's are
    // written, so that a cell without a wall (or of a wall without a unit
    // size) is not reported as repaired on every start.
    SqlStatement update(tx.db(),
                        "UPDATE `dp_wall_node` SET "
                        "`unit_w` = (SELECT `unitw` FROM `dp_wall` WHERE `id` = ?1 limit 1), "
                        "`unit_h` = (SELECT `unith` FROM `dp_wall` WHERE `id` = ?1 limit 1) "
                        "where `wall_id` = ?1 AND EXISTS (SELECT 1 FROM `dp_wall` WHERE `id` = ?1) AND "
                        "(`unit_w` IS NOT (SELECT `unitw` FROM `dp_wall` WHERE `id` = ?1 limit 1) OR "
                        "`unit_h` IS NOT (SELECT `unith` FROM `dp_wall` WHERE `id` = ?1 limit 1))",
                        DB_SITE(kOp));
    // Nothing has been written at this point, so the answer is the same 1 as for no repair needed.
    if (!update.isValid())
        return tx.commit(1);
    int changed = 0;
    // The update covers each cell of the wall that differs, not just the zero ones. For a wall
    // with units of 1920 x 1080, a cell with 0 x 0 and one with 960 x 540 are both set to 1920 x
    // 1080, and `changed` grows by 2.
    for (int wallId : wallIds) {
        update.reset();
        update.bind(1, wallId);
        // A wall whose update fails adds nothing to the count and does not stop the others.
        if (update.exec() == SQLITE_OK)
            changed += sqlite3_changes(tx.db());
    }
    const int result = tx.commit(kOk);
    if (result != kOk)
        return result;
    return changed > 0 ? 0 : 1;
}

} // namespace SQLiteDB
