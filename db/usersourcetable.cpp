/*
 * Grants and withdraws a user's right to single sources, each right being a row with a copy of the
 * source's name and type. The public add calls check their arguments, open a transaction and pass
 * each id to insertIfMissing, which looks for the row and inserts it only when absent. Deletion is
 * left to the shared SourceLinkTable constant. insertIfMissing can also be called directly by code
 * that already holds a transaction.
 */
#include "db/usersourcetable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sourcelinktable.h"
#include "db/sqlstatement.h"
#include "db/statementcache.h"

namespace SQLiteDB {

namespace {

constexpr SourceLinkTable kLinks("dp_user_source", "user_id");

} // namespace

int UserSourceTable::addUserSource(int userId, const char *sourceId, const char *sourceName, int transType)
{
    static const char *const kOp = "SQLiteDB::UserSourceTable::addUserSource";
    if (!sourceId || !sourceName) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (insertIfMissing(tx.db(), userId, sourceId, sourceName, transType, kOp) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int UserSourceTable::addUserSources(int userId, const QStringList &sourceIds, const char *sourceName,
                                    int transType)
{
    static const char *const kOp = "SQLiteDB::UserSourceTable::addUserSources";
    if (!sourceName) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    // Checked after the name, so a null name gives kInvalidParam even with an empty list.
    if (sourceIds.isEmpty())
        return kWriteFailed;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    for (const QString &id : sourceIds) {
        // The temporary from toUtf8 lives until the end of the full expression, which covers the
        // whole call.
        if (insertIfMissing(tx.db(), userId, id.toUtf8().constData(), sourceName, transType, kOp) != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int UserSourceTable::deleteUserSource(int userId, const char *sourceId)
{
    static const char *const kOp = "SQLiteDB::UserSourceTable::deleteUserSource";
    if (!sourceId) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return kLinks.del(userId, sourceId, kOp);
}

int UserSourceTable::deleteUserSources(int userId, const QStringList &sourceIds)
{
    return kLinks.dels(userId, sourceIds, "SQLiteDB::UserSourceTable::deleteUserSources");
}

// A right that exists is left as it is: a different sourceName or transType does not update the
// row. In that case sqlText is not written either.
int UserSourceTable::insertIfMissing(sqlite3 *db, int userId, const char *sourceId, const char *sourceName,
                                     int transType, const char *op, bool *inserted, QString *sqlText,
                                     StatementCache *cache)
{
    if (inserted)
        *inserted = false;
    bool found = false;
    const int tested = kLinks.find(db, userId, sourceId, op, &found, cache);
    // When the row was found, tested is SQLITE_OK, so one return serves both the existing right
    // and a failed lookup.
    if (tested != SQLITE_OK || found)
        return tested;
    CachedStatement st(cache, db,
                       "INSERT INTO `dp_user_source`(`user_id`, `source_id` ,`source_name` , `trans_type`) "
                       "VALUES( ?1 ,?2, ?3, ?4)",
                       DB_SITE(op));
    if (!st->isValid())
        return st->prepareResult();
    st->bindAll(userId, sourceId, sourceName, transType);
    // Set before exec, so it tells that the INSERT was attempted; whether it succeeded is in the
    // return value.
    if (inserted)
        *inserted = true;
    const int rc = st->exec();
    // Taken while the statement still holds its bound values, and also when exec failed.
    if (sqlText)
        *sqlText = st->expandedSql();
    return rc;
}

} // namespace SQLiteDB
