#include <QtTest>

#include <QFile>

#include "db/dbtable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::DbTable;
using SQLiteDB::TableFieldSpec;

namespace {

TableFieldSpec spec(int type, const char *table, const char *column)
{
    TableFieldSpec s{};
    s.type = type;
    qstrncpy(s.table, table, sizeof s.table);
    qstrncpy(s.column, column, sizeof s.column);
    return s;
}

QStringList names(TestDatabase &db, const QString &table)
{
    QStringList result;
    for (const QString &info : db.tableInfo(table))
        result << info.section(QLatin1Char(' '), 0, 1);
    return result;
}

} // namespace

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
    QCOMPARE(db.value("SELECT dflt_value || ' ' || \"notnull\" FROM pragma_table_info('dp_fx') WHERE name = 'bold'"),
             QString("0 1"));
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
    QCOMPARE(table.DelFields({spec(1, "dp_fx", "source_name"), spec(0, "dp_fx", "trans_type"),
                              spec(0, "dp_fx", "absent")}),
             1);
    QCOMPARE(names(db, "dp_fx"), QStringList({"id INTEGER"}));
    QCOMPARE(db.value("SELECT id FROM dp_fx"), QString("4"));
    QCOMPARE(table.DelFields({spec(1, "dp_fx", "source_name")}), 0);
}

void TstDbTable::createTable()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    DbTable table;
    const QByteArray hash = db.fileHash();
    QCOMPARE(table.createTable("dp_wall", "CREATE TABLE dp_wall (x)"), 0);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.createTable("dp_new", "CREATE TABLE \"dp_new\" (\"a\" integer NOT NULL)"), 1);
    QCOMPARE(names(db, "dp_new"), QStringList{"a INTEGER"});
    // A failing statement still counts as run.
    QCOMPARE(table.createTable("dp_other", "CREATE TABLE dp_other ("), 1);
    QVERIFY(!db.tables().contains("dp_other"));
}

void TstDbTable::execSqlRefuses_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<int>("result");
    QTest::newRow("ATTACH") << QByteArray("ATTACH DATABASE 'attached.db' AS x") << 7;
    QTest::newRow("DETACH") << QByteArray("DETACH DATABASE main") << 7;
    QTest::newRow("PRAGMA") << QByteArray("PRAGMA writable_schema = 1") << 7;
    QTest::newRow("PRAGMA function") << QByteArray("SELECT * FROM pragma_table_info('dp_wall')") << 7;
    QTest::newRow("DROP TABLE") << QByteArray("DROP TABLE dp_wall") << 7;
    QTest::newRow("CREATE TABLE") << QByteArray("CREATE TABLE dp_new (a)") << 7;
    QTest::newRow("CREATE TRIGGER")
        << QByteArray("CREATE TRIGGER t AFTER INSERT ON dp_wall BEGIN DELETE FROM dp_grid; END") << 7;
    QTest::newRow("ALTER TABLE") << QByteArray("ALTER TABLE dp_wall ADD COLUMN x integer") << 7;
    QTest::newRow("VACUUM INTO") << QByteArray("VACUUM INTO 'copy.db'") << 7;
    QTest::newRow("VACUUM") << QByteArray("VACUUM") << 7;
    QTest::newRow("REINDEX") << QByteArray("REINDEX") << 7;
    QTest::newRow("BEGIN") << QByteArray("BEGIN") << 7;
    QTest::newRow("two statements")
        << QByteArray("UPDATE dp_grid SET name = 'x' WHERE id = 1; DELETE FROM dp_grid") << 7;
    QTest::newRow("second statement refused by itself")
        << QByteArray("UPDATE dp_grid SET name = 'x' WHERE id = 1;DROP TABLE dp_grid") << 7;
    QTest::newRow("write to sqlite_sequence") << QByteArray("DELETE FROM sqlite_sequence") << 7;
    QTest::newRow("an account's password") << QByteArray("UPDATE dp_user SET pwd = 'x' WHERE name = 'admin'") << 7;
    QTest::newRow("the accounts in other letters") << QByteArray("update `DP_User` set pwd = ''") << 7;
    QTest::newRow("a new account") << QByteArray("INSERT INTO dp_user (id, name, pwd) VALUES (9, 'x', 'y')") << 7;
    QTest::newRow("the accounts emptied") << QByteArray("DELETE FROM dp_user") << 7;
    QTest::newRow("the hashes copied into a table peers get back")
        << QByteArray("UPDATE dp_grid SET name = (SELECT pwd FROM dp_user WHERE id = 0)") << 7;
    QTest::newRow("extension loading") << QByteArray("SELECT load_extension('./evil')") << 7;
    QTest::newRow("extension loading inside a write")
        << QByteArray("UPDATE dp_grid SET name = load_extension('./evil') WHERE id = 1") << 7;
    QTest::newRow("CREATE VIEW") << QByteArray("CREATE VIEW dp_v AS SELECT * FROM dp_grid") << 7;
    QTest::newRow("CREATE TEMP TRIGGER")
        << QByteArray("CREATE TEMP TRIGGER t AFTER INSERT ON dp_grid BEGIN DELETE FROM dp_wall; END") << 7;
    QTest::newRow("DROP INDEX") << QByteArray("DROP INDEX IF EXISTS dp_nosuch_index") << 7;
    // SQLite itself refuses these before asking the authorizer: failed, not run.
    QTest::newRow("write to sqlite_master")
        << QByteArray("UPDATE sqlite_master SET sql = 'x' WHERE name = 'dp_wall'") << 4;
    QTest::newRow("read of sqlite_master") << QByteArray("SELECT sql FROM sqlite_master") << 7;
    QTest::newRow("read of sqlite_master inside a write")
        << QByteArray("UPDATE dp_grid SET name = (SELECT sql FROM sqlite_master LIMIT 1)") << 7;
    QTest::newRow("write to a table that is not ours") << QByteArray("INSERT INTO other VALUES (1)") << 4;
    QTest::newRow("comment only") << QByteArray("-- nothing") << 7;
    QTest::newRow("empty") << QByteArray("   ") << 7;
    QTest::newRow("syntax error") << QByteArray("UPDAT dp_grid SET name = 'x'") << 4;
    QTest::newRow("failing at run time") << QByteArray("UPDATE dp_grid SET id = 2 WHERE id = 1") << 4;
}

void TstDbTable::execSqlRefuses()
{
    QFETCH(QByteArray, sql);
    QFETCH(int, result);
    TestDatabase db;
    QVERIFY(db.isValid());
    const QByteArray hash = db.fileHash();
    QCOMPARE(DbTable().execSql(sql.constData()), result);
    QCOMPARE(db.fileHash(), hash);
    QVERIFY(!QFile::exists(db.dir().filePath("attached.db")));
    QVERIFY(!QFile::exists(db.dir().filePath("copy.db")));
}

void TstDbTable::execSqlRuns_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain UPDATE") << QByteArray("UPDATE dp_grid SET name = 'it''s' WHERE id = 2")
                                  << QByteArray("SELECT name FROM dp_grid WHERE id = 2") << "it's";
    QTest::newRow("trailing semicolon and comment")
        << QByteArray("UPDATE `dp_grid` SET `sort` = 5 WHERE `id` = 3;  -- done\n")
        << QByteArray("SELECT sort FROM dp_grid WHERE id = 3") << "5";
    QTest::newRow("INSERT from a SELECT of our tables")
        << QByteArray("INSERT INTO dp_place_source (place_id, source_id) SELECT d.id, 'abc' FROM dp_grid d")
        << QByteArray("SELECT count(*) FROM dp_place_source") << "8";
    QTest::newRow("DELETE") << QByteArray("DELETE FROM dp_grid WHERE id > 4")
                            << QByteArray("SELECT count(*) FROM dp_grid") << "4";
    QTest::newRow("SELECT changes nothing") << QByteArray("SELECT count(*) FROM dp_grid")
                                            << QByteArray("SELECT count(*) FROM dp_grid") << "8";
}

void TstDbTable::execSqlRuns()
{
    QFETCH(QByteArray, sql);
    QFETCH(QByteArray, check);
    QFETCH(QString, expected);
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(DbTable().execSql(sql.constData()), 0);
    QCOMPARE(db.value(check), expected);
}

void TstDbTable::execSqlListIsAllOrNothing_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("refusal");
    const QString one = "INSERT INTO dp_ir (id, name) VALUES (1, 'one')";
    const QString two = "UPDATE dp_ir SET name = 'two' WHERE id = 1";
    QTest::newRow("all run, in order") << QStringList{one, two} << 0 << "two" << "";
    QTest::newRow("an empty list") << QStringList() << 0 << "" << "";
    QTest::newRow("a refused one undoes the others")
        << QStringList{one, "DROP TABLE dp_ir"} << 7 << "" << "DELETE from sqlite_master";
    QTest::newRow("a refused one stops the rest")
        << QStringList{"PRAGMA user_version = 3", one} << 7 << "" << "PRAGMA user_version";
    QTest::newRow("the administrator's password stops the rest")
        << QStringList{one, "UPDATE dp_user SET pwd = 'x' WHERE id = 0", two} << 7 << "" << "UPDATE of dp_user";
    QTest::newRow("a read of the accounts")
        << QStringList{"INSERT INTO dp_ir (id, name) SELECT id, pwd FROM dp_user"} << 7 << "" << "read of dp_user";
    QTest::newRow("extension loading") << QStringList{"SELECT load_extension('x')"} << 7 << ""
                                       << "function load_extension";
    QTest::newRow("a failing one undoes the others")
        << QStringList{one, "INSERT INTO dp_ir (nosuch) VALUES (1)"} << 4 << "" << "";
    QTest::newRow("an empty text is refused") << QStringList{one, " "} << 7 << "" << "an empty statement";
    QTest::newRow("a zero byte would cut the text")
        << QStringList{one + QChar(0) + "; DELETE FROM dp_ir"} << 7 << "" << "a zero byte inside the text";
}

void TstDbTable::execSqlListIsAllOrNothing()
{
    QFETCH(QStringList, statements);
    QFETCH(int, result);
    QFETCH(QString, names);
    QFETCH(QString, refusal);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("DELETE FROM dp_ir"));
    QVERIFY(db.exec("UPDATE dp_user SET pwd = 'kept' WHERE id = 0"));
    QString refused;
    QCOMPARE(DbTable().execSqlList(statements, &refused), result);
    QCOMPARE(refused, refusal);
    QCOMPARE(db.column("SELECT name FROM dp_ir").join(','), names);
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
                    "CREATE TRIGGER dp_t AFTER INSERT ON dp_ir BEGIN UPDATE dp_user SET pwd = 'x'; END;"));
    QString refused;
    QCOMPARE(DbTable().execSqlList({"INSERT INTO dp_ir (id, name) VALUES (7, 'seven')"}, &refused), 7);
    QCOMPARE(refused, QString("UPDATE of dp_user"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_ir WHERE id = 7"), QString("0"));
    QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 0"), QString("kept"));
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
    QCOMPARE(DbTable().clearAllData(), 0);
    for (const QString &table : db.tables()) {
        if (table == "dp_sys_config")
            continue;
        QCOMPARE(db.value("SELECT count(*) FROM " + table.toUtf8()), QString("0"));
    }
    QCOMPARE(db.column("SELECT key FROM dp_sys_config ORDER BY key"), QStringList({"account", "password"}));
    // The AUTOINCREMENT counter starts again.
    QVERIFY(db.exec("INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '10.0.0.3')"));
    QCOMPARE(db.value("SELECT id FROM dp_matrix_outputs"), QString("1"));
    QVERIFY(QFileInfo(db.path()).size() <= sizeBefore);
    QCOMPARE(db.value("PRAGMA freelist_count"), QString("0"));
}

void TstDbTable::clearAllDataWithTablesMissing()
{
    TestDatabase db(TestDatabase::Files::None);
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
    QVERIFY(db.exec("INSERT INTO dp_grid (id, name) VALUES (20, 'mine')"));
    DbTable table;
    QCOMPARE(table.clearAllData(), 0);
    QCOMPARE(table.insertDefaultGrids(), 0);
    QCOMPARE(db.column("SELECT id || ' ' || name || ' ' || grid_row || 'x' || grid_col FROM dp_grid ORDER BY id"),
             QStringList({"1 1x1 1x1", "2 1x2 1x2", "3 1x3 1x3", "4 2x2 2x2", "5 2x3 2x3", "6 2x4 2x4",
                          "7 3x3 3x3", "8 4x4 4x4"}));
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
    if (!change.isEmpty())
        QVERIFY(db.exec(change));
    const QByteArray hash = db.fileHash();
    QCOMPARE(DbTable().schemaIsCurrent({"dp_fx", "dp_fy"}, {spec(1, "dp_fx", "name")}, {spec(0, "dp_fx", "old")}),
             current);
    QCOMPARE(db.fileHash(), hash); // a look only
}

void TstDbTable::withoutDatabase()
{
    TestDatabase db(TestDatabase::Files::None);
    DbTable table;
    QCOMPARE(table.AddFields({spec(0, "dp_wall", "x")}), 0);
    QCOMPARE(table.DelFields({spec(0, "dp_wall", "id")}), 0);
    QCOMPARE(table.createTable("dp_ir", "CREATE TABLE dp_ir (id integer)"), 0);
    QCOMPARE(table.execSql("UPDATE dp_grid SET sort = 1"), 1);
    QCOMPARE(table.clearAllData(), 1);
    QCOMPARE(table.insertDefaultGrids(), 1);
    QVERIFY(!table.schemaIsCurrent({"dp_wall"}, {}, {}));
    QVERIFY(QDir(db.dir().filePath("Resources/data/database")).isEmpty());
}

QTEST_GUILESS_MAIN(TstDbTable)
#include "tst_dbtable.moc"
