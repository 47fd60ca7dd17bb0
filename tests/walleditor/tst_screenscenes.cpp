/*
 * Runs a wall canvas against a scratch database and a recording sender, then checks what scene
 * calls, scene pushes, plans, grids, labels and background pictures do to windows, tables and sent
 * messages. A typical test stores rows through ScreenTestWall, builds the canvas from them, emits
 * a Screen signal as the surrounding program would, and compares the widgets, the rows and the
 * sender's log. Rows have to be stored before canvas() is called, because the canvas takes its
 * starting state from them. The poll managers, video clients and global settings are process-wide
 * singletons, so init() and cleanup() put them back around each test.
 */
#include <QtTest>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "db/recordfield.h"
#include "db/walltable.h"
#include "deviceconfig/filetranscodec.h"
#include "net/devsmantain.h"
#include "overlays/screenbgimgclientmanager.h"
#include "scenes/pollmanager.h"
#include "scenes/sourcepollmanager.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/paintcounter.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingwallsender.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/walleditor/screentestwall.h"
#include "video/videoclientmanager.h"
#include "db/gridsettingdata.h"
#include "db/markinfo.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"

using SQLiteDB::setField;

namespace {

// Written as 7 in the SQL and JSON literals below, so those have to change along with it. Wall 8
// stands for a wall this canvas does not show.
constexpr int kWall = ScreenTestWall::kWall;
// Load in pixels per second, 124,416,000, that one full HD main stream puts on a node. The LL
// suffix makes the product 64 bits wide, like the load map's values.
constexpr qint64 k1080p60 = 1920LL * 1080 * 60;

// What cuts a background picture into one file per node, as the canvas
// expects it to report.
class CutJob : public QObject
{
    Q_OBJECT
signals:
    // Emitted by the test itself with the paths of the cut files. The canvas takes the files over:
    // backgroundUpload() expects them to be gone from disk once the emit returns.
    void finish(QList<QString> files);
};

// Returns a set, so comparisons ignore stacking order. Tests that care about the order look at
// windows().at(i) or at the child list instead.
QSet<int> windowIds(const Screen &screen)
{
    QSet<int> ids;
    for (const WindowItem &item : screen.windows())
        ids.insert(item.window->m_winId);
    return ids;
}

} // namespace

// Qt Test runs the private slots in declaration order and calls init() and cleanup() around each
// test and each data row. A slot whose name ends in _data supplies the rows for the test of the
// same name.
class TstScreenScenes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void callsAreSpaced();
    void callRebuildsOnlyWhatDiffers();
    void unreadableRowsLeaveTheCanvas();
    void pollingSourceInAScene();
    void pushingEveryScene_data();
    void pushingEveryScene();
    void saveAndDeleteGoToTheNodes();
    void planStepsKeepTheMask();
    void previewFollowsThePolling();

    void gridLayouts_data();
    void gridLayouts();
    void marksForLabellingNodes_data();
    void marksForLabellingNodes();
    void backgroundShownAndCleared();
    void backgroundUpload_data();
    void backgroundUpload();
    void selectedSource();

private:
    // ScreenTestWall keeps a pointer to this database, so the database is declared first and
    // therefore destroyed last.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<ScreenTestWall> m_wall;
};

void TstScreenScenes::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // Queued signals can carry this vector only once its type is known to the meta-object system.
    qRegisterMetaType<QVector<DevNetState>>();
}

// Builds the database first, since the data folder lies inside its directory and the wall helper
// works on it. Called again for each data row, so no row sees what another one stored.
void TstScreenScenes::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // Points the program's data folder into the test database's directory, so pictures that a test
    // saves land there and not in the user's home.
    GlobalData::getInstance()->m_userDataDir = m_db->dir().filePath(QStringLiteral("home/Documents/Trivane"));
    QDir().mkpath(GlobalData::getInstance()->m_userDataDir);
    // These singletons outlive a test, so the settings are put back to fixed values here and not
    // left as the last test had them.
    GlobalData::getInstance()->m_localCommIp.clear();
    UIData::getInstance()->m_windowPreviewVal = 0;
    UIData::getInstance()->m_vlanMode = 0;
    m_wall.reset(new ScreenTestWall(m_db.get()));
}

// Takes things down in the order of their dependencies: plans are ended before the objects they
// act on go, and the wall helper goes before the database it points to. The canvas is a local of
// each test and is already destroyed at this point.
void TstScreenScenes::cleanup()
{
    PollManager::getInstance()->endAllWallPlan();
    QVERIFY(VideoClientManager::getInstance()->shutdown());
    DevsMantain::getInstance()->clearEncoderList();
    m_notifier.reset();
    m_wall.reset();
    m_db.reset();
}

// Drives the call guard with a fake clock. A call 250 ms after the last accepted one is refused
// with a notification, one 300 ms after it goes through.
void TstScreenScenes::callsAreSpaced()
{
    m_wall->storeWall(2, 2, 53);
    m_wall->storeScene(5);
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    qint64 now = 1000;
    // The lambda holds now by reference, so assigning to now moves the guard's time without any
    // waiting.
    screen->sceneCallGuard().setClock([&now] { return now; });

    emit screen->signalCallScene(1, kWall, 5);
    QCOMPARE(sender->commands("wall"), QStringList{"callscene"});
    // 1250 - 1000 = 250 ms is too soon: no second callscene goes out, and the user gets a corner
    // message for one second.
    now = 1250;
    emit screen->signalCallScene(1, kWall, 5);
    QCOMPARE(sender->commands("wall"), QStringList{"callscene"});
    QCOMPARE(m_notifier->notifications.size(), 1);
    const RecordingNotifier::Notification n = m_notifier->notifications.first();
    QCOMPARE(n.title, QStringLiteral("提示"));
    QCOMPARE(n.body, QStringLiteral("操作过快"));
    QCOMPARE(n.corner, 1);
    QCOMPARE(n.displayMs, 1000);
    // 300 ms after the accepted call at 1000, but only 50 ms after the refused one. That this call
    // passes shows that a refused call does not restart the interval.
    now = 1300;
    emit screen->signalCallScene(1, kWall, 5);
    QCOMPARE(sender->commands("wall"), (QStringList{"callscene", "callscene"}));

    // A scene the wall does not have, or another wall: silent, nothing sent.
    now = 5000;
    emit screen->signalCallScene(1, kWall, 6);
    emit screen->signalCallScene(1, 8, 5);
    // The first argument has to match too: 0 in place of 1 is ignored just as another wall is.
    emit screen->signalCallScene(0, kWall, 5);
    QCOMPARE(sender->commands("wall").size(), 2);
    QCOMPARE(m_notifier->notifications.size(), 1);
}

// Keeps pointers to the widgets from before the call and compares them afterwards, which tells a
// window that was moved from one that was deleted and built again.
void TstScreenScenes::callRebuildsOnlyWhatDiffers()
{
    m_wall->storeWall(2, 2, 53);
    // On the canvas: 1 and 2 in the top row, 3 below; the scene moves 1,
    // keeps 2, gives 3's place to a new window 4 whose audio plays, and
    // puts 2 on top.
    m_wall->storeWindow(1, QRect(0, 0, 1920, 1080), "s1", 0);
    m_wall->storeWindow(2, QRect(1920, 0, 1920, 1080), "s2", 1);
    m_wall->storeWindow(3, QRect(0, 1080, 1920, 1080), "s3", 2);
    m_wall->storeScene(5);
    m_wall->storeSceneWindow(5, 1, QRect(0, 1080, 3840, 1080), "s1", 0);
    m_wall->storeSceneWindow(5, 4, QRect(0, 0, 1920, 1080), "s4", 1, 1);
    m_wall->storeSceneWindow(5, 2, QRect(1920, 0, 1920, 1080), "s2", 2);
    m_wall->ok = m_wall->ok
           && m_db->exec("INSERT INTO dp_wall_scene_audiostate (wall_id, win_id, volume, status, source_id, source_url, "
                         "scene_id) VALUES (7, 4, 30, 1, 's4', 'rtsp://127.0.0.40/s4', 5)");
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    QCOMPARE(screen->windows().size(), 3);
    UnitWindow *w1 = screen->windows().at(0).window;
    UnitWindow *w2 = screen->windows().at(1).window;
    // A QPointer turns null when its widget is deleted. A plain pointer to window 3 would dangle
    // and could not be tested after the call.
    QPointer<UnitWindow> w3 = screen->windows().at(2).window;
    // Copies the id out of the window, so the later comparison is with the value from before the
    // call.
    const QByteArray preview2 = w2->m_previewSource.id;
    QSignalSpy audio(screen.get(), &Screen::signalGetAudioData);

    emit screen->signalCallScene(1, kWall, 5);

    // The three forms of the call, and nothing else for the nodes: they
    // follow the scene themselves.
    QCOMPARE(sender->log,
             (QList<QByteArray>{R"(wall {"cmd":"callscene","id":5,"type":1,"wallid":7})",
                                R"(audio {"cmd":"callscene","id":5,"type":2})",
                                R"(peers {"cmd":"callscene","id":5})"}));
    // Windows that stay are the same widgets, moved where the scene says.
    QCOMPARE(windowIds(*screen), (QSet<int>{1, 2, 4}));
    // The list follows the scene's levels 0, 1 and 2, so window 1 comes first, the new window 4
    // second and window 2 last.
    QCOMPARE(screen->windows().at(0).window, w1);
    QCOMPARE(screen->windows().at(2).window, w2);
    QCOMPARE(w1->m_wallRect, QRect(0, 1080, 3840, 1080));
    QCOMPARE(w1->geometry(), screen->wallToCanvas(QRect(0, 1080, 3840, 1080)));
    QCOMPARE(QByteArray(w2->m_previewSource.id), preview2);
    // Waits on the event loop, as the widget may be deleted only after the call has returned.
    QTRY_VERIFY(w3.isNull());
    UnitWindow *w4 = screen->windows().at(1).window;
    QCOMPARE(w4->m_winId, 4);
    QCOMPARE(w4->m_sourceInfo.stream_type, 1);
    // The stack follows the levels: window 2 on top of 4.
    const QObjectList children = screen->children();
    // Qt paints later children over earlier ones, so the position in the child list is the
    // stacking order.
    QVERIFY(children.indexOf(w2) > children.indexOf(w4));
    // Loads from scratch: 1 spans the bottom row, 4 plays its sub stream.
    const qint64 sub = 640LL * 360 * 30;
    // Keys are column, then row. Window 1 covers 3840 x 1080 from y = 1080 and so counts its full
    // stream on both 0_1 and 1_1; window 2 sits on 1_0. Window 4 on 0_0 counts 640 x 360 x 30 =
    // 6,912,000 instead of the main stream. A load left over from window 3 or from window 1's old
    // place would make these sums too high.
    QCOMPARE(screen->nodeLoadMap().map(), (QMap<QString, qint64>{{"0_0", sub}, {"0_1", k1080p60},
                                                                 {"1_0", k1080p60}, {"1_1", k1080p60}}));
    // The audio of the scene: window 4 marked and selected, reported.
    QVERIFY(w4->audioStatus());
    QVERIFY(!w1->audioStatus());
    QCOMPARE(screen->getSelectedWindowId(), 4);
    QCOMPARE(audio.size(), 1);
    // The 30 and the address come from the scene's audio row for window 4. One signal for the
    // whole call is expected, not one per window.
    QCOMPARE(audio.first(), (QList<QVariant>{1, kWall, 1, 0, 30, QString("rtsp://127.0.0.40/s4")}));
}

// Makes reads fail by renaming the window table, which leaves its rows intact. A failed refresh or
// call has to leave both the windows and the node loads as they were.
void TstScreenScenes::unreadableRowsLeaveTheCanvas()
{
    m_wall->storeWall(1, 2, 53);
    m_wall->storeWindow(1, QRect(0, 0, 1920, 1080), "s1", 0);
    m_wall->storeWindow(2, QRect(1920, 0, 1920, 1080), "s2", 1);
    m_wall->storeScene(5);
    QVERIFY(m_wall->ok);
    const auto screen = m_wall->canvas(nullptr);
    // Copied before the failure, so the comparison at the end shows that the loads were neither
    // cleared nor counted twice.
    const auto loads = screen->nodeLoadMap().map();
    QVERIFY(m_db->exec("ALTER TABLE dp_wall_window RENAME TO gone"));
    QVERIFY(!screen->refreshSceneWindow());
    emit screen->signalCallScene(1, kWall, 5);
    QVERIFY(m_db->exec("ALTER TABLE gone RENAME TO dp_wall_window"));
    QCOMPARE(windowIds(*screen), (QSet<int>{1, 2}));
    QCOMPARE(screen->nodeLoadMap().map(), loads);

    // Before the first load there is nothing to bring up to date.
    Screen fresh;
    SQLiteDB::WallInfo wall;
    // getOne() returns 0 on success.
    QCOMPARE(SQLiteDB::WallTable().getOne(kWall, &wall), 0);
    fresh.setWallInfo(wall);
    QVERIFY(!fresh.refreshSceneWindow());
    QVERIFY(fresh.windows().isEmpty());
}

void TstScreenScenes::pollingSourceInAScene()
{
    // Window 1 shows s1; the scene gives it the polling source P, whose
    // sub source s3 is on now: the preview follows s3 and the nodes are
    // told, as they know no polling source.
    m_wall->storeWall(1, 1, 53);
    m_wall->storeSource("P", Screen::kPollingSourceType);
    m_wall->ok = m_wall->ok
           && m_db->exec("INSERT INTO dp_source_plan (source_id, sub_source_id, time, sort) VALUES ('P', 's2', 10, 0), "
                         "('P', 's3', 10, 1)");
    m_wall->storeWindow(1, QRect(0, 0, 960, 540), "s1", 0);
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    SourcePollManager *engine = SourcePollManager::getInstance();
    SourceInfo s3{};
    // Changes the table behind the canvas's back. The window still shows s1 until
    // refreshSceneWindow() reads the row again.
    QVERIFY(m_db->exec("UPDATE dp_wall_window SET source_id = 'P' WHERE id = 1"));
    QVERIFY(screen->findSource("s3", &s3));
    // The engine is given s3 alone although the table lists s2 first. A preview of s3 can
    // therefore only come from what the engine has on now, not from the first sub source in the
    // table.
    engine->startSourcePlan(QStringLiteral("P"), {s3});
    SourceInfo on{};
    // The engine reports its current source some time after the start, so the refresh has to wait
    // until s3 is on.
    QTRY_VERIFY(engine->getCurrentSource(QStringLiteral("P"), &on) == 1 && QByteArray(on.id) == "s3");
    UnitWindow *w = screen->windows().first().window;

    QVERIFY(screen->refreshSceneWindow());
    engine->endSourcePlan(QStringLiteral("P"));
    // The same widget is kept: the window holds P as its source and s3 as its preview, with both
    // sub sources from the table in its list.
    QCOMPARE(screen->windows().first().window, w);
    QCOMPARE(QByteArray(w->m_sourceInfo.id), QByteArray("P"));
    QCOMPARE(QByteArray(w->m_previewSource.id), QByteArray("s3"));
    QCOMPARE(int(w->m_subSourceList.size()), 2);
    // Window 1 is already open, yet openwindow goes out again for its id with the address of s3,
    // because the source behind it changed.
    QCOMPARE(sender->commands("wall"), QStringList{"openwindow"});
    const QJsonObject open = sender->to("wall").first();
    QCOMPARE(open.value("id").toInt(), 1);
    QCOMPARE(open.value("url").toString(), QStringLiteral("rtsp://127.0.0.40/s3"));
    QCOMPARE(sender->commands("peers"), QStringList{"openwindow"});
}

void TstScreenScenes::pushingEveryScene_data()
{
    QTest::addColumn<bool>("withScenes");
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<QString>("box");
    QTest::newRow("two scenes") << true << false << "设置成功";
    QTest::newRow("no scene") << false << false << "设置成功";
    QTest::newRow("a scene's windows unreadable") << true << true << "设置失败";
}

// Scene id 0 in signalApplyScene pushes all scenes of the wall. The commands are spread over event
// loop turns, so the test waits for the closing message box and then compares the whole sequence.
void TstScreenScenes::pushingEveryScene()
{
    QFETCH(bool, withScenes);
    QFETCH(bool, readFails);
    QFETCH(QString, box);
    m_wall->storeWall(1, 2, 53);
    if (withScenes) {
        // Scene 5 is inserted first but has sort 1, so scene 3 going out first cannot come from
        // the order of insertion.
        m_wall->ok = m_wall->ok
               && m_db->exec("INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (5, 0, 7, 1, 'b'), "
                             "(3, 0, 7, 0, 'a')");
        m_wall->storeSceneWindow(3, 1, QRect(0, 0, 1920, 1080), "s1", 0);
        m_wall->storeSceneWindow(3, 2, QRect(1920, 0, 1920, 1080), "s2", 1);
        m_wall->storeSceneWindow(5, 1, QRect(0, 0, 3840, 1080), "s3", 0);
        // Only scene 3 has an audio row, which is why syncsceneaudio appears for one of the two
        // scenes below.
        m_wall->ok = m_wall->ok
               && m_db->exec("INSERT INTO dp_wall_scene_audiostate (wall_id, win_id, volume, status, source_url, "
                             "scene_id) VALUES (7, 1, 50, 1, 'rtsp://127.0.0.40/s1', 3)");
    }
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    // Renamed only once the canvas is built, so the scenes themselves can be read and just their
    // windows cannot.
    if (readFails)
        QVERIFY(m_db->exec("ALTER TABLE dp_wall_scene_window RENAME TO gone"));
    // The event loop runs between the paced commands.
    connect(screen.get(), &Screen::signalApplyScene, this, [sender] {
        // Leaves a marker in the sender's log on the first turn of the event loop. Its place in
        // the sequence shows where the push first gives control back; a push that blocked to the
        // end would leave it last.
        QTimer::singleShot(0, [sender] { sender->log << "loop {}"; });
    });

    emit screen->signalApplyScene(1, kWall, 0);
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    if (readFails)
        QVERIFY(m_db->exec("ALTER TABLE gone RENAME TO dp_wall_scene_window"));
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.first().text, box);

    QStringList expected{"peers clearscenes", "wall clearscenes", "audio clearscenes"};
    // Scene 3 has two windows and so two pairs of syncscenevideo, scene 5 has one. When the
    // windows cannot be read, the pairs are missing but the push still goes on to the next scene
    // and to the finish, and the box reports the failure.
    if (withScenes) {
        expected << "wall syncscene" << "audio syncscene" << "peers syncscene" << "loop ";
        if (!readFails)
            expected << "wall syncscenevideo" << "peers syncscenevideo" << "wall syncscenevideo"
                     << "peers syncscenevideo";
        expected << "audio syncsceneaudio" << "peers syncsceneaudio"
                 << "wall syncscene" << "audio syncscene" << "peers syncscene";
        if (!readFails)
            expected << "wall syncscenevideo" << "peers syncscenevideo";
    } else {
        expected << "loop ";
    }
    expected << "peers syncscenefinish";
    // With no scenes nothing is paced: syncscenefinish is sent before the loop turns. The marker
    // moves from index 3 to index 4, the end of the list.
    if (!withScenes)
        expected.move(expected.indexOf("loop "), expected.size() - 1);
    QCOMPARE(sender->sequence(), expected);
    // Entry 0 for the wall is clearscenes, so entry 1 is the first syncscene.
    if (withScenes)
        QCOMPARE(sender->to("wall").at(1).value("id").toInt(), 3);
}

void TstScreenScenes::saveAndDeleteGoToTheNodes()
{
    m_wall->storeWall(1, 1, 53);
    m_wall->ok = m_wall->ok && m_db->exec("INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (5, 0, 7, 0, '早')");
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    emit screen->signalSaveScene(1, kWall, 5);
    emit screen->signalDeleteScene(1, kWall, 5);
    // Another wall's scene and the applying of a plan both add nothing to the log, which the
    // comparison of the full sequence below confirms.
    emit screen->signalSaveScene(1, 8, 5);
    emit screen->signalApplyPlan(1, kWall, 2);
    QCOMPARE(sender->sequence(), (QStringList{"wall savescene", "audio savescene", "peers savescene",
                                              "wall deletescene", "audio deletescene", "peers deletescene"}));
    QCOMPARE(sender->to("wall").first().value("name").toString(), QStringLiteral("早"));
    // The scene's rows are the scene editor's.
    QCOMPARE(m_db->rows("SELECT count(*) FROM dp_wall_scene").value(0), QStringList{"1"});
}

// A plan stored with status 1 is running as soon as the canvas is built. Its first step calls
// scene 5, which adds window 2, and the mask has to stay above that new window too.
void TstScreenScenes::planStepsKeepTheMask()
{
    m_wall->storeWall(1, 2, 53);
    m_wall->storeWindow(1, QRect(0, 0, 1920, 1080), "s1", 0);
    m_wall->ok = m_wall->ok
           && m_db->exec("INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (5, 0, 7, 0, 'a');"
                         "INSERT INTO dp_wall_plan (id, user_id, wall_id, status, name) VALUES (3, 0, 7, 1, 'p');"
                         "INSERT INTO dp_wall_plan_scene (wall_id, plan_id, scene_id, time) VALUES (7, 3, 5, 600)");
    m_wall->storeSceneWindow(5, 1, QRect(0, 0, 1920, 1080), "s1", 0);
    m_wall->storeSceneWindow(5, 2, QRect(1920, 0, 1920, 1080), "s2", 1);
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    QCOMPARE(PollManager::getInstance()->isWallPlanRunning(1, kWall), 1);
    QVERIFY(screen->pollingMask()->isVisible());

    // The plan's first step comes from its worker: the scene is called.
    qint64 now = 0;
    // Each reading of the clock is a second later than the last, so the call guard cannot refuse a
    // plan step as too soon.
    screen->sceneCallGuard().setClock([&now] { return now += 1000; });
    // The step arrives from another thread, so the test turns the event loop for up to five
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(sender->commands("wall"), QStringList{"callscene"}, 5000);
    QCOMPARE(windowIds(*screen), (QSet<int>{1, 2}));
    const QObjectList children = screen->children();
    // Window 2 is created while the mask is already showing. Later children lie on top in Qt, so
    // the mask has to come after each window in the list.
    for (const WindowItem &item : screen->windows())
        QVERIFY(children.indexOf(screen->pollingMask()) > children.indexOf(item.window));

    // Stopping: the wall's plans off in the table, the worker stopped, the
    // mask gone; another wall's stop changes nothing.
    emit screen->signalStopPollScenes(1, 8);
    QCOMPARE(PollManager::getInstance()->isWallPlanRunning(1, kWall), 1);
    emit screen->signalStopPollScenes(1, kWall);
    QCOMPARE(PollManager::getInstance()->isWallPlanRunning(1, kWall), 0);
    // The status is cleared in the table as well as in the worker; a canvas built from a row still
    // at 1 would start the plan again.
    QCOMPARE(m_db->rows("SELECT status FROM dp_wall_plan WHERE id = 3").value(0), QStringList{"0"});
    QVERIFY(!screen->pollingMask()->isVisible());
}

void TstScreenScenes::previewFollowsThePolling()
{
    // Windows 1 and 2 show the polling source P (sub sources s1, s2),
    // window 3 the polling source Q (the same sub sources), window 4 s1.
    m_wall->storeWall(1, 2, 53);
    m_wall->storeSource("P", Screen::kPollingSourceType);
    m_wall->storeSource("Q", Screen::kPollingSourceType);
    m_wall->ok = m_wall->ok
           && m_db->exec("INSERT INTO dp_source_plan (source_id, sub_source_id, time, sort) VALUES ('P', 's1', 10, 0), "
                         "('P', 's2', 10, 1), ('Q', 's1', 10, 0), ('Q', 's2', 10, 1)");
    m_wall->storeWindow(1, QRect(0, 0, 960, 540), "P", 0);
    m_wall->storeWindow(2, QRect(960, 0, 960, 540), "P", 1);
    m_wall->storeWindow(3, QRect(1920, 0, 960, 540), "Q", 2);
    m_wall->storeWindow(4, QRect(2880, 0, 960, 540), "s1", 3);
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    QCOMPARE(screen->windows().size(), 4);
    // Lists the preview ids in window order, so one comparison covers both the windows that should
    // follow a step and those that should not.
    const auto previews = [&screen] {
        QStringList out;
        for (const WindowItem &item : screen->windows())
            out << QString::fromLatin1(item.window->m_previewSource.id);
        return out;
    };
    QCOMPARE(previews(), (QStringList{"s1", "s1", "s1", "s1"}));
    // Emits the engine's signal by hand in place of running the plan and waiting out its 10 second
    // steps. Windows 1 and 2 follow; window 3 holds s2 as well but belongs to Q and stays on s1.
    emit SourcePollManager::getInstance()->signalUpdateState(QStringLiteral("P"), QStringLiteral("s2"));
    QCOMPARE(previews(), (QStringList{"s2", "s2", "s1", "s1"}));
    // A sub source the windows do not hold, or a source no window shows.
    emit SourcePollManager::getInstance()->signalUpdateState(QStringLiteral("P"), QStringLiteral("s9"));
    emit SourcePollManager::getInstance()->signalUpdateState(QStringLiteral("R"), QStringLiteral("s2"));
    QCOMPARE(previews(), (QStringList{"s2", "s2", "s1", "s1"}));
    // A polling step changes the previews on the canvas alone; no node is told.
    QVERIFY(sender->log.isEmpty());
}

void TstScreenScenes::gridLayouts_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("mode");
    // Both this size and canvasGrid carry columns in the width and rows in the height.
    QTest::addColumn<QSize>("division");
    QTest::addColumn<QSize>("space");
    QTest::addColumn<int>("wallType");
    QTest::addColumn<QVector<QRect>>("rects");
    QTest::addColumn<QSize>("canvasGrid");          // rows x cols of a standard grid
    QTest::addColumn<QVector<QRect>>("cells");
    QTest::addColumn<QStringList>("storedGrid");    // standard, mode, row, col, tw, th
    QTest::addColumn<int>("storedCells");

    const QVector<QRect> oneRect{QRect(0, 0, 1920, 1080)};
    // Mode 1 divides each screen: 3 screens across x 2 = 6 columns and 2 down x 2 = 4 rows on the
    // canvas. The table keeps the 2 x 2 as given, and the one rectangle is stored although a
    // standard grid shows no custom cells.
    QTest::newRow("every screen 2 x 2 on 2 x 3 screens")
        << 2 << 3 << 0 << 1 << QSize(2, 2) << QSize(1920, 1080) << 0 << oneRect << QSize(6, 4) << QVector<QRect>{}
        << QStringList{"0", "1", "2", "2", "1920", "1080"} << 1;
    QTest::newRow("no space given: 1920 x 1080 stored")
        << 2 << 2 << 1 << 0 << QSize(3, 3) << QSize(0, 0) << 2 << QVector<QRect>{} << QSize(3, 3) << QVector<QRect>{}
        << QStringList{"1", "0", "3", "3", "1920", "1080"} << 0;
    // A 4 x 4 wall is 7680 x 4320, twice the given space, so the 1920 x 1080 cell becomes 3840 x
    // 2160. The rectangle with width 0 is left off the canvas but still stored, hence one cell
    // shown and two rows.
    QTest::newRow("custom cell scaled from 3840 x 2160 to 7680 x 4320")
        << 4 << 4 << 0 << 0 << QSize(0, 0) << QSize(3840, 2160) << 0
        << QVector<QRect>{QRect(0, 0, 1920, 1080), QRect(100, 100, 0, 50)} << QSize(0, 0)
        << QVector<QRect>{QRect(0, 0, 3840, 2160)} << QStringList{"0", "0", "0", "0", "3840", "2160"} << 2;
}

// Applies a layout through signalSetWallGrid and checks it in two places: the canvas holds the
// grid worked out for this wall, the tables hold the layout as entered.
void TstScreenScenes::gridLayouts()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, standard);
    QFETCH(int, mode);
    QFETCH(QSize, division);
    QFETCH(QSize, space);
    QFETCH(int, wallType);
    QFETCH(QVector<QRect>, rects);
    QFETCH(QSize, canvasGrid);
    QFETCH(QVector<QRect>, cells);
    QFETCH(QStringList, storedGrid);
    QFETCH(int, storedCells);
    m_wall->storeWall(rows, cols, 56);
    m_wall->storeWindow(1, QRect(0, 0, 1920, 1080), "s1", 0);
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    const QRect windowAt = screen->windows().first().window->geometry();

    GridSettingData grid;
    grid.grid_standard = standard;
    grid.grid_mode = mode;
    grid.grid_row = division.height();
    grid.grid_col = division.width();
    grid.grid_tw = space.width();
    grid.grid_th = space.height();
    grid.wall_type = wallType;
    QVector<MarkInfo> marks;
    emit screen->signalSetWallGrid(1, kWall, grid, rects, marks);

    // Qt counts a 0 x 0 size as valid, so it is the width test that skips these checks for the
    // custom layout.
    if (canvasGrid.isValid() && canvasGrid.width() > 0) {
        QCOMPARE(screen->geometry().gridStandard(), 1);
        QCOMPARE(screen->geometry().gridRow(), canvasGrid.height());
        QCOMPARE(screen->geometry().gridCol(), canvasGrid.width());
    }
    QCOMPARE(screen->geometry().gridRects(), cells);
    QCOMPARE(m_db->rows("SELECT grid_standard, grid_mode, grid_row, grid_col, grid_tw, grid_th FROM dp_wall").value(0),
             storedGrid);
    QCOMPARE(m_db->rows("SELECT count(*) FROM dp_wall_grid WHERE wall_id = 7").value(0),
             QStringList{QString::number(storedCells)});
    // Windows stay; a 56 node draws no labels.
    QCOMPARE(screen->windows().first().window->geometry(), windowAt);
    QVERIFY(sender->log.isEmpty());

    // A layout for matrices only changes nothing.
    grid.wall_type = 1;
    grid.grid_standard = 1;
    grid.grid_mode = 0;
    grid.grid_row = 7;
    grid.grid_col = 7;
    const QStringList before = m_db->rows("SELECT grid_row FROM dp_wall").value(0);
    emit screen->signalSetWallGrid(1, kWall, grid, rects, marks);
    emit screen->signalSetWallGrid(1, 8, grid, rects, marks);
    QVERIFY(screen->geometry().gridRow() != 7);
    QCOMPARE(m_db->rows("SELECT grid_row FROM dp_wall").value(0), before);
}

void TstScreenScenes::marksForLabellingNodes_data()
{
    QTest::addColumn<int>("nodeType");
    QTest::addColumn<bool>("withMarks");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("56 draws no labels") << 56 << true << QStringList{};
    QTest::newRow("57 without marks clears them") << 57 << false << QStringList{"wall clearosdlabel"};
    QTest::newRow("53 with marks") << 53 << true << QStringList{"wall clearosdlabel", "wall setosdlabel"};
    QTest::newRow("4 with marks") << 4 << true << QStringList{"wall clearosdlabel", "wall setosdlabel"};
}

// Sets the same 2 x 2 grid for different node types and compares the label commands that follow.
// Where labels are drawn, the old ones are cleared first, even when there are no new marks to
// send.
void TstScreenScenes::marksForLabellingNodes()
{
    QFETCH(int, nodeType);
    QFETCH(bool, withMarks);
    QFETCH(QStringList, sent);
    m_wall->storeWall(2, 2, nodeType);
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    GridSettingData grid;
    grid.grid_standard = 1;
    grid.grid_row = 2;
    grid.grid_col = 2;
    QVector<QRect> rects;
    QVector<MarkInfo> marks;
    if (withMarks) {
        MarkInfo m;
        setField(m.text, "门口");
        m.left = 960;
        m.top = 540;
        m.width = 200;
        m.height = 50;
        m.font = 20;
        setField(m.fcolor, "#ffffffff");
        setField(m.bcolor, "#ff000000");
        marks << m;
    }
    emit screen->signalSetWallGrid(1, kWall, grid, rects, marks);
    QCOMPARE(sender->sequence(), sent);
    if (!sent.isEmpty())
        QCOMPARE(sender->log.first(), QByteArray(R"(wall {"cmd":"clearosdlabel","type":0,"wallid":7})"));
    if (sent.size() == 2) {
        const QJsonObject set = sender->to("wall").at(1);
        const QJsonObject label = set.value("data").toArray().first().toObject();
        // In the wall's space (twice the layout's 1920 x 1080).
        QCOMPARE(label.value("x").toInt(), 1920);
        QCOMPARE(label.value("y").toInt(), 1080);
        // The mark's black background #ff000000 is expected as 0xff010101: the prefix changes, and
        // each zero colour part goes out as 01.
        QCOMPARE(label.value("bcolor").toString(), QStringLiteral("0xff010101"));
    }
}

void TstScreenScenes::backgroundShownAndCleared()
{
    m_wall->storeWall(1, 1, 53);
    m_wall->storeScene(5);
    QVERIFY(m_wall->ok);
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString dir = GlobalData::getInstance()->m_userDataDir;
    // The picture has to lie below the data folder, because the signal passes its local name
    // relative to that folder.
    QVERIFY(QDir().mkpath(dir + "/pics"));
    QVERIFY(picture.save(dir + "/pics/bg.png"));
    const auto screen = m_wall->canvas(nullptr);
    // Qt delivers no paint events to a window that is not yet exposed, and the paint counts below
    // depend on them.
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    PaintCounter paints(screen.get());

    // The fourth argument ends up in the wall's pic_path, the fifth is the local file that is
    // loaded and drawn.
    emit screen->signalSetBackground(1, kWall, QString(), "server/bg.png", "pics/bg.png");
    QCOMPARE(screen->backgroundImage().size(), QSize(64, 36));
    QCOMPARE(screen->backgroundImagePath(), dir + "/pics/bg.png");
    QCOMPARE(QByteArray(screen->wallInfo().pic_path), QByteArray("server/bg.png"));
    QTRY_VERIFY(paints.count > 0);

    // A name that leaves the data folder loads nothing.
    emit screen->signalSetBackground(1, kWall, QString(), "x", "../../../etc/bg.png");
    // The picture shown before is dropped as well, so the next lines set it again to have
    // something to clear.
    QVERIFY(screen->backgroundImage().isNull());
    emit screen->signalSetBackground(1, kWall, QString(), "server/bg.png", "pics/bg.png");
    QVERIFY(!screen->backgroundImage().isNull());

    // During a scene call both are ignored.
    connect(screen.get(), &Screen::signalGetAudioData, this, [&screen] {
        emit screen->signalClearBackground(1, kWall, QString());
    });
    screen->sceneCallGuard().setClock([] { return qint64(1000000); });
    emit screen->signalCallScene(1, kWall, 5);
    QVERIFY(!screen->backgroundImage().isNull());
    // Without this, later audio reports would send further clears and blur what the next checks
    // prove.
    disconnect(screen.get(), &Screen::signalGetAudioData, this, nullptr);

    // Counts from zero again, so the repaint awaited at the end belongs to the clearing and not to
    // the pictures set earlier.
    paints.count = 0;
    emit screen->signalClearBackground(1, 8, QString());
    QVERIFY(!screen->backgroundImage().isNull());
    emit screen->signalClearBackground(1, kWall, QString());
    QVERIFY(screen->backgroundImage().isNull());
    QVERIFY(screen->backgroundImagePath().isEmpty());
    QCOMPARE(QByteArray(screen->wallInfo().pic_path), QByteArray());
    QTRY_VERIFY(paints.count > 0);
}

// A 2 x 2 wall has the nodes .10, .11, .20 and .21. With three files the fourth node gets none and
// the upload still counts as good; with no files at all, all four are reported as failed.
void TstScreenScenes::backgroundUpload_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QStringList>("listening");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("failed");
    const QStringList first3{"127.0.0.10", "127.0.0.11", "127.0.0.20"};
    QTest::newRow("three files for four nodes") << 3 << first3 << true << QStringList{};
    QTest::newRow("one node does not answer")
        << 3 << QStringList{"127.0.0.10", "127.0.0.20"} << false << QStringList{"127.0.0.11"};
    QTest::newRow("the cut produced nothing")
        << 0 << QStringList{} << false << QStringList{"127.0.0.10", "127.0.0.11", "127.0.0.20", "127.0.0.21"};
}

// Plays the nodes with TCP listeners on their loopback addresses and hands the canvas ready-made
// files. Exactly one of the two result signals may come, whatever the number of nodes.
void TstScreenScenes::backgroundUpload()
{
    QFETCH(int, files);
    QFETCH(QStringList, listening);
    QFETCH(bool, ok);
    QFETCH(QStringList, failed);
    m_wall->storeWall(2, 2, 53);
    QVERIFY(m_wall->ok);
    std::vector<std::unique_ptr<FakeTcpNode>> nodes;
    for (const QString &ip : listening) {
        nodes.push_back(std::make_unique<FakeTcpNode>());
        QVERIFY(nodes.back()->listen(ip, FileTransCodec::kFilePort));
    }
    const auto screen = m_wall->canvas(nullptr);
    QList<QString> jpgs;
    for (int i = 0; i < files; ++i) {
        const QString path = m_db->dir().filePath(QString("cut_%1.jpg").arg(i));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The files are 1000, 1001 and 1002 bytes long, so the length a node receives tells which
        // file it was sent.
        f.write(QByteArray(1000 + i, char('a' + i)));
        jpgs << path;
    }
    // The job that cut the picture: the canvas deletes it when done.
    auto *cut = new CutJob;
    // Watches the job through a guarded pointer, as the canvas deletes it and a plain pointer
    // could not be tested afterwards.
    QPointer<QObject> job = cut;
    screen->setBackgroundCutJob(cut);
    QSignalSpy okSpy(screen.get(), &Screen::signalBackImageSetOK);
    QSignalSpy failedSpy(screen.get(), &Screen::signalBackImageSetFailed);
    emit cut->finish(jpgs);
    for (const QString &path : jpgs)
        QVERIFY(!QFile::exists(path));
    // Adding both counts ends the wait on either outcome, so a wrong result fails at the checks
    // below and not by running out the 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(okSpy.size() + failedSpy.size(), 1, 20000);
    QTRY_VERIFY(job.isNull());
    QCOMPARE(okSpy.size(), ok ? 1 : 0);
    if (!ok)
        QCOMPARE(failedSpy.first().first().toStringList(), failed);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        QTRY_COMPARE(nodes.at(i)->received().size(), 1);
        // Looks up the node's place on the wall, not its place among the listeners. When only .10
        // and .20 listen, .20 is listener 1 but has index 2 and must receive the header plus 1002
        // bytes.
        const int index = QStringList{"127.0.0.10", "127.0.0.11", "127.0.0.20"}.indexOf(listening.at(int(i)));
        // The upload ends when its bytes are handed to the system; the node
        // may still be reading them.
        QTRY_COMPARE(nodes.at(i)->received().value(0).size(), FileTransCodec::kHeadSize + 1000 + index);
    }
    // A late second answer from a node reports nothing again.
    emit ScreenBGImgClientManager::getInstance()->signalResult(QStringLiteral("127.0.0.10"), 0);
    QCOMPARE(okSpy.size() + failedSpy.size(), 1);
}

// With no window selected the caller's struct is left untouched, so callers have to fill it
// beforehand or check the selection themselves.
void TstScreenScenes::selectedSource()
{
    m_wall->storeWall(1, 2, 53);
    m_wall->storeWindow(1, QRect(0, 0, 1920, 1080), "s1", 0);
    m_wall->storeWindow(2, QRect(1920, 0, 1920, 1080), "s2", 1);
    QVERIFY(m_wall->ok);
    const auto screen = m_wall->canvas(nullptr);
    SourceInfo out;
    // Zeroed first, so the fields that the test does not set hold defined values.
    std::memset(&out, 0, sizeof out);
    setField(out.id, "kept");
    screen->getSelectedSourceInfo(&out);
    QCOMPARE(QByteArray(out.id), QByteArray("kept"));
    screen->selectWindow(2);
    screen->getSelectedSourceInfo(&out);
    QCOMPARE(QByteArray(out.id), QByteArray("s2"));
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because both Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TstScreenScenes)
#include "tst_screenscenes.moc"
