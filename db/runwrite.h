#pragma once

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

// A write that is one statement, in an open-per-access cycle of its own:
// 0 when it ran and was committed; `failure` when it failed (rolled back);
// 4 when the commit failed; 1 without database.
template <typename... Values>
int runWrite(int failure, const char *sql, const DbSite &site, const Values &...values)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (SqlStatement::run(tx.db(), sql, site, values...) != SQLITE_OK)
        return tx.rollback(failure);
    return tx.commit(kOk);
}

} // namespace SQLiteDB
