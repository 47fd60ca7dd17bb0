/*
 * Stores a grid layout as one `dp_grid` row plus rectangle and mark rows tied to it by `grid_id`.
 * Reading one layout runs one statement per table and appends to the caller's lists. Writing has
 * no update path: insertOne clears the id from all three tables through clearLayout, which
 * deleteOne also uses, and writes the layout anew in one transaction. The order of rectangles and
 * marks lives in the rowid alone, so they have to be inserted in list order.
 */
#include "db/gridtable.h"

#include <cstring>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// A macro, so that the compiler joins it with a following literal such as the where clause in
// getOne. readGrid finds values by column name, so a field added to the record needs its column
// both here and there.
#define GRID_SELECT                                                                                           \
    "SELECT `id`,`name`,`grid_standard`, `grid_row`, `grid_col`, `grid_mode`, `grid_tw`, `grid_th`, `sort`, " \
    "`wall_type` FROM `dp_grid` "

void readGrid(const RowReader &row, GridSettingData &grid)
{
    // Starts from defaults so that nothing the caller's record held before survives a read.
    grid = GridSettingData();
    grid.id = row.integer("id");
    row.text("name", grid.name);
    grid.grid_standard = row.integer("grid_standard");
    grid.grid_row = row.integer("grid_row");
    grid.grid_col = row.integer("grid_col");
    grid.grid_mode = row.integer("grid_mode");
    grid.grid_tw = row.integer("grid_tw");
    grid.grid_th = row.integer("grid_th");
    grid.sort = row.integer("sort");
    grid.wall_type = row.integer("wall_type");
}

// Stops at the first delete that fails and leaves the earlier ones done, so it must run inside a
// transaction that the caller rolls back. An id without rows is no failure, which lets insertOne
// use it for new layouts too.
bool clearLayout(sqlite3 *db, int gridId, const char *op)
{
    return SqlStatement::run(db, "delete  from `dp_grid` where `id` = ?1 ", DB_SITE(op), gridId) == SQLITE_OK
           && SqlStatement::run(db, "delete  from `dp_grid_layout` where `grid_id` = ?1 ", DB_SITE(op), gridId)
                  == SQLITE_OK
           && SqlStatement::run(db, "delete  from `dp_grid_mark` where `grid_id` = ?1 ", DB_SITE(op), gridId)
                  == SQLITE_OK;
}

} // namespace

int GridTable::getList(QVector<GridSettingData> &list)
{
    static const char *const kOp = "SQLiteDB::GridTable::getList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), GRID_SELECT, DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    const RowReader row(st);
    // Counts the rows of this call alone, as the list may have held entries before.
    int count = 0;
    while (st.next()) {
        GridSettingData grid;
        readGrid(row, grid);
        list.append(grid);
        ++count;
    }
    return count > 0 ? kOk : kNotFound;
}

int GridTable::getOne(int gridId, GridSettingData *grid, QVector<QRect> &rects, QVector<MarkInfo> &marks)
{
    static const char *const kOp = "SQLiteDB::GridTable::getOne";
    if (!grid) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    {
        SqlStatement st(tx.db(), GRID_SELECT "where `id` = ?1 limit 1", DB_SITE(kOp));
        if (!st.isValid())
            return kNotFound;
        st.bind(1, gridId);
        if (st.next())
            readGrid(RowReader(st), *grid);
    }
    {
        // SQLite normally gives a new row the largest rowid plus one, so this order is the one
        // insertOne wrote the rectangles in.
        SqlStatement st(tx.db(), "SELECT `left`, `top`, `width`, `height` FROM `dp_grid_layout` where `grid_id` = ?1 "
                                 "ORDER BY rowid",
                        DB_SITE(kOp));
        if (!st.isValid())
            return kNotFound;
        st.bind(1, gridId);
        const RowReader row(st);
        while (st.next())
            rects.append(QRect(row.integer("left"), row.integer("top"), row.integer("width"), row.integer("height")));
    }
    SqlStatement st(tx.db(),
                    "SELECT `left`, `top`, `width`, `height`, `text`, `font`, `fcolor`, `bcolor`, `opacity` FROM "
                    "`dp_grid_mark` where `grid_id` = ?1 ORDER BY rowid",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, gridId);
    const RowReader row(st);
    while (st.next()) {
        MarkInfo mark;
        mark.left = row.integer("left");
        mark.top = row.integer("top");
        mark.width = row.integer("width");
        mark.height = row.integer("height");
        row.text("text", mark.text);
        mark.font = row.integer("font");
        row.text("fcolor", mark.fcolor);
        row.text("bcolor", mark.bcolor);
        mark.opacity = row.integer("opacity");
        marks.append(mark);
    }
    return kOk;
}

int GridTable::insertOne(const GridSettingData *grid, const QVector<QRect> &rects, const QVector<MarkInfo> &marks)
{
    static const char *const kOp = "SQLiteDB::GridTable::insertOne";
    // The null test comes first and short-circuits the rest. The texts are checked before the
    // transaction opens, so a bad mark leaves the stored layout alone.
    bool valid = grid && fieldFits(grid->name);
    for (const MarkInfo &mark : marks)
        valid = valid && fieldFits(mark.text) && fieldFits(mark.fcolor) && fieldFits(mark.bcolor);
    if (!valid) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // The old rows go first because the new ones reuse the id. A failure here or in the loops
    // below rolls back the deletes as well.
    if (!clearLayout(db, grid->id, kOp)
        || SqlStatement::run(db,
                             "INSERT INTO `dp_grid` (`id`, `name`, `grid_standard`, `grid_mode`, `grid_row`, "
                             "`grid_col`, `grid_tw`, `grid_th`, `sort`, `wall_type`) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                             "?7, ?8, ?9, ?10)",
                             DB_SITE(kOp), grid->id, grid->name, grid->grid_standard, grid->grid_mode, grid->grid_row,
                             grid->grid_col, grid->grid_tw, grid->grid_th, grid->sort, grid->wall_type)
               != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    // Width and height are stored, not right and bottom, because getOne feeds them straight to the
    // QRect constructor. QRect(0, 0, 960, 1080) is stored as 0, 0, 960, 1080, while its right() is
    // 959.
    for (const QRect &rect : rects) {
        if (SqlStatement::run(db,
                              "INSERT INTO `dp_grid_layout` (`grid_id`, `left`, `top`, `width`, `height`) VALUES "
                              "(?1, ?2, ?3, ?4, ?5)",
                              DB_SITE(kOp), grid->id, rect.left(), rect.top(), rect.width(), rect.height())
            != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    // MarkInfo holds height before width, but the column list has width first; the bound values
    // follow the column list, not the struct.
    for (const MarkInfo &mark : marks) {
        if (SqlStatement::run(db,
                              "INSERT INTO `dp_grid_mark` (`grid_id`, `left`, `top`, `width`, `height`, `text`, "
                              "`font`, `fcolor`, `bcolor`, `opacity`) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                              DB_SITE(kOp), grid->id, mark.left, mark.top, mark.width, mark.height, mark.text,
                              mark.font, mark.fcolor, mark.bcolor, mark.opacity)
            != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int GridTable::deleteOne(int gridId)
{
    static const char *const kOp = "SQLiteDB::GridTable::deleteOne";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (!clearLayout(tx.db(), gridId, kOp))
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

} // namespace SQLiteDB
