#pragma once

#include <QList>
#include <QStringList>

struct sqlite3;

namespace SQLiteDB {

// One column to add or drop.
struct TableFieldSpec
{
    int type;         // for AddFields: kFieldText, kFieldReal, kFieldBlob, anything else integer
    char table[32];   // zero-terminated
    char column[64];  // zero-terminated
};

constexpr int kFieldInteger = 0;
constexpr int kFieldText = 1;
constexpr int kFieldReal = 2;
constexpr int kFieldBlob = 3;

// Schema maintenance and whole-database operations on the main database.
class DbTable
{
public:
    // Adds each listed column that the table lacks, as "<type> NOT NULL
    // DEFAULT 0". 1 when at least one ALTER ran (whether or not it succeeded);
    // 0 when every column was there, the list was empty or there is no database.
    int AddFields(const QList<TableFieldSpec> &fields);
    // Drops each listed column that the table has. 1 when at least one ALTER
    // ran; 0 otherwise, also without database.
    int DelFields(const QList<TableFieldSpec> &fields);
    // Runs `createSql` when `table` does not exist: then 1 (also when the
    // statement fails); 0 when the table exists or there is no database.
    int createTable(const char *table, const char *createSql);
    // Runs one statement received from a management node. It runs only when
    // it is one INSERT, UPDATE, DELETE or REPLACE that changes what the
    // program's own senders change (peerWritableTables, each with the changes
    // and reads its senders make), without functions or recursive queries;
    // anything else (other tables, SELECT, schema changes, ATTACH, DETACH,
    // PRAGMA, triggers, views, transaction control) is refused before it
    // runs. It is bounded as a command (peerLimits). 0 ran; 1 no database;
    // 4 the statement failed; 7 refused or stopped by a bound.
    int execSql(const char *sql);
    // The statements of one received command, each checked as execSql checks
    // it, all in one transaction within one set of bounds: either every one
    // ran or none did; the first refused one stops the rest, and `refusal`
    // then names what was refused ("UPDATE of dp_user", "PRAGMA
    // writable_schema", "more work than 2000000 steps"; never a value). 0
    // (also for an empty list); 1 no database; 4 one failed; 7 one was
    // refused or a bound stopped it.
    int execSqlList(const QStringList &statements, QString *refusal = nullptr);
    // The tables a peer's statement may change: those of the page values and
    // of the source API's add and delete statement lists.
    static QStringList peerWritableTables();
    // What one peer command may do: virtual machine steps of all its
    // statements (the work, and so the time it holds the caller's thread)
    // and bytes by which the database file may grow.
    struct PeerLimits
    {
        qint64 steps = 2000000;
        qint64 growthBytes = 16 * 1024 * 1024;
    };
    static PeerLimits peerLimits();
    static void setPeerLimits(const PeerLimits &limits);
    // Empties every table of user data (the remembered login stays), restarts
    // the AUTOINCREMENT counters and compacts the file. 0; 1 no database; 4
    // when the deletions could not be committed.
    int clearAllData();
    // Writes the eight default split layouts into "dp_grid" and marks them as
    // created ("sys_setting" "init_grid" = "1"). 0; 1 no database; 4 when the
    // rows could not be committed.
    int insertDefaultGrids();
    // Puts back the administrator of a new database (id 0, "admin", no
    // password yet: the first login as admin sets it) unless an account of
    // that name exists. 0; 1 no database; 4 when it could not be written.
    int insertDefaultAdmin();

    // Whether the main database already has every listed table and column
    // and none of the listed obsolete columns, looked up in one connection;
    // false also without database. Lets an up-to-date file skip the schema
    // steps, each of which opens the database for itself.
    bool schemaIsCurrent(const QList<const char *> &tables, const QList<TableFieldSpec> &present,
                         const QList<TableFieldSpec> &absent);

    // On an open handle: whether the table exists, whether it has a column of
    // exactly that name (SQLite names ignore ASCII case).
    static bool tableExists(sqlite3 *db, const char *table);
    static bool columnExists(sqlite3 *db, const char *table, const char *column);
};

} // namespace SQLiteDB
