/*
 * Builds real pages from page-file JSON, operates their video and presentation controls, and
 * checks the exact datagrams that reach fake devices on loopback addresses. A test writes the page
 * file, sets the selected window through a lookup callback, acts on an element, and waits for a
 * marker datagram or an expected state before it compares. Notifier texts and wall commands are
 * recorded too, so that silence can be checked as well as output. Creators, stream state, screen
 * geometry and global settings are shared by the whole process, so init() sets them before each
 * test row and cleanup() clears what the pages depend on.
 */
#include <QtTest>

#include <QLabel>

#include <cstring>
#include <memory>

#include "app/featurebutton.h"
#include "app/filepageturnbutton.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/videobutton.h"
#include "app/videoprogress.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/panelbuttoncreators.h"
#include "panel/elements/videofileelementcreators.h"
#include "panel/elements/wallelementcreators.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingsyncmanager.h"
#include "tests/support/recordingwallpage.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "video/pushstreammanager.h"
#include "walleditor/kvminputpacket.h"

namespace {

constexpr int kPlace = 5;
const QHostAddress kEncoder(QStringLiteral("127.0.0.2"));
const QHostAddress kServer(QStringLiteral("127.0.0.3"));
// The port here must match the one given to startDevice() for the file server; with a different
// number the commands would miss the fake.
const QString kFile = QStringLiteral("stcpm://127.0.0.3:19728/a.mp4");

// The selected window as the test sets it; "nowall" stands for a page that
// has no current wall.
struct Selection
{
    // The rows fill this struct by position (wall, id, type, url), so a reordered field changes
    // the meaning of every row. An empty id stands for "no window selected", and type 1 is the
    // value the encoder rows use.
    bool wall = true;
    QByteArray id;
    int type = 5;
    QByteArray url;
};

} // namespace

// The macro has to stand at global scope, which is why the unnamed namespace is closed before it
// and opened again after it. QTest::addColumn and QFETCH need the registration to carry a
// Selection through the data table.
Q_DECLARE_METATYPE(Selection)

namespace {

// Turns a Selection into the fixed-size record the page works with. Everything is zeroed first so
// that fields not set here hold no leftovers, and qstrncpy cuts an overlong text and still
// terminates it. The IP is that of kEncoder, so a key packet sent to the window's own address
// reaches the encoder fake.
SourceInfo sourceOf(const Selection &s)
{
    SourceInfo info;
    std::memset(&info, 0, sizeof info);
    qstrncpy(info.id, s.id.constData(), sizeof info.id);
    info.type = s.type;
    qstrncpy(info.ip, "127.0.0.2", sizeof info.ip);
    qstrncpy(info.media_url, s.url.constData(), sizeof info.media_url);
    return info;
}

// Puts the given elements after a 1920x1080 page entry. The fragment may hold several objects
// separated by commas but must not be empty, since a comma is already written before it.
QByteArray pageText(const QByteArray &controls)
{
    return "{\"Control\": [{\"type\": \"Page\", \"w\": 1920, \"h\": 1080}, " + controls + "]}";
}

// Builds the server's answer as it goes over the wire. The time is in seconds, the total in
// microseconds: 120000000 comes out as a bar of 120. The total is a double because two hours,
// 7200000000, would overflow an int.
QByteArray infoReply(int status, int time, double total, const QString &url)
{
    const QJsonObject o{{QStringLiteral("cmd"), QStringLiteral("getstreaminfo")},
                        {QStringLiteral("status"), status},
                        {QStringLiteral("time"), time},
                        {QStringLiteral("totaltime"), total},
                        {QStringLiteral("url"), url}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Sends a known datagram after the action: when it has arrived, anything
// the action sent before it has too.
void fence(PageWidget *page, FakeJsonDevice &device)
{
    const auto markers = [&device] { return device.commands().count(QStringLiteral("marker")); };
    const int before = markers();
    const QJsonObject marker{{QStringLiteral("cmd"), QStringLiteral("marker")}};
    page->sendJsonToNode(device.ip(), device.property("port").toInt(), marker);
    QTRY_COMPARE(markers(), before + 1);
}

// Returns the raw data in order of arrival, without the datagrams fence() added. Key packets are
// kept as they are, since only the marker command is filtered. The list covers the device's whole
// life, so a second check in the same test sees the earlier datagrams again.
QList<QByteArray> withoutMarker(const FakeJsonDevice &device)
{
    QList<QByteArray> out;
    for (const FakeJsonDevice::Datagram &d : device.received()) {
        if (d.command() != QLatin1String("marker"))
            out << d.data;
    }
    return out;
}

} // namespace

// QtTest runs a slot once for each row of the slot with the same name plus "_data", and wraps each
// of those runs in init() and cleanup(). The fakes held as members are therefore new for every
// row, while devices and pages belong to the test function that makes them.
class TstVideoFileElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void elementsAsThePageFileSays();
    void pageTurn_data();
    void pageTurn();
    void videoButton_data();
    void videoButton();
    void seekOnlyByTheOperator();
    void streamInformation();
    void askedWhenTheWallReportsItsNode();

private:
    PageWidget *makePage(const QByteArray &controls);
    void select(PageWidget *page, const Selection &s);
    std::unique_ptr<FakeJsonDevice> startDevice(const QHostAddress &address, quint16 port);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<RecordingSyncManager> m_sync;
};

void TstVideoFileElements::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// Brings the shared state to a known point. The recorders are installed before a test can build a
// page, and the database comes first because makePage() writes into its directory.
void TstVideoFileElements::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_sync.reset(new RecordingSyncManager);
    m_sync->install();
    UIData::getInstance()->m_languageIndex = 2;
    // pageTurn() expects this address in the sender field of the key packets.
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("127.0.0.1");
    // The height is deliberately not the 1080 of the page file, so vertical scaling shows in the
    // geometry: 50 * 1040 / 1080 is about 48, while widths stay as written.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1040));
    // Cleared first so that just the three sets installed below are known to the page, whatever an
    // earlier test left behind.
    PageWidget::creators().clear();
    WallElementCreators::install(PageWidget::creators());
    PanelButtonCreators::install(PageWidget::creators());
    VideoFileElementCreators::install(PageWidget::creators());
    // The stream manager is a singleton and would carry the last test's stream over; the -1 values
    // and the empty URL replace it. cleanup() does the same.
    PushStreamManager::getInstance()->onGetStreamInfo(-1, -1, -1, QString());
}

void TstVideoFileElements::cleanup()
{
    PageWidget::creators().clear();
    // Feature actions are stored for the class and not for one page, so they outlive the page that
    // used them. 15 and 16 are the feature types of the back and forward buttons in the last test.
    for (int type : {15, 16})
        PageWidget::setFeatureAction(type, nullptr);
    PageScreen::instance()->setAvailableGeometry(QRect());
    PushStreamManager::getInstance()->onGetStreamInfo(-1, -1, -1, QString());
    // Taken down in the reverse order of init(), the database last.
    m_sync.reset();
    m_notifier.reset();
    m_db.reset();
}

// Writes the elements to a page file and loads a page from it. The caller owns the result, which
// has no parent, and gets nullptr if the file can't be written. Each call overwrites the same
// file.
PageWidget *TstVideoFileElements::makePage(const QByteArray &controls)
{
    const QString relative = QStringLiteral("Resources/data/Project/config/en/video.json");
    if (!m_db->dir().writeFile(relative, pageText(controls)))
        return nullptr;
    return new PageWidget(kPlace, 1, m_db->dir().filePath(relative));
}

// Replaces the page's source lookup. The lambda holds its own copy of the selection, so callers
// may pass a temporary. With wall set to false the record is still filled in, but the return value
// reports that there is no current wall.
void TstVideoFileElements::select(PageWidget *page, const Selection &s)
{
    page->setCurrentSourceLookup([s](SourceInfo *out) {
        *out = sourceOf(s);
        return s.wall;
    });
}

// Starts a fake on a fixed address and port. A failed start is only logged and the device is
// returned all the same; the test then shows it when a wait for a datagram runs out.
std::unique_ptr<FakeJsonDevice> TstVideoFileElements::startDevice(const QHostAddress &address, quint16 port)
{
    auto device = std::make_unique<FakeJsonDevice>(address, port);
    // Stored for fence(), which sends its marker to this port.
    device->setProperty("port", int(port));
    QString error;
    if (!device->start(&error))
        qWarning() << error;
    return device;
}

void TstVideoFileElements::elementsAsThePageFileSays()
{
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "FilePageTurnButton", "name": "next", "x": 0, "y": 0, "w": 100, "h": 50, "turn_direction": 1},
           {"type": "VideoButton", "name": "play", "x": 100, "y": 0, "w": 100, "h": 50, "text": "播放",
            "off_text": "暂停", "normalBkColor": "#112233", "pressBkColor": "#445566", "normalColor": "#ffffff"},
           {"type": "VideoProgress", "name": "bar", "x": 0, "y": 100, "w": 960, "h": 40, "min": 10, "max": 20,
            "label_w": 80, "label_h": 20, "thumb_w": 30, "thumb_press_w": 10})"));
    auto *turn = page->findChild<FilePageTurnButton *>(QStringLiteral("next"));
    auto *play = page->findChild<VideoButton *>(QStringLiteral("play"));
    auto *bar = page->findChild<VideoProgress *>(QStringLiteral("bar"));
    QVERIFY(turn && play && bar);
    QCOMPARE(turn->m_turnDirection, 1);
    // Scaled to the 1040 pixels set in init(): the height 50 becomes 48.
    QCOMPARE(turn->geometry(), QRect(0, 0, 100, 48));
    // Starts paused: the off caption in the on-state background colour.
    QCOMPARE(play->status(), 0);
    QCOMPARE(play->currentText(), QStringLiteral("暂停"));
    QCOMPARE(play->currentTextColor(), QStringLiteral("#112233"));
    // The length is the server's: "min" and "max" are not taken.
    QCOMPARE(bar->m_minimum, 0);
    QCOMPARE(bar->m_maximum, 100);
    // The expected press width is the 30 of "thumb_w", although the page file gives 10 as
    // "thumb_press_w".
    QCOMPARE(bar->m_thumbPressWidth, 30);
    // The label keeps its size from the page file; scaled like the button above, its height would
    // be 19.
    QCOMPARE(bar->timeLabel()->size(), QSize(80, 20));
    QCOMPARE(page->elementList().size(), 3);
}

// "keys" lists code and state for each expected packet in turn, so 106, 1, 106, 0 means two
// packets: key 106 with state 1, then with state 0. "commands" holds the exact JSON text, whose
// members QJsonObject keeps sorted by name. A row with neither and no message expects the click to
// do nothing at all.
void TstVideoFileElements::pageTurn_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<QByteArray>>("commands");
    const QByteArray forward = R"("turn_direction": 1)";
    const QByteArray deck = "ppt://127.0.0.3/deck";
    QTest::newRow("encoder, forward") << forward << Selection{true, "e", 1, "rtsp://127.0.0.2/x"} << QString()
                                      << QList<int>{106, 1, 106, 0} << QList<QByteArray>();
    QTest::newRow("encoder, no direction turns back") << QByteArray() << Selection{true, "e", 1, ""} << QString()
                                                      << QList<int>{105, 1, 105, 0} << QList<QByteArray>();
    QTest::newRow("presentation, forward")
        << forward << Selection{true, "p", 5, deck} << QString() << QList<int>()
        << QList<QByteArray>{R"({"cmd":"seekstream","time":1,"url":"ppt://127.0.0.3/deck"})"};
    QTest::newRow("presentation, direction 2 turns back")
        << QByteArray(R"("turn_direction": 2)") << Selection{true, "p", 5, deck} << QString() << QList<int>()
        << QList<QByteArray>{R"({"cmd":"seekstream","time":0,"url":"ppt://127.0.0.3/deck"})"};
    QTest::newRow("capital P, silent") << forward << Selection{true, "p", 5, "Ppt://x"} << QString() << QList<int>()
                                       << QList<QByteArray>();
    // The command goes to the port after the one in the URL, and 65535 has none after it, so
    // nothing is sent.
    QTest::newRow("last port, silent") << forward << Selection{true, "p", 5, "ppt://127.0.0.3:65535/d"} << QString()
                                       << QList<int>() << QList<QByteArray>();
    QTest::newRow("no window") << forward << Selection{true, "", 5, deck} << "请选择的PPT窗口" << QList<int>()
                               << QList<QByteArray>();
    QTest::newRow("another source") << forward << Selection{true, "c", 5, "rtsp://127.0.0.3/live"}
                                    << "选择的窗口不是PPT" << QList<int>() << QList<QByteArray>();
    QTest::newRow("no wall") << forward << Selection{false, "p", 5, deck} << "大屏不存在" << QList<int>()
                             << QList<QByteArray>();
}

void TstVideoFileElements::pageTurn()
{
    QFETCH(QByteArray, button);
    QFETCH(Selection, selection);
    QFETCH(QList<int>, keys);
    QFETCH(QList<QByteArray>, commands);
    std::unique_ptr<FakeJsonDevice> encoder = startDevice(kEncoder, KvmMsg::kPort);
    // The URL of the deck names no port, and such commands arrive at 9641. Both fakes run in every
    // row, so a command that goes to the wrong kind of device is noticed too.
    std::unique_ptr<FakeJsonDevice> presentation = startDevice(kServer, 9641);
    QByteArray element = R"({"type": "FilePageTurnButton", "name": "turn", "x": 0, "y": 0, "w": 100, "h": 50)";
    // Without the extra text the element has no "turn_direction" at all, which is the case the "no
    // direction" row needs.
    if (!button.isEmpty())
        element += ", " + button;
    std::unique_ptr<PageWidget> page(makePage(element + "}"));
    select(page.get(), selection);
    page->findChild<FilePageTurnButton *>(QStringLiteral("turn"))->click();

    // Both devices are fenced before any comparison, since the rows also check that one of them
    // received nothing.
    fence(page.get(), *encoder);
    fence(page.get(), *presentation);
    QFETCH(QString, message);
    QCOMPARE(m_notifier->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(withoutMarker(*presentation), commands);
    QList<int> sent;
    for (const QByteArray &packet : withoutMarker(*encoder)) {
        QCOMPARE(packet.size(), KvmMsg::kPacketSize);
        // Constructing from a char pointer reads up to the first zero byte, so this also checks
        // that the address field is terminated inside the packet.
        QCOMPARE(QByteArray(packet.constData() + KvmMsg::kTargetOffset), QByteArray("127.0.0.2"));
        QCOMPARE(QByteArray(packet.constData() + KvmMsg::kSenderOffset), QByteArray("127.0.0.1"));
        sent << quint8(packet.at(KvmMsg::kKeyCodeOffset)) << quint8(packet.at(KvmMsg::kKeyStateOffset));
    }
    QCOMPARE(sent, keys);
}

// "startStatus" is what the button shows before the click. From 1 the click sends pausestream and
// leaves 0; from 0 it sends resumestream and leaves 1. In the rows without a command,
// "statusAfter" equals "startStatus".
void TstVideoFileElements::videoButton_data()
{
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<int>("startStatus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("statusAfter");
    const QByteArray file = kFile.toUtf8();
    QTest::newRow("pause") << Selection{true, "f", 5, file} << 1 << QString()
                           << QByteArray(R"({"cmd":"pausestream","url":"stcpm://127.0.0.3:19728/a.mp4"})") << 0;
    QTest::newRow("resume") << Selection{true, "f", 5, file} << 0 << QString()
                            << QByteArray(R"({"cmd":"resumestream","url":"stcpm://127.0.0.3:19728/a.mp4"})") << 1;
    QTest::newRow("no window") << Selection{true, "", 5, file} << 1 << "请选择的视频文件窗口" << QByteArray() << 1;
    QTest::newRow("not a pushed file") << Selection{true, "c", 5, "rtsp://127.0.0.3/live"} << 0
                                       << "选择的窗口不是视频文件" << QByteArray() << 0;
    QTest::newRow("no wall") << Selection{false, "f", 5, file} << 1 << "大屏不存在" << QByteArray() << 1;
    // The URL counts as a pushed file, so there is no message, but without a host and with port 0
    // there is nowhere to send to.
    QTest::newRow("no server, silent") << Selection{true, "f", 5, "stcpm://:0/a"} << 1 << QString() << QByteArray()
                                       << 1;
}

void TstVideoFileElements::videoButton()
{
    QFETCH(Selection, selection);
    QFETCH(int, startStatus);
    QFETCH(QByteArray, command);
    std::unique_ptr<FakeJsonDevice> server = startDevice(kServer, 19728);
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "VideoButton", "name": "play", "x": 0, "y": 0, "w": 100, "h": 50},
           {"type": "VideoProgress", "name": "bar", "x": 0, "y": 100, "w": 960, "h": 40})"));
    select(page.get(), selection);
    auto *play = page->findChild<VideoButton *>(QStringLiteral("play"));
    play->setStatus(startStatus);
    // Created after setStatus(), so that it records just the signals caused by the click.
    QSignalSpy status(page.get(), &PageWidget::signalGetVideoStatus);
    play->click();

    // Nothing sent: the button shows again what it showed.
    QTEST(play->status(), "statusAfter");
    fence(page.get(), *server);
    QFETCH(QString, message);
    QCOMPARE(m_notifier->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(withoutMarker(*server), command.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{command});
    if (command.isEmpty()) {
        QVERIFY(status.isEmpty());
        QVERIFY(m_sync->wallCommands.isEmpty());
        return;
    }
    QCOMPARE(status.size(), 1);
    // The signal carries the new status, the opposite of the one before the click.
    QCOMPARE(status.first().first().toInt(), 1 - startStatus);
    // Other clients are told through the wall commands. This page has no wall element, hence the
    // wall id -1, wall type 0 and empty output address.
    const QJsonObject announced{{QStringLiteral("cmd"), QStringLiteral("updatevideostatus")},
                                {QStringLiteral("wallid"), -1},
                                {QStringLiteral("walltype"), 0},
                                {QStringLiteral("outputip"), QString()}};
    QCOMPARE(m_sync->wallCommands, QList<QJsonObject>{announced});
}

void TstVideoFileElements::seekOnlyByTheOperator()
{
    std::unique_ptr<FakeJsonDevice> server = startDevice(kServer, 19728);
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "VideoProgress", "name": "bar", "x": 0, "y": 100, "w": 960, "h": 40})"));
    select(page.get(), Selection{true, "f", 5, kFile.toUtf8()});
    auto *bar = page->findChild<VideoProgress *>(QStringLiteral("bar"));
    // What the server reports, and the clock, move the bar without a seek.
    page->onGetStreamInfo(kFile, 1, 120, 10);
    QCOMPARE(bar->currentSecond(), 10);
    bar->onTimeOut();
    QCOMPARE(bar->currentSecond(), 11);
    // Stands for the operator's drag. The single seek found after the fence also proves that the
    // two moves above sent nothing, as their datagrams would have come first.
    bar->setValue(30);

    fence(page.get(), *server);
    const QList<QByteArray> seek{R"({"cmd":"seekstream","time":30,"url":"stcpm://127.0.0.3:19728/a.mp4"})"};
    QCOMPARE(withoutMarker(*server), seek);
    QCOMPARE(m_sync->wallCommands.size(), 1);
    QCOMPARE(m_sync->wallCommands.first().value(QStringLiteral("cmd")).toString(),
             QStringLiteral("updatevideostatus"));

    // Another window: the drag sends nothing, and says nothing.
    select(page.get(), Selection{true, "c", 5, "rtsp://127.0.0.3/live"});
    bar->setValue(40);
    fence(page.get(), *server);
    // The device's list still holds the seek from before, so a size of 1 means that nothing was
    // added.
    QCOMPARE(withoutMarker(*server).size(), 1);
    QVERIFY(m_notifier->texts().isEmpty());
}

void TstVideoFileElements::streamInformation()
{
    PushStreamManager *streams = PushStreamManager::getInstance();
    std::unique_ptr<FakeJsonDevice> server = startDevice(kServer, 19728);
    QByteArray reply = infoReply(1, 10, 120000000, kFile);
    // The responder refers to the variable, so assigning a new value to reply changes what the
    // server answers from then on. Other commands, such as the marker, get no answer.
    server->setResponder([&reply](const FakeJsonDevice::Datagram &d) {
        return d.command() == QLatin1String("getstreaminfo") ? QList<QByteArray>{reply} : QList<QByteArray>();
    });
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "VideoButton", "name": "play", "x": 0, "y": 0, "w": 100, "h": 50},
           {"type": "VideoProgress", "name": "bar", "x": 0, "y": 100, "w": 960, "h": 40})"));
    // The label's isVisible() can only be true once the page itself is shown.
    page->show();
    select(page.get(), Selection{true, "f", 5, kFile.toUtf8()});
    auto *play = page->findChild<VideoButton *>(QStringLiteral("play"));
    auto *bar = page->findChild<VideoProgress *>(QStringLiteral("bar"));

    // What the elements show the moment the answer is applied (the clock
    // may tick right after).
    QStringList shown;
    QObject::connect(page.get(), &PageWidget::signalGetVideoData, bar, [&] {
        shown << QStringLiteral("%1 %2..%3 at %4 %5")
                     .arg(play->status())
                     .arg(bar->m_minimum)
                     .arg(bar->m_maximum)
                     .arg(bar->currentSecond())
                     .arg(bar->timeLabel()->text());
    });
    page->slotOnVideoGetInfo();
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), QStringLiteral("1 0..120 at 10 00:00:10"));
    QCOMPARE(server->commands(), QStringList{QStringLiteral("getstreaminfo")});
    QVERIFY(bar->timeLabel()->isVisible());
    // The clock runs while the file plays.
    QTRY_VERIFY(bar->currentSecond() >= 11);
    // Allows 10 to 19 seconds, because the clock goes on ticking between the two checks.
    QVERIFY(bar->timeLabel()->text().startsWith(QLatin1String("00:00:1")));

    // Two hours do not fit 32 bits of microseconds.
    reply = infoReply(0, 5, 7200000000.0, kFile);
    page->slotOnVideoGetInfo();
    QTRY_COMPARE(bar->m_maximum, 7200);
    QCOMPARE(play->status(), 0);
    // With status 0 the clock stands still, so the position can be compared exactly.
    QCOMPARE(bar->currentSecond(), 5);
    QCOMPARE(bar->timeLabel()->text(), QStringLiteral("00:00:05"));

    // Replies about another file, or from another host, are dropped.
    streams->onReturnData(QStringLiteral("127.0.0.3"), infoReply(1, 1, 9000000, QStringLiteral("stcpm://127.0.0.3:19728/b")));
    streams->onReturnData(QStringLiteral("127.0.0.4"), infoReply(1, 1, 9000000, kFile));
    QCOMPARE(bar->m_maximum, 7200);
    QCOMPARE(play->status(), 0);

    // A length of 0 clears both, even for a pushed file.
    reply = infoReply(1, 3, 0, kFile);
    page->slotOnVideoGetInfo();
    QTRY_COMPARE(bar->totalSeconds(), 0);
    QCOMPARE(play->status(), 0);
    QCOMPARE(bar->currentSecond(), 0);
    QVERIFY(!bar->timeLabel()->isVisible());
    QVERIFY(!bar->isCounting());

    // A peer that paused or sought makes the page ask again.
    reply = infoReply(1, 20, 60000000, kFile);
    // Compared with the count so far, since earlier queries to this server are included in it.
    const int asked = server->count();
    QJsonObject peer{{QStringLiteral("cmd"), QStringLiteral("updatevideostatus")}};
    emit m_sync->signalVideoStatusProcess(peer);
    QTRY_COMPARE(server->count(), asked + 1);
    QTRY_COMPARE(bar->m_maximum, 60);
    QCOMPARE(play->status(), 1);

    // A window that shows no pushed file is reported at once and clears.
    streams->onGetStreamInfo(1, 1, 3, QStringLiteral("rtsp://127.0.0.3/live"));
    QCOMPARE(play->status(), 0);
    QCOMPARE(bar->totalSeconds(), 0);
    QVERIFY(!bar->isCounting());
}

// Covers the path that starts at the wall: no test code asks for the stream information here, the
// page does so once the wall reports its node. The same page then turns slides through feature
// buttons instead of a FilePageTurnButton.
void TstVideoFileElements::askedWhenTheWallReportsItsNode()
{
    std::unique_ptr<FakeJsonDevice> server = startDevice(kServer, 19728);
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "VirWall", "name": "wall", "x": 0, "y": 0, "w": 960, "h": 540},
           {"type": "FeatureButton", "name": "back", "x": 0, "y": 600, "w": 100, "h": 50, "feature_type": 15},
           {"type": "FeatureButton", "name": "forward", "x": 100, "y": 600, "w": 100, "h": 50, "feature_type": 16})"));
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    QVERIFY(stack);

    // Before the wall has reported, the features have no wall to act on.
    page->findChild<FeatureButton *>(QStringLiteral("forward"))->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{QStringLiteral("大屏不存在")});

    auto *wall = new RecordingWallPage(1, 9);
    stack->addWallPage(wall, QString());
    // The ids are those of the wall page just added, so it becomes the page's current wall.
    page->slotOnWallChange(1, 9);
    select(page.get(), Selection{true, "f", 5, kFile.toUtf8()});
    wall->reportNode(QString(), 53);
    QTRY_COMPARE(server->commands(), QStringList{QStringLiteral("getstreaminfo")});

    // A second fake on the server's address: presentations are controlled on another port than
    // pushed files.
    std::unique_ptr<FakeJsonDevice> presentation = startDevice(kServer, 9641);
    select(page.get(), Selection{true, "p", 5, "ppt://127.0.0.3/deck"});
    page->findChild<FeatureButton *>(QStringLiteral("forward"))->click();
    page->findChild<FeatureButton *>(QStringLiteral("back"))->click();
    QTRY_COMPARE(presentation->count(), 2);
    const QList<QByteArray> turns{R"({"cmd":"seekstream","time":1,"url":"ppt://127.0.0.3/deck"})",
                                  R"({"cmd":"seekstream","time":0,"url":"ppt://127.0.0.3/deck"})"};
    QCOMPARE(presentation->texts(), turns);
    // Still the one message from before the wall existed; the two turns added none.
    QCOMPARE(m_notifier->texts().size(), 1);
}

// Widgets need a QApplication, which this macro creates. The moc file has to be included because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstVideoFileElements)
#include "tst_videofileelements.moc"
