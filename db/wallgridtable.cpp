/*
 * Reads and replaces the rectangles that divide a wall. A replacement deletes the old rows and
 * inserts the new ones in one transaction, and getList sorts by rowid to hand them back in the
 * order they were inserted.
 */
#include "db/wallgridtable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int WallGridTable::getList(int wallId, QVector<WallGridRect> &list)
{
    static const char *const kOp = "SQLiteDB::WallGridTable::getList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "select `wall_id`, `left`, `top`, `width`, `height` from `dp_wall_grid` where `wall_id` = ?1 "
                    "ORDER BY rowid",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, wallId);
    const RowReader row(st);
    // The list may arrive with entries in it, so its size cannot tell whether the wall has rows:
    // with 3 entries already there and no row found, the result is still kNotFound.
    int count = 0;
    while (st.next()) {
        list.append(WallGridRect{row.integer("wall_id"), row.integer("left"), row.integer("top"),
                                 row.integer("width"), row.integer("height")});
        ++count;
    }
    return count > 0 ? kOk : kNotFound;
}

int WallGridTable::inserDataList(int wallId, const QVector<WallGridRect> &list)
{
    static const char *const kOp = "SQLiteDB::WallGridTable::inserDataList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(), "delete  from `dp_wall_grid` where `wall_id` = ?1", DB_SITE(kOp), wallId)
        != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    SqlStatement st(tx.db(),
                    "insert into `dp_wall_grid` (`wall_id`, `left`, `top`, `width`, `height`) values(?1, ?2, ?3, "
                    "?4, ?5) ",
                    DB_SITE(kOp));
    if (!st.isValid())
        return tx.rollback(kWriteFailed);
    for (const WallGridRect &rect : list) {
        // One prepared statement serves the whole list, and SQLite refuses new bindings on a
        // stepped statement until it is reset.
        st.reset();
        st.bindAll(wallId, rect.left, rect.top, rect.width, rect.height);
        if (st.exec() != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    // For an empty list only the delete has run, so getList reports kNotFound for this wall
    // afterwards.
    return tx.commit(kOk);
}

} // namespace SQLiteDB
