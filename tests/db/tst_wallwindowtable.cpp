/*
 * Exercises the database tables for live and saved wall windows and audio states against an SQLite
 * test database. Each test creates a TestDatabase before it touches a table object, since the
 * tables are built without being handed a connection. Data goes in through the table methods or
 * plain SQL, and is then checked with direct queries, so a write and a read of the same table
 * class can't hide each other's errors. SQL triggers force write failures. The expected return
 * codes are 0 for success, 7 for an unusable argument, 2 or 6 for no matching window or audio row,
 * 4 and 5 for failed writes and deletes, and 8 for a read that fails or finds no audio row.
 */
#include <QtTest>

#include <cstring>

#include "db/recordfield.h"
#include "db/wallaudiostatetable.h"
#include "db/walllayoutaudiostatetable.h"
#include "db/walllayoutwindowtable.h"
#include "db/wallsceneaudiostatetable.h"
#include "db/wallscenewindowtable.h"
#include "db/wallwindowtable.h"
#include "tests/support/outputcapture.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::AudioStateInfo;
using SQLiteDB::WallAudioStateTable;
using SQLiteDB::WallLayoutWindowTable;
using SQLiteDB::WallWindowTable;
using SQLiteDB::WindowInfo;

namespace {

// Builds a window whose position follows from its id, so mixed-up rows show in a comparison: id 3
// gives left 30 and top 60. The remaining values are fixed and mostly nonzero, which lets a test
// tell a stored column from one left at its default.
WindowInfo window(int id, int wallId, int userId, int level, const QByteArray &sourceId)
{
    WindowInfo w;
    // Clears the struct before the fields are set, because a local WindowInfo is otherwise
    // indeterminate. m_multicast_ip is not set below and stays an empty string, which describe()
    // relies on.
    std::memset(&w, 0, sizeof w);
    w.id = id;
    w.wall_id = wallId;
    w.user_id = userId;
    w.left = 10 * id;
    w.top = 20 * id;
    w.width = 640;
    w.height = 360;
    w.input_id = 3;
    w.level = level;
    SQLiteDB::setField(w.source_id, sourceId);
    w.source_type = 1;
    SQLiteDB::setField(w.media_url, "rtsp://10.0.0.9/main");
    SQLiteDB::setField(w.sub_media_url, "rtsp://10.0.0.9/sub");
    w.stream_type = 1;
    w.has_audio = 1;
    w.protocol = 1;
    w.b_server = 1;
    SQLiteDB::setField(w.server_ip, "10.0.0.200");
    // A nonzero marker: tests use it to see whether a call resets the flag to 0 or leaves it at 9.
    w.flag = 9;
    return w;
}

// Flattens a window into one line so that comparing string lists covers order and nearly all
// fields at once. The flag is left out and checked separately. Each arg() call replaces the lowest
// marker still present, so the argument order must follow the numbering, and the text values must
// not contain a percent sign followed by a digit.
QString describe(const WindowInfo &w)
{
    return QString("%1/%2/u%3 %4,%5 %6x%7 in%8 L%9 src '%10' t%11 %12 %13 st%14 a%15 p%16 s%17 %18 mc '%19'")
        .arg(w.id)
        .arg(w.wall_id)
        .arg(w.user_id)
        .arg(w.left)
        .arg(w.top)
        .arg(w.width)
        .arg(w.height)
        .arg(w.input_id)
        .arg(w.level)
        .arg(w.source_id)
        .arg(w.source_type)
        .arg(w.media_url)
        .arg(w.sub_media_url)
        .arg(w.stream_type)
        .arg(w.has_audio)
        .arg(w.protocol)
        .arg(w.b_server)
        .arg(w.server_ip)
        .arg(w.m_multicast_ip);
}

// Builds an audio state that differs from the column defaults seen in untouched rows (win_id -1,
// volume 100, mute 0, status 0), so each written column is visible. The quotes inside source_url
// check that such text reaches the database unchanged.
AudioStateInfo audio(int wallId)
{
    AudioStateInfo a;
    std::memset(&a, 0, sizeof a);
    a.wall_id = wallId;
    a.win_id = 4;
    a.volume = 55;
    a.mute = 1;
    a.delay = 20;
    a.status = 1;
    SQLiteDB::setField(a.source_id, "s1");
    SQLiteDB::setField(a.source_url, "rtsp://x/'1'");
    a.protocol = 1;
    a.b_server = 1;
    SQLiteDB::setField(a.server_ip, "10.0.0.200");
    return a;
}

// Gives s1 and s2 the names and multicast addresses that the read methods join in. Tests use an id
// outside this list, such as 'gone', to get a window whose source is unknown.
const QByteArray kSources("INSERT INTO dp_source (id, name, m_multicast_ip) VALUES ('s1', 'one', '238.0.0.1'), "
                          "('s2', 'two', '238.0.0.2')");

} // namespace

// Qt Test runs the private slots as tests, and calls a slot ending in _data first to supply the
// rows for the test of the same name. A new test must be declared here as a slot, or it will not
// run.
class TstWallWindowTable : public QObject
{
    Q_OBJECT
private slots:
    void createTwiceLeavesOneRow();
    void windowsComeBackByLevelWithMulticast();
    void modifyPattern_data();
    void modifyPattern();
    void failedInsertKeepsTheOldWindow();
    void levelsInOneTransaction();
    void deletes();
    void layoutWindowsLeaveTheServerColumns();
    void audioStateUpdates();
    void layoutWindowsStreamTypeAndReadBack();
    void layoutAudioStateLeavesTheLiveOne();
    void sourceInUse_data();
    void sourceInUse();
    void whereASourceIsShown();
};

// Creating a window again with the same id, wall and user replaces the row instead of adding one
// or failing.
void TstWallWindowTable::createTwiceLeavesOneRow()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallWindowTable table;
    WindowInfo w = window(1, 5, 0, 1, "s1");
    QCOMPARE(table.Create_Window(&w), 0);
    w.left = 99;
    QCOMPARE(table.Create_Window(&w), 0);
    // The single row holds left 99 from the second call, not 10 from the first, so the later data
    // wins.
    QCOMPARE(db.rows("SELECT id, wall_id, user_id, left FROM dp_wall_window"),
             (QList<QStringList>{{"1", "5", "0", "99"}}));
    // The same id and wall for another user is another row.
    w.user_id = 2;
    QCOMPARE(table.Create_Window(&w), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_window"), QString("2"));
    QCOMPARE(table.Create_Window(nullptr), 7);
    // Fills the whole array and leaves no terminating null. Such a field must be refused with 7,
    // the same code as a null pointer, rather than read past its end.
    std::memset(w.media_url, 'u', sizeof w.media_url);
    QCOMPARE(table.Create_Window(&w), 7);
}

// Get_Windows returns the windows of one wall for all its users, sorted by level, with the
// multicast address looked up from the source.
void TstWallWindowTable::windowsComeBackByLevelWithMulticast()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kSources));
    WallWindowTable table;
    // The levels 3, 1, 2 differ from the insertion order, so the ids must come back as 2, 3, 1.
    // The window on wall 6 has level 0 and would come first if the wall filter failed.
    const WindowInfo a = window(1, 5, 0, 3, "s1");
    const WindowInfo b = window(2, 5, 0, 1, "gone");
    const WindowInfo c = window(3, 5, 1, 2, "s2");
    const WindowInfo other = window(4, 6, 0, 0, "s1");
    for (const WindowInfo *w : {&a, &b, &c, &other})
        QCOMPARE(table.Create_Window(w), 0);
    QVector<WindowInfo> list;
    // An entry already in the list shows that Get_Windows appends and does not clear. Callers that
    // reuse a list must empty it themselves.
    list << window(9, 9, 9, 9, "kept");
    table.Get_Windows(5, list);
    QStringList lines;
    for (const WindowInfo &w : list)
        lines << describe(w);
    // Window 2 has a source without a dp_source row: it must still be listed, with an empty
    // multicast address. An inner join would drop it.
    QCOMPARE(lines, (QStringList{
                        describe(window(9, 9, 9, 9, "kept")),
                        "2/5/u0 20,40 640x360 in3 L1 src 'gone' t1 rtsp://10.0.0.9/main rtsp://10.0.0.9/sub st1 a1 "
                        "p1 s1 10.0.0.200 mc ''",
                        "3/5/u1 30,60 640x360 in3 L2 src 's2' t1 rtsp://10.0.0.9/main rtsp://10.0.0.9/sub st1 a1 "
                        "p1 s1 10.0.0.200 mc '238.0.0.2'",
                        "1/5/u0 10,20 640x360 in3 L3 src 's1' t1 rtsp://10.0.0.9/main rtsp://10.0.0.9/sub st1 a1 "
                        "p1 s1 10.0.0.200 mc '238.0.0.1'",
                    }));
    // The window was created with flag 9 but reads back as 0, so the flag does not survive the
    // round trip through the table.
    QCOMPARE(list.at(1).flag, 0);
    list.clear();
    // The search by source crosses walls. Wall 5 comes before wall 6 although the window on wall 6
    // has the lower level, so this result is not in level order.
    table.Get_Source_Windows("s1", list);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).wall_id, 5);
    QCOMPARE(list.at(1).wall_id, 6);
    QCOMPARE(QByteArray(list.at(1).m_multicast_ip), QByteArray("238.0.0.1"));
}

// Each row names a modify operation, the columns to read back and their expected values. The last
// column or columns of a row include one that the operation must leave alone, for example left
// staying 10 after a level change.
void TstWallWindowTable::modifyPattern_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("level") << 0 << QByteArray("level, left, source_id") << QStringList{"7", "10", "s1"};
    QTest::newRow("rect") << 1 << QByteArray("left, top, width, height, level")
                          << QStringList{"1", "2", "3", "4", "1"};
    QTest::newRow("source") << 2
                            << QByteArray("input_id, source_id, source_type, media_url, sub_media_url, stream_type, "
                                          "has_audio, protocol, b_server, server_ip, left")
                            << QStringList{"8", "s'2", "5", "u\"1", "u2", "0", "0", "0", "0", "1.2.3.4", "10"};
    QTest::newRow("stream type") << 3 << QByteArray("stream_type, source_id") << QStringList{"0", "s1"};
}

// Changes almost every field of the struct but calls one operation, so a method that writes a
// column outside its own group is caught by the control column in the data row.
void TstWallWindowTable::modifyPattern()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, columns);
    QFETCH(QStringList, changed);
    TestDatabase db;
    QVERIFY(db.isValid());
    WallWindowTable table;
    const WindowInfo stored = window(1, 5, 0, 1, "s1");
    QCOMPARE(table.Create_Window(&stored), 0);
    WindowInfo w = stored;
    w.user_id = 3; // the user is no part of the match
    w.level = 7;
    w.left = 1;
    w.top = 2;
    w.width = 3;
    w.height = 4;
    w.input_id = 8;
    // Quote characters in the id, and in the media URL below, would break a statement in which the
    // values were pasted without escaping.
    SQLiteDB::setField(w.source_id, "s'2");
    w.source_type = 5;
    SQLiteDB::setField(w.media_url, "u\"1");
    SQLiteDB::setField(w.sub_media_url, "u2");
    w.stream_type = 0;
    w.has_audio = 0;
    w.protocol = 0;
    w.b_server = 0;
    SQLiteDB::setField(w.server_ip, "1.2.3.4");
    // The numbers match the operation column of the data rows; 3 falls to the default branch. A
    // new operation needs its own case, or it would run the stream type change.
    auto modify = [&](WindowInfo *info) {
        switch (operation) {
        case 0:
            return table.Modify_Window_Level(info);
        case 1:
            return table.Modify_Window_Rect(info);
        case 2:
            return table.Modify_Window_Source(info);
        default:
            return table.Modify_Window_Stream_Type(info);
        }
    };
    QCOMPARE(modify(&w), 0);
    // A successful modify resets the flag in the caller's struct from 9 to 0, which is why these
    // methods take a non-const pointer.
    QCOMPARE(w.flag, 0);
    QCOMPARE(db.rows("SELECT " + columns + " FROM dp_wall_window"), QList<QStringList>{changed});
    // A window that is not on the wall: 2, the flag stays.
    WindowInfo missing = w;
    missing.wall_id = 6;
    missing.flag = 9;
    QCOMPARE(modify(&missing), 2);
    QCOMPARE(missing.flag, 9);
    QCOMPARE(modify(nullptr), 7);
}

// Modify_Window_Levels takes pairs of window id and new level for one wall, and applies all of
// them or none.
void TstWallWindowTable::levelsInOneTransaction()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallWindowTable table;
    for (int id = 1; id <= 3; ++id) {
        WindowInfo w = window(id, 5, 0, id, "s1");
        QCOMPARE(table.Create_Window(&w), 0);
    }
    WindowInfo other = window(1, 6, 0, 1, "s1");
    QCOMPARE(table.Create_Window(&other), 0);
    const QByteArray levels("SELECT id, level FROM dp_wall_window WHERE wall_id = ?1 ORDER BY id");
    // A window that is not there changes nothing; another wall's window
    // with the same id keeps its level.
    QCOMPARE(table.Modify_Window_Levels(5, {{1, 3}, {2, 1}, {3, 2}, {9, 4}}), 0);
    // The pair for id 9 matches no row, yet the call returned 0 and the other three levels are
    // stored. This differs from Modify_Window_Level, which returns 2 for an absent window.
    QCOMPARE(db.rows(levels, {5}), (QList<QStringList>{{"1", "3"}, {"2", "1"}, {"3", "2"}}));
    QCOMPARE(db.rows(levels, {6}), (QList<QStringList>{{"1", "1"}}));
    // One failing update keeps none of them.
    QVERIFY(db.exec("CREATE TRIGGER refuse_two BEFORE UPDATE ON dp_wall_window WHEN NEW.id = 2 "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger refuses window 2 alone. Window 1 must still have level 3 afterwards, not 7, so
    // an update that had already gone through has to be rolled back.
    QCOMPARE(table.Modify_Window_Levels(5, {{1, 7}, {2, 8}, {3, 9}}), 4);
    QCOMPARE(db.rows(levels, {5}), (QList<QStringList>{{"1", "3"}, {"2", "1"}, {"3", "2"}}));
    // An empty list counts as success with nothing to do, even while the trigger is in place.
    QCOMPARE(table.Modify_Window_Levels(5, {}), 0);
}

// Because creating replaces an existing row, a failed insert must not cost the old one. The
// trigger aborts the second insert, and left must still be 10 rather than 500.
void TstWallWindowTable::failedInsertKeepsTheOldWindow()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallWindowTable table;
    WindowInfo w = window(1, 5, 0, 1, "s1");
    QCOMPARE(table.Create_Window(&w), 0);
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE INSERT ON dp_wall_window BEGIN SELECT RAISE(ABORT, 'x'); END"));
    w.left = 500;
    QCOMPARE(table.Create_Window(&w), 4);
    QCOMPARE(db.column("SELECT left FROM dp_wall_window"), QStringList{"10"});
}

// Deleting goes by id and wall without the user, clearing goes by wall, and a refused delete is
// reported with 5 on both the live and the layout table.
void TstWallWindowTable::deletes()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallWindowTable table;
    // The rows share ids and walls in part: deleting 1 on wall 5 must spare 2 on the same wall and
    // 1 on wall 6.
    for (const WindowInfo &w : {window(1, 5, 0, 1, "s1"), window(2, 5, 1, 1, "s1"), window(1, 6, 0, 1, "s1")})
        QCOMPARE(table.Create_Window(&w), 0);
    QCOMPARE(table.Delete_Window(1, 5), 0);
    QCOMPARE(db.column("SELECT id || '/' || wall_id FROM dp_wall_window ORDER BY wall_id, id"),
             (QStringList{"2/5", "1/6"}));
    QCOMPARE(table.Clear_Wall_Windows(6), 0);
    QCOMPARE(db.column("SELECT id || '/' || wall_id FROM dp_wall_window"), QStringList{"2/5"});
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE DELETE ON dp_wall_window BEGIN SELECT RAISE(ABORT, 'x'); END"));
    QCOMPARE(table.Delete_Window(2, 5), 5);
    // The failure names the wall.
    OutputCapture out;
    // The capture has to exist before this call, since stop() returns what was printed in between.
    // Window 2 on wall 5 is still stored here, which gives the trigger a row to fire on.
    QCOMPARE(table.Clear_Wall_Windows(5), 5);
    QVERIFY(out.stop().contains("delete wall(5) window error!\n"));
    QVERIFY(db.exec("CREATE TRIGGER fail_layout BEFORE DELETE ON dp_wall_layout_window BEGIN SELECT RAISE(ABORT, 'x'); "
                    "END"));
    // SQLite triggers fire per affected row, so the layout table needs a window on wall 12;
    // clearing an empty wall would succeed and the failure path would not be reached.
    const WindowInfo preset = window(1, 12, 0, 1, "s1");
    QCOMPARE(WallLayoutWindowTable().Create_Window(&preset), 0);
    OutputCapture layoutOut;
    QCOMPARE(WallLayoutWindowTable().Clear_Wall_Windows(12), 5);
    QVERIFY(layoutOut.stop().contains("delete wall(12) window error!\n"));
}

// The layout table stores saved windows through the same kind of calls, but does not write
// protocol, b_server and server_ip.
void TstWallWindowTable::layoutWindowsLeaveTheServerColumns()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    WallLayoutWindowTable table;
    WindowInfo w = window(1, 5, 0, 1, "s1");
    QCOMPARE(table.Create_Window(&w), 0);
    QCOMPARE(table.Create_Window(&w), 0);
    // The struct carries 1, 1 and a server address, yet the row keeps 0, 0 and an empty text.
    // has_audio is stored, and the repeated create again leaves one row.
    QCOMPARE(db.rows("SELECT id, source_id, has_audio, protocol, b_server, server_ip FROM dp_wall_layout_window"),
             (QList<QStringList>{{"1", "s1", "1", "0", "0", ""}}));
    SQLiteDB::setField(w.source_id, "s2");
    w.left = 3;
    w.level = 4;
    // Each of the three calls writes its own part of the same struct. The query below must show
    // all three changes, with server_ip still empty even after the source change, which does write
    // that column in the live table.
    QCOMPARE(table.Modify_Window_Source(&w), 0);
    QCOMPARE(table.Modify_Window_Rect(&w), 0);
    QCOMPARE(table.Modify_Window_Level(&w), 0);
    QCOMPARE(db.rows("SELECT source_id, left, level, server_ip FROM dp_wall_layout_window"),
             (QList<QStringList>{{"s2", "3", "4", ""}}));
    w.id = 8;
    QCOMPARE(table.Modify_Window_Rect(&w), 2);
    QCOMPARE(table.Delete_Window(1, 5), 0);
    // The only row is already gone, so this also shows that clearing an empty wall returns 0.
    QCOMPARE(table.Clear_Wall_Windows(5), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_layout_window"), QString("0"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_window"), QString("0"));
}

// Switches the stream type of one saved window, then reads the layout back through Get_Windows.
void TstWallWindowTable::layoutWindowsStreamTypeAndReadBack()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kSources));
    WallLayoutWindowTable table;
    WallWindowTable live;
    // A live window that shares the id must not follow the layout's switch.
    const WindowInfo liveWindow = window(1, 5, 0, 1, "s1");
    QCOMPARE(live.Create_Window(&liveWindow), 0);
    const WindowInfo a = window(1, 5, 0, 3, "s1");
    const WindowInfo b = window(2, 5, 0, 1, "s2");
    const WindowInfo other = window(3, 6, 0, 0, "s1");
    for (const WindowInfo *w : {&a, &b, &other})
        QCOMPARE(table.Create_Window(w), 0);
    WindowInfo change = a;
    change.stream_type = 0;
    QCOMPARE(table.Modify_Window_Stream_Type(&change), 0);
    // Only window 1 goes to 0. Windows 2 and 3 guard against an update without the id or wall in
    // its condition.
    QCOMPARE(db.rows("SELECT id, stream_type FROM dp_wall_layout_window ORDER BY id"),
             (QList<QStringList>{{"1", "0"}, {"2", "1"}, {"3", "1"}}));
    QCOMPARE(db.value("SELECT stream_type FROM dp_wall_window"), QString("1"));
    change.id = 9;
    QCOMPARE(table.Modify_Window_Stream_Type(&change), 2);
    QCOMPARE(table.Modify_Window_Stream_Type(nullptr), 7);

    QVector<WindowInfo> list;
    // Window 2 has level 1 and window 1 has level 3, so they come back in that order, and the
    // level 0 window of wall 6 stays out.
    table.Get_Windows(5, list);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).id, 2);
    QCOMPARE(list.at(1).id, 1);
    QCOMPARE(list.at(1).level, 3);
    QCOMPARE(list.at(1).stream_type, 0);
    QCOMPARE(QRect(list.at(1).left, list.at(1).top, list.at(1).width, list.at(1).height), QRect(10, 20, 640, 360));
    QCOMPARE(QByteArray(list.at(0).m_multicast_ip), QByteArray("238.0.0.2"));
}

// Both audio tables hold a row for wall 5, so a layout update sent to the live table by mistake
// would show up there.
void TstWallWindowTable::layoutAudioStateLeavesTheLiveOne()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kSources));
    // The rows are inserted by hand because the update methods change existing rows and do not
    // create them. Giving just the wall id leaves the other columns at their defaults.
    QVERIFY(db.exec("INSERT INTO dp_wall_audiostate (wall_id) VALUES (5)"));
    QVERIFY(db.exec("INSERT INTO dp_wall_layout_audiostate (wall_id) VALUES (5), (6)"));
    SQLiteDB::WallLayoutAudioStateTable table;
    AudioStateInfo a = audio(5);
    QCOMPARE(table.updateStatus(&a), 0);
    a.volume = 30;
    QCOMPARE(table.updateVolume(&a), 0);
    a.mute = 0;
    QCOMPARE(table.updateMute(&a), 0);
    // Wall 5 ends with volume 30 and mute 0 from the last two calls, and with the window, status
    // and source of the first. Wall 6 still shows the defaults, so the updates were limited to one
    // wall.
    QCOMPARE(db.rows("SELECT win_id, volume, mute, status, source_id, source_url, b_server, server_ip FROM "
                     "dp_wall_layout_audiostate ORDER BY wall_id"),
             (QList<QStringList>{{"4", "30", "0", "1", "s1", "rtsp://x/'1'", "1", "10.0.0.200"},
                                 {"-1", "100", "0", "0", "", "", "0", ""}}));
    QCOMPARE(db.rows("SELECT win_id, volume, mute, status, source_id FROM dp_wall_audiostate"),
             (QList<QStringList>{{"-1", "100", "0", "0", ""}}));
    AudioStateInfo read;
    std::memset(&read, 0, sizeof read);
    QCOMPARE(table.getOne(5, &read), 0);
    QCOMPARE(read.win_id, 4);
    // read was zeroed before the call, so getOne itself sets valid to 1 when it finds a row. The
    // source name comes from dp_source, as the audio state holds just the source id.
    QCOMPARE(read.valid, 1);
    QCOMPARE(QByteArray(read.source_name), QByteArray("one"));
    const AudioStateInfo none = audio(7);
    QCOMPARE(table.updateStatus(&none), 6);
    QCOMPARE(table.getOne(7, &read), 8);
    QCOMPARE(table.getOne(5, nullptr), 7);
}

// Checks which columns each update of the live audio state writes: updateOne the whole state, the
// others their own part.
void TstWallWindowTable::audioStateUpdates()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kSources));
    // The ip belongs to the row and is set here directly. The struct passed to updateOne has an
    // empty ip, and the stored one must survive that.
    QVERIFY(db.exec("INSERT INTO dp_wall_audiostate (wall_id, ip) VALUES (5, '10.0.0.3'), (6, '10.0.0.4')"));
    WallAudioStateTable table;
    const AudioStateInfo a = audio(5);
    QCOMPARE(table.updateOne(&a), 0);
    const QByteArray select("SELECT win_id, volume, mute, delay, status, source_id, source_url, protocol, b_server, "
                            "server_ip, ip FROM dp_wall_audiostate WHERE wall_id = ?1");
    QCOMPARE(db.rows(select, {5}), (QList<QStringList>{{"4", "55", "1", "20", "1", "s1", "rtsp://x/'1'", "1", "1",
                                                         "10.0.0.200", "10.0.0.3"}}));
    AudioStateInfo read;
    std::memset(&read, 0, sizeof read);
    QCOMPARE(table.getOne(5, &read), 0);
    QCOMPARE(read.valid, 1);
    QCOMPARE(read.volume, 55);
    QCOMPARE(QByteArray(read.ip), QByteArray("10.0.0.3"));
    QCOMPARE(QByteArray(read.m_multicast_ip), QByteArray("238.0.0.1"));
    QCOMPARE(QByteArray(read.source_name), QByteArray("one"));
    // All four values differ from the stored ones, so a method writing more than its own column is
    // noticed: after the volume and mute updates, win_id must still be 4 and status 1.
    AudioStateInfo b = audio(5);
    b.volume = 10;
    b.mute = 0;
    b.win_id = -1;
    b.status = 0;
    QCOMPARE(table.updateVolume(&b), 0);
    QCOMPARE(table.updateMute(&b), 0);
    QCOMPARE(db.rows("SELECT volume, mute, win_id, status FROM dp_wall_audiostate WHERE wall_id = 5"),
             (QList<QStringList>{{"10", "0", "4", "1"}}));
    // Only now may win_id go to -1 and status to 0, with the same struct as before.
    QCOMPARE(table.updateStatus(&b), 0);
    QCOMPARE(db.rows("SELECT volume, mute, win_id, status FROM dp_wall_audiostate WHERE wall_id = 5"),
             (QList<QStringList>{{"10", "0", "-1", "0"}}));
    // A wall without an audio state: 6, and nothing is created.
    const AudioStateInfo none = audio(7);
    QCOMPARE(table.updateVolume(&none), 6);
    QCOMPARE(table.getOne(7, &read), 8);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_audiostate"), QString("2"));
    // Wall 6 was in the table all along and must keep its defaults and its own ip.
    QCOMPARE(db.rows(select, {6}), (QList<QStringList>{{"-1", "100", "0", "0", "0", "", "", "0", "0", "",
                                                         "10.0.0.4"}}));
    QCOMPARE(table.updateOne(nullptr), 7);
}

// The table column picks the class to ask. Windows and saved audio count as use as soon as the
// source id is stored, while a live audio state counts only with status 1; the same row with
// status 0 must give false.
void TstWallWindowTable::sourceInUse_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("used");
    QTest::newRow("live window") << "windows" << QByteArray("INSERT INTO dp_wall_window (source_id) VALUES ('s7')")
                                 << true;
    QTest::newRow("saved window") << "scene windows"
                                  << QByteArray("INSERT INTO dp_wall_scene_window (source_id) VALUES ('s7')") << true;
    QTest::newRow("saved audio") << "scene audio"
                                 << QByteArray("INSERT INTO dp_wall_scene_audiostate (source_id) VALUES ('s7')")
                                 << true;
    QTest::newRow("playing audio") << "audio"
                                   << QByteArray("INSERT INTO dp_wall_audiostate (source_id, status) VALUES ('s7', 1)")
                                   << true;
    QTest::newRow("closed audio") << "audio"
                                  << QByteArray("INSERT INTO dp_wall_audiostate (source_id, status) VALUES ('s7', 0)")
                                  << false;
}

void TstWallWindowTable::sourceInUse()
{
    QFETCH(QString, table);
    QFETCH(QByteArray, row);
    QFETCH(bool, used);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(row));
    // A name that matches none of the three conditions ends at the live audio table, which is what
    // "audio" means here.
    auto check = [&](const QStringList &ids) {
        if (table == "windows")
            return WallWindowTable().checkSourceWindows(ids);
        if (table == "scene windows")
            return SQLiteDB::WallSceneWindowTable().checkSourceWindows(ids);
        if (table == "scene audio")
            return SQLiteDB::WallSceneAudioStateTable().checkSourceWindows(ids);
        return WallAudioStateTable().checkSourceWindows(ids);
    };
    // A long list is asked in parts; the id in use is at its end.
    QStringList ids;
    // Makes 1200 ids, x0 to x1199, none of which is stored. They must give false on their own, and
    // adding s7 as number 1201 must then decide the result, so a last part that was skipped would
    // be noticed.
    for (int i = 0; i < 1200; ++i)
        ids << QString("x%1").arg(i);
    QVERIFY(!check(ids));
    ids << "s7";
    QCOMPARE(check(ids), used);
    QCOMPARE(check({"s7"}), used);
    // The id must be compared as one plain value. Pasted into the statement, its quote would end
    // the literal and the added condition would match the stored row.
    QVERIFY(!check({"s7' OR '1'='1"}));
    // Asking about no ids gives false, although a row exists.
    QVERIFY(!check({}));
}

// Windows on walls and matrix outputs and the cells of those walls only,
// read in one access.
void TstWallWindowTable::whereASourceIsShown()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Source p is on walls 3 and 4 and on matrix outputs of walls 2 and 6. Wall 5 shows only x, so
    // its cell must not appear. The rows are inserted out of the expected order to make the
    // sorting visible.
    QVERIFY(db.exec("INSERT INTO dp_source (id, m_multicast_ip) VALUES ('p', '238.0.0.5');"
                    "INSERT INTO dp_wall_window (id, wall_id, user_id, level, source_id) VALUES (2, 4, 0, 5, 'p'),"
                    " (1, 4, 0, 1, 'p'), (1, 3, 0, 1, 'p'), (3, 4, 0, 2, 'x'), (1, 5, 0, 1, 'x');"
                    "INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES ('10.0.0.2', 4, 0, 1),"
                    " ('10.0.0.1', 4, 0, 0), ('', 4, 1, 0), ('10.0.0.3', 3, 0, 0), ('10.0.0.4', 5, 0, 0);"
                    "INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, source_id) VALUES"
                    " (1, 6, '10.0.1.2', 0, 'p'), (1, 6, '10.0.1.1', 0, 'p'), (1, 2, '10.0.1.9', 0, 'p'),"
                    " (2, 6, '10.0.1.3', 0, 'x');"));
    WallWindowTable table;
    SQLiteDB::SourceWindowTargets targets;
    QCOMPARE(table.Get_Source_Window_Targets("p", targets), 0);
    QStringList walls;
    for (const WindowInfo &w : qAsConst(targets.wallWindows))
        walls << QString("%1/%2 %3").arg(w.id).arg(w.wall_id).arg(w.m_multicast_ip);
    // Walls are in ascending order, and on wall 4 window 1 with level 1 precedes window 2 with
    // level 5. Window 3 of that wall shows x and is left out.
    QCOMPARE(walls, (QStringList{"1/3 238.0.0.5", "1/4 238.0.0.5", "2/4 238.0.0.5"}));
    QStringList outputs;
    for (const WindowInfo &w : qAsConst(targets.matrixWindows))
        outputs << QString("%1 %2").arg(w.wall_id).arg(w.ip);
    // Window 1 of wall 6 is stored once per output, so it appears twice, sorted by ip within the
    // wall.
    QCOMPARE(outputs, (QStringList{"2 10.0.1.9", "6 10.0.1.1", "6 10.0.1.2"}));
    QStringList cells;
    for (const SQLiteDB::WallNodeInfo &n : qAsConst(targets.wallNodes))
        cells << QString("%1 %2").arg(n.wall_id).arg(n.ip);
    // Cells follow wall, row and column. The cell without an ip is kept, and comes last because it
    // is in row 1; sorting by ip would put it first on its wall.
    QCOMPARE(cells, (QStringList{"3 10.0.0.3", "4 10.0.0.1", "4 10.0.0.2", "4 "}));

    // Shown nowhere: nothing read, also no cells.
    QCOMPARE(table.Get_Source_Window_Targets("none", targets), 0);
    // targets still held the results for p, so empty lists prove that the call clears old content
    // before it returns.
    QVERIFY(targets.wallWindows.isEmpty() && targets.matrixWindows.isEmpty() && targets.wallNodes.isEmpty());
    QCOMPARE(table.Get_Source_Window_Targets(nullptr, targets), 7);
    // A query that fails keeps nothing.
    QVERIFY(db.exec("DROP TABLE dp_wall_node;"));
    // Only the cell table is gone, so the window queries could still succeed. The result must
    // nevertheless be empty, so that a caller never gets windows without their cells.
    QCOMPARE(table.Get_Source_Window_Targets("p", targets), 8);
    QVERIFY(targets.wallWindows.isEmpty() && targets.matrixWindows.isEmpty() && targets.wallNodes.isEmpty());
}

// Runs the tests without a GUI application object. The moc include below is needed because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstWallWindowTable)
#include "tst_wallwindowtable.moc"
