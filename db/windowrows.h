#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QVector>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sqlstatement.h"
#include "db/windowinfo.h"

// The writes and reads that the wall and matrix window tables share. The
// statements come from the calling class and name their values as the
// WindowInfo fields (":id", ":wall_id", ":ip", ...).
namespace SQLiteDB::WindowRows {

// Replaces one window: `deleteSql` removes the row with the record's key,
// `insertSql` writes the record; one transaction, so a failed insert keeps
// the old row. 0; 4; 7 null or invalid record; 1.
int create(const char *op, const char *deleteSql, const char *insertSql, const WindowInfo *info);

// The Modify pattern: when the window (`table`, keyed by id and wall_id, and
// ip for matrix windows) exists, clears the record's flag and runs
// `updateSql`: 0, or 4 when it fails; 2 when the window does not exist; 7
// null or invalid record; 1.
int modify(const char *op, const char *table, bool keyedByIp, const char *updateSql, WindowInfo *info);

// Runs one delete: 0; 5 when it fails (the text is printed); 1.
template <typename... Values>
int remove(const char *op, const char *sql, const QByteArray &failText, const Values &...values)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(), sql, DbSite{op, __LINE__}, values...) != 0) {
        printDbError(DbSite{op, __LINE__}, "%s", failText.constData());
        return tx.rollback(kDeleteFailed);
    }
    return tx.commit(kOk);
}

// "delete wall(<id>) window error!\n": what a failed clear of a wall's (or a
// matrix's) windows prints.
QByteArray clearWallFailText(int wallId);

void appendRows(SqlStatement &statement, QVector<WindowInfo> &list);

// On an open handle: appends the windows that the statement selects (bound
// with `values`); false when the statement could not be prepared or failed.
template <typename... Values>
bool readOn(sqlite3 *db, const char *op, const char *sql, QVector<WindowInfo> &list, const Values &...values)
{
    SqlStatement st(db, sql, DbSite{op, __LINE__});
    if (!st.isValid())
        return false;
    st.bindAll(values...);
    appendRows(st, list);
    return st.lastResult() == SQLITE_OK;
}

// Appends the windows that the statement selects (bound with `values`).
// Without database or when the statement fails, the list stays as it was.
template <typename... Values>
void read(const char *op, const char *sql, QVector<WindowInfo> &list, const Values &...values)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return;
    readOn(tx.db(), op, sql, list, values...);
}

} // namespace SQLiteDB::WindowRows
