/*
 * Writes a batch of granted and withdrawn rights to five link tables, and reads back what a rights
 * view needs. apply runs its deletes and inserts in one transaction and stops at the first
 * failure, which undoes the whole batch. readTree and readLinks also use one transaction each, but
 * there a failed statement does not stop the later ones. Their queries go through readRows, apart
 * from the group list, and each passes a small function that turns a row into a list entry.
 */
#include "db/userrightstable.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include <sqlite3.h>

#include <QSet>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sqlstatement.h"
#include "db/userlinktable.h"
#include "db/usersourcetable.h"

namespace SQLiteDB {

namespace {

const char kOp[] = "SQLiteDB::UserRightsTable::apply";
const char kSourceName[] = "NULL";
constexpr int kTransType = 1;

// Stops at the first error and returns it; what was inserted before stays in the open transaction
// until apply rolls it back.
int linkAll(sqlite3 *db, const UserLinkTable &table, int userId, const QList<int> &ids)
{
    for (int id : ids) {
        const int rc = table.insertIfMissing(db, userId, id, kOp);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

int linkSources(sqlite3 *db, int userId, const QStringList &ids)
{
    for (const QString &id : ids) {
        // Kept in a named variable so that the pointer from constData stays valid for the whole
        // call.
        const QByteArray utf8 = id.toUtf8();
        const int rc = UserSourceTable::insertIfMissing(db, userId, utf8.constData(), kSourceName, kTransType, kOp);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// Prepares one DELETE and runs it once per id, so the length of the list is not bound by SQLite's
// limit on parameters in a statement, as an IN list would be.
int unlinkSources(sqlite3 *db, int userId, const QStringList &ids)
{
    if (ids.isEmpty())
        return SQLITE_OK;
    SqlStatement st(db, "DELETE FROM `dp_user_source` WHERE `user_id` = ?1 AND `source_id` = ?2", DB_SITE(kOp));
    if (!st.isValid())
        return st.prepareResult();
    for (const QString &id : ids) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so from
        // the second id on the reset must come before bindAll.
        st.reset();
        st.bindAll(userId, id);
        const int rc = st.exec();
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace

// apply returns kOk without opening the database when this is true. A list added to the struct
// must be tested here too, or a change holding only that list would be dropped silently.
bool UserRightsChange::isEmpty() const
{
    return linkGroups.isEmpty() && unlinkGroups.isEmpty() && linkSources.isEmpty() && unlinkSources.isEmpty()
           && linkPlaces.isEmpty() && unlinkPlaces.isEmpty() && linkWalls.isEmpty() && unlinkWalls.isEmpty()
           && linkMatrices.isEmpty() && unlinkMatrices.isEmpty();
}

int UserRightsTable::apply(int userId, const UserRightsChange &change)
{
    if (change.isEmpty())
        return kOk;
    const UserLinkTable groups("dp_user_sourcegroup", "group_id");
    const UserLinkTable places("dp_user_place", "place_id");
    const UserLinkTable walls("dp_user_wall", "wall_id");
    // The link column of the matrix table is named wall_id as well; the table name alone tells the
    // two kinds of link apart.
    const UserLinkTable matrices("dp_user_matrix", "wall_id");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // In each table the deletes come before the inserts, so an id in both lists ends up linked:
    // with 3 in unlinkGroups and in linkGroups, the row for 3 is removed and then written once.
    // The && chain skips the remaining steps after a failure. A failed delete is reported as
    // kWriteFailed like a failed insert.
    const bool ok = groups.deleteIds(db, userId, change.unlinkGroups, kOp) == SQLITE_OK
                    && linkAll(db, groups, userId, change.linkGroups) == SQLITE_OK
                    && unlinkSources(db, userId, change.unlinkSources) == SQLITE_OK
                    && linkSources(db, userId, change.linkSources) == SQLITE_OK
                    && places.deleteIds(db, userId, change.unlinkPlaces, kOp) == SQLITE_OK
                    && linkAll(db, places, userId, change.linkPlaces) == SQLITE_OK
                    && walls.deleteIds(db, userId, change.unlinkWalls, kOp) == SQLITE_OK
                    && linkAll(db, walls, userId, change.linkWalls) == SQLITE_OK
                    && matrices.deleteIds(db, userId, change.unlinkMatrices, kOp) == SQLITE_OK
                    && linkAll(db, matrices, userId, change.linkMatrices) == SQLITE_OK;
    if (!ok)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

namespace {

const char kReadOp[] = "SQLiteDB::UserRightsTable::read";

// Runs a query and calls fill once per row. INT_MIN as userId means that the SQL has no ?1 and
// nothing is bound. A false result can follow a read error halfway, so rows already handed to fill
// remain with the caller.
template <typename Fill>
bool readRows(sqlite3 *db, const char *sql, int userId, Fill fill)
{
    SqlStatement st(db, sql, DB_SITE(kReadOp));
    if (!st.isValid())
        return false;
    if (userId != INT_MIN)
        st.bind(1, userId);
    while (st.next())
        fill(st);
    return st.lastResult() == SQLITE_OK || st.lastResult() == SQLITE_DONE;
}

bool readIds(sqlite3 *db, const char *sql, int userId, QList<int> &ids)
{
    return readRows(db, sql, userId, [&ids](const SqlStatement &st) { ids.append(st.columnInt(0)); });
}

} // namespace

// Appends to the lists in tree without clearing them, so the caller passes an empty one. Each step
// is written as "call && ok", with the call first, so that it runs even when an earlier one
// failed; with ok in front, the remaining lists would stay empty.
int UserRightsTable::readTree(int adminId, UserRightsTree &tree)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // kNotFound with an empty group list is not counted as a failure; it is one only if the list
    // holds entries.
    bool ok = SourceGroupTable::getAll(db, tree.groups) != kNotFound || tree.groups.isEmpty();
    // The administrator's sources by sort, then name (bytes of UTF-8, as
    // SQLite's own order), sorted here: the same query with IN and ORDER BY
    // takes several times as long over thousands of sources.
    QSet<QByteArray> granted;
    ok = readRows(db, "SELECT `source_id` FROM `dp_user_source` WHERE `user_id` = ?1", adminId,
                  [&granted](const SqlStatement &st) { granted.insert(st.columnBytes(0)); })
         && ok;
    struct Row
    {
        qint64 sort;
        QByteArray name;
        QByteArray id;
        int groupId;
    };
    std::vector<Row> rows;
    // Reads the whole source table and keeps the granted rows. Since granted is a set, a source
    // linked twice still appears once, and a link whose source no longer exists yields nothing.
    ok = readRows(db, "SELECT `id`, `name`, `group_id`, `sort` FROM `dp_source`", INT_MIN,
                  [&granted, &rows](const SqlStatement &st) {
                      // Fetched first because the id decides whether the row is kept; it is moved
                      // into the row only after that test. The column numbers follow the SELECT,
                      // not the order of the fields in Row.
                      QByteArray id = st.columnBytes(0);
                      if (granted.contains(id))
                          rows.push_back({st.columnInt64(3), st.columnBytes(1), std::move(id), st.columnInt(2)});
                  })
         && ok;
    // Sort 1 "b", sort 2 "a", sort 1 "a" come out as 1 "a", 1 "b", 2 "a". Rows equal in both keep
    // the order in which they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return a.sort != b.sort ? a.sort < b.sort : a.name < b.name;
    });
    tree.sources.reserve(static_cast<int>(rows.size()));
    for (const Row &row : rows)
        tree.sources.append({QString::fromUtf8(row.id), QString::fromUtf8(row.name), row.groupId});
    ok = readRows(db,
                  "SELECT `id`, `name`, `sort` FROM `dp_place` WHERE `id` IN "
                  "(SELECT `place_id` FROM `dp_user_place` WHERE `user_id` = ?1)",
                  adminId,
                  [&tree](const SqlStatement &st) {
                      PlaceInfo place;
                      // Leaves the fields that the query does not fill at zero. This needs
                      // PlaceInfo to stay plain data; the same holds for MatrixInfo and WallInfo
                      // below.
                      std::memset(&place, 0, sizeof place);
                      place.id = st.columnInt(0);
                      st.copyColumn(1, place.name);
                      place.sort = st.columnInt(2);
                      tree.places.append(place);
                  })
         && ok;
    ok = readRows(db, "SELECT `id`, `name`, `place_id` FROM `dp_matrix`", INT_MIN,
                  [&tree](const SqlStatement &st) {
                      MatrixInfo matrix;
                      std::memset(&matrix, 0, sizeof matrix);
                      matrix.id = st.columnInt(0);
                      st.copyColumn(1, matrix.name);
                      matrix.place_id = st.columnInt(2);
                      tree.matrices.append(matrix);
                  })
         && ok;
    ok = readRows(db, "SELECT `id`, `name`, `place_id` FROM `dp_wall`", INT_MIN,
                  [&tree](const SqlStatement &st) {
                      WallInfo wall;
                      std::memset(&wall, 0, sizeof wall);
                      wall.id = st.columnInt(0);
                      st.copyColumn(1, wall.name);
                      wall.place_id = st.columnInt(2);
                      tree.walls.append(wall);
                  })
         && ok;
    return tx.commit(ok ? kOk : kNotFound);
}

// Appends to each list in links. As in readTree, each query runs even if an earlier one failed,
// and one failure is enough for kNotFound.
int UserRightsTable::readLinks(int userId, UserRightsLinks &links)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // The links as stored; the trees hold only groups and sources that exist.
    bool ok = readIds(db, "SELECT `group_id` FROM `dp_user_sourcegroup` WHERE `user_id` = ?1", userId, links.groups);
    ok = readRows(db, "SELECT `source_id` FROM `dp_user_source` WHERE `user_id` = ?1", userId,
                  [&links](const SqlStatement &st) { links.sources.append(st.columnString(0)); })
         && ok;
    ok = readIds(db, "SELECT `place_id` FROM `dp_user_place` WHERE `user_id` = ?1", userId, links.places) && ok;
    ok = readIds(db, "SELECT `wall_id` FROM `dp_user_wall` WHERE `user_id` = ?1", userId, links.walls) && ok;
    ok = readIds(db, "SELECT `wall_id` FROM `dp_user_matrix` WHERE `user_id` = ?1", userId, links.matrices) && ok;
    return tx.commit(ok ? kOk : kNotFound);
}

} // namespace SQLiteDB
