/*
 * Builds and runs the delete and lookup statements for tables that link an owner to a source, with
 * the table and owner column fixed per object.
 */
#include "db/sourcelinktable.h"

#include <sqlite3.h>

#include <QByteArray>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"
#include "db/statementcache.h"

namespace SQLiteDB {

// Identifiers cannot be bound, so they are joined in; del and dels both bind the owner as ?1 and
// the source id as ?2.
QByteArray SourceLinkTable::deleteSql() const
{
    return QByteArray("DELETE  FROM `") + m_table + "` WHERE `" + m_ownerColumn + "` = ?1 AND `source_id` = ?2 ";
}

int SourceLinkTable::del(int ownerId, const char *sourceId, const char *op) const
{
    return runWrite(kDeleteFailed, deleteSql().constData(), DB_SITE(op), ownerId, sourceId);
}

int SourceLinkTable::dels(int ownerId, const QStringList &sourceIds, const char *op) const
{
    // An empty list is answered with this code before a transaction is opened.
    if (sourceIds.isEmpty())
        return kNoDatabase;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray sql = deleteSql();
    SqlStatement st(tx.db(), sql.constData(), DB_SITE(op));
    if (!st.isValid())
        return tx.rollback(kDeleteFailed);
    for (const QString &id : sourceIds) {
        // One prepared statement serves all ids, so it is reset before each new pair is bound.
        st.reset();
        st.bindAll(ownerId, id);
        if (st.exec() != SQLITE_OK)
            return tx.rollback(kDeleteFailed);
    }
    return tx.commit(kOk);
}

int SourceLinkTable::find(sqlite3 *db, int ownerId, const char *sourceId, const char *op, bool *found,
                          StatementCache *cache) const
{
    *found = false;
    const QByteArray sql =
        QByteArray("SELECT 1 FROM `") + m_table + "` WHERE `" + m_ownerColumn + "` = ?1 AND `source_id` = ?2 LIMIT 1";
    CachedStatement st(cache, db, sql.constData(), DB_SITE(op));
    if (!st->isValid())
        return st->prepareResult();
    st->bindAll(ownerId, sourceId);
    *found = st->next();
    // `found` is false both for a missing link and for a failed step; this result tells the two
    // apart.
    return st->lastResult();
}

} // namespace SQLiteDB
