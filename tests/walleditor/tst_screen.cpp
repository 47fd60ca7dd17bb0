/*
 * Tests the wall canvas as a whole: walls, sources and windows go into a test database, a canvas
 * is built on them, and a test then acts as the page, the pointer or another program. What an
 * operation did is read from the recorded commands, the stored rows, the node loads and the window
 * widgets. The usual path is to store, build the canvas, resize and show it, let the event loop
 * turn once and clear the recorder before the action. That order matters, because the first usable
 * resize reopens stored windows and sends commands of its own. Settings, the selected source and
 * running plans live in process-wide singletons, so init() and cleanup() reset them around each
 * test.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QSpinBox>
#include <QNetworkInterface>
#include <QPointer>
#include <QtEndian>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "db/recordfield.h"
#include "db/walltable.h"
#include "net/devsmantain.h"
#include "net/thirddatamanager.h"
#include "overlays/screenbgimgclientmanager.h"
#include "scenes/pollmanager.h"
#include "scenes/sourcepollmanager.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/dropsimulator.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/paintcounter.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingwallsender.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/udptssender.h"
#include "video/pushstreammanager.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/screen.h"
#include "walleditor/setwindowframe.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandcodec.h"
#include "walleditor/wallcommandsender.h"
#include "walleditor/winrightbtnmenu.h"

using SQLiteDB::setField;

namespace {

// Many SQL strings and expected JSON texts below spell this id out as 7, so changing it here alone
// breaks them.
constexpr int kWall = 7;
const QString kAudioNode = QStringLiteral("127.0.0.21");
const QHostAddress kGroup(QStringLiteral("239.1.0.1"));
constexpr quint16 kStreamPort = 15310;

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The wall's size follows from its nodes: 2 rows and 2 columns of 1920 x 1080 give 3840 x 2160
// wall pixels. The memset leaves the modes, margins and grid fields at 0; a test that needs others
// sets them on the returned row before storing it.
SQLiteDB::WallInfo wallRow(int rows, int cols, int nodeType)
{
    SQLiteDB::WallInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = kWall;
    setField(w.name, "wall");
    w.rows = rows;
    w.cols = cols;
    w.unitw = 1920;
    w.unith = 1080;
    w.ledw = cols * 1920;
    w.ledh = rows * 1080;
    w.hz = 60;
    w.node_type = nodeType;
    w.protocol = 1;
    return w;
}

struct Source
{
    // Not explicit, so that a call such as storeSource({"s1"}) can build its argument in place.
    // What is left out makes a 1080p60 source of type 1, and an empty sub url makes storeSource()
    // derive one from the main url.
    Source(const QByteArray &id_, int type_ = 1, int width_ = 1920, int height_ = 1080, int fps_ = 60,
           const QByteArray &subUrl_ = QByteArray())
        : id(id_), type(type_), width(width_), height(height_), fps(fps_), subUrl(subUrl_)
    {
    }
    QByteArray id;
    int type;
    int width;
    int height;
    int fps;
    QByteArray subUrl;
};

} // namespace

class TstScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadingTakesTheNodeModel_data();
    void loadingTakesTheNodeModel();
    void storedRunningPlanStarts();
    void firstResizeReopensStoredWindows_data();
    void firstResizeReopensStoredWindows();
    void storedWindowsReachTheWall();
    void onlyAVanishedSourceRemovesARow();
    void laterResizesOnlyPlaceAgain();
    void pollingSourcePlaysItsSubSource_data();
    void pollingSourcePlaysItsSubSource();
    void loadHelpers();
    void emptySizesChangeNothing_data();
    void emptySizesChangeNothing();
    void selection();
    void destroyedCanvasLeavesNothingBehind();
    void windowShowsItsSourcesPicture();
    void backgroundFromTheDataFolder_data();
    void backgroundFromTheDataFolder();

    void windowCountLimit_data();
    void windowCountLimit();
    void subStreamFallbackOnTheWire();
    void windowsHideNodeIcons();
    void openingRefusals_data();
    void openingRefusals();
    void openingFitsTheRectangle_data();
    void openingFitsTheRectangle();
    void openingRecordsAndAnnounces_data();
    void openingRecordsAndAnnounces();
    void openingSpecialSources();
    void pushedStreamRestarts_data();
    void pushedStreamRestarts();
    void fillStreamShowsAtOnce();
    void movedWindowGetsItsMainStream();
    void closingGivesNeighboursTheirMainStream();
    void audioOnAndOff();
    void audioVolumeAndMute();
    void openAudio_data();
    void openAudio();
    void refreshAndReportAudio();
    void modeSwitches_data();
    void modeSwitches();

    void moveAndResize_data();
    void moveAndResize();
    void handleDragsOnTheWall_data();
    void handleDragsOnTheWall();
    void setWindowRectFromThePage();
    void zoomByDoubleClick();
    void zoomRefusedByAnotherWindow();
    void zoomedWindowReturnsAfterAResize();
    void raisingAndLowering_data();
    void raisingAndLowering();
    void levelsOfOneClickInOneTransaction();
    void selectionOfTheTopWindow();
    void toTopFromThePage();
    void replacingASource();
    void replacingByName();
    void dropOnAWindowSwitchesItsSource();
    void kvmModeReachesItsWindows();
    void windowAttributesFromTheMenu();
    void clearingTheWall();
    void closingAWindow();
    void addWindowFromThePage();
    void drops_data();
    void drops();
    void dragEnd_data();
    void dragEnd();
    void drawingAWindow_data();
    void drawingAWindow();
    void audioButtonLeavesOneMark();
    void nodeStatesRepaintOnlyOnChange();
    void painting_data();
    void painting();

private:
    bool storeWall(const SQLiteDB::WallInfo &wall, bool bindNodes = true);
    bool storeSource(const Source &s, int userId = -1);
    bool storeWindow(int id, const QRect &r, const QByteArray &sourceId, int level, int stream = 0);
    // A canvas of the stored wall, its sender recording.
    std::unique_ptr<Screen> canvas(RecordingWallSender **sender = nullptr, bool forward = false);
    // Builds the record from the same values storeSource() writes, without touching the database.
    // The two have to be changed together, or a window opened from a record will differ from the
    // same source read back from its row.
    static SourceInfo sourceInfo(const Source &s);
    // Stored, and as a record.
    SourceInfo stored(const Source &s);
    // The canvas of a 2 x 2 wall with four windows s0..s3 in the top row
    // (ids 0..3); the audio does not follow windows.
    std::unique_ptr<Screen> audioCanvas(RecordingWallSender **sender);
    // Windows 0 and 1 of 1080p60 sources side by side on node 0_0 of a
    // one-picture wall, both moved to their sub streams to fit.
    void twoOnOneNode(Screen *screen);
    // The texts of the boxes shown so far.
    QStringList boxes() const;
    // value(0) gives an empty list when the query finds nothing, so a missing row shows up as a
    // failed comparison and not as an access beyond the end.
    QStringList row(const QByteArray &sql) { return m_db->rows(sql).value(0); }
    // The canvas of a stored 2 x 2 wall of 1920 x 1080 nodes on 960 x 540
    // canvas pixels (four wall pixels each), shown; one standard grid cell
    // per node.
    std::unique_ptr<Screen> opsCanvas(int nodeType, RecordingWallSender **sender, int edgeRight = 0);
    // Opens a window of the source at the rectangle; the new window.
    UnitWindow *open(Screen *screen, const QByteArray &sourceId, const QRect &rect);
    // One "id:level" text per stored window of the wall, ordered by id and not by level, so
    // expected lists have to be written in id order too.
    QStringList storedLevels();

    // Made anew by init() for each test. The data folder lies inside its directory, so files a
    // test writes there belong to that test's database as well.
    std::unique_ptr<TestDatabase> m_db;
    // Collects the message boxes in place of showing them, so a refusal can be compared by its
    // text. Tests read it through boxes(), which lets the event loop turn first.
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstScreen::initTestCase()
{
    // The tests use fixed loopback addresses and ports and a multicast group on "lo", where two
    // runs on one network stack would hear each other.
    TRIVANE_REQUIRE_NETNS();
    // A queued connection copies its arguments through the meta type system, which has to know the
    // type by name before such a signal is emitted. The node states travel in this vector.
    qRegisterMetaType<QVector<DevNetState>>();
}

void TstScreen::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // Both pictures are copied next to the test's data before a canvas or preview exists, so that
    // they are in place for the first window that opens.
    QVERIFY(m_db->dir().copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/noinput.yuv")));
    QVERIFY(m_db->dir().copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/offline.yuv")));
    // Points the data folder into the test's own directory. backgroundFromTheDataFolder() relies
    // on it: pictures are looked up below this path, and the test writes one beside it as well.
    GlobalData::getInstance()->m_userDataDir = m_db->dir().filePath(QStringLiteral("home/Documents/Trivane"));
    QDir().mkpath(GlobalData::getInstance()->m_userDataDir);
    // Set before each test because some switch the previews off: windowCountLimit() and
    // opsCanvas() store 0 here and leave it to the next init() to put the 1 back.
    UIData::getInstance()->m_windowPreviewVal = 1;
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp.clear();
    StreamClientSettings settings;
    settings.openTimeoutMs = 1500;
    settings.readTimeoutMs = 1500;
    VideoClientManager::getInstance()->setClientSettings(settings);
}

void TstScreen::cleanup()
{
    // Plans run in a singleton and would outlive the canvas that started them, so they are ended
    // before the database they belong to goes.
    PollManager::getInstance()->endAllWallPlan();
    // Has to report success: a preview still working here would reach into the next test, which
    // counts sinks and shuts down the same manager.
    QVERIFY(VideoClientManager::getInstance()->shutdown());
    DevsMantain::getInstance()->clearEncoderList();
    // A test that sets a current source leaves it here. The next one would otherwise open that
    // source where it expects "no source chosen", as addWindowFromThePage() and dragEnd() do.
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    UIData::getInstance()->m_sourceMode = 0;
    UIData::getInstance()->m_showWallNodeGrid = 0;
    m_notifier.reset();
    m_db.reset();
}

bool TstScreen::storeWall(const SQLiteDB::WallInfo &wall, bool bindNodes)
{
    // insertOne() returns 0 on success. It also has to leave a row for each node of the wall,
    // because the UPDATE below fills in addresses and does not add rows.
    if (SQLiteDB::WallTable().insertOne(&wall) != 0)
        return false;
    if (!bindNodes)
        return true;
    return m_db->exec("UPDATE dp_wall_node SET ip = '127.0.0.' || (10 + row * 10 + col) WHERE wall_id = ?1", {kWall})
           && m_db->exec("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES (?1, ?2)", {kAudioNode, kWall});
}

bool TstScreen::storeSource(const Source &s, int userId)
{
    const QByteArray url = "rtsp://127.0.0.40/" + s.id;
    if (!m_db->exec("INSERT INTO dp_source (id, dev_id, name, type, ip, media_url, sub_media_url, width, height, "
                    "sub_width, sub_height, fps, m_multicast_ip) VALUES (?1, 3, ?2, ?3, '127.0.0.40', ?4, ?5, ?6, ?7, "
                    "640, 360, ?8, '239.9.9.9')",
                    {s.id, "name " + s.id, s.type, url, s.subUrl.isEmpty() ? url + "/sub" : s.subUrl, s.width,
                     s.height, s.fps}))
        return false;
    // A negative user id skips the binding and still counts as success.
    // onlyAVanishedSourceRemovesARow() passes a user to make one source visible to that user and
    // another not.
    return userId < 0 || m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, ?2)", {userId, s.id});
}

bool TstScreen::storeWindow(int id, const QRect &r, const QByteArray &sourceId, int level, int stream)
{
    // Written straight into the table, past the canvas: no capacity check, no command, no fitting
    // to the grid. That is how a test gets windows which exist before the first resize, with ids
    // and levels of its own choice.
    return m_db->exec("INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height, level, source_id, "
                      "stream_type) VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                      {id, kWall, r.x(), r.y(), r.width(), r.height(), level, sourceId, stream});
}

SourceInfo TstScreen::sourceInfo(const Source &s)
{
    // The fields not set below stay zero, among them the device id, the address and the multicast
    // address, which storeSource() does write. The sub url is derived here as well: a Source with
    // its own subUrl keeps that in the row and not in this record.
    SourceInfo info;
    std::memset(&info, 0, sizeof info);
    setField(info.id, s.id);
    setField(info.name, "name " + s.id);
    info.type = s.type;
    info.width = s.width;
    info.height = s.height;
    info.fps = s.fps;
    info.sub_width = 640;
    info.sub_height = 360;
    setField(info.media_url, "rtsp://127.0.0.40/" + s.id);
    setField(info.sub_media_url, "rtsp://127.0.0.40/" + s.id + "/sub");
    return info;
}

std::unique_ptr<Screen> TstScreen::canvas(RecordingWallSender **sender, bool forward)
{
    auto screen = std::make_unique<Screen>();
    // The recorder goes in before the wall is set, so what setting the wall tells the sender
    // reaches this one; loadingTakesTheNodeModel() reads the wall id and protocol back from it.
    // With forward set the commands also go out on the network, where a FakeJsonDevice can receive
    // them.
    auto *recorder = new RecordingWallSender(forward);
    screen->setCommandSender(recorder);
    SQLiteDB::WallInfo wall;
    // If no such wall is stored the canvas is returned without one. Setting the wall loads its
    // settings and can start its plan, but windows wait for the first resize.
    if (SQLiteDB::WallTable().getOne(kWall, &wall) == 0)
        screen->setWallInfo(wall);
    if (sender)
        *sender = recorder;
    return screen;
}

void TstScreen::loadingTakesTheNodeModel_data()
{
    QTest::addColumn<int>("nodeType");
    // Pixels per second. One 1080p60 picture is 1920 x 1080 x 60 = 124416000, so the 248832000 of
    // type 53 is two of them, the 497664000 of type 57 four and the 995328000 of type 4 eight.
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<bool>("overlap");
    // The value expected back for the free-open and overlay modes, both of which are stored as 1.
    // On the two types without overlap they read as 0 although the row says otherwise.
    QTest::addColumn<int>("modes");
    QTest::newRow("53: two 1080p60 per node, overlap") << 53 << Q_INT64_C(248832000) << true << 1;
    QTest::newRow("57: four") << 57 << Q_INT64_C(497664000) << true << 1;
    QTest::newRow("4: eight") << 4 << Q_INT64_C(995328000) << true << 1;
    QTest::newRow("56: one, no overlap, modes read as 0") << 56 << Q_INT64_C(124416000) << false << 0;
    QTest::newRow("51: two, no overlap, modes read as 0") << 51 << Q_INT64_C(248832000) << false << 0;
}

void TstScreen::loadingTakesTheNodeModel()
{
    QFETCH(int, nodeType);
    QFETCH(qint64, capacity);
    QFETCH(bool, overlap);
    QFETCH(int, modes);
    SQLiteDB::WallInfo wall = wallRow(2, 2, nodeType);
    wall.free_open_mode = 1;
    wall.overlay_mode = 1;
    wall.kvm_mode = 1;
    wall.grid_tw = 0;
    wall.grid_th = 0;
    QVERIFY(storeWall(wall));
    // Written by its own statement, so the 1 expected from kvmMode() below does not depend on what
    // insertOne() does with the field.
    QVERIFY(m_db->exec("UPDATE dp_wall SET kvm_mode = 1 WHERE id = 7"));
    QVERIFY(m_db->exec("INSERT INTO dp_wall_grid (wall_id, left, top, width, height) VALUES (7, 0, 0, 960, 540)"));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);

    QCOMPARE(screen->objectName(), QStringLiteral("Screen"));
    QCOMPARE(screen->m_wallType, 1);
    QCOMPARE(screen->m_wallID, kWall);
    QCOMPARE(screen->nodeCapacity(), capacity);
    QVERIFY(screen->checkCapacity());
    QCOMPARE(screen->allowOverlap(), overlap);
    QCOMPARE(screen->freeOpenMode(), modes);
    QCOMPARE(screen->overlayMode(), modes);
    QCOMPARE(screen->kvmMode(), 1);
    // Node keys are "row_column", counted from 0. The four nodes are present with load 0 before a
    // window exists, so a later look at an empty node finds 0.
    QCOMPARE(screen->nodeLoadMap().map(),
             (QMap<QString, qint64>{{"0_0", 0}, {"0_1", 0}, {"1_0", 0}, {"1_1", 0}}));
    // grid_tw 0: the stored cells are scaled against 1920 x 1080.
    QCOMPARE(screen->geometry().gridTotalWidth(), 1920);
    // The stored cell is 960 x 540 against a reference of 1920 x 1080, that is half in both
    // directions. Half of the 3840 x 2160 wall is the 1920 x 1080 expected here.
    QCOMPARE(screen->geometry().gridRects(), QVector<QRect>{QRect(0, 0, 1920, 1080)});
    SQLiteDB::AudioStateInfo audio;
    // Filled with a pattern, not zeros: the 0 expected in status is then proof that
    // getAudioState() wrote the field.
    std::memset(&audio, 0x55, sizeof audio);
    screen->getAudioState(&audio);
    QCOMPARE(audio.wall_id, kWall);
    QCOMPARE(audio.win_id, -1);
    QCOMPARE(audio.status, 0);
    // Loading sends nothing; the sender knows the wall.
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(sender->wallId(), kWall);
    QCOMPARE(sender->protocol(), 1);
    // Still 0, because windows are read on the first resize and this canvas was not given a size.
    QCOMPARE(screen->windowsLoaded(), 0);
}

void TstScreen::storedRunningPlanStarts()
{
    QVERIFY(storeWall(wallRow(1, 2, 53)));
    QVERIFY(m_db->exec("INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (1, 0, 7, 0, 'a'), "
                       "(2, 0, 7, 1, 'b')"));
    QVERIFY(m_db->exec("INSERT INTO dp_wall_plan (id, user_id, wall_id, status, name) VALUES (3, 0, 7, 1, 'p')"));
    // 600 for each scene is far longer than the test runs, so the plan does not move on to its
    // second scene while the mask is examined.
    QVERIFY(m_db->exec("INSERT INTO dp_wall_plan_scene (wall_id, plan_id, scene_id, time) VALUES (7, 3, 1, 600), "
                       "(7, 3, 2, 600)"));
    // The spy has to exist before the canvas, since the plan starts while the wall is being set
    // and the signal would otherwise be missed.
    QSignalSpy started(PollManager::getInstance(), &PollManager::signalStartWallPlan);
    const auto screen = canvas();
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first(), (QList<QVariant>{1, kWall}));
    QCOMPARE(PollManager::getInstance()->isWallPlanRunning(1, kWall), 1);
    // The grey mask lies over the wall, above the windows it reopens.
    QVERIFY(storeSource({"s1"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    QVERIFY(storeWindow(0, QRect(0, 0, 1920, 1080), "s1", 0));
    // 800 x 225 has the proportions of this 3840 x 1080 wall. The source and the window were
    // stored after the canvas was made and still appear, which shows that windows are read at this
    // resize.
    screen->resize(800, 225);
    screen->show();
    QCoreApplication::processEvents();
    QCOMPARE(screen->m_planRunning, 1);
    QVERIFY(screen->pollingMask()->isVisible());
    QCOMPARE(screen->pollingMask()->geometry(), QRect(0, 0, 800, 225));
    QCOMPARE(screen->windows().size(), 1);
    // Above every window (only the transparent entry guard lies higher).
    const QObjectList children = screen->children();
    // Qt keeps sibling widgets in their parent's child list in stacking order, the topmost last,
    // so a larger index means "above".
    QVERIFY(children.indexOf(screen->pollingMask()) > children.indexOf(screen->windows().first().window));

    // Ending the plan reaches the canvas directly: the flag and the mask are checked without a
    // turn of the event loop in between.
    PollManager::getInstance()->endWallPlan(1, kWall);
    QCOMPARE(screen->m_planRunning, 0);
    QVERIFY(!screen->pollingMask()->isVisible());
}

void TstScreen::firstResizeReopensStoredWindows_data()
{
    QTest::addColumn<bool>("withWindows");
    QTest::addColumn<bool>("audioPlays");
    QTest::newRow("three windows, audio of window 7 playing") << true << true;
    QTest::newRow("three windows, no audio") << true << false;
    QTest::newRow("no stored window") << false << false;
}

void TstScreen::firstResizeReopensStoredWindows()
{
    QFETCH(bool, withWindows);
    QFETCH(bool, audioPlays);
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    QVERIFY(storeSource({"s1"}));
    QVERIFY(storeSource({"s2", 5, 3840, 2160, 30}));
    DevsMantain::getInstance()->loadEncoderList(0);
    if (withWindows) {
        // Stored out of level order.
        QVERIFY(storeWindow(7, QRect(1900, 1000, 40, 160), "s2", 2, 1));
        QVERIFY(storeWindow(2, QRect(0, 0, 1920, 1080), "s1", 0));
        QVERIFY(storeWindow(4, QRect(2000, 100, 800, 400), "s2", 1));
    }
    if (audioPlays)
        QVERIFY(m_db->exec("UPDATE dp_wall_audiostate SET win_id = 7, status = 1, volume = 60, source_id = 's2', "
                           "source_url = 'rtsp://127.0.0.40/s2' WHERE wall_id = 7"));

    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    // Connected before the resize, because loading the windows is also what reports the audio
    // state to the page.
    QSignalSpy audioData(screen.get(), &Screen::signalGetAudioData);
    screen->resize(800, 450);
    screen->show();
    QCOMPARE(screen->windowsLoaded(), 1);
    // The windows show at once; what the wall and the audio nodes are told
    // follows on the next turn of the event loop, in order.
    QCOMPARE(screen->windows().size(), withWindows ? 3 : 0);
    // Nothing may be in the log yet. Drawing the windows and telling the wall are two steps, and
    // the second runs from the event loop, so the processEvents() below is needed before commands
    // are looked for.
    QVERIFY(sender->log.isEmpty());
    QCoreApplication::processEvents();

    const QList<QJsonObject> wall = sender->to("wall");
    const QStringList wallCmds = sender->commands("wall");
    if (!withWindows) {
        QCOMPARE(sender->log.first(), QByteArray(R"(wall {"cmd":"check","wallid":7})"));
        QCOMPARE(wallCmds, QStringList{"check"});
    } else {
        QCOMPARE(wallCmds, (QStringList{"check", "openwindow", "openwindow", "openwindow"}));
        QCOMPARE(json(wall.at(0)), QByteArray(R"({"cmd":"check","ids":[{"h":1080,"id":2,"w":1920,"x":0,"y":0},)"
                                              R"({"h":400,"id":4,"w":800,"x":2000,"y":100},)"
                                              R"({"h":160,"id":7,"w":40,"x":1900,"y":1000}],"wallid":7})"));
        QList<int> ids;
        for (int i = 1; i <= 3; ++i) {
            // Marks an opening as a restored window; a newly opened one carries 0, as
            // openingRecordsAndAnnounces() checks. The commands follow the order of the levels,
            // not the order in which the rows were stored.
            QCOMPARE(wall.at(i).value("wintype").toInt(), WallCmd::kWinTypeRestore);
            ids << wall.at(i).value("id").toInt();
        }
        QCOMPARE(ids, (QList<int>{2, 4, 7}));
        QCOMPARE(wall.at(3).value("stream").toInt(), 1);
        QCOMPARE(wall.at(3).value("level").toInt(), 2);
        QCOMPARE(wall.at(3).value("protocol").toInt(), 1);
    }
    // Nothing about the windows goes to the peers; only the audio.
    const QStringList mirrored = sender->commands("peers");
    // With no audio playing the nodes still get a command, "closeaudio", so they end up in the
    // stored state whatever they were doing before.
    const QString audioCmd = audioPlays ? QStringLiteral("openaudio") : QStringLiteral("closeaudio");
    QCOMPARE(mirrored, QStringList{audioCmd});
    QCOMPARE(sender->commands("audio"), QStringList{audioCmd});
    QCOMPARE(audioData.size(), 1);
    QCOMPARE(audioData.first(), (QList<QVariant>{1, kWall, audioPlays ? 1 : 0, 0, audioPlays ? 60 : 100,
                                                 audioPlays ? QString("rtsp://127.0.0.40/s2") : QString()}));

    // The windows, in level order, where their rectangles say.
    QCOMPARE(screen->windows().size(), withWindows ? 3 : 0);
    if (!withWindows)
        return;
    QCOMPARE(screen->windows().at(2).window->m_winId, 7);
    QCOMPARE(screen->windows().at(2).level, 2);
    UnitWindow *w7 = screen->windows().at(2).window;
    // The scale is 800 / 3840: x 1900 gives 395.8 and so 396, y 1000 gives 208.3 and so 208. Width
    // and height are rounded by themselves, 160 to 33.3 and so 33. Taking the height from the
    // rounded lower edge, 1160 to 242, would have given 34.
    QCOMPARE(w7->geometry(), QRect(396, 208, 8, 33));
    QCOMPARE(w7->m_wallRect, QRect(1900, 1000, 40, 160));
    QCOMPARE(w7->m_sourceInfo.stream_type, 1);
    QCOMPARE(w7->title(), QStringLiteral("7-name s2"));
    QCOMPARE(screen->getSelectedWindowId(), audioPlays ? 7 : -1);
    QCOMPARE(w7->audioStatus(), audioPlays);
    QVERIFY(!screen->windows().at(0).window->audioStatus());

    // Loads: window 2 (1080p60 main) on 0_0; window 4 (4K30 main) on 0_1;
    // window 7 (its sub stream, 640 x 360 x 30) on all four.
    const qint64 w2 = 1920LL * 1080 * 60;
    const qint64 w4 = 3840LL * 2160 * 30;
    const qint64 w7s = 640LL * 360 * 30;
    // Window 7 reaches from 1900 to 1940 and from 1000 to 1160, over both seams, so its 6912000
    // counts on four nodes. Node 0_1 comes to 248832000 + 6912000 = 255744000, above the 248832000
    // of type 53: restoring adds the loads without refusing a window or changing its stream.
    QCOMPARE(screen->nodeLoadMap().map(),
             (QMap<QString, qint64>{{"0_0", w2 + w7s}, {"0_1", w4 + w7s}, {"1_0", w7s}, {"1_1", w7s}}));
}

void TstScreen::storedWindowsReachTheWall()
{
    FakeJsonDevice group(kGroup, WallCmd::kWallGroupPort);
    QString why;
    // Joining on "lo" keeps the group's datagrams on this machine. The fake device has to be
    // listening before the canvas is resized, as a datagram sent earlier is lost.
    QVERIFY2(group.startInGroup(QNetworkInterface::interfaceFromName(QStringLiteral("lo")), &why), qPrintable(why));
    FakeJsonDevice audio{QHostAddress(kAudioNode), 6004};
    QVERIFY(audio.start());
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    QVERIFY(storeSource({"s1"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    QVERIFY(storeWindow(2, QRect(0, 0, 1920, 1080), "s1", 0));
    QVERIFY(storeWindow(3, QRect(1920, 0, 1920, 1080), "s1", 1));

    // Forwarding is on, so this run covers the way from the canvas through real sockets to a
    // receiver, which the recorder alone does not show.
    const auto screen = canvas(nullptr, true);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    // Waited for, since delivery takes turns of the event loop. The exact count matters: one
    // "check" and one "openwindow" for each of the two windows, with window 3 last because its
    // level is higher.
    QTRY_COMPARE(group.count(), 3);
    QTRY_COMPARE(audio.count(), 1);
    QCOMPARE(group.commands(), (QStringList{"check", "openwindow", "openwindow"}));
    const QJsonObject open = group.received().at(2).object();
    QCOMPARE(open.value("wallid").toInt(), kWall);
    QCOMPARE(open.value("wintype").toInt(), 1);
    QCOMPARE(open.value("id").toInt(), 3);
    QCOMPARE(open.value("url").toString(), QStringLiteral("rtsp://127.0.0.40/s1"));
    QCOMPARE(audio.commands(), QStringList{"closeaudio"});
}

void TstScreen::onlyAVanishedSourceRemovesARow()
{
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    QVERIFY(m_db->exec("INSERT INTO dp_user (id, name) VALUES (5, 'op')"));
    QVERIFY(storeSource({"mine"}, 5));
    QVERIFY(storeSource({"theirs"}));
    QVERIFY(storeWindow(0, QRect(0, 0, 1920, 1080), "mine", 0));
    QVERIFY(storeWindow(1, QRect(1920, 0, 1920, 1080), "theirs", 1));
    QVERIFY(storeWindow(2, QRect(0, 1080, 1920, 1080), "gone", 2));
    // Loaded for user 5, whose list holds "mine". "theirs" exists in the source table but not in
    // that list, and "gone" exists in neither. The canvas has to tell these last two cases apart,
    // since it deletes a row for one and merely leaves out the window for the other.
    DevsMantain::getInstance()->loadEncoderList(5);

    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();

    QCOMPARE(screen->windows().size(), 1);
    QCOMPARE(screen->windows().first().window->m_winId, 0);
    QCOMPARE(m_db->column("SELECT source_id FROM dp_wall_window WHERE wall_id = 7 ORDER BY id"),
             (QStringList{"mine", "theirs"}));
    // The nodes keep the other user's window and lose the vanished one.
    QList<int> checked;
    // Window 1 has to be among the ids the nodes are told to keep, or the check would close
    // another user's window on the wall.
    for (const QJsonValue &v : sender->to("wall").first().value("ids").toArray())
        checked << v.toObject().value("id").toInt();
    QCOMPARE(checked, (QList<int>{0, 1}));
    QCOMPARE(sender->commands("wall"), (QStringList{"check", "openwindow"}));
}

void TstScreen::laterResizesOnlyPlaceAgain()
{
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    QVERIFY(storeSource({"s1"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    QVERIFY(storeWindow(2, QRect(960, 540, 1920, 1080), "s1", 0));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    // Remembered to show that a later resize sends nothing: the wall rectangles stay the same,
    // only their place on the canvas changes.
    const int sent = sender->log.size();
    UnitWindow *w = screen->windows().first().window;
    // The scale is 800 / 3840, so 960 becomes 200 and 1920 becomes 400. The y of 540 becomes 112.5
    // and is rounded up to 113.
    QCOMPARE(w->geometry(), QRect(200, 113, 400, 225));

    screen->resize(1600, 900);
    QCOMPARE(screen->windows().size(), 1);
    QCOMPARE(screen->windows().first().window, w);
    // Computed again from the wall rectangle and not by doubling the old canvas rectangle: 540
    // gives 225 at this size, while twice the rounded 113 would be 226. Rounding errors therefore
    // do not add up over several resizes.
    QCOMPARE(w->geometry(), QRect(400, 225, 800, 450));
    QCOMPARE(w->m_canvasRect, QRect(400, 225, 800, 450));
    QCOMPARE(screen->geometry().cellList().at(3).canvasRect(), QRect(800, 450, 800, 450));
    QCOMPARE(sender->log.size(), sent);
    // The database is read once.
    QVERIFY(m_db->exec("DELETE FROM dp_wall_window"));
    // The window survives although its row is gone, so this resize did not read the table again.
    screen->resize(800, 450);
    QCOMPARE(screen->windows().size(), 1);
}

void TstScreen::pollingSourcePlaysItsSubSource_data()
{
    // The sub source the poll engine shows when the window opens; empty means that no plan runs
    // for the polling source.
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QStringList>("subSources");
    QTest::addColumn<QByteArray>("plays");
    QTest::newRow("the sub source on now") << QByteArray("subB") << QStringList{"subA", "subB"} << QByteArray("subB");
    QTest::newRow("none on: the first") << QByteArray() << QStringList{"subA", "subB"} << QByteArray("subA");
    QTest::newRow("no sub sources: itself") << QByteArray() << QStringList{} << QByteArray("poll");
}

void TstScreen::pollingSourcePlaysItsSubSource()
{
    QFETCH(QByteArray, current);
    QFETCH(QStringList, subSources);
    QFETCH(QByteArray, plays);
    QVERIFY(storeWall(wallRow(1, 1, 53)));
    const Source poll{"poll", Screen::kPollingSourceType};
    QVERIFY(storeSource(poll));
    int sort = 0;
    for (const QString &id : subSources) {
        QVERIFY(storeSource({id.toUtf8()}));
        QVERIFY(m_db->exec("INSERT INTO dp_source_plan (source_id, sub_source_id, time, sort) VALUES ('poll', ?1, 10, "
                           "?2)",
                           {id, sort++}));
    }
    // The engine shows `current` now: a plan of that one sub source.
    SourcePollManager *engine = SourcePollManager::getInstance();
    // The engine is a singleton and keeps plans between data rows, so one left over is ended
    // first.
    engine->endSourcePlan(QStringLiteral("poll"));
    // A plan with the wanted sub source as its single entry cannot move on to another one during
    // the test. The engine takes it up after a while, hence the wait until it reports the source
    // as current.
    if (!current.isEmpty()) {
        engine->startSourcePlan(QStringLiteral("poll"), {sourceInfo({current})});
        SourceInfo on{};
        QTRY_VERIFY(engine->getCurrentSource(QStringLiteral("poll"), &on) == 1 && QByteArray(on.id) == current);
    }
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(400, 225);
    screen->show();
    QCoreApplication::processEvents();
    sender->log.clear();

    SQLiteDB::WindowInfo row;
    std::memset(&row, 0, sizeof row);
    row.id = 5;
    row.width = 960;
    row.height = 540;
    row.level = 3;
    SourceInfo source = sourceInfo(poll);
    source.stream_type = 0;
    // The last argument 1 sends the "openwindow" to the wall; loadHelpers() passes 0 and finds the
    // log empty. createWindow() works from the row as given, without the checks and the fitting of
    // openWindowInRect().
    UnitWindow *w = screen->createWindow(QStringLiteral("poll"), row, &source, 1);
    // Ended before the checks, because a failed check leaves the function at once and the plan
    // would stay in the engine.
    engine->endSourcePlan(QStringLiteral("poll"));

    QVERIFY(w);
    QCOMPARE(QByteArray(w->m_sourceInfo.id), QByteArray("poll"));
    QCOMPARE(QByteArray(w->m_previewSource.id), plays);
    QCOMPARE(int(w->m_subSourceList.size()), subSources.size());
    // Encoders preview their stream 2, other sources their stream 1.
    QCOMPARE(w->previewKey(), QString::fromUtf8(plays) + (plays == "poll" ? "_1" : "_2"));
    QCOMPARE(sender->commands("wall"), QStringList{"openwindow"});
    const QJsonObject open = sender->to("wall").first();
    QCOMPARE(open.value("source_id").toString(), QString::fromUtf8(plays));
    QCOMPARE(open.value("url").toString(), QStringLiteral("rtsp://127.0.0.40/") + plays);
    QCOMPARE(open.value("level").toInt(), 3);
    // createWindow() tells the wall and not the peers; the mirroring belongs to the callers that
    // open a window for the user.
    QVERIFY(sender->commands("peers").isEmpty());
    // The wall is 1920 x 1080 and the canvas 400 x 225, so 960 gives 200 and 540 gives 112.5,
    // rounded up to 113.
    QCOMPARE(w->geometry(), QRect(0, 0, 200, 113));
}

void TstScreen::loadHelpers()
{
    QVERIFY(storeWall(wallRow(2, 2, 4)));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    sender->log.clear();
    // This source costs 3840 x 2160 x 60 = 497664000 a second on each node its window touches.
    const SourceInfo uhd = sourceInfo({"uhd", 1, 3840, 2160, 60});
    QList<UnitWindow *> windows;
    for (int i = 0; i < 5; ++i) {
        SQLiteDB::WindowInfo row;
        std::memset(&row, 0, sizeof row);
        row.id = i;
        row.left = 100 * i;
        row.top = 10;
        row.width = 400;
        row.height = 400;
        windows << screen->createWindow(QStringLiteral("uhd"), row, &uhd, 0);
        // addWindowLoad() books the cost and does not compare it with the capacity. The five
        // windows come to 2488320000, far above the 995328000 of type 4, and each call still
        // returns true. The sum is also beyond a 32-bit int, so loads need 64 bits.
        QVERIFY(screen->addWindowLoad(&uhd, i, windows.last()->m_wallRect));
    }
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(2488320000));
    QCOMPARE(screen->nodeLoadMap().load("0_1"), 0);

    // Moved across the seam: 0_1 gains the cost, 0_0 keeps it.
    UnitWindow *w = windows.first();
    // From x 1800 to 2200 the window covers both sides of the seam at 1920. A node under both the
    // old and the new place keeps its load and is not charged twice.
    QVERIFY(screen->moveWindowLoad(QRect(1800, 10, 400, 400), w));
    QCOMPARE(screen->nodeLoadMap().load("0_1"), Q_INT64_C(497664000));
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(2488320000));
    // A cheaper source where it lies: the loads fall by the difference.
    const SourceInfo hd = sourceInfo({"hd", 1, 1920, 1080, 30});
    // The load falls by the difference of the two costs: 497664000 for the old source, 1920 x 1080
    // x 30 = 62208000 for the new one.
    QVERIFY(screen->changeWindowSourceLoad(&hd, w));
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(2488320000) - 497664000 + 62208000);

    // Nothing goes below 0.
    screen->resetNodeLoads();
    // With the loads at 0, taking the window off node 0_0 would give a negative number, which is
    // held at 0. A negative load would later let too many windows onto the node.
    QVERIFY(screen->moveWindowLoad(QRect(0, 1100, 400, 400), w));
    QVERIFY(screen->changeWindowSourceLoad(&hd, windows.at(1)));
    QCOMPARE(screen->nodeLoadMap().load("0_0"), 0);
    // The full 497664000 is booked for the move, so the earlier changeWindowSourceLoad() adjusted
    // the loads alone and left the window's own source as it was.
    QCOMPARE(screen->nodeLoadMap().load("1_0"), Q_INT64_C(497664000));
}

void TstScreen::emptySizesChangeNothing_data()
{
    QTest::addColumn<int>("ledw");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a wall of width 0") << 0 << QSize(800, 450);
    QTest::newRow("a canvas of size 0") << 3840 << QSize(0, 0);
}

// A wall or canvas without a width has no usable scale between the two. The resize has to be
// ignored, and the stored window must come through it untouched.
void TstScreen::emptySizesChangeNothing()
{
    QFETCH(int, ledw);
    QFETCH(QSize, size);
    SQLiteDB::WallInfo wall = wallRow(2, 2, 53);
    wall.ledw = ledw;
    QVERIFY(storeWall(wall));
    QVERIFY(storeSource({"s1"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    QVERIFY(storeWindow(2, QRect(0, 0, 1920, 1080), "s1", 0));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    // Before any resize, a dropped rectangle maps to nothing.
    QCOMPARE(screen->canvasToWall(QRect(10, 10, 100, 100)), QRect());
    screen->resize(size);
    screen->show();
    QCoreApplication::processEvents();
    // Staying at 0 matters: the first usable resize can still load the windows, which a flag set
    // too early would prevent.
    QCOMPARE(screen->windowsLoaded(), 0);
    QVERIFY(screen->windows().isEmpty());
    QVERIFY(screen->geometry().cellList().empty());
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(screen->canvasToWall(QRect(10, 10, 100, 100)), QRect());
    // The row must not be taken for one whose source has vanished, which loading would delete.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_window"), QStringLiteral("1"));
}

void TstScreen::selection()
{
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    QVERIFY(storeSource({"s1"}));
    QVERIFY(storeSource({"s2"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    QVERIFY(storeWindow(0, QRect(0, 0, 1920, 1080), "s1", 0));
    QVERIFY(storeWindow(1, QRect(1920, 0, 1920, 1080), "s2", 1));
    QVERIFY(storeWindow(2, QRect(100, 1200, 960, 540), "s1", 2));
    const auto screen = canvas();
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    QCOMPARE(screen->windows().size(), 3);

    // Filled with -9 so that the second check below can tell "left untouched" from "written":
    // without a selection the rectangle getter does not write to the array.
    int rect[5] = {-9, -9, -9, -9, -9};
    QCOMPARE(screen->getSelectedWindowId(), -1);
    screen->getSelectedWindowRect(rect);
    QCOMPARE(QVector<int>(rect, rect + 5), (QVector<int>{-9, -9, -9, -9, -9}));

    screen->windows().at(0).window->setSelected(true, false);
    screen->windows().at(2).window->setSelected(true, false);
    // With two windows selected the getters differ: the id is that of the later one in the list,
    // window 2, while the rectangle below is that of the earlier one, window 0.
    QCOMPARE(screen->getSelectedWindowId(), 2);
    screen->getSelectedWindowRect(rect);
    QCOMPARE(QVector<int>(rect, rect + 5), (QVector<int>{0, 0, 0, 1920, 1080}));

    QSignalSpy selected(screen.get(), &Screen::signalSelectWindow);
    // Selecting through the canvas clears the marks of the other windows and reports the window
    // with its url. The setSelected() calls above mark one window and leave the others alone,
    // which is how two could be selected at once.
    screen->selectWindow(1);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), (QList<QVariant>{kWall, 1, 1, QStringLiteral("rtsp://127.0.0.40/s2")}));
    QCOMPARE(screen->getSelectedWindowId(), 1);
    QVERIFY(!screen->windows().at(0).window->m_selected);
    QVERIFY(!screen->windows().at(2).window->m_selected);

    SourceInfo found;
    std::memset(&found, 0, sizeof found);
    QVERIFY(screen->findSource(QStringLiteral("s2"), &found));
    QCOMPARE(QByteArray(found.name), QByteArray("name s2"));
    // A mark to show that a failed lookup leaves the caller's record as it was, with the result of
    // the earlier search still in it.
    found.dev_id = 77;
    QVERIFY(!screen->findSource(QStringLiteral("nope"), &found));
    QCOMPARE(found.dev_id, 77);
    QCOMPARE(screen->freeWindowId(), 3);
}

void TstScreen::destroyedCanvasLeavesNothingBehind()
{
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    QVERIFY(storeSource({"s1"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    QVERIFY(storeWindow(0, QRect(0, 0, 1920, 1080), "s1", 0));
    QVERIFY(storeWindow(1, QRect(1920, 0, 1920, 1080), "s1", 1));
    auto screen = canvas();
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    QList<QPointer<UnitWindow>> windows;
    for (const WindowItem &item : screen->windows())
        windows << item.window;
    const QString key = windows.first()->previewKey();
    // Both windows show the same source and stream, so they have one key and one shared preview
    // with two sinks.
    QCOMPARE(VideoClientManager::getInstance()->sinkCount(key), 2);

    // Destroying the canvas has to take its windows along, and they have to detach from the shared
    // preview, which belongs to a singleton and lives on.
    screen.reset();
    for (const QPointer<UnitWindow> &w : qAsConst(windows))
        QVERIFY(w.isNull());
    QCOMPARE(VideoClientManager::getInstance()->sinkCount(key), 0);
    // The managers' signals reach nothing that is gone.
    QJsonObject obj{{"cmd", "openwindow"}};
    // The managers outlive the canvas. A connection that was not tied to the canvas's lifetime
    // would now call into a deleted object, so the test passes by getting through these signals
    // and the turn of the event loop after them.
    SyncTcpJsonDataProcManager *peers = SyncTcpJsonDataProcManager::getInstance();
    emit peers->signalOpenWindowProcess(obj, 1, kWall, QString());
    emit peers->signalCallSceneProcess(obj, 1, kWall, QString());
    emit ThirdDataManager::getInstance()->signalThirdCallSceneProcess(obj, 1, kWall, QString());
    emit PollManager::getInstance()->signalUpdateWindow(1, kWall, 1);
    emit PollManager::getInstance()->signalStartWallPlan(1, kWall);
    emit DevsMantain::getInstance()->updateDevsState(QVector<DevNetState>(1));
    emit SourcePollManager::getInstance()->signalUpdateState(QStringLiteral("p"), QStringLiteral("s"));
    emit ScreenBGImgClientManager::getInstance()->signalResult(QStringLiteral("127.0.0.10"), 0);
    QCoreApplication::processEvents();
}

void TstScreen::windowShowsItsSourcesPicture()
{
    UdpTsSender stream(QHostAddress::LocalHost, kStreamPort);
    QVERIFY2(stream.isValid(), qPrintable(stream.error()));
    stream.setColour(Qt::red);
    stream.start();
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    Source camera{"cam", 5, 1920, 1080, 25, "udp://127.0.0.1:" + QByteArray::number(kStreamPort)};
    QVERIFY(storeSource(camera));
    DevsMantain::getInstance()->loadEncoderList(0);
    // Node 1_1, which is (400, 225, 400, 225) on the 800 x 450 canvas. The pixel (600, 340) read
    // below lies near its middle, and (100, 100) lies on node 0_0, outside the window.
    QVERIFY(storeWindow(0, QRect(1920, 1080, 1920, 1080), "cam", 0));
    const auto screen = canvas();
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    UnitWindow *w = screen->windows().first().window;
    QVERIFY(w->videoWidget());
    // Shown a moment after opening, then the stream's picture.
    QTRY_VERIFY_WITH_TIMEOUT(w->videoWidget()->isVisible(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w->videoWidget()->signalState(), WinVideoWidget::Showing, 15000);
    // Limits and not an exact colour, because encoding and the conversion to RGB shift the values
    // a little.
    const auto red = [&] {
        const QColor c = screen->grab().toImage().pixelColor(600, 340);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    QTRY_VERIFY_WITH_TIMEOUT(red(), 5000);
    // Outside the window the canvas shows no picture.
    const QColor outside = screen->grab().toImage().pixelColor(100, 100);
    // Without this check a canvas painted red as a whole would pass.
    QVERIFY(outside.red() < 200 || outside.green() > 60);
    stream.stop();
}

void TstScreen::backgroundFromTheDataFolder_data()
{
    QTest::addColumn<QByteArray>("clientPath");
    // Whether a picture is expected. Where it is false, both the image and the reported path have
    // to stay empty.
    QTest::addColumn<bool>("loaded");
    QTest::newRow("in the data folder") << QByteArray("bg/wall7.png") << true;
    QTest::newRow("climbing out is refused") << QByteArray("../outside.png") << false;
    QTest::newRow("an absolute path is refused") << QByteArray("/tmp/outside.png") << false;
}

void TstScreen::backgroundFromTheDataFolder()
{
    QFETCH(QByteArray, clientPath);
    QFETCH(bool, loaded);
    const QString data = GlobalData::getInstance()->m_userDataDir;
    QImage picture(32, 18, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QDir().mkpath(data + "/bg");
    QVERIFY(picture.save(data + "/bg/wall7.png"));
    // The file beside the data folder really exists, so the refusal of "../outside.png" comes from
    // its path and not from a missing file.
    QVERIFY(picture.save(data + "/../outside.png"));
    SQLiteDB::WallInfo wall = wallRow(1, 1, 53);
    // Names another picture than the client path does; the path reported below shows that the
    // client path is the one the canvas reads.
    setField(wall.pic_path, "/customer/logo.jpg");
    setField(wall.client_pic_path, clientPath);
    QVERIFY(storeWall(wall));
    const auto screen = canvas();
    QCOMPARE(!screen->backgroundImage().isNull(), loaded);
    QCOMPARE(screen->backgroundImagePath(), loaded ? data + "/bg/wall7.png" : QString());
}

// --- opening windows --------------------------------------------------------

SourceInfo TstScreen::stored(const Source &s)
{
    // The QtTest check macros leave the function with a bare return, which does not compile in one
    // that returns a value. Stopping the program is how the helpers with a result report a failed
    // setup.
    if (!storeSource(s))
        qFatal("source %s not stored", s.id.constData());
    return sourceInfo(s);
}

QStringList TstScreen::boxes() const
{
    // Lets a box whose showing is still queued arrive before the texts are read; an empty list
    // would otherwise prove nothing.
    QCoreApplication::processEvents();
    return m_notifier->texts();
}

void TstScreen::windowCountLimit_data()
{
    QTest::addColumn<int>("open");
    QTest::addColumn<bool>("opens");
    QTest::newRow("511 open: one more opens") << 511 << true;
    QTest::newRow("512 open: the limit") << 512 << false;
}

void TstScreen::windowCountLimit()
{
    QFETCH(int, open);
    QFETCH(bool, opens);
    QVERIFY(storeWall(wallRow(2, 2, 4)));
    // Without previews, so that several hundred windows do not each take part in a stream.
    UIData::getInstance()->m_windowPreviewVal = 0;
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    // 64 x 64 at one picture a second costs next to nothing, so the capacity of the nodes cannot
    // be what refuses the last window.
    const SourceInfo small = stored({"s1", 5, 64, 64, 1});
    for (int i = 0; i < open; ++i) {
        SQLiteDB::WindowInfo row;
        std::memset(&row, 0, sizeof row);
        row.id = i;
        // Rows of 64 windows, shifted by 2 pixels: window 510 lies at (124, 14), well inside node
        // 0_0. The windows overlap, which type 4 allows.
        row.left = 2 * (i % 64);
        row.top = 2 * (i / 64);
        row.width = 64;
        row.height = 64;
        row.level = i;
        // Made with createWindow(), which applies no limit, so that the single call of
        // openWindowInRect() below meets exactly 511 or 512 windows.
        screen->createWindow(QStringLiteral("s1"), row, &small, 0);
    }
    sender->log.clear();
    SourceInfo s = small;
    screen->openWindowInRect(&s, QRect(2000, 1200, 200, 200), nullptr, 0);
    QCOMPARE(screen->windows().size(), opens ? open + 1 : open);
    QCOMPARE(boxes(), opens ? QStringList() : QStringList{"开窗数量超过上限"});
    QCOMPARE(sender->commands("wall"), opens ? QStringList{"openwindow"} : QStringList());
    // The ids 0 to 510 are taken, so 511 is the smallest free one.
    if (opens)
        QCOMPARE(screen->windows().last().window->m_winId, open);
}

void TstScreen::windowsHideNodeIcons()
{
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    const auto screen = canvas();
    screen->resize(800, 450);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    // What the canvas paints itself at the first node's icon, windows left out.
    const auto own = [&screen] {
        QImage image(screen->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The flags leave out DrawChildren, so the image holds what the canvas paints by itself. A
        // grab would show the window's title bar over the icon and prove nothing about what lies
        // under it.
        screen->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image.copy(5, 5, 32, 32);
    };
    const QImage bare = own();
    SourceInfo source = stored({"a", 5, 1920, 1080, 60});
    // 960 x 540 wall pixels are 200 x 113 on this canvas, enough to cover the square at (5, 5)
    // that is compared.
    screen->openWindowInRect(&source, QRect(0, 0, 960, 540), nullptr, 0);
    QCOMPARE(screen->windows().size(), 1);
    // The window's title bar lies where the icon was: the icon is not drawn
    // under it, so it does not show through over the window's name.
    QVERIFY(own() != bare);
    // The icon comes back when the window is hidden, without the window being closed, so the
    // choice depends on what is visible.
    screen->windows().first().window->hide();
    QCOMPARE(own(), bare);
}

void TstScreen::subStreamFallbackOnTheWire()
{
    // One 1080p60 picture per node, no overlap.
    QVERIFY(storeWall(wallRow(2, 2, 56)));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    SourceInfo first = stored({"a", 5, 1920, 1080, 60});
    // The window covers the left half of node 0_0 and its main stream costs 124416000, exactly the
    // capacity of type 56. A node may be filled to the limit, but nothing more fits.
    screen->openWindowInRect(&first, QRect(0, 0, 960, 1080), nullptr, 0);
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(124416000));
    // The plain check refuses a second one on the same node.
    SourceInfo second = stored({"b", 5, 1920, 1080, 60});
    // checkNodeCapacity() merely answers. It tries no sub stream and books nothing, so the load
    // below is as before.
    QVERIFY(!screen->checkNodeCapacity(second, 1, QRect(960, 0, 960, 1080)));
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(124416000));

    // A source whose sub stream does not fit even with the first window on
    // its sub stream: refused, and the first window keeps its stream.
    const QMap<QString, qint64> loads = screen->nodeLoadMap().map();
    sender->log.clear();
    SourceInfo big = stored({"big", 5, 3840, 2160, 60});
    // With 3840 x 2160 the sub stream does not fit into the node even alone. The opening has to
    // fail after both the new and the already open window were considered for their sub streams,
    // and must leave no trace of that.
    big.sub_width = 3840;
    big.sub_height = 2160;
    screen->openWindowInRect(&big, QRect(960, 0, 960, 1080), nullptr, 0);
    QCOMPARE(boxes(), QStringList{"超过开窗能力上限"});
    QCOMPARE(screen->windows().size(), 1);
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(screen->nodeLoadMap().map(), loads);
    // The first window would have been moved to its sub stream to make room. As the opening
    // failed, its stream, its row and the loads must be what they were.
    QCOMPARE(screen->windows().first().window->m_sourceInfo.stream_type, 0);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_window WHERE wall_id = 7"), QStringLiteral("1"));

    m_notifier->boxes.clear();
    // Main plus main does not fit, and neither does the first window's sub stream with the new
    // main one: 6912000 + 124416000 = 131328000. Both therefore end on their sub streams.
    screen->openWindowInRect(&second, QRect(960, 0, 960, 1080), nullptr, 0);
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(screen->windows().size(), 2);
    // The first window to its sub stream: the nodes, the peers, the row.
    QCOMPARE(sender->log.at(0), QByteArray(R"(wall {"cmd":"switchvideo","id":0,"stream":1,"wallid":7})"));
    QCOMPARE(sender->log.at(1), QByteArray(R"(peers {"cmd":"switchvideo","id":0,"stream":1,"wallid":7})"));
    QCOMPARE(m_db->value("SELECT stream_type FROM dp_wall_window WHERE wall_id = 7 AND id = 0"), QStringLiteral("1"));
    UnitWindow *w0 = screen->windows().at(0).window;
    QCOMPARE(w0->m_sourceInfo.stream_type, 1);
    QCOMPARE(w0->title(), QStringLiteral("0-name a"));
    // The new one on its sub stream too: its main one would not fit.
    UnitWindow *w1 = screen->windows().at(1).window;
    QCOMPARE(w1->m_sourceInfo.stream_type, 1);
    // The opening is the second command to the wall, after the switch of window 0. In the other
    // order the node would for a moment hold 124416000 + 6912000, more than its capacity.
    QCOMPARE(sender->to("wall").at(1).value("cmd").toString(), QStringLiteral("openwindow"));
    QCOMPARE(sender->to("wall").at(1).value("stream").toInt(), 1);
    QCOMPARE(m_db->value("SELECT stream_type FROM dp_wall_window WHERE wall_id = 7 AND id = 1"), QStringLiteral("1"));
    // A sub stream counts with 30 pictures a second here although the sources have 60: twice 640 x
    // 360 x 30 is 13824000.
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(2) * 640 * 360 * 30);
}

void TstScreen::openingRefusals_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QSize>("sourceSize");
    QTest::addColumn<QSize>("subSize");
    QTest::addColumn<int>("sourceMode");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("message");
    // Window 9 already lies at (0, 0, 960, 540); overlap is off.
    QTest::newRow("a 64 x 64 source wider than 960 wall pixels")
        << QByteArray("tiny") << QSize(64, 64) << QSize(64, 64) << 0 << QRect(1920, 100, 962, 500)
        << QStringLiteral("信源分辨率太小");
    // With source mode 1 the size of the sub stream is the one that is judged, and its width is 0
    // here. The main stream of 1920 x 1080 would have been accepted.
    QTest::newRow("its sub stream without a width")
        << QByteArray("nosub") << QSize(1920, 1080) << QSize(0, 360) << 1 << QRect(1920, 100, 800, 500)
        << QStringLiteral("信源分辨率不能为空");
    // The rectangle starts at (900, 500) and window 9 ends at (960, 540), so 60 x 40 wall pixels
    // are shared.
    QTest::newRow("over another window") << QByteArray("s2") << QSize(1920, 1080) << QSize(640, 360) << 0
                                         << QRect(900, 500, 400, 400) << QStringLiteral("禁止叠加");
    // From 1900 to 1940 and 1000 to 1160, the rectangle leaves 20 pixels on either side of the
    // seam at 1920. Narrow parts beyond a seam are cut away, and here nothing remains.
    QTest::newRow("nothing left once the slivers are cut")
        << QByteArray("s2") << QSize(1920, 1080) << QSize(640, 360) << 0 << QRect(1900, 1000, 40, 160)
        << QStringLiteral("窗口大小不能为空");
    QTest::newRow("an empty rectangle") << QByteArray("s2") << QSize(1920, 1080) << QSize(640, 360) << 0
                                        << QRect(2000, 100, 0, 0) << QStringLiteral("窗口大小不能为空");
}

void TstScreen::openingRefusals()
{
    QFETCH(QByteArray, id);
    QFETCH(QSize, sourceSize);
    QFETCH(QSize, subSize);
    QFETCH(int, sourceMode);
    QFETCH(QRect, rect);
    QFETCH(QString, message);
    QVERIFY(storeWall(wallRow(2, 2, 56)));
    QVERIFY(storeSource({"s1"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    // Gives the window an id and place of its own before the canvas exists. The later checks count
    // one window and one row, so a refusal that removed this one would be noticed too.
    QVERIFY(storeWindow(9, QRect(0, 0, 960, 540), "s1", 0));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    const QMap<QString, qint64> loads = screen->nodeLoadMap().map();
    sender->log.clear();
    // Set after the stored window was opened, so that the mode affects the opening under test and
    // not the loading.
    UIData::getInstance()->m_sourceMode = sourceMode;

    SourceInfo source = stored({id, 1, sourceSize.width(), sourceSize.height(), 30});
    // Changed in the record after it was stored: the opening judges the record handed to it, not
    // the row.
    source.sub_width = subSize.width();
    source.sub_height = subSize.height();
    screen->openWindowInRect(&source, rect, nullptr, 0);
    UIData::getInstance()->m_sourceMode = 0;
    QCOMPARE(boxes(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(screen->windows().size(), 1);
    // A refusal has to come before the first side effect. Commands, loads and rows are compared
    // because each of them is written by a different step of an opening.
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(screen->nodeLoadMap().map(), loads);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_window WHERE wall_id = 7"), QStringLiteral("1"));
}

void TstScreen::openingFitsTheRectangle_data()
{
    QTest::addColumn<bool>("fromCanvas");
    QTest::addColumn<int>("freeOpen");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("opened");
    // From 1910 to 2410 the rectangle has 10 pixels on the left node. They are cut and the right
    // end stays, so the window starts at 1920 with a width of 2410 - 1920 = 490.
    QTest::newRow("the page's rectangle: 10 px before a seam starts at the seam")
        << false << 0 << 0 << QRect(1910, 100, 500, 300) << QRect(1920, 100, 490, 300);
    // Odd values go up to the next even number: 51 becomes 52, 501 becomes 502. The window starts
    // at 52 although the margin is 100, so the page's rectangle is not held to the margins.
    QTest::newRow("the page's rectangle: to the step, no margins")
        << false << 0 << 100 << QRect(51, 51, 501, 301) << QRect(52, 52, 502, 302);
    // The point (2000, 100) lies on node 0_1, and with one cell per node the window takes that
    // whole cell, whatever size was asked for.
    QTest::newRow("on the canvas: to the grid cell that holds it")
        << true << 0 << 0 << QRect(2000, 100, 500, 300) << QRect(1920, 0, 1920, 1080);
    QTest::newRow("on the canvas, free: to the step") << true << 1 << 0 << QRect(51, 51, 501, 301)
                                                      << QRect(52, 52, 502, 302);
    // The 100 pixels of margin are cut from the left and the top and the far corner stays at
    // (1000, 600), which leaves 900 x 500.
    QTest::newRow("on the canvas: within the margins")
        << true << 1 << 100 << QRect(0, 0, 1000, 600) << QRect(100, 100, 900, 500);
}

void TstScreen::openingFitsTheRectangle()
{
    QFETCH(bool, fromCanvas);
    QFETCH(int, freeOpen);
    QFETCH(int, edge);
    QFETCH(QRect, rect);
    QFETCH(QRect, opened);
    SQLiteDB::WallInfo wall = wallRow(2, 2, 53);
    wall.free_open_mode = freeOpen;
    wall.edge_left = wall.edge_top = wall.edge_right = wall.edge_bottom = edge;
    // A standard grid with one row and one column in each node. Without a grid the row that
    // expects a whole cell would have nothing to fit to.
    wall.grid_standard = 1;
    wall.grid_row = 1;
    wall.grid_col = 1;
    wall.grid_mode = 1;
    QVERIFY(storeWall(wall));
    const auto screen = canvas();
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    SourceInfo s = stored({"s1", 5});
    // openWindow() is the way of a drop on the canvas and applies grid, margins and free-open
    // mode; openWindowInRect() takes the page's rectangle and skips these.
    if (fromCanvas)
        screen->openWindow(&s, rect, nullptr, 0);
    else
        screen->openWindowInRect(&s, rect, nullptr, 0);
    QCOMPARE(boxes(), QStringList());
    QCOMPARE(screen->windows().size(), 1);
    UnitWindow *w = screen->windows().first().window;
    QCOMPARE(w->m_wallRect, opened);
    // The widget has to sit where the fitted rectangle maps to, not where the requested one did.
    QCOMPARE(w->geometry(), screen->wallToCanvas(opened));
    QCOMPARE(w->m_canvasRect, w->geometry());
}

void TstScreen::openingRecordsAndAnnounces_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("sourceType");
    QTest::newRow("an encoder") << 1 << 0 << 0;
    QTest::newRow("an RTSP camera") << 5 << 0 << 2;
    // Type 5 as in the row above, but the server flag decides: the recorded source type is 1 and
    // not 2.
    QTest::newRow("through the stream server") << 5 << 1 << 1;
}

void TstScreen::openingRecordsAndAnnounces()
{
    QFETCH(int, type);
    QFETCH(int, server);
    QFETCH(int, sourceType);
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    QSignalSpy audio(screen.get(), &Screen::signalGetAudioData);
    QSignalSpy selected(screen.get(), &Screen::signalSelectWindow);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    // A first window, so that the new one has to find the next id and level, and has to take over
    // a selection and an audio mark that exist already.
    SourceInfo kept = stored({"s0"});
    screen->openWindowInRect(&kept, QRect(2000, 1200, 400, 400), nullptr, 0);
    sender->log.clear();
    audio.clear();
    selected.clear();

    SourceInfo s = stored({"s1", type, 1920, 1080, 30});
    s.b_server = quint8(server);
    s.b_audio = 1;
    // This value comes back from the row as input_id, the 3 in the seventh place of the expected
    // list.
    s.dev_id = 3;
    // Set in the record and not in the source's row, so its value in the window's row shows that
    // an opening stores the record it was given.
    setField(s.server_ip, "127.0.0.60");
    screen->openWindowInRect(&s, QRect(100, 100, 800, 600), nullptr, 0);
    QCOMPARE(boxes(), QStringList());

    // Window 1 (the smallest free id), one level above window 0.
    QCOMPARE(screen->windows().size(), 2);
    UnitWindow *w = screen->windows().last().window;
    QCOMPARE(w->m_winId, 1);
    QCOMPARE(screen->windows().last().level, 1);
    QCOMPARE(w->title(), QStringLiteral("1-name s1"));
    QCOMPARE(QByteArray(w->m_previewSource.id), QByteArray("s1"));
    // Names the columns one by one, so the expected list below has to follow the same order. The
    // row is complete enough for the canvas to reopen the window from it later.
    QCOMPARE(row("SELECT id, user_id, left, top, width, height, input_id, level, source_id, media_url, "
                       "sub_media_url, server_ip, stream_type, has_audio, protocol, b_server, source_type FROM "
                       "dp_wall_window WHERE wall_id = 7 AND id = 1"),
             (QStringList{"1", "0", "100", "100", "800", "600", "3", "1", "s1", "rtsp://127.0.0.40/s1",
                          "rtsp://127.0.0.40/s1/sub", "127.0.0.60", "0", "1", "1", QString::number(server),
                          QString::number(sourceType)}));

    // Its "openwindow" to the wall and the peers, then the audio follows it.
    QCOMPARE(sender->commands("wall"), QStringList{"openwindow"});
    const QJsonObject open = sender->to("wall").first();
    QCOMPARE(open.value("wintype").toInt(), 0);
    QCOMPARE(open.value("id").toInt(), 1);
    QCOMPARE(open.value("x").toInt(), 100);
    QCOMPARE(open.value("level").toInt(), 1);
    QCOMPARE(sender->commands("peers"), (QStringList{"openwindow", "openaudio"}));
    QCOMPARE(sender->commands("audio"), QStringList{"openaudio"});
    QCOMPARE(sender->to("audio").first().value("id").toInt(), 1);
    QCOMPARE(sender->to("audio").first().value("url").toString(), QStringLiteral("rtsp://127.0.0.40/s1"));
    // The order across the targets: the wall before the peers, and the opening before its audio,
    // since the audio command names a window the receivers have to know by then.
    QCOMPARE(sender->sequence(), (QStringList{"wall openwindow", "peers openwindow", "audio openaudio", "peers openaudio"}));
    QCOMPARE(row("SELECT win_id, status, source_id, source_url FROM dp_wall_audiostate WHERE wall_id = 7"),
             (QStringList{"1", "1", "s1", "rtsp://127.0.0.40/s1"}));
    QCOMPARE(audio.size(), 1);
    // Type, wall, status 1, then volume 100 in the fifth place and the url: what the page needs to
    // bring its audio controls in line.
    QCOMPARE(audio.first(), (QList<QVariant>{1, kWall, 1, 0, 100, QStringLiteral("rtsp://127.0.0.40/s1")}));
    QVERIFY(w->audioStatus());
    QVERIFY(!screen->windows().first().window->audioStatus());
    // Selected, alone.
    QCOMPARE(screen->getSelectedWindowId(), 1);
    QVERIFY(!screen->windows().first().window->m_selected);
    QCOMPARE(selected.size(), 1);
    // 1920 x 1080 x 30 = 62208000 for the new window alone; the first one lies at (2000, 1200) on
    // node 1_1 and does not count here.
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(1920) * 1080 * 30);
}

void TstScreen::openingSpecialSources()
{
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    sender->log.clear();

    // A wall shown as a source: a window, no "openwindow", the audio closed.
    SourceInfo wallSource = stored({"wall3", Screen::kWallSourceType});
    screen->openWindowInRect(&wallSource, QRect(100, 100, 800, 600), nullptr, 0);
    QCOMPARE(screen->windows().size(), 1);
    QVERIFY(sender->commands("wall").isEmpty());
    // The audio follows a new window, and a wall shown as a source offers none, so following it
    // means closing what plays.
    QCOMPARE(sender->commands("audio"), QStringList{"closeaudio"});
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_window WHERE wall_id = 7 AND source_id = 'wall3'"),
             QStringLiteral("1"));

    // A polling source previews and sends its current sub source; the window
    // and the row keep the polling source.
    QVERIFY(storeSource({"poll", Screen::kPollingSourceType}));
    QVERIFY(storeSource({"subA"}));
    QVERIFY(m_db->exec("INSERT INTO dp_source_plan (source_id, sub_source_id, time, sort) VALUES ('poll', 'subA', 10, "
                       "0)"));
    // The engine shows subA as the polling source's current sub source.
    SourcePollManager *polls = SourcePollManager::getInstance();
    // Started with the record of the sub source itself, as the engine hands this record out as the
    // current one. The row in dp_source_plan is what fills the window's list of sub sources.
    polls->startSourcePlan(QStringLiteral("poll"), {sourceInfo({"subA"})});
    // The macro evaluates its expression again and again until it holds, so the lambda asks the
    // engine anew each time and the event loop can run in between.
    QTRY_VERIFY([polls] {
        SourceInfo current{};
        return polls->getCurrentSource(QStringLiteral("poll"), &current) == 1 &&
               QByteArray(current.id) == QByteArray("subA");
    }());
    sender->log.clear();
    SourceInfo poll = sourceInfo({"poll", Screen::kPollingSourceType});
    screen->openWindowInRect(&poll, QRect(2000, 100, 800, 600), nullptr, 0);
    polls->endSourcePlan(QStringLiteral("poll"));
    UnitWindow *w = screen->windows().last().window;
    QCOMPARE(QByteArray(w->m_sourceInfo.id), QByteArray("poll"));
    QCOMPARE(QByteArray(w->m_previewSource.id), QByteArray("subA"));
    QCOMPARE(int(w->m_subSourceList.size()), 1);
    // The nodes cannot play a polling source, so they get the sub source that is on now. The row
    // checked next keeps "poll", so that the window is a polling window again when it is reopened.
    QCOMPARE(sender->to("wall").first().value("source_id").toString(), QStringLiteral("subA"));
    QCOMPARE(m_db->value("SELECT source_id FROM dp_wall_window WHERE wall_id = 7 AND id = 1"), QStringLiteral("poll"));
    QCOMPARE(sender->to("audio").first().value("url").toString(), QStringLiteral("rtsp://127.0.0.40/subA"));

    // With the audio not following windows nothing is said about it.
    screen->onAudioModeChange(1, kWall, 1);
    // Audio mode 1 separates the audio from the windows. The opening below must still select the
    // new window: following the audio and selecting are independent.
    sender->log.clear();
    SourceInfo s = stored({"s3"});
    screen->openWindowInRect(&s, QRect(100, 1200, 800, 600), nullptr, 0);
    QCOMPARE(sender->commands("wall"), QStringList{"openwindow"});
    QVERIFY(sender->commands("audio").isEmpty());
    QCOMPARE(screen->getSelectedWindowId(), 2);
}

void TstScreen::pushedStreamRestarts_data()
{
    // The setting under test. A restart needs this setting, a drop on the canvas and a pushed
    // stream's url together; each of the last three rows takes one of them away.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("fromCanvas");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<bool>("restarts");
    const QByteArray pushed("stcpm://127.0.0.50:9906/live/a");
    QTest::newRow("a pushed stream dropped on the canvas") << 1 << true << pushed << true;
    QTest::newRow("the setting off") << 0 << true << pushed << false;
    QTest::newRow("at the page's rectangle") << 1 << false << pushed << false;
    QTest::newRow("not a pushed stream") << 1 << true << QByteArray("rtsp://127.0.0.50:9906/live/a") << false;
}

void TstScreen::pushedStreamRestarts()
{
    QFETCH(int, mode);
    QFETCH(bool, fromCanvas);
    QFETCH(QByteArray, url);
    QFETCH(bool, restarts);
    // Listens on the address and port the url names, because the restart request goes to the
    // server that the stream comes from.
    FakeJsonDevice server(QHostAddress(QStringLiteral("127.0.0.50")), 9906);
    QVERIFY(server.start());
    SQLiteDB::WallInfo wall = wallRow(2, 2, 53);
    wall.free_open_mode = 1;
    QVERIFY(storeWall(wall));
    const auto screen = canvas();
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    // Neither init() nor cleanup() resets this setting, so the test does so itself further down,
    // before the first check that could leave the function.
    UIData::getInstance()->m_pushStreamOpenMode = mode;
    SourceInfo s = stored({"push", 5});
    setField(s.media_url, url);
    if (fromCanvas)
        screen->openWindow(&s, QRect(100, 100, 800, 600), nullptr, 0);
    else
        screen->openWindowInRect(&s, QRect(100, 100, 800, 600), nullptr, 0);
    UIData::getInstance()->m_pushStreamOpenMode = 0;
    QCOMPARE(screen->windows().size(), 1);
    if (restarts) {
        QTRY_COMPARE(server.count(), 1);
        QCOMPARE(server.received().first().object().value("cmd").toString(), QStringLiteral("seekstream"));
        QCOMPARE(server.received().first().object().value("url").toString(), QString::fromUtf8(url));
    } else {
        // Whatever was sent would have arrived by the time the next
        // datagram does.
        FakeJsonDevice probe(QHostAddress(QStringLiteral("127.0.0.51")), 9906);
        QVERIFY(probe.start());
        // Sends one request on purpose to a second device. Both requests take the same way, so
        // once this one has arrived an earlier one to the first server would be there as well.
        // That turns "nothing came" into a check without a fixed waiting time.
        PushStreamManager::getInstance()->seekStream(QStringLiteral("stcpm://127.0.0.51:9906/probe"));
        QTRY_COMPARE(probe.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(server.count(), 0);
    }
}

void TstScreen::fillStreamShowsAtOnce()
{
    QVERIFY(storeWall(wallRow(1, 1, 53)));
    const auto screen = canvas();
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    SourceInfo s = stored({"s1", 5});
    // A planar YUV 4:2:0 picture: 256 x 144 = 36864 bytes of brightness followed by half as many
    // of colour, 55296 together. 0x80 in the colour planes means no colour, and the memset below
    // makes the brightness a dark grey.
    QByteArray picture(256 * 144 * 3 / 2, char(0x80));
    std::memset(picture.data(), 0x30, 256 * 144);
    screen->openWindowInRect(&s, QRect(0, 0, 1920, 1080), picture.constData(), picture.size());
    UnitWindow *w = screen->windows().first().window;
    QVERIFY(w->videoWidget());
    // Checked without a turn of the event loop after the opening: the picture handed over is shown
    // at once, while the stream itself has not delivered one.
    QCOMPARE(w->videoWidget()->signalState(), WinVideoWidget::Showing);
}

void TstScreen::twoOnOneNode(Screen *screen)
{
    // Both on their sub streams: one 1080p60 picture per node.
    SourceInfo a = stored({"a", 5, 1920, 1080, 60});
    SourceInfo b = stored({"b", 5, 1920, 1080, 60});
    // Opens on its main stream and fills the node. The second opening then pushes this window to
    // its sub stream, so the state the callers need comes about through the real fallback and not
    // by setting fields.
    screen->openWindowInRect(&a, QRect(0, 0, 960, 1080), nullptr, 0);
    screen->openWindowInRect(&b, QRect(960, 0, 960, 1080), nullptr, 0);
    QCOMPARE(screen->windows().at(0).window->m_sourceInfo.stream_type, 1);
    QCOMPARE(screen->windows().at(1).window->m_sourceInfo.stream_type, 1);
    // 2 x 6912000 = 13824000, which shows that the first window's main cost of 124416000 was taken
    // off when it switched.
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(2) * 640 * 360 * 30);
}

void TstScreen::movedWindowGetsItsMainStream()
{
    QVERIFY(storeWall(wallRow(2, 2, 56)));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    twoOnOneNode(screen.get());
    UnitWindow *w1 = screen->windows().at(1).window;

    // To the empty node below: its main stream back, the old node loses its
    // sub cost.
    sender->log.clear();
    // 0 means that the window fits. The target is node 1_0, which is empty, so the full 124416000
    // fits there and the window returns to its main stream. The check itself sends the switch,
    // stores it and moves the loads.
    QCOMPARE(screen->checkMoveCapacityWithFallback(QRect(960, 1080, 960, 1080), w1, 1), 0);
    const QByteArray sw = "{\"cmd\":\"switchvideo\",\"id\":1,\"stream\":0,\"wallid\":7}";
    QCOMPARE(sender->log, (QList<QByteArray>{"wall " + sw, "peers " + sw}));
    QCOMPARE(w1->m_sourceInfo.stream_type, 0);
    QCOMPARE(m_db->value("SELECT stream_type FROM dp_wall_window WHERE wall_id = 7 AND id = 1"), QStringLiteral("0"));
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(640) * 360 * 30);
    QCOMPARE(screen->nodeLoadMap().load("1_0"), Q_INT64_C(124416000));
    // Set by hand, because the check moves loads and streams but not the window. The next check
    // starts from this rectangle to find the nodes the window leaves.
    w1->m_wallRect = QRect(960, 1080, 960, 1080);

    // Back onto the other window's node its main stream does not fit
    // plainly: nothing changes.
    const QMap<QString, qint64> loads = screen->nodeLoadMap().map();
    sender->log.clear();
    // The plain check tries no other stream: 6912000 for the other window and 124416000 for this
    // one are 131328000, above the 124416000 of the node. It refuses and leaves the loads alone.
    QVERIFY(!screen->checkMoveCapacity(QRect(960, 0, 960, 1080), w1));
    QCOMPARE(screen->nodeLoadMap().map(), loads);
    QVERIFY(sender->log.isEmpty());

    // A window already on the stream asked for sends nothing.
    QVERIFY(screen->switchVideo(w1, 0));
    // switchVideo() still returns true in this case: being on the stream already counts as
    // success.
    QVERIFY(sender->log.isEmpty());
}

void TstScreen::closingGivesNeighboursTheirMainStream()
{
    QVERIFY(storeWall(wallRow(2, 2, 56)));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    twoOnOneNode(screen.get());
    UnitWindow *w0 = screen->windows().at(0).window;
    UnitWindow *w1 = screen->windows().at(1).window;

    QList<UnitWindow *> around;
    // Window 1 merely touches window 0 at x = 960. It is found because both lie on node 0_0, which
    // is the question that matters for the load, and window 0 itself is left out of the result.
    screen->findWindowsInArea(w0->m_wallRect, 0, -1, &around, 1);
    QCOMPARE(around, QList<UnitWindow *>{w1});
    QCOMPARE(screen->cellKeysInRect(QRect(1900, 1000, 40, 160)), (QStringList{"0_0", "0_1", "1_0", "1_1"}));
    QCOMPARE(screen->expandRectToNodes(QRect(2000, 100, 10, 10)), QRect(QPoint(1920, 0), QPoint(3841, 2161)));

    // Window 0 closes: window 1, alone in its area now, plays its main stream.
    sender->log.clear();
    // Meant to run while the closing window still exists, as its rectangle tells which nodes get
    // free. It takes that window's load away first and then looks whether a neighbour's main
    // stream fits.
    QCOMPARE(screen->restoreStreamsOnClose(w0), 0);
    QCOMPARE(sender->commands("wall"), QStringList{"switchvideo"});
    QCOMPARE(sender->to("wall").first().value("id").toInt(), 1);
    QCOMPARE(sender->to("wall").first().value("stream").toInt(), 0);
    QCOMPARE(w1->m_sourceInfo.stream_type, 0);
    // Window 1 on its main stream and nothing else: both the 6912000 of window 0 and the old
    // 6912000 of window 1 are gone.
    QCOMPARE(screen->nodeLoadMap().load("0_0"), Q_INT64_C(124416000));

    // Closed without fallback, a window only takes its load away.
    sender->log.clear();
    // The counterpart without the search for neighbours: no stream is switched, so nothing is
    // sent.
    QVERIFY(screen->releaseWindowLoad(w1));
    QCOMPARE(screen->nodeLoadMap().load("0_0"), 0);
    QVERIFY(sender->log.isEmpty());
}

// --- the wall's audio -------------------------------------------------------

std::unique_ptr<Screen> TstScreen::audioCanvas(RecordingWallSender **sender)
{
    // Four windows s0..s3 side by side; the audio does not follow them.
    SQLiteDB::WallInfo wall = wallRow(2, 2, 53);
    // Mode 1 keeps the audio where it is when windows open, so the four openings below leave the
    // channel unused and the tests start from silence.
    wall.audio_mode = 1;
    if (!storeWall(wall))
        qFatal("wall not stored");
    auto screen = canvas(sender);
    screen->resize(800, 450);
    screen->show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 4; ++i) {
        SourceInfo s = stored({"s" + QByteArray::number(i)});
        // The windows start at x 0, 960, 1920 and 2880, two on node 0_0 and two on node 0_1. Two
        // 1080p60 streams fill a node of type 53 exactly, so they stay on their main streams and
        // keep the urls the tests expect.
        screen->openWindowInRect(&s, QRect(960 * i, 0, 960, 540), nullptr, 0);
    }
    (*sender)->log.clear();
    return screen;
}

void TstScreen::audioOnAndOff()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = audioCanvas(&sender);
    QSignalSpy audio(screen.get(), &Screen::signalGetAudioData);

    // Nothing selected, nothing heard before: the switch goes back to off.
    screen->selectWindow(-1);
    // The arguments are the wall type, the wall, the event and its value. Event 0 switches the
    // audio, 1 sets the volume and 2 the mute.
    emit screen->signalAudioChange(1, kWall, 0, 1);
    QVERIFY(sender->log.isEmpty());
    // The page has already moved its switch to "on". Reporting status 0 is what moves it back, as
    // there is no source that could be played.
    QCOMPARE(audio.size(), 1);
    QCOMPARE(audio.takeFirst(), (QList<QVariant>{1, kWall, 0, 0, 100, QString()}));

    // Two selected: the earlier one in the list is heard.
    screen->windows().at(1).window->setSelected(true, false);
    screen->windows().at(3).window->setSelected(true, false);
    emit screen->signalAudioChange(1, kWall, 0, 1);
    QCOMPARE(sender->commands("audio"), QStringList{"openaudio"});
    QCOMPARE(sender->commands("peers"), QStringList{"openaudio"});
    QCOMPARE(sender->to("audio").first().value("id").toInt(), 1);
    QVERIFY(screen->windows().at(1).window->audioStatus());
    QVERIFY(!screen->windows().at(3).window->audioStatus());
    QCOMPARE(row("SELECT win_id, status, source_id FROM dp_wall_audiostate WHERE wall_id = 7"),
             (QStringList{"1", "1", "s1"}));
    // A successful switch is not reported back, since the page shows that state already.
    QVERIFY(audio.isEmpty());
    // Already on: nothing.
    sender->log.clear();
    emit screen->signalAudioChange(1, kWall, 0, 1);
    QVERIFY(sender->log.isEmpty());

    // Off: "closeaudio" for window 1, the mark gone; the source remembered.
    emit screen->signalAudioChange(1, kWall, 0, 0);
    // A QJsonObject writes its keys in alphabetical order, so the expected text has to be in that
    // order as well.
    const QByteArray close = "{\"cmd\":\"closeaudio\",\"id\":1,\"url\":\"rtsp://127.0.0.40/s1\"}";
    QCOMPARE(sender->log, (QList<QByteArray>{"audio " + close, "peers " + close}));
    QVERIFY(!screen->windows().at(1).window->audioStatus());
    // Only the status changes; window and source stay in the row. That is what lets a later "on"
    // without a selection find something to play.
    QCOMPARE(row("SELECT win_id, status, source_id FROM dp_wall_audiostate WHERE wall_id = 7"),
             (QStringList{"1", "0", "s1"}));
    // Off again: nothing more.
    sender->log.clear();
    emit screen->signalAudioChange(1, kWall, 0, 0);
    QVERIFY(sender->log.isEmpty());

    // On again with nothing selected: the same source, on no window.
    screen->selectWindow(-1);
    emit screen->signalAudioChange(1, kWall, 0, 1);
    QCOMPARE(sender->commands("audio"), QStringList{"openaudio"});
    // The remembered source is played, but bound to no window: the id is -1, no window gets the
    // mark, and the row takes the -1 over as well.
    QCOMPARE(sender->to("audio").first().value("id").toInt(), -1);
    QCOMPARE(sender->to("audio").first().value("url").toString(), QStringLiteral("rtsp://127.0.0.40/s1"));
    for (const WindowItem &item : screen->windows())
        QVERIFY(!item.window->audioStatus());
    QCOMPARE(row("SELECT win_id, status FROM dp_wall_audiostate WHERE wall_id = 7"), (QStringList{"-1", "1"}));

    // Another wall's switch is not this canvas's.
    sender->log.clear();
    // One call names another wall and one another wall type. The page's signal carries both, and a
    // canvas has to compare the two before acting.
    emit screen->signalAudioChange(1, kWall + 1, 0, 0);
    emit screen->signalAudioChange(0, kWall, 0, 0);
    QVERIFY(sender->log.isEmpty());
}

void TstScreen::audioVolumeAndMute()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = audioCanvas(&sender);
    screen->selectWindow(3);
    emit screen->signalAudioChange(1, kWall, 0, 1);
    sender->log.clear();

    // Sent twice with the same value and expected once in the log: a value already held is neither
    // sent nor stored again.
    emit screen->signalAudioChange(1, kWall, 1, 30);
    emit screen->signalAudioChange(1, kWall, 1, 30);
    // The volume belongs to the channel and not to a window, so the command carries id 0 and an
    // empty url although window 3 is playing.
    const QByteArray adjust = R"({"cmd":"adjustaudio","id":0,"type":0,"url":"","vol":30})";
    QCOMPARE(sender->log, (QList<QByteArray>{"audio " + adjust, "peers " + adjust}));
    QCOMPARE(m_db->value("SELECT volume FROM dp_wall_audiostate WHERE wall_id = 7"), QStringLiteral("30"));

    sender->log.clear();
    // The nodes have no command for muting: it goes out as "closeaudio" for the window that plays,
    // and lifting it as "openaudio" for the same one. The mute flag is stored apart, which is how
    // the canvas tells muted from switched off.
    emit screen->signalAudioChange(1, kWall, 2, 1);
    emit screen->signalAudioChange(1, kWall, 2, 1);
    QCOMPARE(sender->commands("audio"), QStringList{"closeaudio"});
    QCOMPARE(sender->to("audio").first().value("id").toInt(), 3);
    QCOMPARE(m_db->value("SELECT mute FROM dp_wall_audiostate WHERE wall_id = 7"), QStringLiteral("1"));
    sender->log.clear();
    emit screen->signalAudioChange(1, kWall, 2, 0);
    QCOMPARE(sender->commands("audio"), QStringList{"openaudio"});
    QCOMPARE(sender->to("audio").first().value("id").toInt(), 3);
    QCOMPARE(m_db->value("SELECT mute FROM dp_wall_audiostate WHERE wall_id = 7"), QStringLiteral("0"));

    // Muting a channel on no window stores the flag only.
    screen->selectWindow(-1);
    // Plays a source on no window, which is the state the next mute needs: without a window to
    // name, nothing is sent.
    UIData::getInstance()->m_selectedSource = sourceInfo({"s2"});
    emit screen->signalOpenAudio(1, kWall);
    sender->log.clear();
    emit screen->signalAudioChange(1, kWall, 2, 1);
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(m_db->value("SELECT mute FROM dp_wall_audiostate WHERE wall_id = 7"), QStringLiteral("1"));
    // An unknown event does nothing.
    emit screen->signalAudioChange(1, kWall, 7, 1);
    // Event 7 falls through without touching the state or the wire.
    QVERIFY(sender->log.isEmpty());
}

void TstScreen::openAudio_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a camera") << 5 << QByteArray("cam") << true;
    // Neither a polling source nor a wall can be put on the audio channel directly, and neither
    // gives a message: the request is dropped.
    QTest::newRow("a polling source") << int(Screen::kPollingSourceType) << QByteArray("poll") << false;
    QTest::newRow("a wall") << int(Screen::kWallSourceType) << QByteArray("wall3") << false;
    QTest::newRow("no source chosen") << 5 << QByteArray() << false;
}

void TstScreen::openAudio()
{
    QFETCH(int, type);
    QFETCH(QByteArray, id);
    QFETCH(bool, opens);
    RecordingWallSender *sender = nullptr;
    const auto screen = audioCanvas(&sender);
    QSignalSpy audio(screen.get(), &Screen::signalGetAudioData);
    // A selection that the opening has to clear and a refusal has to leave alone, so both outcomes
    // can be seen in the selected id.
    screen->selectWindow(2);
    SourceInfo chosen = sourceInfo({id, type});
    // sourceInfo() leaves the multicast address empty; it is filled here because the command has
    // to pass it on as mcast_ip.
    setField(chosen.m_multicast_ip, "239.9.9.9");
    if (id.isEmpty())
        std::memset(&chosen, 0, sizeof chosen);
    UIData::getInstance()->m_selectedSource = chosen;
    emit screen->signalOpenAudio(1, kWall);
    // Cleared right after the signal, which the canvas has handled by then because the connection
    // is direct. The checks below leave the function early on failure.
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    if (!opens) {
        QVERIFY(sender->log.isEmpty());
        QVERIFY(audio.isEmpty());
        QCOMPARE(screen->getSelectedWindowId(), 2);
        return;
    }
    QCOMPARE(sender->commands("audio"), QStringList{"openaudio"});
    const QJsonObject open = sender->to("audio").first();
    QCOMPARE(open.value("id").toInt(), -1);
    QCOMPARE(open.value("url").toString(), QStringLiteral("rtsp://127.0.0.40/cam"));
    QCOMPARE(open.value("name").toString(), QStringLiteral("name cam"));
    QCOMPARE(open.value("mcast_ip").toString(), QStringLiteral("239.9.9.9"));
    // The channel now plays a source of its own, so no window stays selected as if it were the one
    // that is heard. The id -1 in the command and in the row says the same.
    QCOMPARE(screen->getSelectedWindowId(), -1);
    QCOMPARE(audio.size(), 1);
    QCOMPARE(audio.first(), (QList<QVariant>{1, kWall, 1, 0, 100, QStringLiteral("rtsp://127.0.0.40/cam")}));
    QCOMPARE(row("SELECT win_id, status, source_id FROM dp_wall_audiostate WHERE wall_id = 7"),
             (QStringList{"-1", "1", "cam"}));
}

void TstScreen::refreshAndReportAudio()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = audioCanvas(&sender);
    QSignalSpy audio(screen.get(), &Screen::signalGetAudioData);
    // A scene call left window 2's source playing in the database.
    QVERIFY(m_db->exec("UPDATE dp_wall_audiostate SET win_id = 2, status = 1, volume = 40, source_id = 's2', "
                       "source_url = 'rtsp://127.0.0.40/s2' WHERE wall_id = 7"));
    // Takes the state over from the database: it marks and selects the window and reports to the
    // page, but sends nothing, as the scene call has told the nodes already.
    screen->refreshSceneAudio();
    QVERIFY(sender->log.isEmpty());
    QVERIFY(screen->windows().at(2).window->audioStatus());
    QCOMPARE(screen->getSelectedWindowId(), 2);
    QCOMPARE(audio.size(), 1);
    QCOMPARE(audio.takeFirst(), (QList<QVariant>{1, kWall, 1, 0, 40, QStringLiteral("rtsp://127.0.0.40/s2")}));
    // Asked, the canvas reports again what it holds.
    screen->onWallAudioChange();
    QCOMPARE(audio.size(), 1);
    // The fifth argument is the volume; 40 was written to the row alone, so it must have been read
    // back and kept by the refresh.
    QCOMPARE(audio.first().at(4).toInt(), 40);
}

void TstScreen::modeSwitches_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("audio mode") << QStringLiteral("audio_mode");
    QTest::newRow("free-open mode") << QStringLiteral("free_open_mode");
    QTest::newRow("overlay mode") << QStringLiteral("overlay_mode");
    QTest::newRow("KVM mode") << QStringLiteral("kvm_mode");
}

void TstScreen::modeSwitches()
{
    QFETCH(QString, column);
    QVERIFY(storeWall(wallRow(1, 1, 53)));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    // Picks the page's signal that belongs to the column, so one test body covers the four modes.
    // They share one contract: compare with the value held, then hold and store.
    const auto emitMode = [&](int wallId, int value) {
        if (column == "audio_mode")
            emit screen->signalAudioModeChange(1, wallId, value);
        else if (column == "free_open_mode")
            emit screen->signalFreeOpenModeChange(1, wallId, value);
        else if (column == "overlay_mode")
            emit screen->signalOpenOverlayModeChange(1, wallId, value);
        else
            emit screen->signalOpenWindowKvmModeChange(1, wallId, value);
    };
    const QByteArray select = "SELECT " + column.toUtf8() + " FROM dp_wall WHERE id = 7";
    // Writes a 5 behind the canvas's back. If the canvas stores a value the 5 is gone; if it skips
    // an unchanged one the 5 stays. Comparing with 0 would not tell the two apart.
    const QByteArray setFive = "UPDATE dp_wall SET " + column.toUtf8() + " = 5 WHERE id = 7";
    // The value held (0) again: the column is not written.
    QVERIFY(m_db->exec(setFive));
    emitMode(kWall, 0);
    QCOMPARE(m_db->value(select), QStringLiteral("5"));
    // A new value is held and written, any value.
    emitMode(kWall, 2);
    QCOMPARE(m_db->value(select), QStringLiteral("2"));
    QVERIFY(m_db->exec(setFive));
    // The same value a second time: the canvas compares with the 2 it holds, not with the 5 in the
    // table, and so does not write.
    emitMode(kWall, 2);
    QCOMPARE(m_db->value(select), QStringLiteral("5"));
    // Another wall's switch.
    emitMode(kWall + 1, 9);
    QCOMPARE(m_db->value(select), QStringLiteral("5"));
    QVERIFY(sender->log.isEmpty());
    if (column == "free_open_mode")
        QCOMPARE(screen->freeOpenMode(), 2);
    if (column == "overlay_mode")
        QCOMPARE(screen->overlayMode(), 2);
    if (column == "kvm_mode")
        QCOMPARE(screen->kvmMode(), 2);
    // The mode in force is held apart from the wall record, which keeps the 0 it was loaded with.
    QCOMPARE(screen->wallInfo().free_open_mode, 0);
}


// --- operations on open windows ---------------------------------------------

std::unique_ptr<Screen> TstScreen::opsCanvas(int nodeType, RecordingWallSender **sender, int edgeRight)
{
    // 3840 x 2160 wall pixels on a canvas of 960 x 540 make a factor of exactly 4, so rectangles
    // convert without rounding: canvas (100, 300, 100, 100) is wall (400, 1200, 400, 400).
    SQLiteDB::WallInfo wall = wallRow(2, 2, nodeType);
    wall.grid_standard = 1;
    wall.grid_mode = 1;
    wall.grid_row = 1;
    wall.grid_col = 1;
    wall.edge_right = edgeRight;
    if (!storeWall(wall))
        qFatal("wall not stored");
    // Five sources with the values that sourceInfo() repeats, so open() can build its record from
    // an id alone and a test may use s1 to s5 without storing them.
    for (const QByteArray &id : QList<QByteArray>{"s1", "s2", "s3", "s4", "s5"}) {
        if (!storeSource({id}))
            qFatal("source not stored");
    }
    DevsMantain::getInstance()->loadEncoderList(0);
    // No live previews: the operations do not depend on them.
    UIData::getInstance()->m_windowPreviewVal = 0;
    auto screen = canvas(sender);
    screen->resize(960, 540);
    screen->show();
    QCoreApplication::processEvents();
    return screen;
}

UnitWindow *TstScreen::open(Screen *screen, const QByteArray &sourceId, const QRect &rect)
{
    SourceInfo s = sourceInfo({sourceId});
    // openWindowInRect() is not asked for a result; the count tells whether a window came. A
    // refusal gives a null pointer, which callers check with QVERIFY before they use the window.
    const int before = screen->windows().size();
    screen->openWindowInRect(&s, rect, nullptr, 0);
    return screen->windows().size() == before ? nullptr : screen->windows().last().window;
}

QStringList TstScreen::storedLevels()
{
    QStringList out;
    for (const QStringList &r : m_db->rows("SELECT id, level FROM dp_wall_window WHERE wall_id = 7 ORDER BY id"))
        out << r.join(':');
    return out;
}

void TstScreen::moveAndResize_data()
{
    QTest::addColumn<int>("edgeRight");
    QTest::addColumn<int>("which");
    QTest::addColumn<QRect>("letGo");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("wallRect");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QStringList>("messages");
    // Window 0 on node 0_0, window 1 on node 0_1; canvas (0, 0, 480, 270)
    // and (480, 0, 480, 270). Overlap is off. Windows 2 and 3 lie side by
    // side inside node 1_0, away from its seams: canvas (100, 300, 100, 100)
    // and (200, 300, 100, 100).
    const QRect w0(0, 0, 1920, 1080);
    const QRect w1(1920, 0, 1920, 1080);
    const QRect w2(400, 1200, 400, 400);
    // Window 2 ends at canvas x 200, where window 3 begins. A slip of 2 pixels, 8 on the wall, is
    // put back without a word; the 4 pixels of the next row, 16 on the wall, count as an attempt
    // to overlap and bring up the message.
    QTest::newRow("2 px into the other: back silently")
        << 0 << 2 << QRect(102, 300, 100, 100) << 0 << w2 << QRect(100, 300, 100, 100) << QStringList();
    QTest::newRow("4 px into the other: back with a message")
        << 0 << 2 << QRect(104, 300, 100, 100) << 0 << w2 << QRect(100, 300, 100, 100) << QStringList{"无法叠加！"};
    // The window let go at x 700 would end at 1180, 220 past the edge. A move keeps the size, so
    // the window slides back to x 480 and is not cut.
    QTest::newRow("past the right edge: flush with it")
        << 0 << 1 << QRect(700, 270, 480, 270) << 0 << QRect(1920, 1080, 1920, 1080) << QRect(480, 270, 480, 270)
        << QStringList();
    // With a margin the window is cut instead: it may reach 3840 - 100 = 3740, which leaves 3740 -
    // 1920 = 1820 wall pixels, or 455 on the canvas.
    QTest::newRow("right margin 100: cut to end 100 before the edge")
        << 100 << 1 << QRect(700, 270, 480, 270) << 0 << QRect(1920, 1080, 1820, 1080) << QRect(480, 270, 455, 270)
        << QStringList();
    // Kind 1 is a resize and kind 0 a move. The left edge goes to 490 x 4 = 1960, and as the right
    // edge stays at 3840 the width becomes 1880.
    QTest::newRow("left edge resized: the right edge stays")
        << 0 << 1 << QRect(490, 0, 470, 270) << 1 << QRect(1960, 0, 1880, 1080) << QRect(490, 0, 470, 270)
        << QStringList();
    QTest::newRow("resized to nothing: back with a message")
        << 0 << 1 << QRect(960, 0, 0, 270) << 1 << w1 << QRect(480, 0, 480, 270) << QStringList{"窗口大小不能是0!"};
    // Let go 2 px off a seam: the size check pulls it back; nothing changes.
    QTest::newRow("just off its node: back where it was")
        << 0 << 0 << QRect(2, 0, 480, 270) << 0 << w0 << QRect(0, 0, 480, 270) << QStringList();
}

void TstScreen::moveAndResize()
{
    QFETCH(int, edgeRight);
    QFETCH(int, which);
    QFETCH(QRect, letGo);
    QFETCH(int, kind);
    QFETCH(QRect, wallRect);
    QFETCH(QRect, shown);
    QFETCH(QStringList, messages);
    RecordingWallSender *sender = nullptr;
    // Type 51 does not allow overlap, which is what makes the refusals possible. It carries two
    // 1080p60 pictures per node, enough for the windows 2 and 3 that share node 1_0.
    const auto screen = opsCanvas(51, &sender, edgeRight);
    QVERIFY(!screen->allowOverlap());
    QVERIFY(open(screen.get(), "s1", QRect(0, 0, 1920, 1080)));
    QVERIFY(open(screen.get(), "s2", QRect(1920, 0, 1920, 1080)));
    QVERIFY(open(screen.get(), "s3", QRect(400, 1200, 400, 400)));
    QVERIFY(open(screen.get(), "s4", QRect(800, 1200, 400, 400)));
    UnitWindow *w = screen->windows().at(which).window;
    const QRect before = w->m_wallRect;
    sender->log.clear();

    // What a drag by the user comes to: the widget is already at its new place when the signal
    // asks the canvas to accept it. The canvas therefore has to put the widget back itself when it
    // refuses.
    w->setGeometry(letGo);
    emit w->windowRectChange(kind);

    QCOMPARE(boxes(), messages);
    QCOMPARE(w->m_wallRect, wallRect);
    QCOMPARE(w->geometry(), shown);
    // Read in the refused cases too: the row must still hold the old rectangle there.
    const QStringList stored = row("SELECT left, top, width, height FROM dp_wall_window WHERE wall_id = 7 AND id = "
                                   + QByteArray::number(w->m_winId));
    QCOMPARE(stored, (QStringList{QString::number(wallRect.x()), QString::number(wallRect.y()),
                                  QString::number(wallRect.width()), QString::number(wallRect.height())}));
    // An unchanged rectangle stands for each outcome in which the window went back, with or
    // without a message.
    if (wallRect == before) {
        // A refusal: nothing on the wire.
        QVERIFY(sender->log.isEmpty());
        return;
    }
    QCOMPARE(sender->sequence(), (QStringList{"wall changewindow", "peers changewindow"}));
    const QJsonObject change = sender->to("wall").first();
    QCOMPARE(QRect(change.value("x").toInt(), change.value("y").toInt(), change.value("width").toInt(),
                   change.value("height").toInt()),
             wallRect);
    QCOMPARE(w->m_zoomState, 0);
    // The node loads followed the window.
    const qint64 cost = 1920LL * 1080 * 60;
    // A move from node 0_1 to node 1_1: the cost leaves the one and appears on the other, so the
    // move neither loses a load nor counts it twice.
    if (which == 1 && wallRect.y() == 1080) {
        QCOMPARE(screen->nodeLoadMap().load("0_1"), Q_INT64_C(0));
        QCOMPARE(screen->nodeLoadMap().load("1_1"), cost);
    }
}

void TstScreen::handleDragsOnTheWall_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<int>("edges");
    // The window covers node 1_1, canvas (480, 270, 480, 270) of 960 x 540;
    // edges grabbed 4 px inside, corners 8 px inside. Each row names the
    // edges the drag moves (1 top, 2 bottom, 4 left, 8 right).
    struct Drag
    {
        const char *name;
        QPoint from;
        QPoint by;
        // A sum of the bits above, so a corner names two edges: 5 is top and left, 10 is bottom
        // and right.
        int edges;
    };
    // Positions are canvas pixels. The edge handles are grabbed 4 pixels inside the window, at 270
    // + 4 = 274 or 960 - 4 = 956, and the corners 8 pixels inside, at 480 + 8 = 488. In the last
    // row the pointer goes 100 down, more than a third of the height, 270 / 3 = 90.
    const Drag drags[] = {
        {"top edge up", {720, 274}, {0, -100}, 1},
        {"bottom edge up", {720, 536}, {0, -100}, 2},
        {"left edge to the left", {484, 405}, {-100, 0}, 4},
        {"right edge to the left", {956, 405}, {-100, 0}, 8},
        {"top-left corner out", {488, 278}, {-100, -100}, 5},
        {"top-right corner up and in", {952, 278}, {-100, -100}, 9},
        {"bottom-left corner out and up", {488, 532}, {-100, -100}, 6},
        {"bottom-right corner in", {952, 532}, {-100, -100}, 10},
        // Taken for a move, this drag went more than a third of the
        // window's height past the bottom and closed it.
        {"bottom-right corner down past the canvas", {952, 532}, {0, 100}, 10},
    };
    for (bool preview : {true, false})
        for (const Drag &d : drags)
            QTest::addRow("%s, %s", preview ? "preview on" : "preview off", d.name)
                << preview << d.from << d.by << d.edges;
}

// Dragged by a handle through the window system, a window is resized on the
// wall, in its row and on the nodes, whether it shows its picture or not:
// the edges not dragged stay, the dragged ones follow the pointer (within
// the fitting to the screens), and nothing closes it.
void TstScreen::handleDragsOnTheWall()
{
    QFETCH(bool, preview);
    QFETCH(QPoint, from);
    QFETCH(QPoint, by);
    QFETCH(int, edges);
    FakeJsonDevice nodes(kGroup, WallCmd::kWallGroupPort);
    QString why;
    QVERIFY2(nodes.startInGroup(QNetworkInterface::interfaceFromName(QStringLiteral("lo")), &why), qPrintable(why));
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    QVERIFY(storeSource({"s1"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    UIData::getInstance()->m_windowPreviewVal = preview ? 1 : 0;
    const auto screen = canvas(nullptr, true);
    screen->resize(960, 540);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    const QRect before(1920, 1080, 1920, 1080);
    // A QPointer, because a drag mistaken for a move could close the window. The check after the
    // drag then fails properly and does not touch a deleted widget.
    QPointer<UnitWindow> w = open(screen.get(), "s1", before);
    QVERIFY(w);
    QCOMPARE(w->geometry(), QRect(480, 270, 480, 270));
    // With the preview on, a video widget lies over the window and takes part in the pointer's way
    // to it. The data run both cases for that reason, and this line makes sure the case is the
    // intended one.
    QCOMPARE(w->videoWidget() && w->videoWidget()->isVisible(), preview);
    QTRY_VERIFY(nodes.commands().contains(QStringLiteral("openwindow")));
    nodes.clear();

    QWindow *window = screen->windowHandle();
    const QPoint to = from + by;
    // The pointer first rests on empty canvas and then enters the window at the handle, so the
    // window sees it arrive as it would from a real mouse. The events go to the top-level window,
    // which leaves finding the right widget to Qt.
    QTest::mouseMove(window, QPoint(100, 100));
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    // A stop half way, so the window gets more than one move while the button is down and the
    // final one is a continued drag.
    QTest::mouseMove(window, from + by / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);

    // Exactly one command, sent when the button is let go: the steps of the drag in between are
    // not announced.
    QTRY_COMPARE(nodes.count(), 1);
    QCOMPARE(nodes.commands(), QStringList{"changewindow"});
    QVERIFY(w);
    QCOMPARE(screen->windows().size(), 1);
    const QJsonObject change = nodes.received().first().object();
    const QRect sent(change.value("x").toInt(), change.value("y").toInt(), change.value("width").toInt(),
                     change.value("height").toInt());
    QCOMPARE(change.value("id").toInt(), w->m_winId);
    QCOMPARE(sent, w->m_wallRect);
    QCOMPARE(row("SELECT left, top, width, height FROM dp_wall_window WHERE wall_id = 7"),
             (QStringList{QString::number(sent.x()), QString::number(sent.y()), QString::number(sent.width()),
                          QString::number(sent.height())}));
    // Four wall pixels to a canvas pixel; the pointer counts within the wall.
    const int px = qBound(0, to.x() * 4, 3840);
    // For the last row, 632 x 4 = 2528 is beyond the wall and counts as 2160. The same bound at 0
    // serves drags to the other side.
    const int py = qBound(0, to.y() * 4, 2160);
    // Bit set: the edge has to be within 64 wall pixels of the pointer, that is 16 on the canvas,
    // which covers the 8 pixels between corner and grab point and the fitting to the screens. Bit
    // not set: the edge must not have moved at all.
    const auto edge = [&](int bit, int now, int was, int pointer) {
        if (edges & bit)
            return std::abs(now - pointer) <= 64;
        return now == was;
    };
    const QString got = QStringLiteral("%1,%2 - %3,%4")
                            .arg(sent.left())
                            .arg(sent.top())
                            .arg(sent.x() + sent.width())
                            .arg(sent.y() + sent.height());
    QVERIFY2(edge(1, sent.top(), before.top(), py), qPrintable(got));
    // y + height is used for the lower edge because QRect::bottom() is one less than that for
    // historical reasons; the same goes for right().
    QVERIFY2(edge(2, sent.y() + sent.height(), before.y() + before.height(), py), qPrintable(got));
    QVERIFY2(edge(4, sent.left(), before.left(), px), qPrintable(got));
    QVERIFY2(edge(8, sent.x() + sent.width(), before.x() + before.width(), px), qPrintable(got));
}

void TstScreen::setWindowRectFromThePage()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(51, &sender, 100);
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 1920, 1080));
    QVERIFY(open(screen.get(), "s2", QRect(1920, 1080, 1920, 1080)));
    // The right margin of 100 given to the canvas and the odd x below are there to show what this
    // call does not apply. -20 to 4980 in height is cut to the wall, 0 to 2160.
    sender->log.clear();
    // Neither aligned nor cut to the margins; up to the wall's border.
    screen->setWindowRect(a, QRect(3, -20, 1000, 5000));
    // (Only the source size check's step alignment.)
    QCOMPARE(a->m_wallRect, QRect(2, 0, 1000, 2160));
    QCOMPARE(a->geometry(), screen->wallToCanvas(QRect(2, 0, 1000, 2160)));
    QCOMPARE(sender->commands("wall"), QStringList{"changewindow"});
    // Onto the other window: nothing, no message.
    sender->log.clear();
    // Reaches from (1800, 1000) to (2200, 1400) and so into the window that starts at (1920,
    // 1080). The page's call is refused without the message that a drag would bring up.
    screen->setWindowRect(a, QRect(1800, 1000, 400, 400));
    QCOMPARE(a->m_wallRect, QRect(2, 0, 1000, 2160));
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(boxes(), QStringList());
    // A null window is allowed and ignored.
    screen->setWindowRect(nullptr, QRect(0, 0, 10, 10));
    QVERIFY(sender->log.isEmpty());
}

void TstScreen::zoomByDoubleClick()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(51, &sender);
    // Exactly one standard grid cell (node 0_0).
    UnitWindow *w = open(screen.get(), "s1", QRect(0, 0, 1920, 1080));
    QVERIFY(w);
    const QRect cell(0, 0, 1920, 1080);
    const QRect wall(0, 0, 3840, 2160);
    // State 99 is the whole wall and state 1 the cells under the window. The window fills its cell
    // already, so the first double click skips that step and goes to the wall; after that the two
    // alternate.
    const QList<QPair<int, QRect>> expected{{99, wall}, {1, cell}, {99, wall}};
    for (const auto &step : expected) {
        sender->log.clear();
        emit w->signalDoubleClicked();
        QCOMPARE(w->m_zoomState, step.first);
        QCOMPARE(w->m_wallRect, step.second);
        QCOMPARE(w->geometry(), screen->wallToCanvas(step.second));
        // A zoom goes out as an ordinary "changewindow" and is stored as one, so the nodes and a
        // later reload need not know about zooming.
        QCOMPARE(sender->sequence(), (QStringList{"wall changewindow", "peers changewindow"}));
        QCOMPARE(row("SELECT width, height FROM dp_wall_window WHERE id = 0"),
                 (QStringList{QString::number(step.second.width()), QString::number(step.second.height())}));
    }
    QCOMPARE(boxes(), QStringList());

    // Across parts of two rows: both rows whole.
    SourceInfo s = sourceInfo({"s2"});
    // Makes room, since type 51 allows no overlap and the first window covers the whole wall at
    // this point.
    screen->clearWindows();
    // From y 800 to 1400 it crosses the seam at 1080, so it touches the cells of nodes 0_0 and
    // 1_0. The first double click grows it to both cells, (0, 0, 1920, 2160), and not to the one
    // that holds most of it.
    screen->openWindowInRect(&s, QRect(0, 800, 1000, 600), nullptr, 0);
    UnitWindow *tall = screen->windows().last().window;
    emit tall->signalDoubleClicked();
    QCOMPARE(tall->m_zoomState, 1);
    QCOMPARE(tall->m_wallRect, QRect(0, 0, 1920, 2160));
    // Then the whole wall, then back to both rows.
    emit tall->signalDoubleClicked();
    QCOMPARE(tall->m_wallRect, wall);
    emit tall->signalDoubleClicked();
    QCOMPARE(tall->m_wallRect, QRect(0, 0, 1920, 2160));
}

void TstScreen::zoomRefusedByAnotherWindow()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(51, &sender);
    // The two windows meet at the corner (1000, 600) without sharing a pixel, which is allowed.
    // Grown to its cell of 1920 x 1080, window a would cover b.
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 1000, 600));
    UnitWindow *b = open(screen.get(), "s2", QRect(1000, 600, 800, 400));
    QVERIFY(a && b);
    sender->log.clear();
    emit a->signalDoubleClicked();
    QCOMPARE(boxes(), QStringList{"窗口无法叠加，请先关闭其他窗口再进行双击放大!"});
    // The refusal has to leave the zoom state at 0 as well, or the next double click would try the
    // way back from a zoom that did not happen.
    QCOMPARE(a->m_wallRect, QRect(0, 0, 1000, 600));
    QCOMPARE(a->m_zoomState, 0);
    QCOMPARE(b->m_wallRect, QRect(1000, 600, 800, 400));
    QCOMPARE(a->geometry(), screen->wallToCanvas(a->m_wallRect));
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(row("SELECT width FROM dp_wall_window WHERE id = 0"), QStringList{"1000"});
}

void TstScreen::zoomedWindowReturnsAfterAResize()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(51, &sender);
    UnitWindow *w = open(screen.get(), "s1", QRect(0, 0, 1920, 1080));
    emit w->signalDoubleClicked();
    QCOMPARE(w->m_zoomState, 99);
    // A resize overwrites the window's canvas rectangle; the way back stays.
    screen->resize(800, 450);
    // The zoomed window fills the smaller canvas, so its canvas rectangle is the new size of the
    // wall and no longer the place to return to.
    QCOMPARE(w->m_canvasRect, QRect(0, 0, 800, 450));
    emit w->signalDoubleClicked();
    QCOMPARE(w->m_zoomState, 1);
    QCOMPARE(w->m_wallRect, QRect(0, 0, 1920, 1080));
    // The way back is kept in wall pixels and mapped anew: 1920 at 800 / 3840 is 400, and 1080 is
    // 225. A canvas rectangle saved before the resize would have given 480 x 270.
    QCOMPARE(w->geometry(), QRect(0, 0, 400, 225));
}

void TstScreen::raisingAndLowering_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("raise");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QByteArray>("wire");
    // The "raise" flag expected in the message to the peers, 1 for a window brought up and 0 for
    // one sent down.
    QTest::addColumn<int>("mirroredRaise");
    // Windows A..D are ids 0..3 with levels 1..4.
    QTest::newRow("selecting B raises it") << 1 << true << false << QStringList{"0:1", "2:2", "3:3", "1:4"}
                                           << QByteArray(R"({"cmd":"top","id":1,"wallid":7})") << 1;
    QTest::newRow("raising B from its menu") << 1 << true << true << QStringList{"0:1", "2:2", "3:3", "1:4"}
                                             << QByteArray(R"({"cmd":"top","id":1,"wallid":7})") << 1;
    QTest::newRow("lowering C from its menu") << 2 << false << true << QStringList{"2:1", "0:2", "1:3", "3:4"}
                                              << QByteArray(R"({"cmd":"bottom","id":2,"wallid":7})") << 0;
}

void TstScreen::raisingAndLowering()
{
    QFETCH(int, id);
    QFETCH(bool, raise);
    QFETCH(bool, fromMenu);
    QFETCH(QStringList, order);
    QFETCH(QByteArray, wire);
    QFETCH(int, mirroredRaise);
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    QVERIFY(storeSource({"s1"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    // Levels start at 1 here. The expected orders hand out the same levels 1 to 4 again, so the
    // lowest stays 1: raising or lowering redistributes the numbers and adds none.
    for (int i = 0; i < 4; ++i)
        QVERIFY(storeWindow(i, QRect(i * 400, 0, 400, 400), "s1", i + 1));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(960, 540);
    screen->show();
    QCoreApplication::processEvents();
    QCOMPARE(screen->windows().size(), 4);
    UnitWindow *w = screen->windows().at(id).window;
    sender->log.clear();

    // The menu's signal carries the direction; a click selects the window and raises it as a
    // consequence.
    if (fromMenu)
        emit w->signalLayerChange(raise);
    else
        emit w->signalWindowSelect();

    QStringList got;
    for (const WindowItem &item : screen->windows())
        got << QStringLiteral("%1:%2").arg(item.window->m_winId).arg(item.level);
    QCOMPARE(got, order);
    // The nodes get one short command and work out the order themselves, while the peers get the
    // complete list of ids and levels, which is checked further down.
    QCOMPARE(sender->log.first(), QByteArray("wall ") + wire);
    QCOMPARE(sender->sequence().last(), QStringLiteral("peers updatewinlevel"));
    QCOMPARE(sender->log.size(), 2);
    const QJsonObject mirror = sender->to("peers").first();
    QCOMPARE(mirror.value("raise").toInt(), mirroredRaise);
    const QJsonArray list = mirror.value("list").toArray();
    // Four entries although one window was clicked, because the levels of the windows in between
    // shift too.
    QCOMPARE(list.size(), 4);
    QStringList listed;
    for (const QJsonValue &v : list)
        listed << QStringLiteral("%1:%2").arg(v.toObject().value("id").toInt()).arg(v.toObject().value("level").toInt());
    QCOMPARE(listed, order);
    // Stored, and the widgets stacked the same way.
    QStringList byId = order;
    // storedLevels() is ordered by id. Sorting the texts does the same here, as the ids have one
    // digit.
    std::sort(byId.begin(), byId.end());
    QCOMPARE(storedLevels(), byId);
    QList<UnitWindow *> stacked;
    // The parent's child list is in stacking order, the lowest first, so the raised window has to
    // come last among the window widgets and the lowered one first.
    for (QObject *child : screen->children()) {
        if (auto *u = qobject_cast<UnitWindow *>(child))
            stacked << u;
    }
    QCOMPARE(raise ? stacked.last() : stacked.first(), w);
    if (!fromMenu)
        QCOMPARE(screen->getSelectedWindowId(), id);
}

void TstScreen::levelsOfOneClickInOneTransaction()
{
    QVERIFY(storeWall(wallRow(2, 2, 53)));
    QVERIFY(storeSource({"s1"}));
    DevsMantain::getInstance()->loadEncoderList(0);
    // Windows A to D with ids 0 to 3 and levels 1 to 4, so raising B gives C level 2, D level 3
    // and B level 4. The write of D, refused by the trigger below, fails in the middle of these.
    for (int i = 0; i < 4; ++i)
        QVERIFY(storeWindow(i, QRect(i * 400, 0, 400, 400), "s1", i + 1));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(960, 540);
    screen->show();
    QCoreApplication::processEvents();
    // The database refuses D's new level: none of the click's levels stays
    // (one commit per window would have kept A, B and C).
    QVERIFY(m_db->exec("CREATE TRIGGER refuse_d BEFORE UPDATE OF level ON dp_wall_window WHEN NEW.id = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    emit screen->windows().at(1).window->signalWindowSelect();
    QCOMPARE(screen->windows().last().window->m_winId, 1);
    // The canvas already shows B on top while the table keeps the old order as a whole. Half of a
    // new order in the table would give two windows the same level.
    QCOMPARE(storedLevels(), (QStringList{"0:1", "1:2", "2:3", "3:4"}));
    QVERIFY(m_db->exec("DROP TRIGGER refuse_d"));
    emit screen->windows().at(0).window->signalLayerChange(true);
    // The canvas's list was A, C, D, B, so raising A gives C 1, D 2, B 3 and A 4. This write
    // carries the raise of B as well, which the table had refused: levels are taken from the
    // canvas, not from the rows.
    QCOMPARE(storedLevels(), (QStringList{"0:4", "1:3", "2:1", "3:2"}));
}

void TstScreen::selectionOfTheTopWindow()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 400, 400));
    UnitWindow *b = open(screen.get(), "s2", QRect(400, 0, 400, 400));
    QVERIFY(a && b);
    // The top window, already selected: nothing.
    sender->log.clear();
    QCOMPARE(screen->getSelectedWindowId(), 1);
    emit b->signalWindowSelect();
    QVERIFY(sender->log.isEmpty());
    // Not selected: selected and mirrored, no node command.
    screen->selectWindow(0);
    sender->log.clear();
    emit b->signalWindowSelect();
    QCOMPARE(screen->getSelectedWindowId(), 1);
    // No "top" to the nodes, where the order is right already. The peers are told, since the
    // selection has changed.
    QCOMPARE(sender->sequence(), QStringList{"peers updatewinlevel"});
    // One window alone: selected, not raised, nothing sent.
    screen->clearWindows();
    UnitWindow *c = open(screen.get(), "s3", QRect(0, 0, 400, 400));
    // Opening selected the window, so the selection is taken away first; otherwise the click below
    // would have nothing to do.
    screen->selectWindow(-1);
    QSignalSpy selected(screen.get(), &Screen::signalSelectWindow);
    sender->log.clear();
    emit c->signalWindowSelect();
    QVERIFY(c->m_selected);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), (QList<QVariant>{kWall, 1, c->m_winId, QStringLiteral("rtsp://127.0.0.40/s3")}));
    QVERIFY(sender->log.isEmpty());
}

void TstScreen::toTopFromThePage()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    for (int i = 0; i < 3; ++i)
        QVERIFY(open(screen.get(), "s1", QRect(i * 400, 0, 400, 400)));
    screen->selectWindow(1);
    sender->log.clear();
    // Another canvas's button: nothing.
    QWidget other;
    // The page's signal reaches each canvas connected to it and names the one it is meant for. A
    // canvas compares that pointer with itself.
    emit screen->signalToTop(&other, 1);
    QVERIFY(sender->log.isEmpty());
    emit screen->signalToTop(screen.get(), 1);
    QCOMPARE(screen->windows().last().window->m_winId, 1);
    QCOMPARE(sender->sequence(), (QStringList{"wall top", "peers updatewinlevel"}));
    // Already on top: nothing more.
    sender->log.clear();
    emit screen->signalToTop(screen.get(), 1);
    QVERIFY(sender->log.isEmpty());
    // The second argument gives the direction, 0 for lowering. The window acted on is the selected
    // one, window 1, which stays selected through the moves.
    emit screen->signalToTop(screen.get(), 0);
    QCOMPARE(screen->windows().first().window->m_winId, 1);
    QCOMPARE(sender->sequence(), (QStringList{"wall bottom", "peers updatewinlevel"}));
    QCOMPARE(sender->to("peers").last().value("raise").toInt(), 0);
}

void TstScreen::replacingASource()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 1920, 1080));
    UnitWindow *b = open(screen.get(), "s2", QRect(1920, 0, 1920, 1080));
    QVERIFY(a && b);
    // The replacement passes through the capacity check as an opening does; the test makes sure
    // that the check is on.
    QVERIFY(screen->checkCapacity());
    sender->log.clear();

    // The same source and stream: false, nothing sent.
    SourceInfo same = sourceInfo({"s1"});
    // False says that nothing was switched, not that something failed: no message is shown for it.
    QVERIFY(!screen->switchWindowSource(&same, a, 0));
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(QByteArray(a->m_sourceInfo.id), QByteArray("s1"));

    // Another: raised, announced, stored, selected, the audio follows.
    SourceInfo other = sourceInfo({"s3"});
    QVERIFY(screen->switchWindowSource(&other, a, 0));
    QCOMPARE(QByteArray(a->m_sourceInfo.id), QByteArray("s3"));
    QCOMPARE(a->title(), QStringLiteral("0-name s3"));
    QCOMPARE(screen->windows().last().window, a);
    // There is no "top" for the nodes: the "openwindow" carries the new level itself. The peers
    // get the level list first and the opening after it.
    QCOMPARE(sender->sequence(), (QStringList{"peers updatewinlevel", "wall openwindow", "peers openwindow",
                                              "audio openaudio", "peers openaudio"}));
    const QJsonObject open = sender->to("wall").first();
    QCOMPARE(open.value("id").toInt(), 0);
    // Window a was at level 0 under b. Raised for the switch, it takes level 1, and b moves down
    // to 0.
    QCOMPARE(open.value("level").toInt(), 1);
    QCOMPARE(open.value("url").toString(), QStringLiteral("rtsp://127.0.0.40/s3"));
    QCOMPARE(row("SELECT source_id, media_url, level FROM dp_wall_window WHERE id = 0"),
             (QStringList{"s3", "rtsp://127.0.0.40/s3", "1"}));
    QCOMPARE(screen->getSelectedWindowId(), 0);
    QVERIFY(a->audioStatus());
    QVERIFY(!b->audioStatus());
    // The audio follows the switched window even though window b was opened later and was playing
    // until now.
    QCOMPARE(row("SELECT win_id, source_id FROM dp_wall_audiostate WHERE wall_id = 7"), (QStringList{"0", "s3"}));
    QCOMPARE(boxes(), QStringList());
}

void TstScreen::replacingByName()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 1920, 1080));
    sender->log.clear();
    // The name is looked up among the loaded sources. An unknown name finds nothing, and the name
    // of the source already shown ends at the "same source and stream" rule of
    // switchWindowSource().
    emit a->signalSwitchSource(QStringLiteral("no such name"));
    emit a->signalSwitchSource(QStringLiteral("name s1"));
    QVERIFY(sender->log.isEmpty());
    emit a->signalSwitchSource(QStringLiteral("name s4"));
    QCOMPARE(QByteArray(a->m_sourceInfo.id), QByteArray("s4"));
    QCOMPARE(sender->commands("wall"), QStringList{"openwindow"});
}

void TstScreen::dropOnAWindowSwitchesItsSource()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 1920, 1080));
    QVERIFY(a);
    sender->log.clear();
    // A window the pointer never was over takes no drop: the canvas takes it
    // at the window's place and switches that window.
    QVERIFY(!a->acceptDrops());
    // The canvas maps the drop's position to the window lying there, (40, 40) being inside the
    // window's 480 x 270. Role 256 of the item carries the source's id.
    std::unique_ptr<QMimeData> first(
        itemModelMimeData({{{Qt::DisplayRole, QStringLiteral("name s3")}, {256, QStringLiteral("s3")}}}));
    QVERIFY(simulateDrop(screen.get(), QPoint(40, 40), first.get()) != Qt::IgnoreAction);
    QCOMPARE(QByteArray(a->m_sourceInfo.id), QByteArray("s3"));
    QCOMPARE(screen->windows().size(), 1);
    // Once hovered, the window takes it itself, as the window system
    // delivers it there.
    sender->log.clear();
    // Entering with the pointer is what makes the window accept drops. Sent by hand, because no
    // real pointer moves in this test.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(a, &enter);
    QVERIFY(a->acceptDrops());
    // No id this time: the name alone is enough for a drop taken by the window itself.
    std::unique_ptr<QMimeData> mime(itemModelMimeData({{{Qt::DisplayRole, QStringLiteral("name s4")}}}));
    QVERIFY(simulateDrop(a, QPoint(40, 40), mime.get()) != Qt::IgnoreAction);
    QCOMPARE(QByteArray(a->m_sourceInfo.id), QByteArray("s4"));
    QCOMPARE(a->title(), QStringLiteral("0-name s4"));
    // One opening, so the drop was handled by the window and not by the canvas a second time.
    QCOMPARE(sender->commands("wall"), QStringList{"openwindow"});
    QCOMPARE(row("SELECT source_id FROM dp_wall_window WHERE wall_id = 7 AND id = 0"), QStringList{"s4"});
    QCOMPARE(screen->windows().size(), 1);
}

void TstScreen::kvmModeReachesItsWindows()
{
    FakeJsonDevice encoder(QHostAddress(QStringLiteral("127.0.0.5")), 6001);
    QString error;
    QVERIFY2(encoder.start(&error), qPrintable(error));
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 1920, 1080));
    QVERIFY(a);
    // The address the pointer events are sent to comes from the window's own source record, which
    // sourceInfo() leaves without one. It is set here, after the opening, to reach the fake
    // encoder.
    qstrncpy(a->m_sourceInfo.ip, "127.0.0.5", sizeof a->m_sourceInfo.ip);
    QVERIFY(!a->isKvmMode());
    // The page's KVM switch for this wall: the window forwards the pointer to
    // the encoder and stays where it is.
    screen->onOpenWindowKvmModeChange(Screen::kSplicingWall, kWall, 1);
    QVERIFY(a->isKvmMode());
    // The mode is stored as well as handed to the windows, which is what the last part of the test
    // builds on.
    QCOMPARE(m_db->value("SELECT kvm_mode FROM dp_wall WHERE id = 7"), QStringLiteral("1"));
    sender->log.clear();
    const QRect before = a->geometry();
    QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, QPoint(240, 135));
    // Built by hand so that the event says the left button is held during the move.
    QMouseEvent move(QEvent::MouseMove, QPoint(400, 200), a->mapToGlobal(QPoint(400, 200)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(a, &move);
    QTest::mouseRelease(a, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
    // Press, move and release, one datagram each. In the normal mode the same three events would
    // have dragged the window.
    QTRY_COMPARE(encoder.count(), 3);
    // Window 480 x 270 over the 1920 x 1080 picture: four picture pixels each.
    const QByteArray press = encoder.received().at(0).data;
    QCOMPARE(press.size(), 111);
    QCOMPARE(quint8(press.at(96)), quint8(1));
    // The window is 480 wide and the picture 1920, so x 240 becomes 240 x 4 = 960, and y 135
    // becomes 540. Both are 32-bit values with the low byte first, read with the byte order stated
    // and not by a cast.
    QCOMPARE(qFromLittleEndian<quint32>(press.constData() + 98), quint32(960));
    QCOMPARE(qFromLittleEndian<quint32>(press.constData() + 102), quint32(540));
    QCOMPARE(a->geometry(), before);
    QVERIFY(sender->log.isEmpty());
    // Another wall's switch changes nothing here; this wall's off again
    // gives the pointer back to the window.
    screen->onOpenWindowKvmModeChange(Screen::kSplicingWall, kWall + 1, 0);
    // The switch names a wall; the one of wall 8 must not reach the windows of this canvas.
    QVERIFY(a->isKvmMode());
    screen->onOpenWindowKvmModeChange(Screen::kSplicingWall, kWall, 0);
    QVERIFY(!a->isKvmMode());
    // A canvas made for a wall stored in KVM mode starts in it.
    QVERIFY(m_db->exec("UPDATE dp_wall SET kvm_mode = 1 WHERE id = 7"));
    const auto again = canvas();
    // A window made later takes the mode over from this property of its canvas, so it has to be
    // set while the wall loads and not just when the page switches.
    QCOMPARE(again->property(UnitWindowBase::kKvmModeProperty).toInt(), 1);
}

void TstScreen::windowAttributesFromTheMenu()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    UnitWindow *a = open(screen.get(), "s1", QRect(1920, 0, 1920, 1080));
    QVERIFY(a);
    sender->log.clear();
    // The menu is made for the window when it is asked for at a position, so the event has to come
    // before menu() is used.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(20, 40), a->mapToGlobal(QPoint(20, 40)));
    QApplication::sendEvent(a, &context);
    QVERIFY(a->menu());
    a->menu()->button(3)->click();
    QVERIFY(a->attrLabel()->isVisible());
    // The label shows the place in wall pixels, (1920, 0, 1920, 1080), not the canvas rectangle
    // (480, 0, 480, 270). The text before it is left unchecked.
    QVERIFY2(a->attrLabel()->text().endsWith(QStringLiteral("窗口位置：( 1920,0,1920,1080 )\n")),
             qPrintable(a->attrLabel()->text()));
    // Nothing goes to the nodes for it.
    QVERIFY(sender->log.isEmpty());
}

void TstScreen::clearingTheWall()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    QVERIFY(open(screen.get(), "s1", QRect(0, 0, 1920, 1080)));
    // From (1000, 500) to (2920, 1580) it crosses both seams, so each of the four nodes carries
    // some load before the wall is cleared.
    QVERIFY(open(screen.get(), "s2", QRect(1000, 500, 1920, 1080)));
    QVERIFY(screen->nodeLoadMap().load("0_0") > 0);
    sender->log.clear();
    QWidget other;
    // The signal names the canvas it is meant for; with another widget this one keeps its windows.
    emit screen->signalCleanScreen(&other);
    QCOMPARE(screen->windows().size(), 2);

    emit screen->signalCleanScreen(screen.get());
    QCOMPARE(sender->log.first(), QByteArray(R"(wall {"cmd":"clearwindows","wallid":7})"));
    // One command clears the wall, in place of one "closewindow" per window. The audio is closed
    // as well because the window it followed is gone.
    QCOMPARE(sender->sequence(),
             (QStringList{"wall clearwindows", "peers clearwindows", "audio closeaudio", "peers closeaudio"}));
    QVERIFY(screen->windows().isEmpty());
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_window WHERE wall_id = 7"), QStringLiteral("0"));
    // The loads have to return to exactly 0: anything left over would count against the windows
    // opened later and refuse them too early.
    for (qint64 load : screen->nodeLoadMap().map())
        QCOMPARE(load, Q_INT64_C(0));

    // One window over the whole wall, of the current source.
    UIData::getInstance()->m_selectedSource = sourceInfo({"s5"});
    // Opens the current source over the full 3840 x 2160, which also shows that the canvas is
    // usable again after clearing.
    emit screen->signalOpenAllScreen(screen.get());
    QCOMPARE(screen->windows().size(), 1);
    QCOMPARE(screen->windows().first().window->m_wallRect, QRect(0, 0, 3840, 2160));
    QCOMPARE(QByteArray(screen->windows().first().window->m_sourceInfo.id), QByteArray("s5"));
}

void TstScreen::closingAWindow()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 1920, 1080));
    // The last opened is selected, heard and followed by the push manager.
    SourceInfo pushed = sourceInfo({"s2"});
    // A pushed file stream. Opening it makes the push manager follow its url, which the next check
    // needs as its starting point.
    setField(pushed.media_url, "stcpm://127.0.0.50:9000/file");
    screen->openWindowInRect(&pushed, QRect(1920, 0, 1920, 1080), nullptr, 0);
    UnitWindow *b = screen->windows().last().window;
    QCOMPARE(PushStreamManager::getInstance()->followedUrl(), QStringLiteral("stcpm://127.0.0.50:9000/file"));
    QSignalSpy forgotten(PushStreamManager::getInstance(), &PushStreamManager::signalClearStreamInfo);
    QPointer<UnitWindow> gone(b);
    sender->log.clear();

    emit b->signalClose();
    QCOMPARE(sender->log.first(), QByteArray(R"(wall {"cmd":"closewindow","id":1,"wallid":7})"));
    // The same order as for opening: the wall before the peers, the window before its audio.
    // "closeaudio" is part of it because window b was the one heard.
    QCOMPARE(sender->sequence(),
             (QStringList{"wall closewindow", "peers closewindow", "audio closeaudio", "peers closeaudio"}));
    QCOMPARE(m_db->column("SELECT id FROM dp_wall_window WHERE wall_id = 7"), QStringList{"0"});
    QCOMPARE(forgotten.size(), 1);
    QCOMPARE(screen->windows().size(), 1);
    // The window is still emitting the signal that closes it, so it cannot be deleted on the spot.
    // Its deletion waits for the event loop, although it has left the list already.
    QTRY_VERIFY(gone.isNull());
    // Node 0_1 lost the closed window's cost.
    QCOMPARE(screen->nodeLoadMap().load("0_1"), Q_INT64_C(0));
    QCOMPARE(screen->nodeLoadMap().load("0_0"), 1920LL * 1080 * 60);

    // A window that is not the audio window closes without "closeaudio".
    sender->log.clear();
    // The audio ended together with window b and did not pass on to this one, so there is no audio
    // to close now.
    emit a->signalClose();
    QCOMPARE(sender->commands("wall"), QStringList{"closewindow"});
    QCOMPARE(sender->commands("audio"), QStringList());
}

void TstScreen::addWindowFromThePage()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 1920, 1080));
    screen->selectWindow(-1);
    sender->log.clear();
    // Type 1 without a selected window: nothing.
    emit screen->signalAddWindow(1, kWall, 1, 100, 100, 600, 400);
    // The third argument 1 means "place the selected window". Opening had selected the window,
    // hence the selectWindow(-1) above.
    QVERIFY(sender->log.isEmpty());
    QCOMPARE(a->m_wallRect, QRect(0, 0, 1920, 1080));
    // Another wall: nothing.
    screen->selectWindow(0);
    emit screen->signalAddWindow(1, kWall + 1, 1, 100, 100, 600, 400);
    QVERIFY(sender->log.isEmpty());
    emit screen->signalAddWindow(1, kWall, 1, 100, 100, 600, 400);
    // The rectangle is taken as the page gave it and not stretched to the grid cell, although the
    // wall has a grid.
    QCOMPARE(a->m_wallRect, QRect(100, 100, 600, 400));
    // Another type: the current source opens there; none chosen, nothing.
    emit screen->signalAddWindow(1, kWall, 0, 2000, 100, 600, 400);
    // The record of the current source is still zeroed from the last cleanup(), which counts as
    // "none chosen". No window and no message come of it.
    QCOMPARE(screen->windows().size(), 1);
    UIData::getInstance()->m_selectedSource = sourceInfo({"s2"});
    emit screen->signalAddWindow(1, kWall, 0, 2000, 100, 600, 400);
    QCOMPARE(screen->windows().size(), 2);
    QCOMPARE(screen->windows().last().window->m_wallRect, QRect(2000, 100, 600, 400));

    // Typed into the window frame: "添加窗口" opens the chosen source there.
    SetWindowFrame frame;
    // The canvas is the context object of the connection, so the connection ends with the canvas
    // and the captured reference is not used after that.
    QObject::connect(&frame, &SetWindowFrame::signalAddWindow, screen.get(),
                     [&screen](int type, int left, int top, int width, int height) {
                         screen->onAddWindow(1, kWall, type, left, top, width, height);
                     });
    frame.findChild<QComboBox *>("comboBox")->setCurrentIndex(0);
    // The four fields are left, top, width and height, in the order of the frame's signal. They
    // are found by their object names, so renaming one in the form breaks this test.
    const QList<std::pair<const char *, int>> typed{
        {"spinBox_2", 2000}, {"spinBox_3", 1200}, {"spinBox_4", 640}, {"spinBox_5", 360}};
    for (const auto &field : typed)
        frame.findChild<QSpinBox *>(field.first)->setValue(field.second);
    UIData::getInstance()->m_selectedSource = sourceInfo({"s3"});
    QTest::mouseClick(frame.findChild<QPushButton *>("ApplyBtn"), Qt::LeftButton);
    QTRY_COMPARE(screen->windows().size(), 3);
    QCOMPARE(QByteArray(screen->windows().last().window->m_sourceInfo.id), QByteArray("s3"));
    QCOMPARE(screen->windows().last().window->m_wallRect, QRect(2000, 1200, 640, 360));
}

// --- pointer input ----------------------------------------------------------

void TstScreen::drops_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("windows");
    QTest::addColumn<QByteArray>("sourceOfWindow0");
    QTest::addColumn<QRect>("lastWindowRect");
    QTest::addColumn<QStringList>("wallCommands");
    // Window 0 shows s1 at wall (0, 0, 1000, 600), canvas (0, 0, 250, 150).
    const QRect w0(0, 0, 1000, 600);
    QTest::newRow("empty canvas: a window in the grid cell there")
        << "s2" << QPoint(600, 400) << 2 << QByteArray("s1") << QRect(1920, 1080, 1920, 1080)
        << QStringList{"openwindow"};
    QTest::newRow("onto a window: its source replaced")
        << "s2" << QPoint(100, 100) << 1 << QByteArray("s2") << w0 << QStringList{"openwindow"};
    // The window covers the canvas columns 0 to 249, so x 250 lies beside it. The drop opens a new
    // window in the cell of node 0_0, over window 0, which type 53 allows.
    QTest::newRow("exactly on its border: a new window")
        << "s2" << QPoint(250, 100) << 2 << QByteArray("s1") << QRect(0, 0, 1920, 1080) << QStringList{"openwindow"};
    QTest::newRow("the source it shows: nothing") << "s1" << QPoint(100, 100) << 1 << QByteArray("s1") << w0
                                                  << QStringList();
    // The same source offered as an item list, under a second format and as text. Reading each
    // format in turn would open three windows.
    QTest::newRow("the data under two formats: acts once")
        << "twice" << QPoint(600, 400) << 2 << QByteArray("s1") << QRect(1920, 1080, 1920, 1080)
        << QStringList{"openwindow"};
    QTest::newRow("a truncated stream: nothing") << "truncated" << QPoint(600, 400) << 1 << QByteArray("s1") << w0
                                                 << QStringList();
    QTest::newRow("garbage: nothing") << "garbage" << QPoint(600, 400) << 1 << QByteArray("s1") << w0
                                      << QStringList();
    QTest::newRow("an unknown source: nothing") << "nosuch" << QPoint(600, 400) << 1 << QByteArray("s1") << w0
                                                << QStringList();
    QTest::newRow("while a polling plan runs: nothing")
        << "polling" << QPoint(600, 400) << 1 << QByteArray("s1") << w0 << QStringList();
}

void TstScreen::drops()
{
    QFETCH(QString, kind);
    QFETCH(QPoint, at);
    QFETCH(int, windows);
    QFETCH(QByteArray, sourceOfWindow0);
    QFETCH(QRect, lastWindowRect);
    QFETCH(QStringList, wallCommands);
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    QVERIFY(open(screen.get(), "s1", QRect(0, 0, 1000, 600)));
    sender->log.clear();

    // One dragged item as a map from role to value. The canvas finds the source by the id in role
    // 256; the name is the display text.
    auto item = [](const QString &id) {
        return QMap<int, QVariant>{{Qt::DisplayRole, "name " + id}, {256, id}, {258, QStringLiteral("127.0.0.40")},
                                   {262, 1}, {263, 5}};
    };
    // A drag of a group header and the source under it: the last record counts.
    const QByteArray stream = itemModelStream({item(QStringLiteral("group")), item(QStringLiteral("s2"))});
    std::unique_ptr<QMimeData> mime(new QMimeData);
    const QString format = QStringLiteral("application/x-qabstractitemmodeldatalist");
    // The other kinds are put together by hand. "truncated" loses its last 6 bytes, so reading
    // ends inside a record, and for "garbage" the length 17 is given because the bytes contain
    // zeros, at which a plain string would end.
    if (kind == "s1" || kind == "s2" || kind == "nosuch")
        mime.reset(itemModelMimeData({item(kind)}));
    else if (kind == "twice") {
        mime->setData(format, stream);
        mime->setData(QStringLiteral("application/x-trivane-sources"), stream);
        mime->setText(QStringLiteral("s2"));
    } else if (kind == "truncated")
        mime->setData(format, stream.left(stream.size() - 6));
    else if (kind == "garbage")
        mime->setData(format, QByteArray("\x00\x00\x00\x01\xff\xff\xff\xff\x00\x00\x00\x05junk", 17));
    else if (kind == "polling") {
        mime.reset(itemModelMimeData({item(QStringLiteral("s2"))}));
        // The flag a running plan sets, put in directly so that no plan has to be started. It is
        // cleared before the checks.
        screen->m_planRunning = 1;
    }

    const Qt::DropAction action = simulateDrop(screen.get(), at, mime.get());
    screen->m_planRunning = 0;
    QCOMPARE(sender->commands("wall"), wallCommands);
    QCOMPARE(screen->windows().size(), windows);
    // Window 0 stays first in the list in each of these cases, so its source tells a replacement
    // from a new window.
    QCOMPARE(QByteArray(screen->windows().first().window->m_sourceInfo.id), sourceOfWindow0);
    QCOMPARE(screen->windows().last().window->m_wallRect, lastWindowRect);
    // The drop of the source already shown is accepted although nothing is sent: it was understood
    // and had nothing to do. The unreadable drops and the one during a plan are ignored.
    QCOMPARE(action != Qt::IgnoreAction, !wallCommands.isEmpty() || kind == "s1");
    QCOMPARE(boxes(), QStringList());
}

void TstScreen::dragEnd_data()
{
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("windows");
    QTest::addColumn<QByteArray>("sourceOfWindow0");
    QTest::addColumn<QRect>("lastWindowRect");
    // Window 0 shows s1 at wall (0, 0, 1920, 1080); the drag of s2 ends with
    // the pointer at `cursor`, its rectangle (100, 80, 200, 100) on the canvas.
    QTest::newRow("overlay on, over a window: a second window")
        << true << QPoint(150, 100) << 2 << QByteArray("s1") << QRect(400, 320, 800, 400);
    // With overlay off the pointer decides. (150, 100) is over window 0, so its source is replaced
    // and the dragged rectangle is not used.
    QTest::newRow("overlay off, over a window: replaced")
        << false << QPoint(150, 100) << 1 << QByteArray("s2") << QRect(0, 0, 1920, 1080);
    // The rectangle (100, 80, 200, 100) lies over window 0 in this row too, but the pointer does
    // not, so a window opens at 4 times the rectangle, (400, 320, 800, 400).
    QTest::newRow("overlay off, over empty canvas: a window at the rectangle")
        << false << QPoint(700, 400) << 2 << QByteArray("s1") << QRect(400, 320, 800, 400);
}

void TstScreen::dragEnd()
{
    QFETCH(bool, overlay);
    QFETCH(QPoint, cursor);
    QFETCH(int, windows);
    QFETCH(QByteArray, sourceOfWindow0);
    QFETCH(QRect, lastWindowRect);
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    emit screen->signalOpenOverlayModeChange(1, kWall, overlay ? 1 : 0);
    // Free opening keeps the dragged rectangle; without it the new window would be stretched to
    // the grid cell.
    emit screen->signalFreeOpenModeChange(1, kWall, 1);
    QVERIFY(open(screen.get(), "s1", QRect(0, 0, 1920, 1080)));
    // The signal carries the rectangle but no pointer position, so the canvas asks for the real
    // cursor. It has to be moved for this, and the next line makes sure that the platform did so.
    QCursor::setPos(screen->mapToGlobal(cursor));
    QCOMPARE(screen->mapFromGlobal(QCursor::pos()), cursor);
    // Given in screen coordinates, because the drag starts outside the canvas; the canvas maps it
    // back to its own.
    const QRect dragged(screen->mapToGlobal(QPoint(100, 80)), QSize(200, 100));

    // No current source: nothing.
    emit screen->signalDragSignalEnd(1, kWall, dragged, nullptr, 0);
    QCOMPARE(screen->windows().size(), 1);
    UIData::getInstance()->m_selectedSource = sourceInfo({"s2"});
    // Another wall, or a polling plan running: nothing.
    emit screen->signalDragSignalEnd(1, kWall + 1, dragged, nullptr, 0);
    // Stands for a running plan. It is reset before the last signal, which has to succeed with
    // otherwise the same arguments.
    screen->m_planRunning = 1;
    emit screen->signalDragSignalEnd(1, kWall, dragged, nullptr, 0);
    screen->m_planRunning = 0;
    QCOMPARE(screen->windows().size(), 1);
    QCOMPARE(QByteArray(screen->windows().first().window->m_sourceInfo.id), QByteArray("s1"));

    emit screen->signalDragSignalEnd(1, kWall, dragged, nullptr, 0);
    QCOMPARE(screen->windows().size(), windows);
    QCOMPARE(QByteArray(screen->windows().first().window->m_sourceInfo.id), sourceOfWindow0);
    QCOMPARE(screen->windows().last().window->m_wallRect, lastWindowRect);
    QCOMPARE(boxes(), QStringList());
}

void TstScreen::drawingAWindow_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<QRect>("opened");
    QTest::addColumn<QStringList>("messages");
    // A 1920 x 1080 wall on 960 x 540: two wall pixels per canvas pixel.
    QTest::newRow("top-left to bottom-right") << QPoint(20, 30) << QPoint(220, 130) << true
                                              << QRect(40, 60, 400, 200) << QStringList();
    // Drawn backwards, width and height come out negative at first. The rectangle is turned the
    // right way round, so the result equals that of the row above.
    QTest::newRow("bottom-right to top-left") << QPoint(220, 130) << QPoint(20, 30) << true
                                              << QRect(40, 60, 400, 200) << QStringList();
    // From x 20 to 51 are 31 canvas pixels, 62 on the wall: too narrow for a window. Such a short
    // drag is taken for a slip of the hand, hence no message.
    QTest::newRow("62 x 200 wall pixels: nothing, silently")
        << QPoint(20, 30) << QPoint(51, 130) << true << QRect() << QStringList();
    QTest::newRow("no current source") << QPoint(20, 30) << QPoint(220, 130) << false << QRect()
                                       << QStringList{"未选择信号源！"};
}

void TstScreen::drawingAWindow()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, withSource);
    QFETCH(QRect, opened);
    QFETCH(QStringList, messages);
    QVERIFY(storeWall(wallRow(1, 1, 53)));
    QVERIFY(storeSource({"s1"}));
    RecordingWallSender *sender = nullptr;
    const auto screen = canvas(&sender);
    screen->resize(960, 540);
    screen->show();
    QCoreApplication::processEvents();
    // Opening is free here, so that the drawn rectangle is kept: (20, 30) to (220, 130) doubled is
    // (40, 60, 400, 200).
    emit screen->signalFreeOpenModeChange(1, kWall, 1);
    sender->log.clear();
    if (withSource)
        UIData::getInstance()->m_selectedSource = sourceInfo({"s1"});

    QTest::mousePress(screen.get(), Qt::LeftButton, Qt::NoModifier, from);
    QVERIFY(screen->mousePressed());
    // A single move with the left button held is enough to turn the press into a drag and show the
    // rubber band.
    QMouseEvent move(QEvent::MouseMove, to, screen->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen.get(), &move);
    QVERIFY(screen->mouseDragging());
    QVERIFY(screen->rubberBand()->isVisible());
    // What the user sees has to be what will be opened, so the band and the rectangle used on
    // release are compared.
    QCOMPARE(screen->rubberBand()->geometry(), screen->dragRect());
    QTest::mouseRelease(screen.get(), Qt::LeftButton, Qt::NoModifier, to);

    QCOMPARE(boxes(), messages);
    // The release has to reset the drawing state whether a window came of it or not, or the next
    // move of the pointer would go on drawing.
    QVERIFY(!screen->rubberBand()->isVisible());
    QVERIFY(!screen->mousePressed());
    QVERIFY(!screen->mouseDragging());
    QCOMPARE(screen->windows().size(), opened.isNull() ? 0 : 1);
    if (!opened.isNull())
        QCOMPARE(screen->windows().first().window->m_wallRect, opened);
    else
        QVERIFY(sender->log.isEmpty());

    // A press on a window belongs to it: nothing is drawn.
    if (!opened.isNull()) {
        // The event is sent to the canvas itself, past the window widget on top of it. The canvas
        // has to notice by the position that a window lies there.
        const QPoint inside = screen->windows().first().window->geometry().center();
        QTest::mousePress(screen.get(), Qt::LeftButton, Qt::NoModifier, inside);
        QVERIFY(!screen->mousePressed());
        QTest::mouseRelease(screen.get(), Qt::LeftButton, Qt::NoModifier, inside);
        QCOMPARE(screen->windows().size(), 1);
    }
}

void TstScreen::audioButtonLeavesOneMark()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    UnitWindow *a = open(screen.get(), "s1", QRect(0, 0, 400, 400));
    UnitWindow *b = open(screen.get(), "s2", QRect(400, 0, 400, 400));
    QVERIFY(b->audioStatus());
    sender->log.clear();
    // The window sets its own mark before it tells the canvas, which then has to clear the marks
    // of the others.
    a->setAudioStatus(true);
    emit a->signalAudioClicked(true);
    QVERIFY(a->audioStatus());
    QVERIFY(!b->audioStatus());
    // Window b reports "off" although a holds the mark: the signal of one window must not clear
    // another's.
    emit b->signalAudioClicked(false);
    QVERIFY(a->audioStatus());
    QVERIFY(sender->log.isEmpty());
}

void TstScreen::nodeStatesRepaintOnlyOnChange()
{
    RecordingWallSender *sender = nullptr;
    const auto screen = opsCanvas(53, &sender);
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    QCOMPARE(screen->nodeOnline(0), 1);
    const QImage before = screen->grab().toImage();
    PaintCounter paints(screen.get());
    // Paints still queued from showing and grabbing are let through before the count starts at 0.
    QCoreApplication::processEvents();
    paints.count = 0;

    DevNetState same;
    qstrncpy(same.ip, "127.0.0.10", sizeof same.ip);
    same.online = 1;
    // An address that no node of this wall has. The list of states covers more devices than the
    // wall's nodes, so strangers have to be passed over without a repaint.
    DevNetState stranger;
    qstrncpy(stranger.ip, "127.0.0.99", sizeof stranger.ip);
    stranger.online = 0;
    screen->onUpdateDevState({same, stranger});
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);

    DevNetState off = same;
    off.online = 0;
    // This time through the manager, which shows that the canvas is connected to it; the first
    // report was handed to the slot directly.
    DevsMantain::getInstance()->updateDevsState({off});
    QTRY_COMPARE(paints.count, 1);
    QCoreApplication::processEvents();
    // Checked again after another turn of the event loop, since a second repaint could still have
    // been waiting.
    QCOMPARE(paints.count, 1);
    QCOMPARE(screen->nodeOnline(0), 0);
    QCOMPARE(screen->nodeOnline(1), 1);
    // Node 0_0 shows the offline mark; node 0_1 is as it was.
    const QImage after = screen->grab().toImage();
    QVERIFY(after.copy(5, 5, 32, 32) != before.copy(5, 5, 32, 32));
    // Node 0_1 begins at canvas x 480, so its mark lies at 485, the same 5 pixels in as for node
    // 0_0.
    QCOMPARE(after.copy(485, 5, 32, 32), before.copy(485, 5, 32, 32));
}

void TstScreen::painting_data()
{
    QTest::addColumn<bool>("nodeGrid");
    QTest::addColumn<int>("edge");
    QTest::newRow("plain") << false << 0;
    QTest::newRow("node seams") << true << 0;
    QTest::newRow("margins of 400 wall pixels") << false << 400;
}

void TstScreen::painting()
{
    QFETCH(bool, nodeGrid);
    QFETCH(int, edge);
    SQLiteDB::WallInfo wall = wallRow(2, 2, 53);
    wall.edge_left = wall.edge_top = wall.edge_right = wall.edge_bottom = edge;
    // Stored without node addresses, as the pictures compared here do not depend on them.
    QVERIFY(storeWall(wall, false));
    UIData::getInstance()->m_showWallNodeGrid = nodeGrid ? 1 : 0;
    // On a white page: what the canvas leaves transparent shows it.
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    page.resize(1000, 600);
    auto screen = std::make_unique<Screen>(&page);
    // Set before the wall, as in canvas(); this test builds its canvas itself because it needs a
    // parent page.
    screen->setCommandSender(new RecordingWallSender);
    SQLiteDB::WallInfo stored;
    QCOMPARE(SQLiteDB::WallTable().getOne(kWall, &stored), 0);
    screen->setWallInfo(stored);
    screen->setGeometry(20, 30, 960, 540);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A format without transparency, so the pixels read below are the colours already blended over
    // the white page.
    const QImage image = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Takes canvas coordinates: the canvas lies at (20, 30) on the page, and the picture is that
    // of the page.
    auto at = [&](int x, int y) { return QColor(image.pixel(20 + x, 30 + y)); };
    // Allows a difference of 2 in each channel, since blending may round either way.
    auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
               && std::abs(a.blue() - b.blue()) <= 2;
    };
    // The 2 px frame, #00FF00, on every border.
    for (const QPoint &p : {QPoint(0, 270), QPoint(959, 270), QPoint(480, 0), QPoint(480, 539)})
        QCOMPARE(at(p.x(), p.y()), QColor(0, 255, 0));
    // No background: the page shows through.
    QCOMPARE(at(300, 400), QColor(Qt::white));
    // rgba(100,100,100,200) over white; rgba(255,30,30,200) over white.
    const QColor seam(133, 133, 133);
    // An opacity of 200 out of 255 over white: 30 x 200 / 255 + 255 x 55 / 255 = 78.5, so 79 for
    // green and blue, while red stays 255. The seam's 100 gives 78.4 + 55 = 133 in the same way.
    const QColor margin(255, 79, 79);
    // The seams lie in the middle, at x 480 and y 270. Comparing with the flag checks both
    // directions: the line is there when it is switched on and missing when it is not.
    QCOMPARE(near(at(480, 400), seam), nodeGrid);
    QCOMPARE(near(at(300, 270), seam), nodeGrid);
    // A margin of 400 wall pixels is 100 canvas pixels.
    QCOMPARE(near(at(100, 400), margin), edge > 0);
    // The margin's line on the right is at 960 - 100 = 860, those above and below are at 100 and
    // 540 - 100 = 440.
    QCOMPARE(near(at(860, 400), margin), edge > 0);
    QCOMPARE(near(at(300, 100), margin), edge > 0);
    QCOMPARE(near(at(300, 440), margin), edge > 0);
}

QTEST_MAIN(TstScreen)
#include "tst_screen.moc"
