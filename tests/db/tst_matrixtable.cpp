/*
 * Tests matrices, the outputs bound to them and the grid rectangles of an output, with a new
 * SQLite database in each slot. matrix() and output() build records with distinct numbers, and the
 * describe functions turn records into text, so a reader that drops or swaps a column is caught.
 * Deleting a matrix or changing its protocol reaches into many child tables, so those tests give a
 * second matrix the same rows and check that they stay. Binding an output also creates its audio
 * state. Codes are 0 for success, 4 for a failed write, 7 for unusable input and 8 for nothing
 * found.
 */
#include <QtTest>

#include <cstring>

#include "db/matrixgridtable.h"
#include "db/matrixoutputtable.h"
#include "db/matrixtable.h"
#include "db/recordfield.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::MatrixGridInfo;
using SQLiteDB::MatrixGridTable;
using SQLiteDB::MatrixInfo;
using SQLiteDB::MatrixOutputInfo;
using SQLiteDB::MatrixOutputTable;
using SQLiteDB::MatrixTable;

namespace {

// The numbers 2 to 7 all differ, so a swapped column shows. The place, 5, is also what the tests
// pass to getList, so the two must change together.
MatrixInfo matrix(int id, const QByteArray &name)
{
    MatrixInfo m;
    std::memset(&m, 0, sizeof m);
    m.id = id;
    SQLiteDB::setField(m.name, name);
    m.sort = 2;
    m.row = 3;
    m.col = 4;
    m.place_id = 5;
    m.audio_mode = 6;
    m.protocol = 7;
    return m;
}

// matrix(9, "m") gives "9 'm' sort2 3x4 place5 audio6 protocol7". A field that is not printed here
// is not compared by the tests that use this text.
QString describe(const MatrixInfo &m)
{
    return QString("%1 '%2' sort%3 %4x%5 place%6 audio%7 protocol%8")
        .arg(m.id)
        .arg(m.name)
        .arg(m.sort)
        .arg(m.row)
        .arg(m.col)
        .arg(m.place_id)
        .arg(m.audio_mode)
        .arg(m.protocol);
}

// Sets what bindingAnAddressTwice reads back from dp_matrix_outputs, including quotes in the grid
// name; the memset leaves the rest zero.
MatrixOutputInfo output(int matrixId, const QByteArray &ip)
{
    MatrixOutputInfo o;
    std::memset(&o, 0, sizeof o);
    o.wall_id = matrixId;
    SQLiteDB::setField(o.ip, ip);
    o.channel = 1;
    o.sort = 2;
    SQLiteDB::setField(o.grid_mode_name, "2x2 'a'");
    o.audio_mode = 3;
    o.protocol = 4;
    return o;
}

// Returns one "name=value" string for each field instead of one long line, so a failed QCOMPARE
// points at the first field that differs.
QStringList describe(const MatrixOutputInfo &o)
{
    return {QString("id=%1").arg(o.id), QString("wall_id=%1").arg(o.wall_id), QString("channel=%1").arg(o.channel),
            QString("ip=%1").arg(o.ip), QString("name=%1").arg(o.name), QString("sort=%1").arg(o.sort),
            QString("grid_mode_name=%1").arg(o.grid_mode_name), QString("grid_standard=%1").arg(o.grid_standard),
            QString("grid_row=%1").arg(o.grid_row), QString("grid_col=%1").arg(o.grid_col),
            QString("grid_mode=%1").arg(o.grid_mode), QString("width=%1").arg(o.width),
            QString("height=%1").arg(o.height), QString("grid_tw=%1").arg(o.grid_tw),
            QString("grid_th=%1").arg(o.grid_th), QString("audio_mode=%1").arg(o.audio_mode),
            QString("protocol=%1").arg(o.protocol), QString("open_protocol=%1").arg(o.open_protocol),
            QString("rotation=%1").arg(o.rotation), QString("pic_path=%1").arg(o.pic_path),
            QString("client_pic_path=%1").arg(o.client_pic_path), QString("dev_model=%1").arg(o.dev_model),
            QString("state=%1").arg(o.state), QString("hz=%1").arg(o.hz),
            QString("free_open_mode=%1").arg(o.free_open_mode), QString("overlay_mode=%1").arg(o.overlay_mode),
            QString("kvm_mode=%1").arg(o.kvm_mode)};
}

// Child tables whose rows for a matrix must go when deleteOne removes it. The test fills them with
// nothing but a wall_id, so a table added here needs that column and must accept a row with the
// others left at their defaults.
const QStringList kCascadeTables = {
    "dp_user_matrix", "dp_matrix_scene", "dp_matrix_scene_window", "dp_matrix_scene_audiostate",
    "dp_matrix_window", "dp_matrix_outputs", "dp_matrix_outputs_grid", "dp_matrix_audiostate",
    "dp_matrix_layout_window", "dp_matrix_layout_audiostate", "dp_matrix_plan_scene", "dp_matrix_plan",
    "dp_matrix_output_osd", "dp_matrix_hide_window", "dp_matrix_hide_audiostate",
};
// A matrix that reuses the id must not inherit hidden windows, so the hide
// copies go with the matrix.
const QStringList kKeptTables = {"dp_matrix_output_osd_mark", "dp_matrix_layout"};

} // namespace

class TstMatrixTable : public QObject
{
    Q_OBJECT
private slots:
    void readersFillEveryField_data();
    void readersFillEveryField();
    void readersFollowColumnNames();
    void insertReplacesAndKeepsOtherLinks();
    void updates();
    void deleteOneEmptiesTheCascadeTablesOnly();
    void updateProtocolLeavesTheOutputs();
    void bindingAnAddressTwice();
    void outputReadersFillEveryField();
    void outputUpdatesAndUnbinding();
    void gridRectanglesUseTheOutputGiven();
};

// Qt Test pairs this with the slot of the same name without _data and runs that slot once for each
// row. The column name must match the QFETCH there.
void TstMatrixTable::readersFillEveryField_data()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("getAll") << "getAll";
    QTest::newRow("getList") << "getList";
    QTest::newRow("getOne") << "getOne";
}

void TstMatrixTable::readersFillEveryField()
{
    QFETCH(QString, reader);
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixTable table;
    const MatrixInfo m = matrix(9, "it's \"m\"");
    QCOMPARE(table.insertOne(&m), 0);
    MatrixInfo read;
    // Filled with 0x55 instead of zero, so a field that getOne skips holds a wrong number,
    // 1431655765 for a four-byte int, and not a plausible 0. The list readers do not use this
    // filling: the whole record is overwritten from the list.
    std::memset(&read, 0x55, sizeof read);
    if (reader == "getOne") {
        QCOMPARE(table.getOne(9, &read), 0);
    } else {
        QVector<MatrixInfo> list;
        // insertOne links the administrator, user 0.
        QCOMPARE(reader == "getAll" ? table.getAll(list) : table.getList(5, list, 0), 0);
        QCOMPARE(list.size(), 1);
        read = list.first();
    }
    QCOMPARE(describe(read), describe(m));
}

void TstMatrixTable::readersFollowColumnNames()
{
    // A file whose dp_matrix holds its columns in another order.
    TestDatabase db;
    QVERIFY(db.isValid());
    // The first column is now protocol, so a reader going by position would take 7 for the id. The
    // inserted values are those of matrix(9, "m"), which gives the expected text.
    QVERIFY(db.exec("DROP TABLE dp_matrix;"
                    "CREATE TABLE dp_matrix (protocol integer, col integer, row integer, audio_mode integer, "
                    "place_id integer, sort integer, name text, id integer PRIMARY KEY);"
                    "INSERT INTO dp_matrix (id, name, sort, place_id, row, col, audio_mode, protocol) "
                    "VALUES (9, 'm', 2, 5, 3, 4, 6, 7);"
                    "INSERT INTO dp_user_matrix (user_id, wall_id) VALUES (1, 9)"));
    const QString expected = describe(matrix(9, "m"));
    QVector<MatrixInfo> list;
    // User 1 sees the matrix because of the link row inserted by hand above. The row was not
    // stored through insertOne, so user 0 has no link to it here.
    QCOMPARE(MatrixTable().getList(5, list, 1), 0);
    // The reader appends to the list that getList has already filled, which is why two entries are
    // expected, one from each call.
    QCOMPARE(MatrixTable().getAll(list), 0);
    MatrixInfo one;
    QCOMPARE(MatrixTable().getOne(9, &one), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(describe(list.at(0)), expected);
    QCOMPARE(describe(list.at(1)), expected);
    QCOMPARE(describe(one), expected);
}

void TstMatrixTable::insertReplacesAndKeepsOtherLinks()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixTable table;
    MatrixInfo m = matrix(9, "a");
    QCOMPARE(table.insertOne(&m), 0);
    QVERIFY(db.exec("INSERT INTO dp_user_matrix (user_id, wall_id) VALUES (7, 9)"));
    SQLiteDB::setField(m.name, "b");
    // Storing the same id again replaces the name, but user 7's link has to survive, and user 0
    // must not be linked a second time.
    QCOMPARE(table.insertOne(&m), 0);
    QCOMPARE(db.column("SELECT name FROM dp_matrix"), QStringList{"b"});
    QCOMPARE(db.column("SELECT user_id FROM dp_user_matrix WHERE wall_id = 9 ORDER BY user_id"),
             (QStringList{"0", "7"}));
    // Without an administrator the matrix is stored unlinked.
    QVERIFY(db.exec("DELETE FROM dp_user"));
    m = matrix(10, "c");
    QCOMPARE(table.insertOne(&m), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_user_matrix WHERE wall_id = 10"), QString("0"));
    MatrixInfo absent = matrix(1, "x");
    // An absent id returns 8 and leaves the record as it was. GridTable's getOne returns 0 in the
    // same case, so the two cannot be handled alike.
    QCOMPARE(table.getOne(44, &absent), 8);
    QCOMPARE(describe(absent), describe(matrix(1, "x")));
    QCOMPARE(table.insertOne(nullptr), 7);
}

void TstMatrixTable::updates()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixTable table;
    MatrixInfo m = matrix(9, "a");
    QCOMPARE(table.insertOne(&m), 0);
    m.row = 8;
    m.col = 9;
    m.audio_mode = 1;
    m.sort = 40;
    SQLiteDB::setField(m.name, "O'Neil");
    // The record carries sort 40, but updateOne does not write it: the stored 2 stays, while name,
    // rows, columns and audio mode change.
    QCOMPARE(table.updateOne(&m), 0);
    QCOMPARE(db.rows("SELECT name, row, col, audio_mode, sort FROM dp_matrix"),
             (QList<QStringList>{{"O'Neil", "8", "9", "1", "2"}}));
    QCOMPARE(table.updateRowCol(9, 1, 2), 0);
    QCOMPARE(table.updatePlace(9, 3), 0);
    QCOMPARE(db.rows("SELECT row, col, place_id FROM dp_matrix"), (QList<QStringList>{{"1", "2", "3"}}));
    // Returns 0 when a matrix stands in the place and 8 when none does. The matrix has just moved
    // from place 5 to 3.
    QCOMPARE(table.checkPlaceBind(3), 0);
    QCOMPARE(table.checkPlaceBind(0), 8);
    // With updates refused by the database, both calls must pass the error on as 4 and not report
    // success.
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE UPDATE ON dp_matrix BEGIN SELECT RAISE(ABORT, 'x'); END"));
    QCOMPARE(table.updateRowCol(9, 5, 5), 4);
    QCOMPARE(table.updatePlace(9, 5), 4);
}

void TstMatrixTable::deleteOneEmptiesTheCascadeTablesOnly()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_matrix (id) VALUES (5), (6)"));
    // Each table gets a row for matrix 5 and one for 6, so the test sees both that 5's rows go and
    // that 6's are left alone.
    for (const QString &table : kCascadeTables + kKeptTables)
        QVERIFY(db.exec("INSERT INTO " + table.toUtf8() + " (wall_id) VALUES (5), (6)"));
    QCOMPARE(MatrixTable().deleteOne(5), 0);
    for (const QString &table : kCascadeTables)
        QCOMPARE(db.column("SELECT wall_id FROM " + table.toUtf8()), QStringList{"6"});
    for (const QString &table : kKeptTables)
        QCOMPARE(db.column("SELECT wall_id FROM " + table.toUtf8()), (QStringList{"5", "6"}));
    QCOMPARE(db.column("SELECT id FROM dp_matrix"), QStringList{"6"});
}

void TstMatrixTable::updateProtocolLeavesTheOutputs()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    const QStringList tables = {"dp_matrix_window", "dp_matrix_audiostate", "dp_matrix_scene_window",
                                "dp_matrix_scene_audiostate", "dp_matrix_layout_window",
                                "dp_matrix_layout_audiostate"};
    QVERIFY(db.exec("INSERT INTO dp_matrix (id) VALUES (5), (6);"
                    "INSERT INTO dp_matrix_outputs (wall_id, ip, protocol) VALUES (5, '10.0.0.1', 0)"));
    for (const QString &table : tables)
        QVERIFY(db.exec("INSERT INTO " + table.toUtf8() + " (wall_id, protocol) VALUES (5, 0), (6, 0)"));
    // The new protocol goes to matrix 5 and to its rows in the six tables. Matrix 6 keeps 0, and
    // so does the output of matrix 5, which has a protocol of its own.
    QCOMPARE(MatrixTable().updateProtocol(5, 1), 0);
    QCOMPARE(db.column("SELECT protocol FROM dp_matrix ORDER BY id"), (QStringList{"1", "0"}));
    for (const QString &table : tables)
        QCOMPARE(db.column("SELECT protocol FROM " + table.toUtf8() + " ORDER BY wall_id"), (QStringList{"1", "0"}));
    QCOMPARE(db.value("SELECT protocol FROM dp_matrix_outputs"), QString("0"));
}

void TstMatrixTable::bindingAnAddressTwice()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixOutputTable table;
    const MatrixOutputInfo o = output(5, "10.0.0.1");
    QCOMPARE(table.bindOne(&o), 0);
    // An address can be bound once, whether the second try names the same matrix or another. The
    // row read back below is still the first one, under matrix 5.
    QCOMPARE(table.bindOne(&o), 4);
    const MatrixOutputInfo elsewhere = output(6, "10.0.0.1");
    QCOMPARE(table.bindOne(&elsewhere), 4);
    QCOMPARE(db.rows("SELECT wall_id, ip, channel, sort, grid_mode_name, audio_mode, protocol FROM "
                     "dp_matrix_outputs"),
             (QList<QStringList>{{"5", "10.0.0.1", "1", "2", "2x2 'a'", "3", "4"}}));
    // bindOne created this row along with the output. Matrix and address come from the record;
    // win_id -1 and volume 100 are its starting values.
    QCOMPARE(db.rows("SELECT wall_id, ip, win_id, volume, mute, delay, status FROM dp_matrix_audiostate"),
             (QList<QStringList>{{"5", "10.0.0.1", "-1", "100", "0", "0", "0"}}));
    // A failed audio-state row leaves no output behind.
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE INSERT ON dp_matrix_audiostate BEGIN SELECT RAISE(ABORT, 'x'); END"));
    const MatrixOutputInfo second = output(5, "10.0.0.2");
    QCOMPARE(table.bindOne(&second), 4);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_outputs"), QString("1"));
    QCOMPARE(table.bindOne(nullptr), 7);
}

void TstMatrixTable::outputReadersFillEveryField()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_output_id (id, ip, name, dev_model, width, height, state, hz) VALUES "
                    "(31, '10.0.0.1', 'dec \"1\"', 7, 3840, 2160, 1, 30);"
                    "INSERT INTO dp_matrix_outputs (wall_id, ip, channel, sort, grid_mode_name, grid_standard, "
                    "grid_row, grid_col, grid_mode, grid_tw, grid_th, audio_mode, protocol, open_protocol, rotation, "
                    "pic_path, client_pic_path, free_open_mode, overlay_mode, kvm_mode) VALUES "
                    "(5, '10.0.0.1', 1, 2, 'g', 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 'p', 'c', 13, 14, 15),"
                    "(5, '10.0.0.9', 2, 1, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, 0, 0)"));
    MatrixOutputInfo expected;
    std::memset(&expected, 0, sizeof expected);
    // The id, like name, model, size, state and hz, comes from the device row in dp_output_id,
    // matched by address. The other values are from dp_matrix_outputs.
    expected.id = 31;
    expected.wall_id = 5;
    expected.channel = 1;
    SQLiteDB::setField(expected.ip, "10.0.0.1");
    SQLiteDB::setField(expected.name, "dec \"1\"");
    expected.sort = 2;
    SQLiteDB::setField(expected.grid_mode_name, "g");
    // Row and column each from their own column, never swapped.
    expected.grid_standard = 3;
    expected.grid_row = 4;
    expected.grid_col = 5;
    expected.grid_mode = 6;
    expected.grid_tw = 7;
    expected.grid_th = 8;
    expected.width = 3840;
    expected.height = 2160;
    expected.audio_mode = 9;
    expected.protocol = 10;
    expected.open_protocol = 11;
    expected.rotation = 12;
    SQLiteDB::setField(expected.pic_path, "p");
    SQLiteDB::setField(expected.client_pic_path, "c");
    expected.dev_model = 7;
    expected.state = 1;
    expected.hz = 30;
    expected.free_open_mode = 13;
    expected.overlay_mode = 14;
    expected.kvm_mode = 15;
    MatrixOutputTable table;
    QVector<MatrixOutputInfo> list;
    QCOMPARE(table.getList(5, list), 0);
    QCOMPARE(list.size(), 2);
    // This output was inserted first but is listed second: its sort is 2 and the other's is 1.
    QCOMPARE(describe(list.at(1)), describe(expected));
    // Not a known device: its device fields are empty.
    QCOMPARE(list.at(0).id, 0);
    QCOMPARE(QByteArray(list.at(0).name), QByteArray());
    QCOMPARE(list.at(0).channel, 2);
    MatrixOutputInfo one;
    QCOMPARE(table.getOne(5, "10.0.0.1", &one), 0);
    QCOMPARE(describe(one), describe(expected));
    // This overload finds the output by address alone, which is enough because an address can be
    // bound to one matrix at a time. The form with a matrix returns 8 below when the output
    // belongs to another one.
    QCOMPARE(table.getOne("10.0.0.1", &one), 0);
    QCOMPARE(describe(one), describe(expected));
    QCOMPARE(table.getOne(6, "10.0.0.1", &one), 8);
    QCOMPARE(table.getOne(nullptr, &one), 7);
}

void TstMatrixTable::outputUpdatesAndUnbinding()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixOutputTable table;
    const MatrixOutputInfo o = output(5, "10.0.0.1");
    QCOMPARE(table.bindOne(&o), 0);
    QCOMPARE(table.updateAudioMode(5, "10.0.0.1", 8), 0);
    QCOMPARE(table.updateKvmMode(5, "10.0.0.1", 2), 0);
    QCOMPARE(table.updatePic(5, "10.0.0.1", "a'.png", "b\".png"), 0);
    // Takes the address without a matrix. The numbers are standard 1, mode 2, row 3 and column 4,
    // then the size 3840x2160; mode comes before row, unlike in the column list of
    // outputReadersFillEveryField.
    QCOMPARE(table.updateGrid("10.0.0.1", 1, 2, 3, 4, 3840, 2160), 0);
    QCOMPARE(db.rows("SELECT audio_mode, kvm_mode, pic_path, client_pic_path, grid_standard, grid_mode, grid_row, "
                     "grid_col, grid_tw, grid_th FROM dp_matrix_outputs"),
             (QList<QStringList>{{"8", "2", "a'.png", "b\".png", "1", "2", "3", "4", "3840", "2160"}}));
    // Empties both picture paths and keeps the row, so the output stays bound.
    QCOMPARE(table.deletePic(5, "10.0.0.1"), 0);
    QCOMPARE(db.rows("SELECT pic_path, client_pic_path FROM dp_matrix_outputs"), (QList<QStringList>{{"", ""}}));
    // A missing row is no error.
    QCOMPARE(table.updateKvmMode(6, "10.0.0.1", 1), 0);
    QVERIFY(db.exec("INSERT INTO dp_output_id (id, ip) VALUES (1, '10.0.0.1');"));
    for (const char *child : {"dp_matrix_outputs_grid", "dp_matrix_window", "dp_matrix_scene_window",
                              "dp_matrix_scene_audiostate", "dp_matrix_output_osd"})
        QVERIFY(db.exec(QByteArray("INSERT INTO ") + child + " (wall_id, ip) VALUES (5, '10.0.0.1'), (5, '10.0.0.2')"));
    // Takes no matrix: the rows of this address are removed from all seven tables checked below.
    QCOMPARE(table.deleteNode("10.0.0.1"), 0);
    for (const char *child : {"dp_matrix_outputs", "dp_matrix_outputs_grid", "dp_matrix_window",
                              "dp_matrix_scene_window", "dp_matrix_audiostate", "dp_matrix_scene_audiostate",
                              "dp_matrix_output_osd"})
        QCOMPARE(db.value(QByteArray("SELECT count(*) FROM ") + child + " WHERE ip = '10.0.0.1'"), QString("0"));
    // The row left is that of 10.0.0.2. The device row in dp_output_id stays as well, so unbinding
    // does not make the device unknown.
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_window"), QString("1"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_output_id"), QString("1"));
    QCOMPARE(table.deleteNode(nullptr), 7);
}

void TstMatrixTable::gridRectanglesUseTheOutputGiven()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixGridTable table;
    MatrixGridInfo r;
    std::memset(&r, 0, sizeof r);
    // The record names another matrix, address and channel on purpose. Those passed to
    // insertDataList must win, or the next replacement would not find the rows.
    r.wall_id = 9;
    SQLiteDB::setField(r.ip, "10.9.9.9");
    r.channel = 7;
    r.width = 960;
    r.height = 540;
    QCOMPARE(table.insertDataList(5, "10.0.0.1", 1, {r, r}), 0);
    QCOMPARE(table.insertDataList(5, "10.0.0.1", 2, {r}), 0);
    // Replaces the two rectangles of channel 1 with one and leaves channel 2 alone: 2 + 1 rows
    // become 1 + 1, the 2 counted below.
    QCOMPARE(table.insertDataList(5, "10.0.0.1", 1, {r}), 0);
    QVector<MatrixGridInfo> list;
    QCOMPARE(table.getList(5, "10.0.0.1", 1, list), 0);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).wall_id, 5);
    QCOMPARE(QByteArray(list.at(0).ip), QByteArray("10.0.0.1"));
    QCOMPARE(list.at(0).channel, 1);
    QCOMPARE(list.at(0).width, 960);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_outputs_grid"), QString("2"));
    // An empty list is valid and clears the channel, after which getList finds nothing and returns
    // 8.
    QCOMPARE(table.insertDataList(5, "10.0.0.1", 1, {}), 0);
    list.clear();
    QCOMPARE(table.getList(5, "10.0.0.1", 1, list), 8);
    QCOMPARE(table.getList(5, nullptr, 1, list), 7);
}

QTEST_GUILESS_MAIN(TstMatrixTable)
#include "tst_matrixtable.moc"
