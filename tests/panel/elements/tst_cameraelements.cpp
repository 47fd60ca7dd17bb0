#include <QtTest>

#include <cstring>
#include <memory>

#include "app/featurebutton.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "db/recordfield.h"
#include "panel/elements/cameraelementcreators.h"
#include "panel/elements/kvmbutton.h"
#include "panel/elements/mousekeybutton.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/elements/panelbuttoncreators.h"
#include "panel/elements/ptzbutton.h"
#include "panel/elements/wallelementcreators.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "sources/onvifclient.h"
#include "sources/onvifptzrequest.h"
#include "tests/support/datagramrecorder.h"
#include "tests/support/fakeonvifcamera.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingvideosink.h"
#include "tests/support/recordingwallpage.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/wallfixture.h"
#include "video/videoclientmanager.h"
#include "walleditor/kvminputpacket.h"
#include "walleditor/kvmpreviewframe.h"
#include "walleditor/screen.h"

using SQLiteDB::setField;

namespace {

constexpr int kPlace = 5;
constexpr int kUser = 3;
const char kCameraUrl[] = "rtsp://admin:secret@127.0.0.45:554/main";

QByteArray pageText(const QByteArray &controls)
{
    return "{\"Control\": [{\"type\": \"Page\", \"w\": 1920, \"h\": 1080}, " + controls + "]}";
}

SourceInfo sourceOf(const char *id, int type, const char *ip, const char *url)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    setField(s.id, id);
    setField(s.ip, ip);
    setField(s.media_url, url);
    s.type = type;
    return s;
}

SourceInfo camera(const char *id = "cam1", const char *url = kCameraUrl)
{
    return sourceOf(id, 2, "127.0.0.45", url);
}

SourceInfo noSource()
{
    return sourceOf("", 0, "", "");
}

// A PTZ request as the camera client reads it.
struct Ptz
{
    QString id;
    QString url;
    int code = -1;
    float speed = -1;
    int preset = -1;
};

Ptz readPtz(const ReqMsg &msg)
{
    Ptz p;
    if (msg.type != OnvifClient::Ptz || msg.data.size() != int(sizeof(OnvifPtzRequest)))
        return p;
    OnvifPtzRequest r;
    std::memcpy(&r, msg.data.constData(), sizeof r);
    p.id = QString::fromUtf8(r.sourceId, int(strnlen(r.sourceId, sizeof r.sourceId)));
    p.url = QString::fromUtf8(r.url, int(strnlen(r.url, sizeof r.url)));
    p.code = r.code;
    p.speed = r.speed;
    p.preset = r.preset;
    return p;
}

// The page's handlers run queued after a click, and their messages one
// turn later.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QByteArray ptzButton(const QByteArray &keys)
{
    return R"({"type": "PtzButton", "name": "ptz", "x": 0, "y": 0, "w": 200, "h": 100)" +
           (keys.isEmpty() ? QByteArray() : ", " + keys) + "}";
}

} // namespace

// The PTZ, KVM and key-combination elements of a page against the selected
// window of the shown wall (a stand-in unless a test builds a wall) and the
// source last clicked in a source list.
class TstCameraElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ptzPressAndRelease_data();
    void ptzPressAndRelease();
    void ptzRefusals_data();
    void ptzRefusals();
    void ptzReleaseStopsTheCameraOfItsPress();
    void ptzReachesTheCamera();
    void ptzTakesTheSelectedWindowOfTheWall();

    void kvmRefusals_data();
    void kvmRefusals();
    void kvmPreviewOneAtATime();
    void kvmOfTheClickedSource_data();
    void kvmOfTheClickedSource();
    void windowKvmModeReachesTheWall();

    void keyCombinations_data();
    void keyCombinations();
    void keyCombinationRefusals();

private:
    PageWidget *makePage(const QByteArray &controls);
    // The stand-in wall: its selected window shows m_window; without it the
    // page shows no wall.
    void standInWall(PageWidget &page);
    // Presses and releases the button as a pointer does, and lets the
    // page's queued handlers run.
    void press(QWidget *button);
    void release(QWidget *button);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    QList<ReqMsg> m_posted;
    bool m_hasWall = true;
    SourceInfo m_window{};
};

void TstCameraElements::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstCameraElements::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    UIData::getInstance()->m_currentUserId = kUser;
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    GlobalData::getInstance()->m_localCommIp.clear();
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1080));
    PageWidget::creators().clear();
    CameraElementCreators::install(PageWidget::creators());
    m_posted.clear();
    PageWidget::setPtzPoster([this](const ReqMsg &msg) { m_posted << msg; });
    m_hasWall = true;
    m_window = camera();
}

void TstCameraElements::cleanup()
{
    PageWidget::setPtzPoster(nullptr);
    PageWidget::creators().clear();
    PageScreen::instance()->setAvailableGeometry(QRect());
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
    QVERIFY(VideoClientManager::getInstance()->shutdown());
    m_notifier.reset();
    m_db.reset();
}

PageWidget *TstCameraElements::makePage(const QByteArray &controls)
{
    const QString relative = QStringLiteral("Resources/data/Project/config/en/main.json");
    if (!m_db->dir().writeFile(relative, pageText(controls)))
        return nullptr;
    auto *page = new PageWidget(kPlace, 1, m_db->dir().filePath(relative));
    page->show();
    return page;
}

void TstCameraElements::standInWall(PageWidget &page)
{
    page.setCurrentSourceLookup([this](SourceInfo *source) {
        if (!m_hasWall)
            return false;
        *source = m_window;
        return true;
    });
}

void TstCameraElements::press(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton);
    settle();
}

void TstCameraElements::release(QWidget *button)
{
    QTest::mouseRelease(button, Qt::LeftButton);
    settle();
}

void TstCameraElements::ptzPressAndRelease_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("speed");
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("stop"); // -1: the release sends nothing
    QTest::newRow("defaults: home at 0.1") << QByteArray() << 0 << 0.1f << 1 << -1;
    QTest::newRow("up, speed above ten") << QByteArray(R"("control": 1, "speed": 15)") << 1 << 1.0f << 1 << 5;
    QTest::newRow("right, negative speed") << QByteArray(R"("control": 4, "speed": -3)") << 4 << 0.0f << 1 << 5;
    QTest::newRow("up-left") << QByteArray(R"("control": 10, "speed": 5)") << 10 << 0.5f << 1 << 5;
    QTest::newRow("focus near") << QByteArray(R"("control": 14)") << 14 << 0.1f << 1 << 5;
    QTest::newRow("iris close") << QByteArray(R"("control": 17)") << 17 << 0.1f << 1 << 5;
    QTest::newRow("zoom in") << QByteArray(R"("control": 6)") << 6 << 0.1f << 1 << 18;
    QTest::newRow("zoom out") << QByteArray(R"("control": 7)") << 7 << 0.1f << 1 << 18;
    QTest::newRow("store preset 3") << QByteArray(R"("control": 8, "preset": 3)") << 8 << 0.1f << 3 << -1;
    QTest::newRow("preset low byte") << QByteArray(R"("control": 9, "preset": 259)") << 9 << 0.1f << 3 << -1;
    QTest::newRow("stop") << QByteArray(R"("control": 5)") << 5 << 0.1f << 1 << -1;
    QTest::newRow("stop zoom") << QByteArray(R"("control": 18)") << 18 << 0.1f << 1 << -1;
}

void TstCameraElements::ptzPressAndRelease()
{
    QFETCH(QByteArray, keys);
    QFETCH(int, code);
    QFETCH(float, speed);
    QFETCH(int, preset);
    QFETCH(int, stop);
    std::unique_ptr<PageWidget> page(makePage(ptzButton(keys)));
    standInWall(*page);
    auto *button = page->findChild<PtzButton *>(QStringLiteral("ptz"));
    QVERIFY(button);

    press(button);
    QCOMPARE(m_posted.size(), 1);
    const Ptz p = readPtz(m_posted.at(0));
    QCOMPARE(p.id, QStringLiteral("cam1"));
    QCOMPARE(p.url, QString::fromLatin1(kCameraUrl));
    QCOMPARE(p.code, code);
    QCOMPARE(p.speed, speed);
    QCOMPARE(p.preset, preset);

    release(button);
    QCOMPARE(m_posted.size(), stop < 0 ? 1 : 2);
    if (stop >= 0) {
        const Ptz s = readPtz(m_posted.at(1));
        QCOMPARE(s.id, QStringLiteral("cam1"));
        QCOMPARE(s.url, QString::fromLatin1(kCameraUrl));
        QCOMPARE(s.code, stop);
        QCOMPARE(s.speed, 0.0f);
        QCOMPARE(s.preset, 0);
    }
    QVERIFY(m_notifier->texts().isEmpty());
}

void TstCameraElements::ptzRefusals_data()
{
    QTest::addColumn<int>("classify");
    QTest::addColumn<bool>("hasWall");
    QTest::addColumn<SourceInfo>("window");
    QTest::addColumn<SourceInfo>("clicked");
    QTest::addColumn<QString>("message"); // empty: the press is sent
    const SourceInfo encoder = sourceOf("enc", 1, "127.0.0.9", "udp://127.0.0.9:9705/channel=1");
    QTest::newRow("no wall") << 0 << false << camera() << camera() << "大屏不存在";
    QTest::newRow("no window") << 0 << true << noSource() << camera() << "请选择的摄像头窗口";
    QTest::newRow("window is an encoder") << 0 << true << encoder << camera() << "选择的窗口不是摄像头";
    QTest::newRow("scheme in capitals") << 0 << true << camera("cam1", "RTSP://127.0.0.45/main") << camera()
                                        << "选择的窗口不是摄像头";
    QTest::newRow("nothing clicked") << 1 << true << camera() << noSource() << "请选择的摄像头信号";
    QTest::newRow("clicked an encoder") << 1 << true << camera() << encoder << "选择的信号不是摄像头";
    QTest::newRow("clicked camera, no wall needed") << 1 << false << noSource() << camera() << "";
}

void TstCameraElements::ptzRefusals()
{
    QFETCH(int, classify);
    QFETCH(bool, hasWall);
    QFETCH(SourceInfo, window);
    QFETCH(SourceInfo, clicked);
    QFETCH(QString, message);
    std::unique_ptr<PageWidget> page(
        makePage(ptzButton("\"control\": 1, \"ctrl_classify\": " + QByteArray::number(classify))));
    standInWall(*page);
    m_hasWall = hasWall;
    m_window = window;
    UIData::getInstance()->m_selectedSource = clicked;
    auto *button = page->findChild<PtzButton *>(QStringLiteral("ptz"));
    QVERIFY(button);

    press(button);
    release(button);
    if (message.isEmpty()) {
        QCOMPARE(m_posted.size(), 2);
        QCOMPARE(readPtz(m_posted.at(0)).code, 1);
        QCOMPARE(readPtz(m_posted.at(1)).code, 5);
        QCOMPARE(readPtz(m_posted.at(1)).id, QStringLiteral("cam1"));
        QVERIFY(m_notifier->texts().isEmpty());
    } else {
        // One message for the press; the release shows and sends nothing.
        QCOMPARE(m_notifier->texts(), QStringList{message});
        QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
        QVERIFY(m_posted.isEmpty());
    }
}

void TstCameraElements::ptzReleaseStopsTheCameraOfItsPress()
{
    std::unique_ptr<PageWidget> page(makePage(ptzButton(R"("control": 6)")));
    standInWall(*page);
    auto *button = page->findChild<PtzButton *>(QStringLiteral("ptz"));
    QVERIFY(button);

    // The operator selects another window, or none, while holding the
    // button: the zoom of the first camera is stopped all the same.
    press(button);
    m_window = camera("cam2", "rtsp://127.0.0.46/main");
    release(button);
    press(button);
    m_window = noSource();
    release(button);
    QCOMPARE(m_posted.size(), 4);
    QCOMPARE(readPtz(m_posted.at(1)).id, QStringLiteral("cam1"));
    QCOMPARE(readPtz(m_posted.at(1)).code, 18);
    QCOMPARE(readPtz(m_posted.at(2)).id, QStringLiteral("cam2"));
    QCOMPARE(readPtz(m_posted.at(3)).id, QStringLiteral("cam2"));
    QCOMPARE(readPtz(m_posted.at(3)).url, QStringLiteral("rtsp://127.0.0.46/main"));
    QCOMPARE(readPtz(m_posted.at(3)).code, 18);
    QVERIFY(m_notifier->texts().isEmpty());

    // A refused press forgets the camera of the press before it: its
    // release stops nothing.
    m_window = camera();
    press(button);
    QCOMPARE(m_posted.size(), 5);
    m_hasWall = false;
    press(button);
    release(button);
    QCOMPARE(m_posted.size(), 5);
    QCOMPARE(m_notifier->texts(), QStringList{"大屏不存在"});
}

void TstCameraElements::ptzReachesTheCamera()
{
    FakeOnvifCamera cam(QHostAddress(QStringLiteral("127.0.0.45")));
    cam.setCredentials(QStringLiteral("admin"), QStringLiteral("secret"));
    QString why;
    QVERIFY2(cam.start(&why), qPrintable(why));
    // No service stored for the source: the camera names it when asked alone.
    QVERIFY2(cam.startDirectedDiscovery({{QStringLiteral("urn:uuid:cam-45"), QString()}}, &why), qPrintable(why));
    OnvifClient::Settings settings;
    settings.backend.requestMs = 1500;
    OnvifClient client(settings);
    PageWidget::setPtzPoster([&client](const ReqMsg &msg) { client.postReqMsg(msg); });

    std::unique_ptr<PageWidget> page(makePage(ptzButton(R"("control": 1, "speed": 5)")));
    standInWall(*page);
    auto *button = page->findChild<PtzButton *>(QStringLiteral("ptz"));
    QVERIFY(button);
    press(button);
    QTRY_VERIFY_WITH_TIMEOUT(cam.operations().contains(QStringLiteral("ContinuousMove")), 15000);
    release(button);
    QTRY_VERIFY_WITH_TIMEOUT(cam.operations().contains(QStringLiteral("Stop")), 15000);
    const QStringList seen = cam.operations();
    QVERIFY(seen.indexOf(QStringLiteral("ContinuousMove")) < seen.indexOf(QStringLiteral("Stop")));
    QVERIFY(cam.calls.last().body.contains("<tptz:PanTilt>true</tptz:PanTilt>"));
}

void TstCameraElements::ptzTakesTheSelectedWindowOfTheWall()
{
    QVERIFY(WallFixture::addWall(*m_db, 1, 0, kPlace, kUser));
    WallElementCreators::install(PageWidget::creators());
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "VirWall", "name": "wall", "x": 0, "y": 200, "w": 960, "h": 540},)" + ptzButton(R"("control": 2)") +
        R"(, {"type": "KvmButton", "name": "kvm", "x": 300, "y": 0, "w": 200, "h": 100})"));
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    QVERIFY(stack);
    auto *screen = qobject_cast<Screen *>(stack->shownPage());
    QVERIFY(screen);
    QCOMPARE(page->currentWallView(), stack);
    auto *button = page->findChild<PtzButton *>(QStringLiteral("ptz"));
    auto *kvm = page->findChild<KvmButton *>(QStringLiteral("kvm"));
    QVERIFY(button && kvm);

    // No window selected yet.
    press(button);
    release(button);
    kvm->click();
    settle();
    QCOMPARE(m_notifier->texts(), (QStringList{"请选择的摄像头窗口", "请选择的窗口"}));

    SourceInfo source = camera("wallcam");
    source.width = 1920;
    source.height = 1080;
    SQLiteDB::WindowInfo row;
    std::memset(&row, 0, sizeof row);
    row.id = 6;
    row.wall_id = 1;
    row.width = 960;
    row.height = 540;
    screen->createWindow(QStringLiteral("wallcam"), row, &source, 0);
    screen->selectWindow(6);
    press(button);
    release(button);
    QCOMPARE(m_posted.size(), 2);
    QCOMPARE(readPtz(m_posted.at(0)).id, QStringLiteral("wallcam"));
    QCOMPARE(readPtz(m_posted.at(0)).code, 2);
    QCOMPARE(readPtz(m_posted.at(1)).code, 5);
    kvm->click();
    settle();
    QCOMPARE(m_notifier->texts().last(), QStringLiteral("信号不支持Kvm"));
    QVERIFY(!page->sourcePreviewFrame());
}

void TstCameraElements::kvmRefusals_data()
{
    QTest::addColumn<bool>("hasWall");
    QTest::addColumn<SourceInfo>("window");
    QTest::addColumn<QString>("message");
    QTest::newRow("no wall") << false << noSource() << "大屏不存在";
    QTest::newRow("no window") << true << noSource() << "请选择的窗口";
    QTest::newRow("camera window") << true << camera() << "信号不支持Kvm";
    QTest::newRow("encoder without address") << true << sourceOf("enc", 1, "", "udp://x") << "";
}

void TstCameraElements::kvmRefusals()
{
    QFETCH(bool, hasWall);
    QFETCH(SourceInfo, window);
    QFETCH(QString, message);
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "KvmButton", "name": "kvm", "w": 200, "h": 100})"));
    standInWall(*page);
    m_hasWall = hasWall;
    m_window = window;
    auto *button = page->findChild<KvmButton *>(QStringLiteral("kvm"));
    QVERIFY(button);
    button->click();
    settle();
    QCOMPARE(m_notifier->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(!page->sourcePreviewFrame());
    QVERIFY(page->findChildren<KvmPreviewFrame *>().isEmpty());
}

void TstCameraElements::kvmPreviewOneAtATime()
{
    PanelButtonCreators::install(PageWidget::creators());
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "KvmButton", "name": "kvm", "w": 200, "h": 100, "ctrl_classify": 2},
           {"type": "FeatureButton", "name": "f10", "x": 300, "w": 200, "h": 100, "feature_type": 10})"));
    standInWall(*page);
    m_window = sourceOf("enc", 1, "127.0.0.9", "udp://127.0.0.9:9705/channel=1");
    auto *button = page->findChild<KvmButton *>(QStringLiteral("kvm"));
    auto *feature = page->findChild<FeatureButton *>(QStringLiteral("f10"));
    QVERIFY(button && feature);
    QCOMPARE(button->m_ctrlClassify, 2);

    RecordingVideoSink sink;
    VideoClientManager *manager = VideoClientManager::getInstance();
    manager->subscribe(&sink, QString(), QStringLiteral("tile"), 1, QStringLiteral("udp://127.0.0.1:16200"), 2, 1);
    QCOMPARE(manager->pausedCount(), 0);

    button->click();
    settle();
    QPointer<KvmPreviewFrame> preview = page->sourcePreviewFrame();
    QVERIFY(preview);
    QCOMPARE(preview->parentWidget(), static_cast<QWidget *>(page.get()));
    QCOMPARE(preview->geometry(), QRect(QPoint(0, 0), page->targetSize()));
    QVERIFY(preview->isVisible());
    QVERIFY(manager->pausedCount() >= 1);

    // A second request, from the button or a feature button, keeps the one
    // preview.
    button->click();
    feature->click();
    settle();
    QCOMPARE(page->findChildren<KvmPreviewFrame *>().size(), 1);
    QCOMPARE(page->sourcePreviewFrame(), preview.data());

    emit preview->signalHide();
    QVERIFY(!page->sourcePreviewFrame());
    QCOMPARE(manager->pausedCount(), 0);
    QTRY_VERIFY(!preview);

    // Closed, the feature button opens a new one, and so does the button
    // after that one is closed.
    feature->click();
    settle();
    QPointer<KvmPreviewFrame> second = page->sourcePreviewFrame();
    QVERIFY(second);
    emit second->signalHide();
    button->click();
    settle();
    QVERIFY(page->sourcePreviewFrame());
    emit page->sourcePreviewFrame()->signalHide();
    QCOMPARE(manager->pausedCount(), 0);
    QVERIFY(m_notifier->texts().isEmpty());
    manager->unsubscribe(&sink, QString(), QStringLiteral("tile"), 1, 2, 1);
}

void TstCameraElements::kvmOfTheClickedSource_data()
{
    QTest::addColumn<SourceInfo>("clicked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opens");
    QTest::newRow("never clicked") << noSource() << "信号不支持Kvm" << false;
    QTest::newRow("camera") << camera() << "信号不支持Kvm" << false;
    QTest::newRow("device stream") << sourceOf("enc", 1, "127.0.0.9", "udp://127.0.0.9:9705/channel=1") << ""
                                   << true;
    QTest::newRow("other stream") << sourceOf("enc", 1, "127.0.0.9", "udp://127.0.0.9:16000") << "" << false;
    QTest::newRow("no address") << sourceOf("enc", 1, "", "udp://127.0.0.9:9705/channel=1") << "" << false;
}

void TstCameraElements::kvmOfTheClickedSource()
{
    QFETCH(SourceInfo, clicked);
    QFETCH(QString, message);
    QFETCH(bool, opens);
    PanelButtonCreators::install(PageWidget::creators());
    std::unique_ptr<PageWidget> page(
        makePage(R"({"type": "FeatureButton", "name": "f17", "w": 200, "h": 100, "feature_type": 17})"));
    // The clicked source needs no wall.
    standInWall(*page);
    m_hasWall = false;
    UIData::getInstance()->m_selectedSource = clicked;
    auto *feature = page->findChild<FeatureButton *>(QStringLiteral("f17"));
    QVERIFY(feature);
    feature->click();
    settle();
    QCOMPARE(m_notifier->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(bool(page->sourcePreviewFrame()), opens);
    if (opens) {
        page->slotOnKvmButtonClick2();
        QCOMPARE(page->findChildren<KvmPreviewFrame *>().size(), 1);
        emit page->sourcePreviewFrame()->signalHide();
        QVERIFY(!page->sourcePreviewFrame());
    }
}

void TstCameraElements::windowKvmModeReachesTheWall()
{
    WallElementCreators::install(PageWidget::creators());
    std::unique_ptr<PageWidget> page(makePage(R"({"type": "VirWall", "name": "wall", "w": 960, "h": 540})"));
    auto *stack = qobject_cast<MyWallStackedWidget *>(page->getWidgetByType(int(ElementType::VirWall)));
    QVERIFY(stack);
    auto *rec = new RecordingWallPage(1, 9);
    stack->addWallPage(rec, QString());
    page->slotOnWallChange(1, 9);
    rec->log.clear();
    page->slotOnWindowKvmModeButtonClick();
    page->slotOnNoWindowKvmModeButtonClick();
    QCOMPARE(rec->log.filter(QStringLiteral("kvm")), (QStringList{"kvm 1 9 1", "kvm 1 9 0"}));
}

void TstCameraElements::keyCombinations_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QStringList>("list");
    // Key code and state of each packet of the datagram.
    QTest::addColumn<QList<int>>("events");
    QTest::newRow("ctrl+c") << QByteArray(R"(["KEY_LEFTCTRL", "KEY_C"])") << QStringList{"KEY_LEFTCTRL", "KEY_C"}
                            << QList<int>{29, 1, 46, 1, 29, 0, 46, 0};
    QTest::newRow("unknown name skipped") << QByteArray(R"(["KEY_LEFTCTRL", "ctrl"])")
                                          << QStringList{"KEY_LEFTCTRL", "ctrl"} << QList<int>{29, 1, 29, 0};
    QTest::newRow("numbers skipped") << QByteArray(R"(["KEY_A", 30, "KEY_S"])") << QStringList{"KEY_A", "KEY_S"}
                                     << QList<int>{30, 1, 31, 1, 30, 0, 31, 0};
}

void TstCameraElements::keyCombinations()
{
    QFETCH(QByteArray, keys);
    QFETCH(QStringList, list);
    QFETCH(QList<int>, events);
    DatagramRecorder encoder;
    QString why;
    QVERIFY2(encoder.start(QStringLiteral("127.0.0.9"), KvmMsg::kPort, 1 << 20, &why), qPrintable(why));
    std::unique_ptr<PageWidget> page(
        makePage(R"({"type": "MouseKeyButton", "name": "keys", "w": 200, "h": 100, "mouse_keys": )" + keys + "}"));
    standInWall(*page);
    m_window = sourceOf("enc", 1, "127.0.0.9", "udp://127.0.0.9:9705/channel=1");
    auto *button = page->findChild<MouseKeyButton *>(QStringLiteral("keys"));
    QVERIFY(button);
    QCOMPARE(button->m_keyList, list);
    button->click();
    settle();
    QVERIFY(encoder.waitForCount(1, 5000));
    const QByteArray datagram = encoder.payloads().first();
    QCOMPARE(datagram.size(), events.size() / 2 * KvmMsg::kPacketSize);
    QList<int> seen;
    for (int at = 0; at < datagram.size(); at += KvmMsg::kPacketSize)
        seen << quint8(datagram.at(at + KvmMsg::kKeyCodeOffset)) << quint8(datagram.at(at + KvmMsg::kKeyStateOffset));
    QCOMPARE(seen, events);
    QCOMPARE(QByteArray(datagram.constData() + KvmMsg::kTargetOffset), QByteArray("127.0.0.9"));
    QVERIFY(m_notifier->texts().isEmpty());
}

void TstCameraElements::keyCombinationRefusals()
{
    DatagramRecorder encoder;
    QString why;
    QVERIFY2(encoder.start(QStringLiteral("127.0.0.9"), KvmMsg::kPort, 1 << 20, &why), qPrintable(why));
    std::unique_ptr<PageWidget> page(makePage(
        R"({"type": "MouseKeyButton", "name": "keys", "w": 200, "h": 100, "mouse_keys": ["KEY_LEFTCTRL", "KEY_C"]},
           {"type": "MouseKeyButton", "name": "none", "x": 300, "w": 200, "h": 100, "mouse_keys": "KEY_C"})"));
    standInWall(*page);
    auto *button = page->findChild<MouseKeyButton *>(QStringLiteral("keys"));
    auto *none = page->findChild<MouseKeyButton *>(QStringLiteral("none"));
    QVERIFY(button && none);
    QVERIFY(none->m_keyList.isEmpty());

    // A camera window at the encoder's address, no selected window and a
    // button without keys send nothing and say nothing; no wall is said.
    const auto clickNow = [](MouseKeyButton *b) {
        b->click();
        settle();
    };
    m_window = sourceOf("cam", 2, "127.0.0.9", kCameraUrl);
    clickNow(button);
    m_window = noSource();
    clickNow(button);
    m_window = sourceOf("enc", 1, "127.0.0.9", "udp://127.0.0.9:9705/channel=1");
    clickNow(none);
    m_hasWall = false;
    clickNow(button);
    QCOMPARE(m_notifier->texts(), QStringList{"大屏不存在"});
    // The first datagram to arrive is the one of the encoder window.
    m_hasWall = true;
    clickNow(button);
    QVERIFY(encoder.waitForCount(1, 5000));
    QCOMPARE(encoder.payloads().first().size(), 4 * KvmMsg::kPacketSize);
    QCOMPARE(encoder.count(), 1);
}

QTEST_MAIN(TstCameraElements)
#include "tst_cameraelements.moc"
