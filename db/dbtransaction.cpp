/*
 * Brackets one database access: the constructor opens the target and begins, commit() or
 * rollback() clears m_pending, and the destructor rolls back only what is still pending before it
 * closes.
 */
#include "db/dbtransaction.h"

#include <sqlite3.h>

#include "app/dbconnection.h"
#include "db/dberror.h"
#include "db/dbresult.h"

namespace SQLiteDB {

DbTransaction::DbTransaction(Target target, Mode mode) : m_target(target)
{
    if (m_target == Target::Main) {
        // A failed open leaves m_db null, which makes the destructor skip the close.
        if (openDB() != 0)
            return;
        m_db = mainDbHandle();
    } else {
        if (openLogDB() != 0)
            return;
        m_db = logDbHandle();
    }
    if (mode == Mode::Transaction)
        m_pending = sqlite3_exec(m_db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

DbTransaction::~DbTransaction()
{
    if (!m_db)
        return;
    // Reached with m_pending set on early returns, such as a refused statement in
    // DbTable::execSql.
    if (m_pending)
        end("ROLLBACK;");
    if (m_target == Target::Main)
        closeDB();
    else
        closeLogDB();
}

int DbTransaction::commit(int result)
{
    if (!m_pending)
        return result;
    m_pending = false;
    const int rc = sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return result;
    DB_ERROR("SQLiteDB::DbTransaction::commit", "SQL:%s, error: %s ,  error ret : %d, \n", "COMMIT;",
             sqlite3_errmsg(m_db), rc);
    // A COMMIT that fails as busy leaves the transaction open; autocommit is then still off.
    if (!sqlite3_get_autocommit(m_db))
        end("ROLLBACK;");
    // commit(0) gives kWriteFailed here, commit(7) stays 7.
    return result != 0 ? result : kWriteFailed;
}

int DbTransaction::rollback(int result)
{
    if (m_pending) {
        m_pending = false;
        end("ROLLBACK;");
    }
    return result != 0 ? result : kWriteFailed;
}

void DbTransaction::end(const char *sql)
{
    m_pending = false;
    sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

} // namespace SQLiteDB
