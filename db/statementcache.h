#pragma once

#include <memory>

#include <QByteArray>
#include <QHash>

#include "db/dberror.h"
#include "db/sqlstatement.h"

struct sqlite3;

namespace SQLiteDB {

// Prepared statements kept for the length of one transaction, so that a
// long run of the same writes prepares each statement once. Owned by the
// caller of the writes, on the handle they run on.
class StatementCache
{
public:
    explicit StatementCache(sqlite3 *db) : m_db(db) {}
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement for the text, prepared on first use (a failed prepare
    // is kept as an invalid statement) and reset with no values bound.
    SqlStatement *get(const char *sql, const DbSite &site);

private:
    sqlite3 *m_db;
    QHash<QByteArray, std::shared_ptr<SqlStatement>> m_statements;
};

// A statement from the cache when there is one, else one of its own.
class CachedStatement
{
public:
    CachedStatement(StatementCache *cache, sqlite3 *db, const char *sql, const DbSite &site)
    {
        if (cache) {
            m_statement = cache->get(sql, site);
        } else {
            m_own.reset(new SqlStatement(db, sql, site));
            m_statement = m_own.get();
        }
    }
    SqlStatement *operator->() const { return m_statement; }
    SqlStatement &operator*() const { return *m_statement; }

private:
    std::unique_ptr<SqlStatement> m_own;
    SqlStatement *m_statement = nullptr;
};

} // namespace SQLiteDB
