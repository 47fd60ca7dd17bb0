/*
 * Checks what DbTable does to a real SQLite file: adding, dropping and creating columns and
 * tables, running the statements that peers send, and clearing and refilling the data. Each test
 * first builds a TestDatabase and then a DbTable that is handed neither path nor connection, so
 * the fixture has to come first. Effects are read back through the fixture, and an equal hash of
 * the file before and after proves that a call wrote nothing or undid what it wrote. The peer
 * tests share one scheme of results: 0 for run, 4 for failed in SQLite, 7 for refused by a rule or
 * limit. One test also records what UIData and SourceTable produce and replays it through DbTable.
 */
#include <QtTest>

#include <sqlite3.h>

#include <QFile>
#include <QJsonArray>
#include <QSet>

#include "db/dbtable.h"
#include "db/sourcetable.h"
#include "db/uidata.h"
#include "tests/support/recordingsyncmanager.h"
#include "tests/support/sourcerecords.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::DbTable;
using SQLiteDB::TableFieldSpec;

namespace {

// The type numbers used here come out as 0 INTEGER, 1 TEXT, 2 REAL and 3 BLOB; addFieldsTypes
// shows that 9 gives INTEGER as well. qstrncpy cuts a name too long for its member and still
// terminates it, so an overlong name would silently stand for another column.
TableFieldSpec spec(int type, const char *table, const char *column)
{
    TableFieldSpec s{};
    s.type = type;
    qstrncpy(s.table, table, sizeof s.table);
    qstrncpy(s.column, column, sizeof s.column);
    return s;
}

// SQLite calls this while it compiles a statement, not while it runs one. An UPDATE is reported
// once per changed column, so the set folds the repeats into one table name.
int recordWrite(void *context, int action, const char *table, const char *, const char *, const char *)
{
    if (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE)
        static_cast<QSet<QString> *>(context)->insert(QString::fromUtf8(table));
    // Any other answer would make SQLite drop the action or fail the compilation, and the list of
    // tables would stay incomplete.
    return SQLITE_OK;
}

// The tables the statements write, as SQLite itself reports them.
QStringList tablesWritten(const QString &dbPath, const QStringList &statements)
{
    QSet<QString> tables;
    sqlite3 *db = nullptr;
    // Read-only is enough because the statements are compiled and never stepped. The schema must
    // still be there, since SQLite resolves every table name while compiling.
    sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_set_authorizer(db, recordWrite, &tables);
    for (const QString &text : statements) {
        sqlite3_stmt *st = nullptr;
        // One text yields one statement: SQLite compiles up to the first semicolon and the rest is
        // ignored here. The temporary UTF-8 buffer lives until the call returns, which suffices as
        // no tail pointer is asked for. If compiling fails, st is null, which sqlite3_finalize
        // accepts.
        sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &st, nullptr);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    // A QSet has no dependable order, so the list is sorted; whoever compares it must sort the
    // other side too.
    QStringList out = tables.values();
    out.sort();
    return out;
}

// Keeps the first two space-separated words of each line, the column's name and type, and cuts
// whatever follows. A column name containing a space would push the type out of the result.
QStringList names(TestDatabase &db, const QString &table)
{
    QStringList result;
    for (const QString &info : db.tableInfo(table))
        result << info.section(QLatin1Char(' '), 0, 1);
    return result;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// of its own: it fills the table for the slot of the same name without the suffix, which then runs
// once per row, so the two names must stay in step.
class TstDbTable : public QObject
{
    Q_OBJECT
private slots:
    void addFieldsTestsTheExactColumn();
    void addFieldsTypes();
    void addFieldsWithoutWork();
    void delFields();
    void createTable();
    void schemaIsCurrent_data();
    void schemaIsCurrent();
    void execSqlRefuses_data();
    void execSqlRefuses();
    void execSqlRuns_data();
    void execSqlRuns();
    void execSqlListIsAllOrNothing_data();
    void execSqlListIsAllOrNothing();
    void triggerOfTheFileCannotReachTheAccounts();
    void peersChangeWhatTheSendersChange();
    void aCommandsWorkIsBounded();
    void aCommandCannotGrowTheFileWithoutBound();
    void clearAllDataKeepsRememberedLogin();
    void clearAllDataWithTablesMissing();
    void defaultGridsAfterClear();
    void withoutDatabase();
};

void TstDbTable::addFieldsTestsTheExactColumn()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // The new column's name occurs in another column's name and in a default.
    QVERIFY(db.exec("CREATE TABLE dp_fx (id integer, bold_x integer, note text DEFAULT 'bold')"));
    DbTable table;
    QCOMPARE(table.AddFields({spec(0, "dp_fx", "bold")}), 1);
    QCOMPARE(names(db, "dp_fx"), QStringList({"id INTEGER", "bold_x INTEGER", "note TEXT", "bold INTEGER"}));
    // The added column is NOT NULL with default 0. SQLite accepts a NOT NULL column in ALTER TABLE
    // only together with a default that is not NULL, so the two belong together.
    QCOMPARE(db.value("SELECT dflt_value || ' ' || \"notnull\" FROM pragma_table_info('dp_fx') WHERE name = 'bold'"),
             QString("0 1"));
    // Taken after the column exists, so the two repeated calls below must find it and leave the
    // file byte for byte the same.
    const QByteArray hash = db.fileHash();
    QCOMPARE(table.AddFields({spec(0, "dp_fx", "bold")}), 0);
    // SQLite column names ignore ASCII case.
    QCOMPARE(table.AddFields({spec(0, "dp_fx", "BOLD")}), 0);
    QCOMPARE(db.fileHash(), hash);
}

void TstDbTable::addFieldsTypes()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("CREATE TABLE dp_fx (id integer); INSERT INTO dp_fx VALUES (1);"));
    DbTable table;
    // Five columns are added, yet the result is 1: it says that something changed, not how much.
    // The table that does not exist is passed over without stopping the specs after it, and the
    // quote in the last name has to be escaped for the column to get exactly that name.
    QCOMPARE(table.AddFields({spec(1, "dp_fx", "t"), spec(2, "dp_fx", "r"), spec(3, "dp_fx", "b"),
                              spec(9, "dp_fx", "i"), spec(0, "dp_missing", "x"), spec(0, "dp_fx", "z\"q")}),
             1);
    QCOMPARE(names(db, "dp_fx"),
             QStringList({"id INTEGER", "t TEXT", "r REAL", "b BLOB", "i INTEGER", "z\"q INTEGER"}));
    // The existing row reads the default; a text column's is the text "0".
    QCOMPARE(db.rows("SELECT t, typeof(t), r, i FROM dp_fx"), (QList<QStringList>{{"0", "text", "0.0", "0"}}));
}

void TstDbTable::addFieldsWithoutWork()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    DbTable table;
    QCOMPARE(table.AddFields({}), 0);
    // The fixture's dp_wall already has this column, so a spec that asks for it counts as no work,
    // just like an empty list.
    QCOMPARE(table.AddFields({spec(0, "dp_wall", "kvm_mode")}), 0);
    QCOMPARE(table.DelFields({}), 0);
}

void TstDbTable::delFields()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("CREATE TABLE dp_fx (id integer, source_name text, trans_type integer);"
                    "INSERT INTO dp_fx VALUES (4, 'n', 2);"));
    DbTable table;
    // Two columns go and the absent one is passed over; as with AddFields, the result is 1 and not
    // a count. The id read back below shows that the row outlives the change.
    QCOMPARE(table.DelFields({spec(1, "dp_fx", "source_name"), spec(0, "dp_fx", "trans_type"),
                              spec(0, "dp_fx", "absent")}),
             1);
    QCOMPARE(names(db, "dp_fx"), QStringList({"id INTEGER"}));
    QCOMPARE(db.value("SELECT id FROM dp_fx"), QString("4"));
    // Dropping again finds nothing to do, so the same list can be applied at every start.
    QCOMPARE(table.DelFields({spec(1, "dp_fx", "source_name")}), 0);
}

void TstDbTable::createTable()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    DbTable table;
    const QByteArray hash = db.fileHash();
    // An existing table wins: the statement, which would give dp_wall a different shape, is not
    // run, and 0 reports that.
    QCOMPARE(table.createTable("dp_wall", "CREATE TABLE dp_wall (x)"), 0);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.createTable("dp_new", "CREATE TABLE \"dp_new\" (\"a\" integer NOT NULL)"), 1);
    QCOMPARE(names(db, "dp_new"), QStringList{"a INTEGER"});
    // A failing statement still counts as run.
    QCOMPARE(table.createTable("dp_other", "CREATE TABLE dp_other ("), 1);
    // A result of 1 is therefore no proof that the table exists.
    QVERIFY(!db.tables().contains("dp_other"));
}

void TstDbTable::execSqlRefuses_data()
{
    // The expected result tells who said no. 7 means a rule turned the statement down, 4 means
    // SQLite could not compile it or failed while running it.
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<int>("result");
    QTest::newRow("ATTACH") << QByteArray("ATTACH DATABASE 'attached.db' AS x") << 7;
    QTest::newRow("DETACH") << QByteArray("DETACH DATABASE main") << 7;
    QTest::newRow("PRAGMA") << QByteArray("PRAGMA writable_schema = 1") << 7;
    QTest::newRow("PRAGMA function") << QByteArray("SELECT * FROM pragma_table_info('dp_wall')") << 7;
    QTest::newRow("DROP TABLE") << QByteArray("DROP TABLE dp_source") << 7;
    QTest::newRow("CREATE TABLE") << QByteArray("CREATE TABLE dp_new (a)") << 7;
    QTest::newRow("CREATE TRIGGER")
        << QByteArray("CREATE TRIGGER t AFTER INSERT ON dp_source BEGIN DELETE FROM dp_grid; END") << 7;
    QTest::newRow("ALTER TABLE") << QByteArray("ALTER TABLE dp_source ADD COLUMN x integer") << 7;
    QTest::newRow("VACUUM INTO") << QByteArray("VACUUM INTO 'copy.db'") << 7;
    QTest::newRow("VACUUM") << QByteArray("VACUUM") << 7;
    QTest::newRow("REINDEX") << QByteArray("REINDEX") << 7;
    QTest::newRow("BEGIN") << QByteArray("BEGIN") << 7;
    // sqlite3_prepare_v2 compiles only the first statement and hands back the rest, so without a
    // look at the remainder the second one would be dropped silently. The whole text is refused,
    // and the harmless first half does not run either.
    QTest::newRow("two statements")
        << QByteArray("DELETE FROM dp_source WHERE id = 'a'; DELETE FROM dp_source") << 7;
    QTest::newRow("second statement refused by itself")
        << QByteArray("DELETE FROM dp_source WHERE id = 'a';DROP TABLE dp_source") << 7;
    // SQLite itself allows ordinary changes to sqlite_sequence, so this one has to be stopped by a
    // rule.
    QTest::newRow("write to sqlite_sequence") << QByteArray("DELETE FROM sqlite_sequence") << 7;
    QTest::newRow("an account's password") << QByteArray("UPDATE dp_user SET pwd = 'x' WHERE name = 'admin'") << 7;
    // SQLite ignores ASCII case in table names and accepts backquotes, so a check on the spelling
    // in the text would miss this one.
    QTest::newRow("the accounts in other letters") << QByteArray("update `DP_User` set pwd = ''") << 7;
    QTest::newRow("a new account") << QByteArray("INSERT INTO dp_user (id, name, pwd) VALUES (9, 'x', 'y')") << 7;
    QTest::newRow("the accounts emptied") << QByteArray("DELETE FROM dp_user") << 7;
    // The written table is one that peers may change; it is the read inside the subquery that must
    // cause the refusal.
    QTest::newRow("the hashes copied into a table peers get back")
        << QByteArray("UPDATE dp_thirdparty_data SET data = (SELECT pwd FROM dp_user WHERE id = 0)") << 7;
    // What re-pointed the installation and handed out rights.
    QTest::newRow("the management node")
        << QByteArray("UPDATE dp_sys_config SET value = '10.9.9.9' WHERE name = 'config' AND key = 'manager_ip'") << 7;
    QTest::newRow("the management node replaced")
        << QByteArray("REPLACE INTO dp_sys_config (name, key, value) VALUES ('config', 'manager_ip', '10.9.9.9')") << 7;
    QTest::newRow("every wall for a user") << QByteArray("INSERT INTO dp_user_wall SELECT 5, id FROM dp_wall") << 7;
    QTest::newRow("every source for a user")
        << QByteArray("INSERT INTO dp_user_source (user_id, source_id) SELECT 5, id FROM dp_source") << 7;
    QTest::newRow("a table of the program no sender writes") << QByteArray("DELETE FROM dp_grid") << 7;
    // Permission depends on the kind of change as well as on the table: execSqlRuns deletes from
    // dp_source with success, while an UPDATE of it is refused.
    QTest::newRow("a change its senders do not make") << QByteArray("UPDATE dp_source SET name = 'x'") << 7;
    QTest::newRow("a page value grown from its own rows")
        << QByteArray("INSERT INTO dp_thirdparty_data SELECT * FROM dp_thirdparty_data") << 7;
    // What held the program's thread and filled its disk.
    QTest::newRow("a recursive query")
        << QByteArray("WITH RECURSIVE dp_c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM dp_c) "
                      "DELETE FROM dp_source WHERE id IN (SELECT n FROM dp_c)")
        << 7;
    // A few bytes of text would make a value of 100,000,000 bytes, so the length of a statement
    // says nothing about the size of what it stores.
    QTest::newRow("a value made by a function")
        << QByteArray("INSERT INTO dp_thirdparty_data (page_name, data) VALUES ('p', zeroblob(100000000))") << 7;
    QTest::newRow("a padded text")
        << QByteArray("INSERT INTO dp_thirdparty_data (page_name, data) VALUES ('p', printf('%.*c', 100000000, 'x'))")
        << 7;
    QTest::newRow("extension loading") << QByteArray("SELECT load_extension('./evil')") << 7;
    QTest::newRow("extension loading inside a write")
        << QByteArray("UPDATE dp_thirdparty_data SET data = load_extension('./evil')") << 7;
    QTest::newRow("CREATE VIEW") << QByteArray("CREATE VIEW dp_v AS SELECT * FROM dp_grid") << 7;
    QTest::newRow("CREATE TEMP TRIGGER")
        << QByteArray("CREATE TEMP TRIGGER t AFTER INSERT ON dp_source BEGIN DELETE FROM dp_wall; END") << 7;
    // With no such index the statement would do nothing at all, but it is not a change of rows and
    // is refused all the same.
    QTest::newRow("DROP INDEX") << QByteArray("DROP INDEX IF EXISTS dp_nosuch_index") << 7;
    QTest::newRow("a plain SELECT") << QByteArray("SELECT count(*) FROM dp_source") << 7;
    QTest::newRow("a plain SELECT without function") << QByteArray("SELECT id FROM dp_source") << 7;
    // SQLite itself refuses these before asking the authorizer: failed, not run.
    QTest::newRow("write to sqlite_master")
        << QByteArray("UPDATE sqlite_master SET sql = 'x' WHERE name = 'dp_wall'") << 4;
    QTest::newRow("read of sqlite_master") << QByteArray("SELECT sql FROM sqlite_master") << 7;
    QTest::newRow("read of sqlite_master inside a write")
        << QByteArray("UPDATE dp_thirdparty_data SET data = (SELECT sql FROM sqlite_master LIMIT 1)") << 7;
    QTest::newRow("write to a table that is not ours") << QByteArray("INSERT INTO other VALUES (1)") << 4;
    // Text without any statement compiles without error to a null statement. It has to be told
    // apart from success, hence 7 rather than 0.
    QTest::newRow("comment only") << QByteArray("-- nothing") << 7;
    QTest::newRow("empty") << QByteArray("   ") << 7;
    QTest::newRow("syntax error") << QByteArray("UPDAT dp_thirdparty_data SET data = 'x'") << 4;
    // This one passes the rules and compiles; the NULL place_id makes it fail only when it is
    // stepped. The unchanged hash then covers a failed run, not just a refused text.
    QTest::newRow("failing at run time")
        << QByteArray("INSERT INTO dp_place_source (place_id, source_id) VALUES (NULL, 'a')") << 4;
}

void TstDbTable::execSqlRefuses()
{
    QFETCH(QByteArray, sql);
    QFETCH(int, result);
    TestDatabase db;
    QVERIFY(db.isValid());
    // These rows give the statements something to hit. Without source 'a', for example, the DELETE
    // in the two-statement rows would change nothing even if it ran, and the equal hash would
    // prove nothing.
    QVERIFY(db.exec("INSERT INTO dp_source (id, name) VALUES ('a', 'A'), ('b', 'B');"
                    "INSERT INTO dp_wall (id, name) VALUES (1, 'w');"
                    "INSERT INTO dp_thirdparty_data (element_name, data, page_name) VALUES ('e', '1', 'p');"));
    const QByteArray hash = db.fileHash();
    QCOMPARE(DbTable().execSql(sql.constData()), result);
    QCOMPARE(db.fileHash(), hash);
    QVERIFY(!QFile::exists(db.dir().filePath("attached.db")));
    QVERIFY(!QFile::exists(db.dir().filePath("copy.db")));
}

void TstDbTable::execSqlRuns_data()
{
    // Each row names a statement, a query that reads its effect as a single value, and that value
    // as text.
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain UPDATE")
        << QByteArray("UPDATE dp_thirdparty_data SET data = 'it''s' WHERE element_name = 'e' AND page_name = 'p'")
        << QByteArray("SELECT data FROM dp_thirdparty_data WHERE element_name = 'e'") << "it's";
    // A semicolon followed only by blanks and a comment still counts as one statement, unlike the
    // pair of statements in execSqlRefuses_data.
    QTest::newRow("trailing semicolon and comment")
        << QByteArray("UPDATE `dp_thirdparty_data` SET `groupId` = 5 WHERE `page_name` = 'p';  -- done\n")
        << QByteArray("SELECT groupId FROM dp_thirdparty_data WHERE element_name = 'e'") << "5";
    // Places 1 and 2 have no row for source 'abc' yet, so NOT EXISTS holds for both and two rows
    // are inserted. The statement also shows that the target table may be read within its own
    // INSERT.
    QTest::newRow("INSERT of the places' sources")
        << QByteArray("INSERT INTO `dp_place_source` (`place_id`, `source_id`) SELECT d.id as place_id, 'abc' FROM "
                      "`dp_place` d WHERE NOT EXISTS (SELECT 1 FROM `dp_place_source` p WHERE p.`place_id` = d.id "
                      "AND p.`source_id` = 'abc')")
        << QByteArray("SELECT count(*) FROM dp_place_source WHERE source_id = 'abc'") << "2";
    QTest::newRow("DELETE") << QByteArray("DELETE FROM dp_source WHERE id = 'a'")
                            << QByteArray("SELECT group_concat(id) FROM dp_source") << "b";
    QTest::newRow("DELETE reading the sources")
        << QByteArray(" DELETE FROM `dp_input_id` WHERE `dp_input_id`.`ip` = (SELECT `ip` FROM `dp_source` WHERE "
                      "`id` = 'a' AND `ip` <> '') ")
        << QByteArray("SELECT count(*) FROM dp_input_id") << "0";
    QTest::newRow("REPLACE")
        << QByteArray("REPLACE INTO dp_thirdparty_data (element_name, data, page_name) VALUES ('f', '2', 'p')")
        << QByteArray("SELECT data FROM dp_thirdparty_data WHERE element_name = 'f'") << "2";
}

void TstDbTable::execSqlRuns()
{
    QFETCH(QByteArray, sql);
    QFETCH(QByteArray, check);
    QFETCH(QString, expected);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_source (id, name, ip) VALUES ('a', 'A', '10.0.0.3'), ('b', 'B', '');"
                    "INSERT INTO dp_input_id (ip) VALUES ('10.0.0.3');"
                    "INSERT INTO dp_place (id, name) VALUES (1, 'one'), (2, 'two');"
                    "INSERT INTO dp_thirdparty_data (element_name, data, page_name) VALUES ('e', '1', 'p');"));
    // The result is compared first: a refusal shows up here as 7 instead of as a puzzling
    // difference in the data below.
    QCOMPARE(DbTable().execSql(sql.constData()), 0);
    QCOMPARE(db.value(check), expected);
}

void TstDbTable::execSqlListIsAllOrNothing_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("result");
    // Holds the data values expected in dp_thirdparty_data afterwards, joined by commas; empty
    // means that nothing of the list remained.
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("refusal");
    const QString one = "INSERT INTO dp_thirdparty_data (element_name, data, page_name) VALUES ('e', 'one', 'p')";
    const QString two = "UPDATE dp_thirdparty_data SET data = 'two' WHERE element_name = 'e'";
    // The order shows in the value: run the other way round, the UPDATE would find no row and
    // 'one' would be left.
    QTest::newRow("all run, in order") << QStringList{one, two} << 0 << "two" << "";
    QTest::newRow("an empty list") << QStringList() << 0 << "" << "";
    // The text names the first action SQLite reports for the statement, and a DROP TABLE begins
    // with a DELETE from sqlite_master. The row that the first statement inserted is undone.
    QTest::newRow("a refused one undoes the others")
        << QStringList{one, "DROP TABLE dp_thirdparty_data"} << 7 << "" << "DELETE from sqlite_master";
    QTest::newRow("a refused one stops the rest")
        << QStringList{"PRAGMA user_version = 3", one} << 7 << "" << "PRAGMA user_version";
    QTest::newRow("the administrator's password stops the rest")
        << QStringList{one, "UPDATE dp_user SET pwd = 'x' WHERE id = 0", two} << 7 << "" << "UPDATE of dp_user";
    QTest::newRow("a read of the accounts")
        << QStringList{"INSERT INTO dp_thirdparty_data (element_name, data) SELECT name, pwd FROM dp_user"} << 7 << ""
        << "read of dp_user";
    QTest::newRow("the management node")
        << QStringList{one, "UPDATE dp_sys_config SET value = '10.9.9.9' WHERE key = 'manager_ip'"} << 7 << ""
        << "UPDATE of dp_sys_config";
    QTest::newRow("a recursive query")
        << QStringList{one, "WITH RECURSIVE dp_c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM dp_c) "
                            "UPDATE dp_thirdparty_data SET data = 'x' WHERE groupId IN (SELECT n FROM dp_c)"}
        << 7 << "" << "recursive query";
    QTest::newRow("extension loading") << QStringList{"SELECT load_extension('x')"} << 7 << ""
                                       << "function load_extension";
    QTest::newRow("a plain SELECT") << QStringList{one, "SELECT data FROM dp_thirdparty_data"} << 7 << ""
                                    << "not a data change";
    // A failure inside SQLite undoes the list like a refusal does, but it gives 4 and leaves the
    // refusal text empty.
    QTest::newRow("a failing one undoes the others")
        << QStringList{one, "INSERT INTO dp_place_source (place_id, source_id) VALUES (NULL, 'a')"} << 4 << "" << "";
    QTest::newRow("an empty text is refused") << QStringList{one, " "} << 7 << "" << "an empty statement";
    // SQLite reads a text only up to the first zero byte, so it would run the INSERT and never see
    // the DELETE. The list is refused instead of being run in part.
    QTest::newRow("a zero byte would cut the text")
        << QStringList{one + QChar(0) + "; DELETE FROM dp_thirdparty_data"} << 7 << "" << "a zero byte inside the text";
}

void TstDbTable::execSqlListIsAllOrNothing()
{
    QFETCH(QStringList, statements);
    QFETCH(int, result);
    // Inside this function the fetched value hides the helper names() from the top of the file.
    QFETCH(QString, names);
    QFETCH(QString, refusal);
    TestDatabase db;
    QVERIFY(db.isValid());
    // Starts from an empty table, so whatever is read back later was left by the list alone.
    QVERIFY(db.exec("DELETE FROM dp_thirdparty_data"));
    // A known password makes it visible if one of the statements against dp_user took effect.
    QVERIFY(db.exec("UPDATE dp_user SET pwd = 'kept' WHERE id = 0"));
    QString refused;
    QCOMPARE(DbTable().execSqlList(statements, &refused), result);
    QCOMPARE(refused, refusal);
    QCOMPARE(db.column("SELECT data FROM dp_thirdparty_data").join(','), names);
    QCOMPARE(db.value("PRAGMA user_version"), QString("0"));
    QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 0"), QString("kept"));
}

void TstDbTable::triggerOfTheFileCannotReachTheAccounts()
{
    // A trigger that came with a database from elsewhere runs under the same
    // rules as the statement that fires it.
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("UPDATE dp_user SET pwd = 'kept' WHERE id = 0;"
                    "CREATE TRIGGER dp_t AFTER INSERT ON dp_thirdparty_data BEGIN UPDATE dp_user SET pwd = 'x'; END;"));
    QString refused;
    const QString insert = "INSERT INTO dp_thirdparty_data (element_name, data, page_name) VALUES ('e', '7', 'p')";
    // The INSERT alone is one that peers may send. SQLite compiles the trigger's body along with
    // it and reports the UPDATE there too, so the whole command is refused and the INSERT leaves
    // no row.
    QCOMPARE(DbTable().execSqlList({insert}, &refused), 7);
    QCOMPARE(refused, QString("UPDATE of dp_user"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_thirdparty_data WHERE element_name = 'e'"), QString("0"));
    QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 0"), QString("kept"));
    // One that changes another of the tables peers may write is refused too.
    QVERIFY(db.exec("DROP TRIGGER dp_t;"
                    "CREATE TRIGGER dp_t AFTER INSERT ON dp_thirdparty_data BEGIN DELETE FROM dp_source; END;"));
    // A DELETE from dp_source runs when sent by itself; here it is refused because the INSERT
    // already changes another table. The text from the first refusal is replaced.
    QCOMPARE(DbTable().execSqlList({insert}, &refused), 7);
    QCOMPARE(refused, QString("a change of more than one table"));
}

// Exactly what the program's own senders hand to the peers may run there:
// every statement of the page values and of the source API's add and delete,
// through each of their branches, runs; together they write every table a
// peer may change, and no other.
void TstDbTable::peersChangeWhatTheSendersChange()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'p');"));
    // The copy has to be made before the senders touch the database: their statements are replayed
    // on this earlier state further down.
    const QString earlier = db.dir().filePath("earlier.db");
    QVERIFY(QFile::copy(db.path(), earlier));
    QStringList texts;
    {
        // The recorder is needed only for the page values, which leave as commands to peers.
        // SourceTable hands its statements back through the texts argument instead.
        RecordingSyncManager mirror;
        mirror.install();
        // A new page value, then a changed one.
        UIData::getInstance()->setThirdPartyData(QStringLiteral("页"), 1, QStringLiteral("e"), 5);
        UIData::getInstance()->setThirdPartyData(QStringLiteral("页"), 1, QStringLiteral("e"), 6);
        // One command for the new value and one for the changed value. Their statements are
        // collected in the order sent, since the UPDATE of a value needs the INSERT before it.
        QCOMPARE(mirror.commands.size(), 2);
        for (const QJsonObject &cmd : qAsConst(mirror.commands)) {
            for (const QJsonValue &v : cmd.value(QStringLiteral("sqlcmd")).toArray())
                texts << v.toString();
        }
    }
    SQLiteDB::SourceTable sources;
    // A free address; one in use (a new one is allocated and stored as the
    // highest); the first deleted (its address given back); one in use
    // again (the given-back one is taken).
    DataSSV_Source_DevInfo a = makeSourceRecord("a", "a", "238.1.0.5");
    DataSSV_Source_DevInfo b = makeSourceRecord("b", "b", "238.1.0.5");
    QCOMPARE(sources.add2(&a, texts, 0), 0);
    QCOMPARE(sources.add2(&b, texts, 0), 0);
    // add2 writes the address it allocated back into the record, which is why the next record can
    // be built from b.
    QVERIFY(QByteArray(b.m_multicast_ip) != "238.1.0.5");
    DataSSV_Source_DevInfo c = makeSourceRecord("c", "c", b.m_multicast_ip);
    QCOMPARE(sources.del("a", texts), 0);
    QCOMPARE(sources.add2(&c, texts, 0), 0);
    QCOMPARE(QByteArray(c.m_multicast_ip), QByteArray("238.1.0.5"));
    // Equality works both ways: a table the senders write but peers may not change fails here, and
    // so does a permitted table that no sender writes. Both lists are sorted so that only their
    // content counts.
    QCOMPARE(tablesWritten(db.path(), texts), [] {
        QStringList t = DbTable::peerWritableTables();
        t.sort();
        return t;
    }());
    const QList<QStringList> after = db.rows("SELECT id, m_multicast_ip FROM dp_source ORDER BY id");
    // QFile::copy does not overwrite an existing file, so the changed database has to go before
    // the earlier state can take its place.
    QVERIFY(QFile::remove(db.path()));
    QVERIFY(QFile::copy(earlier, db.path()));
    QString refused;
    // All the statements run as one command, so together they must stay within the limits on work
    // and growth as well as pass the rules.
    QCOMPARE(DbTable().execSqlList(texts, &refused), 0);
    QCOMPARE(refused, QString());
    // The same ids and addresses come out of the replay, so the texts carry the addresses the
    // sender settled on.
    QCOMPARE(db.rows("SELECT id, m_multicast_ip FROM dp_source ORDER BY id"), after);
}

// A statement that passes every rule but would run for hours (or a command
// of many): it is stopped after its share of work, and nothing of the
// command stays.
void TstDbTable::aCommandsWorkIsBounded()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QList<QVariantList> rows;
    for (int i = 0; i < 200; ++i)
        rows << QVariantList{QStringLiteral("s%1").arg(i)};
    QVERIFY(db.execEach("INSERT INTO dp_source (id) VALUES (?1)", rows));
    const QByteArray hash = db.fileHash();
    QString refused;
    // After the first DELETE 199 sources are left, and five of them joined make 199 to the fifth
    // power, about 312 billion combinations. The unchanged hash below shows that the first DELETE
    // is taken back as well.
    QCOMPARE(DbTable().execSqlList({"DELETE FROM dp_source WHERE id = 's1'",
                                    "DELETE FROM dp_source WHERE id IN (SELECT a.id FROM dp_source a, dp_source b, "
                                    "dp_source c, dp_source d, dp_source e WHERE a.id <> e.id)"},
                                   &refused),
             7);
    QCOMPARE(refused, QStringLiteral("more work than %1 steps").arg(DbTable::peerLimits().steps));
    QCOMPARE(db.fileHash(), hash);
    // The bound is the command's: the next one has its own.
    QCOMPARE(DbTable().execSqlList({"DELETE FROM dp_source WHERE id = 's1'"}, &refused), 0);
    // Of the 200 rows only 's1' is gone, so the stopped command has taken none with it.
    QCOMPARE(db.value("SELECT count(*) FROM dp_source"), QString("199"));
}

// Rows copied from rows: the file grows only by the command's allowance.
void TstDbTable::aCommandCannotGrowTheFileWithoutBound()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // The limits are static and shared by every DbTable, so the present ones are kept here to be
    // put back after the command.
    const DbTable::PeerLimits limits = DbTable::peerLimits();
    DbTable::PeerLimits small = limits;
    // 1 MiB, the 1048576 that the refusal text below must name.
    small.growthBytes = 1024 * 1024;
    DbTable::setPeerLimits(small);
    QList<QVariantList> places;
    for (int i = 0; i < 20; ++i)
        places << QVariantList{i};
    QVERIFY(db.execEach("INSERT INTO dp_place (id) VALUES (?1)", places));
    // One large row to copy: 20 copies of it pass the allowance.
    QVERIFY(db.execEach("INSERT INTO dp_place_source (place_id, source_id) VALUES (0, ?1)",
                        {QVariantList{QString(200 * 1024, QLatin1Char('x'))}}));
    // Twenty places joined with the one large row give 20 copies of 200 KiB, about 3.9 MiB. Five
    // copies still fit into 1 MiB; the sixth brings the sum to 1200 KiB and passes it.
    const QString copies = QStringLiteral("INSERT INTO dp_place_source (place_id, source_id) SELECT d.id, p.source_id "
                                          "FROM dp_place d, dp_place_source p");
    const QByteArray hash = db.fileHash();
    const qint64 size = QFileInfo(db.path()).size();
    QString refused;
    QCOMPARE(DbTable().execSqlList({copies}, &refused), 7);
    // Without this the small allowance would also hold for the commands of later tests.
    DbTable::setPeerLimits(limits);
    QCOMPARE(refused, QStringLiteral("growth of the database by more than 1048576 bytes"));
    // The space the copies took is given back; it does not stay behind as free pages in a larger
    // file.
    QCOMPARE(QFileInfo(db.path()).size(), size);
    QCOMPARE(db.fileHash(), hash);
}

void TstDbTable::clearAllDataKeepsRememberedLogin()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_wall (id, name) VALUES (1, 'w');"
                    "INSERT INTO dp_wall_node (ip, wall_id) VALUES ('10.0.0.1', 1);"
                    "INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '10.0.0.2');"
                    "INSERT INTO dp_source (id, name) VALUES ('abc', 's');"
                    "INSERT INTO dp_sys_config VALUES ('remember_account', 'account', 'op'),"
                    " ('remember_account', 'password', '00 11'), ('config', 'language', '1');"
                    "INSERT INTO dp_thirdparty_data VALUES (0, 0, 'e', '1', 'p');"
                    "INSERT INTO dp_ir (id) VALUES (1);"));
    const qint64 sizeBefore = QFileInfo(db.path()).size();
    // Of the three settings inserted above, the two named remember_account survive and the
    // language goes. Every other table is emptied, dp_user with its accounts included.
    QCOMPARE(DbTable().clearAllData(), 0);
    for (const QString &table : db.tables()) {
        if (table == "dp_sys_config")
            continue;
        QCOMPARE(db.value("SELECT count(*) FROM " + table.toUtf8()), QString("0"));
    }
    QCOMPARE(db.column("SELECT key FROM dp_sys_config ORDER BY key"), QStringList({"account", "password"}));
    // The AUTOINCREMENT counter starts again.
    QVERIFY(db.exec("INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '10.0.0.3')"));
    // The row inserted before clearing had used up the first id. Deleting rows does not reset an
    // AUTOINCREMENT counter, so without a separate reset this row would get 2.
    QCOMPARE(db.value("SELECT id FROM dp_matrix_outputs"), QString("1"));
    QVERIFY(QFileInfo(db.path()).size() <= sizeBefore);
    // Deleted rows normally leave their pages in the file for reuse. A free list of 0 means that
    // they were given back.
    QCOMPARE(db.value("PRAGMA freelist_count"), QString("0"));
}

void TstDbTable::clearAllDataWithTablesMissing()
{
    TestDatabase db(TestDatabase::Files::None);
    // Only two of the program's tables exist here. Clearing must pass over the rest and still
    // succeed, and with no remembered login dp_sys_config ends up empty.
    QVERIFY(db.create("CREATE TABLE dp_wall (id integer); INSERT INTO dp_wall VALUES (1);"
                      "CREATE TABLE dp_sys_config (name text, key text, value text);"
                      "INSERT INTO dp_sys_config VALUES ('config', 'language', '1');"));
    QVERIFY(db.create("CREATE TABLE dp_op_log (id integer);", TestDatabase::Db::Log));
    QVERIFY(db.initPaths());
    QCOMPARE(DbTable().clearAllData(), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall"), QString("0"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config"), QString("0"));
}

void TstDbTable::defaultGridsAfterClear()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // A grid of the user's own, which must be gone when the defaults are written.
    QVERIFY(db.exec("INSERT INTO dp_grid (id, name) VALUES (20, 'mine')"));
    DbTable table;
    QCOMPARE(table.clearAllData(), 0);
    QCOMPARE(table.insertDefaultGrids(), 0);
    QCOMPARE(db.column("SELECT id || ' ' || name || ' ' || grid_row || 'x' || grid_col FROM dp_grid ORDER BY id"),
             QStringList({"1 1x1 1x1", "2 1x2 1x2", "3 1x3 1x3", "4 2x2 2x2", "5 2x3 2x3", "6 2x4 2x4",
                          "7 3x3 3x3", "8 4x4 4x4"}));
    // A count of 8 means that every default layout has all of these values; one that differs in a
    // single column would lower it.
    QCOMPARE(db.value("SELECT count(*) FROM dp_grid WHERE grid_standard = 1 AND grid_mode = 0 AND grid_tw = 3840 "
                      "AND grid_th = 2160 AND sort = 0 AND wall_type = 0"),
             QString("8"));
    // The layouts count as created, so the settings start-up writes none of its own.
    QCOMPARE(db.rows("SELECT name, key, value FROM dp_sys_config"),
             (QList<QStringList>{{"sys_setting", "init_grid", "1"}}));
    // Written twice: the rows stay as they are, the mark stays single.
    QCOMPARE(table.insertDefaultGrids(), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_grid"), QString("8"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config"), QString("1"));
}

void TstDbTable::schemaIsCurrent_data()
{
    QTest::addColumn<QByteArray>("change"); // run on the fixture first
    QTest::addColumn<bool>("current");
    QTest::newRow("as made") << QByteArray() << true;
    QTest::newRow("table missing") << QByteArray("DROP TABLE dp_fy") << false;
    QTest::newRow("column missing") << QByteArray("ALTER TABLE dp_fx DROP COLUMN name") << false;
    QTest::newRow("obsolete column still there") << QByteArray("ALTER TABLE dp_fx ADD COLUMN old integer") << false;
    QTest::newRow("column name in another case") << QByteArray("ALTER TABLE dp_fx RENAME COLUMN name TO NAME")
                                                 << true;
}

void TstDbTable::schemaIsCurrent()
{
    QFETCH(QByteArray, change);
    QFETCH(bool, current);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("CREATE TABLE dp_fx (id integer, name text); CREATE TABLE dp_fy (id integer)"));
    // The first row has no change to run and tests the tables just as created.
    if (!change.isEmpty())
        QVERIFY(db.exec(change));
    const QByteArray hash = db.fileHash();
    // The arguments are the tables that must exist, the columns that must be there and the
    // obsolete columns that must be gone. One miss in any of them makes the answer false.
    QCOMPARE(DbTable().schemaIsCurrent({"dp_fx", "dp_fy"}, {spec(1, "dp_fx", "name")}, {spec(0, "dp_fx", "old")}),
             current);
    QCOMPARE(db.fileHash(), hash); // a look only
}

void TstDbTable::withoutDatabase()
{
    TestDatabase db(TestDatabase::Files::None);
    DbTable table;
    // With no database file the three calls that shape the schema report 0, nothing done, while
    // those that change data report 1, which sets this case apart from a refusal (7) and a failure
    // (4).
    QCOMPARE(table.AddFields({spec(0, "dp_wall", "x")}), 0);
    QCOMPARE(table.DelFields({spec(0, "dp_wall", "id")}), 0);
    QCOMPARE(table.createTable("dp_ir", "CREATE TABLE dp_ir (id integer)"), 0);
    QCOMPARE(table.execSql("UPDATE dp_grid SET sort = 1"), 1);
    QCOMPARE(table.clearAllData(), 1);
    QCOMPARE(table.insertDefaultGrids(), 1);
    QVERIFY(!table.schemaIsCurrent({"dp_wall"}, {}, {}));
    // SQLite's plain open creates a missing file once it is used. The empty directory shows that
    // none of the calls above left a new database behind.
    QVERIFY(QDir(db.dir().filePath("Resources/data/database")).isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in this source file, which is why the generated .moc has to be included after it.
QTEST_GUILESS_MAIN(TstDbTable)
#include "tst_dbtable.moc"
