#pragma once

#include <initializer_list>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/parambinder.h"
#include "db/sqlstatement.h"

namespace SQLiteDB::RecordRows {

// Runs the statements in turn, each with the record's fields bound to its
// like-named values (":id", ":wall_id", ...), in one transaction: 0; 4 when
// one fails (nothing kept; `failText`, when given, is printed with SQLite's
// message); 7 null or invalid record; 1.
template <typename Info>
int write(const char *op, std::initializer_list<const char *> statements, const Info *info,
          const char *failText = nullptr)
{
    if (!info || !isValidRecord(*info)) {
        DB_ERROR(op, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    for (const char *sql : statements) {
        SqlStatement st(tx.db(), sql, DB_SITE(op));
        ParamBinder params(st);
        bindRecord(params, *info);
        if (st.exec() != SQLITE_OK) {
            if (failText)
                DB_ERROR(op, failText, sqlite3_errmsg(tx.db()));
            return tx.rollback(kWriteFailed);
        }
    }
    return tx.commit(kOk);
}

} // namespace SQLiteDB::RecordRows
