#include "db/usersourcetable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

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
    if (sourceIds.isEmpty())
        return kWriteFailed;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    for (const QString &id : sourceIds) {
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
    return runWrite(kDeleteFailed, "DELETE  FROM `dp_user_source` WHERE `user_id` = ?1 AND `source_id` = ?2 ",
                    DB_SITE(kOp), userId, sourceId);
}

int UserSourceTable::deleteUserSources(int userId, const QStringList &sourceIds)
{
    static const char *const kOp = "SQLiteDB::UserSourceTable::deleteUserSources";
    if (sourceIds.isEmpty())
        return kNoDatabase;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "DELETE  FROM `dp_user_source` WHERE `user_id` = ?1 AND `source_id` = ?2 ",
                    DB_SITE(kOp));
    if (!st.isValid())
        return tx.rollback(kDeleteFailed);
    for (const QString &id : sourceIds) {
        st.reset();
        st.bindAll(userId, id);
        if (st.exec() != SQLITE_OK)
            return tx.rollback(kDeleteFailed);
    }
    return tx.commit(kOk);
}

int UserSourceTable::insertIfMissing(sqlite3 *db, int userId, const char *sourceId, const char *sourceName,
                                     int transType, const char *op, bool *inserted, QString *sqlText)
{
    if (inserted)
        *inserted = false;
    {
        SqlStatement test(db, "SELECT 1 FROM `dp_user_source` WHERE `user_id` = ?1 AND `source_id` = ?2 LIMIT 1",
                          DB_SITE(op));
        if (!test.isValid())
            return test.prepareResult();
        test.bindAll(userId, sourceId);
        if (test.next())
            return SQLITE_OK;
        if (test.lastResult() != SQLITE_OK)
            return test.lastResult();
    }
    SqlStatement st(db,
                    "INSERT INTO `dp_user_source`(`user_id`, `source_id` ,`source_name` , `trans_type`) "
                    "VALUES( ?1 ,?2, ?3, ?4)",
                    DB_SITE(op));
    if (!st.isValid())
        return st.prepareResult();
    st.bindAll(userId, sourceId, sourceName, transType);
    if (inserted)
        *inserted = true;
    const int rc = st.exec();
    if (sqlText)
        *sqlText = st.expandedSql();
    return rc;
}

} // namespace SQLiteDB
