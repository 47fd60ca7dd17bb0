/*
 * Runs PreLayoutMatrixStore against a fresh TestDatabase and reads the tables back with plain SQL,
 * so that what counts is the stored row and not the store's own view of it. A store is bound to
 * one matrix id and one output address, and its calls act on the layout tables for that pair. The
 * tests write through the store, or seed rows by SQL, then compare sorted rows. Rows of the live
 * tables and of a second output serve as controls that must come through unchanged.
 */
#include <QtTest>

#include <cstring>

#include "db/recordfield.h"
#include "db/sourcetable.h"
#include "scenes/prelayoutmatrixstore.h"
#include "tests/support/testdatabase.h"

namespace {

constexpr int kMatrix = 4;
const QString kOutput = QStringLiteral("10.0.0.2");
// The column order here is the order of the expected string lists. Sorting by ip and id keeps the
// comparison independent of insertion order.
const QByteArray kLayout("SELECT id, ip, left, top, width, height, input_id, level, source_id, source_type, media_url, "
                         "sub_media_url, stream_type, has_audio FROM dp_matrix_layout_window ORDER BY ip, id");
const QByteArray kAudio("SELECT ip, win_id, status, source_id, source_url FROM dp_matrix_layout_audiostate ORDER BY ip");

// Builds a record whose fields can be recognised in a row: dev_id 7 comes back as input_id,
// b_audio as has_audio.
SourceInfo source(const QByteArray &id, int type, int server)
{
    SourceInfo s;
    // Zeroes the whole record first, so fields not set below are 0 or empty instead of stack
    // contents.
    std::memset(&s, 0, sizeof s);
    SQLiteDB::setField(s.id, id);
    SQLiteDB::setField(s.name, "name " + id);
    SQLiteDB::setField(s.media_url, "rtsp://h/" + id);
    SQLiteDB::setField(s.sub_media_url, "rtsp://h/" + id + "/sub");
    SQLiteDB::setField(s.m_multicast_ip, "239.1.1.1");
    s.type = type;
    s.b_server = uint8_t(server);
    s.dev_id = 7;
    s.b_audio = 1;
    s.stream_type = 1;
    return s;
}

} // namespace

class TstPreLayoutMatrixStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowSourceType_data();
    void rowSourceType();
    void windowsAndAudio();
    void fillAndClearTouchOnlyTheLayout();
    void loadKeepsWhatTheListDoesNotKnow();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TstPreLayoutMatrixStore::init()
{
    // The new database is constructed before reset() drops an old one. cleanup() has emptied the
    // pointer by then, so two never exist at once.
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
}

void TstPreLayoutMatrixStore::cleanup()
{
    m_db.reset();
}

void TstPreLayoutMatrixStore::rowSourceType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("stored");
    // Only type 5 depends on the server flag: 2 without it, 1 with it. The other two types are
    // stored as 0.
    QTest::newRow("encoder") << 1 << 0 << 0;
    QTest::newRow("stream address") << 5 << 0 << 2;
    QTest::newRow("through the stream server") << 5 << 1 << 1;
    QTest::newRow("wall source") << 91 << 0 << 0;
}

void TstPreLayoutMatrixStore::rowSourceType()
{
    QFETCH(int, type);
    QFETCH(int, server);
    QFETCH(int, stored);
    QCOMPARE(PreLayoutMatrixStore::rowSourceType(source("s", type, server)), stored);
}

void TstPreLayoutMatrixStore::windowsAndAudio()
{
    PreLayoutMatrixStore store(kMatrix, kOutput);
    store.createWindow(0, QRect(0, 0, 640, 360), 0, source("a", 5, 0));
    store.createWindow(1, QRect(640, 0, 640, 360), 1, source("b", 1, 0));
    // Moves window 0 from top 0 to top 360, which is the rectangle its row must show.
    store.storeRect(0, QRect(0, 360, 640, 360));
    store.storeStreamType(1, 0);
    // Type 5 with the server flag makes source_type 1. The new source replaces id and both
    // addresses, while window 1 keeps its rectangle and level 1.
    SourceInfo c = source("c", 5, 1);
    c.stream_type = 0;
    store.storeSource(1, c);
    QCOMPARE(m_db->rows(kLayout),
             (QList<QStringList>{
                 {"0", "10.0.0.2", "0", "360", "640", "360", "7", "0", "a", "2", "rtsp://h/a", "rtsp://h/a/sub", "1",
                  "1"},
                 {"1", "10.0.0.2", "640", "0", "640", "360", "7", "1", "c", "1", "rtsp://h/c", "rtsp://h/c/sub", "0",
                  "1"}}));
    store.deleteWindow(0);
    QCOMPARE(m_db->value("SELECT group_concat(id) FROM dp_matrix_layout_window"), QString("1"));

    SQLiteDB::AudioStateInfo state;
    // Without an audio row the read reports false, and idleAudio() supplies the record to start
    // from.
    QVERIFY(!store.readAudio(&state));
    state = PreLayoutMatrixStore::idleAudio(kMatrix, kOutput);
    state.win_id = 1;
    state.status = 1;
    SQLiteDB::setField(state.source_id, "c");
    state.volume = 30;
    store.storeAudio(state);
    store.storeVolume(state);
    // The address column is empty because the state was given a source id but no address.
    QCOMPARE(m_db->rows(kAudio), (QList<QStringList>{{"10.0.0.2", "1", "1", "c", ""}}));
    QVERIFY(store.readAudio(&state));
    QCOMPARE(state.volume, 30);
    QCOMPARE(state.win_id, 1);
    store.clearWindows();
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_layout_window"), QString("0"));
}

void TstPreLayoutMatrixStore::fillAndClearTouchOnlyTheLayout()
{
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_window (id, wall_id, ip, source_id) VALUES (0, 4, '10.0.0.2', 'live');"
                       "INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id, status, source_id) VALUES "
                       "(4, '10.0.0.2', 0, 1, 'live');"
                       "INSERT INTO dp_matrix_layout_window (id, wall_id, ip, source_id) VALUES (3, 4, '10.0.0.2', "
                       "'old'), (3, 4, '10.0.0.3', 'other')"));
    // Snapshots of the live rows, compared again after the fill and both clears.
    const QList<QStringList> liveWindows = m_db->rows("SELECT * FROM dp_matrix_window");
    const QList<QStringList> liveAudio = m_db->rows("SELECT * FROM dp_matrix_audiostate");

    PreLayoutMatrixStore store(kMatrix, kOutput);
    // Filling replaces the old window 3 by a window 0 of the full 3840x2160 and turns the audio on
    // for it.
    store.fillOutput(source("a", 5, 0), 3840, 2160);
    QCOMPARE(m_db->rows("SELECT id, ip, left, top, width, height, source_id FROM dp_matrix_layout_window ORDER BY ip"),
             (QList<QStringList>{{"0", "10.0.0.2", "0", "0", "3840", "2160", "a"},
                                 {"3", "10.0.0.3", "0", "0", "0", "0", "other"}}));
    QCOMPARE(m_db->rows(kAudio), (QList<QStringList>{{"10.0.0.2", "0", "1", "a", "rtsp://h/a"}}));

    store.clearOutput();
    // This output had no audio row yet. Clearing it still leaves an idle one, with window -1 and
    // status 0.
    PreLayoutMatrixStore(kMatrix, QStringLiteral("10.0.0.3")).clearOutput();
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_layout_window"), QString("0"));
    QCOMPARE(m_db->rows(kAudio),
             (QList<QStringList>{{"10.0.0.2", "-1", "0", "", ""}, {"10.0.0.3", "-1", "0", "", ""}}));
    QCOMPARE(m_db->rows("SELECT * FROM dp_matrix_window"), liveWindows);
    QCOMPARE(m_db->rows("SELECT * FROM dp_matrix_audiostate"), liveAudio);
}

void TstPreLayoutMatrixStore::loadKeepsWhatTheListDoesNotKnow()
{
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, width) VALUES ('listed', 'Listed', 1920), "
                       "('stored', 'Stored', 1920);"
                       "INSERT INTO dp_matrix_layout_window (id, wall_id, ip, level, source_id, stream_type) VALUES "
                       "(0, 4, '10.0.0.2', 2, 'listed', 1), (1, 4, '10.0.0.2', 1, 'stored', 0), "
                       "(2, 4, '10.0.0.2', 0, 'gone', 0), (2, 4, '10.0.0.3', 0, 'gone', 0)"));
    SourceInfo listed = source("listed", 5, 0);
    listed.stream_type = 0;
    PreLayoutMatrixStore store(kMatrix, kOutput);

    // Before the source list is loaded nothing is taken as gone but what the
    // database no longer has.
    int kept = -1;
    QVERIFY(store.load({}, &kept).isEmpty());
    // The rows for 'listed' and 'stored' are kept but not shown, and the row for 'gone' is
    // deleted.
    QCOMPARE(kept, 2);
    QCOMPARE(m_db->rows("SELECT ip, id FROM dp_matrix_layout_window ORDER BY ip, id"),
             (QList<QStringList>{{"10.0.0.2", "0"}, {"10.0.0.2", "1"}, {"10.0.0.3", "2"}}));

    const QVector<PreLayoutMatrixStore::Stored> shown = store.load({listed}, &kept);
    QCOMPARE(kept, 1);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().row.id, 0);
    // The name is taken from the list ("name listed") and not from dp_source ("Listed"), while the
    // stream type 1 is the row's own and overrides the list's 0.
    QCOMPARE(QByteArray(shown.first().source.name), QByteArray("name listed"));
    QCOMPARE(shown.first().source.stream_type, 1);
    // Two rows of this output plus the one of 10.0.0.3.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_layout_window"), QString("3"));
}

// A core application is enough, since nothing here creates a widget. The moc include that follows
// is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstPreLayoutMatrixStore)
#include "tst_prelayoutmatrixstore.moc"
