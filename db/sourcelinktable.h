#pragma once

#include <QByteArray>
#include <QStringList>

struct sqlite3;

namespace SQLiteDB {
class StatementCache;
}

namespace SQLiteDB {

// The statements shared by the link tables of places and users to sources:
// rows of (`<owner column>`, `source_id`), one per link. Each table class
// keeps one of these with its own table and column constants.
class SourceLinkTable
{
public:
    constexpr SourceLinkTable(const char *table, const char *ownerColumn)
        : m_table(table), m_ownerColumn(ownerColumn)
    {
    }

    // Deletes the link. 0 (also when there is none); 5 failed; 1.
    int del(int ownerId, const char *sourceId, const char *op) const;
    // Deletes the links of every id, all or nothing. 1 for an empty list; 0;
    // 5 failed (nothing deleted); 1 without database.
    int dels(int ownerId, const QStringList &sourceIds, const char *op) const;
    // On an open handle: whether the link exists, in `found`. SQLite's result
    // of the test. With a cache its statement is prepared once.
    int find(sqlite3 *db, int ownerId, const char *sourceId, const char *op, bool *found,
             StatementCache *cache = nullptr) const;

private:
    QByteArray deleteSql() const;

    const char *m_table;
    const char *m_ownerColumn;
};

} // namespace SQLiteDB
