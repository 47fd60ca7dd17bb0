/*
 * Reads the source groups and sources linked to a place and applies link changes to them in the
 * database. Inside one transaction, apply deletes the links to drop, works out which wanted links
 * are still absent and inserts only these. The helper templates serve int group ids and text
 * source ids alike; a false from either ends the chain and leads to the rollback.
 */
#include "sources/placesourceswriter.h"

#include <type_traits>

#include <sqlite3.h>

#include <QSet>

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
    // Nothing to do counts as success, so the chain in apply goes on without preparing a
    // statement.
    if (ids.isEmpty())
        return true;
    SQLiteDB::SqlStatement st(db, sql, DB_SITE(kOp));
    if (!st.isValid())
        return false;
    for (const Id &id : ids) {
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        st.reset();
        st.bind(1, placeId);
        st.bind(2, id);
        if (st.exec() != SQLITE_OK)
            return false;
    }
    return true;
}

// The ids of `wanted` the place is not linked to yet, each once. One look
// at the links replaces a test per id (thousands for a large group).
template <typename Id>
bool missingLinks(sqlite3 *db, const char *selectSql, int placeId, const QList<Id> &wanted, QList<Id> *missing)
{
    if (wanted.isEmpty())
        return true;
    SQLiteDB::SqlStatement st(db, selectSql, DB_SITE(kOp));
    if (!st.isValid())
        return false;
    st.bind(1, placeId);
    QSet<Id> present;
    while (st.next()) {
        if constexpr (std::is_same_v<Id, QString>)
            present.insert(st.columnString(0));
        else
            present.insert(st.columnInt(0));
    }
    // next() ends the loop on an error as well as after the last row. A half-read set would make
    // existing links look missing and have them inserted again.
    if (st.lastResult() != SQLITE_OK)
        return false;
    for (const Id &id : wanted) {
        if (!present.contains(id)) {
            // Also recorded as present, so a repeated id is taken once: with 3 linked, wanted {3,
            // 7, 7} gives {7}.
            present.insert(id);
            missing->append(id);
        }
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
    QList<int> newGroups;
    QStringList newSources;
    // Deletes come before the look at the links: an id in both lists is removed, then found
    // missing, and so ends up linked. Each && skips the remaining steps after a failure.
    const bool ok =
        runForEach(db, "DELETE FROM `dp_place_sourcegroup` WHERE `place_id` = ?1 AND `group_id` = ?2", placeId,
                   change.unlinkGroups)
        && runForEach(db, "DELETE FROM `dp_place_source` WHERE `place_id` = ?1 AND `source_id` = ?2", placeId,
                      change.unlinkSources)
        && missingLinks(db, "SELECT `group_id` FROM `dp_place_sourcegroup` WHERE `place_id` = ?1", placeId,
                        change.linkGroups, &newGroups)
        && missingLinks(db, "SELECT `source_id` FROM `dp_place_source` WHERE `place_id` = ?1", placeId,
                        QList<QString>(change.linkSources), &newSources)
        && runForEach(db, "INSERT INTO `dp_place_sourcegroup` (`place_id`, `group_id`) VALUES (?1, ?2)", placeId,
                      newGroups)
        && runForEach(db, "INSERT INTO `dp_place_source` (`place_id`, `source_id`) VALUES (?1, ?2)", placeId,
                      QList<QString>(newSources));
    if (!ok)
        return tx.rollback(SQLiteDB::kWriteFailed);
    return tx.commit(SQLiteDB::kOk);
}
