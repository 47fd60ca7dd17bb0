#pragma once

#include <QVector>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/osdinfo.h"
#include "db/osdmarkinfo.h"
#include "db/parambinder.h"
#include "db/recordrows.h"
#include "db/rowreader.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

// The reads and writes that the wall and matrix overlay tables share. The
// statements come from the calling class and name their values as the record
// fields (":id", ":wall_id", ...).
namespace SQLiteDB::OsdRows {

// Appends the overlays the statement selects. 0 at least one; 8 none or
// prepare failure; 1.
template <typename Info, typename... Values>
int read(const char *op, const char *sql, QVector<Info> &list, const Values &...values)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), sql, DbSite{op, __LINE__});
    if (!st.isValid())
        return kNotFound;
    st.bindAll(values...);
    const RowReader row(st);
    int count = 0;
    while (st.next()) {
        Info info;
        readRecord(row, info);
        list.append(info);
        ++count;
    }
    return count > 0 ? kOk : kNotFound;
}

// Replaces one overlay: `deleteSql` removes the row with the record's key,
// `insertSql` writes the record, together. 0; 4 (the old row stays); 7 null or
// invalid record; 1.
template <typename Info>
int replace(const char *op, const char *deleteSql, const char *insertSql, const Info *info)
{
    return RecordRows::write(op, {deleteSql, insertSql}, info);
}

// One delete: 0; 5 when it fails; 1.
template <typename... Values>
int remove(const char *op, const char *sql, const Values &...values)
{
    return runWrite(kDeleteFailed, sql, DbSite{op, __LINE__}, values...);
}

} // namespace SQLiteDB::OsdRows
