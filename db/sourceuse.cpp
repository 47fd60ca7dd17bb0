/*
 * Probes the table batch by batch and stops at the first row that matches, so a hit in an early
 * batch spares the remaining queries.
 */
#include "db/sourceuse.h"

#include <algorithm>

#include <QByteArray>

#include "db/dbtransaction.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Well below SQLite's smallest limit on bound parameters (999 in old builds).
constexpr int kIdsPerQuery = 500;

} // namespace

bool anySourceInUse(const char *operation, const char *table, const QStringList &sourceIds, const char *condition)
{
    if (sourceIds.isEmpty())
        return false;
    DbTransaction tx;
    if (!tx.isOpen())
        return false;
    for (int first = 0; first < sourceIds.size(); first += kIdsPerQuery) {
        // The last batch takes what is left: 1200 ids are asked as 500, 500 and 200.
        const int count = std::min(kIdsPerQuery, sourceIds.size() - first);
        QByteArray sql = QByteArray(" SELECT 1 from `") + table + "` WHERE `source_id` in "
                         + SqlStatement::inList(count);
        if (condition)
            sql += QByteArray(" and ") + condition;
        sql += " limit 1";
        SqlStatement st(tx.db(), sql.constData(), DbSite{operation, __LINE__});
        if (!st.isValid())
            return false;
        // Placeholders start again at ?1 in each batch while `first + i` runs through the whole
        // list, so sourceIds.at(500) goes to ?1 of the second batch.
        for (int i = 0; i < count; ++i)
            st.bind(i + 1, sourceIds.at(first + i));
        if (st.next())
            return true;
    }
    return false;
}

} // namespace SQLiteDB
