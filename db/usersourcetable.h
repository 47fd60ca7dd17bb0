#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace SQLiteDB {

class StatementCache;

// "dp_user_source": the sources each user may use; the source's name and
// transport type are copied with the right.
class UserSourceTable
{
public:
    // Grants the right unless the user has it. 0 (also when it exists); 4
    // failed; 1; 7 null source id or name.
    int addUserSource(int userId, const char *sourceId, const char *sourceName, int transType);
    // The same for every id with one name and type, all or nothing. 4 for an
    // empty list; 0; 4 failed; 1; 7.
    int addUserSources(int userId, const QStringList &sourceIds, const char *sourceName, int transType);
    // 0 (also when there is no such right); 5 failed; 1; 7 null id.
    int deleteUserSource(int userId, const char *sourceId);
    // 1 for an empty list; 0; 5 failed (nothing deleted); 1 without database.
    int deleteUserSources(int userId, const QStringList &sourceIds);

    // On an open handle, inside the caller's transaction: inserts the right
    // unless it exists. SQLite's result; `inserted` tells whether it ran the
    // INSERT; `sqlText`, when given, receives that statement as run. With a
    // cache its statements are prepared once.
    static int insertIfMissing(sqlite3 *db, int userId, const char *sourceId, const char *sourceName, int transType,
                               const char *op, bool *inserted = nullptr, QString *sqlText = nullptr,
                               StatementCache *cache = nullptr);
};

} // namespace SQLiteDB
