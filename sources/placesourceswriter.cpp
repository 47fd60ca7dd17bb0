#include "sources/placesourceswriter.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/placesourcegrouptable.h"
#include "db/placesourcetable.h"
#include "db/sqlstatement.h"

namespace {

const char kOp[] = "PlaceSourcesWriter::apply";

// One statement prepared once and run for every id.
template <typename Id>
bool runForEach(sqlite3 *db, const char *sql, int placeId, const QList<Id> &ids)
{
    if (ids.isEmpty())
        return true;
    SQLiteDB::SqlStatement st(db, sql, DB_SITE(kOp));
    if (!st.isValid())
        return false;
    for (const Id &id : ids) {
        st.reset();
        st.bind(1, placeId);
        st.bind(2, id);
        if (st.exec() != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace

void PlaceSourcesWriter::read(int placeId, QList<int> *groupIds, QStringList *sourceIds)
{
    SQLiteDB::PlaceSourceGroupTable().get(placeId, *groupIds);
    SQLiteDB::PlaceSourceTable().get(placeId, *sourceIds);
}

int PlaceSourcesWriter::apply(int placeId, const SQLiteDB::UserRightsChange &change)
{
    if (change.linkGroups.isEmpty() && change.unlinkGroups.isEmpty() && change.linkSources.isEmpty()
        && change.unlinkSources.isEmpty())
        return SQLiteDB::kOk;
    SQLiteDB::DbTransaction tx;
    if (!tx.isOpen())
        return SQLiteDB::kNoDatabase;
    sqlite3 *db = tx.db();
    const bool ok =
        runForEach(db, "DELETE FROM `dp_place_sourcegroup` WHERE `place_id` = ?1 AND `group_id` = ?2", placeId,
                   change.unlinkGroups)
        && runForEach(db,
                      "INSERT INTO `dp_place_sourcegroup` (`place_id`, `group_id`) SELECT ?1, ?2 WHERE NOT EXISTS "
                      "(SELECT 1 FROM `dp_place_sourcegroup` WHERE `place_id` = ?1 AND `group_id` = ?2)",
                      placeId, change.linkGroups)
        && runForEach(db, "DELETE FROM `dp_place_source` WHERE `place_id` = ?1 AND `source_id` = ?2", placeId,
                      change.unlinkSources)
        && runForEach(db,
                      "INSERT INTO `dp_place_source` (`place_id`, `source_id`) SELECT ?1, ?2 WHERE NOT EXISTS "
                      "(SELECT 1 FROM `dp_place_source` WHERE `place_id` = ?1 AND `source_id` = ?2)",
                      placeId, change.linkSources);
    if (!ok)
        return tx.rollback(SQLiteDB::kWriteFailed);
    return tx.commit(SQLiteDB::kOk);
}
