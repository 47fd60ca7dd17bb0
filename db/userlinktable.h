#pragma once

#include <QByteArray>
#include <QList>

struct sqlite3;

namespace SQLiteDB {

// The statements shared by the link tables of users to places, walls,
// matrices and source groups: rows of (`user_id`, `<column>`), one per right.
// Nothing in the schema prevents duplicate rows; the adds test first. Each
// table class holds one of these with its own table and column constants.
class UserLinkTable
{
public:
    UserLinkTable(const char *table, const char *column);

    // Inserts the pair unless it exists, in its own transaction. 0; 4 failed; 1.
    int add(int userId, int id, const char *op);
    // add for every id, all or nothing in one transaction. 0 (also for an
    // empty list); 4 at the first failure (all rolled back); 1.
    int adds(int userId, const QList<int> &ids, const char *op);
    // Deletes the pair. 0; 5 failed; 1.
    int del(int userId, int id, const char *op);
    // Deletes the user's rows for the ids. 0 (also for an empty list); 5; 1.
    int dels(int userId, const QList<int> &ids, const char *op);
    // Appends the user's ids in ascending order. 0 when the statement ran;
    // 8 prepare failure; 1. `rows` (when given) receives the count read.
    int get(int userId, QList<int> &ids, const char *op, int *rows = nullptr);

    // On an open handle, inside the caller's transaction (no BEGIN or COMMIT
    // of their own). SQLite results.
    int insertIfMissing(sqlite3 *db, int userId, int id, const char *op) const;
    int deleteIds(sqlite3 *db, int userId, const QList<int> &ids, const char *op) const;
    // Every row of the table, or every row naming `id` in the link column.
    int deleteAll(sqlite3 *db, const char *op) const;
    int deleteById(sqlite3 *db, int id, const char *op) const;

private:
    QByteArray m_table;
    QByteArray m_column;
};

} // namespace SQLiteDB
