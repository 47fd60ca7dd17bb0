/*
 * Pins down the schema and first rows of the two databases that TestDatabase provides, main and
 * log. Table names are compared with golden text files, column order with literal lists, and
 * defaults by inserting short rows and reading back columns that were left out. The data-driven
 * slots get their rows from the _data slot of the same name. Each check makes its own TestDatabase
 * and tests isValid() before using it, except the one that runs the sqlite3 program on the built
 * file, so no check sees another's inserts.
 */
#include <QtTest>

#include <QFile>
#include <QProcess>

#include "tests/support/testdatabase.h"

using Db = TestDatabase::Db;

namespace {

// An unreadable file gives the same empty list as an empty one, so a caller has to catch that case
// itself. Blank lines are dropped, so a newline at the end of the file adds no entry. The order of
// the lines is kept and matters, because the callers compare whole lists.
QStringList goldenLines(const QString &name)
{
    // The macro has to expand to a string literal: it is joined to "/" by literal concatenation
    // before QStringLiteral sees it.
    QFile file(QStringLiteral(TRIVANE_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Relies on each tableInfo() entry starting with the column name followed by a space, so that
// section 0 to 0 cuts out just the name. The entries keep their order, which is what
// positionalColumnOrder compares.
QStringList columnNames(TestDatabase &db, const QString &table, Db which = Db::Main)
{
    QStringList names;
    for (const QString &info : db.tableInfo(table, which))
        names << info.section(QLatin1Char(' '), 0, 0);
    return names;
}

} // namespace

// The databases the build generates from db/schema/*.sql.
class TstShippedSchema : public QObject
{
    Q_OBJECT
private slots:
    void tablesMatchGoldenList_data();
    void tablesMatchGoldenList();
    void builtFileListsTheSameTables();
    void positionalColumnOrder_data();
    void positionalColumnOrder();
    void databaseAssignsIds();
    void omittedColumnsHaveDefaults_data();
    void omittedColumnsHaveDefaults();
    void initialRows();
    void filesAreSound();
};

void TstShippedSchema::tablesMatchGoldenList_data()
{
    // The database travels as an int, which QtTest can store without further declarations, and the
    // test casts it back to Db.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("golden");
    QTest::newRow("Trivane.db") << int(Db::Main) << "trivane_tables.txt";
    QTest::newRow("Trivane_Log.db") << int(Db::Log) << "trivane_log_tables.txt";
}

void TstShippedSchema::tablesMatchGoldenList()
{
    QFETCH(int, which);
    QFETCH(QString, golden);
    TestDatabase db;
    QVERIFY(db.isValid());
    const QStringList expected = goldenLines(golden);
    // Tells an unreadable golden file apart from a real difference. Without it, an empty list
    // would even match a database that has no tables.
    QVERIFY(!expected.isEmpty());
    // List comparison depends on order, so the golden file has to name the tables in the order
    // tables() returns them.
    QCOMPARE(db.tables(Db(which)), expected);
}

void TstShippedSchema::builtFileListsTheSameTables()
{
    // The same check with the command-line program, on the file in the run folder.
    QProcess sqlite;
    // Needs a sqlite3 program that can be found on the search path. If it cannot be started,
    // waitForFinished returns false and the test fails; it is not skipped.
    sqlite.start(QStringLiteral("sqlite3"),
                 {QStringLiteral(TRIVANE_SHIPPED_DATA_DIR "/database/Trivane.db"), QStringLiteral(".tables")});
    QVERIFY(sqlite.waitForFinished(30000));
    QCOMPARE(sqlite.exitCode(), 0);
    // The .tables command prints several names to a line, padded with spaces, so the split is on
    // runs of whitespace and not on line ends.
    QStringList listed =
        QString::fromUtf8(sqlite.readAllStandardOutput()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // The printed columns run downwards, so the names come out of the split in mixed order. Only
    // this side is sorted, which means the golden file itself must be in plain QString order.
    listed.sort();
    QStringList expected = goldenLines(QStringLiteral("trivane_tables.txt"));
    expected.removeAll(QStringLiteral("sqlite_sequence")); // .tables leaves internal tables out
    QCOMPARE(listed, expected);
}

// An INSERT that names no columns fills them by position. If a column moved, such a statement
// could still succeed and put its values in the wrong places. The whole list is compared, so a
// renamed column, or one added at the end, fails here as well.
void TstShippedSchema::positionalColumnOrder_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("dp_wall_node") << int(Db::Main) << "dp_wall_node"
                                  << (QStringList{"ip",      "wall_id",   "row",        "col",        "width",
                                                 "height",  "left",      "top",        "unit_w",     "unit_h",
                                                 "edge_left", "edge_top", "edge_right", "edge_bottom"});
    QTest::newRow("dp_matrix") << int(Db::Main) << "dp_matrix"
                               << (QStringList{"id", "name", "sort", "place_id", "row", "col", "audio_mode", "protocol"});
    QTest::newRow("dp_sourcegroup") << int(Db::Main) << "dp_sourcegroup"
                                    << (QStringList{"id", "name", "parent_id", "path", "sort", "gen_time",
                                                   "update_time"});
    QTest::newRow("dp_power") << int(Db::Main) << "dp_power"
                              << (QStringList{"id",   "name", "ip",     "mouth",  "week",            "time",
                                             "mode", "sort", "status", "action", "excute_data_time"});
    QTest::newRow("dp_ir") << int(Db::Main) << "dp_ir"
                           << (QStringList{"id", "name", "carrierfrequency", "data", "sort"});
    // These 31 names serve two rows: dp_source must match all of them, and dp_temp_source a
    // leading part.
    const QStringList sourceColumns{
        "id",           "dev_id",           "name",          "type",          "ip",
        "port",         "m_multicast_ip",   "m_multicast_port", "s_multicast_ip", "s_multicast_port",
        "media_url",    "sub_media_url",    "width",         "height",        "sub_width",
        "sub_height",   "encode_type",      "fps",           "b_bframe",      "ref_frame",
        "b_audio",      "audio_type",       "audio_width",   "audio_mode",    "audio_sample_rate",
        "audio_frame_cnt", "gen_time",      "group_id",      "sort",          "b_server",
        "server_ip"};
    QTest::newRow("dp_source") << int(Db::Main) << "dp_source" << sourceColumns;
    // The first 29 names end with "sort", so the log table must lack exactly the last two,
    // b_server and server_ip. A column added in the middle of dp_source therefore has to be added
    // to dp_temp_source at the same position.
    QTest::newRow("dp_temp_source: the first 29 of dp_source")
        << int(Db::Log) << "dp_temp_source" << QStringList(sourceColumns.mid(0, 29));
    QTest::newRow("dp_op_log") << int(Db::Log) << "dp_op_log"
                               << (QStringList{"id", "userid", "type", "action", "gen_time", "client_ip"});
}

void TstShippedSchema::positionalColumnOrder()
{
    QFETCH(int, which);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(columnNames(db, table, Db(which)), columns);
}

void TstShippedSchema::databaseAssignsIds()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // The two rows of the first INSERT get ids 1 and 2, and row 2 is then deleted. Without
    // AUTOINCREMENT SQLite would take the largest remaining id plus one and hand out 2 again; with
    // it the third row gets 3.
    QVERIFY(db.exec("INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '10.0.0.1'), (1, '10.0.0.2');"
                    "DELETE FROM dp_matrix_outputs WHERE ip = '10.0.0.2';"
                    "INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '10.0.0.3');"));
    // AUTOINCREMENT: an id is never handed out twice.
    QCOMPARE(db.column("SELECT id FROM dp_matrix_outputs ORDER BY id"), QStringList({"1", "3"}));
    // The id is left out here too, so the first entry of the empty log must come out as 1.
    QVERIFY(db.exec("INSERT INTO dp_op_log (userid, type, action, gen_time, client_ip) VALUES (1, 0, 'a', 5, '')",
                    Db::Log));
    QCOMPARE(db.value("SELECT id FROM dp_op_log", Db::Log), QString("1"));
    // A new account's id expression on a table without accounts is NULL.
    QVERIFY(db.exec("DELETE FROM dp_user;"
                    "INSERT INTO dp_user (id, name, pwd, gen_time, login_time, last_login_time, login_cnt, token) "
                    "VALUES (1 + (select max(id) from dp_user), 'u', 'p', 't', NULL, NULL, 0, '');"));
    // With dp_user empty, max(id) is NULL and 1 + NULL is NULL as well. An integer primary key
    // takes NULL as a request for a new id, which gives 1. The two login columns must accept NULL,
    // which rows() reports as the text "NULL".
    QCOMPARE(db.rows("SELECT id, login_time, last_login_time, login_cnt FROM dp_user"),
             (QList<QStringList>{{"1", "NULL", "NULL", "0"}}));
}

// Each insert names only some columns, and the select reads others that it left out. As rows()
// reports NULL as "NULL", an expected "" means a stored empty string, so a column that lost its
// default would fail here.
void TstShippedSchema::omittedColumnsHaveDefaults_data()
{
    QTest::addColumn<QByteArray>("insert");
    QTest::addColumn<QByteArray>("select");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("wall without kvm_mode and edges")
        << QByteArray("INSERT INTO dp_wall (id, name) VALUES (3, 'w')")
        << QByteArray("SELECT kvm_mode, edge_left, edge_bottom, pic_path FROM dp_wall WHERE id = 3")
        << (QStringList{"0", "0", "0", ""});
    QTest::newRow("layout window without stream server")
        << QByteArray("INSERT INTO dp_wall_layout_window (id, wall_id) VALUES (1, 1)")
        << QByteArray("SELECT protocol, b_server, server_ip FROM dp_wall_layout_window")
        << (QStringList{"0", "0", ""});
    // Not all defaults are zero or empty: win_id starts at -1 and volume at 100.
    QTest::newRow("matrix audio state as created")
        << QByteArray("INSERT INTO dp_matrix_audiostate (wall_id, ip) VALUES (1, '10.0.0.1')")
        << QByteArray("SELECT win_id, volume, status, protocol, server_ip FROM dp_matrix_audiostate")
        << (QStringList{"-1", "100", "0", "0", ""});
    // Two inserts run as one string, and the two scalar subqueries put both results into a single
    // row, since only the first row is compared.
    QTest::newRow("scene and plan sort and status")
        << QByteArray("INSERT INTO dp_matrix_scene (id, name, user_id, wall_id) VALUES (1, 's', 0, 1);"
                      "INSERT INTO dp_matrix_plan (id, name, user_id, wall_id) VALUES (1, 'p', 0, 1)")
        << QByteArray("SELECT (SELECT sort FROM dp_matrix_scene), (SELECT status FROM dp_matrix_plan)")
        << (QStringList{"0", "0"});
    QTest::newRow("matrix output bound with few columns")
        << QByteArray("INSERT INTO dp_matrix_outputs (wall_id, ip, channel, sort, grid_mode_name, audio_mode, "
                      "protocol) VALUES (1, '10.0.0.9', 0, 0, '', 0, 0)")
        << QByteArray("SELECT grid_tw, rotation, pic_path, client_pic_path, kvm_mode FROM dp_matrix_outputs")
        << (QStringList{"0", "0", "", "", "0"});
    // This row and the next mirror each other: one insert gives only the address and the other
    // only the position, and each must find usable defaults for the other's columns.
    QTest::newRow("source extension by addIp")
        << QByteArray("INSERT INTO dp_source_extension (id, rel_ip) VALUES ('a', '10.0.0.5')")
        << QByteArray("SELECT rel_pos_x, rel_pos_y, rel_mode, rel_ip FROM dp_source_extension")
        << (QStringList{"0", "0", "0", "10.0.0.5"});
    QTest::newRow("source extension by add")
        << QByteArray("INSERT INTO dp_source_extension (id, rel_pos_x, rel_pos_y) VALUES ('a', 1, 2)")
        << QByteArray("SELECT rel_mode, rel_ip FROM dp_source_extension") << (QStringList{"0", ""});
    QTest::newRow("source group without path")
        << QByteArray("INSERT INTO dp_sourcegroup (id, name, parent_id, sort, gen_time) VALUES (1, 'g', 0, 0, 9)")
        << QByteArray("SELECT path, update_time FROM dp_sourcegroup") << (QStringList{"", "0"});
    // The row default is 10 while the col default is 0, so a cell inserted without a position does
    // not land on (0, 0).
    QTest::newRow("splicing cell keeps its stated defaults")
        << QByteArray("INSERT INTO dp_source_splicing (source_id, sub_source_id) VALUES ('a', '')")
        << QByteArray("SELECT row, col, width, height FROM dp_source_splicing")
        << (QStringList{"10", "0", "3840", "2160"});
    QTest::newRow("infrared code")
        << QByteArray("INSERT INTO dp_ir (id) VALUES (1)")
        << QByteArray("SELECT name, carrierfrequency, data, sort FROM dp_ir") << (QStringList{"", "38000", "", "0"});
}

void TstShippedSchema::omittedColumnsHaveDefaults()
{
    QFETCH(QByteArray, insert);
    QFETCH(QByteArray, select);
    QFETCH(QStringList, expected);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(insert));
    // value(0) yields an empty list when the select finds nothing, so a missing row shows up as a
    // failed comparison and not as an access out of range.
    QCOMPARE(db.rows(select).value(0), expected);
}

void TstShippedSchema::initialRows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // The administrator exists as user 0, with no password anybody can match.
    QCOMPARE(db.rows("SELECT id, name, pwd FROM dp_user"), (QList<QStringList>{{"0", "admin", ""}}));
    // Names and sizes must agree: id 5 is "2x3" with grid_row 2 and grid_col 3. The whole table is
    // compared, so an additional grid row fails too, and the ORDER BY keeps the result independent
    // of storage order.
    QCOMPARE(db.rows("SELECT id, name, grid_standard, grid_row, grid_col, grid_mode, grid_tw, grid_th, sort, "
                     "wall_type FROM dp_grid ORDER BY id"),
             (QList<QStringList>{{"1", "1x1", "1", "1", "1", "0", "3840", "2160", "0", "0"},
                                 {"2", "1x2", "1", "1", "2", "0", "3840", "2160", "0", "0"},
                                 {"3", "1x3", "1", "1", "3", "0", "3840", "2160", "0", "0"},
                                 {"4", "2x2", "1", "2", "2", "0", "3840", "2160", "0", "0"},
                                 {"5", "2x3", "1", "2", "3", "0", "3840", "2160", "0", "0"},
                                 {"6", "2x4", "1", "2", "4", "0", "3840", "2160", "0", "0"},
                                 {"7", "3x3", "1", "3", "3", "0", "3840", "2160", "0", "0"},
                                 {"8", "4x4", "1", "4", "4", "0", "3840", "2160", "0", "0"}}));
    QCOMPARE(db.rows("SELECT name, key, value FROM dp_sys_config"),
             (QList<QStringList>{{"sys_setting", "init_grid", "1"}}));
    // The log has to ship without entries; databaseAssignsIds also counts on that when it expects
    // the first id to be 1.
    QCOMPARE(db.value("SELECT count(*) FROM dp_op_log", Db::Log), QString("0"));
}

void TstShippedSchema::filesAreSound()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(db.value("PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(db.value("PRAGMA integrity_check", Db::Log), QString("ok"));
    // No constraint of the shipped schema makes a peer's replayed INSERT fail
    // on a duplicate link: the only explicit indexes are plain lookups of the
    // source table's additions.
    QCOMPARE(db.column("SELECT name || ' ' || tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                       "ORDER BY name"),
             QStringList({"idx_place_source_source dp_place_source", "idx_source_multicast dp_source",
                          "idx_user_source_source dp_user_source"}));
    // The sql column holds the text of the CREATE statements, so this finds the clauses wherever a
    // table declares them. LIKE ignores the case of ASCII letters, and a column or comment
    // containing either word would be counted as well.
    QCOMPARE(db.value("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%UNIQUE%' OR sql LIKE '%REFERENCES%'"),
             QString("0"));
    // A trigger would give plain INSERT, UPDATE and DELETE statements effects that their own text
    // does not show.
    QCOMPARE(db.value("SELECT count(*) FROM sqlite_master WHERE type IN ('view', 'trigger')"), QString("0"));
}

// The guiless variant creates a QCoreApplication, so no display is needed. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstShippedSchema)
#include "tst_shippedschema.moc"
