/*
 * Checks that an open wall canvas, Screen, follows the commands of other clients without sending
 * them on. Commands reach it in two ways: as JSON frames from a fake management node through a
 * real socket and SyncTcpJsonDataProcManager, or by apply(), which emits the manager's signal
 * directly. The tests then compare windows, node loads, selection and audio state, and look in the
 * recording sender's log for commands that should not have gone out. An external scene call is the
 * exception, as it does send. The node connection is made once for the whole run, while database,
 * notifier and wall are rebuilt for each test, and the rows must be stored before the canvas is
 * created.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "app/hexhelpers.h"
#include "db/uidata.h"
#include "net/devsmantain.h"
#include "net/thirddatamanager.h"
#include "scenes/pollmanager.h"
#include "sync/synctcpjsondataproc.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingwallsender.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/walleditor/screentestwall.h"
#include "video/videoclientmanager.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"

namespace {

// The JSON texts below write this wall as 7; wall 8 stands for one the canvas doesn't show.
constexpr int kWall = ScreenTestWall::kWall;
const QString kPeer = QStringLiteral("127.0.0.3");
// Cost of one main stream in pixels per second, 1920 * 1080 * 60 = 124416000. A sub stream costs
// 640 * 360 * 30 = 6912000.
constexpr qint64 kMain = 1920LL * 1080 * 60;
constexpr qint64 kSub = 640LL * 360 * 30;

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

SyncTcpJsonDataProcManager *peers()
{
    return SyncTcpJsonDataProcManager::getInstance();
}

using Loads = QMap<QString, qint64>;

} // namespace

class TstScreenPeers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void framesFromTheManagementNode();
    void openWindowOnAShownWindow();
    void openWindowOpensOrNot_data();
    void openWindowOpensOrNot();
    void windowLimitHolds();
    void changeAndClose();
    void switchVideo();
    void windowLevels_data();
    void windowLevels();
    void audioCommands();
    void callSceneFromAPeer();
    void otherWallsAndMissingKeys_data();
    void otherWallsAndMissingKeys();
    void externalSceneCall();

private:
    // A 2 x 2 wall of 57 nodes (capacity checked) with windows 2 (s1, top
    // left), 3 (s2, top right) and 4 (s3, bottom left).
    std::unique_ptr<Screen> threeWindows(RecordingWallSender **sender);
    // Applies the command as the manager's signal of its "cmd" does.
    void apply(const QJsonObject &command, int wallId = kWall);
    // What went to the peers since init: a marker sent now comes after it.
    QList<QJsonObject> nodeCommands();

    // m_wall keeps a raw pointer to this database. Declared earlier, the database is also
    // destroyed later should cleanup() not have run.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<ScreenTestWall> m_wall;
    // Lives from initTestCase() to cleanupTestCase(), so its list of received commands grows over
    // all tests.
    std::unique_ptr<FakeManagementNode> m_node;
    // How many commands the node had received when the current test began; nodeCommands() skips
    // that many.
    int m_peerSeen = 0;
};

// Proving that nothing was sent needs an end point, so this sends a marker over the same
// connection and waits until it is the newest command. Whatever lies between m_peerSeen and the
// marker belongs to the test: with 4 commands seen before and only the marker after them, the
// result is empty. m_peerSeen doesn't move here, so a second call in one test would also return
// the first marker.
QList<QJsonObject> TstScreenPeers::nodeCommands()
{
    // Static, so that each marker of the run has its own number and an earlier one can't end the
    // wait.
    static int markers = 0;
    const int n = ++markers;
    QJsonObject marker{{"cmd", "peermarker"}, {"n", n}};
    peers()->sendWallCmd(marker, 0, 1, QString());
    const bool arrived = QTest::qWaitFor(
        [&] {
            const QList<QJsonObject> all = m_node->commands(0);
            return !all.isEmpty() && all.last().value("cmd").toString() == "peermarker"
                   && all.last().value("n").toInt() == n;
        },
        5000);
    QList<QJsonObject> out = m_node->commands(0).mid(m_peerSeen);
    // Without the marker the list can't be relied on to be complete. An extra entry goes in, so
    // that a comparison with an empty list fails instead of passing by accident.
    if (arrived)
        out.removeLast();
    else
        out << QJsonObject{{"cmd", "no marker came"}};
    return out;
}

void TstScreenPeers::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // Lets the vector travel as an argument of queued signals.
    qRegisterMetaType<QVector<DevNetState>>();
    m_node.reset(new FakeManagementNode);
    // The node listens before the manager is told of the host, so the first connection attempt
    // finds it.
    QVERIFY(m_node->listen(QHostAddress(kPeer)));
    peers()->addHost(kPeer);
    peers()->startWork(0);
    // Both ends are awaited, because the node can see the connection before the peer reports
    // itself connected. The tests then use it as connection 0.
    QTRY_COMPARE_WITH_TIMEOUT(m_node->connectionCount(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(peers()->peer(kPeer)->isConnected(), 5000);
}

void TstScreenPeers::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // Places the user data directory inside the test database's directory, so files written there
    // stay with the test.
    GlobalData::getInstance()->m_userDataDir = m_db->dir().filePath(QStringLiteral("home/Documents/Trivane"));
    QDir().mkpath(GlobalData::getInstance()->m_userDataDir);
    GlobalData::getInstance()->m_localCommIp.clear();
    UIData::getInstance()->m_windowPreviewVal = 0;
    UIData::getInstance()->m_vlanMode = 0;
    m_wall.reset(new ScreenTestWall(m_db.get()));
    // Comes last, so that commands of earlier tests, or of this set-up, are not counted as the
    // test's own.
    m_peerSeen = m_node->commands(0).size();
}

// Polling and the video clients stop first, while the objects of the test still exist. The wall
// goes before the database it points to.
void TstScreenPeers::cleanup()
{
    PollManager::getInstance()->endAllWallPlan();
    QVERIFY(VideoClientManager::getInstance()->shutdown());
    DevsMantain::getInstance()->clearEncoderList();
    m_notifier.reset();
    m_wall.reset();
    m_db.reset();
}

void TstScreenPeers::cleanupTestCase()
{
    // An empty keep list drops all hosts.
    peers()->removeHostsExcept({});
    // Objects released with deleteLater() go only when their delete events are handled, and no
    // event loop need run again at this point. Sending the events now removes them before the node
    // they were connected to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_node.reset();
}

// The wall is 3840 x 2160 and each window fills one screen, so the starting loads are kMain on
// 0_0, 0_1 and 1_0, and 0 on 1_1. Node keys read row_column. The last argument of storeWindow() is
// the level, which makes the canvas list the windows as 2, 3, 4. Storing errors end up in
// m_wall->ok, which the callers check.
std::unique_ptr<Screen> TstScreenPeers::threeWindows(RecordingWallSender **sender)
{
    m_wall->storeWall(2, 2, 57);
    m_wall->storeWindow(2, QRect(0, 0, 1920, 1080), "s1", 0);
    m_wall->storeWindow(3, QRect(1920, 0, 1920, 1080), "s2", 1);
    m_wall->storeWindow(4, QRect(0, 1080, 1920, 1080), "s3", 2);
    auto screen = m_wall->canvas(sender);
    return screen;
}

// Emitting the signal skips the socket and the manager's own handling of a frame, so a test that
// needs the database rows the manager would write has to write them itself. wallId goes along as
// the signal's argument, apart from any "wallid" in the JSON; that lets commands without the key
// be aimed at a wall too.
void TstScreenPeers::apply(const QJsonObject &command, int wallId)
{
    // The signals take a non-const reference, so they get a copy and the caller's command stays as
    // it is.
    QJsonObject c = command;
    const QString cmd = c.value("cmd").toString();
    using P = SyncTcpJsonDataProcManager;
    // All these signals share one signature, which allows a plain table of member pointers.
    static const QMap<QString, void (P::*)(QJsonObject &, int, int, const QString &)> byCmd{
        {"openwindow", &P::signalOpenWindowProcess},       {"changewindow", &P::signalChangeWindowProcess},
        {"closewindow", &P::signalCloseWindowProcess},     {"clearwindows", &P::signalClearWindowsProcess},
        {"switchvideo", &P::signalSwitchVideoProcess},     {"updatewinlevel", &P::signalSyncUpdateWinLevelProcess},
        {"adjustaudio", &P::signalAdjustAudioProcess},     {"openaudio", &P::signalOpenAudioProcess},
        {"closeaudio", &P::signalCloseAudioProcess},       {"callscene", &P::signalCallSceneProcess}};
    // An unknown command has to stop here: value() would return a null member pointer, and the
    // call below would go through it.
    QVERIFY2(byCmd.contains(cmd), qPrintable(cmd));
    (peers()->*byCmd.value(cmd))(c, 1, wallId, QString());
}

void TstScreenPeers::framesFromTheManagementNode()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = threeWindows(&sender);
    QVERIFY(m_wall->ok);
    // Index 1 is window 3, since the list follows the levels. The pointer is kept to show later
    // that the widget was changed and not replaced.
    UnitWindow *w3 = screen->windows().at(1).window;

    // Another client moved window 3 to the bottom right: the node passes
    // it on, the manager stores it, the canvas follows.
    m_node->sendCommand(0, parse(R"({"cmd":"changewindow","id":3,"x":1920,"y":1080,"width":1920,"height":1080,)"
                                 R"("wallid":7,"walltype":1})"));
    // The frame passes through the socket and the event loop, so the result has to be waited for.
    QTRY_COMPARE_WITH_TIMEOUT(w3->m_wallRect, QRect(1920, 1080, 1920, 1080), 5000);
    QCOMPARE(screen->windows().at(1).window, w3);
    QCOMPARE(w3->geometry(), screen->wallToCanvas(QRect(1920, 1080, 1920, 1080)));
    QCOMPARE(m_db->rows("SELECT left, top FROM dp_wall_window WHERE id = 3").value(0), (QStringList{"1920", "1080"}));
    // The cost moved with the window from the top right, 0_1, to the bottom right, 1_1.
    QCOMPARE(screen->nodeLoadMap().map(), (Loads{{"0_0", kMain}, {"0_1", 0}, {"1_0", kMain}, {"1_1", kMain}}));

    // "openwindow" for window 3 with another source, back at the top right:
    // the same widget, its cost moved and changed to the sub stream's.
    m_node->sendCommand(0, parse(R"({"cmd":"openwindow","id":3,"x":1920,"y":0,"width":1920,"height":1080,)"
                                 R"("devid":3,"url":"rtsp://127.0.0.40/s4","suburl":"","type":1,"level":1,)"
                                 R"("wallid":7,"walltype":1,"source_id":"s4","stream":1})"));
    QTRY_COMPARE_WITH_TIMEOUT(QByteArray(w3->m_sourceInfo.id), QByteArray("s4"), 5000);
    QCOMPARE(screen->windows().at(1).window, w3);
    QCOMPARE(w3->m_wallRect, QRect(1920, 0, 1920, 1080));
    QCOMPARE(QByteArray(w3->m_previewSource.id), QByteArray("s4"));
    QCOMPARE(screen->nodeLoadMap().map(), (Loads{{"0_0", kMain}, {"0_1", kSub}, {"1_0", kMain}, {"1_1", 0}}));

    // A command for another wall reaches the manager, not this canvas.
    m_node->sendCommand(0, parse(R"({"cmd":"closewindow","id":2,"wallid":8,"walltype":1})"));
    m_node->sendCommand(0, parse(R"({"cmd":"closewindow","id":4,"wallid":7,"walltype":1})"));
    QTRY_COMPARE_WITH_TIMEOUT(screen->windows().size(), 2, 5000);
    QCOMPARE(screen->windows().first().window->m_winId, 2);

    // Nothing went to the nodes or back to the peers.
    QVERIFY(sender->log.isEmpty());
    // An empty list also proves that the marker arrived, since a timeout would have left an entry
    // in it.
    QCOMPARE(nodeCommands(), QList<QJsonObject>());
}

// "openwindow" for an id already on the canvas has to change that window in place: rectangle,
// source, stream, level, title and selection, with the node loads following.
void TstScreenPeers::openWindowOnAShownWindow()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = threeWindows(&sender);
    QVERIFY(m_wall->ok);
    UnitWindow *w3 = screen->windows().at(1).window;
    QCOMPARE(screen->nodeLoadMap().map(), (Loads{{"0_0", kMain}, {"0_1", kMain}, {"1_0", kMain}, {"1_1", 0}}));

    // Window 3 moves to the bottom right and plays s4's sub stream, on level
    // 7: its cost leaves 0_1 and reaches 1_1 at the new price.
    apply(parse(R"({"cmd":"openwindow","id":3,"x":1920,"y":1080,"width":1920,"height":1080,"devid":3,)"
                R"("url":"rtsp://127.0.0.40/s4","suburl":"","type":1,"level":7,"wallid":7,"walltype":1,)"
                R"("source_id":"s4","stream":1})"));
    // Level 7 is above the 2 of window 4, so window 3 moves from the middle of the list to its
    // end.
    QCOMPARE(screen->windows().last().window, w3);
    QCOMPARE(screen->windows().last().level, 7);
    QCOMPARE(w3->m_wallRect, QRect(1920, 1080, 1920, 1080));
    QCOMPARE(w3->geometry(), screen->wallToCanvas(w3->m_wallRect));
    QCOMPARE(QByteArray(w3->m_sourceInfo.id), QByteArray("s4"));
    QCOMPARE(w3->m_sourceInfo.stream_type, 1);
    QCOMPARE(QByteArray(w3->m_previewSource.id), QByteArray("s4"));
    // The title joins window id and source name with a dash.
    QCOMPARE(w3->title(), QStringLiteral("3-name s4"));
    QCOMPARE(screen->nodeLoadMap().map(), (Loads{{"0_0", kMain}, {"0_1", 0}, {"1_0", kMain}, {"1_1", kSub}}));
    QCOMPARE(screen->getSelectedWindowId(), 3);
    QVERIFY(sender->log.isEmpty());

    // An unknown source for a shown window: the rectangle still applies.
    apply(parse(R"({"cmd":"openwindow","id":2,"x":0,"y":0,"width":960,"height":540,"devid":3,)"
                R"("url":"rtsp://elsewhere/x","suburl":"","type":1,"level":0,"wallid":7,"walltype":1})"));
    UnitWindow *w2 = screen->windows().first().window;
    QCOMPARE(w2->m_wallRect, QRect(0, 0, 960, 540));
    // The source stays s1, as the command named none that could be found.
    QCOMPARE(QByteArray(w2->m_sourceInfo.id), QByteArray("s1"));
    QVERIFY(sender->log.isEmpty());
}

// "selected" is the selection expected afterwards. The test selects window 2 beforehand, so 2
// means untouched, 5 the new window and -1 none.
void TstScreenPeers::openWindowOpensOrNot_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("selected");
    // Ends in a comma: each row appends its own keys and closes the object.
    const QByteArray head = R"({"cmd":"openwindow","id":5,"devid":3,"suburl":"","type":1,"level":3,"wallid":7,)"
                            R"("walltype":1,)";
    QTest::newRow("a known source by its URL's MD5")
        << head + R"("url":"rtsp://127.0.0.40/s4","source_id":"","x":1920,"y":1080,"width":1920,"height":1080})"
        << true << QRect(1920, 1080, 1920, 1080) << 5;
    // The wall ends at 3840 x 2160, so from 3000, 2000 there remain 3840 - 3000 = 840 and 2160 -
    // 2000 = 160.
    QTest::newRow("past the wall: cut to it")
        << head + R"("url":"","source_id":"s4","x":3000,"y":2000,"width":5000,"height":5000})" << true
        << QRect(3000, 2000, 840, 160) << 5;
    // Here the rectangle is valid and only the source is missing. Nothing opens, yet the selection
    // of window 2 is given up.
    QTest::newRow("an unknown source") << head + R"("url":"rtsp://x","x":0,"y":0,"width":100,"height":100})"
                                       << false << QRect() << -1;
    // A command refused as a whole leaves even the selection.
    QTest::newRow("no width") << head + R"("url":"","source_id":"s4","x":0,"y":0,"width":0,"height":100})" << false
                              << QRect() << 2;
}

void TstScreenPeers::openWindowOpensOrNot()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, opens);
    QFETCH(QRect, rect);
    QFETCH(int, selected);
    // The URL's MD5 names s4 here, as the source table would.
    m_wall->storeWall(2, 2, 57);
    // Gives s4 the id that a lookup by the URL's hash would ask for.
    QVERIFY(m_db->exec("UPDATE dp_source SET id = ?1 WHERE id = 's4'", {md5Hex("rtsp://127.0.0.40/s4")}));
    // The other rows don't carry that URL and two of them name the source as "s4", so the plain id
    // is put back. The row is found by its name, because its id has just been changed.
    if (!command.contains(R"("url":"rtsp://127.0.0.40/s4")"))
        QVERIFY(m_db->exec("UPDATE dp_source SET id = 's4' WHERE name = 'name s4'"));
    m_wall->storeWindow(2, QRect(0, 0, 1920, 1080), "s1", 0);
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    screen->selectWindow(2);
    // Taken after the selection and just before the command, so any difference comes from the
    // command.
    const Loads before = screen->nodeLoadMap().map();

    apply(parse(command.constData()));
    QCOMPARE(screen->windows().size(), opens ? 2 : 1);
    QVERIFY(sender->log.isEmpty());
    if (!opens) {
        QCOMPARE(screen->getSelectedWindowId(), selected);
        QCOMPARE(screen->nodeLoadMap().map(), before);
        return;
    }
    UnitWindow *w5 = screen->windows().last().window;
    QCOMPARE(w5->m_winId, 5);
    QCOMPARE(w5->m_wallRect, rect);
    QCOMPARE(screen->windows().last().level, 3);
    QCOMPARE(screen->getSelectedWindowId(), selected);
    // Both rectangles that open lie wholly on the bottom right screen. The one cut to 840 x 160
    // costs as much as the full one, because the price follows the stream and not the window's
    // size.
    QCOMPARE(screen->nodeLoadMap().load("1_1"), before.value("1_1") + kMain);
}

// Fills the canvas up to its limit and then shows that the limit stops new windows but not changes
// to those already shown.
void TstScreenPeers::windowLimitHolds()
{
    m_wall->storeWall(2, 2, 4);
    QVERIFY(m_wall->ok);
    RecordingWallSender *sender = nullptr;
    const auto screen = m_wall->canvas(&sender);
    SourceInfo s1;
    QVERIFY(screen->findSource("s1", &s1));
    for (int i = 0; i < Screen::kMaxWindowCount; ++i) {
        SQLiteDB::WindowInfo row;
        // Clears the fields that the loop doesn't set.
        std::memset(&row, 0, sizeof row);
        row.id = i;
        // Spreads the windows in steps of 2 pixels, 64 to a row: window 70 lands at left 2 * 6 =
        // 12 and top 2 * 1 = 2.
        row.left = 2 * (i % 64);
        row.top = 2 * (i / 64);
        row.width = 64;
        row.height = 64;
        // Level equals id, so a window's index in the list is its id as well; the check of window
        // 5 below depends on that.
        row.level = i;
        QVERIFY(screen->createWindow(QStringLiteral("s1"), row, &s1, 0));
    }
    apply(parse(R"({"cmd":"openwindow","id":600,"x":0,"y":0,"width":100,"height":100,"devid":3,"url":"",)"
                R"("suburl":"","type":1,"level":600,"wallid":7,"walltype":1,"source_id":"s1"})"));
    // The extra window was refused and none of the old ones made way for it.
    QCOMPARE(screen->windows().size(), Screen::kMaxWindowCount);
    // A shown window is still changed.
    apply(parse(R"({"cmd":"openwindow","id":5,"x":0,"y":0,"width":100,"height":100,"devid":3,"url":"",)"
                R"("suburl":"","type":1,"level":5,"wallid":7,"walltype":1,"source_id":"s1"})"));
    QCOMPARE(screen->windows().at(5).window->m_wallRect, QRect(0, 0, 100, 100));
    QVERIFY(sender->log.isEmpty());
}

void TstScreenPeers::changeAndClose()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = threeWindows(&sender);
    QVERIFY(m_wall->ok);
    // Window 4 carries the wall's audio.
    QVERIFY(m_db->exec("UPDATE dp_wall_audiostate SET win_id = 4, status = 1, source_url = 'rtsp://127.0.0.40/s3'"));
    // Makes the canvas read the audio row just changed in the database.
    screen->refreshSceneAudio();
    QVERIFY(screen->windows().at(2).window->audioStatus());
    // From here on the log holds only what the commands cause.
    sender->log.clear();

    // A height of 0 refuses the whole command, so the other values are not applied either.
    apply(parse(R"({"cmd":"changewindow","id":2,"x":-500,"y":0,"width":1000,"height":0,"wallid":7})"));
    QCOMPARE(screen->windows().first().window->m_wallRect, QRect(0, 0, 1920, 1080));
    apply(parse(R"({"cmd":"changewindow","id":2,"x":-500,"y":0,"width":1000,"height":500,"wallid":7})"));
    // The part left of the wall is cut off: from -500 to 500 there remain 0 to 500.
    QCOMPARE(screen->windows().first().window->m_wallRect, QRect(0, 0, 500, 500));

    apply(parse(R"({"cmd":"closewindow","id":4})"));
    QCOMPARE(screen->windows().size(), 2);
    SQLiteDB::AudioStateInfo audio;
    screen->getAudioState(&audio);
    // Closing the window that carried the audio only unties the two: the window id becomes -1
    // while the status stays 1.
    QCOMPARE(audio.win_id, -1);
    QCOMPARE(audio.status, 1);
    // Window 2 still costs kMain at 500 x 500; only window 4's node dropped to 0.
    QCOMPARE(screen->nodeLoadMap().map(), (Loads{{"0_0", kMain}, {"0_1", kMain}, {"1_0", 0}, {"1_1", 0}}));
    // An id that isn't on the canvas changes nothing.
    apply(parse(R"({"cmd":"closewindow","id":9})"));
    QCOMPARE(screen->windows().size(), 2);

    apply(parse(R"({"cmd":"clearwindows"})"));
    QVERIFY(screen->windows().isEmpty());
    QCOMPARE(screen->nodeLoadMap().map(), (Loads{{"0_0", 0}, {"0_1", 0}, {"1_0", 0}, {"1_1", 0}}));
    QVERIFY(sender->log.isEmpty());
}

void TstScreenPeers::switchVideo()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = threeWindows(&sender);
    QVERIFY(m_wall->ok);
    UnitWindow *w3 = screen->windows().at(1).window;
    // Window 3 already plays stream 0, so neither its source nor the load may change.
    apply(parse(R"({"cmd":"switchvideo","id":3,"stream":0})"));
    QCOMPARE(w3->m_sourceInfo.stream_type, 0);
    QCOMPARE(screen->nodeLoadMap().load("0_1"), kMain);
    apply(parse(R"({"cmd":"switchvideo","id":3,"stream":1})"));
    QCOMPARE(w3->m_sourceInfo.stream_type, 1);
    // Spelled out as the old load plus the price difference, which comes to kSub. The load of the
    // neighbouring node has to stay as it was.
    QCOMPARE(screen->nodeLoadMap().load("0_1"), kMain + (kSub - kMain));
    QCOMPARE(screen->nodeLoadMap().load("0_0"), kMain);
    QCOMPARE(screen->windows().at(1).window, w3);
    QVERIFY(sender->log.isEmpty());
}

// "order" lists the window ids from bottom to top, and "moved" is the window selected afterwards.
// The first two rows carry the same list and differ only in "raise": with 0, window 4 goes to the
// bottom; without the key, window 2 goes to the top.
void TstScreenPeers::windowLevels_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("moved");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("raise 0: window 4 to the bottom")
        << QByteArray(R"({"cmd":"updatewinlevel","raise":0,"list":[{"id":4,"level":0},{"id":2,"level":1}],)"
                      R"("wallid":7,"walltype":1})")
        << 4 << QList<int>{4, 2, 3};
    QTest::newRow("no raise: window 2 to the top")
        << QByteArray(R"({"cmd":"updatewinlevel","list":[{"id":4,"level":0},{"id":2,"level":1}],)"
                      R"("wallid":7,"walltype":1})")
        << 2 << QList<int>{3, 4, 2};
    // The order stays, but the selection ends at -1.
    QTest::newRow("a window not shown") << QByteArray(R"({"cmd":"updatewinlevel","list":[{"id":9,"level":0}],)"
                                                      R"("wallid":7,"walltype":1})")
                                        << -1 << QList<int>{2, 3, 4};
}

void TstScreenPeers::windowLevels()
{
    QFETCH(QByteArray, command);
    QFETCH(int, moved);
    QFETCH(QList<int>, order);
    RecordingWallSender *sender = nullptr;
    const auto screen = threeWindows(&sender);
    QVERIFY(m_wall->ok);
    apply(parse(command.constData()));
    QList<int> ids;
    for (const WindowItem &item : screen->windows())
        ids << item.window->m_winId;
    QCOMPARE(ids, order);
    // The widgets are stacked as the list says.
    const QObjectList children = screen->children();
    for (int i = 1; i < screen->windows().size(); ++i)
        QVERIFY(children.indexOf(screen->windows().at(i - 1).window) < children.indexOf(screen->windows().at(i).window));
    QCOMPARE(screen->getSelectedWindowId(), moved);
    QVERIFY(sender->log.isEmpty());
}

void TstScreenPeers::audioCommands()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = threeWindows(&sender);
    QVERIFY(m_wall->ok);
    QSignalSpy reports(screen.get(), &Screen::signalGetAudioData);
    // Ids of the windows that currently show the audio mark, in list order.
    const auto marks = [&screen] {
        QList<int> out;
        for (const WindowItem &item : screen->windows()) {
            if (item.window->audioStatus())
                out << item.window->m_winId;
        }
        return out;
    };

    apply(parse(R"({"cmd":"openaudio","id":3,"type":1,"vol":40,"url":"rtsp://127.0.0.40/s2","wallid":7,)"
                R"("server":1,"name":"name s2"})"));
    QCOMPARE(marks(), QList<int>{3});
    SQLiteDB::AudioStateInfo audio;
    screen->getAudioState(&audio);
    QCOMPARE(audio.b_server, 1);
    // The values are wall type, wall id and audio status, then a 0, the volume and the URL. The
    // status turns to 0 after "closeaudio" below.
    QCOMPARE(reports.last(), (QList<QVariant>{1, kWall, 1, 0, 40, QString("rtsp://127.0.0.40/s2")}));

    // No "id" means audio without a window: no mark is left and win_id is -1. "server" is a string
    // here and doesn't count as the number 1, and the missing "name" clears the old one.
    apply(parse(R"({"cmd":"openaudio","type":1,"vol":40,"url":"rtsp://a","wallid":7,"server":"1"})"));
    QCOMPARE(marks(), QList<int>{});
    screen->getAudioState(&audio);
    QCOMPARE(audio.win_id, -1);
    QCOMPARE(audio.b_server, 0);
    QCOMPARE(QByteArray(audio.source_name), QByteArray());

    // The volume is the one change written here.
    apply(parse(R"({"cmd":"adjustaudio","vol":70,"wallid":7})"));
    // Only the volume differs; status and URL come from the "openaudio" before.
    QCOMPARE(reports.last(), (QList<QVariant>{1, kWall, 1, 0, 70, QString("rtsp://a")}));
    QCOMPARE(m_db->rows("SELECT volume FROM dp_wall_audiostate WHERE wall_id = 7").value(0), QStringList{"70"});

    // Ties the audio to a window again, so that "closeaudio" has a mark to take away.
    apply(parse(R"({"cmd":"openaudio","id":2,"type":1,"vol":70,"url":"rtsp://127.0.0.40/s1","wallid":7})"));
    apply(parse(R"({"cmd":"closeaudio"})"));
    QCOMPARE(marks(), QList<int>{});
    screen->getAudioState(&audio);
    QCOMPARE(audio.status, 0);
    // The volume survives closing, while the URL is cleared.
    QCOMPARE(audio.volume, 70);
    QCOMPARE(QByteArray(audio.source_url), QByteArray());
    QCOMPARE(reports.last(), (QList<QVariant>{1, kWall, 0, 0, 70, QString()}));
    QVERIFY(sender->log.isEmpty());
}

// After a peer's scene call the canvas takes windows and audio from the database and sends
// nothing, unlike externalSceneCall() below.
void TstScreenPeers::callSceneFromAPeer()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = threeWindows(&sender);
    QVERIFY(m_wall->ok);
    UnitWindow *w2 = screen->windows().first().window;
    // What the manager made of the peer's "callscene" in the database.
    QVERIFY(m_db->exec("DELETE FROM dp_wall_window WHERE id <> 2; UPDATE dp_wall_window SET width = 3840 WHERE id = 2;"
                       "UPDATE dp_wall_audiostate SET win_id = 2, status = 1, volume = 20, "
                       "source_url = 'rtsp://127.0.0.40/s1'"));
    QSignalSpy reports(screen.get(), &Screen::signalGetAudioData);
    apply(parse(R"({"cmd":"callscene","sceneid":5})"));
    QCOMPARE(screen->windows().size(), 1);
    // Window 2 is in the new set too, so its widget is kept and only resized.
    QCOMPARE(screen->windows().first().window, w2);
    QCOMPARE(w2->m_wallRect, QRect(0, 0, 3840, 1080));
    QVERIFY(w2->audioStatus());
    QCOMPARE(screen->getSelectedWindowId(), 2);
    QCOMPARE(reports.size(), 1);
    // At 3840 wide the window covers both upper screens, and each of the two nodes bears the full
    // cost of the stream.
    QCOMPARE(screen->nodeLoadMap().map(), (Loads{{"0_0", kMain}, {"0_1", kMain}, {"1_0", 0}, {"1_1", 0}}));
    QVERIFY(sender->log.isEmpty());
}

// Two groups of commands that must have no effect: complete ones aimed at wall 8, and ones for
// this wall that lack a key they need.
void TstScreenPeers::otherWallsAndMissingKeys_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("wallId");
    const QList<QByteArray> commands{
        R"({"cmd":"openwindow","id":2,"x":0,"y":0,"width":100,"height":100,"devid":3,"url":"","suburl":"",)"
        R"("type":1,"level":5,"wallid":8,"walltype":1,"source_id":"s4"})",
        R"({"cmd":"changewindow","id":2,"x":0,"y":0,"width":100,"height":100,"wallid":8})",
        R"({"cmd":"closewindow","id":2})",
        R"({"cmd":"clearwindows"})",
        R"({"cmd":"switchvideo","id":2,"stream":1})",
        R"({"cmd":"updatewinlevel","list":[{"id":2,"level":1}],"wallid":8,"walltype":1})",
        R"({"cmd":"openaudio","id":2,"type":1,"vol":1,"url":"x","wallid":8})",
        R"({"cmd":"closeaudio"})",
        R"({"cmd":"callscene"})",
        R"({"cmd":"adjustaudio","vol":1,"wallid":8})"};
    // The row's name is built from the command's own "cmd", so a failure shows which command got
    // through.
    for (const QByteArray &c : commands)
        QTest::addRow("%s for wall 8", parse(c.constData()).value("cmd").toString().toLatin1().constData()) << c << 8;
    QTest::newRow("openwindow without level")
        << QByteArray(R"({"cmd":"openwindow","id":2,"x":0,"y":0,"width":100,"height":100,"devid":3,"url":"",)"
                      R"("suburl":"","type":1,"wallid":7,"walltype":1,"source_id":"s4"})")
        << kWall;
    QTest::newRow("switchvideo without stream") << QByteArray(R"({"cmd":"switchvideo","id":2})") << kWall;
    QTest::newRow("changewindow without height")
        << QByteArray(R"({"cmd":"changewindow","id":2,"x":0,"y":0,"width":100,"wallid":7})") << kWall;
    // The list does have an entry, but without "level" it can't be used.
    QTest::newRow("updatewinlevel with a list of no entries")
        << QByteArray(R"({"cmd":"updatewinlevel","list":[{"id":2}],"wallid":7,"walltype":1})") << kWall;
}

void TstScreenPeers::otherWallsAndMissingKeys()
{
    QFETCH(QByteArray, command);
    QFETCH(int, wallId);
    RecordingWallSender *sender = nullptr;
    const auto screen = threeWindows(&sender);
    QVERIFY(m_wall->ok);
    // Empties the stored windows. A "callscene" wrongly taken as this wall's would reload from
    // here and lose all three.
    QVERIFY(m_db->exec("DELETE FROM dp_wall_window"));
    // The commands that name a window name 2, so selecting 3 makes a stray change of selection
    // visible.
    screen->selectWindow(3);
    const Loads loads = screen->nodeLoadMap().map();
    QSignalSpy reports(screen.get(), &Screen::signalGetAudioData);
    apply(parse(command.constData()), wallId);
    QCOMPARE(screen->windows().size(), 3);
    QCOMPARE(screen->windows().first().window->m_wallRect, QRect(0, 0, 1920, 1080));
    QCOMPARE(screen->windows().first().window->m_sourceInfo.stream_type, 0);
    QCOMPARE(screen->windows().first().level, 0);
    QCOMPARE(screen->getSelectedWindowId(), 3);
    QCOMPARE(screen->nodeLoadMap().map(), loads);
    QCOMPARE(reports.size(), 0);
}

// A scene call from outside is carried out by this canvas: it sends the scene to the wall, then
// the audio, then tells the peers.
void TstScreenPeers::externalSceneCall()
{
    RecordingWallSender *sender = nullptr;
    m_wall->storeScene(5);
    const auto screen = threeWindows(&sender);
    QVERIFY(m_wall->ok);
    // The guard reads the time through this variable, so the test moves the clock without waiting.
    qint64 now = 1000;
    screen->sceneCallGuard().setClock([&now] { return now; });
    QJsonObject call = parse(R"({"id":5})");
    emit ThirdDataManager::getInstance()->signalThirdCallSceneProcess(call, 1, 8, QString());
    // The call for wall 8 is ignored and doesn't start the guard either: the next call, at the
    // same time of 1000, goes through.
    QVERIFY(sender->log.isEmpty());
    emit ThirdDataManager::getInstance()->signalThirdCallSceneProcess(call, 1, kWall, QString());
    QCOMPARE(sender->sequence(), (QStringList{"wall callscene", "audio callscene", "peers callscene"}));
    // Only 100 after the accepted call, which is too soon. The log stays at three entries and the
    // user gets one notification saying that the operation was too fast.
    now = 1100;
    emit ThirdDataManager::getInstance()->signalThirdCallSceneProcess(call, 1, kWall, QString());
    QCOMPARE(sender->log.size(), 3);
    QCOMPARE(m_notifier->notifications.size(), 1);
    QCOMPARE(m_notifier->notifications.first().body, QStringLiteral("操作过快"));
}

QTEST_MAIN(TstScreenPeers)
#include "tst_screenpeers.moc"
