/*
 * Drives real MatrixUnitWindow widgets with made-up mouse, touch, wheel, key, drop and menu events
 * and checks their geometry, signals, stacking and previews. In KVM mode the input leaves as UDP
 * packets, which a fake encoder on a loopback address collects and the tests compare byte by byte
 * with packets built here. The fixture sets up the database, the global settings and the encoder
 * before each test or data row and takes them down after it. Tests get their first window from
 * makeWindow(), which also creates the cell widget that owns it; further windows are added to the
 * same cell by hand.
 */
#include <QtTest>

#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>

#include <cstring>
#include <memory>

#include "app/appstyle.h"
#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/recordfield.h"
#include "matrix/matrixunitwindow.h"
#include "overlays/encodesetfontdlg.h"
#include "tests/support/dropsimulator.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/nextmodal.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/udptssender.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/itemmodeldragcodec.h"
#include "walleditor/kvmkeycode.h"
#include "walleditor/winrightbtnmenu.h"

using SQLiteDB::setField;

namespace {

// The default address of source() repeats this one, so packets for a default source arrive at the
// fake encoder. Change both together.
const QString kEncoderIp = QStringLiteral("127.0.0.5");
const QString kLocalIp = QStringLiteral("127.0.0.1");
constexpr quint16 kStreamPort = 15320;

// Builds a source record for a window. The width and height are the picture size to which KVM mode
// scales pointer positions, and dev_id 12 is the number that the attribute texts show as the input
// source ID.
SourceInfo source(const QByteArray &id, int type, const QByteArray &ip = "127.0.0.5", int width = 1920,
                  int height = 1080)
{
    SourceInfo info;
    // Clears the whole record, so fields not set below are zero. This holds only while SourceInfo
    // stays a plain type without constructors or virtual methods.
    std::memset(&info, 0, sizeof info);
    setField(info.id, id);
    setField(info.name, "name " + id);
    setField(info.ip, ip);
    info.type = type;
    info.dev_id = 12;
    info.width = width;
    info.height = height;
    // A stream nothing sends: the client waits, holding its subscribers.
    setField(info.sub_media_url, "udp://127.0.0.1:15399");
    return info;
}

// Writes the lowest byte first, whatever the byte order of the machine: 0x8102 at offset 4 gives
// 02 81 00 00. The four bytes from the offset on must already be in the array.
void putLe32(QByteArray &d, int offset, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        d[offset + i] = char((v >> (8 * i)) & 0xFF);
}

// A packet as the encoder expects it, built from the layout byte by byte.
QByteArray expectedPacket(quint32 code, int b96, int b97, int x, int y, int wheel)
{
    // Starts from zeros, so every byte not written below is also checked to be zero in the packet
    // that arrives.
    QByteArray d(111, '\0');
    putLe32(d, 4, code);
    putLe32(d, 12, 91);
    // The Latin-1 copy is a temporary that lives until the end of the statement, long enough for
    // memcpy. The address is plain ASCII, so the string's length is also its byte count.
    std::memcpy(d.data() + 20, kEncoderIp.toLatin1().constData(), size_t(kEncoderIp.size()));
    std::memcpy(d.data() + 52, kLocalIp.toLatin1().constData(), size_t(kLocalIp.size()));
    // The meaning of these two bytes depends on the code: a mouse packet has the button mask in
    // the first and 0 in the second, a key packet the key code and then 1 for pressed or 0 for
    // released.
    d[96] = char(b96);
    d[97] = char(b97);
    // Only mouse packets carry a position and wheel value. For a key packet the arguments x, y and
    // wheel are ignored and the bytes stay zero.
    if (code == 0x8102) {
        putLe32(d, 98, quint32(x));
        putLe32(d, 102, quint32(y));
        d[106] = char(wheel);
    }
    return d;
}

// The mask is 1 for left, 2 for right and 4 for middle, added up when several are held: left and
// right together give 3.
QByteArray mouse(int buttons, int x, int y, int wheel = 0)
{
    return expectedPacket(0x8102, buttons, 0, x, y, wheel);
}

// A mouse event at a point of the window, as the window system delivers it.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // As in Qt itself, the held buttons are the state after the event: a press lists its own
    // button and a release leaves it out. A test that passes them otherwise describes an event
    // that cannot happen.
    QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Lets a real item model encode the drag, so the bytes have the format that Qt's item views
// produce, one record per name in the given order.
QByteArray dragOf(const QStringList &names)
{
    QStandardItemModel model;
    QModelIndexList indexes;
    for (const QString &name : names) {
        model.appendRow(new QStandardItem(name));
        indexes << model.index(model.rowCount() - 1, 0);
    }
    // mimeData() hands its object to the caller, who has to delete it; the bytes are copied out
    // before that happens.
    std::unique_ptr<QMimeData> mime(model.mimeData(indexes));
    return mime->data(ItemModelDragCodec::kMimeType);
}

} // namespace

// The windows belong to m_cell, and a hosted m_cell is in turn a child of m_host, although a smart
// pointer holds each of them. The cell must therefore go before the host, or it would be deleted
// twice; the order of the members and of cleanup() both see to that.
class TstMatrixUnitWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void childrenAndAttributes();
    void sourceAndPreview();
    void previewShowsTheStream();
    void dragEnds_data();
    void dragEnds();
    void touchTaps_data();
    void touchTaps();
    void kvmMouseAndKeys();
    void kvmDoubleTap();
    void kvmNeedsAnEncoder_data();
    void kvmNeedsAnEncoder();
    void drops_data();
    void drops();
    void menuActions_data();
    void menuActions();
    void titleButtons();
    void inEnglish();

private:
    // A cell of the given size holding one window at m_rect; `hosted` puts
    // the cell at (100, 100) of a 1000 x 800 view window, so that the
    // pointer can leave the cell and stay over the view.
    MatrixUnitWindow *makeWindow(const QSize &cell, const QRect &rect, bool kvm = false, bool hosted = false);
    QList<QByteArray> packets() const;
    bool waitForPackets(int count);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<QWidget> m_cell;
    std::unique_ptr<FakeJsonDevice> m_encoder;
    QTouchDevice *m_touch = nullptr;
};

void TstMatrixUnitWindow::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // Made once and shared by all the touch tests, since init() and cleanup() leave it alone.
    m_touch = QTest::createTouchDevice();
}

// Runs before every data row too, so no row sees the packets or database of another. The local
// address set here is the one that the expected packets carry at offset 52.
void TstMatrixUnitWindow::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->dir().copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/noinput.yuv")));
    QVERIFY(m_db->dir().copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/offline.yuv")));
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp = kLocalIp;
    m_encoder.reset(new FakeJsonDevice(QHostAddress(kEncoderIp), 6001));
    QString error;
    QVERIFY2(m_encoder->start(&error), qPrintable(error));
}

void TstMatrixUnitWindow::cleanup()
{
    // The cell goes first: deleting its windows gives up their stream subscriptions, so the video
    // manager is shut down with no window left to serve. The database was made first and goes
    // last.
    m_cell.reset();
    m_host.reset();
    m_encoder.reset();
    QVERIFY(VideoClientManager::getInstance()->shutdown());
    GlobalData::getInstance()->m_localCommIp.clear();
    m_db.reset();
}

// Returns a window owned by m_cell, so tests must not keep it beyond cleanup(). Without a host the
// cell is a top-level window of its own, and that is the one to wait for when a test needs it
// exposed.
MatrixUnitWindow *TstMatrixUnitWindow::makeWindow(const QSize &cell, const QRect &rect, bool kvm, bool hosted)
{
    if (hosted) {
        m_host.reset(new QWidget);
        m_host->resize(1000, 800);
    }
    m_cell.reset(new QWidget(m_host.get()));
    m_cell->setGeometry(QRect(hosted ? QPoint(100, 100) : QPoint(), cell));
    // The mode is a property of the cell and not of the window, so it holds for all the windows in
    // the cell.
    if (kvm)
        m_cell->setProperty(UnitWindowBase::kKvmModeProperty, 1);
    auto *window = new MatrixUnitWindow(3, QStringLiteral("Cam"), QStringLiteral("Output 1"), m_cell.get());
    // m_rect is in the cell's pixels and m_virRect in the output's; the attribute text shows the
    // second one. The geometry is set to m_rect as well, so a drag that ends inside the cell
    // should bring the window back to where it began.
    window->m_rect = rect;
    window->m_virRect = QRect(0, 0, 1920, 1080);
    window->m_cellWidth = window->m_virWidth = 1920;
    window->m_cellHeight = window->m_virHeight = 1080;
    window->setGeometry(rect);
    // The window exists before its parent is shown and so appears with it. Windows that a test
    // adds later stay hidden until their own show().
    m_cell->show();
    if (m_host)
        m_host->show();
    return window;
}

// Returns the packets' bytes in the order of arrival, counted from the last clear() of the
// encoder.
QList<QByteArray> TstMatrixUnitWindow::packets() const
{
    QList<QByteArray> out;
    for (const FakeJsonDevice::Datagram &d : m_encoder->received())
        out << d.data;
    return out;
}

// Waits up to 100 times 50 ms, about five seconds, and stops as soon as enough packets are there.
// The final test is for equality, so one packet too many fails as well. Packets that come after
// the return go unnoticed; a test that must rule them out waits once more.
bool TstMatrixUnitWindow::waitForPackets(int count)
{
    for (int i = 0; i < 100 && m_encoder->count() < count; ++i)
        QSignalSpy(m_encoder.get(), &FakeJsonDevice::datagramReceived).wait(50);
    return m_encoder->count() == count;
}

void TstMatrixUnitWindow::childrenAndAttributes()
{
    MatrixUnitWindow *w = makeWindow(QSize(1200, 800), QRect(0, 0, 960, 540));
    w->setSourceInfo(source("s12", 1, "10.1.2.3"), false);

    QCOMPARE(w->objectName(), QStringLiteral("MatrixUnitWindow"));
    QVERIFY(w->acceptDrops());
    QVERIFY(w->testAttribute(Qt::WA_AcceptTouchEvents));
    QVERIFY(w->hasMouseTracking());
    QCOMPARE(w->attrText(), QStringLiteral("窗口ID:3\n输入源ID:12\n输入源IP:10.1.2.3\n窗口位置：( 0,0,1920,1080 )\n"));
    // The video widget is the first child, under everything else.
    QCOMPARE(qobject_cast<WinVideoWidget *>(w->children().first()), w->videoWidget());
    QCOMPARE(w->videoWidget()->frameSize(), QSize(256, 144));
    QCOMPARE(w->videoWidget()->displayMode(), 1);

    QCOMPARE(w->videoWidget()->geometry(), QRect(0, 0, 960, 540));
    QCOMPARE(w->titleWidget()->geometry(), QRect(0, 0, 960, 30));
    // The text starts 5 to the right and 35 down and fills the rest: 960 - 5 = 955 and 540 - 35 =
    // 505. After the resize to 480 x 270 the same margins give 475 and 235.
    QCOMPARE(w->attrLabel()->geometry(), QRect(5, 35, 955, 505));
    QCOMPARE(w->selectLabel()->geometry(), QRect(0, 0, 960, 540));
    QCOMPARE(w->noSignalLabel()->geometry(), QRect(0, 30, 960, 540));
    w->resize(480, 270);
    QCOMPARE(w->attrLabel()->geometry(), QRect(5, 35, 475, 235));

    QCOMPARE(w->titleWidget()->objectName(), QStringLiteral("titleWidget"));
    QCOMPARE(w->titleLabel()->objectName(), QStringLiteral("wintitle"));
    QCOMPARE(w->outputLabel()->objectName(), QStringLiteral("wintitle"));
    QCOMPARE(w->attrLabel()->objectName(), QStringLiteral("winAttrInfoLabel"));
    QCOMPARE(w->selectLabel()->objectName(), QStringLiteral("WinSelectLabel"));
    QCOMPARE(w->titleText(), QStringLiteral("3-Cam"));
    QCOMPARE(w->outputLabel()->text(), QStringLiteral("Output 1"));
    QCOMPARE(w->noSignalLabel()->text(), QStringLiteral("No signal"));
    for (QPushButton *b : {w->fontButton(), w->audioButton(), w->closeButton()})
        QCOMPARE(b->size(), QSize(20, 20));
    QCOMPARE(w->fontButton()->objectName(), QStringLiteral("windowFontBtn"));
    QCOMPARE(w->audioButton()->objectName(), QStringLiteral("windowAudioBtn"));
    QCOMPARE(w->closeButton()->objectName(), QStringLiteral("windowCloseBtn"));

    // Title bar: label, spacer, output, then the three buttons.
    auto *layout = qobject_cast<QHBoxLayout *>(w->titleWidget()->layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), QStringLiteral("horizontalLayout"));
    QCOMPARE(layout->spacing(), 10);
    QCOMPARE(layout->contentsMargins(), QMargins(5, 0, 10, 0));
    QCOMPARE(layout->count(), 6);
    QCOMPARE(layout->itemAt(0)->widget(), w->titleLabel());
    QVERIFY(layout->itemAt(1)->spacerItem());
    QCOMPARE(layout->itemAt(2)->widget(), w->outputLabel());
    QCOMPARE(layout->itemAt(3)->widget(), w->fontButton());
    QCOMPARE(layout->itemAt(4)->widget(), w->audioButton());
    QCOMPARE(layout->itemAt(5)->widget(), w->closeButton());

    // Hidden at first: the two optional buttons, the overlays.
    QVERIFY(!w->fontButton()->isVisibleTo(w));
    QVERIFY(!w->audioButton()->isVisibleTo(w));
    QVERIFY(w->closeButton()->isVisibleTo(w));
    QVERIFY(!w->attrLabel()->isVisibleTo(w));
    QVERIFY(!w->selectLabel()->isVisibleTo(w));
    QVERIFY(!w->noSignalLabel()->isVisibleTo(w));
    w->setSelected(true);
    QVERIFY(w->selectLabel()->isVisibleTo(w));
    w->setSelected(false);
    QVERIFY(!w->selectLabel()->isVisibleTo(w));
    w->showNoSignal(true);
    QVERIFY(w->noSignalLabel()->isVisibleTo(w));
    w->showNoSignal(false);
    QVERIFY(!w->noSignalLabel()->isVisibleTo(w));

    // The window's own paint: its translucent blue.
    auto *bare = new MatrixUnitWindow(4, QString(), QString(), m_cell.get());
    // The video and the title would cover the window's own background. With them hidden, the
    // middle pixel of the grab shows only what the window itself paints. The check compares blue
    // with red instead of naming a colour, as the fill is translucent.
    bare->videoWidget()->hide();
    bare->titleWidget()->hide();
    bare->setGeometry(1000, 600, 100, 100);
    bare->show();
    const QColor fill = bare->grab().toImage().pixelColor(50, 50);
    QVERIFY2(fill.blue() > fill.red() + 50, qPrintable(fill.name()));
}

void TstMatrixUnitWindow::sourceAndPreview()
{
    // Called only for the cell it creates; the windows under test are the two added next, which
    // therefore need their own show().
    makeWindow(QSize(1200, 800), QRect(0, 0, 400, 300));
    auto *wall = new MatrixUnitWindow(1, "A", "O", m_cell.get());
    auto *cam = new MatrixUnitWindow(2, "B", "O", m_cell.get());
    wall->show();
    cam->show();
    // Set together: when the camera's preview shows, the wall source's
    // would have shown too.
    wall->setSourceInfo(source("wall9", 91), true);
    cam->setSourceInfo(source("cam1", 5), true);
    QVERIFY(!wall->videoWidget()->isVisible());
    QVERIFY(!cam->videoWidget()->isVisible());
    QTRY_VERIFY(cam->videoWidget()->isVisible());
    QVERIFY(!wall->videoWidget()->isVisible());

    // The same source again: record updated, title and preview kept.
    SourceInfo renamed = source("cam1", 5);
    setField(renamed.name, "renamed");
    cam->changeSourceInfo(renamed);
    QCOMPARE(cam->titleText(), QStringLiteral("2-B"));
    QCOMPARE(fieldText(cam->sourceInfo().name), QStringLiteral("renamed"));
    QVERIFY(cam->videoWidget()->isVisible());
    // Another source: named in the title; a wall source hides the preview.
    cam->changeSourceInfo(source("wall7", 91));
    QCOMPARE(cam->titleText(), QStringLiteral("2-name wall7"));
    QVERIFY(!cam->videoWidget()->isVisible());
    cam->changeSourceInfo(source("cam2", 5));
    QVERIFY(cam->videoWidget()->isVisible());
    // This window was not set up by makeWindow(), so its m_virRect is still empty and the position
    // reads as four zeros.
    QCOMPARE(cam->attrText(), QStringLiteral("窗口ID:2\n输入源ID:12\n输入源IP:127.0.0.5\n窗口位置：( 0,0,0,0 )\n"));

    // The preview follows the play source: stream 2 of an encoder, 1 of
    // anything else.
    VideoClientManager *videos = VideoClientManager::getInstance();
    // Streams are counted under the source's ID and the stream number, so stream 2 of "enc" is
    // "enc_2". Each window that watches adds one sink.
    cam->setPlaySource(source("enc", 1));
    QCOMPARE(cam->playStream(), 2);
    QCOMPARE(videos->sinkCount("enc_2"), 1);
    // Setting the same source again must not subscribe a second time: the count stays 1. Moving on
    // to "ipc" has to give up the old stream, or it would run with nobody watching.
    cam->changePlaySource(source("enc", 1));
    QCOMPARE(videos->sinkCount("enc_2"), 1);
    cam->changePlaySource(source("ipc", 5));
    QCOMPARE(cam->playStream(), 1);
    QCOMPARE(videos->sinkCount("enc_2"), 0);
    QCOMPARE(videos->sinkCount("ipc_1"), 1);
    QCOMPARE(cam->videoWidget()->signalState(), WinVideoWidget::Waiting);

    // Previews off: nothing is subscribed.
    auto *off = new MatrixUnitWindow(5, "C", "O", m_cell.get());
    // The flag has to hold against later calls: neither the play source nor a new source record
    // may bring the preview back.
    off->m_bPreview = false;
    off->videoWidget()->hide();
    off->setPlaySource(source("quiet", 5));
    QCOMPARE(videos->sinkCount("quiet_1"), 0);
    off->setSourceInfo(source("quiet", 5), false);
    QVERIFY(!off->videoWidget()->isVisibleTo(off));

    // A window that goes away leaves its stream.
    delete cam;
    QCOMPARE(videos->sinkCount("ipc_1"), 0);
}

void TstMatrixUnitWindow::previewShowsTheStream()
{
    UdpTsSender stream(QHostAddress::LocalHost, kStreamPort);
    QVERIFY2(stream.isValid(), qPrintable(stream.error()));
    stream.setColour(Qt::red);
    stream.start();
    MatrixUnitWindow *w = makeWindow(QSize(800, 600), QRect(100, 100, 400, 300));
    QVERIFY(QTest::qWaitForWindowExposed(m_cell.get()));
    // The stream's address goes into the sub-stream field, which replaces the silent address that
    // source() fills in. The port must be the one the sender was opened with.
    SourceInfo camera = source("live", 5, "127.0.0.1");
    setField(camera.sub_media_url, "udp://127.0.0.1:" + QByteArray::number(kStreamPort));
    w->setSourceInfo(camera, false);
    w->setPlaySource(camera);
    // The state and the picture are waited for separately, since the frame still has to be painted
    // once the widget reports that it is showing.
    QTRY_COMPARE_WITH_TIMEOUT(w->videoWidget()->signalState(), WinVideoWidget::Showing, 15000);
    const auto red = [&] {
        // The point (300, 300) of the cell is (200, 200) in the window, well below the title bar.
        // Limits are used instead of pure red because the video's coding and colour conversion
        // shift the values slightly.
        const QColor c = m_cell->grab().toImage().pixelColor(300, 300);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    QTRY_VERIFY_WITH_TIMEOUT(red(), 5000);
    stream.stop();
}

void TstMatrixUnitWindow::dragEnds_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("closes");
    // The window lies at (100, 100, 200, 150) in an 800 x 600 cell; the
    // press is at its (50, 50), the cell's (150, 150), over its picture
    // while it shows one.
    for (bool preview : {true, false}) {
        const char *p = preview ? "preview on" : "preview off";
        // All targets are in the cell's coordinates. The host is 1000 x 800 with the cell at (100,
        // 100), so even (810, 150) and (-10, 150) lie over the host, at (910, 250) and (90, 250),
        // and the events still reach its window.
        QTest::addRow("%s, inside the cell", p) << preview << QPoint(500, 400) << false;
        QTest::addRow("%s, left of the cell", p) << preview << QPoint(-10, 150) << true;
        QTest::addRow("%s, above the cell", p) << preview << QPoint(150, -10) << true;
        QTest::addRow("%s, right of the cell", p) << preview << QPoint(810, 150) << true;
        QTest::addRow("%s, below the cell", p) << preview << QPoint(150, 610) << true;
    }
}

// Through the window system: the pointer's events go to the view's window
// and from there to the widget under the pointer.
void TstMatrixUnitWindow::dragEnds()
{
    QFETCH(bool, preview);
    QFETCH(QPoint, to);
    QFETCH(bool, closes);
    MatrixUnitWindow *w = makeWindow(QSize(800, 600), QRect(100, 100, 200, 150), false, true);
    const SourceInfo camera = source("cam", 5, "127.0.0.1");
    w->setSourceInfo(camera, false);
    w->setPlaySource(camera);
    // As the cell leaves a window while previews are off.
    if (!preview) {
        w->m_bPreview = false;
        w->videoWidget()->hide();
    }
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    QCOMPARE(w->videoWidget()->isVisible(), preview);
    QStringList order;
    connect(w, &MatrixUnitWindow::signalClose, [&] { order << "close"; });
    connect(w, &MatrixUnitWindow::windowRectChange, [&] { order << "rect"; });
    QSignalSpy selected(w, &MatrixUnitWindow::signalWindowSelect);

    QWindow *view = m_host->windowHandle();
    const QPoint cell = m_cell->pos();
    // The pointer starts over the host, outside the cell, and enters the cell with the second
    // move, before the press.
    QTest::mouseMove(view, QPoint(20, 20));
    QTest::mouseMove(view, cell + QPoint(150, 150));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, cell + QPoint(150, 150));
    QCOMPARE(selected.size(), 1);
    // The window follows the pointer, then ends where the cell says.
    QTest::mouseMove(view, cell + to);
    // The window keeps the distance of 50 by 50 between its corner and the pointer: a target of
    // (500, 400) puts it at (450, 350), and (-10, 150) puts it at (-60, 100), partly outside the
    // cell.
    QCOMPARE(w->pos(), to - QPoint(50, 50));
    QVERIFY(order.isEmpty());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, cell + to);
    if (closes) {
        // Both signals come, the request to close first. A receiver of the second one can
        // therefore already know that the window is to go.
        QCOMPARE(order, (QStringList{"close", "rect"}));
        return;
    }
    QCOMPARE(order, QStringList{"rect"});
    // The window is back at its m_rect, not where it was dropped: a new place is up to whoever
    // receives the signal.
    QCOMPARE(w->pos(), QPoint(100, 100));
    // A click without a move tells nothing.
    order.clear();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, cell + QPoint(110, 110));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, cell + QPoint(110, 110));
    QCOMPARE(selected.size(), 2);
    QVERIFY(order.isEmpty());
}

void TstMatrixUnitWindow::touchTaps_data()
{
    QTest::addColumn<bool>("secondInTime");
    QTest::newRow("second tap within the tap time") << true;
    QTest::newRow("second tap after the tap time") << false;
}

void TstMatrixUnitWindow::touchTaps()
{
    QFETCH(bool, secondInTime);
    MatrixUnitWindow *w = makeWindow(QSize(800, 600), QRect(100, 100, 200, 150));
    QVERIFY(QTest::qWaitForWindowExposed(m_cell.get()));
    QSignalSpy doubled(w, &MatrixUnitWindow::signalDoubleClicked);
    QSignalSpy selected(w, &MatrixUnitWindow::signalWindowSelect);

    // Taps are delivered without running the event loop, so the tap timer
    // cannot run out between them however slow the machine is.
    auto tap = [&](const QPoint &at) {
        // The first false stops the sequence from sending itself when it is destroyed, and
        // commit(false) sends it without processing further events. With the defaults the tap
        // timer could fire between two taps.
        QTest::touchEvent(w, m_touch, false).press(0, at, w).commit(false);
        QTest::touchEvent(w, m_touch, false).release(0, at, w).commit(false);
    };
    tap(QPoint(40, 40));
    QVERIFY(w->tapTimer()->isActive());
    QCOMPARE(w->tapTimer()->interval(), 220);
    // For the late row, the first tap's 220 ms have to run out before the second tap, which then
    // counts as a first one and starts the full time again.
    if (!secondInTime)
        QTRY_VERIFY(!w->tapTimer()->isActive());
    tap(QPoint(42, 42));
    QCOMPARE(selected.size(), 2);
    QVERIFY(w->tapTimer()->isActive());
    // A second tap in time only shortens the wait to 10 ms. The double click is reported when that
    // runs out, so right after the tap the count is still 0.
    QCOMPARE(w->tapTimer()->interval(), secondInTime ? 10 : 220);
    // Told when the short wait is over, not at the tap itself.
    QCOMPARE(doubled.size(), 0);
    QTRY_VERIFY(!w->tapTimer()->isActive());
    QCOMPARE(doubled.size(), secondInTime ? 1 : 0);

    // The mouse works again once the taps are over.
    sendMouse(w, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(selected.size(), 3);
    sendMouse(w, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);

    // A one-finger drag moves the window; released outside it asks to close.
    QSignalSpy closed(w, &MatrixUnitWindow::signalClose);
    QSignalSpy rect(w, &MatrixUnitWindow::windowRectChange);
    // A tap timer still running would make the next press the second tap of a pair instead of the
    // start of a drag.
    QTRY_VERIFY(!w->tapTimer()->isActive());
    QTest::touchEvent(w, m_touch).press(0, QPoint(50, 50), w);
    QTest::touchEvent(w, m_touch).move(0, QPoint(80, 60), w);
    QTest::touchEvent(w, m_touch).move(0, QPoint(110, 70), w);
    // From the press at (50, 50) to the last move at (110, 70) is 60 across and 20 down, which
    // takes the window from (100, 100) to (160, 120).
    QCOMPARE(w->pos(), QPoint(160, 120));
    // Touch points are given in the window's coordinates where it is now: (160, 120) plus (60, 40)
    // is (220, 160), inside the cell, so no close is asked for.
    QTest::touchEvent(w, m_touch).release(0, QPoint(60, 40), w);
    QCOMPARE(closed.size(), 0);
    QCOMPARE(rect.size(), 1);
    QCOMPARE(w->pos(), QPoint(100, 100));
    QTest::touchEvent(w, m_touch).press(0, QPoint(50, 50), w);
    QTest::touchEvent(w, m_touch).move(0, QPoint(80, 50), w);
    QTest::touchEvent(w, m_touch).move(0, QPoint(750, 50), w);
    QCOMPARE(w->pos(), QPoint(800, 100));
    // With the window at (800, 100) this release is at (850, 150), beyond the cell's width of 800.
    // That asks for a close, and the change of rectangle is reported as well.
    QTest::touchEvent(w, m_touch).release(0, QPoint(50, 50), w);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(rect.size(), 2);
}

void TstMatrixUnitWindow::kvmMouseAndKeys()
{
    MatrixUnitWindow *w = makeWindow(QSize(960, 540), QRect(0, 0, 960, 540), true);
    w->setSourceInfo(source("enc", 1), false);
    QVERIFY(w->isKvmMode());
    QVERIFY(w->isKvmCapable());

    sendMouse(w, QEvent::MouseButtonPress, QPoint(959, 539), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(waitForPackets(1));
    // The 960 x 540 window shows a 1920 x 1080 picture, so every position doubles: (959, 539)
    // becomes (1918, 1078).
    QCOMPARE(packets().at(0), mouse(1, 1918, 1078));
    // Beyond the window and before it: the picture's edges.
    sendMouse(w, QEvent::MouseMove, QPoint(1500, 2000), Qt::NoButton, Qt::LeftButton);
    // Points outside are held to the picture, 0 to 1919 and 0 to 1079. The encoder thus never gets
    // a negative position, nor one past the last pixel.
    sendMouse(w, QEvent::MouseMove, QPoint(-20, -1), Qt::NoButton, Qt::LeftButton);
    // The packets carry all the buttons held after the event, not the one that changed: 3 with
    // both down, 2 once left is up, 0 at the end.
    sendMouse(w, QEvent::MouseButtonPress, QPoint(480, 270), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    sendMouse(w, QEvent::MouseButtonRelease, QPoint(480, 270), Qt::LeftButton, Qt::RightButton);
    sendMouse(w, QEvent::MouseButtonRelease, QPoint(480, 270), Qt::RightButton, Qt::NoButton);
    QVERIFY(waitForPackets(6));
    QCOMPARE(packets().mid(1), (QList<QByteArray>{mouse(1, 1919, 1079), mouse(1, 0, 0), mouse(3, 960, 540),
                                                  mouse(2, 960, 540), mouse(0, 960, 540)}));

    // Wheel at the last position: towards the user -120, away 120, more
    // than a signed byte holds is the most it holds.
    m_encoder->clear();
    const QPoint at(480, 270);
    for (int delta : {-120, 120, 240, -360}) {
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
    }
    QVERIFY(waitForPackets(4));
    // Byte 106 is a signed value: -120 is 0x88 as a byte (256 - 120 = 136) and 120 is 0x78. The
    // limit is the same both ways, so -360 becomes -127 and not -128.
    QCOMPARE(quint8(packets().at(0).at(106)), quint8(0x88));
    QCOMPARE(quint8(packets().at(1).at(106)), quint8(0x78));
    QCOMPARE(packets().at(2), mouse(0, 960, 540, 127));
    QCOMPARE(packets().at(3), mouse(0, 960, 540, -127));

    // Keys: the key code, pressed 1 and released 0.
    m_encoder->clear();
    QTest::keyPress(w, Qt::Key_A);
    QTest::keyRelease(w, Qt::Key_A);
    QTest::keyPress(w, Qt::Key_F5);
    QVERIFY(waitForPackets(3));
    QCOMPARE(packets().at(0), expectedPacket(0x8104, kvmKeyCode(Qt::Key_A, 0), 1, 0, 0, 0));
    // The number is written out besides the call to kvmKeyCode(), so a changed key table fails
    // here even though both sides of the check above would change with it.
    QCOMPARE(packets().at(0).at(96), char(30));
    QCOMPARE(packets().at(1), expectedPacket(0x8104, 30, 0, 0, 0, 0));
    QCOMPARE(packets().at(2), expectedPacket(0x8104, 63, 1, 0, 0, 0));

    // Leaving lets every button go where the pointer was last.
    m_encoder->clear();
    sendMouse(w, QEvent::MouseButtonPress, QPoint(96, 54), Qt::MiddleButton, Qt::MiddleButton);
    // A leave event has no position of its own, so the window has to remember the last one: (96,
    // 54) doubled is (192, 108). Without the release the encoder would go on seeing the button
    // held.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    QVERIFY(waitForPackets(2));
    QCOMPARE(packets(), (QList<QByteArray>{mouse(4, 192, 108), mouse(0, 192, 108)}));
    // The window takes keyboard focus from a click.
    QCOMPARE(w->focusPolicy(), Qt::ClickFocus);
}

void TstMatrixUnitWindow::kvmDoubleTap()
{
    MatrixUnitWindow *w = makeWindow(QSize(960, 540), QRect(0, 0, 960, 540), true);
    w->setSourceInfo(source("enc", 1), false);
    QVERIFY(QTest::qWaitForWindowExposed(m_cell.get()));
    QSignalSpy selected(w, &MatrixUnitWindow::signalWindowSelect);

    QTest::touchEvent(w, m_touch).press(0, QPoint(100, 100), w);
    QTest::touchEvent(w, m_touch).release(0, QPoint(110, 110), w);
    QVERIFY(w->kvmTapTimer()->isActive());
    QTest::touchEvent(w, m_touch).press(0, QPoint(300, 300), w);
    QTest::touchEvent(w, m_touch).release(0, QPoint(310, 310), w);
    QVERIFY(!w->kvmTapTimer()->isActive());
    QVERIFY(waitForPackets(6));
    // The second tap lands 200 pixels away, yet its click is sent at the first tap's press point,
    // (200, 200) in the picture, so both clicks hit the same spot. Only the last packet, with no
    // button held, carries the second finger's release at (310, 310), doubled to (620, 620).
    QCOMPARE(packets(), (QList<QByteArray>{mouse(1, 200, 200), mouse(0, 220, 220), mouse(1, 200, 200),
                                           mouse(0, 200, 200), mouse(0, 200, 200), mouse(0, 620, 620)}));
    QCOMPARE(selected.size(), 2);
    // Nothing more follows (no mouse made up from the touches).
    QSignalSpy more(m_encoder.get(), &FakeJsonDevice::datagramReceived);
    // Waits 300 ms for a seventh packet, which the count above could not see if it came late.
    QVERIFY(!more.wait(300));
}

void TstMatrixUnitWindow::kvmNeedsAnEncoder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Each row breaks one condition: the source has to be an encoder, type 1, and its picture
    // needs a width and a height, since positions are scaled to them.
    QTest::newRow("a camera") << 5 << 1920 << 1080;
    QTest::newRow("an encoder without picture width") << 1 << 0 << 1080;
    QTest::newRow("an encoder without picture height") << 1 << 1920 << 0;
}

void TstMatrixUnitWindow::kvmNeedsAnEncoder()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(int, height);
    MatrixUnitWindow *w = makeWindow(QSize(960, 540), QRect(0, 0, 480, 270), true);
    auto *sibling = new MatrixUnitWindow(9, "S", "O", m_cell.get());
    sibling->show();
    // The address is the fake encoder's even for the camera, so a packet sent by mistake would be
    // received and counted.
    w->setSourceInfo(source("src", type, "127.0.0.5", width, height), false);
    QVERIFY(!w->isKvmCapable());
    QSignalSpy selected(w, &MatrixUnitWindow::signalWindowSelect);
    // A parent's list of children is also their stacking order, the last one on top. The sibling
    // was added later and covers the window until the press raises it.
    QVERIFY(m_cell->children().indexOf(w) < m_cell->children().indexOf(sibling));

    sendMouse(w, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(selected.size(), 1);
    QVERIFY(m_cell->children().indexOf(w) > m_cell->children().indexOf(sibling));
    sendMouse(w, QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton, Qt::NoButton);
    QWheelEvent wheel(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    QTest::keyClick(w, Qt::Key_B);
    QTest::touchEvent(w, m_touch).press(0, QPoint(30, 30), w);
    QTest::touchEvent(w, m_touch).release(0, QPoint(30, 30), w);
    // One selection from the mouse press and one from the touch. Moves, releases, the wheel and
    // the key add none.
    QCOMPARE(selected.size(), 2);
    // A window that stays put in KVM mode: no move, no close.
    QCOMPARE(w->pos(), QPoint(0, 0));
    QSignalSpy anything(m_encoder.get(), &FakeJsonDevice::datagramReceived);
    QVERIFY(!anything.wait(300));
    QCOMPARE(m_encoder->count(), 0);
}

void TstMatrixUnitWindow::drops_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("switchedTo");
    // Both names are in the drag, and the last one is the source to switch to.
    const QByteArray items = dragOf({"Cam1", "Cam2"});
    QTest::newRow("the last item names the source") << QByteArray(ItemModelDragCodec::kMimeType) << items << "Cam2";
    QTest::newRow("no item data") << QByteArray("text/plain") << QByteArray("Cam2") << QString();
    // Three bytes short, the data breaks off in the last record. The first record is still whole,
    // but nothing may be taken from it.
    QTest::newRow("a cut record") << QByteArray(ItemModelDragCodec::kMimeType) << items.left(items.size() - 3)
                                  << QString();
    QByteArray absurd = items;
    // A record starts with the row and the column, four bytes each, then the entry count, highest
    // byte first. Byte 11 is the lowest of the count, which becomes 127, far more than the data
    // holds.
    absurd[11] = char(0x7F); // the first record's entry count
    QTest::newRow("an absurd count") << QByteArray(ItemModelDragCodec::kMimeType) << absurd << QString();
    // The empty name is the last one, and the name before it must not be used in its place.
    QTest::newRow("an empty name") << QByteArray(ItemModelDragCodec::kMimeType) << dragOf({"Cam1", ""}) << QString();
}

void TstMatrixUnitWindow::drops()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, data);
    QFETCH(QString, switchedTo);
    MatrixUnitWindow *w = makeWindow(QSize(800, 600), QRect(100, 100, 200, 150));
    QSignalSpy switched(w, &MatrixUnitWindow::signalSwitchSource);
    QMimeData mime;
    mime.setData(QString::fromLatin1(format), data);
    simulateDrop(w, QPoint(50, 50), &mime);
    // An empty expectation stands for a drop that must be ignored without any signal.
    if (switchedTo.isEmpty()) {
        QCOMPARE(switched.size(), 0);
    } else {
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched.first().first().toString(), switchedTo);
    }
}

void TstMatrixUnitWindow::menuActions_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("0 closes") << 0;
    QTest::newRow("1 raises") << 1;
    QTest::newRow("2 lowers") << 2;
    QTest::newRow("3 shows the attributes") << 3;
    QTest::newRow("4 does nothing") << 4;
}

void TstMatrixUnitWindow::menuActions()
{
    QFETCH(int, index);
    // Needed only for the cell; position() leaves this window out, so the three others count as 0,
    // 1 and 2 from the bottom up.
    MatrixUnitWindow *first = makeWindow(QSize(800, 600), QRect(0, 0, 200, 150));
    auto *below = new MatrixUnitWindow(1, "A", "O", m_cell.get());
    auto *w = new MatrixUnitWindow(2, "B", "O", m_cell.get());
    auto *above = new MatrixUnitWindow(3, "C", "O", m_cell.get());
    for (QWidget *x : {below, w, above})
        x->show();
    QSignalSpy closed(w, &MatrixUnitWindow::signalClose);
    QSignalSpy layer(w, &MatrixUnitWindow::signalLayerChange);
    const auto position = [&] {
        QList<QObject *> windows;
        for (QObject *o : m_cell->children()) {
            if (qobject_cast<MatrixUnitWindow *>(o) && o != first)
                windows << o;
        }
        return windows.indexOf(w);
    };
    const int before = position();

    // A right click in normal mode opens the menu; a button of it acts.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(20, 20), w->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(w, &context);
    QVERIFY(w->menu());
    QVERIFY(w->menu()->isVisible());
    // click() acts before it returns, so the results can be checked at once.
    w->menu()->button(index)->click();
    QVERIFY(!w->menu()->isVisible());

    // The window only asks to be closed and does not delete itself, so it can still be inspected
    // here in every row.
    QCOMPARE(closed.size(), index == 0 ? 1 : 0);
    // Raised it is the last of the three, at 2, and lowered the first, at 0; the other actions
    // leave the order as it was.
    QCOMPARE(position(), index == 1 ? 2 : index == 2 ? 0 : before);
    QCOMPARE(w->attrLabel()->isVisibleTo(w), index == 3);
    QCOMPARE(w->attrShown(), index == 3);
    // The matrix window reports no layer change of its own.
    QCOMPARE(layer.size(), 0);
}

void TstMatrixUnitWindow::titleButtons()
{
    MatrixUnitWindow *w = makeWindow(QSize(800, 600), QRect(0, 0, 400, 300));
    // Not the default address of source(), so the dialog check below proves that the address is
    // read from this window's source.
    w->setSourceInfo(source("enc", 1, "127.0.0.9"), false);
    QSignalSpy closed(w, &MatrixUnitWindow::signalClose);
    QSignalSpy audio(w, &MatrixUnitWindow::signalAudioClicked);
    w->closeButton()->click();
    QCOMPARE(closed.size(), 1);

    w->setAudioStatus(true);
    QVERIFY(w->audioButton()->isVisibleTo(w));
    w->audioButton()->click();
    QCOMPARE(audio.size(), 1);
    // The signal carries the new state: a click while the sound is on reports false, and the
    // button hides again along with it.
    QCOMPARE(audio.first().first().toBool(), false);
    QVERIFY(!w->audioOn());
    QVERIFY(!w->audioButton()->isVisibleTo(w));

    // The on-screen text dialog of the source's encoder, without a parent.
    QString shownFor;
    QVERIFY(withModal<EncodeSetFontDlg>([&] { w->fontButton()->click(); },
                                        [&](EncodeSetFontDlg *dlg) {
                                            shownFor = dlg->deviceIp();
                                            QVERIFY(!dlg->parentWidget());
                                        }));
    QCOMPARE(shownFor, QStringLiteral("127.0.0.9"));

    // In KVM mode the right button belongs to the encoder: no menu.
    m_cell->setProperty(UnitWindowBase::kKvmModeProperty, 1);
    // The property changed after the window was made and still counts. No menu was opened earlier
    // in this test, so menu() is null if the event was ignored.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(20, 20), w->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(w, &context);
    QVERIFY(!w->menu());
}

void TstMatrixUnitWindow::inEnglish()
{
    // The language and style files have to be in the run directory before they are loaded, and the
    // language index set before loadTranslator(). The window is made after all that, so its texts
    // and sizes come from the English set-up.
    QVERIFY(m_db->dir().copyRunFile(QStringLiteral("Resources/assets/lang/language_en.qm")));
    QVERIFY(m_db->dir().copyRunFile(QStringLiteral("Resources/data/assets/qss/trivane.qss")));
    AppStyle::install();
    GlobalData::getInstance()->initStyleSheet();
    UIData::getInstance()->m_languageIndex = 2;
    UIData::getInstance()->loadTranslator();
    GlobalData::getInstance()->initFonts();
    MatrixUnitWindow *w = makeWindow(QSize(800, 600), QRect(0, 0, 400, 300));
    w->setSourceInfo(source("enc", 1, "10.1.2.3"), false);
    QCOMPARE(w->attrText(), QStringLiteral("Window ID: 3\nInput source ID: 12\nInput source IP: 10.1.2.3\n"
                                           "Window position: ( 0,0,1920,1080 )\n"));
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(20, 60), w->mapToGlobal(QPoint(20, 60)));
    QApplication::sendEvent(w, &context);
    QVERIFY(w->menu()->isVisible());
    QStringList captions;
    for (int i = 0; i < 5; ++i) {
        QToolButton *button = w->menu()->button(i);
        captions << button->text();
        // Compares the width a button needs with the width it has, so that a longer translated
        // caption cannot be cut off unnoticed.
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    }
    QCOMPARE(captions, (QStringList{"Close window", "Bring to front", "Send to back", "Window attributes", "Cancel"}));
    // The attribute lines fit the window the cell gives a quarter output.
    QVERIFY(w->attrLabel()->sizeHint().width() <= w->attrLabel()->width());
    w->menu()->hide();

    // The language is a global setting that init() does not reset, so it is put back here for
    // whatever runs next in the same process.
    UIData::getInstance()->m_languageIndex = 0;
    UIData::getInstance()->loadTranslator();
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates has to be
// included below it, where the definition is known.
QTEST_MAIN(TstMatrixUnitWindow)
#include "tst_matrixunitwindow.moc"
