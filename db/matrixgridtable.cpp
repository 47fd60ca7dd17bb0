/*
 * Keeps the split rectangles of an output channel as one set: the reader takes the rows of a
 * matrix, address and channel, and the writer swaps the whole set inside one transaction. Rows go
 * in following the order of the given vector and the reader sorts by rowid, so a stored list comes
 * back in the same order.
 */
#include "db/matrixgridtable.h"

#include <cstring>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int MatrixGridTable::getList(int matrixId, const char *ip, int channel, QVector<MatrixGridInfo> &list)
{
    static const char *const kOp = "SQLiteDB::MatrixGridTable::getList";
    if (!ip) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "select `wall_id`,`ip`,`channel`,`left`,`top`,`width`,`height` from `dp_matrix_outputs_grid` "
                    "where `wall_id` = ?1 and `ip` = ?2 and `channel` = ?3 ORDER BY rowid",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(matrixId, ip, channel);
    const RowReader row(st);
    // Counts this call's rows only, since the list may arrive filled: with 3 entries before and no
    // match, the result is 8 and the list still holds 3.
    int count = 0;
    while (st.next()) {
        MatrixGridInfo info;
        std::memset(&info, 0, sizeof info);
        info.wall_id = row.integer("wall_id");
        row.text("ip", info.ip);
        info.channel = row.integer("channel");
        info.left = row.integer("left");
        info.top = row.integer("top");
        info.width = row.integer("width");
        info.height = row.integer("height");
        list.append(info);
        ++count;
    }
    return count > 0 ? kOk : kNotFound;
}

int MatrixGridTable::insertDataList(int matrixId, const char *ip, int channel, const QVector<MatrixGridInfo> &list)
{
    static const char *const kOp = "SQLiteDB::MatrixGridTable::insertDataList";
    if (!ip) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The old set goes first but inside the transaction, so the rollback after a failing insert
    // brings it back.
    if (SqlStatement::run(tx.db(),
                          "delete  from `dp_matrix_outputs_grid` where `wall_id` = ?1 and `ip` = ?2 and "
                          "`channel` = ?3",
                          DB_SITE(kOp), matrixId, ip, channel)
        != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    SqlStatement st(tx.db(),
                    "insert into `dp_matrix_outputs_grid` (`wall_id`, `ip`, `channel`, `left`, `top`, `width`, "
                    "`height`) values(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                    DB_SITE(kOp));
    if (!st.isValid())
        return tx.rollback(kWriteFailed);
    for (const MatrixGridInfo &info : list) {
        // SQLite refuses new bindings on a stepped statement until it is reset; the one prepared
        // insert serves each record.
        st.reset();
        st.bindAll(matrixId, ip, channel, info.left, info.top, info.width, info.height);
        if (st.exec() != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    // An empty list arrives here with only the delete done, which clears the channel.
    return tx.commit(kOk);
}

} // namespace SQLiteDB
