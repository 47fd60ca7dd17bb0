/*
 * Drives the preset-layout editor for a video wall end to end: a wall is stored in a test
 * database, a PreLayoutScreen loads it, and windows are opened, moved, zoomed and closed through
 * calls or the signals the surrounding page would emit. Results are read from the window objects,
 * from the layout tables and from the recorded message boxes. The usual order is storeWall(), then
 * screen(), then the actions. The editor may write only to the layout tables and the wall's
 * settings, so cleanup() compares the live windows and audio after each test.
 */
#include <QtTest>

#include <QImage>
#include <QSignalSpy>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "db/recordfield.h"
#include "db/walltable.h"
#include "net/devsmantain.h"
#include "scenes/prelayoutscreen.h"
#include "scenes/prelayoutwallwidget.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "video/videoclientmanager.h"
#include "walleditor/unitwindow.h"

using SQLiteDB::setField;

namespace {

// The SQL in the tests writes this id as the literal 4, so the two must change together.
constexpr int kWall = 4;
// Capacity is counted in pixels per second. One such source costs 1920 * 1080 * 60 = 124416000.
constexpr qint64 k1080p60 = 1920LL * 1080 * 60;

// The defaults describe one 1080p source at 60 frames, the unit of the capacity tests. Its sub
// stream of 640x360 is counted there at 30 frames, or 6912000 pixels per second.
SourceInfo makeSource(const QByteArray &id, int type = 1, int width = 1920, int height = 1080, int fps = 60)
{
    SourceInfo s;
    // Clearing the record also sets stream_type and b_server to 0, meaning main stream and no
    // forwarding server.
    std::memset(&s, 0, sizeof s);
    setField(s.id, id);
    setField(s.name, "name " + id);
    s.dev_id = 3;
    s.type = type;
    s.width = width;
    s.height = height;
    s.fps = fps;
    s.sub_width = 640;
    s.sub_height = 360;
    s.b_audio = 1;
    setField(s.ip, "127.0.0.40");
    setField(s.media_url, "rtsp://127.0.0.40/" + id);
    setField(s.sub_media_url, "rtsp://127.0.0.40/" + id + "/sub");
    setField(s.m_multicast_ip, "239.9.9.9");
    return s;
}

} // namespace

class TstPreLayoutScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void signalsInDeclaredOrder();
    void loadingTakesTheNodeModel();
    void openRefusals();
    void storedSourceType_data();
    void storedSourceType();
    void audioFollowsTheNewWindow();
    void dropOntoStackedWindowsReSourcesTheUpperOne();
    void dropOfTheSameSourceChangesNothing();
    void dropOnTheEmptyWallOpensInsideTheView();
    void overlappingMoveIsUndone();
    void doubleClickCycle();
    void closingTheAudioWindow_data();
    void closingTheAudioWindow();
    void audioControls();
    void fallbackStreamSwitchIsStoredInTheLayout();
    void setGridStoresReferenceRectangles();
    void closeAllAndOpenOverTheWall();
    void levelsAndSelection();
    void loadingRebuildsTheStoredLayout();
    void offscreenGrabShowsGridAndWindows();
    void nodeStateRepaints();

private:
    // Stores wall 4 and returns false on failure. The node type decides overlap and capacity, and
    // the grid arguments are only needed by tests that snap or draw a grid.
    bool storeWall(int rows, int cols, int nodeType, int gridStandard = 0, int gridRows = 0, int gridCols = 0);
    // Returns a loaded and shown screen, or null if the wall could not be loaded, which is why
    // callers verify the pointer first.
    std::unique_ptr<PreLayoutScreen> screen(bool freeOpen = true);
    QStringList liveRows();
    // The boxes open on the next turn of the event loop.
    QStringList boxes() const
    {
        QCoreApplication::processEvents();
        return m_notifier->texts();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    QList<SourceInfo> m_sources;
};

void TstPreLayoutScreen::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // The notifier records message boxes, and boxes() returns their texts. It is made anew for
    // each test so that counts start at zero.
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
    // No previews: nothing to subscribe.
    UIData::getInstance()->m_windowPreviewVal = 0;
    // The default stream for new windows, 0 for main and 1 for sub. It sits in a singleton and
    // some tests change it, so it is set back here.
    UIData::getInstance()->m_sourceMode = 0;
    std::memset(&UIData::getInstance()->m_selectedLayoutSource, 0, sizeof(SourceInfo));
    m_sources = {makeSource("s1"), makeSource("s2"), makeSource("s3", 5), makeSource("s4", 91)};
    // A live window with id 0, the same id the first layout window gets. A write to the wrong
    // table would show up in cleanup().
    QVERIFY(m_db->exec("INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height, level, "
                       "source_id) VALUES (0, 4, 0, 0, 0, 100, 100, 0, 'live')"));
}

void TstPreLayoutScreen::cleanup()
{
    // The live tables are never touched by the editor.
    QStringList live{"window 0 0,0 100x100 live"};
    // The live audio row comes with the wall, so it is expected only in tests that stored one.
    // signalsInDeclaredOrder() stores none and has the live window alone.
    if (m_db->value("SELECT count(*) FROM dp_wall WHERE id = 4") == QLatin1String("1"))
        live << "audio -1 0 100 ''";
    QCOMPARE(liveRows(), live);
    // The video clients are a singleton shared by the tests and must shut down in order before the
    // notifier and database go.
    QVERIFY(VideoClientManager::getInstance()->shutdown());
    m_notifier.reset();
    m_db.reset();
}

// Writes the live windows and audio as short strings, so that a failed comparison names the value
// that changed.
QStringList TstPreLayoutScreen::liveRows()
{
    QStringList out;
    for (const QStringList &r :
         m_db->rows("SELECT id, left, top, width, height, source_id FROM dp_wall_window WHERE wall_id = 4"))
        out << QString("window %1 %2,%3 %4x%5 %6").arg(r[0], r[1], r[2], r[3], r[4], r[5]);
    for (const QStringList &r :
         m_db->rows("SELECT win_id, status, volume, source_id FROM dp_wall_audiostate WHERE wall_id = 4"))
        out << QString("audio %1 %2 %3 '%4'").arg(r[0], r[1], r[2], r[3]);
    return out;
}

bool TstPreLayoutScreen::storeWall(int rows, int cols, int nodeType, int gridStandard, int gridRows, int gridCols)
{
    SQLiteDB::WallInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = kWall;
    setField(w.name, "wall");
    w.rows = rows;
    w.cols = cols;
    w.unitw = 1920;
    w.unith = 1080;
    // Units are 1920x1080, so a wall of 1 row and 2 columns measures 3840x1080.
    w.ledw = cols * 1920;
    w.ledh = rows * 1080;
    w.hz = 60;
    w.node_type = nodeType;
    w.grid_standard = gridStandard;
    w.grid_row = gridRows;
    w.grid_col = gridCols;
    // insertOne() returns 0 for success.
    if (SQLiteDB::WallTable().insertOne(&w) != 0)
        return false;
    return m_db->exec("UPDATE dp_wall_node SET ip = '127.0.0.' || (10 + row * 10 + col) WHERE wall_id = ?1", {kWall});
}

std::unique_ptr<PreLayoutScreen> TstPreLayoutScreen::screen(bool freeOpen)
{
    auto s = std::make_unique<PreLayoutScreen>();
    // The list goes in before the wall, so that stored windows can be matched to known sources
    // while loading.
    s->setSourceList(m_sources);
    if (!s->loadWall(kWall))
        return nullptr;
    // The view is half the size of the wall, so one view pixel is two wall pixels in the tests
    // below. The wall's geometry is known only after loading.
    s->resize(960 * s->geometry().wall().cols, 540 * s->geometry().wall().rows);
    s->show();
    // Must follow loadWall(), which sets the free-open mode from the wall's row and would
    // overwrite it.
    s->setFreeOpen(freeOpen);
    return s;
}

void TstPreLayoutScreen::signalsInDeclaredOrder()
{
    const QMetaObject &mo = PreLayoutWallWidget::staticMetaObject;
    QStringList names;
    // Starting at methodOffset() leaves out inherited methods. The meta-object lists signals in
    // the order of their declaration, so adding, removing or moving one fails the comparison.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        if (mo.method(i).methodType() == QMetaMethod::Signal)
            names << QString::fromLatin1(mo.method(i).name());
    }
    QCOMPARE(names, QStringList({"signalSetMatrixDiv", "signalSetMatrixNext", "signalSetWallGrid", "signalCallScene",
                                 "signalApplyScene", "signalSaveScene", "signalDeleteScene", "signalApplyPlan",
                                 "signalDragSignalEnd", "signalCleanScreen", "signalCleanAllScreen",
                                 "signalOpenAllScreen", "signalAudioChange", "signalGetAudioData",
                                 "signalAudioModeChange", "signalGetAudioModeData", "signalStopPollScenes",
                                 "signalCallPreLayout", "signalPreLayoutSelect"}));
}

void TstPreLayoutScreen::loadingTakesTheNodeModel()
{
    QVERIFY(storeWall(1, 1, 53));
    QVERIFY(m_db->exec("UPDATE dp_wall SET free_open_mode = 1 WHERE id = 4"));
    PreLayoutScreen s;
    // An id with no wall is refused, and the same object can still load a real wall afterwards.
    QVERIFY(!s.loadWall(99));
    QVERIFY(s.loadWall(kWall));
    QVERIFY(s.overlapAllowed());
    QVERIFY(s.freeOpen());
    QVERIFY(s.checkCapacity());
    // Node type 53 can overlay and carries two 1080p60 sources per node.
    QCOMPARE(s.capacity().capacity(), 2 * k1080p60);
    QCOMPARE(s.windowLimit(), PreLayoutScreen::kMaxWindowCount);

    // A model that cannot overlay reads the free-open mode as off.
    QVERIFY(m_db->exec("UPDATE dp_wall SET node_type = 56 WHERE id = 4"));
    QVERIFY(s.loadWall(kWall));
    // The wall's row still says free_open_mode = 1. Type 56 cannot overlay, so the mode reads as
    // off, and loading again into the same screen also lowers the capacity to one 1080p60 source.
    QVERIFY(!s.overlapAllowed());
    QVERIFY(!s.freeOpen());
    QCOMPARE(s.capacity().capacity(), k1080p60);
}

void TstPreLayoutScreen::openRefusals()
{
    QVERIFY(storeWall(1, 1, 0));
    auto s = screen();
    QVERIFY(s);
    // With the budget out of the way, the refusals can only come from the window limit, the
    // overlap rule and the size rule.
    s->setCheckCapacity(false);
    s->setWindowLimit(2);
    QVERIFY(s->openWindow(makeSource("s1"), QRect(0, 0, 400, 400), nullptr, 0));
    // Touching edges are no overlap.
    QVERIFY(s->openWindow(makeSource("s2"), QRect(400, 0, 400, 400), nullptr, 0));
    QVERIFY(boxes().isEmpty());
    // The place is free, so it is the limit of 2 that refuses the third window.
    QVERIFY(!s->openWindow(makeSource("s3"), QRect(1000, 0, 400, 400), nullptr, 0));
    QCOMPARE(boxes(), QStringList({"开窗数量超过上限"}));
    QCOMPARE(s->windows().size(), 2);
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));

    s->setWindowLimit(10);
    // Runs the event loop once more, so that a box still on its way arrives before the record is
    // cleared.
    boxes();
    m_notifier->boxes.clear();
    // Starts at x 398, two pixels inside the first window, which ends at 399, and also runs into
    // the second.
    QVERIFY(!s->openWindow(makeSource("s3"), QRect(398, 100, 100, 100), nullptr, 0));
    // A width of 0 overlaps nothing and is refused for its size alone.
    QVERIFY(!s->openWindow(makeSource("s3"), QRect(1000, 100, 0, 100), nullptr, 0));
    QCOMPARE(boxes(), QStringList({"禁止叠加", "窗口大小不能为空"}));
    // Refused windows leave no row behind and use up no id.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_layout_window"), QString("2"));
    QCOMPARE(m_db->column("SELECT id FROM dp_wall_layout_window ORDER BY id"), QStringList({"0", "1"}));
}

void TstPreLayoutScreen::storedSourceType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("defaultStream");
    QTest::addColumn<QString>("stored");
    // The expected text is source_type, a space and stream_type. For type 5 the server flag picks
    // between 1 and 2, and type 91 stays on stream 0 although the default asks for 1.
    QTest::newRow("served through the forwarding server") << 5 << 1 << 1 << "1 1";
    QTest::newRow("a stream address") << 5 << 0 << 1 << "2 1";
    QTest::newRow("an encoder takes the default stream") << 1 << 0 << 1 << "0 1";
    QTest::newRow("a wall source plays its main stream") << 91 << 0 << 1 << "0 0";
}

void TstPreLayoutScreen::storedSourceType()
{
    QFETCH(int, type);
    QFETCH(int, server);
    QFETCH(int, defaultStream);
    QFETCH(QString, stored);
    QVERIFY(storeWall(1, 1, 0));
    auto s = screen();
    QVERIFY(s);
    // Set after the screen was built: the default stream is read when a window opens.
    UIData::getInstance()->m_sourceMode = defaultStream;
    SourceInfo source = makeSource("sx", type);
    source.b_server = char(server);
    QVERIFY(s->openWindow(source, QRect(100, 100, 400, 300), nullptr, 0));
    // The rectangle is stored in wall pixels just as given. The input_id of 3 is the source's
    // dev_id, and the window takes id 0, the first free one.
    QCOMPARE(m_db->rows("SELECT id, wall_id, user_id, left, top, width, height, input_id, level, source_id, "
                        "media_url, sub_media_url, has_audio FROM dp_wall_layout_window"),
             (QList<QStringList>{{"0", "4", "0", "100", "100", "400", "300", "3", "0", "sx", "rtsp://127.0.0.40/sx",
                                  "rtsp://127.0.0.40/sx/sub", "1"}}));
    const QStringList row = m_db->rows("SELECT source_type, stream_type FROM dp_wall_layout_window").first();
    QCOMPARE(row.join(' '), stored);
}

void TstPreLayoutScreen::audioFollowsTheNewWindow()
{
    QVERIFY(storeWall(1, 1, 0));
    auto s = screen();
    QVERIFY(s);
    // The first spy counts changes of the audio; the second one captures the data sent out for the
    // audio controls.
    QSignalSpy changed(s.get(), &PreLayoutScreen::signalWallAudioChange);
    QSignalSpy data(s.get(), &PreLayoutWallWidget::signalGetAudioData);
    QVERIFY(s->openWindow(makeSource("s1"), QRect(0, 0, 400, 400), nullptr, 0));
    QVERIFY(s->openWindow(makeSource("s2"), QRect(600, 0, 400, 400), nullptr, 0));
    // In audio mode 0 every new window takes the audio, so two openings give two changes and
    // window 1 ends up with it.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(s->audioState().win_id, 1);
    QCOMPARE(s->audioState().status, 1);
    QCOMPARE(QByteArray(s->audioState().source_name), QByteArray("name s2"));
    QVERIFY(!s->windowById(0)->audioStatus());
    QVERIFY(s->windowById(1)->audioStatus());
    QCOMPARE(m_db->rows("SELECT win_id, status, source_id, source_url FROM dp_wall_layout_audiostate"),
             (QList<QStringList>{{"1", "1", "s2", "rtsp://127.0.0.40/s2"}}));
    QCOMPARE(data.last().at(0).toInt(), 1);
    QCOMPARE(data.last().at(1).toInt(), kWall);
    QCOMPARE(data.last().at(2).toInt(), 1);
    QCOMPARE(data.last().at(5).toString(), QStringLiteral("rtsp://127.0.0.40/s2"));

    // Another audio mode leaves the audio where it is.
    emit s->signalAudioModeChange(1, kWall, 1);
    QCOMPARE(m_db->value("SELECT audio_mode FROM dp_wall WHERE id = 4"), QString("1"));
    // In mode 1 the third window opens silently: window 1 keeps the audio and the count stays at
    // 2.
    QVERIFY(s->openWindow(makeSource("s3"), QRect(1200, 0, 400, 400), nullptr, 0));
    QCOMPARE(s->audioState().win_id, 1);
    QCOMPARE(changed.count(), 2);
}

void TstPreLayoutScreen::dropOntoStackedWindowsReSourcesTheUpperOne()
{
    // Node type 53 is needed here, since other windows could not be stacked.
    QVERIFY(storeWall(1, 1, 53));
    auto s = screen();
    QVERIFY(s);
    s->setCheckCapacity(false);
    QVERIFY(s->overlapAllowed());
    QVERIFY(s->openWindow(makeSource("s1"), QRect(0, 0, 800, 800), nullptr, 0));
    QVERIFY(s->openWindow(makeSource("s2"), QRect(400, 200, 800, 800), nullptr, 0));
    // The drop takes its source from this selection. View point (300, 200) is wall point (600,
    // 400), which lies in 0..799 of window 0 and in 400..1199 by 200..999 of window 1. Window 1
    // was opened last and is on top.
    UIData::getInstance()->m_selectedLayoutSource = makeSource("s3", 5);
    // (300, 200) view pixels: inside both windows.
    s->dropSourceAt(QPoint(300, 200), QRect(0, 0, 100, 100), nullptr, 0);
    QCOMPARE(s->windows().size(), 2);
    QCOMPARE(QByteArray(s->windowById(1)->m_sourceInfo.id), QByteArray("s3"));
    QCOMPARE(QByteArray(s->windowById(0)->m_sourceInfo.id), QByteArray("s1"));
    // The title is the window id, a dash and the source name, and has to follow the new source.
    QCOMPARE(s->windowById(1)->title(), QStringLiteral("1-name s3"));
    // Only the upper window's row changes. Its source_type becomes 2, because s3 is of type 5
    // without a server.
    QCOMPARE(m_db->rows("SELECT id, source_id, source_type FROM dp_wall_layout_window ORDER BY id"),
             (QList<QStringList>{{"0", "s1", "0"}, {"1", "s3", "2"}}));
    // The audio window's new source is heard.
    QCOMPARE(QByteArray(s->audioState().source_id), QByteArray("s3"));
}

void TstPreLayoutScreen::dropOfTheSameSourceChangesNothing()
{
    QVERIFY(storeWall(1, 1, 0));
    auto s = screen();
    QVERIFY(s);
    QVERIFY(s->openWindow(makeSource("s1"), QRect(0, 0, 800, 800), nullptr, 0));
    QSignalSpy changed(s.get(), &PreLayoutScreen::signalWallAudioChange);
    // The same id with the same stream as window 0 already shows, so the drop has nothing to do
    // and the audio signal must stay quiet.
    UIData::getInstance()->m_selectedLayoutSource = makeSource("s1");
    s->dropSourceAt(QPoint(100, 100), QRect(0, 0, 100, 100), nullptr, 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(s->windows().size(), 1);
    // The operator's default is now the sub stream: the same source switches.
    UIData::getInstance()->m_sourceMode = 1;
    s->dropSourceAt(QPoint(100, 100), QRect(0, 0, 100, 100), nullptr, 0);
    QCOMPARE(s->windowById(0)->m_sourceInfo.stream_type, 1);
    QCOMPARE(m_db->value("SELECT stream_type FROM dp_wall_layout_window"), QString("1"));
    // No source picked: nothing.
    std::memset(&UIData::getInstance()->m_selectedLayoutSource, 0, sizeof(SourceInfo));
    // This point is wall (1800, 200), outside window 0. With a source picked, the drop would open
    // a second window here.
    s->dropSourceAt(QPoint(900, 100), QRect(0, 0, 100, 100), nullptr, 0);
    QCOMPARE(s->windows().size(), 1);

    // The window's own source menu: by name from the source list.
    emit s->windowById(0)->signalSwitchSource(QStringLiteral("no such source"));
    // An unknown name leaves the window's source as it was.
    QCOMPARE(QByteArray(s->windowById(0)->m_sourceInfo.id), QByteArray("s1"));
    emit s->windowById(0)->signalSwitchSource(QStringLiteral("name s2"));
    QCOMPARE(QByteArray(s->windowById(0)->m_sourceInfo.id), QByteArray("s2"));
    QCOMPARE(s->windowById(0)->title(), QStringLiteral("0-name s2"));
    // The default stream is still 1 from above, so the switched window is stored with the sub
    // stream.
    QCOMPARE(m_db->rows("SELECT source_id, stream_type FROM dp_wall_layout_window"),
             (QList<QStringList>{{"s2", "1"}}));
}

void TstPreLayoutScreen::dropOnTheEmptyWallOpensInsideTheView()
{
    QVERIFY(storeWall(1, 1, 0));
    auto s = screen();
    QVERIFY(s);
    UIData::getInstance()->m_selectedLayoutSource = makeSource("s2");
    // Dropped past the bottom right corner: moved back inside.
    const QPoint global = s->mapToGlobal(QPoint(900, 500));
    // A picture of 55296 bytes passed along with its length, as a drag with a visible preview
    // would do.
    const QByteArray picture(256 * 144 * 3 / 2, '\x40');
    s->dropSourceAt(QPoint(930, 520), QRect(global, QSize(200, 100)), picture.constData(), picture.size());
    QCOMPARE(s->windows().size(), 1);
    // The 200x100 box at (900, 500) does not fit the 960x540 view and is moved to (760, 440).
    // Doubled into wall pixels that is (1520, 880) with 400x200.
    QCOMPARE(s->windowById(0)->m_wallRect, QRect(1520, 880, 400, 200));
}

void TstPreLayoutScreen::overlappingMoveIsUndone()
{
    QVERIFY(storeWall(1, 1, 0));
    auto s = screen();
    QVERIFY(s);
    QVERIFY(s->openWindow(makeSource("s1"), QRect(0, 0, 400, 400), nullptr, 0));
    QVERIFY(s->openWindow(makeSource("s2"), QRect(400, 0, 400, 400), nullptr, 0));
    UnitWindow *b = s->windowById(1);
    const QRect home = b->geometry();
    // Wall x 400 with size 400x400 is view x 200 with size 200x200.
    QCOMPARE(home, QRect(200, 0, 200, 200));

    // Two view pixels into the neighbour: undone without a word.
    b->setGeometry(home.translated(-2, 0));
    // The window's geometry is changed first and the signal then reports the finished move, so the
    // screen judges the position the widget already has.
    emit b->windowRectChange(0);
    QCOMPARE(b->geometry(), home);
    QVERIFY(boxes().isEmpty());
    // A real drag onto it: undone and said.
    b->setGeometry(home.translated(-40, 10));
    emit b->windowRectChange(0);
    QCOMPARE(b->geometry(), home);
    QCOMPARE(boxes(), QStringList({"无法叠加！"}));
    // An undone move must restore more than the widget: the stored wall rectangle stays at its old
    // value too.
    QCOMPARE(b->m_wallRect, QRect(400, 0, 400, 400));

    // A free move is stored.
    b->setGeometry(QRect(500, 300, 200, 100));
    emit b->windowRectChange(0);
    // View values (500, 300, 200, 100) are doubled into wall pixels.
    QCOMPARE(b->m_wallRect, QRect(1000, 600, 400, 200));
    QCOMPARE(m_db->rows("SELECT left, top, width, height FROM dp_wall_layout_window WHERE id = 1"),
             (QList<QStringList>{{"1000", "600", "400", "200"}}));
}

void TstPreLayoutScreen::doubleClickCycle()
{
    // Two grid rows and two columns divide the 1920x1080 wall into cells of 960x540.
    QVERIFY(storeWall(1, 1, 0, 1, 2, 2));
    // Free opening is off, so a new window takes the size of its grid cell.
    auto s = screen(false);
    QVERIFY(s);
    // Snapped to its grid cell.
    QVERIFY(s->openWindow(makeSource("s1"), QRect(10, 10, 491, 491), nullptr, 0));
    UnitWindow *w = s->windowById(0);
    // The requested (10, 10, 491, 491) lies within the first cell and becomes exactly that cell.
    QCOMPARE(w->m_wallRect, QRect(0, 0, 960, 540));
    emit w->signalDoubleClicked();
    // State 99 stands for the whole wall and state 1 for the grid cell. From the cell the
    // double-click goes to the wall, and the next one returns.
    QCOMPARE(w->m_zoomState, 99);
    QCOMPARE(w->m_wallRect, QRect(0, 0, 1920, 1080));
    QCOMPARE(w->geometry(), QRect(0, 0, 960, 540));
    emit w->signalDoubleClicked();
    QCOMPARE(w->m_zoomState, 1);
    QCOMPARE(w->m_wallRect, QRect(0, 0, 960, 540));
    QCOMPARE(m_db->rows("SELECT left, top, width, height FROM dp_wall_layout_window"),
             (QList<QStringList>{{"0", "0", "960", "540"}}));
    emit w->signalDoubleClicked();
    QCOMPARE(w->m_zoomState, 99);
    // A move resets the cycle: inside a cell, the first double-click gets
    // the cell.
    w->setGeometry(QRect(50, 50, 100, 100));
    emit w->windowRectChange(1);
    QCOMPARE(w->m_zoomState, 0);
    // Reported with 1 this time, the moved rectangle is kept as it is, (50, 50, 100, 100) doubled,
    // and is not snapped to the cell.
    QCOMPARE(w->m_wallRect, QRect(100, 100, 200, 200));
    emit w->signalDoubleClicked();
    QCOMPARE(w->m_zoomState, 1);
    QCOMPARE(w->m_wallRect, QRect(0, 0, 960, 540));

    // The target would cover another window.
    QVERIFY(s->openWindow(makeSource("s2"), QRect(1000, 600, 100, 100), nullptr, 0));
    // The second window lies in the bottom right cell. From state 1 the next step would be the
    // whole wall, which would cover it, so the zoom is refused and the cell rectangle stays.
    emit w->signalDoubleClicked();
    QCOMPARE(boxes(), QStringList({"窗口无法叠加，请先关闭其他窗口再进行双击放大!"}));
    QCOMPARE(w->m_wallRect, QRect(0, 0, 960, 540));
}

void TstPreLayoutScreen::closingTheAudioWindow_data()
{
    QTest::addColumn<int>("audioMode");
    QTest::newRow("audio follows the windows") << 0;
    QTest::newRow("audio set by hand") << 1;
}

void TstPreLayoutScreen::closingTheAudioWindow()
{
    QFETCH(int, audioMode);
    QVERIFY(storeWall(1, 1, 0));
    auto s = screen();
    QVERIFY(s);
    QVERIFY(s->openWindow(makeSource("s1"), QRect(0, 0, 400, 400), nullptr, 0));
    QVERIFY(s->openWindow(makeSource("s2"), QRect(600, 0, 400, 400), nullptr, 0));
    // Set only after both windows are open, so in either case window 1 holds the audio before it
    // is closed.
    emit s->signalAudioModeChange(1, kWall, audioMode);
    QSignalSpy changed(s.get(), &PreLayoutScreen::signalWallAudioChange);
    // Both windows play 1080p60 main streams on node "0_0". Closing one must give back exactly its
    // share.
    const qint64 usage = s->capacity().usage("0_0");
    emit s->windowById(1)->signalClose();
    QCOMPARE(s->windows().size(), 1);
    QCOMPARE(s->capacity().usage("0_0"), usage - k1080p60);
    QCOMPARE(m_db->column("SELECT id FROM dp_wall_layout_window"), QStringList({"0"}));
    if (audioMode == 0) {
        // In mode 0 the audio goes idle with its window and is not handed to the remaining one.
        QCOMPARE(s->audioState().win_id, -1);
        QCOMPARE(s->audioState().status, 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_db->rows("SELECT win_id, status, source_id FROM dp_wall_layout_audiostate"),
                 (QList<QStringList>{{"-1", "0", ""}}));
    } else {
        // Set by hand, the audio state keeps naming window 1 although that window is closed, and
        // no change is signalled.
        QCOMPARE(s->audioState().win_id, 1);
        QCOMPARE(s->audioState().status, 1);
        QCOMPARE(changed.count(), 0);
    }
}

void TstPreLayoutScreen::audioControls()
{
    QVERIFY(storeWall(1, 1, 0));
    // Stored before the wall is loaded, so opening the two windows does not move the audio and the
    // state starts at 0.
    QVERIFY(m_db->exec("UPDATE dp_wall SET audio_mode = 1 WHERE id = 4"));
    auto s = screen();
    QVERIFY(s);
    QVERIFY(s->openWindow(makeSource("s1"), QRect(0, 0, 400, 400), nullptr, 0));
    QVERIFY(s->openWindow(makeSource("s2"), QRect(600, 0, 400, 400), nullptr, 0));
    QCOMPARE(s->audioState().status, 0);
    // On with no window selected: nothing.
    emit s->signalAudioChange(1, kWall, 0, 1);
    QCOMPARE(s->audioState().status, 0);
    QCOMPARE(s->audioState().win_id, -1);
    // Another wall's command: nothing.
    emit s->windowById(0)->signalWindowSelect();
    // Window 0 is now selected, so it is the wall id alone that makes this command have no effect.
    emit s->signalAudioChange(1, kWall + 1, 0, 1);
    QCOMPARE(s->audioState().status, 0);
    // The third argument picks the control and the fourth is its value: 0 switches on or off, 1
    // sets the volume, 2 sets mute. Switching on uses the selected window.
    emit s->signalAudioChange(1, kWall, 0, 1);
    QCOMPARE(s->audioState().status, 1);
    QCOMPARE(s->audioState().win_id, 0);
    QVERIFY(s->windowById(0)->audioStatus());
    emit s->signalAudioChange(1, kWall, 1, 35);
    emit s->signalAudioChange(1, kWall, 2, 1);
    // Switching on, volume 35 and mute 1 end up in one row, next to the source of window 0.
    QCOMPARE(m_db->rows("SELECT win_id, status, volume, mute, source_id FROM dp_wall_layout_audiostate"),
             (QList<QStringList>{{"0", "1", "35", "1", "s1"}}));
    emit s->signalAudioChange(1, kWall, 0, 0);
    QCOMPARE(s->audioState().status, 0);
    QVERIFY(!s->windowById(0)->audioStatus());
    QCOMPARE(m_db->value("SELECT status FROM dp_wall_layout_audiostate"), QString("0"));
    emit s->signalCallPreLayout(1, kWall);
    // Calling the preset layout leaves the windows in the editor alone.
    QCOMPARE(s->windows().size(), 2);
}

void TstPreLayoutScreen::fallbackStreamSwitchIsStoredInTheLayout()
{
    QVERIFY(storeWall(1, 1, 0));
    // A live window with the id of a layout window keeps its stream.
    QVERIFY(m_db->exec("UPDATE dp_wall_window SET stream_type = 0"));
    auto s = screen();
    QVERIFY(s);
    // Type 0 has room for two 1080p60 sources, 248832000 pixels per second. The first two windows
    // fill it exactly.
    QCOMPARE(s->capacity().capacity(), 2 * k1080p60);
    QVERIFY(s->openWindow(makeSource("s1"), QRect(0, 0, 400, 400), nullptr, 0));
    QVERIFY(s->openWindow(makeSource("s2"), QRect(500, 0, 400, 400), nullptr, 0));
    QVERIFY(s->openWindow(makeSource("s3"), QRect(1000, 0, 400, 400), nullptr, 0));
    // The third source does not fit as a main stream, so the three windows move to their sub
    // streams: 3 * 640 * 360 * 30 = 20736000.
    QCOMPARE(s->capacity().usage("0_0"), qint64(20736000));
    // The switch also reaches the windows opened earlier, in their rows as well as in their
    // objects.
    QCOMPARE(m_db->rows("SELECT id, stream_type FROM dp_wall_layout_window ORDER BY id"),
             (QList<QStringList>{{"0", "1"}, {"1", "1"}, {"2", "1"}}));
    for (int id : {0, 1, 2})
        QCOMPARE(s->windowById(id)->m_sourceInfo.stream_type, 1);
    // The live window shares id 0 with a layout window, so an update by id in the wrong table
    // would have set it to 1.
    QCOMPARE(m_db->value("SELECT stream_type FROM dp_wall_window"), QString("0"));

    // Without the fallback the budget refuses.
    s->setSubStreamFallback(false);
    // 3840 * 2160 * 60 = 497664000 exceeds the node's whole budget, and with the fallback off the
    // window is refused.
    SourceInfo big = makeSource("s4", 1, 3840, 2160, 60);
    QVERIFY(!s->openWindow(big, QRect(1500, 0, 400, 400), nullptr, 0));
    QCOMPARE(boxes(), QStringList({"超过开窗能力上限"}));
}

void TstPreLayoutScreen::setGridStoresReferenceRectangles()
{
    QVERIFY(storeWall(1, 1, 0));
    auto s = screen();
    QVERIFY(s);
    GridSettingData grid;
    grid.grid_standard = 0;
    grid.grid_mode = 2;
    // The rectangles refer to a 3840x2160 area, twice the size of the wall in each direction.
    grid.grid_tw = 3840;
    grid.grid_th = 2160;
    QVector<QRect> rects{QRect(0, 0, 1920, 2160), QRect(1920, 0, 1920, 2160)};
    // The three signals that follow must be ignored: one with wall_type 1, one for another wall,
    // and one with 0 as its first argument.
    grid.wall_type = 1;
    emit s->signalSetWallGrid(1, kWall, grid, rects);
    grid.wall_type = 0;
    emit s->signalSetWallGrid(1, kWall + 1, grid, rects);
    emit s->signalSetWallGrid(0, kWall, grid, rects);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_grid"), QString("0"));
    QVERIFY(s->geometry().gridRects().isEmpty());

    grid.wall_type = 2;
    emit s->signalSetWallGrid(1, kWall, grid, rects);
    // The table keeps the rectangles in the 3840x2160 reference, and the wall's row keeps that
    // reference size.
    QCOMPARE(m_db->rows("SELECT wall_id, left, top, width, height FROM dp_wall_grid"),
             (QList<QStringList>{{"4", "0", "0", "1920", "2160"}, {"4", "1920", "0", "1920", "2160"}}));
    QCOMPARE(m_db->rows("SELECT grid_standard, grid_mode, grid_tw, grid_th FROM dp_wall WHERE id = 4"),
             (QList<QStringList>{{"0", "2", "3840", "2160"}}));
    // For use on the 1920x1080 wall the rectangles are scaled by one half: 1920x2160 becomes
    // 960x1080.
    QCOMPARE(s->geometry().gridRects(), QVector<QRect>({QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080)}));
}

void TstPreLayoutScreen::closeAllAndOpenOverTheWall()
{
    QVERIFY(storeWall(1, 1, 0));
    auto s = screen();
    QVERIFY(s);
    QVERIFY(s->openWindow(makeSource("s1"), QRect(0, 0, 400, 400), nullptr, 0));
    QVERIFY(s->openWindow(makeSource("s2"), QRect(600, 0, 400, 400), nullptr, 0));
    // Another screen's command changes nothing.
    QWidget other;
    // The argument names the screen that is meant, and the signal is ignored when it is a
    // different widget.
    emit s->signalOpenAllScreen(&other);
    UIData::getInstance()->m_selectedLayoutSource = makeSource("s3");
    emit s->signalOpenAllScreen(s.get());
    // Both windows are closed first, so the new one gets id 0 again, covers the wall and is the
    // only one counted in the budget.
    QCOMPARE(s->windows().size(), 1);
    QCOMPARE(s->windowById(0)->m_wallRect, QRect(0, 0, 1920, 1080));
    QCOMPARE(s->capacity().usage("0_0"), k1080p60);
    // Cleaning has to clear four things together: the windows, their rows, the usage of the node
    // and the audio state.
    emit s->signalCleanScreen(s.get());
    QCOMPARE(s->windows().size(), 0);
    QCOMPARE(s->capacity().usage("0_0"), 0);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_layout_window"), QString("0"));
    QCOMPARE(s->audioState().win_id, -1);
}

void TstPreLayoutScreen::levelsAndSelection()
{
    QVERIFY(storeWall(1, 1, 53));
    auto s = screen();
    QVERIFY(s);
    // Three full streams on one node would run into the budget, and only the stacking matters
    // here.
    s->setCheckCapacity(false);
    for (int i = 0; i < 3; ++i)
        QVERIFY(s->openWindow(makeSource("s1"), QRect(i * 100, 0, 400, 400), nullptr, 0));
    // Selecting window 0 with overlap allowed raises it to the top.
    emit s->windowById(0)->signalWindowSelect();
    QVERIFY(s->windowById(0)->m_selected);
    QVERIFY(!s->windowById(1)->m_selected);
    // windows() runs from the bottom to the top, so the raised window is the last.
    QCOMPARE(s->windows().last().window->m_winId, 0);
    // Levels are renumbered without gaps: window 1 drops from 1 to 0, window 2 from 2 to 1, and
    // window 0 takes 2.
    QCOMPARE(m_db->rows("SELECT id, level FROM dp_wall_layout_window ORDER BY id"),
             (QList<QStringList>{{"0", "2"}, {"1", "0"}, {"2", "1"}}));
    // False sends the window to the bottom, which brings back the levels 0, 1 and 2.
    emit s->windowById(0)->signalLayerChange(false);
    QCOMPARE(m_db->rows("SELECT id, level FROM dp_wall_layout_window ORDER BY id"),
             (QList<QStringList>{{"0", "0"}, {"1", "1"}, {"2", "2"}}));
    QCOMPARE(s->windows().first().window->m_winId, 0);
}

void TstPreLayoutScreen::loadingRebuildsTheStoredLayout()
{
    QVERIFY(storeWall(1, 2, 0));
    // Level 5 is inserted before level 2, so the order of windows() must come from the level and
    // not from insertion. The source 'gone' is in no list, and the last row belongs to wall 5 and
    // must not be loaded.
    QVERIFY(m_db->exec("INSERT INTO dp_wall_layout_window (id, wall_id, user_id, left, top, width, height, input_id, "
                       "level, source_id, source_type, media_url, sub_media_url, stream_type, has_audio) VALUES "
                       "(3, 4, 0, 1800, 100, 400, 300, 3, 5, 's1', 0, 'm', 's', 1, 1), "
                       "(1, 4, 0, 0, 0, 200, 200, 3, 2, 'gone', 2, 'rtsp://x', 'rtsp://x/s', 0, 0), "
                       "(2, 5, 0, 0, 0, 200, 200, 3, 2, 's1', 0, 'm', 's', 0, 0)"));
    QVERIFY(m_db->exec("UPDATE dp_wall_layout_audiostate SET win_id = 3, status = 1, source_id = 's1' WHERE "
                       "wall_id = 4"));
    auto s = screen();
    QVERIFY(s);
    QCOMPARE(s->windows().size(), 2);
    QCOMPARE(s->windows().at(0).window->m_winId, 1);
    // Loading keeps the stored levels 2 and 5 and does not renumber them.
    QCOMPARE(s->windows().at(0).level, 2);
    QCOMPARE(s->windows().at(1).level, 5);
    UnitWindow *w = s->windowById(3);
    // The window spans x 1800 to 2199 and so crosses the border between the two units at 1920.
    QCOMPARE(w->m_wallRect, QRect(1800, 100, 400, 300));
    QCOMPARE(w->geometry(), QRect(900, 50, 200, 150));
    QCOMPARE(w->m_sourceInfo.stream_type, 1);
    QCOMPARE(w->title(), QStringLiteral("3-name s1"));
    QVERIFY(w->audioStatus());
    QCOMPARE(s->audioState().win_id, 3);
    // Counted on both nodes at its sub-stream cost.
    QCOMPARE(s->capacity().usage("0_0"), 640LL * 360 * 30);
    QCOMPARE(s->capacity().usage("0_1"), 640LL * 360 * 30);
    // A source no longer known keeps its row's addresses.
    UnitWindow *gone = s->windowById(1);
    QCOMPARE(QByteArray(gone->m_sourceInfo.media_url), QByteArray("rtsp://x"));
    // The type is worked out from the row: source_type 2 is read back as type 5.
    QCOMPARE(gone->m_sourceInfo.type, 5);
    // The next window takes the free id 0.
    QVERIFY(s->openWindow(makeSource("s2"), QRect(2400, 600, 400, 400), nullptr, 0));
    // Ids 1 and 3 are taken, and the lowest free one is used.
    QVERIFY(s->windowById(0));
}

void TstPreLayoutScreen::offscreenGrabShowsGridAndWindows()
{
    QVERIFY(storeWall(1, 1, 0, 1, 2, 2));
    auto s = screen();
    QVERIFY(s);
    QVERIFY(s->openWindow(makeSource("s1"), QRect(1000, 600, 800, 400), nullptr, 0));
    const QImage picture = s->grab().toImage();
    // Saves the picture for a look by eye only when the variable is set. The test does not depend
    // on it.
    if (qEnvironmentVariableIsSet("TRIVANE_GRAB_DIR"))
        picture.save(qEnvironmentVariable("TRIVANE_GRAB_DIR") + QStringLiteral("/prelayoutscreen.png"));
    QCOMPARE(picture.size(), QSize(960, 540));
    const QColor background = picture.pixelColor(100, 100);
    // The vertical grid line at 960 wall pixels (480 view pixels), dashed:
    // some of its pixels carry the grid colour.
    int gridPixels = 0;
    // Stops at 260, above the horizontal grid line at 270 and the window that starts at 300, so
    // only the vertical line can be counted.
    for (int y = 0; y < 260; ++y) {
        if (picture.pixel(480, y) == qRgb(196, 196, 196))
            ++gridPixels;
    }
    // A dashed line colours part of the 260 pixels, so a lower bound is tested and not an exact
    // number.
    QVERIFY(gridPixels > 50);
    // The window (view 500,300 400x200) is painted over the wall.
    QVERIFY(picture.pixelColor(700, 450) != background);
    // Both points are in the same pixel row. The first lies in the window, which covers x 500 to
    // 899, and the second on the bare wall.
    QVERIFY(picture.pixelColor(700, 450) != picture.pixelColor(300, 450));
}

void TstPreLayoutScreen::nodeStateRepaints()
{
    QVERIFY(storeWall(1, 2, 0));
    auto s = screen();
    QVERIFY(s);
    QVERIFY(!s->nodeOnline(1));
    QVector<DevNetState> states(2);
    // qstrncpy() always ends the text with a zero byte within the fixed field. The address is that
    // of row 0, column 1, which is node 1.
    qstrncpy(states[0].ip, "127.0.0.11", sizeof states[0].ip);
    states[0].online = 1;
    // No node has this address, so the report must be passed over.
    qstrncpy(states[1].ip, "10.9.9.9", sizeof states[1].ip);
    states[1].online = 1;
    s->onUpdateDevState(states);
    QVERIFY(!s->nodeOnline(0));
    QVERIFY(s->nodeOnline(1));
    const QImage picture = s->grab().toImage();
    // The first point is on node 0 and the second on node 1, since each unit is 960 view pixels
    // wide. An online node has to look different from an offline one.
    QVERIFY(picture.pixelColor(100, 100) != picture.pixelColor(1100, 100));
    // The status polling's reports reach the screen.
    states.resize(1);
    qstrncpy(states[0].ip, "127.0.0.10", sizeof states[0].ip);
    // Here the report arrives through the singleton's signal and not by a direct call, which
    // proves that the screen is connected to it. The address is that of node 0.
    emit DevsMantain::getInstance()->updateDevsState(states);
    QVERIFY(s->nodeOnline(0));
}

// The screen is shown and grabbed, so the tests need a full QApplication.
QTEST_MAIN(TstPreLayoutScreen)
#include "tst_prelayoutscreen.moc"
