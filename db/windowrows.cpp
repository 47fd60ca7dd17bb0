/*
 * Carries out the shared writes and reads on window tables, with SQL supplied by the caller. A
 * write checks the record first, then works in one transaction that ends in an explicit commit or
 * rollback; a read turns result rows into records and appends them.
 */
#include "db/windowrows.h"

#include <sqlite3.h>

#include <QByteArray>

#include "db/dberror.h"
#include "db/parambinder.h"
#include "db/recordrows.h"
#include "db/rowreader.h"

namespace SQLiteDB::WindowRows {

int create(const char *op, const char *deleteSql, const char *insertSql, const WindowInfo *info)
{
    return RecordRows::write(op, {deleteSql, insertSql}, info, "insert window table error: %s !\n");
}

int modify(const char *op, const char *table, bool keyedByIp, const char *updateSql, WindowInfo *info)
{
    if (!info || !isValidRecord(*info)) {
        DB_ERROR(op, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // SQLite cannot bind a table name as a parameter, so it is joined in as text, while the key
    // values stay bound.
    QByteArray existsSql = QByteArray("SElECT 1 FROM `") + table + "` WHERE `id` = :id AND `wall_id` = :wall_id";
    if (keyedByIp)
        existsSql += " AND `ip` = :ip";
    // The inner block ends the lookup statement's life before the update starts and before the
    // transaction is closed.
    bool exists = false;
    {
        SqlStatement st(tx.db(), existsSql.constData(), DB_SITE(op));
        ParamBinder params(st);
        bindRecord(params, *info);
        exists = st.next();
        if (!st.isValid() || st.lastResult() != SQLITE_OK)
            DB_ERROR(op, "check window table error: %s !\n", sqlite3_errmsg(tx.db()));
    }
    if (!exists) {
        DB_ERROR(op, keyedByIp ? "the window data(id: %d matrix_id:%d user_id: %d) is not exsit \n"
                               : "the window data(id: %d wall_id:%d user_id: %d) is not exsit \n",
                 info->id, info->wall_id, info->user_id);
        return tx.commit(kRowMissing);
    }
    // Set before the update runs, so the caller sees 0 even when the update then fails.
    info->flag = 0;
    SqlStatement st(tx.db(), updateSql, DB_SITE(op));
    ParamBinder params(st);
    bindRecord(params, *info);
    if (st.exec() != SQLITE_OK) {
        DB_ERROR(op, "insert window table error: %s !\n", sqlite3_errmsg(tx.db()));
        return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

void appendRows(SqlStatement &statement, QVector<WindowInfo> &list)
{
    const RowReader row(statement);
    // The loop also ends when a step fails, so callers that care check lastResult() afterwards, as
    // readOn does.
    while (statement.next()) {
        WindowInfo info;
        readRecord(row, info);
        list.append(info);
    }
}

QByteArray clearWallFailText(int wallId)
{
    return "delete wall(" + QByteArray::number(wallId) + ") window error!\n";
}

} // namespace SQLiteDB::WindowRows
