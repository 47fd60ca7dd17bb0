/*
 * Drives a real MatrixScreen with direct calls, mouse events, simulated drops and peer signals,
 * and compares what comes out at four places: JSON datagrams at a fake output device, copies at a
 * fake peer node, rows in a temporary database, and messages caught by a recording notifier. The
 * peer connection is made once for the whole run, while database, device and notifier are rebuilt
 * around each test, so stored rows start afresh but the peer's command list keeps growing. sent()
 * and mirrored() push a numbered marker through their channel and wait for it, so their result is
 * what arrived since the previous call. Calling one also empties it, so tests often call them just
 * to discard earlier traffic before the step under test.
 */
#include <QtTest>

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QJsonDocument>
#include <QMimeData>
#include <QStandardItemModel>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixaudiostatetable.h"
#include "db/matrixwindowtable.h"
#include "db/recordfield.h"
#include "matrix/matrixscreen.h"
#include "matrix/matrixunitwindow.h"
#include "video/winvideowidget.h"
#include "net/devsmantain.h"
#include "scenes/sourcepollmanager.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/dropsimulator.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "video/pushstreammanager.h"
#include "walleditor/itemmodeldragcodec.h"
#include "wallnodes/nodecommandsender.h"

using SQLiteDB::setField;

namespace {

// Output and peer sit on different loopback addresses, so a command that reached the wrong one
// would be missing from the list where the test looks for it. Some tests repeat this address as a
// plain literal in their audio state lookups, so both must change together.
const QString kOutput = QStringLiteral("127.0.0.2");
const QString kPeer = QStringLiteral("127.0.0.3");
// The peer command in peerCommandsForOthersOrMalformed_data() spells this number out as "wallid":4
// in its JSON text, so a change here has to be made there too.
constexpr int kMatrix = 4;

// QJsonObject keeps its keys sorted, so the compact text does not depend on the order in which the
// sender inserted them. That is what makes comparing whole commands as byte strings stable.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

SyncTcpJsonDataProcManager *peers()
{
    return SyncTcpJsonDataProcManager::getInstance();
}

// Filled by position in the tests, so the order of the fields matters: {"big", 5, 1920, 1080, 60,
// 960, 540} is id, type, main width, main height, frames, sub width, sub height. Fields left out
// keep small defaults, whose main stream costs 320 x 180 x 30 = 1 728 000 of a screen's pixel
// budget.
struct Source
{
    QByteArray id;
    int type = 5;
    int width = 320;
    int height = 180;
    int fps = 30;
    int subWidth = 160;
    int subHeight = 90;
    QByteArray url = QByteArray();
};

// Builds the bytes a drag from a source list would carry by letting a real item model encode rows
// with the source id under Qt::UserRole. An empty id still makes a row, which drops() uses for its
// "no id" case.
QByteArray dragOfIds(const QStringList &ids)
{
    QStandardItemModel model;
    QModelIndexList indexes;
    for (const QString &id : ids) {
        auto *item = new QStandardItem(QStringLiteral("name ") + id);
        item->setData(id, Qt::UserRole);
        model.appendRow(item);
        // The index is taken right after the append, so it is the last row. Later appends go below
        // it and leave it pointing at the same item.
        indexes << model.index(model.rowCount() - 1, 0);
    }
    // mimeData() hands a new object to the caller, so it must be owned here. The item pointers
    // need no such care because the model owns them.
    std::unique_ptr<QMimeData> mime(model.mimeData(indexes));
    return mime->data(ItemModelDragCodec::kMimeType);
}

QRect rowRect(const SQLiteDB::WindowInfo &row)
{
    return QRect(row.left, row.top, row.width, row.height);
}

} // namespace

// One fixture object serves the whole run: m_node and the peer connection live from initTestCase()
// to cleanupTestCase(), the other members from init() to cleanup(). Screens are locals of the test
// functions, so they are destroyed before cleanup() takes the device, notifier and database away
// from under them.
class TstMatrixScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowLimits_data();
    void windowLimits();
    void overlaps();
    void pixelBudget();
    void openingSendsStoresAndMirrors();
    void wallSourceOpensNoWindowOnTheOutput();
    void drawing_data();
    void drawing();
    void noWindowOnAnOutputWithoutSize();
    void windowsHideTheOnlineIcon();
    void drops();
    void pollingSource_data();
    void pollingSource();
    void firstResizeRestores();
    void audio();
    void closeButton();
    void peerCommandsForOthersOrMalformed_data();
    void peerCommandsForOthersOrMalformed();
    void peerCommandsChangeOnlyTheView();
    void painting();
    void noSize();
    void backgroundAndModes();

private:
    bool storeSource(const Source &s);
    SQLiteDB::MatrixOutputInfo output(int model, int audioMode) const;
    std::unique_ptr<MatrixScreen> screen(int model, int audioMode, int rows = 2, int cols = 2);
    // Everything the output got since the last call, in order.
    QList<QJsonObject> sent();
    QList<QJsonObject> mirrored();
    QVector<SQLiteDB::WindowInfo> rows() const;
    SourceInfo picked(const QByteArray &id) const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakeJsonDevice> m_device;
    std::unique_ptr<FakeManagementNode> m_node;
    std::unique_ptr<RecordingNotifier> m_notifier;
    // Index of the first command in the node's list that mirrored() has not returned yet. The list
    // is not cleared between tests, so init() moves this to its end.
    int m_peerSeen = 0;
};

// The node must be listening before the host is added and work starts, and the wait makes sure the
// connection exists before a test mirrors anything. cleanup() and mirrored() both read connection
// 0 and would time out without it.
void TstMatrixScreen::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_node.reset(new FakeManagementNode);
    QVERIFY(m_node->listen(QHostAddress(kPeer)));
    peers()->addHost(kPeer);
    peers()->startWork(0);
    QTRY_COMPARE_WITH_TIMEOUT(m_node->connectionCount(), 1, 5000);
}

// Brings the singletons back to known values, since GlobalData and UIData outlive a test and would
// carry its settings into the next one. The database comes first because the user data folder is
// placed inside its directory.
void TstMatrixScreen::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // Three levels below the database directory. backgroundAndModes() counts on this depth when it
    // climbs out with "../../../".
    GlobalData::getInstance()->m_userDataDir = m_db->dir().filePath(QStringLiteral("home/Documents/Trivane"));
    QDir().mkpath(GlobalData::getInstance()->m_userDataDir);
    GlobalData::getInstance()->m_localCommIp.clear();
    UIData *ui = UIData::getInstance();
    ui->m_windowPreviewVal = 0;
    ui->m_vlanMode = 0;
    ui->m_sourceMode = 0;
    ui->m_pushStreamOpenMode = 0;
    ui->m_streamIp = QStringLiteral("10.0.0.99");
    // A zeroed record stands for "no source picked"; drawing() relies on it for the case that must
    // end in a message instead of a window.
    std::memset(&ui->m_selectedSource, 0, sizeof ui->m_selectedSource);
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_device.reset(new FakeJsonDevice(QHostAddress(kOutput), 6004));
    QVERIFY(m_device->start());
    // Gives the output its audio state row. firstResizeRestores() changes it with a bare UPDATE
    // and other tests read it back with getOne(), so it has to exist before any screen is built.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_audiostate (wall_id, ip) VALUES (?1, ?2)", {kMatrix, kOutput}));
    m_peerSeen = m_node->commands(0).size();
}

// Settles the peer channel before tearing down. The "end" command travels behind whatever the test
// mirrored, so once it is the last one received, nothing older can still be on its way.
void TstMatrixScreen::cleanup()
{
    // Objects given to deleteLater() are destroyed only when the event loop delivers their
    // deletion. Sending those events here ends such objects while the device, notifier and
    // database still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What a test mirrored without waiting must not land in the next.
    static int ends = 0;
    // The counter is static and rises with every test, so the "end" of an earlier test cannot
    // satisfy the wait below.
    QJsonObject end{{"cmd", "end"}, {"n", ++ends}};
    peers()->sendWallCmd(end, 0, 1, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!m_node->commands(0).isEmpty() && m_node->commands(0).last().value("n").toInt() == ends,
                             5000);
    DevsMantain::getInstance()->clearEncoderList();
    m_device.reset();
    m_notifier.reset();
    m_db.reset();
}

// The empty list keeps no host, and the posted deletions are run before the node is destroyed, so
// the client side goes first.
void TstMatrixScreen::cleanupTestCase()
{
    peers()->removeHostsExcept({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_node.reset();
}

bool TstMatrixScreen::storeSource(const Source &s)
{
    const QByteArray url = s.url.isEmpty() ? "rtsp://127.0.0.40/" + s.id : s.url;
    const bool ok = m_db->exec("INSERT INTO dp_source (id, dev_id, name, type, ip, media_url, sub_media_url, width, "
                               "height, sub_width, sub_height, fps, m_multicast_ip) VALUES (?1, 3, ?2, ?3, "
                               "'127.0.0.40', ?4, ?5, ?6, ?7, ?8, ?9, ?10, '239.9.9.9')",
                               {s.id, "name " + s.id, s.type, url, url + "/sub", s.width, s.height, s.subWidth,
                                s.subHeight, s.fps});
    DevsMantain::getInstance()->loadEncoderList(0);
    return ok;
}

// Describes a 1920 x 1080 output named "Hall". The record is cleared first so that the fields not
// set here are zero. The model decides the window limit and pixel budget; audio mode 0 lets the
// sound follow opened windows, while with 1 it has to be switched on.
SQLiteDB::MatrixOutputInfo TstMatrixScreen::output(int model, int audioMode) const
{
    SQLiteDB::MatrixOutputInfo info;
    std::memset(&info, 0, sizeof info);
    info.wall_id = kMatrix;
    setField(info.ip, kOutput.toLatin1());
    setField(info.name, "Hall");
    info.width = 1920;
    info.height = 1080;
    info.dev_model = model;
    info.audio_mode = audioMode;
    return info;
}

// Returns a visible, current screen whose setup traffic has already been discarded. At 480 x 270
// for a 1920 x 1080 output, one widget pixel is four output pixels, which is the factor behind the
// mouse positions and geometries in the tests. With the default 2 x 2 grid a cell is 960 x 540 on
// the output and 240 x 135 on screen.
std::unique_ptr<MatrixScreen> TstMatrixScreen::screen(int model, int audioMode, int rows, int cols)
{
    auto s = std::make_unique<MatrixScreen>();
    s->setOutputInfo(output(model, audioMode));
    QVector<QRect> none;
    s->setGrid(1, 1, rows, cols, 1920, 1080, none);
    // The first resize also restores windows from the stored rows, so a second screen built in the
    // same test shows whatever the first one left in the table.
    s->resize(480, 270);
    s->show();
    s->setCurrent(true);
    sent();
    mirrored();
    return s;
}

// Returns the output's commands since the last call and forgets them. The marker is sent last, so
// when it is also the last datagram received, what was sent earlier has already been collected.
QList<QJsonObject> TstMatrixScreen::sent()
{
    static int markers = 0;
    const int n = ++markers;
    ::sendUdpJsonMessage(kOutput, QJsonObject{{"cmd", "marker"}, {"n", n}});
    // Compares the number as well as the name, so a marker from an earlier call is not taken for
    // this one.
    const auto done = [&] {
        return m_device->count() > 0 && m_device->received().last().object().value("n").toInt() == n
               && m_device->received().last().command() == "marker";
    };
    // On failure QTRY_VERIFY executes a plain return, which a function returning a list cannot
    // contain. The lambda gives it a void function to return from; a timeout is then recorded as a
    // failure and the rest still runs.
    [&] { QTRY_VERIFY(done()); }();
    QList<QJsonObject> out;
    for (const FakeJsonDevice::Datagram &d : m_device->received()) {
        if (d.command() != "marker")
            out << d.object();
    }
    m_device->clear();
    return out;
}

// The peer counterpart of sent(). The node's list is not cleared, so the new part is cut out by
// index, from m_peerSeen to the end. Both kinds of marker are left out of the result, the ones
// sent here and the "end" of cleanup().
QList<QJsonObject> TstMatrixScreen::mirrored()
{
    static int markers = 0;
    const int n = ++markers;
    QJsonObject marker{{"cmd", "peermarker"}, {"n", n}};
    peers()->sendWallCmd(marker, 0, 1, QString());
    // Wrapped in a lambda for the same reason as in sent(): the macro returns without a value.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(!m_node->commands(0).isEmpty()
                                     && m_node->commands(0).last().value("cmd").toString() == "peermarker"
                                     && m_node->commands(0).last().value("n").toInt() == n,
                                 5000);
    }();
    QList<QJsonObject> out;
    const QList<QJsonObject> all = m_node->commands(0);
    for (int i = m_peerSeen; i < all.size(); ++i) {
        const QString cmd = all.at(i).value("cmd").toString();
        if (cmd != "peermarker" && cmd != "end")
            out << all.at(i);
    }
    m_peerSeen = all.size();
    return out;
}

// Reads the table directly instead of asking the screen, so a test can tell what was stored from
// what is merely shown.
QVector<SQLiteDB::WindowInfo> TstMatrixScreen::rows() const
{
    QVector<SQLiteDB::WindowInfo> list;
    SQLiteDB::MatrixWindowTable().Get_Windows(kMatrix, kOutput.toLatin1().constData(), list);
    return list;
}

// Gives a fresh copy of a source as the client's list holds it, or a zeroed record if the id is
// unknown. Tests fetch a new copy before each openWindow(), since that call writes the stream it
// chose into the record it is given.
SourceInfo TstMatrixScreen::picked(const QByteArray &id) const
{
    for (const SourceInfo &s : DevsMantain::getInstance()->userSources()) {
        if (fieldText(s.id) == QString::fromLatin1(id))
            return s;
    }
    SourceInfo none;
    std::memset(&none, 0, sizeof none);
    return none;
}

// --- limits -------------------------------------------------------------------

void TstMatrixScreen::windowLimits_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("most");
    QTest::newRow("model 49") << 49 << 4;
    QTest::newRow("model 52") << 52 << 16;
    QTest::newRow("model 53") << 53 << 64;
}

// Opens windows up to the model's limit and then one more. The 8 x 8 grid offers 64 separate
// cells, so overlap never gets in the way, and the small default source keeps the cost low: four
// windows at 160 x 90 x 30 come to 1 728 000, far below model 49's budget of 124 416 000.
void TstMatrixScreen::windowLimits()
{
    QFETCH(int, model);
    QFETCH(int, most);
    QVERIFY(storeSource({"s"}));
    auto s = screen(model, 1, 8, 8);
    for (int i = 0; i < most; ++i) {
        SourceInfo source = picked("s");
        QVERIFY2(s->openWindow(source, s->cells().at(i), nullptr, 0), qPrintable(QString::number(i)));
    }
    QCOMPARE(s->windows().size(), most);
    // Messages are shown through the event loop, so it is run once before checking that there were
    // none; otherwise a late one would go unnoticed.
    QCoreApplication::processEvents();
    QVERIFY(m_notifier->boxes.isEmpty());
    // With a limit of 64 the grid has no free cell left, so the refusal is tried only for the
    // smaller models.
    if (most < 64) {
        SourceInfo source = picked("s");
        QVERIFY(!s->openWindow(source, s->cells().at(most), nullptr, 0));
        QTRY_COMPARE(m_notifier->texts(), (QStringList{"开窗数量超过上限"}));
        QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
        QCOMPARE(s->windows().size(), most);
    }
    QCOMPARE(rows().size(), most);
}

void TstMatrixScreen::overlaps()
{
    QVERIFY(storeSource({"s"}));
    auto s = screen(53, 1);
    SourceInfo a = picked("s");
    // This window covers columns 0 to 959, so a neighbour starting at 960 touches it without
    // sharing a pixel and is accepted. The later try at 959 shares exactly one column, and that is
    // enough for a refusal.
    QVERIFY(s->openWindow(a, QRect(0, 0, 960, 1080), nullptr, 0));
    SourceInfo b = picked("s");
    QVERIFY(s->openWindow(b, QRect(960, 0, 960, 1080), nullptr, 0));
    s->removeAllWindows();
    a = picked("s");
    QVERIFY(s->openWindow(a, QRect(0, 0, 960, 1080), nullptr, 0));
    b = picked("s");
    UIData::getInstance()->m_sourceMode = 1;
    QVERIFY(!s->openWindow(b, QRect(959, 0, 960, 1080), nullptr, 0));
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"禁止叠加"}));
    // Refused there, the caller's record still holds the chosen stream.
    QCOMPARE(b.stream_type, 1);
    QCOMPARE(s->windows().size(), 1);
}

// Follows the budget through opening, refusal and release. A window costs width x height x frames
// of the stream it plays. A lone window plays the main stream; as soon as there is a second one,
// both are counted by their sub streams, at 30 frames even for the source with 60.
void TstMatrixScreen::pixelBudget()
{
    QVERIFY(storeSource({"big", 5, 1920, 1080, 60, 960, 540}));
    QVERIFY(storeSource({"small", 5, 640, 360, 30, 960, 540}));
    QVERIFY(storeSource({"huge", 5, 640, 360, 30, 3840, 2160}));
    auto s = screen(49, 1);
    QCOMPARE(s->m_pixelBudget, qint64(124416000));
    SourceInfo big = picked("big");
    // 1920 x 1080 x 60 = 124 416 000 is exactly the budget of model 49, so a cost equal to the
    // budget still passes.
    QVERIFY(s->openWindow(big, QRect(0, 0, 960, 540), nullptr, 0));
    QCOMPARE(s->m_budgetUsed, qint64(124416000));
    QCOMPARE(rows().first().stream_type, 0);
    sent();

    SourceInfo small = picked("small");
    // Fits only because the first window drops to its sub stream: each then costs 960 x 540 x 30 =
    // 15 552 000, together 31 104 000.
    QVERIFY(s->openWindow(small, QRect(960, 0, 960, 540), nullptr, 0));
    QCOMPARE(s->m_budgetUsed, qint64(31104000));
    QCOMPARE(rows().size(), 2);
    // The change of stream has to reach both the stored row and the preview of the first window,
    // although no command is sent for it.
    QCOMPARE(rows().first().stream_type, 1);
    QCOMPARE(s->window(0)->playSourceInfo().stream_type, 1);
    // Only the new window is told.
    const QList<QJsonObject> out = sent();
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().value("cmd").toString(), QStringLiteral("openwindow"));
    QCOMPARE(out.first().value("id").toInt(), 1);
    QCOMPARE(out.first().value("stream").toInt(), 1);

    // 248 832 000 more would pass an int; refused, nothing changes.
    SourceInfo huge = picked("huge");
    // Its sub stream would cost 3840 x 2160 x 30 = 248 832 000 on top of the 31 104 000 in use,
    // more than twice the budget.
    QVERIFY(!s->openWindow(huge, QRect(0, 540, 960, 540), nullptr, 0));
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"超过开窗能力上限"}));
    QCOMPARE(s->m_budgetUsed, qint64(31104000));
    QCOMPARE(s->windows().size(), 2);
    QCOMPARE(rows().size(), 2);
    QVERIFY(sent().isEmpty());
    // A closed window gives its cost back, never below 0.
    s->releaseWindowCost(s->window(1));
    QCOMPARE(s->m_budgetUsed, qint64(31104000 - 15552000));
    s->releaseWindowCost(s->window(0));
    s->releaseWindowCost(s->window(0));
    QCOMPARE(s->m_budgetUsed, qint64(0));

    // 7680 x 4320 at 120 frames is more than an int holds: counted in 64
    // bits it is refused rather than passing as a negative cost.
    QVERIFY(storeSource({"8k", 5, 7680, 4320, 120, 960, 540}));
    // Takes the stored rows away too. Without this the next screen would restore the two windows
    // on its first resize and would not start empty.
    s->removeAllWindows();
    auto empty = screen(4, 1);
    QVERIFY(empty->windows().isEmpty());
    SourceInfo eightK = picked("8k");
    QVERIFY(!empty->openWindow(eightK, QRect(0, 0, 1920, 1080), nullptr, 0));
    QVERIFY(empty->windows().isEmpty());
    QCOMPARE(empty->m_budgetUsed, qint64(0));
}

// --- opening ------------------------------------------------------------------

void TstMatrixScreen::openingSendsStoresAndMirrors()
{
    QVERIFY(storeSource({"abc"}));
    auto s = screen(53, 0);
    QSignalSpy audioChanged(s.get(), &MatrixScreen::signalMatrixAudioChange);
    QSignalSpy selected(s.get(), &MatrixScreen::signalSelectWindow);
    SourceInfo source = picked("abc");
    QVERIFY(s->openWindow(source, QRect(960, 540, 960, 540), nullptr, 0));

    // "openwindow" comes before "openaudio". The stored type 5 is sent as window type 2, and the
    // row keeps that 2, while the audio command carries the original 5 in "source_type".
    const QList<QJsonObject> out = sent();
    QCOMPARE(out.size(), 2);
    QCOMPARE(compact(out.at(0)),
             QByteArray("{\"cmd\":\"openwindow\",\"devid\":3,\"height\":540,\"id\":0,\"level\":0,"
                        "\"mcast_ip\":\"239.9.9.9\",\"mcast_port\":1000,\"scast_ip\":\"239.9.9.9\",\"scast_port\":2000,"
                        "\"source_id\":\"abc\",\"stream\":0,\"suburl\":\"rtsp://127.0.0.40/abc/sub\",\"type\":2,"
                        "\"url\":\"rtsp://127.0.0.40/abc\",\"width\":960,\"wintype\":0,\"x\":960,\"y\":540}"));
    QCOMPARE(compact(out.at(1)),
             QByteArray("{\"cmd\":\"openaudio\",\"id\":0,\"mcast_ip\":\"239.9.9.9\",\"mcast_port\":3000,"
                        "\"name\":\"name abc\",\"server\":0,\"source_type\":5,\"type\":2,"
                        "\"url\":\"rtsp://127.0.0.40/abc\",\"vol\":100}"));
    // The peers get the same commands, with the output named.
    const QList<QJsonObject> peerCopies = mirrored();
    QCOMPARE(peerCopies.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QJsonObject expected = out.at(i);
        expected.insert("wallid", kMatrix);
        expected.insert("walltype", 0);
        expected.insert("outputip", kOutput);
        QCOMPARE(peerCopies.at(i), expected);
    }

    // The row holds output pixels, not widget pixels, so it does not depend on how large the
    // screen is drawn.
    const QVector<SQLiteDB::WindowInfo> stored = rows();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().id, 0);
    QCOMPARE(rowRect(stored.first()), QRect(960, 540, 960, 540));
    QCOMPARE(fieldText(stored.first().source_id), QStringLiteral("abc"));
    QCOMPARE(stored.first().source_type, 2);
    QCOMPARE(stored.first().level, 0);
    QCOMPARE(fieldText(stored.first().media_url), QStringLiteral("rtsp://127.0.0.40/abc"));
    SQLiteDB::AudioStateInfo audio;
    QCOMPARE(SQLiteDB::MatrixAudioStateTable().getOne(kMatrix, "127.0.0.2", &audio), 0);
    QCOMPARE(audio.status, 1);
    QCOMPARE(audio.win_id, 0);
    QCOMPARE(fieldText(audio.source_id), QStringLiteral("abc"));

    // Shown scaled to the cell, selected, marked as the one heard.
    MatrixUnitWindow *w = s->window(0);
    // The output rectangle divided by four: 960 / 4 = 240 and 540 / 4 = 135.
    QCOMPARE(w->geometry(), QRect(240, 135, 240, 135));
    QVERIFY(w->isSelected());
    QVERIFY(w->audioOn());
    QCOMPARE(w->titleText(), QStringLiteral("0-name abc"));
    QCOMPARE(w->outputLabel()->text(), QStringLiteral("Hall"));
    QCOMPARE(audioChanged.size(), 1);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first(), (QList<QVariant>{kMatrix, 0, 0, QStringLiteral("rtsp://127.0.0.40/abc")}));

    // The next window: the next id and level, its sub stream.
    SourceInfo again = picked("abc");
    QVERIFY(s->openWindow(again, QRect(0, 0, 960, 540), nullptr, 0));
    QCOMPARE(s->windows().last().level, 1);
    QCOMPARE(s->windows().last().window->m_winId, 1);
    QCOMPARE(again.stream_type, 1);
}

// A source of type 91 gets a window on screen and a stored row, but the output is sent no
// "openwindow". In audio mode 0 the only command is "closeaudio", as such a window brings no sound
// of its own, and the state ends up off.
void TstMatrixScreen::wallSourceOpensNoWindowOnTheOutput()
{
    QVERIFY(storeSource({"wall", 91}));
    auto s = screen(53, 0);
    SourceInfo source = picked("wall");
    QVERIFY(s->openWindow(source, QRect(0, 0, 960, 540), nullptr, 0));
    QCOMPARE(rows().size(), 1);
    const QList<QJsonObject> out = sent();
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().value("cmd").toString(), QStringLiteral("closeaudio"));
    QCOMPARE(s->audioState().status, 0);
}

// --- editing --------------------------------------------------------------------

void TstMatrixScreen::drawing_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QRect>("opened");
    QTest::addColumn<QString>("message");
    // Widget (300, 200) to (330, 230) is (1200, 800) to (1320, 920) on the output. The drawn 120 x
    // 120 area lies inside the lower right cell, and the window takes that whole cell, not the
    // drawn area.
    QTest::newRow("a drag in the lower right quarter")
        << QPoint(300, 200) << QPoint(330, 230) << true << QRect(960, 540, 960, 540) << QString();
    QTest::newRow("past the top edge: the cell under the press")
        << QPoint(300, 200) << QPoint(360, -40) << true << QRect(960, 540, 960, 540) << QString();
    QTest::newRow("a click") << QPoint(300, 200) << QPoint(300, 200) << true << QRect() << QString();
    // 15 widget pixels across are 60 on the output, under the minimum of 64, though the 240 down
    // would do. No source is picked here and still no message is expected, so a drag that is too
    // small ends before the source is looked at.
    QTest::newRow("under 64 output pixels") << QPoint(300, 200) << QPoint(315, 260) << false << QRect() << QString();
    QTest::newRow("no source picked") << QPoint(300, 200) << QPoint(330, 230) << false << QRect()
                                      << QStringLiteral("未选择信号源！");
}

// Plays one press, move and release per data row. The rubber band must show during the drag and be
// gone after the release, whether or not a window was opened.
void TstMatrixScreen::drawing()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, picked);
    QFETCH(QRect, opened);
    QFETCH(QString, message);
    QVERIFY(storeSource({"abc"}));
    // The fetched bool hides the member function of the same name, hence the this-> in the call.
    if (picked)
        UIData::getInstance()->m_selectedSource = this->picked("abc");
    auto s = screen(53, 1);
    QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, from);
    if (to != from) {
        // Built by hand so that the event reports the left button as held during the move, as it
        // is in a real drag.
        QMouseEvent move(QEvent::MouseMove, to, s->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.get(), &move);
        QVERIFY(s->rubberBand()->isVisible());
    }
    QTest::mouseRelease(s.get(), Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(!s->rubberBand()->isVisible());
    if (opened.isNull()) {
        QVERIFY(s->windows().isEmpty());
    } else {
        QCOMPARE(s->windows().size(), 1);
        QCOMPARE(s->windows().first().window->m_virRect, opened);
    }
    QCoreApplication::processEvents();
    QCOMPARE(m_notifier->texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

// The screen draws an icon in its top left corner and leaves it out while a visible window lies
// over it. Comparing the same patch of pixels before, with and after the window shows this without
// knowing what the icon looks like.
void TstMatrixScreen::windowsHideTheOnlineIcon()
{
    QVERIFY(storeSource({"abc"}));
    UIData::getInstance()->m_selectedSource = picked("abc");
    auto s = screen(53, 1);
    // What the cell paints itself, windows left out.
    const auto own = [&s] {
        QImage image(s->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        s->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image.copy(5, 5, 32, 32);
    };
    const QImage bare = own();
    // A window on the top-left cell: its title bar lies over the icon.
    QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    QMouseEvent move(QEvent::MouseMove, QPoint(100, 80), s->mapToGlobal(QPoint(100, 80)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.get(), &move);
    QTest::mouseRelease(s.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
    QCOMPARE(s->windows().size(), 1);
    QCOMPARE(s->windows().first().window->geometry().topLeft(), QPoint(0, 0));
    QVERIFY(own() != bare);
    // A hidden window lets it show again.
    s->windows().first().window->hide();
    QCOMPARE(own(), bare);
}

// An output with zero width and height still has a grid and a picked source, so only the missing
// resolution can stop the window. Drawing and dropping must each give the user the reason, which
// is why the text is expected a second time after the drop.
void TstMatrixScreen::noWindowOnAnOutputWithoutSize()
{
    QVERIFY(storeSource({"abc"}));
    UIData::getInstance()->m_selectedSource = picked("abc");
    auto s = std::make_unique<MatrixScreen>();
    SQLiteDB::MatrixOutputInfo info = output(53, 1);
    info.width = 0;
    info.height = 0;
    s->setOutputInfo(info);
    QVector<QRect> none;
    s->setGrid(1, 1, 2, 2, 1920, 1080, none);
    s->resize(480, 270);
    s->show();
    const QString why = QStringLiteral("输出Hall没有分辨率(宽或高为0)，无法开窗；请先在输出设备中设置它的分辨率");
    QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QMouseEvent move(QEvent::MouseMove, QPoint(360, 240), s->mapToGlobal(QPoint(360, 240)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.get(), &move);
    QTest::mouseRelease(s.get(), Qt::LeftButton, Qt::NoModifier, QPoint(360, 240));
    QCoreApplication::processEvents();
    QVERIFY(s->windows().isEmpty());
    QCOMPARE(m_notifier->texts(), QStringList{why});
    // A dropped source is told the same.
    s->dropCurrentSource(QRect(), nullptr, 0, s->mapToGlobal(QPoint(100, 100)));
    QCoreApplication::processEvents();
    QVERIFY(s->windows().isEmpty());
    QCOMPARE(m_notifier->texts(), (QStringList{why, why}));
}

// Walks through what a drop may do on one screen, each step building on the windows left by the
// one before: open a window, change nothing, switch a source, be refused, be ignored. Audio mode 0
// makes the switch send an audio command as well.
void TstMatrixScreen::drops()
{
    QVERIFY(storeSource({"abc"}));
    QVERIFY(storeSource({"other"}));
    QVERIFY(storeSource({"huge", 5, 640, 360, 30, 7680, 4320}));
    auto s = screen(53, 0);
    // The cursor is moved to the drop point too, so code that asks for the cursor's position gets
    // the same place as the event carries.
    const auto dropAt = [&](const QPoint &at, const QByteArray &data) {
        QMimeData mime;
        mime.setData(ItemModelDragCodec::kMimeType, data);
        QCursor::setPos(s->mapToGlobal(at));
        simulateDrop(s.get(), at, &mime);
    };

    // On empty space: a window over the cell.
    dropAt(QPoint(100, 60), dragOfIds({"other", "abc"}));
    QCOMPARE(s->windows().size(), 1);
    QCOMPARE(s->windows().first().window->m_virRect, QRect(0, 0, 960, 540));
    QCOMPARE(fieldText(s->windows().first().window->sourceInfo().id), QStringLiteral("abc"));
    sent();
    mirrored();

    // On a window showing it with the chosen stream: nothing.
    dropAt(QPoint(100, 60), dragOfIds({"abc"}));
    QCOMPARE(s->windows().size(), 1);
    QVERIFY(sent().isEmpty());

    // Another source on it: the window switches.
    SourceInfo second = picked("abc");
    QVERIFY(s->openWindow(second, QRect(960, 0, 960, 540), nullptr, 0));
    sent();
    dropAt(QPoint(100, 60), dragOfIds({"other"}));
    MatrixUnitWindow *w = s->window(0);
    QCOMPARE(fieldText(w->sourceInfo().id), QStringLiteral("other"));
    const QList<QJsonObject> out = sent();
    QCOMPARE(out.size(), 2);
    QCOMPARE(out.at(0).value("cmd").toString(), QStringLiteral("openwindow"));
    // Switching keeps the window's id and level, so it does not move in front of its neighbours.
    QCOMPARE(out.at(0).value("level").toInt(), 0);
    QCOMPARE(out.at(0).value("source_id").toString(), QStringLiteral("other"));
    QCOMPARE(out.at(0).value("stream").toInt(), 1);
    QCOMPARE(out.at(1).value("cmd").toString(), QStringLiteral("openaudio"));
    QCOMPARE(out.at(1).value("id").toInt(), 0);
    // The row keeps the stream the output was told.
    QCOMPARE(rows().first().stream_type, 1);
    QCOMPARE(fieldText(rows().first().source_id), QStringLiteral("other"));

    // Over the budget: nothing changes.
    const qint64 used = s->m_budgetUsed;
    dropAt(QPoint(100, 60), dragOfIds({"huge"}));
    QCOMPARE(fieldText(w->sourceInfo().id), QStringLiteral("other"));
    QCOMPARE(s->m_budgetUsed, used);
    QTRY_COMPARE(m_notifier->texts(), (QStringList{"超过开窗能力上限"}));
    QVERIFY(sent().isEmpty());

    // Unknown ids, no id, no item data: nothing.
    dropAt(QPoint(100, 200), dragOfIds({"gone"}));
    dropAt(QPoint(100, 200), dragOfIds({""}));
    // The length is given explicitly because the literal begins with a zero byte; without it the
    // array would come out empty.
    dropAt(QPoint(100, 200), QByteArray("\x00\x00\x00", 3));
    QCOMPARE(s->windows().size(), 2);
    QVERIFY(sent().isEmpty());
}

void TstMatrixScreen::pollingSource_data()
{
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("plays");
    QTest::newRow("the sub source on now") << QByteArray("subB") << QByteArray("subB");
    QTest::newRow("none on: the first") << QByteArray() << QByteArray("subA");
}

// A polling source stands for a list of sub sources shown in turn. The output is given the polling
// source itself, while the preview here has to play one of its parts: the one running in the
// engine, or the first of the plan if none is.
void TstMatrixScreen::pollingSource()
{
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, plays);
    QVERIFY(storeSource({"abc"}));
    QVERIFY(storeSource({"poll", MatrixScreen::kPollingSourceType}));
    QVERIFY(storeSource({"subA"}));
    QVERIFY(storeSource({"subB"}));
    // The last column fixes the order of the plan, so "subA" is the first, which the row with
    // nothing running expects.
    QVERIFY(m_db->exec("INSERT INTO dp_source_plan (source_id, sub_source_id, time, sort) VALUES ('poll', 'subA', 10, "
                       "0), ('poll', 'subB', 10, 1)"));
    SourcePollManager *engine = SourcePollManager::getInstance();
    // The engine is a singleton and may still run this plan from the previous data row, which
    // would spoil the "none on" case.
    engine->endSourcePlan(QStringLiteral("poll"));
    if (!current.isEmpty()) {
        engine->startSourcePlan(QStringLiteral("poll"), {picked(current)});
        SourceInfo on{};
        // Starting a plan takes effect through the event loop, so the test waits until the engine
        // reports the wanted sub source before it switches the window.
        QTRY_VERIFY(engine->getCurrentSource(QStringLiteral("poll"), &on) == 1 && QByteArray(on.id) == current);
    }
    auto s = screen(53, 1);
    SourceInfo source = picked("abc");
    QVERIFY(s->openWindow(source, QRect(0, 0, 960, 540), nullptr, 0));
    sent();
    SourceInfo poll = picked("poll");
    QVERIFY(s->switchWindowSource(&poll, s->window(0)));
    // Stopped right after the switch, so that the engine does not move the preview on by itself
    // while the test calls onPollSource() by hand.
    engine->endSourcePlan(QStringLiteral("poll"));

    // The output and the row get the polling source; the preview plays the
    // sub source.
    MatrixUnitWindow *w = s->window(0);
    QCOMPARE(QByteArray(w->sourceInfo().id), QByteArray("poll"));
    QCOMPARE(QByteArray(w->playSourceInfo().id), plays);
    QCOMPARE(w->subSources().size(), 2);
    const QList<QJsonObject> out = sent();
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().value("source_id").toString(), QStringLiteral("poll"));
    QCOMPARE(fieldText(rows().first().source_id), QStringLiteral("poll"));

    // The engine moves on: the preview follows, nothing is sent.
    s->onPollSource(QStringLiteral("poll"), QStringLiteral("subA"));
    QCOMPARE(QByteArray(w->playSourceInfo().id), QByteArray("subA"));
    // An id that is not among the sub sources leaves the preview on the one it was playing.
    s->onPollSource(QStringLiteral("poll"), QStringLiteral("gone"));
    QCOMPARE(QByteArray(w->playSourceInfo().id), QByteArray("subA"));
    QVERIFY(sent().isEmpty());
}

// --- restore ------------------------------------------------------------------

void TstMatrixScreen::firstResizeRestores()
{
    QVERIFY(storeSource({"abc"}));
    QVERIFY(storeSource({"def"}));
    SQLiteDB::MatrixWindowTable table;
    const auto store = [&](int id, const QRect &r, const QByteArray &source, int level, int stream) {
        SQLiteDB::WindowInfo row{};
        row.id = id;
        row.wall_id = kMatrix;
        setField(row.ip, kOutput.toLatin1());
        row.left = r.x();
        row.top = r.y();
        row.width = r.width();
        row.height = r.height();
        row.level = level;
        row.stream_type = stream;
        setField(row.source_id, source);
        return table.Create_Window(&row) == 0;
    };
    // The rows are stored in the order 2, 0, 1 but expected back as 0, 1, 2, so the restored order
    // does not come from the order of insertion. Here ids and levels rise together.
    QVERIFY(store(2, QRect(960, 0, 960, 540), "def", 5, 1));
    QVERIFY(store(0, QRect(0, 0, 960, 540), "abc", 1, 0));
    QVERIFY(store(1, QRect(0, 540, 960, 540), "gone", 3, 0));
    QVERIFY(m_db->exec("UPDATE dp_matrix_audiostate SET status = 1, win_id = 2, source_url = 'rtsp://127.0.0.40/def'"));

    auto s = std::make_unique<MatrixScreen>();
    s->setOutputInfo(output(53, 0));
    s->setCurrent(true);
    s->resize(480, 270);
    s->show();
    const QList<QJsonObject> out = sent();
    QCOMPARE(out.size(), 4);
    // The check lists all three stored windows, the one without a source included. The
    // "openwindow" commands that follow skip it and go to 0 and 2 only.
    QCOMPARE(compact(out.at(0)), QByteArray("{\"cmd\":\"check\",\"ids\":[{\"h\":540,\"id\":0,\"w\":960,\"x\":0,\"y\":0},"
                                            "{\"h\":540,\"id\":1,\"w\":960,\"x\":0,\"y\":540},"
                                            "{\"h\":540,\"id\":2,\"w\":960,\"x\":960,\"y\":0}]}"));
    QCOMPARE(out.at(1).value("cmd").toString(), QStringLiteral("openwindow"));
    QCOMPARE(out.at(1).value("id").toInt(), 0);
    QCOMPARE(out.at(1).value("level").toInt(), 1);
    QCOMPARE(out.at(2).value("id").toInt(), 2);
    QCOMPARE(out.at(2).value("stream").toInt(), 1);
    QCOMPARE(out.at(3).value("cmd").toString(), QStringLiteral("openaudio"));
    QCOMPARE(out.at(3).value("id").toInt(), 2);
    // "check" stays with the output.
    for (const QJsonObject &o : mirrored())
        QVERIFY(o.value("cmd").toString() != "check");

    // The row of a source missing from the list is kept, and its window says
    // so: nothing sent for it, nothing previewed, nothing counted.
    QCOMPARE(s->windows().size(), 3);
    QCOMPARE(rows().size(), 3);
    QCOMPARE(s->windows().at(2).level, 5);
    // The audio state names window 2, and that window comes back both heard and selected.
    QVERIFY(s->window(2)->audioOn());
    QVERIFY(s->window(2)->isSelected());
    // Window 0 was stored with the main stream and window 2 with the sub stream, so the sum is 1
    // 728 000 + 432 000 = 2 160 000. The streams come from the rows; restoring several windows
    // does not push the first to its sub stream.
    QCOMPARE(s->m_budgetUsed, qint64(320 * 180 * 30 + 160 * 90 * 30));
    MatrixUnitWindow *missing = s->window(1);
    QVERIFY(missing);
    QVERIFY(s->windows().at(1).sourceMissing);
    QVERIFY(!s->windows().at(0).sourceMissing);
    QCOMPARE(missing->titleText(), QStringLiteral("1-信号源不存在(gone)"));
    QVERIFY(missing->isVisible());
    QCOMPARE(missing->geometry(), QRect(0, 135, 240, 135));
    QVERIFY(!missing->videoWidget()->isVisible());
    QVERIFY(missing->noSignalLabel()->isVisible());
    QCOMPARE(missing->noSignalLabel()->text(), QStringLiteral("信号源不存在"));
    QVERIFY(missing->closeButton()->isVisible());

    // Restoring happens on the first resize only; this one just scales. The output is now shown at
    // half size, so 960 x 540 becomes 480 x 270.
    s->resize(960, 540);
    QVERIFY(sent().isEmpty());
    QCOMPARE(s->window(2)->geometry(), QRect(480, 0, 480, 270));
    QCOMPARE(s->window(1)->geometry(), QRect(0, 270, 480, 270));

    // A later sync with the store keeps it, row and all.
    s->syncWindowsWithStore();
    QCOMPARE(s->windows().size(), 3);
    QCOMPARE(rows().size(), 3);
    QVERIFY(s->window(1)->titleText().contains("gone"));
    sent();
    mirrored();

    // Closed like any window: the output and the peers are told, the row goes.
    QTest::mouseClick(s->window(1)->closeButton(), Qt::LeftButton);
    QCOMPARE(s->windows().size(), 2);
    QCOMPARE(rows().size(), 2);
    const QList<QJsonObject> closed = sent();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(compact(closed.first()), QByteArray("{\"cmd\":\"closewindow\",\"id\":1}"));
    QCOMPARE(mirrored().size(), 1);
    QVERIFY(s->window(2));

    // A row stored for a source not in the list yet: shown missing at the
    // next sync, and as itself once its source is in the list.
    QVERIFY(store(4, QRect(960, 540, 960, 540), "late", 7, 0));
    s->syncWindowsWithStore();
    QVERIFY(s->window(4));
    QVERIFY(s->windows().last().sourceMissing);
    QCOMPARE(s->window(4)->titleText(), QStringLiteral("4-信号源不存在(late)"));
    QVERIFY(storeSource({"late"}));
    s->syncWindowsWithStore();
    QVERIFY(s->window(4));
    QCOMPARE(s->window(4)->titleText(), QStringLiteral("4-name late"));
    QCOMPARE(QByteArray(s->window(4)->sourceInfo().id), QByteArray("late"));
    QCOMPARE(s->windows().size(), 3);
    for (const MatrixScreen::WindowItem &item : s->windows())
        QVERIFY(!item.sourceMissing);
    QCOMPARE(rows().size(), 3);
}

// --- audio --------------------------------------------------------------------

void TstMatrixScreen::audio()
{
    QVERIFY(storeSource({"abc"}));
    auto s = screen(53, 1);
    QSignalSpy changed(s.get(), &MatrixScreen::signalMatrixAudioChange);

    // On with nothing selected and nothing heard before: nothing sent.
    s->onAudioChange(0, 1);
    QVERIFY(sent().isEmpty());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(s->audioState().status, 0);

    s->onAudioChange(1, 50);
    QList<QJsonObject> out = sent();
    QCOMPARE(out.size(), 1);
    QCOMPARE(compact(out.first()), QByteArray("{\"cmd\":\"adjustaudio\",\"id\":0,\"type\":0,\"url\":\"\",\"vol\":50}"));
    // Repeating the same volume is no change, so the output is not told again.
    s->onAudioChange(1, 50);
    QVERIFY(sent().isEmpty());

    SourceInfo source = picked("abc");
    QVERIFY(s->openWindow(source, QRect(0, 0, 960, 540), nullptr, 0));
    sent();
    // On with the window selected: it is heard.
    s->onAudioChange(0, 1);
    out = sent();
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().value("cmd").toString(), QStringLiteral("openaudio"));
    QCOMPARE(out.first().value("id").toInt(), 0);
    QCOMPARE(out.first().value("vol").toInt(), 50);
    QVERIFY(s->window(0)->audioOn());

    // Muting is sent to the output as "closeaudio" and unmuting as "openaudio" again; there is no
    // separate mute command. After unmuting, the row holds volume 50, mute 0 and status 1.
    s->onAudioChange(2, 1);
    out = sent();
    QCOMPARE(out.size(), 1);
    QCOMPARE(compact(out.first()),
             QByteArray("{\"cmd\":\"closeaudio\",\"id\":0,\"type\":0,\"url\":\"rtsp://127.0.0.40/abc\"}"));
    s->onAudioChange(2, 0);
    out = sent();
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().value("cmd").toString(), QStringLiteral("openaudio"));
    SQLiteDB::AudioStateInfo stored;
    QCOMPARE(SQLiteDB::MatrixAudioStateTable().getOne(kMatrix, "127.0.0.2", &stored), 0);
    QCOMPARE(stored.volume, 50);
    QCOMPARE(stored.mute, 0);
    QCOMPARE(stored.status, 1);

    // The picked source without a window, then off: no "closeaudio".
    UIData::getInstance()->m_selectedSource = picked("abc");
    s->onOpenAudio();
    out = sent();
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().value("id").toInt(), -1);
    QVERIFY(!s->window(0)->isSelected());
    s->onAudioChange(0, 0);
    QVERIFY(sent().isEmpty());
    QCOMPARE(s->audioState().status, 0);
    QCOMPARE(SQLiteDB::MatrixAudioStateTable().getOne(kMatrix, "127.0.0.2", &stored), 0);
    QCOMPARE(stored.status, 0);
    // Wall and polling sources have no audio of their own.
    UIData::getInstance()->m_selectedSource.type = 91;
    s->onOpenAudio();
    QVERIFY(sent().isEmpty());
}

// Closes two windows in turn. The first shows a pushed stream that PushStreamManager follows, so
// closing it must also make the manager let go; the second is the one being heard, so its sound
// has to end with it.
void TstMatrixScreen::closeButton()
{
    QVERIFY(storeSource({"push", 5, 320, 180, 30, 160, 90, "stcpm://127.0.0.9:7000/live"}));
    QVERIFY(storeSource({"abc"}));
    auto s = screen(53, 0);
    SourceInfo source = picked("push");
    QVERIFY(s->openWindow(source, QRect(0, 0, 960, 540), nullptr, 0));
    SourceInfo other = picked("abc");
    QVERIFY(s->openWindow(other, QRect(960, 0, 960, 540), nullptr, 0));
    // Selecting the pushed stream's window lets the manager follow it.
    QSignalSpy select(s->window(0), &MatrixUnitWindow::signalWindowSelect);
    QTest::mousePress(s->window(0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
    QTest::mouseRelease(s->window(0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
    QCOMPARE(PushStreamManager::getInstance()->followedUrl(), QStringLiteral("stcpm://127.0.0.9:7000/live"));
    // The window that is heard now (1) is not the one closed first.
    s->onAudioChange(0, 0);
    sent();
    QSignalSpy cleared(PushStreamManager::getInstance(), &PushStreamManager::signalClearStreamInfo);

    s->window(0)->closeButton()->click();
    QList<QJsonObject> out = sent();
    QCOMPARE(out.size(), 1);
    QCOMPARE(compact(out.first()), QByteArray("{\"cmd\":\"closewindow\",\"id\":0}"));
    QCOMPARE(rows().size(), 1);
    QCOMPARE(s->windows().size(), 1);
    QCOMPARE(cleared.size(), 1);
    QVERIFY(PushStreamManager::getInstance()->followedUrl().isEmpty());

    // The heard window in audio mode 0: its audio closes with it.
    s->selectWindowById(1);
    s->onAudioChange(0, 1);
    sent();
    QCOMPARE(s->audioState().win_id, 1);
    s->window(1)->closeButton()->click();
    out = sent();
    QCOMPARE(out.size(), 2);
    QCOMPARE(out.at(0).value("cmd").toString(), QStringLiteral("closewindow"));
    QCOMPARE(out.at(1).value("cmd").toString(), QStringLiteral("closeaudio"));
    QCOMPARE(out.at(1).value("id").toInt(), 1);
    QVERIFY(rows().isEmpty());
    QCOMPARE(s->m_budgetUsed, qint64(0));
}

// --- peers --------------------------------------------------------------------

void TstMatrixScreen::peerCommandsForOthersOrMalformed_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("wallType");
    QTest::addColumn<int>("wallId");
    QTest::addColumn<QString>("ip");
    const QByteArray open = "{\"cmd\":\"openwindow\",\"devid\":3,\"height\":540,\"id\":5,\"level\":0,"
                            "\"source_id\":\"abc\",\"suburl\":\"s\",\"type\":2,\"url\":\"u\",\"wallid\":4,"
                            "\"walltype\":0,\"width\":960,\"x\":0,\"y\":0}";
    QTest::newRow("another output") << open << 0 << kMatrix << QStringLiteral("127.0.0.7");
    QTest::newRow("another matrix") << open << 0 << 5 << kOutput;
    QTest::newRow("a splicing wall") << open << 1 << kMatrix << kOutput;
    QByteArray missing = open;
    missing.replace("\"level\":0,", "");
    QTest::newRow("no level") << missing << 0 << kMatrix << kOutput;
    QByteArray wrong = open;
    // The number is turned into a string. Text must be refused here, not converted to 960.
    wrong.replace("\"width\":960", "\"width\":\"960\"");
    QTest::newRow("a width as text") << wrong << 0 << kMatrix << kOutput;
    QByteArray unknown = open;
    unknown.replace("\"source_id\":\"abc\"", "\"source_id\":\"gone\"");
    QTest::newRow("a source the client does not have") << unknown << 0 << kMatrix << kOutput;
}

// The signals are emitted directly on the peer manager. The slots run before emit returns, so the
// checks can follow at once without waiting for the network.
void TstMatrixScreen::peerCommandsForOthersOrMalformed()
{
    QFETCH(QByteArray, command);
    QFETCH(int, wallType);
    QFETCH(int, wallId);
    QFETCH(QString, ip);
    QVERIFY(storeSource({"abc"}));
    auto s = screen(53, 0);
    const int volume = s->audioState().volume;
    QJsonObject o = QJsonDocument::fromJson(command).object();
    emit peers()->signalOpenWindowProcess(o, wallType, wallId, ip);
    QVERIFY(s->windows().isEmpty());
    QJsonObject close{{"cmd", "closewindow"}, {"id", "5"}};
    emit peers()->signalCloseWindowProcess(close, 0, kMatrix, kOutput);
    // The volume arrives as the text "7", so the value remembered before must still be there
    // afterwards.
    QJsonObject vol{{"cmd", "adjustaudio"}, {"vol", "7"}, {"wallid", kMatrix}};
    emit peers()->signalAdjustAudioProcess(vol, 0, kMatrix, kOutput);
    QCOMPARE(s->audioState().volume, volume);
    QVERIFY(sent().isEmpty());
    QVERIFY(mirrored().isEmpty());
}

// Applies the commands of another client to the screen. They change windows, cost, selection and
// audio state, but must be neither sent to the output, which the other client has told already,
// nor mirrored again, or clients would echo each other without end.
void TstMatrixScreen::peerCommandsChangeOnlyTheView()
{
    QVERIFY(storeSource({"big", 5, 1920, 1080, 60, 960, 540}));
    QVERIFY(storeSource({"small", 5, 640, 360, 30, 960, 540}));
    auto s = screen(49, 0);
    // Composes the command as a peer would send it. The url fields hold dummies; the source is
    // found through "source_id", and the budget checks below show the sizes of the stored source
    // being used.
    const auto open = [&](int id, const QRect &r, const char *source, int stream) {
        QJsonObject o{{"cmd", "openwindow"}, {"id", id},        {"x", r.x()},        {"y", r.y()},
                      {"width", r.width()},   {"height", r.height()}, {"devid", 3},       {"url", "u"},
                      {"suburl", "s"},       {"type", 2},        {"level", 0},        {"wallid", kMatrix},
                      {"walltype", 0},       {"source_id", source}, {"stream", stream}};
        emit peers()->signalOpenWindowProcess(o, 0, kMatrix, kOutput);
    };
    open(0, QRect(0, 0, 960, 540), "big", 0);
    QCOMPARE(s->windows().size(), 1);
    QCOMPARE(s->m_budgetUsed, qint64(124416000));
    // A second window moves the first to its sub stream.
    open(1, QRect(960, 0, 960, 540), "small", 1);
    QCOMPARE(s->windows().size(), 2);
    QCOMPARE(s->window(0)->playSourceInfo().stream_type, 1);
    // The same sum as in pixelBudget(): two sub streams at 15 552 000 each, although the command
    // named only the new window.
    QCOMPARE(s->m_budgetUsed, qint64(31104000));
    QVERIFY(s->window(1)->isSelected());
    // The same source and stream on a window: nothing, whatever the place.
    open(1, QRect(0, 540, 960, 540), "small", 1);
    QCOMPARE(s->window(1)->m_virRect, QRect(960, 0, 960, 540));
    // Another source: switched in place.
    open(1, QRect(0, 540, 960, 540), "big", 1);
    QCOMPARE(fieldText(s->window(1)->sourceInfo().id), QStringLiteral("big"));

    QJsonObject audio{{"cmd", "openaudio"}, {"id", 1}, {"type", 5}, {"vol", 30}, {"url", "rtsp://x"},
                      {"wallid", kMatrix}};
    emit peers()->signalOpenAudioProcess(audio, 0, kMatrix, kOutput);
    QCOMPARE(s->audioState().status, 1);
    QCOMPARE(s->audioState().source_type, 5);
    QVERIFY(s->window(1)->audioOn());
    // Clearing the windows gives back the whole cost but leaves the audio state on; that ends only
    // with the "closeaudio" further down, which also sets the heard window to -1.
    QJsonObject clear{{"cmd", "clearwindows"}};
    emit peers()->signalClearWindowsProcess(clear, 0, kMatrix, kOutput);
    QVERIFY(s->windows().isEmpty());
    QCOMPARE(s->m_budgetUsed, qint64(0));
    QCOMPARE(s->audioState().status, 1);
    QJsonObject vol{{"cmd", "adjustaudio"}, {"vol", 7}, {"wallid", kMatrix}};
    emit peers()->signalAdjustAudioProcess(vol, 0, kMatrix, kOutput);
    QCOMPARE(s->audioState().volume, 7);
    QJsonObject closeAudio{{"cmd", "closeaudio"}};
    emit peers()->signalCloseAudioProcess(closeAudio, 0, kMatrix, kOutput);
    QCOMPARE(s->audioState().status, 0);
    QCOMPARE(s->audioState().win_id, -1);

    // Nothing of it went to the output or back to the peers.
    QVERIFY(sent().isEmpty());
    QVERIFY(mirrored().isEmpty());
}

// --- painting -----------------------------------------------------------------

void TstMatrixScreen::painting()
{
    auto current = screen(53, 1);
    QCOMPARE(current->titleText(), QStringLiteral("Hall-127.0.0.2"));
    QCOMPARE(current->gridLines().size(), 8);
    QImage image = current->grab().toImage();
    // A pixel on the left edge, so it shows the frame: green for the current screen, black for the
    // others.
    QCOMPARE(image.pixelColor(0, 100), QColor("#00FF00"));
    current->setCurrent(false);
    image = current->grab().toImage();
    QCOMPARE(image.pixelColor(0, 100), QColor("#000000"));

    auto s = std::make_unique<MatrixScreen>();
    SQLiteDB::MatrixOutputInfo info = output(53, 1);
    // Without a name the title is the address alone, with no dash in front.
    std::memset(info.name, 0, sizeof info.name);
    info.width = 1366;
    info.height = 768;
    s->setOutputInfo(info);
    QCOMPARE(s->titleText(), kOutput);
    QVector<QRect> none;
    s->setGrid(1, 1, 1, 3, 1366, 768, none);
    s->resize(683, 384);
    // 1366 / 3 is 455.33, yet the inner edges lie on the even numbers 454 and 910. The middle cell
    // is therefore 456 wide, and the last ends at 1364, two pixels short of the full width.
    QCOMPARE(s->cells(), (QVector<QRect>{QRect(0, 0, 454, 768), QRect(454, 0, 456, 768), QRect(910, 0, 454, 768)}));
    // Standard with no rows or columns changes nothing.
    s->setGrid(1, 1, 0, 0, 1366, 768, none);
    QCOMPARE(s->cells().size(), 3);
}

// Runs every way of opening a window, and a paint, on a screen whose output has no resolution and
// whose grid was not set. None may open a window or crash, for instance on a division by the zero
// size. The second half does the same with a widget of size 0 x 0 for an output that does have a
// resolution.
void TstMatrixScreen::noSize()
{
    QVERIFY(storeSource({"abc"}));
    UIData::getInstance()->m_selectedSource = picked("abc");
    auto s = std::make_unique<MatrixScreen>();
    SQLiteDB::MatrixOutputInfo info = output(53, 1);
    info.width = 0;
    info.height = 0;
    s->setOutputInfo(info);
    s->resize(480, 270);
    s->show();
    s->setCurrent(true);
    QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPoint(400, 250), s->mapToGlobal(QPoint(400, 250)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.get(), &move);
    QTest::mouseRelease(s.get(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 250));
    QMimeData mime;
    mime.setData(ItemModelDragCodec::kMimeType, dragOfIds({"abc"}));
    simulateDrop(s.get(), QPoint(100, 100), &mime);
    s->dropCurrentSource(QRect(), nullptr, 0, s->mapToGlobal(QPoint(100, 100)));
    // Forces a complete paint in this state; the picture itself is not looked at.
    s->grab();
    QVERIFY(s->windows().isEmpty());

    // A widget that has no size yet neither.
    auto hidden = std::make_unique<MatrixScreen>();
    hidden->setOutputInfo(output(53, 1));
    hidden->resize(0, 0);
    hidden->dropCurrentSource(QRect(), nullptr, 0, QPoint(5, 5));
    QVERIFY(hidden->windows().isEmpty());
}

// Covers the background picture and the two stored modes, with one window open so that the KVM
// mode has something to act on. None of it may be sent to the output.
void TstMatrixScreen::backgroundAndModes()
{
    QVERIFY(storeSource({"abc"}));
    auto s = screen(53, 1);
    SourceInfo source = picked("abc");
    QVERIFY(s->openWindow(source, QRect(0, 0, 960, 540), nullptr, 0));
    sent();
    const QString dir = GlobalData::getInstance()->m_userDataDir;
    QImage picture(16, 9, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir + "/bg.png"));
    // Put where "../../../outside.png" leads from the user data folder. The file really exists, so
    // a background that stays empty means the name was refused and not that nothing was found.
    QVERIFY(picture.save(m_db->dir().filePath("outside.png")));

    s->onSetBackGround("pic/bg.png", "bg.png");
    QVERIFY(!s->background().isNull());
    // This point lies below the window, which ends at row 134, so the background shows there.
    QCOMPARE(s->grab().toImage().pixelColor(240, 200), QColor(Qt::red));
    // A name that leaves the user data folder loads nothing.
    s->onSetBackGround("pic/outside.png", "../../../outside.png");
    // A refused name also removes the picture set before; the old one is not kept.
    QVERIFY(s->background().isNull());
    s->onSetBackGround("pic/bg.png", "bg.png");
    s->onClearBackground();
    QVERIFY(s->background().isNull());
    QCOMPARE(fieldText(s->outputInfo().pic_path), QString());

    // The windows follow the output's KVM mode; both modes are stored.
    QVERIFY(!s->window(0)->isKvmMode());
    s->onOpenWindowKvmModeChange(1);
    QVERIFY(s->window(0)->isKvmMode());
    // The row starts with audio mode 1, so the 0 read back further down can only come from
    // onAudioModeChange().
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_outputs (wall_id, ip, audio_mode, kvm_mode) VALUES (?1, ?2, 1, 0)",
                       {kMatrix, kOutput}));
    s->onAudioModeChange(0);
    s->onOpenWindowKvmModeChange(0);
    QCOMPARE(m_db->rows("SELECT audio_mode, kvm_mode FROM dp_matrix_outputs WHERE wall_id = ?1", {kMatrix}),
             (QList<QStringList>{{"0", "0"}}));
    QVERIFY(!s->window(0)->isKvmMode());
    QVERIFY(sent().isEmpty());
}

// QTEST_MAIN supplies a main() with the QApplication the widgets need. The test class is declared
// in a .cpp file, so the code moc generates for it has to be included at the end, after the
// declaration.
QTEST_MAIN(TstMatrixScreen)
#include "tst_matrixscreen.moc"
