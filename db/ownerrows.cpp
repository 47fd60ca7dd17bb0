/*
 * Carries out the operations that walls and matrices have in common, with the owner table, child
 * tables and link table passed in by name. SQLite cannot bind a table name as a parameter, so
 * names are joined into the statement text while ids and values are bound. Functions that take a
 * handle work inside the caller's transaction and leave commit and rollback to it; the others open
 * their own.
 */
#include "db/ownerrows.h"

#include <sqlite3.h>

#include <QByteArray>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sqlstatement.h"

namespace SQLiteDB::OwnerRows {

bool exists(sqlite3 *db, const char *owner, int id, const char *op)
{
    if (!db)
        return false;
    const QByteArray sql = QByteArray("SELECT 1 FROM `") + owner + "` WHERE id = ?1 ";
    SqlStatement st(db, sql.constData(), DB_SITE(op));
    st.bind(1, id);
    return st.next();
}

int checkPlaceBind(const char *owner, int placeId, const char *op)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray sql = QByteArray("SELECT 1 FROM `") + owner + "` WHERE `place_id` = ?1 limit 1";
    SqlStatement st(tx.db(), sql.constData(), DB_SITE(op));
    st.bind(1, placeId);
    return st.next() ? kOk : kNotFound;
}

// One statement finds the user, tests for an existing link and inserts, with the single bound id
// filling each ?1. Without a user named "admin" the SELECT yields no row, nothing is inserted and
// the result is still SQLITE_OK.
int linkAdministrator(sqlite3 *db, const char *linkTable, int id, const char *op)
{
    const QByteArray sql = QByteArray("INSERT INTO  `") + linkTable
                           + "` ( `user_id` ,`wall_id`) SELECT u.`id`, ?1 FROM `dp_user` u WHERE u.`name` = 'admin' "
                             "AND NOT EXISTS (SELECT 1 FROM `"
                           + linkTable + "` l WHERE l.`user_id` = u.`id` AND l.`wall_id` = ?1) ORDER BY u.`id` LIMIT 1";
    return SqlStatement::run(db, sql.constData(), DB_SITE(op), id);
}

namespace {
bool hasTable(sqlite3 *db, const char *table, const char *op)
{
    SqlStatement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", DB_SITE(op));
    st.bind(1, table);
    return st.next();
}
} // namespace

// Stops at the first failure and returns its code with the earlier updates still pending, so the
// caller must roll back to keep owner and children in agreement. An unknown owner id changes no
// row and is not an error.
int setProtocolIn(sqlite3 *db, const char *owner, TableList tables, int id, int protocol, const char *op)
{
    const QByteArray own = QByteArray("UPDATE `") + owner + "` set `protocol` = ?2 WHERE `id` = ?1";
    int rc = SqlStatement::run(db, own.constData(), DB_SITE(op), id, protocol);
    for (const char *table : tables) {
        if (rc != SQLITE_OK)
            break;
        // A table that an older file lacks is passed over; one that refuses
        // the change refuses it all.
        if (!hasTable(db, table, op))
            continue;
        const QByteArray sql = QByteArray("UPDATE `") + table + "` set `protocol` = ?2 WHERE `wall_id` = ?1";
        rc = SqlStatement::run(db, sql.constData(), DB_SITE(op), id, protocol);
    }
    return rc;
}

int setProtocol(const char *owner, TableList tables, int id, int protocol, const char *op)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (setProtocolIn(tx.db(), owner, tables, id, protocol, op) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int deleteWithChildren(const char *owner, TableList tables, int id, const char *op)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Child rows go first, and their results are dropped on purpose. They share the owner's
    // transaction, so a failed delete of the owner brings them back.
    for (const char *table : tables) {
        const QByteArray sql = QByteArray("delete  from `") + table + "` where `wall_id` = ?1";
        SqlStatement::run(tx.db(), sql.constData(), DB_SITE(op), id);
    }
    const QByteArray own = QByteArray("delete  from `") + owner + "` where `id` = ?1";
    if (SqlStatement::run(tx.db(), own.constData(), DB_SITE(op), id) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

} // namespace SQLiteDB::OwnerRows
