#include "db/placesourcetable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int PlaceSourceTable::add(int placeId, const char *sourceId)
{
    static const char *const kOp = "SQLiteDB::PlaceSourceTable::add";
    if (!sourceId) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (insertIfMissing(tx.db(), placeId, sourceId, kOp) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int PlaceSourceTable::add(int placeId, const QStringList &sourceIds)
{
    static const char *const kOp = "SQLiteDB::PlaceSourceTable::add";
    if (sourceIds.isEmpty())
        return kWriteFailed;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    for (const QString &id : sourceIds) {
        if (insertIfMissing(tx.db(), placeId, id.toUtf8().constData(), kOp) != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int PlaceSourceTable::deletePlaceSource(int placeId, const char *sourceId)
{
    static const char *const kOp = "SQLiteDB::PlaceSourceTable::deletePlaceSource";
    if (!sourceId) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return runWrite(kDeleteFailed, "DELETE  FROM `dp_place_source` WHERE `place_id` = ?1 AND `source_id` = ?2 ",
                    DB_SITE(kOp), placeId, sourceId);
}

int PlaceSourceTable::deletePlaceSources(int placeId, const QStringList &sourceIds)
{
    static const char *const kOp = "SQLiteDB::PlaceSourceTable::deletePlaceSources";
    if (sourceIds.isEmpty())
        return kNoDatabase;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "DELETE  FROM `dp_place_source` WHERE `place_id` = ?1 AND `source_id` = ?2 ",
                    DB_SITE(kOp));
    if (!st.isValid())
        return tx.rollback(kDeleteFailed);
    for (const QString &id : sourceIds) {
        st.reset();
        st.bindAll(placeId, id);
        if (st.exec() != SQLITE_OK)
            return tx.rollback(kDeleteFailed);
    }
    return tx.commit(kOk);
}

int PlaceSourceTable::get(int placeId, QStringList &sourceIds)
{
    static const char *const kOp = "SQLiteDB::PlaceSourceTable::get";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "select `source_id` from `dp_place_source`  where `place_id` = ?1", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, placeId);
    while (st.next())
        sourceIds.append(st.columnString(0));
    return kOk;
}

int PlaceSourceTable::insertIfMissing(sqlite3 *db, int placeId, const char *sourceId, const char *op)
{
    {
        SqlStatement test(db, "SELECT 1 FROM `dp_place_source` WHERE `place_id` = ?1 AND `source_id` = ?2 LIMIT 1",
                          DB_SITE(op));
        if (!test.isValid())
            return test.prepareResult();
        test.bindAll(placeId, sourceId);
        if (test.next())
            return SQLITE_OK;
        if (test.lastResult() != SQLITE_OK)
            return test.lastResult();
    }
    return SqlStatement::run(db, "INSERT INTO  `dp_place_source` ( `place_id` ,`source_id` ) VALUES ( ?1, ?2 )",
                             DB_SITE(op), placeId, sourceId);
}

} // namespace SQLiteDB
