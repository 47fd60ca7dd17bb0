#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtEndian>

#include <functional>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "matrix/matrixunitwindow.h"
#include "overlays/encodesetfontdlg.h"
#include "tests/support/dropsimulator.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/nextmodal.h"
#include "tests/support/testenv.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/itemmodeldragcodec.h"
#include "walleditor/unitwindow.h"
#include "walleditor/winrightbtnmenu.h"

namespace {

constexpr int kWallSource = 91;
constexpr int kEncoder = 1;
constexpr int kStreamAddress = 5;
constexpr int kPollingSource = 92;
// Nothing sends there: a stream client opened at it waits for pictures.
const char kQuietUrl[] = "udp://127.0.0.1:45123";

SourceInfo source(const char *id, int type, const char *name = "Cam A", const char *url = kQuietUrl)
{
    SourceInfo info{};
    qstrncpy(info.id, id, sizeof info.id);
    qstrncpy(info.name, name, sizeof info.name);
    // Device id and address told apart by the id's first letter.
    const int letter = uchar(id[0]);
    qstrncpy(info.ip, QByteArray("127.0.1.").append(QByteArray::number(letter)).constData(), sizeof info.ip);
    qstrncpy(info.sub_media_url, url, sizeof info.sub_media_url);
    qstrncpy(info.media_url, "udp://127.0.0.1:45124", sizeof info.media_url);
    info.dev_id = 1000 + letter;
    info.type = type;
    return info;
}

int sinks(const QString &key)
{
    return VideoClientManager::getInstance()->sinkCount(key);
}

bool previewShown(const UnitWindow &w)
{
    return w.videoWidget() && !w.videoWidget()->isHidden();
}

const char kEncoderIp[] = "127.0.0.5";

// An encoder whose picture is 1920 x 1080, at the fake encoder's address.
SourceInfo encoder()
{
    SourceInfo info = source("enc", kEncoder, "Enc");
    qstrncpy(info.ip, kEncoderIp, sizeof info.ip);
    info.dev_id = 12;
    info.width = 1920;
    info.height = 1080;
    return info;
}

QByteArray dragOf(const QStringList &names)
{
    QStandardItemModel model;
    QModelIndexList indexes;
    for (const QString &name : names) {
        model.appendRow(new QStandardItem(name));
        indexes << model.index(model.rowCount() - 1, 0);
    }
    std::unique_ptr<QMimeData> mime(model.mimeData(indexes));
    return mime->data(ItemModelDragCodec::kMimeType);
}

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The operator's input over a window in KVM mode: presses, moves beyond its
// edges, both buttons, the wheel, keys, leaving, and a touch double tap.
// Press, two moves, right press, two releases, four wheel steps, six keys
// (Shift around F5), a middle press and the leave, and the double tap's six.
constexpr int kKvmInputPackets = 24;
void kvmInput(QWidget *w, QTouchDevice *touch)
{
    sendMouse(w, QEvent::MouseButtonPress, QPoint(959, 539), Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, QPoint(1500, 2000), Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, QPoint(-20, -1), Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonPress, QPoint(480, 270), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    sendMouse(w, QEvent::MouseButtonRelease, QPoint(480, 270), Qt::LeftButton, Qt::RightButton);
    sendMouse(w, QEvent::MouseButtonRelease, QPoint(480, 270), Qt::RightButton, Qt::NoButton);
    const QPoint at(480, 270);
    for (int delta : {-120, 120, 240, -360}) {
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
    }
    QTest::keyPress(w, Qt::Key_A);
    QTest::keyRelease(w, Qt::Key_A);
    QTest::keyPress(w, Qt::Key_F5, Qt::ShiftModifier);
    QTest::keyRelease(w, Qt::Key_F5, Qt::ShiftModifier);
    sendMouse(w, QEvent::MouseButtonPress, QPoint(96, 54), Qt::MiddleButton, Qt::MiddleButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    QTest::touchEvent(w, touch).press(0, QPoint(100, 100), w);
    QTest::touchEvent(w, touch).release(0, QPoint(110, 110), w);
    QTest::touchEvent(w, touch).press(0, QPoint(300, 300), w);
    QTest::touchEvent(w, touch).release(0, QPoint(310, 310), w);
}

} // namespace

class TstUnitWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void previewStreamNumber_data();
    void previewStreamNumber();
    void sameIdKeepsTheSubscription();
    void mainStreamWithoutASubStream();
    void newIdMovesTheSubscription();
    void titleFollowsANewSourceOnly();
    void wallSourceNeverShowsAPreview();
    void delayedShowIsTiedToTheWindow();
    void clearedPreviewFlagTouchesNoPreview();
    void dragEndsOnTheWallOrCloses_data();
    void dragEndsOnTheWallOrCloses();
    void handleDragResizesAndFits();
    void zeroSizeAtTheEndCloses();
    void handleZonesThroughTheWindowSystem_data();
    void handleZonesThroughTheWindowSystem();
    void handleDragsThroughTheWindowSystem_data();
    void handleDragsThroughTheWindowSystem();
    void pressTakesTheZoneUnderIt_data();
    void pressTakesTheZoneUnderIt();
    void touchResizesFromAHandleAndMovesFromTheMiddle_data();
    void touchResizesFromAHandleAndMovesFromTheMiddle();
    void twoFingersScale();
    void raiseAndLowerReportTheLayer();
    void titleBarMadeWhenNeeded();
    void titleButtons();
    void attributeOverlayFromTheMenu();
    void kvmSendsWhatTheMatrixWindowSends();
    void kvmClickDoesNotMoveTheWindow();
    void kvmHoverOverThePicture_data();
    void kvmHoverOverThePicture();
    void dropsSwitchTheSource_data();
    void dropsSwitchTheSource();
    void accessibleAsAFrame_data();
    void accessibleAsAFrame();

private:
    // The packets the fake encoder got for `input` over a window of the
    // encoder's source made by `make` on a KVM-mode parent of 960 x 540.
    QList<QByteArray> kvmPackets(const std::function<UnitWindowBase *(QWidget *)> &make,
                                 const std::function<void(QWidget *)> &input);

    QTouchDevice *m_touch = nullptr;
};

void TstUnitWindow::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_touch = QTest::createTouchDevice();
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("127.0.0.1");
}

void TstUnitWindow::cleanup()
{
    QVERIFY(VideoClientManager::getInstance()->shutdown());
}

void TstUnitWindow::previewStreamNumber_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("streamType");
    QTest::addColumn<QString>("key");
    QTest::newRow("encoder, main stream type") << kEncoder << 0 << "s_2";
    QTest::newRow("encoder, sub stream type") << kEncoder << 1 << "s_2";
    QTest::newRow("stream address, main stream type") << kStreamAddress << 0 << "s_1";
    QTest::newRow("stream address, sub stream type") << kStreamAddress << 1 << "s_1";
    QTest::newRow("polling source itself") << kPollingSource << 0 << "s_1";
}

// Whatever stream type the record asks for, an encoder previews its stream 2
// and every other source its stream 1, at the sub-stream address (the main
// one when the source has none).
void TstUnitWindow::previewStreamNumber()
{
    QFETCH(int, type);
    QFETCH(int, streamType);
    QFETCH(QString, key);
    UnitWindow w(3, QString(), nullptr);
    SourceInfo first = source("first", kStreamAddress);
    w.startPreview(first);
    QCOMPARE(w.previewKey(), QStringLiteral("first_1"));
    SourceInfo s = source("s", type);
    s.stream_type = streamType;
    w.updatePreviewStream(s);
    QCOMPARE(w.previewKey(), key);
    QCOMPARE(sinks(key), 1);
    QCOMPARE(sinks(QStringLiteral("first_1")), 0);
    QCOMPARE(VideoClientManager::getInstance()->clientCount(), 1);
}

// A source entered with its main address alone previews that address.
void TstUnitWindow::mainStreamWithoutASubStream()
{
    VideoClientManager *manager = VideoClientManager::getInstance();
    UnitWindow w(3, QString(), nullptr);
    SourceInfo camera = source("m", kStreamAddress, "Cam M", "");
    qstrncpy(camera.media_url, kQuietUrl, sizeof camera.media_url);
    w.startPreview(camera);
    QCOMPARE(w.previewKey(), QStringLiteral("m_1"));
    QCOMPARE(sinks(QStringLiteral("m_1")), 1);
    QCOMPARE(manager->clientCount(), 1);
}

// A switch between main and sub stream, or any other change of the record
// under the same id, neither ends nor restarts the preview's stream.
void TstUnitWindow::sameIdKeepsTheSubscription()
{
    VideoClientManager *manager = VideoClientManager::getInstance();
    UnitWindow w(3, QString(), nullptr);
    // Without any address no client runs: a restart would start one.
    SourceInfo bare = source("a", kEncoder, "Cam A", "");
    bare.media_url[0] = '\0';
    w.startPreview(bare);
    QCOMPARE(w.previewKey(), QStringLiteral("a_2"));
    QCOMPARE(sinks(QStringLiteral("a_2")), 1);
    QCOMPARE(manager->clientCount(), 0);
    SourceInfo changed = source("a", kEncoder, "Cam A renamed");
    changed.stream_type = 1;
    w.updatePreviewStream(changed);
    QCOMPARE(w.previewKey(), QStringLiteral("a_2"));
    QCOMPARE(sinks(QStringLiteral("a_2")), 1);
    QCOMPARE(manager->clientCount(), 0);
    // The record is taken all the same.
    QCOMPARE(fieldText(w.m_previewSource.sub_media_url), QString::fromLatin1(kQuietUrl));
    QCOMPARE(w.m_previewSource.stream_type, 1);
}

void TstUnitWindow::newIdMovesTheSubscription()
{
    UnitWindow w(3, QString(), nullptr);
    w.m_wallRect = QRect(0, 0, 1920, 1080);
    const SourceInfo a = source("a", kEncoder);
    w.setSourceInfo(a, 0);
    w.startPreview(a);
    // Another window shares the stream: only this window leaves it.
    UnitWindow other(4, QString(), nullptr);
    other.startPreview(a);
    QCOMPARE(sinks(QStringLiteral("a_2")), 2);
    const SourceInfo b = source("b", kStreamAddress, "Cam B");
    w.updatePreviewStream(b);
    QCOMPARE(sinks(QStringLiteral("a_2")), 1);
    QCOMPARE(sinks(QStringLiteral("b_1")), 1);
    QCOMPARE(QByteArray(w.m_previewSource.id), QByteArray("b"));
    // The window now names the device and address of the source it plays;
    // its title source stays.
    QCOMPARE(QByteArray(w.m_sourceInfo.id), QByteArray("a"));
    w.updateWinAttr();
    QVERIFY2(w.winAttr().contains(QString::number(b.dev_id)), qPrintable(w.winAttr()));
    QVERIFY2(w.winAttr().contains(fieldText(b.ip)), qPrintable(w.winAttr()));
    QVERIFY(!w.winAttr().contains(fieldText(a.ip)));
}

void TstUnitWindow::titleFollowsANewSourceOnly()
{
    UnitWindow w(3, QStringLiteral("old"), nullptr);
    const SourceInfo a = source("a", kEncoder);
    w.setSourceInfo(a, 0);
    w.startPreview(a);
    // setSourceInfo leaves the title alone.
    QCOMPARE(w.title(), QStringLiteral("3-old"));
    const SourceInfo b = source("b", kStreamAddress, "Cam A");
    w.updateSourceTitle(b);
    QCOMPARE(w.title(), QStringLiteral("3-Cam A"));
    QCOMPARE(QByteArray(w.m_sourceInfo.id), QByteArray("b"));
    QVERIFY(previewShown(w));
    // The same id with another stream type and name: the record only.
    SourceInfo again = source("b", kWallSource, "Other name");
    again.stream_type = 1;
    w.updateSourceTitle(again);
    QCOMPARE(w.title(), QStringLiteral("3-Cam A"));
    QCOMPARE(w.m_sourceInfo.stream_type, 1);
    QVERIFY(previewShown(w));
    // The title never touches the subscription.
    QCOMPARE(w.previewKey(), QStringLiteral("a_2"));
}

// Both records of a wall source (type 91): hidden at once, hidden after the
// delay, hidden by a title change.
void TstUnitWindow::wallSourceNeverShowsAPreview()
{
    const SourceInfo cam = source("cam", kStreamAddress);
    const SourceInfo wall = source("wall", kWallSource, "Wall 1");
    UnitWindow w(1, QString(), nullptr);
    w.startPreview(cam);
    w.setSourceInfo(cam, 0);
    QVERIFY(previewShown(w));
    w.setSourceInfo(wall, 1);
    QVERIFY(!previewShown(w));
    // A window given a shown source with the delay at the same moment
    // shows its preview once the delay is over; the wall window still not.
    UnitWindow witness(2, QString(), nullptr);
    witness.startPreview(cam);
    witness.setSourceInfo(cam, 1);
    QVERIFY(!previewShown(witness));
    QTRY_VERIFY_WITH_TIMEOUT(previewShown(witness), 5000);
    QVERIFY(!previewShown(w));

    UnitWindow titled(3, QString(), nullptr);
    titled.startPreview(cam);
    titled.setSourceInfo(cam, 0);
    titled.updateSourceTitle(wall);
    QVERIFY(!previewShown(titled));
    QCOMPARE(titled.title(), QStringLiteral("3-Wall 1"));
}

// A window destroyed while its delayed show is pending leaves nothing
// behind that fires later (the sanitizers see a late access).
void TstUnitWindow::delayedShowIsTiedToTheWindow()
{
    const SourceInfo cam = source("cam", kStreamAddress);
    auto doomed = std::make_unique<UnitWindow>(1, QString(), nullptr);
    doomed->startPreview(cam);
    doomed->setSourceInfo(cam, 1);
    UnitWindow witness(2, QString(), nullptr);
    witness.startPreview(cam);
    witness.setSourceInfo(cam, 1);
    doomed.reset();
    QCOMPARE(sinks(QStringLiteral("cam_1")), 1);
    QTRY_VERIFY_WITH_TIMEOUT(previewShown(witness), 5000);
}

void TstUnitWindow::clearedPreviewFlagTouchesNoPreview()
{
    const SourceInfo a = source("a", kEncoder);
    UnitWindow w(3, QString(), nullptr);
    w.startPreview(a);
    QCOMPARE(sinks(QStringLiteral("a_2")), 1);
    w.setPreviewEnabled(false);
    QCOMPARE(sinks(QStringLiteral("a_2")), 0);
    QVERIFY(!previewShown(w));

    const SourceInfo b = source("b", kStreamAddress, "Cam B");
    const SourceInfo c = source("c", kStreamAddress, "Cam C");
    w.setSourceInfo(b, 0);
    QVERIFY(!previewShown(w));
    w.updateSourceTitle(c);
    w.updatePreviewStream(c);
    QVERIFY(!previewShown(w));
    QVERIFY(w.previewKey().isEmpty());
    QCOMPARE(sinks(QStringLiteral("c_1")), 0);
    QCOMPARE(VideoClientManager::getInstance()->clientCount(), 0);
    // The records and the title are still kept.
    QCOMPARE(w.title(), QStringLiteral("3-Cam C"));
    QCOMPARE(QByteArray(w.m_sourceInfo.id), QByteArray("c"));
    QCOMPARE(QByteArray(w.m_previewSource.id), QByteArray("c"));
    // No delayed show either.
    const SourceInfo e = source("e", kStreamAddress, "Cam E");
    UnitWindow witness(5, QString(), nullptr);
    witness.startPreview(e);
    witness.setSourceInfo(e, 1);
    w.setSourceInfo(b, 1);
    QTRY_VERIFY_WITH_TIMEOUT(previewShown(witness), 5000);
    QVERIFY(!previewShown(w));

    // A window that never had a preview makes no video widget at all.
    UnitWindow bare(4, QString(), nullptr);
    bare.setPreviewEnabled(false);
    bare.setSourceInfo(a, 1);
    bare.startPreview(a);
    bare.updateSourceTitle(b);
    bare.updatePreviewStream(b);
    QVERIFY(!bare.videoWidget());
    QCOMPARE(sinks(QStringLiteral("a_2")), 0);
    QCOMPARE(sinks(QStringLiteral("b_1")), 0);
}

namespace {

// A canvas of 1920 x 1080 showing a wall of 2 x 2 screens of 1920 x 1080,
// with one 300 x 150 window at (100, 100).
struct Canvas
{
    QWidget parent;
    UnitWindow *window;
    Canvas()
    {
        parent.resize(1920, 1080);
        window = new UnitWindow(1, QStringLiteral("Cam A"), &parent);
        window->setWallValues(2, 2, 1920, 1080, 3840, 2160);
        window->setGeometry(100, 100, 300, 150);
        parent.show();
    }
    // A mouse event at a point of the canvas: the global position stays
    // the canvas's while the window moves under the pointer.
    void mouse(QEvent::Type type, const QPoint &canvasPos, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, window->mapFromParent(canvasPos), parent.mapToGlobal(canvasPos),
                          type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
    void drag(const QPoint &from, const QPoint &to)
    {
        mouse(QEvent::MouseMove, from, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }
};

// The pointer as the window system moves it: every event goes to the
// top-level window at a point of it, and Qt hands it to whatever widget lies
// there (the window, or a child of it such as the preview).
struct Pointer
{
    QWindow *window;
    void hover(const QPoint &p) { QTest::mouseMove(window, p); }
    void press(const QPoint &p) { QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, p); }
    void release(const QPoint &p) { QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p); }
    void drag(const QPoint &from, const QPoint &to)
    {
        hover(from);
        press(from);
        hover((from + to) / 2);
        hover(to);
        release(to);
    }
};

// The window of a Canvas shows the live preview of a source (a stream
// nothing sends to: the picture stays black) or, with previews off, none.
bool showPreview(UnitWindow *window, bool preview)
{
    const SourceInfo cam = source("cam", kStreamAddress);
    if (!preview)
        window->setPreviewEnabled(false);
    window->setSourceInfo(cam, 0);
    window->startPreview(cam);
    return previewShown(*window) == preview;
}

const char *previewName(bool preview)
{
    return preview ? "preview on" : "preview off";
}

} // namespace

void TstUnitWindow::dragEndsOnTheWallOrCloses_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("left edge to -99: kept at 0") << -199 << false << QPoint(0, 100);
    QTest::newRow("left edge to -101: closed") << -201 << true << QPoint();
    QTest::newRow("inside: where it was let go") << 300 << false << QPoint(400, 100);
}

void TstUnitWindow::dragEndsOnTheWallOrCloses()
{
    QFETCH(int, dx);
    QFETCH(bool, closes);
    Canvas c;
    QSignalSpy changed(c.window, &UnitWindow::windowRectChange);
    QSignalSpy closed(c.window, &UnitWindow::signalClose);
    QSignalSpy selected(c.window, &UnitWindow::signalWindowSelect);
    c.drag(QPoint(250, 175), QPoint(250 + dx, 175));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(closed.count(), closes ? 1 : 0);
    if (closes) {
        QCOMPARE(changed.count(), 0);
        return;
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 0);
    QTEST(c.window->pos(), "at");
    QCOMPARE(c.window->size(), QSize(300, 150));
}

void TstUnitWindow::handleDragResizesAndFits()
{
    Canvas c;
    QSignalSpy changed(c.window, &UnitWindow::windowRectChange);
    // The right handle, dragged so that the window's right edge lies 20 wall
    // pixels past the first seam (wall 1940): pulled back onto it (1920).
    c.drag(QPoint(395, 175), QPoint(969, 175));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 1);
    QCOMPARE(c.window->geometry(), QRect(100, 100, 860, 150));
    QCOMPARE(c.window->resizeDirection(), 0);

    // The bottom handle dragged below the canvas stops at its height.
    changed.clear();
    c.drag(QPoint(500, 245), QPoint(500, 1500));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 1);
    QCOMPARE(c.window->geometry().bottom() + 1, 1080);
}

void TstUnitWindow::zeroSizeAtTheEndCloses()
{
    Canvas c;
    QSignalSpy changed(c.window, &UnitWindow::windowRectChange);
    QSignalSpy closed(c.window, &UnitWindow::signalClose);
    c.mouse(QEvent::MouseButtonPress, QPoint(250, 175));
    c.mouse(QEvent::MouseMove, QPoint(260, 175));
    c.window->resize(0, 150);
    QTest::ignoreMessage(QtDebugMsg, "mouseReleaseEvent:error");
    c.mouse(QEvent::MouseButtonRelease, QPoint(260, 175));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(changed.count(), 0);
}

// Where the handles of a 300 x 150 window lie: 10 pixels along each edge
// (|x - width| < 10 on the right, so its innermost column is 291), over the
// preview and over the title bar alike.
void TstUnitWindow::handleZonesThroughTheWindowSystem_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("cursor");
    struct Zone
    {
        const char *name;
        QPoint at;
        int direction;
        Qt::CursorShape cursor;
    };
    const Zone zones[] = {
        {"top-left corner", {0, 0}, 5, Qt::SizeFDiagCursor},
        {"top-left corner, 8 px inside", {8, 8}, 5, Qt::SizeFDiagCursor},
        {"top edge over the title text", {20, 4}, 1, Qt::SizeVerCursor},
        {"top edge, last row", {150, 9}, 1, Qt::SizeVerCursor},
        {"top-right corner, 8 px inside", {292, 8}, 9, Qt::SizeBDiagCursor},
        {"left edge, last column", {9, 75}, 4, Qt::SizeHorCursor},
        {"right edge, 4 px inside", {296, 75}, 8, Qt::SizeHorCursor},
        {"right edge, innermost column", {291, 75}, 8, Qt::SizeHorCursor},
        {"bottom edge, 4 px inside", {150, 146}, 2, Qt::SizeVerCursor},
        {"bottom edge, innermost row", {150, 141}, 2, Qt::SizeVerCursor},
        {"bottom-left corner, 8 px inside", {8, 142}, 6, Qt::SizeBDiagCursor},
        {"bottom-right corner, 8 px inside", {292, 142}, 10, Qt::SizeFDiagCursor},
        {"bottom-right corner", {299, 149}, 10, Qt::SizeFDiagCursor},
        {"just below the top handle", {150, 10}, 0, Qt::ArrowCursor},
        {"just right of the left handle", {10, 75}, 0, Qt::ArrowCursor},
        {"just left of the right handle", {290, 75}, 0, Qt::ArrowCursor},
        {"just above the bottom handle", {150, 140}, 0, Qt::ArrowCursor},
        {"middle", {150, 75}, 0, Qt::ArrowCursor},
    };
    for (bool preview : {true, false})
        for (const Zone &z : zones)
            QTest::addRow("%s, %s", previewName(preview), z.name) << preview << z.at << z.direction << int(z.cursor);
}

void TstUnitWindow::handleZonesThroughTheWindowSystem()
{
    QFETCH(bool, preview);
    QFETCH(QPoint, at);
    QFETCH(int, direction);
    QFETCH(int, cursor);
    Canvas c;
    QVERIFY(showPreview(c.window, preview));
    QVERIFY(QTest::qWaitForWindowExposed(&c.parent));
    Pointer pointer{c.parent.windowHandle()};
    const QPoint origin = c.window->pos();
    // From the canvas onto the window (which makes its title bar as the
    // pointer enters), then from a zone of another direction.
    pointer.hover(QPoint(50, 50));
    pointer.hover(origin + QPoint(150, 75));
    pointer.hover(origin + QPoint(0, 0));
    QVERIFY(c.window->titleBarBuilt());
    pointer.hover(origin + at);
    QCOMPARE(c.window->resizeDirection(), direction);
    QCOMPARE(int(c.window->cursor().shape()), cursor);
}

void TstUnitWindow::handleDragsThroughTheWindowSystem_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("geometry");
    // The 300 x 150 window at (100, 100) on a canvas of two wall pixels
    // each; its edges grabbed 4 px inside, its corners 8 px inside, each
    // dragged 50 canvas pixels outwards. Nothing reaches a screen seam: the
    // edges only land on multiples of 4 wall pixels, the opposite ones stay.
    struct Drag
    {
        const char *name;
        QPoint from;
        QPoint by;
        int kind;
        QRect geometry;
    };
    const Drag drags[] = {
        {"top edge", {250, 104}, {0, -50}, 1, {100, 54, 300, 196}},
        {"bottom edge", {250, 246}, {0, 50}, 1, {100, 100, 300, 198}},
        {"left edge", {104, 175}, {-50, 0}, 1, {54, 100, 346, 150}},
        {"right edge", {396, 175}, {50, 0}, 1, {100, 100, 348, 150}},
        {"top-left corner", {108, 108}, {-50, -50}, 1, {58, 58, 342, 192}},
        {"top-right corner", {392, 108}, {50, -50}, 1, {100, 58, 344, 192}},
        {"bottom-left corner", {108, 242}, {-50, 50}, 1, {58, 100, 342, 194}},
        {"bottom-right corner", {392, 242}, {50, 50}, 1, {100, 100, 344, 194}},
        {"middle: a move", {250, 175}, {50, 50}, 0, {150, 150, 300, 150}},
    };
    for (bool preview : {true, false})
        for (const Drag &d : drags)
            QTest::addRow("%s, %s", previewName(preview), d.name) << preview << d.from << d.by << d.kind << d.geometry;
}

void TstUnitWindow::handleDragsThroughTheWindowSystem()
{
    QFETCH(bool, preview);
    QFETCH(QPoint, from);
    QFETCH(QPoint, by);
    Canvas c;
    QVERIFY(showPreview(c.window, preview));
    QVERIFY(QTest::qWaitForWindowExposed(&c.parent));
    QSignalSpy changed(c.window, &UnitWindow::windowRectChange);
    QSignalSpy closed(c.window, &UnitWindow::signalClose);
    Pointer pointer{c.parent.windowHandle()};
    pointer.hover(QPoint(50, 50));
    pointer.hover(QPoint(250, 175));
    pointer.drag(from, from + by);
    QCOMPARE(closed.count(), 0);
    QCOMPARE(changed.count(), 1);
    QTEST(changed.first().first().toInt(), "kind");
    QTEST(c.window->geometry(), "geometry");
    QCOMPARE(c.window->resizeDirection(), 0);
}

// A press takes the handle (or none) under it, whatever the pointer hovered
// last: here the window moved under a resting pointer before the press, as
// it does when the canvas places it again.
void TstUnitWindow::pressTakesTheZoneUnderIt_data()
{
    QTest::addColumn<QPoint>("hoveredAt");
    QTest::addColumn<QPoint>("pressedAt");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("geometry");
    // The pointer rests at (396, 175) of the canvas: local x 296, the right
    // handle, of a window at (100, 100); local x 150 of one at (246, 100).
    QTest::newRow("handle armed, then the middle under the pointer: a move")
        << QPoint(100, 100) << QPoint(246, 100) << 0 << QRect(296, 150, 300, 150);
    QTest::newRow("middle hovered, then the right handle under the pointer: a resize")
        << QPoint(246, 100) << QPoint(100, 100) << 1 << QRect(100, 100, 348, 150);
}

void TstUnitWindow::pressTakesTheZoneUnderIt()
{
    QFETCH(QPoint, hoveredAt);
    QFETCH(QPoint, pressedAt);
    Canvas c;
    QVERIFY(showPreview(c.window, true));
    QVERIFY(QTest::qWaitForWindowExposed(&c.parent));
    QSignalSpy changed(c.window, &UnitWindow::windowRectChange);
    Pointer pointer{c.parent.windowHandle()};
    const QPoint rest(396, 175);
    c.window->move(hoveredAt);
    pointer.hover(rest);
    c.window->move(pressedAt);
    pointer.press(rest);
    pointer.hover(rest + QPoint(25, 25));
    pointer.hover(rest + QPoint(50, 50));
    pointer.release(rest + QPoint(50, 50));
    QCOMPARE(changed.count(), 1);
    QTEST(changed.first().first().toInt(), "kind");
    QTEST(c.window->geometry(), "geometry");
}

void TstUnitWindow::touchResizesFromAHandleAndMovesFromTheMiddle_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("geometry");
    // The finger's handle is 40 wide: (370, 175) lies within the right one.
    QTest::newRow("right handle resizes") << QPoint(370, 175) << 1 << QRect(100, 100, 860, 150);
    QTest::newRow("middle moves") << QPoint(250, 175) << 0 << QRect(699, 100, 300, 150);
}

void TstUnitWindow::touchResizesFromAHandleAndMovesFromTheMiddle()
{
    QFETCH(QPoint, start);
    Canvas c;
    QVERIFY(QTest::qWaitForWindowExposed(&c.parent));
    static QTouchDevice *device = QTest::createTouchDevice();
    QSignalSpy changed(c.window, &UnitWindow::windowRectChange);
    const QPoint end = start + QPoint(599, 0);
    QTest::touchEvent(&c.parent, device).press(0, start, &c.parent);
    QCOMPARE(c.window->handleWidth(), 40);
    QTest::touchEvent(&c.parent, device).move(0, start + QPoint(20, 0), &c.parent);
    QTest::touchEvent(&c.parent, device).move(0, end, &c.parent);
    QTest::touchEvent(&c.parent, device).release(0, end, &c.parent);
    QCOMPARE(changed.count(), 1);
    QTEST(changed.first().first().toInt(), "kind");
    QTEST(c.window->geometry(), "geometry");
    QCOMPARE(c.window->handleWidth(), 10);
}

void TstUnitWindow::twoFingersScale()
{
    Canvas c;
    QVERIFY(QTest::qWaitForWindowExposed(&c.parent));
    static QTouchDevice *device = QTest::createTouchDevice();
    QSignalSpy changed(c.window, &UnitWindow::windowRectChange);
    QTest::touchEvent(&c.parent, device).press(0, QPoint(200, 150), &c.parent).press(1, QPoint(300, 200), &c.parent);
    QTest::touchEvent(&c.parent, device).move(0, QPoint(200, 150), &c.parent).move(1, QPoint(300, 200), &c.parent);
    QTest::touchEvent(&c.parent, device).move(0, QPoint(150, 125), &c.parent).move(1, QPoint(350, 225), &c.parent);
    QTest::touchEvent(&c.parent, device).release(0, QPoint(150, 125), &c.parent).release(1, QPoint(350, 225), &c.parent);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 1);
    // Twice the size about the centre (250, 175), fitted to the wall.
    QVERIFY2(c.window->width() >= 590 && c.window->height() >= 290, qPrintable(QString("%1x%2").arg(c.window->width()).arg(c.window->height())));
}

void TstUnitWindow::raiseAndLowerReportTheLayer()
{
    Canvas c;
    auto *other = new UnitWindow(2, QStringLiteral("Cam B"), &c.parent);
    other->setGeometry(150, 150, 300, 150);
    QSignalSpy layer(c.window, &UnitWindow::signalLayerChange);
    c.window->onRaiseAction();
    QCOMPARE(c.parent.children().last(), c.window);
    c.window->onLowerAction();
    QCOMPARE(c.parent.children().first(), c.window);
    QCOMPARE(layer.count(), 2);
    QCOMPARE(layer.at(0).first().toBool(), true);
    QCOMPARE(layer.at(1).first().toBool(), false);
}

void TstUnitWindow::titleBarMadeWhenNeeded()
{
    Canvas c;
    c.window->setSourceInfo(encoder(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(&c.parent));
    // Hundreds of windows on a wall: none of them makes its title widgets
    // before it is used, and every one shows its title bar all the same.
    QVERIFY(!c.window->titleBarBuilt());
    QVERIFY(!c.window->closeButton());
    QCOMPARE(c.window->titleText(), QStringLiteral("1-Cam A"));
    const QImage painted = c.window->grab().toImage();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(c.window, &enter);
    QVERIFY(c.window->titleBarBuilt());
    QVERIFY(c.window->closeButton()->isVisible());
    QVERIFY(!c.window->audioButton()->isVisibleTo(c.window));
    QVERIFY(!c.window->fontButton()->isVisibleTo(c.window));
    QVERIFY(!c.window->outputLabel());
    QCOMPARE(c.window->titleLabel()->text(), QStringLiteral("1-Cam A"));
    // The painted bar put the close button where the widgets put it.
    const QRect close(c.window->closeButton()->mapTo(c.window, QPoint()), c.window->closeButton()->size());
    QCOMPARE(close, QRect(300 - 10 - 20, 5, 20, 20));
    const QImage built = c.window->grab().toImage();
    int differing = 0;
    for (int y = close.top(); y <= close.bottom(); ++y)
        for (int x = close.left(); x <= close.right(); ++x)
            differing += painted.pixel(x, y) != built.pixel(x, y);
    QVERIFY2(differing < 40, qPrintable(QString::number(differing)));
    // The close icon is there at all: not the plain bar.
    QVERIFY(painted.pixel(close.center()) != painted.pixel(QPoint(150, 15))
            || painted.pixel(close.topLeft() + QPoint(4, 4)) != painted.pixel(QPoint(150, 15)));

    // A press makes them too (a window under the pointer from the start).
    UnitWindow other(2, QStringLiteral("B"), &c.parent);
    other.setGeometry(500, 500, 300, 150);
    other.show();
    sendMouse(&other, QEvent::MouseButtonPress, QPoint(150, 75), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(other.titleBarBuilt());
}

void TstUnitWindow::titleButtons()
{
    Canvas c;
    c.window->setSourceInfo(encoder(), 0);
    c.window->ensureTitleBar();
    QSignalSpy closed(c.window, &UnitWindow::signalClose);
    QSignalSpy audio(c.window, &UnitWindow::signalAudioClicked);
    c.window->closeButton()->click();
    QCOMPARE(closed.size(), 1);

    c.window->setAudioStatus(true);
    QVERIFY(c.window->audioButton()->isVisibleTo(c.window));
    c.window->audioButton()->click();
    QCOMPARE(audio.size(), 1);
    QCOMPARE(audio.first().first().toBool(), false);
    QVERIFY(!c.window->audioStatus());
    QVERIFY(!c.window->audioButton()->isVisibleTo(c.window));
    // The audio mark set before the widgets exist shows once they do.
    UnitWindow heard(2, QStringLiteral("B"), &c.parent);
    heard.setAudioStatus(true);
    heard.ensureTitleBar();
    QVERIFY(heard.audioButton()->isVisibleTo(&heard));

    // The on-screen text dialog of the source's encoder, without a parent.
    QString shownFor;
    QVERIFY(withModal<EncodeSetFontDlg>([&] { c.window->fontButton()->click(); },
                                        [&](EncodeSetFontDlg *dlg) {
                                            shownFor = dlg->deviceIp();
                                            QVERIFY(!dlg->parentWidget());
                                        }));
    QCOMPARE(shownFor, QString::fromLatin1(kEncoderIp));
}

void TstUnitWindow::attributeOverlayFromTheMenu()
{
    Canvas c;
    c.window->setSourceInfo(encoder(), 0);
    c.window->m_wallRect = QRect(200, 200, 600, 300);
    c.window->updateWinAttr();
    QVERIFY(!c.window->attrShown());
    QVERIFY(!c.window->attrLabel());
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(20, 40), c.window->mapToGlobal(QPoint(20, 40)));
    QApplication::sendEvent(c.window, &context);
    QVERIFY(c.window->menu());
    c.window->menu()->button(3)->click();
    QVERIFY(c.window->attrShown());
    QVERIFY(c.window->attrLabel()->isVisibleTo(c.window));
    QCOMPARE(c.window->attrLabel()->text(),
             QStringLiteral("窗口ID:1\n输入源ID:12\n输入源IP:127.0.0.5\n窗口位置：( 200,200,600,300 )\n"));
    QCOMPARE(c.window->attrLabel()->geometry(), QRect(5, 35, 295, 115));
    // It follows a move while shown.
    c.window->m_wallRect = QRect(0, 0, 600, 300);
    c.window->updateWinAttr();
    QVERIFY(c.window->attrLabel()->text().endsWith(QStringLiteral("( 0,0,600,300 )\n")));
    // The menu again: hidden.
    QApplication::sendEvent(c.window, &context);
    c.window->menu()->button(3)->click();
    QVERIFY(!c.window->attrShown());
    QVERIFY(!c.window->attrLabel()->isVisibleTo(c.window));
}

QList<QByteArray> TstUnitWindow::kvmPackets(const std::function<UnitWindowBase *(QWidget *)> &make,
                                            const std::function<void(QWidget *)> &input)
{
    FakeJsonDevice device(QHostAddress(QString::fromLatin1(kEncoderIp)), 6001);
    QString error;
    if (!device.start(&error))
        qWarning() << error;
    QWidget parent;
    parent.resize(960, 540);
    parent.setProperty(UnitWindowBase::kKvmModeProperty, 1);
    UnitWindowBase *w = make(&parent);
    w->setGeometry(0, 0, 960, 540);
    w->m_rect = w->geometry();
    parent.show();
    if (!QTest::qWaitForWindowExposed(&parent))
        qWarning("not exposed");
    input(w);
    // The double tap's second click follows on a timer; anything sent beyond
    // the expected packets by then is read too.
    if (!QTest::qWaitFor([&] { return device.count() >= kKvmInputPackets; }, 5000))
        qWarning() << "only" << device.count() << "packets came";
    QCoreApplication::processEvents();
    QList<QByteArray> out;
    for (const FakeJsonDevice::Datagram &d : device.received())
        out << d.data;
    return out;
}

void TstUnitWindow::kvmSendsWhatTheMatrixWindowSends()
{
    const auto input = [this](QWidget *w) { kvmInput(w, m_touch); };
    const QList<QByteArray> matrix = kvmPackets(
        [](QWidget *parent) {
            auto *w = new MatrixUnitWindow(3, QStringLiteral("Enc"), QStringLiteral("Output"), parent);
            w->setSourceInfo(encoder(), false);
            return w;
        },
        input);
    const QList<QByteArray> wall = kvmPackets(
        [](QWidget *parent) {
            auto *w = new UnitWindow(3, QStringLiteral("Enc"), parent);
            w->setWallValues(1, 1, 1920, 1080, 1920, 1080);
            w->setSourceInfo(encoder(), 0);
            return w;
        },
        input);
    QCOMPARE(matrix.size(), kKvmInputPackets);
    for (const QByteArray &packet : matrix)
        QCOMPARE(packet.size(), 111);
    QCOMPARE(wall, matrix);
}

void TstUnitWindow::kvmClickDoesNotMoveTheWindow()
{
    FakeJsonDevice device(QHostAddress(QString::fromLatin1(kEncoderIp)), 6001);
    QString error;
    QVERIFY2(device.start(&error), qPrintable(error));
    Canvas c;
    c.parent.setProperty(UnitWindowBase::kKvmModeProperty, 1);
    c.window->setSourceInfo(encoder(), 0);
    QSignalSpy rect(c.window, &UnitWindow::windowRectChange);
    QSignalSpy closed(c.window, &UnitWindow::signalClose);
    QSignalSpy selected(c.window, &UnitWindow::signalWindowSelect);
    c.drag(QPoint(250, 175), QPoint(900, 700));
    QCOMPARE(c.window->geometry(), QRect(100, 100, 300, 150));
    QCOMPARE(rect.size() + closed.size(), 0);
    QCOMPARE(selected.size(), 1);
    QTRY_COMPARE(device.count(), 5);
    // In KVM mode the right button belongs to the encoder: no menu.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(20, 40), c.window->mapToGlobal(QPoint(20, 40)));
    QApplication::sendEvent(c.window, &context);
    QVERIFY(!c.window->menu());
    // Out of KVM mode the same drag moves it.
    c.parent.setProperty(UnitWindowBase::kKvmModeProperty, 0);
    c.drag(QPoint(250, 175), QPoint(350, 275));
    QCOMPARE(c.window->geometry(), QRect(200, 200, 300, 150));
    QCOMPARE(rect.size(), 1);
}

void TstUnitWindow::kvmHoverOverThePicture_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<bool>("preview");
    for (bool matrix : {false, true})
        for (bool preview : {true, false})
            QTest::addRow("%s, %s", matrix ? "matrix window" : "splicing-wall window", previewName(preview))
                << matrix << preview;
}

// In KVM mode the pointer moving over the window's picture, no button held,
// reaches the encoder's computer.
void TstUnitWindow::kvmHoverOverThePicture()
{
    QFETCH(bool, matrix);
    QFETCH(bool, preview);
    FakeJsonDevice device(QHostAddress(QString::fromLatin1(kEncoderIp)), 6001);
    QString error;
    QVERIFY2(device.start(&error), qPrintable(error));
    QWidget parent;
    parent.resize(1000, 600);
    parent.setProperty(UnitWindowBase::kKvmModeProperty, 1);
    UnitWindowBase *w = nullptr;
    if (matrix) {
        auto *m = new MatrixUnitWindow(3, QStringLiteral("Enc"), QStringLiteral("Output"), &parent);
        m->setSourceInfo(encoder(), false);
        // As the cell leaves a window while previews are off.
        if (!preview) {
            m->m_bPreview = false;
            m->videoWidget()->hide();
        }
        w = m;
    } else {
        auto *u = new UnitWindow(3, QStringLiteral("Enc"), &parent);
        u->setWallValues(1, 1, 1920, 1080, 1920, 1080);
        u->setPreviewEnabled(preview);
        u->setSourceInfo(encoder(), 0);
        u->startPreview(encoder());
        w = u;
    }
    w->setGeometry(0, 0, 960, 540);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(w->videoWidget() && w->videoWidget()->isVisible(), preview);
    // From the view onto the window.
    QTest::mouseMove(parent.windowHandle(), QPoint(980, 580));
    QTest::mouseMove(parent.windowHandle(), QPoint(480, 300));
    QTRY_COMPARE(device.count(), 1);
    const QByteArray packet = device.received().first().data;
    QCOMPARE(packet.size(), 111);
    // No button, at (960, 600) of the picture.
    QCOMPARE(int(packet.at(96)), 0);
    QCOMPARE(qFromLittleEndian<qint32>(packet.constData() + 98), 960);
    QCOMPARE(qFromLittleEndian<qint32>(packet.constData() + 102), 600);
}

void TstUnitWindow::dropsSwitchTheSource_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("switchedTo");
    const QByteArray items = dragOf({"Cam1", "Cam2"});
    QTest::newRow("the last item names the source") << QByteArray(ItemModelDragCodec::kMimeType) << items << "Cam2";
    QTest::newRow("no item data") << QByteArray("text/plain") << QByteArray("Cam2") << QString();
    QTest::newRow("a cut record") << QByteArray(ItemModelDragCodec::kMimeType) << items.left(items.size() - 3)
                                  << QString();
}

void TstUnitWindow::dropsSwitchTheSource()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, data);
    QFETCH(QString, switchedTo);
    Canvas c;
    // Until its widgets are made the canvas takes drops for it.
    QVERIFY(!c.window->acceptDrops());
    c.window->ensureTitleBar();
    QVERIFY(c.window->acceptDrops());
    QSignalSpy switched(c.window, &UnitWindow::signalSwitchSource);
    QMimeData mime;
    mime.setData(QString::fromLatin1(format), data);
    simulateDrop(c.window, QPoint(50, 50), &mime);
    QCOMPARE(switched.size(), switchedTo.isEmpty() ? 0 : 1);
    if (!switchedTo.isEmpty())
        QCOMPARE(switched.first().first().toString(), switchedTo);
}

void TstUnitWindow::accessibleAsAFrame_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::newRow("splicing-wall window") << false;
    QTest::newRow("matrix window") << true;
}

// A screen reader sees a wall window as the frame it is, under its view, and
// the title bar's widgets as what they are.
void TstUnitWindow::accessibleAsAFrame()
{
    QFETCH(bool, matrix);
    QWidget parent;
    parent.resize(800, 600);
    UnitWindowBase *window = nullptr;
    if (matrix)
        window = new MatrixUnitWindow(1, QStringLiteral("A"), QStringLiteral("Output"), &parent);
    else
        window = new UnitWindow(1, QStringLiteral("A"), &parent);
    window->setGeometry(10, 10, 300, 150);
    auto *frame = new QFrame(&parent);
    frame->setGeometry(400, 10, 300, 150);
    parent.show();
    window->ensureTitleBar();

    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(window);
    QVERIFY(shown);
    QCOMPARE(shown->object(), static_cast<QObject *>(window));
    QCOMPARE(shown->role(), QAccessible::queryAccessibleInterface(frame)->role());
    QCOMPARE(shown->role(), QAccessible::Border);
    QVERIFY(shown->parent());
    QCOMPARE(shown->parent()->object(), static_cast<QObject *>(&parent));
    QCOMPARE(QAccessible::queryAccessibleInterface(window->closeButton())->role(), QAccessible::Button);
    QCOMPARE(QAccessible::queryAccessibleInterface(window->titleLabel())->role(), QAccessible::StaticText);
    QCOMPARE(QAccessible::queryAccessibleInterface(window->titleWidget())->role(), QAccessible::Client);
}

QTEST_MAIN(TstUnitWindow)
#include "tst_unitwindow.moc"
