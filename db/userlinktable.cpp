/*
 * Builds and runs the SQL for a table that pairs a user id with one other id, taking the table and
 * column names at construction. add, adds, del, dels and get each open a DbTransaction of their
 * own and turn the outcome into a result code, rolling back when a write fails. insertIfMissing,
 * deleteIds, deleteAll and deleteById work on a handle passed in and return SQLite results, so a
 * caller can join several of them in one transaction. add, adds and dels are built on these
 * helpers.
 */
#include "db/userlinktable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

// SQL parameters can stand only for values, so these two names are pasted into the statement text
// between backquotes. They must be plain identifiers without a backquote.
UserLinkTable::UserLinkTable(const char *table, const char *column) : m_table(table), m_column(column) {}

int UserLinkTable::add(int userId, int id, const char *op)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (insertIfMissing(tx.db(), userId, id, op) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int UserLinkTable::adds(int userId, const QList<int> &ids, const char *op)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // An id repeated in the list is stored once: for 5, 5 the second test already sees the row
    // inserted by the first in this transaction.
    for (int id : ids) {
        if (insertIfMissing(tx.db(), userId, id, op) != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int UserLinkTable::del(int userId, int id, const char *op)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray sql = "DELETE  FROM `" + m_table + "` WHERE `user_id` = ?1 AND `" + m_column + "` = ?2 ";
    if (SqlStatement::run(tx.db(), sql.constData(), DB_SITE(op), userId, id) != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int UserLinkTable::dels(int userId, const QList<int> &ids, const char *op)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (deleteIds(tx.db(), userId, ids, op) != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int UserLinkTable::get(int userId, QList<int> &ids, const char *op, int *rows)
{
    // Set before the database is opened, so the count is 0 on both failure returns too.
    if (rows)
        *rows = 0;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray sql = "select `" + m_column + "` from `" + m_table + "`  where `user_id` = ?1  order by `"
                           + m_column + "` asc";
    SqlStatement st(tx.db(), sql.constData(), DB_SITE(op));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, userId);
    int count = 0;
    while (st.next()) {
        ids.append(st.columnInt(0));
        ++count;
    }
    if (rows)
        *rows = count;
    return kOk;
}

int UserLinkTable::insertIfMissing(sqlite3 *db, int userId, int id, const char *op) const
{
    const QByteArray test = "SELECT 1 FROM `" + m_table + "` WHERE `user_id` = ?1 AND `" + m_column + "` = ?2 LIMIT 1";
    {
        // The inner block destroys this statement before the INSERT below is run.
        SqlStatement st(db, test.constData(), DB_SITE(op));
        if (!st.isValid())
            return st.prepareResult();
        st.bindAll(userId, id);
        if (st.next())
            return SQLITE_OK;
        // Tells a read error from a pair that is not there; only the latter may go on to the
        // INSERT.
        if (st.lastResult() != SQLITE_OK)
            return st.lastResult();
    }
    const QByteArray insert = "INSERT INTO  `" + m_table + "` ( `user_id` ,`" + m_column + "`) VALUES ( ?1 , ?2 )";
    return SqlStatement::run(db, insert.constData(), DB_SITE(op), userId, id);
}

int UserLinkTable::deleteIds(sqlite3 *db, int userId, const QList<int> &ids, const char *op) const
{
    if (ids.isEmpty())
        return SQLITE_OK;
    const QByteArray sql = "DELETE  FROM `" + m_table + "` WHERE `user_id` = ? AND `" + m_column + "` IN "
                           + SqlStatement::inList(ids.size()) + " ";
    SqlStatement st(db, sql.constData(), DB_SITE(op));
    if (!st.isValid())
        return st.prepareResult();
    st.bind(1, userId);
    // Plain ? marks are numbered from the left and 1 is the user id, so the ids 7, 8, 9 go to
    // parameters 2, 3 and 4.
    for (int i = 0; i < ids.size(); ++i)
        st.bind(i + 2, ids.at(i));
    return st.exec();
}

int UserLinkTable::deleteAll(sqlite3 *db, const char *op) const
{
    const QByteArray sql = "DELETE  FROM `" + m_table + "` ";
    return SqlStatement::run(db, sql.constData(), DB_SITE(op));
}

int UserLinkTable::deleteById(sqlite3 *db, int id, const char *op) const
{
    const QByteArray sql = "DELETE  FROM `" + m_table + "` WHERE `" + m_column + "` = ?1 ";
    return SqlStatement::run(db, sql.constData(), DB_SITE(op), id);
}

} // namespace SQLiteDB
