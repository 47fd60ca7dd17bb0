/*
 * Looks statements up by SQL text, so a repeated text reuses its prepared statement; error lines
 * keep the site of the first call.
 */
#include "db/statementcache.h"

namespace SQLiteDB {

SqlStatement *StatementCache::get(const char *sql, const DbSite &site)
{
    const QByteArray key(sql);
    auto it = m_statements.find(key);
    if (it == m_statements.end())
        it = m_statements.insert(key, std::make_shared<SqlStatement>(m_db, sql, site));
    else if (it.value()->isValid())
        it.value()->reset();
    return it.value().get();
}

} // namespace SQLiteDB
