/*
 * Tests WallTable, which stores a display wall together with its grid of cells, default audio rows
 * and user links, and which deletes and updates them again. The wall() helper builds a record, a
 * test passes it through the table, and the rows are then checked by SQL or field by field through
 * fields(). Several tests install a trigger that aborts one statement and expect the whole
 * operation to be undone. The codes are 0 for success, 1 without a database, 4 for a refused
 * write, 7 for a bad argument and 8 for nothing found.
 */
#include <QtTest>

#include <cstring>

#include "db/recordfield.h"
#include "db/walltable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::WallInfo;
using SQLiteDB::WallTable;

namespace {

// The fields without a parameter, such as place_id and sort, are zero. Tests that need them set
// them afterwards.
WallInfo wall(int id, int rows, int cols, int unitw, int unith, int ledw, int ledh)
{
    WallInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = id;
    SQLiteDB::setField(info.name, "wall " + QByteArray::number(id));
    info.rows = rows;
    info.cols = cols;
    info.unitw = unitw;
    info.unith = unith;
    info.ledw = ledw;
    info.ledh = ledh;
    return info;
}

// Every field, so that a comparison names the one that differs.
QStringList fields(const WallInfo &w)
{
    // A field added to WallInfo has to be added here as well, or readersFillEveryField would pass
    // without looking at it.
    return {QString("id=%1").arg(w.id), QString("name=%1").arg(w.name), QString("sort=%1").arg(w.sort),
            QString("screen_type=%1").arg(w.screen_type), QString("layout_split_mode=%1").arg(w.layout_split_mode),
            QString("rows=%1").arg(w.rows), QString("cols=%1").arg(w.cols), QString("unitw=%1").arg(w.unitw),
            QString("unith=%1").arg(w.unith), QString("hz=%1").arg(w.hz), QString("ledw=%1").arg(w.ledw),
            QString("ledh=%1").arg(w.ledh), QString("timing=%1").arg(w.timing),
            QString("place_id=%1").arg(w.place_id), QString("grid_standard=%1").arg(w.grid_standard),
            QString("grid_row=%1").arg(w.grid_row), QString("grid_col=%1").arg(w.grid_col),
            QString("grid_mode=%1").arg(w.grid_mode), QString("grid_tw=%1").arg(w.grid_tw),
            QString("grid_th=%1").arg(w.grid_th), QString("audio_mode=%1").arg(w.audio_mode),
            QString("node_type=%1").arg(w.node_type), QString("protocol=%1").arg(w.protocol),
            QString("node_r_level=%1").arg(w.node_r_level), QString("open_protocol=%1").arg(w.open_protocol),
            QString("rotation=%1").arg(w.rotation), QString("pic_mode=%1").arg(w.pic_mode),
            QString("pic_path=%1").arg(w.pic_path), QString("client_pic_path=%1").arg(w.client_pic_path),
            QString("free_open_mode=%1").arg(w.free_open_mode), QString("overlay_mode=%1").arg(w.overlay_mode),
            QString("kvm_mode=%1").arg(w.kvm_mode), QString("edge_left=%1").arg(w.edge_left),
            QString("edge_top=%1").arg(w.edge_top), QString("edge_right=%1").arg(w.edge_right),
            QString("edge_bottom=%1").arg(w.edge_bottom)};
}

// The tables the delete cascade empties, and some that it must leave alone.
const QStringList kCascadeTables = {
    "dp_user_wall", "dp_wall_scene", "dp_wall_scene_window", "dp_wall_scene_audiostate", "dp_wall_window",
    "dp_wall_node", "dp_wall_audio_node", "dp_wall_grid", "dp_wallpic", "dp_wall_audiostate", "dp_wall_plan_scene",
    "dp_wall_layout_window", "dp_wall_layout_audiostate", "dp_wall_plan", "dp_wall_osd",
};
// Rows for a deleted wall stay behind in these tables; deleteOneEmptiesTheCascadeTablesOnly pins
// that down.
const QStringList kKeptTables = {"dp_wall_osd_mark", "dp_wall_hide_window", "dp_wall_hide_audiostate",
                                 "dp_wall_layout"};

// Tied to wall 3, so the tests that use it must insert their wall under that id.
const QByteArray kCells("SELECT row, col, width, height, left, top, ip, unit_w, unit_h FROM dp_wall_node "
                        "WHERE wall_id = 3 ORDER BY row, col");

} // namespace

// Each slot sets up its own database, so the tests do not depend on one another or on their order.
class TstWallTable : public QObject
{
    Q_OBJECT
private slots:
    void insertOneBuildsCellsAudioAndLink();
    void reinsertReplacesCellsAndKeepsLinks();
    void insertWithoutAdminLinksNobody();
    void failedInsertKeepsTheOldWall();
    void deleteOneEmptiesTheCascadeTablesOnly();
    void refusedDeleteKeepsTheWall();
    void readersFillEveryField_data();
    void readersFillEveryField();
    void getOneOfAbsentWall();
    void updatesWriteTheirColumns();
    void failedUpdateIsReported();
    void updateProtocolReachesTheWallsRows();
    void checkPlaceBind();
    void withoutDatabase();
};

void TstWallTable::insertOneBuildsCellsAudioAndLink()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Two rows of three 1920x1080 units on a total of 5000x2000. The last column is 5000 - 2 *
    // 1920 = 1160 wide and the last row 2000 - 1080 = 920 high.
    const WallInfo w = wall(3, 2, 3, 1920, 1080, 5000, 2000);
    QCOMPARE(WallTable().insertOne(&w), 0);
    // The last column and row take what remains of the total size.
    const QList<QStringList> expected = {
        {"0", "0", "1920", "1080", "0", "0", "", "1920", "1080"},
        {"0", "1", "1920", "1080", "1920", "0", "", "1920", "1080"},
        {"0", "2", "1160", "1080", "3840", "0", "", "1920", "1080"},
        {"1", "0", "1920", "920", "0", "1080", "", "1920", "1080"},
        {"1", "1", "1920", "920", "1920", "1080", "", "1920", "1080"},
        {"1", "2", "1160", "920", "3840", "1080", "", "1920", "1080"},
    };
    // The cut cells still carry the full unit size of 1920x1080 in unit_w and unit_h, and no cell
    // has an address yet.
    QCOMPARE(db.rows(kCells), expected);
    const QByteArray audio("SELECT ip, win_id, volume, mute, delay, status, source_id, source_url, protocol, "
                           "b_server, server_ip FROM ");
    // A new wall gets one output row without an address or a window: win_id is -1 and volume 100.
    // The live and the layout table get the same defaults.
    const QList<QStringList> defaultAudio = {{"", "-1", "100", "0", "0", "0", "", "", "0", "0", ""}};
    QCOMPARE(db.rows(audio + "dp_wall_audiostate WHERE wall_id = 3"), defaultAudio);
    QCOMPARE(db.rows(audio + "dp_wall_layout_audiostate WHERE wall_id = 3"), defaultAudio);
    // The administrator of the shipped file is user 0.
    QCOMPARE(db.rows("SELECT user_id FROM dp_user_wall WHERE wall_id = 3"), (QList<QStringList>{{"0"}}));
    // The helper sets no gen_time, so the value comes from insertOne; a lower bound is checked,
    // not an exact time.
    QVERIFY(db.value("SELECT gen_time FROM dp_wall WHERE id = 3").toLongLong() > 1600000000);
}

// Inserting a wall whose id is already stored acts as a replacement: what is derived from the
// shape is rebuilt, who may use the wall is kept.
void TstWallTable::reinsertReplacesCellsAndKeepsLinks()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallTable table;
    WallInfo w = wall(3, 2, 3, 1920, 1080, 5000, 2000);
    QCOMPARE(table.insertOne(&w), 0);
    // A second user is linked between the two inserts. Clearing the links and adding just the
    // administrator again would lose user 7.
    QVERIFY(db.exec("INSERT INTO dp_user (id, name) VALUES (7, 'op');"
                    "INSERT INTO dp_user_wall (user_id, wall_id) VALUES (7, 3);"));
    QCOMPARE(table.insertOne(&w), 0);
    // Cells and audio rows that were added without removing the old ones would count 12 and 2
    // here.
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_node WHERE wall_id = 3"), QString("6"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_audiostate WHERE wall_id = 3"), QString("1"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_layout_audiostate WHERE wall_id = 3"), QString("1"));
    QCOMPARE(db.column("SELECT user_id FROM dp_user_wall WHERE wall_id = 3 ORDER BY user_id"),
             (QStringList{"0", "7"}));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall"), QString("1"));
    // A new shape replaces the cells.
    w = wall(3, 1, 2, 960, 540, 1920, 540);
    QCOMPARE(table.insertOne(&w), 0);
    // Two cells are left of the six. The last is 1920 - 960 = 960 wide, so nothing is cut this
    // time.
    QCOMPARE(db.rows(kCells), (QList<QStringList>{{"0", "0", "960", "540", "0", "0", "", "960", "540"},
                                                  {"0", "1", "960", "540", "960", "0", "", "960", "540"}}));
}

void TstWallTable::insertWithoutAdminLinksNobody()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Without users there is no administrator to link the wall to, and insertOne must still
    // succeed.
    QVERIFY(db.exec("DELETE FROM dp_user"));
    WallInfo w = wall(4, 1, 1, 1920, 1080, 1920, 1080);
    w.place_id = 2;
    QCOMPARE(WallTable().insertOne(&w), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_user_wall"), QString("0"));
    QVector<WallInfo> list;
    // The wall does lie in place 2, so it is the missing link to user 0 that hides it.
    QCOMPARE(WallTable().getList(2, list, 0), 8);
    QVERIFY(list.isEmpty());
}

void TstWallTable::failedInsertKeepsTheOldWall()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallTable table;
    WallInfo w = wall(3, 2, 3, 1920, 1080, 5000, 2000);
    QCOMPARE(table.insertOne(&w), 0);
    const QList<QStringList> before = db.rows("SELECT * FROM dp_wall");
    const QList<QStringList> cellsBefore = db.rows(kCells);
    // The trigger sits on a dependent table, not on dp_wall, so the new wall row and cells can
    // already be written when it fires.
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE INSERT ON dp_wall_layout_audiostate BEGIN "
                    "SELECT RAISE(ABORT, 'refused'); END"));
    // The shape and the name both differ from the stored wall, so anything left over from the
    // failed insert would show.
    w = wall(3, 1, 1, 100, 100, 100, 100);
    SQLiteDB::setField(w.name, "renamed");
    QCOMPARE(table.insertOne(&w), 4);
    QCOMPARE(db.rows("SELECT * FROM dp_wall"), before);
    QCOMPARE(db.rows(kCells), cellsBefore);
    // An invalid record is refused before anything is written.
    std::memset(w.name, 'x', sizeof w.name);
    // The name now fills its array without a terminating zero. The trigger is still in place, so
    // getting 7 instead of 4 shows that the record is checked before the writes.
    QCOMPARE(table.insertOne(&w), 7);
    QCOMPARE(table.insertOne(nullptr), 7);
}

void TstWallTable::deleteOneEmptiesTheCascadeTablesOnly()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_wall (id, name) VALUES (5, 'a'), (6, 'b')"));
    // Wall 5 has two rows per table with wall 6 between them, which catches a delete that stops
    // after one row as well as one that ignores the wall.
    for (const QString &table : kCascadeTables + kKeptTables)
        QVERIFY(db.exec("INSERT INTO " + table.toUtf8() + " (wall_id) VALUES (5), (6), (5)"));
    QCOMPARE(WallTable().deleteOne(5), 0);
    for (const QString &table : kCascadeTables) {
        QCOMPARE(db.column("SELECT wall_id FROM " + table.toUtf8()), QStringList{"6"});
    }
    for (const QString &table : kKeptTables)
        QCOMPARE(db.column("SELECT wall_id FROM " + table.toUtf8()), (QStringList{"5", "6", "5"}));
    QCOMPARE(db.column("SELECT id FROM dp_wall"), QStringList{"6"});
}

// The column holds the name of the reader, which the test turns into the call.
void TstWallTable::readersFillEveryField_data()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("getAll") << "getAll";
    QTest::newRow("getList") << "getList";
    QTest::newRow("getOne") << "getOne";
}

// Fills a row with values that mostly count up along the column list, so two swapped columns give
// a visible difference.
void TstWallTable::readersFillEveryField()
{
    QFETCH(QString, reader);
    TestDatabase db;
    QVERIFY(db.isValid());
    // Every column a value of its own.
    QVERIFY(db.exec("INSERT INTO dp_wall (id, name, sort, screen_type, layout_split_mode, rows, cols, unitw, unith, "
                    "hz, ledw, ledh, timing, place_id, grid_standard, grid_row, grid_col, grid_mode, grid_tw, "
                    "grid_th, audio_mode, node_type, protocol, node_r_level, open_protocol, rotation, pic_mode, "
                    "pic_path, client_pic_path, free_open_mode, overlay_mode, kvm_mode, edge_left, edge_top, "
                    "edge_right, edge_bottom) VALUES (9, 'it''s \"9\"', 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
                    "15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 'p.png', 'c.png', 27, 28, 29, 30, 31, 32, 33);"
                    "INSERT INTO dp_user_wall (user_id, wall_id) VALUES (1, 9)"));
    // The helper's arguments follow the numbers in the insert: rows 5, columns 6, unit 7x8 and,
    // after hz with 9, LED size 10x11.
    WallInfo expected = wall(9, 5, 6, 7, 8, 10, 11);
    SQLiteDB::setField(expected.name, "it's \"9\"");
    expected.sort = 2;
    expected.screen_type = 3;
    expected.layout_split_mode = 4;
    expected.hz = 9;
    expected.timing = 12;
    expected.place_id = 13;
    // Listed in the column order of the insert, because the loop below hands out consecutive
    // values: grid_standard gets 14 and pic_mode, the thirteenth, 26.
    int *const ints[] = {&expected.grid_standard, &expected.grid_row, &expected.grid_col, &expected.grid_mode,
                         &expected.grid_tw, &expected.grid_th, &expected.audio_mode, &expected.node_type,
                         &expected.protocol, &expected.node_r_level, &expected.open_protocol, &expected.rotation,
                         &expected.pic_mode};
    int value = 14;
    for (int *field : ints)
        *field = value++;
    SQLiteDB::setField(expected.pic_path, "p.png");
    SQLiteDB::setField(expected.client_pic_path, "c.png");
    expected.free_open_mode = 27;
    expected.overlay_mode = 28;
    expected.kvm_mode = 29;
    expected.edge_left = 30;
    expected.edge_top = 31;
    expected.edge_right = 32;
    expected.edge_bottom = 33;

    WallTable table;
    WallInfo read;
    // A field that getOne failed to write would keep this fill, which matches none of the expected
    // values.
    std::memset(&read, 0x55, sizeof read);
    if (reader == "getOne") {
        QCOMPARE(table.getOne(9, &read), 0);
    } else {
        QVector<WallInfo> list;
        // getList takes the place, 13 in the row, and the user, 1 in the link inserted above;
        // without that link the wall would not be listed.
        QCOMPARE(reader == "getAll" ? table.getAll(list) : table.getList(13, list, 1), 0);
        QCOMPARE(list.size(), 1);
        read = list.first();
    }
    QCOMPARE(fields(read), fields(expected));
}

void TstWallTable::getOneOfAbsentWall()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallInfo info = wall(77, 1, 1, 1, 1, 1, 1);
    QCOMPARE(WallTable().getOne(2, &info), 8);
    // When nothing is found, the caller's record keeps its old contents, so the result code must
    // be checked before the record is used.
    QCOMPARE(info.id, 77);
    QCOMPARE(WallTable().getOne(2, nullptr), 7);
    QVector<WallInfo> list;
    // An empty wall table gives 8, unlike WallNodeTable's readers, for which an empty result is a
    // success.
    QCOMPARE(WallTable().getAll(list), 8);
}

// The updates write mostly different numbers, so a value that lands in the wrong column shows up
// in the single select at the end.
void TstWallTable::updatesWriteTheirColumns()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_wall (id, name) VALUES (5, 'a'), (6, 'b')"));
    WallTable t;
    QCOMPARE(t.updatePic(5, "pic'1", "client\"1"), 0);
    QCOMPARE(t.updateAudioMode(5, 2), 0);
    QCOMPARE(t.updateEdge(5, 1, 2, 3, 4), 0);
    QCOMPARE(t.updateFreeOpenMode(5, 5), 0);
    // The arguments are standard, mode, row, column and then the total size: mode comes before row
    // and column, unlike the order of the fields in WallInfo.
    QCOMPARE(t.updateGrid(5, 1, 2, 3, 4, 3840, 2160), 0);
    QCOMPARE(t.updateKvmMode(5, 6), 0);
    // Characters outside ASCII and quotes have to come back as they were stored.
    QCOMPARE(t.updateWallName(5, "名字 'x'"), 0);
    QCOMPARE(t.updateNodeRLevel(5, 7), 0);
    QCOMPARE(t.updateOverlayMode(5, 8), 0);
    QCOMPARE(t.updatePlace(5, 14), 0);
    QCOMPARE(t.updateRowCol(5, 9, 10), 0);
    QCOMPARE(t.updateSort(5, 11), 0);
    QCOMPARE(t.updateLedSize(5, 12, 13), 0);
    const QByteArray select("SELECT pic_path, client_pic_path, audio_mode, edge_left, edge_top, edge_right, "
                            "edge_bottom, free_open_mode, grid_standard, grid_mode, grid_row, grid_col, grid_tw, "
                            "grid_th, kvm_mode, name, node_r_level, overlay_mode, rows, cols, sort, ledw, ledh, place_id "
                            "FROM dp_wall WHERE id = ?1");
    QCOMPARE(db.rows(select, {5}),
             (QList<QStringList>{{"pic'1", "client\"1", "2", "1", "2", "3", "4", "5", "1", "2", "3", "4", "3840",
                                  "2160", "6", "名字 'x'", "7", "8", "9", "10", "11", "12", "13", "14"}}));
    QCOMPARE(t.deletePic(5), 0);
    QCOMPARE(db.rows("SELECT pic_path, client_pic_path FROM dp_wall WHERE id = 5"), (QList<QStringList>{{"", ""}}));
    // The updates name wall 5, and wall 6 must not change along with it.
    QCOMPARE(db.value("SELECT name FROM dp_wall WHERE id = 6"), QString("b"));
    QCOMPARE(t.updatePic(5, nullptr, ""), 7);
}

void TstWallTable::failedUpdateIsReported()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // The trigger refuses every update of dp_wall and leaves other tables writable, which matters
    // for updateProtocol below.
    QVERIFY(db.exec("INSERT INTO dp_wall (id, name) VALUES (5, 'a');"
                    "CREATE TRIGGER fail BEFORE UPDATE ON dp_wall BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    WallTable t;
    QCOMPARE(t.updateWallName(5, "b"), 4);
    QCOMPARE(t.updateSort(5, 1), 4);
    QCOMPARE(t.updateRowCol(5, 1, 1), 4);
    QCOMPARE(db.value("SELECT name FROM dp_wall"), QString("a"));
    // The wall's own row refused: its dependent rows keep their protocol too.
    QVERIFY(db.exec("INSERT INTO dp_wall_window (wall_id, protocol) VALUES (5, 0)"));
    // updateProtocol writes to several tables. A window row already switched to 1 would disagree
    // with its wall, so the refusal has to undo it.
    QCOMPARE(t.updateProtocol(5, 1), 4);
    QCOMPARE(db.value("SELECT protocol FROM dp_wall_window"), QString("0"));
}

void TstWallTable::refusedDeleteKeepsTheWall()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // The refusal comes at the wall's own row. Whatever was deleted from the dependent tables by
    // then, here the cell with its address, must return.
    QVERIFY(db.exec("INSERT INTO dp_wall (id, name) VALUES (5, 'a');"
                    "INSERT INTO dp_wall_node (wall_id, ip) VALUES (5, '127.0.0.2');"
                    "CREATE TRIGGER fail BEFORE DELETE ON dp_wall BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QCOMPARE(WallTable().deleteOne(5), 4);
    QCOMPARE(db.column("SELECT id FROM dp_wall"), QStringList{"5"});
    QCOMPARE(db.column("SELECT ip FROM dp_wall_node"), QStringList{"127.0.0.2"});
}

void TstWallTable::updateProtocolReachesTheWallsRows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Live, scene and layout rows each store a protocol of their own, so a change on the wall has
    // to be carried into all six tables.
    const QStringList tables = {"dp_wall_window", "dp_wall_audiostate", "dp_wall_scene_window",
                                "dp_wall_scene_audiostate", "dp_wall_layout_window", "dp_wall_layout_audiostate"};
    QVERIFY(db.exec("INSERT INTO dp_wall (id) VALUES (5), (6)"));
    for (const QString &table : tables)
        QVERIFY(db.exec("INSERT INTO " + table.toUtf8() + " (wall_id, protocol) VALUES (5, 0), (6, 0)"));
    QCOMPARE(WallTable().updateProtocol(5, 1), 0);
    QCOMPARE(db.column("SELECT protocol FROM dp_wall ORDER BY id"), (QStringList{"1", "0"}));
    // The first value belongs to wall 5 and becomes 1, the second to wall 6 and stays 0.
    for (const QString &table : tables)
        QCOMPARE(db.column("SELECT protocol FROM " + table.toUtf8() + " ORDER BY wall_id"), (QStringList{"1", "0"}));
}

// The code reads like an error code: 0 means that at least one wall uses the place, 8 that none
// does.
void TstWallTable::checkPlaceBind()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_wall (id, place_id) VALUES (5, 0), (6, 3)"));
    QCOMPARE(WallTable().checkPlaceBind(3), 0);
    // Place 0 is looked up like any other and counts as used because wall 5 has it.
    QCOMPARE(WallTable().checkPlaceBind(0), 0);
    QCOMPARE(WallTable().checkPlaceBind(4), 8);
}

void TstWallTable::withoutDatabase()
{
    // No database files are created, yet the fixture itself must still report that it is valid.
    TestDatabase db(TestDatabase::Files::None);
    QVERIFY(db.isValid());
    WallTable t;
    const WallInfo w = wall(1, 1, 1, 1, 1, 1, 1);
    QVector<WallInfo> list;
    // Reads, writes and checks alike give 1 here, which keeps a missing database apart from a
    // refused write, 4, and an empty result, 8.
    QCOMPARE(t.insertOne(&w), 1);
    QCOMPARE(t.getAll(list), 1);
    QCOMPARE(t.deleteOne(1), 1);
    QCOMPARE(t.updateSort(1, 1), 1);
    QCOMPARE(t.checkPlaceBind(0), 1);
}

QTEST_GUILESS_MAIN(TstWallTable)
#include "tst_walltable.moc"
