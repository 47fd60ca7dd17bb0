#include "db/userrightstable.h"

#include <sqlite3.h>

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
        const QByteArray utf8 = id.toUtf8();
        const int rc = UserSourceTable::insertIfMissing(db, userId, utf8.constData(), kSourceName, kTransType, kOp);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

int unlinkSources(sqlite3 *db, int userId, const QStringList &ids)
{
    if (ids.isEmpty())
        return SQLITE_OK;
    SqlStatement st(db, "DELETE FROM `dp_user_source` WHERE `user_id` = ?1 AND `source_id` = ?2", DB_SITE(kOp));
    if (!st.isValid())
        return st.prepareResult();
    for (const QString &id : ids) {
        st.reset();
        st.bindAll(userId, id);
        const int rc = st.exec();
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace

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
    const UserLinkTable matrices("dp_user_matrix", "wall_id");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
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

} // namespace SQLiteDB
