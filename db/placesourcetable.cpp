/*
 * Keeps the rows that link a place to the sources it shows, with source ids passed as UTF-8 text.
 * Both add methods open one transaction and send each id through insertIfMissing, which looks for
 * the link before writing it, so a pair already there counts as success. The first failure rolls
 * back the whole call. Deletes go to the shared helper kLinks, while get runs its own query and
 * appends to the caller's list without clearing it.
 */
#include "db/placesourcetable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sourcelinktable.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

constexpr SourceLinkTable kLinks("dp_place_source", "place_id");

} // namespace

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
        // The temporary from toUtf8() lives until the whole condition is evaluated, so the pointer
        // holds for the call; storing only the pointer beforehand would leave it dangling.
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
    return kLinks.del(placeId, sourceId, kOp);
}

int PlaceSourceTable::deletePlaceSources(int placeId, const QStringList &sourceIds)
{
    return kLinks.dels(placeId, sourceIds, "SQLiteDB::PlaceSourceTable::deletePlaceSources");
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
    bool found = false;
    const int tested = kLinks.find(db, placeId, sourceId, op, &found);
    // SQLITE_OK can mean that nothing was written: a link that is found returns the successful
    // lookup result, so the caller goes on to commit. A failed lookup returns its own code and
    // skips the insert.
    if (tested != SQLITE_OK || found)
        return tested;
    return SqlStatement::run(db, "INSERT INTO  `dp_place_source` ( `place_id` ,`source_id` ) VALUES ( ?1, ?2 )",
                             DB_SITE(op), placeId, sourceId);
}

} // namespace SQLiteDB
