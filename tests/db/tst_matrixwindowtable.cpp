/*
 * Exercises the table classes over the dp_matrix_* tables: live windows, layout presets, hidden
 * copies, scenes and audio states. A test opens its own TestDatabase, fills it through a table
 * class or raw SQL, calls the methods under test and mostly reads the rows back with SQL, so
 * storage is checked apart from the classes' own readers. Results are numbers: 0 is success, other
 * values tell failures apart, such as 7 for a null record. SQLite failures are provoked with
 * triggers that raise ABORT.
 */
#include <QtTest>

#include <cstring>

#include "db/matrixaudiostatetable.h"
#include "db/matrixhidewindowtable.h"
#include "db/matrixlayoutaudiostatetable.h"
#include "db/matrixlayoutwindowtable.h"
#include "db/matrixsceneaudiostatetable.h"
#include "db/matrixscenewindowtable.h"
#include "db/matrixwindowtable.h"
#include "db/recordfield.h"
#include "tests/support/outputcapture.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::AudioStateInfo;
using SQLiteDB::MatrixAudioStateTable;
using SQLiteDB::MatrixHideWindowTable;
using SQLiteDB::MatrixLayoutAudioStateTable;
using SQLiteDB::MatrixLayoutWindowTable;
using SQLiteDB::MatrixWindowTable;
using SQLiteDB::WindowInfo;

namespace {

WindowInfo window(int id, int matrixId, const QByteArray &ip, int level, const QByteArray &sourceId)
{
    WindowInfo w;
    // Fields not set below, such as stream_type and m_multicast_ip, must read as zero or as empty
    // C strings.
    std::memset(&w, 0, sizeof w);
    w.id = id;
    w.wall_id = matrixId;
    SQLiteDB::setField(w.ip, ip);
    w.left = 10;
    w.top = 20;
    w.width = 640;
    w.height = 360;
    w.level = level;
    SQLiteDB::setField(w.source_id, sourceId);
    // The quotes would end an SQL text literal early if pasted in unescaped; readers() checks that
    // the URL comes back whole.
    SQLiteDB::setField(w.media_url, "rtsp://a/'main'");
    w.protocol = 1;
    w.b_server = 1;
    SQLiteDB::setField(w.server_ip, "10.0.0.200");
    // A marker that shows whether a method touched the record: Modify_Window_Rect() sets it to 0
    // on success and leaves 9 when no row matches.
    w.flag = 9;
    return w;
}

QStringList keys(const QVector<WindowInfo> &list)
{
    QStringList result;
    for (const WindowInfo &w : list)
        result << QString("%1/%2/%3 L%4 mc '%5'").arg(w.id).arg(w.wall_id).arg(w.ip).arg(w.level).arg(w.m_multicast_ip);
    return result;
}

// The values differ from the column defaults, so a written row can be told from an untouched one:
// volume is 50 here and 100 by default.
AudioStateInfo audio(int matrixId, const QByteArray &ip)
{
    AudioStateInfo a;
    std::memset(&a, 0, sizeof a);
    a.wall_id = matrixId;
    SQLiteDB::setField(a.ip, ip);
    a.win_id = 3;
    a.volume = 50;
    a.mute = 1;
    a.delay = 7;
    a.status = 1;
    SQLiteDB::setField(a.source_id, "s1");
    SQLiteDB::setField(a.source_url, "rtsp://a/'main'");
    a.protocol = 1;
    a.b_server = 1;
    SQLiteDB::setField(a.server_ip, "10.0.0.200");
    return a;
}

const QByteArray kAudio("SELECT ip, win_id, volume, mute, delay, status, source_id, source_url, protocol, b_server, "
                        "server_ip FROM dp_matrix_audiostate WHERE wall_id = 5 ORDER BY ip");

} // namespace

class TstMatrixWindowTable : public QObject
{
    Q_OBJECT
private slots:
    void windowsAreKeyedByOutput();
    void readers();
    void modifyPattern();
    void layoutWindows();
    void hideAndShowWindows();
    void hideWithoutCopy();
    void failedShowChangesNothing();
    void audioStates();
    void sourceInUse();
};

void TstMatrixWindowTable::windowsAreKeyedByOutput()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixWindowTable table;
    WindowInfo w = window(1, 5, "10.0.0.1", 1, "s1");
    QCOMPARE(table.Create_Window(&w), 0);
    // Same id, matrix and ip again: the row is replaced, so left ends as 99 and no second row
    // appears.
    w.left = 99;
    QCOMPARE(table.Create_Window(&w), 0);
    // The same id on another output makes a separate row, because ip is part of the key.
    const WindowInfo other = window(1, 5, "10.0.0.2", 1, "s1");
    QCOMPARE(table.Create_Window(&other), 0);
    const WindowInfo two = window(2, 5, "10.0.0.2", 1, "s1");
    QCOMPARE(table.Create_Window(&two), 0);
    QCOMPARE(db.rows("SELECT id, ip, left, server_ip FROM dp_matrix_window ORDER BY ip, id"),
             (QList<QStringList>{{"1", "10.0.0.1", "99", "10.0.0.200"},
                                 {"1", "10.0.0.2", "10", "10.0.0.200"},
                                 {"2", "10.0.0.2", "10", "10.0.0.200"}}));
    QCOMPARE(table.Delete_Window(1, 5, "10.0.0.2"), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_window WHERE id = 1"), QString("1"));
    // Put back so that the delete without an ip finds id 1 on both outputs; it removes both and
    // leaves id 2.
    QCOMPARE(table.Create_Window(&other), 0);
    QCOMPARE(table.Delete_Window(1, 5), 0);
    QCOMPARE(db.column("SELECT id FROM dp_matrix_window"), QStringList{"2"});
    QCOMPARE(table.Clear_Wall_Windows(5, "10.0.0.2"), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_window"), QString("0"));
    QCOMPARE(table.Create_Window(nullptr), 7);
    // A failed clear names the matrix, for the live and the preset windows.
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE DELETE ON dp_matrix_window BEGIN SELECT RAISE(ABORT, 'x'); END;"
                    "CREATE TRIGGER fail_layout BEFORE DELETE ON dp_matrix_layout_window BEGIN SELECT RAISE(ABORT, "
                    "'x'); END"));
    // Both tables need a row before the clears: a SQLite delete trigger fires per deleted row, so
    // clearing an empty table would succeed.
    QCOMPARE(table.Create_Window(&two), 0);
    const WindowInfo preset = window(3, 7, "10.0.0.2", 1, "s1");
    QCOMPARE(MatrixLayoutWindowTable().Create_Window(&preset), 0);
    OutputCapture out;
    QCOMPARE(table.Clear_Wall_Windows(5, "10.0.0.2"), 5);
    QCOMPARE(MatrixLayoutWindowTable().Clear_Wall_Windows(7, "10.0.0.2"), 5);
    const QByteArray printed = out.stop();
    QVERIFY2(printed.contains("delete wall(5) window error!\n"), printed.constData());
    QVERIFY2(printed.contains("delete wall(7) window error!\n"), printed.constData());
}

void TstMatrixWindowTable::readers()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // s1 has a multicast address; p1 is a plan with s1 as its sub-source and has no dp_source row
    // of its own.
    QVERIFY(db.exec("INSERT INTO dp_source (id, m_multicast_ip) VALUES ('s1', '238.0.0.1');"
                    "INSERT INTO dp_source_plan (source_id, sub_source_id) VALUES ('p1', 's1')"));
    MatrixWindowTable table;
    // On matrix 5 the levels fall, 3, 2, 1, as the ids rise, so a list in insertion order would
    // fail the comparison. The source "gone" has no dp_source row, yet its window must still be
    // listed, with an empty address.
    for (const WindowInfo &w : {window(1, 5, "10.0.0.2", 3, "s1"), window(2, 5, "10.0.0.1", 2, "gone"),
                                window(3, 5, "10.0.0.1", 1, "p1"), window(1, 6, "10.0.0.3", 1, "s1")})
        QCOMPARE(table.Create_Window(&w), 0);
    QVector<WindowInfo> list;
    table.Get_Windows(5, list);
    QCOMPARE(keys(list), (QStringList{"3/5/10.0.0.1 L1 mc ''", "2/5/10.0.0.1 L2 mc ''",
                                      "1/5/10.0.0.2 L3 mc '238.0.0.1'"}));
    QCOMPARE(QByteArray(list.at(0).media_url), QByteArray("rtsp://a/'main'"));
    // The window was created with flag 9, but one read back has 0.
    QCOMPARE(list.at(0).flag, 0);
    list.clear();
    table.Get_Windows(5, "10.0.0.1", list);
    QCOMPARE(keys(list), (QStringList{"3/5/10.0.0.1 L1 mc ''", "2/5/10.0.0.1 L2 mc ''"}));
    list.clear();
    // No matrix is given, so windows of matrices 5 and 6 both come back. Window 3 reaches s1
    // through the plan p1 and does not count.
    table.Get_Source_Windows("s1", list);
    QCOMPARE(keys(list), (QStringList{"1/5/10.0.0.2 L3 mc '238.0.0.1'", "1/6/10.0.0.3 L1 mc '238.0.0.1'"}));
    list.clear();
    // Selects windows whose source is a plan: of the three on matrix 5, only window 3 with p1.
    table.Get_Source_Plan_Windows(5, list);
    QCOMPARE(keys(list), QStringList{"3/5/10.0.0.1 L1 mc ''"});
}

void TstMatrixWindowTable::modifyPattern()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixWindowTable table;
    const WindowInfo stored = window(1, 5, "10.0.0.1", 1, "s1");
    QCOMPARE(table.Create_Window(&stored), 0);
    WindowInfo w = stored;
    w.left = 1;
    w.width = 2;
    // Success shows in the record too: flag drops from 9 to 0.
    QCOMPARE(table.Modify_Window_Rect(&w), 0);
    QCOMPARE(w.flag, 0);
    SQLiteDB::setField(w.source_id, "s'2");
    w.b_server = 0;
    QCOMPARE(table.Modify_Window_Source(&w), 0);
    w.stream_type = 1;
    QCOMPARE(table.Modify_Window_Stream_Type(&w), 0);
    QCOMPARE(db.rows("SELECT left, width, source_id, b_server, stream_type FROM dp_matrix_window"),
             (QList<QStringList>{{"1", "2", "s'2", "0", "1"}}));
    // The same id on another output is not this window.
    WindowInfo missing = window(1, 5, "10.0.0.2", 1, "s1");
    // Without a matching row the result is 2 and flag keeps its 9.
    QCOMPARE(table.Modify_Window_Rect(&missing), 2);
    QCOMPARE(missing.flag, 9);
    QCOMPARE(table.Modify_Window_Source(nullptr), 7);
}

void TstMatrixWindowTable::layoutWindows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    MatrixLayoutWindowTable table;
    WindowInfo w = window(1, 5, "10.0.0.1", 2, "s1");
    QCOMPARE(table.Create_Window(&w), 0);
    QCOMPARE(table.Create_Window(&w), 0);
    const WindowInfo low = window(2, 5, "10.0.0.1", 1, "s1");
    QCOMPARE(table.Create_Window(&low), 0);
    // The record carries protocol 1, b_server 1 and a server address, but the preset row holds 0,
    // 0 and empty text: creating a preset window does not store these three.
    QCOMPARE(db.rows("SELECT protocol, b_server, server_ip FROM dp_matrix_layout_window WHERE id = 1"),
             (QList<QStringList>{{"0", "0", ""}}));
    SQLiteDB::setField(w.source_id, "s2");
    w.stream_type = 1;
    QCOMPARE(table.Modify_Window_Source(&w), 0);
    QCOMPARE(table.Modify_Window_Stream_Type(&w), 0);
    w.left = 100;
    w.width = 320;
    QCOMPARE(table.Modify_Window_Rect(&w), 0);
    QCOMPARE(db.value("SELECT left || ',' || top || ',' || width || ',' || height FROM dp_matrix_layout_window "
                      "WHERE id = 1"),
             QString("100,20,320,360"));
    QVector<WindowInfo> list;
    table.Get_Windows(5, "10.0.0.1", list);
    // Window 2 was created later but has level 1, so it comes before window 1 at level 2.
    QCOMPARE(keys(list), (QStringList{"2/5/10.0.0.1 L1 mc ''", "1/5/10.0.0.1 L2 mc ''"}));
    QCOMPARE(QByteArray(list.at(1).source_id), QByteArray("s2"));
    QCOMPARE(list.at(1).stream_type, 1);
    QCOMPARE(list.at(1).protocol, 0);
    QCOMPARE(table.Delete_Window(1, 5, "10.0.0.1"), 0);
    QCOMPARE(table.Delete_Window(2, 5), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_layout_window"), QString("0"));
    QCOMPARE(table.Create_Window(&w), 0);
    QCOMPARE(table.Clear_Wall_Windows(5, "10.0.0.1"), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_layout_window"), QString("0"));
}

void TstMatrixWindowTable::hideAndShowWindows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Matrix 5 has two outputs with different audio, win_id 1 and -1; matrix 6 is there to show
    // that it is left out of the copy.
    QVERIFY(db.exec("INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id, volume, status, source_id) VALUES "
                    "(5, '10.0.0.1', 1, 40, 1, 's1'), (5, '10.0.0.2', -1, 100, 0, ''), (6, '10.0.0.3', 2, 1, 1, 'x')"));
    MatrixWindowTable windows;
    for (const WindowInfo &w : {window(1, 5, "10.0.0.1", 1, "s1"), window(2, 5, "10.0.0.2", 1, "s1"),
                                window(1, 6, "10.0.0.3", 1, "s1")})
        QCOMPARE(windows.Create_Window(&w), 0);
    MatrixHideWindowTable hide;
    QCOMPARE(hide.countWindows(5), 0);
    QCOMPARE(hide.saveWindows(5), 0);
    // Saving again replaces the first copy instead of adding to it: the count is 2, not 4.
    QCOMPARE(hide.saveWindows(5), 0);
    QCOMPARE(hide.countWindows(5), 2);
    QCOMPARE(hide.countWindows(6), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_hide_window"), QString("2"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_hide_audiostate"), QString("2"));
    // Saving copies without moving, so two windows of matrix 5 and one of matrix 6 are still live.
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_window"), QString("3"));
    const QList<QStringList> audioBefore = db.rows(kAudio);
    // Hidden: the windows go and the audio changes.
    QVERIFY(db.exec("DELETE FROM dp_matrix_window WHERE wall_id = 5;"
                    "UPDATE dp_matrix_audiostate SET win_id = -1, volume = 3, status = 0, source_id = ''"));
    // Rebuilds the live windows from the copy, server address included, and writes the saved audio
    // back over the changed rows.
    QCOMPARE(hide.callWindows(5), 0);
    QCOMPARE(db.rows("SELECT id, ip, server_ip FROM dp_matrix_window WHERE wall_id = 5 ORDER BY ip"),
             (QList<QStringList>{{"1", "10.0.0.1", "10.0.0.200"}, {"2", "10.0.0.2", "10.0.0.200"}}));
    QCOMPARE(db.rows(kAudio), audioBefore);
    // Shown again, the copy is emptied: a later rebuild finds nothing hidden.
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_hide_window"), QString("0"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_hide_audiostate"), QString("0"));
    QCOMPARE(hide.countWindows(5), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_window WHERE wall_id = 6"), QString("1"));
}

// Showing a matrix with nothing saved returns 0 and still clears its live windows, since they are
// replaced by an empty copy. The audio row keeps win_id 4, as no saved audio exists to overwrite
// it. countWindows() tells beforehand whether a copy is there.
void TstMatrixWindowTable::hideWithoutCopy()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id) VALUES (5, '10.0.0.1', 4)"));
    const WindowInfo w = window(1, 5, "10.0.0.1", 1, "s1");
    QCOMPARE(MatrixWindowTable().Create_Window(&w), 0);
    QCOMPARE(MatrixHideWindowTable().callWindows(5), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_window"), QString("0"));
    QCOMPARE(db.value("SELECT win_id FROM dp_matrix_audiostate"), QString("4"));
}

void TstMatrixWindowTable::failedShowChangesNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id) VALUES (5, '10.0.0.1', 4)"));
    const WindowInfo w = window(1, 5, "10.0.0.1", 1, "s1");
    QCOMPARE(MatrixWindowTable().Create_Window(&w), 0);
    MatrixHideWindowTable hide;
    QCOMPARE(hide.saveWindows(5), 0);
    // left 500 tells the live row from the copy, which has 10. The trigger comes after the UPDATE,
    // or this setup would abort itself; from here on, restoring audio fails.
    QVERIFY(db.exec("UPDATE dp_matrix_window SET left = 500; UPDATE dp_matrix_audiostate SET win_id = 9;"
                    "CREATE TRIGGER fail BEFORE UPDATE ON dp_matrix_audiostate BEGIN SELECT RAISE(ABORT, 'x'); END"));
    QCOMPARE(hide.callWindows(5), 4);
    // Still 500: the window part of the show was undone together with the failed audio part.
    QCOMPARE(db.column("SELECT left FROM dp_matrix_window"), QStringList{"500"});
    // A failed show keeps the copy, to be shown another time.
    QCOMPARE(hide.countWindows(5), 1);
    // Now the audio part of a save fails instead. The first trigger must go because the second
    // reuses its name.
    QVERIFY(db.exec("DROP TRIGGER fail;"
                    "CREATE TRIGGER fail BEFORE INSERT ON dp_matrix_hide_audiostate BEGIN SELECT RAISE(ABORT, 'x'); "
                    "END"));
    // A failed save keeps the earlier copy.
    QCOMPARE(hide.saveWindows(5), 4);
    // 10 and not the live 500, so the failed save did not replace the window copy either.
    QCOMPARE(db.column("SELECT left FROM dp_matrix_hide_window"), QStringList{"10"});
}

void TstMatrixWindowTable::audioStates()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_source (id, name, m_multicast_ip) VALUES ('s1', 'one', '238.0.0.1');"
                    "INSERT INTO dp_matrix_audiostate (wall_id, ip) VALUES (5, '10.0.0.1'), (5, '10.0.0.2')"));
    MatrixAudioStateTable table;
    const AudioStateInfo a = audio(5, "10.0.0.1");
    QCOMPARE(table.updateOne(&a), 0);
    QCOMPARE(db.rows(kAudio),
             (QList<QStringList>{{"10.0.0.1", "3", "50", "1", "7", "1", "s1", "rtsp://a/'main'", "1", "1",
                                  "10.0.0.200"},
                                 {"10.0.0.2", "-1", "100", "0", "0", "0", "", "", "0", "0", ""}}));
    AudioStateInfo read;
    // Filled with 0x55 so that a 0 or empty string found afterwards must have been written by
    // getOne().
    std::memset(&read, 0x55, sizeof read);
    QCOMPARE(table.getOne(5, "10.0.0.1", &read), 0);
    // The live reader gives valid 0 and an empty source_name although s1 is named 'one'; the
    // layout reader below gives 1 and "one". Both fill in the multicast address.
    QCOMPARE(read.valid, 0);
    QCOMPARE(read.win_id, 3);
    QCOMPARE(QByteArray(read.m_multicast_ip), QByteArray("238.0.0.1"));
    QCOMPARE(QByteArray(read.source_name), QByteArray());
    AudioStateInfo b = audio(5, "10.0.0.2");
    b.volume = 9;
    // Together the three partial updates write the columns in kAudio except delay, which stays 0
    // although b carries 7.
    QCOMPARE(table.updateVolume(&b), 0);
    QCOMPARE(table.updateMute(&b), 0);
    QCOMPARE(table.updateStatus(&b), 0);
    QCOMPARE(db.rows(kAudio).at(1), (QStringList{"10.0.0.2", "3", "9", "1", "0", "1", "s1", "rtsp://a/'main'", "1",
                                                 "1", "10.0.0.200"}));
    // Live updates do not create rows: for an unknown output the update gives 6, the read gives 8,
    // and the count stays 2.
    const AudioStateInfo none = audio(5, "10.0.0.9");
    QCOMPARE(table.updateVolume(&none), 6);
    QCOMPARE(table.getOne(5, "10.0.0.9", &read), 8);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_audiostate"), QString("2"));

    // The layout editor's table has rows of its own, made on the first
    // write; the live rows stay as they are.
    const QList<QStringList> live = db.rows(kAudio);
    MatrixLayoutAudioStateTable layout;
    AudioStateInfo c = audio(5, "10.0.0.2");
    c.win_id = 8;
    QCOMPARE(layout.getOne(5, "10.0.0.2", &read), 8);
    // This first write creates the row and the later ones change it, so one row remains with the
    // last volume, 3.
    QCOMPARE(layout.updateStatus(&c), 0);
    QCOMPARE(layout.updateVolume(&c), 0);
    QCOMPARE(layout.updateMute(&c), 0);
    c.volume = 3;
    QCOMPARE(layout.updateVolume(&c), 0);
    QCOMPARE(db.rows("SELECT ip, win_id, volume, mute, status, source_id, server_ip FROM "
                     "dp_matrix_layout_audiostate ORDER BY rowid"),
             (QList<QStringList>{{"10.0.0.2", "8", "3", "1", "1", "s1", "10.0.0.200"}}));
    QCOMPARE(db.rows(kAudio), live);
    AudioStateInfo got;
    std::memset(&got, 0x55, sizeof got);
    QCOMPARE(layout.getOne(5, "10.0.0.2", &got), 0);
    QCOMPARE(got.valid, 1);
    QCOMPARE(got.win_id, 8);
    QCOMPARE(QByteArray(got.m_multicast_ip), QByteArray("238.0.0.1"));
    QCOMPARE(QByteArray(got.source_name), QByteArray("one"));
    QCOMPARE(layout.getOne(5, "10.0.0.1", &got), 8);
    AudioStateInfo bad = audio(5, "10.0.0.3");
    // Without a terminating zero in the array the text is refused with 7, and no row is made.
    std::memset(bad.source_url, 'x', sizeof bad.source_url);
    QCOMPARE(layout.updateStatus(&bad), 7);
    QCOMPARE(layout.updateStatus(nullptr), 7);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_layout_audiostate"), QString("1"));
    QVERIFY(!MatrixLayoutAudioStateTable::checkDataExist(nullptr, 5, "10.0.0.1"));
}

void TstMatrixWindowTable::sourceInUse()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Each table gets source ids of its own, so a hit shows which table was searched.
    QVERIFY(db.exec("INSERT INTO dp_matrix_window (source_id) VALUES ('w');"
                    "INSERT INTO dp_matrix_scene_window (source_id) VALUES ('sw');"
                    "INSERT INTO dp_matrix_scene_audiostate (source_id) VALUES ('sa');"
                    "INSERT INTO dp_matrix_audiostate (source_id, status) VALUES ('a1', 1), ('a0', 0)"));
    // One used id is enough: x is nowhere, but w is in a live window.
    QVERIFY(MatrixWindowTable().checkSourceWindows({"x", "w"}));
    QVERIFY(!MatrixWindowTable().checkSourceWindows({"sw"}));
    QVERIFY(SQLiteDB::MatrixSceneWindowTable().checkSourceWindows({"sw"}));
    QVERIFY(SQLiteDB::MatrixSceneAudioStateTable().checkSourceWindows({"sa"}));
    QVERIFY(MatrixAudioStateTable().checkSourceWindows({"a1"}));
    // A live audio row with status 0 does not count as using its source.
    QVERIFY(!MatrixAudioStateTable().checkSourceWindows({"a0"}));
    QVERIFY(!MatrixAudioStateTable().checkSourceWindows({}));
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstMatrixWindowTable)
#include "tst_matrixwindowtable.moc"
