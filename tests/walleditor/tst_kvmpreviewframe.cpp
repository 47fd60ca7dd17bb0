/*
 * Drives a complete KVM preview frame with simulated mouse, touch and key events and checks the
 * datagrams that reach two fake devices on a loopback address. One device receives the control
 * packets, the other the question about the video input, which tests answer by hand to set the
 * picture size. open() builds and shows the frame for a test, while init() and cleanup() give each
 * test a fresh database and no leftover frame or stream. Most tests first wait for the two release
 * packets sent when the source is set and clear them, so later counts start at zero.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTouchDevice>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "sources/setsourceextensiondlg.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/kvmcontrolform.h"
#include "walleditor/kvminputcontroller.h"
#include "walleditor/kvminputpacket.h"
#include "walleditor/kvmpreviewframe.h"
#include "walleditor/kvmpreviewwidget.h"

namespace {

const char kEncoder[] = "127.0.0.51";
const char kQuietUrl[] = "udp://127.0.0.1:45133";

// Reads a little-endian number. Each byte goes through quint8 first, because a char of 0x80 or
// more could otherwise be sign-extended and spoil the higher bytes.
qint32 i32(const QByteArray &d, int offset)
{
    return qint32(quint32(quint8(d.at(offset))) | quint32(quint8(d.at(offset + 1))) << 8
                  | quint32(quint8(d.at(offset + 2))) << 16 | quint32(quint8(d.at(offset + 3))) << 24);
}

// Writes the low byte first, so 0x679B becomes 9B 67 00 00. The array must already reach offset +
// 3.
void putI32(QByteArray &d, int offset, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        d[offset + i] = char((quint32(v) >> (8 * i)) & 0xFF);
}

SourceInfo source(const char *ip = kEncoder)
{
    // SourceInfo is filled as plain memory: everything not set below stays zero, and qstrncpy()
    // cuts a text that is too long and still terminates it.
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    qstrncpy(s.id, "kvm1", sizeof s.id);
    qstrncpy(s.name, "PC-1", sizeof s.name);
    qstrncpy(s.ip, ip, sizeof s.ip);
    qstrncpy(s.sub_media_url, kQuietUrl, sizeof s.sub_media_url);
    s.type = 1;
    s.width = 1920;
    s.height = 1080;
    return s;
}

// "kind buttons/code mode/state x y wheel" of each packet.
QStringList packets(const FakeJsonDevice &device)
{
    QStringList out;
    for (const FakeJsonDevice::Datagram &d : device.received()) {
        // The number at offset 4 tells the kinds apart. In a key packet byte 97 is 1 for a press;
        // in a mouse packet it is 0 for absolute and 1 for relative positions. The wheel is read
        // as an unsigned byte, so -120 would show as 136.
        if (quint32(i32(d.data, 4)) == KvmMsg::kKeyboard)
            out << QString("key %1 %2").arg(quint8(d.data.at(96))).arg(quint8(d.data.at(97)));
        else
            out << QString("mouse %1 %2 %3 %4 %5")
                       .arg(quint8(d.data.at(96)))
                       .arg(quint8(d.data.at(97)))
                       .arg(i32(d.data, 98))
                       .arg(i32(d.data, 102))
                       .arg(quint8(d.data.at(106)));
    }
    return out;
}

QByteArray videoInputAnswer(int width, int height)
{
    // Builds the answer to the video input question. The length field at offset 12 leaves out the
    // first 20 bytes, so it holds 184 for the 204 bytes, and the picture size sits at 156 and 160.
    QByteArray d(204, '\0');
    putI32(d, 4, 0x679B);
    putI32(d, 12, 204 - 20);
    putI32(d, 156, width);
    putI32(d, 160, height);
    return d;
}

// Counts the receivers of stream 1 of "kvm1". The id and stream number must match source() and
// open(), otherwise the count would be for another stream.
int sinks()
{
    return VideoClientManager::getInstance()->sinkCount(VideoClientManager::streamKey(QStringLiteral("kvm1"), 1));
}

} // namespace

class TstKvmPreviewFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void settingTheSourceAsksAndReleases();
    void modeAndOffsetsFromTheExtension();
    void noAddressSendsNothing();
    void previewSubscribesAndUnsubscribes();
    void mouseAndWheel();
    void touchOnThePictureAndOnTheBar();
    void touchGesturesOfTheDevice();
    void controlTwiceGoesToTheBar();
    void positionButtonSwitchesToRelative();
    void offsetButtonUsesTheDialog();
    void barStaysCentredAndCanBeDragged();

private:
    KvmPreviewWidget *preview() const { return m_frame->preview(); }
    void open(const SourceInfo &s = source());

    // The two fake devices last for the whole run, as they keep their ports bound; the members
    // below them, up to the frame, are renewed for the tests.
    std::unique_ptr<FakeJsonDevice> m_kvm;
    std::unique_ptr<FakeJsonDevice> m_query;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<KvmPreviewFrame> m_frame;
    // Collects the positions the preview wants the pointer moved to, in place of moving the real
    // one.
    QList<QPoint> m_cursor;
    QTouchDevice *m_touch = nullptr;
};

void TstKvmPreviewFrame::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // The offset button reaches its dialog through this opener; with none installed, open() would
    // only log and return false.
    SetSourceExtensionDlg::installAsKvmOffsetOpener();
    m_kvm.reset(new FakeJsonDevice(QHostAddress(QString::fromLatin1(kEncoder)), KvmMsg::kPort));
    QVERIFY(m_kvm->start());
    // Walking the pointer home sends more than 128 datagrams in a burst. UDP drops what does not
    // fit into the receive buffer, and the exact counts would then fail.
    QVERIFY(m_kvm->setReceiveBuffer(4 * 1024 * 1024));
    m_query.reset(new FakeJsonDevice(QHostAddress(QString::fromLatin1(kEncoder)), 7000));
    QVERIFY(m_query->start());
    m_touch = QTest::createTouchDevice();
}

void TstKvmPreviewFrame::init()
{
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("10.1.2.3");
    // A new database for each test keeps a mode or offset stored for "kvm1" from reaching the next
    // test.
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // The devices outlive the single test, so their lists have to be emptied here.
    m_kvm->clear();
    m_query->clear();
    m_cursor.clear();
}

void TstKvmPreviewFrame::cleanup()
{
    // The frame goes first, because it holds a subscription to the stream and uses the notifier
    // and the database. Only then is the manager shut down and the rest removed.
    m_frame.reset();
    QVERIFY(VideoClientManager::getInstance()->shutdown());
    m_notifier.reset();
    m_db.reset();
}

// Shows a frame for the given source and starts its preview. Rows the frame should read from the
// database must be inserted before this call.
void TstKvmPreviewFrame::open(const SourceInfo &s)
{
    m_frame.reset(new KvmPreviewFrame);
    preview()->setCursorMover([this](const QPoint &p) { m_cursor << p; });
    m_frame->setSourceInfo(s);
    m_frame->setStreamType(1);
    m_frame->startPreview();
    m_frame->show();
    // A failed check here only leaves open(); the calling test goes on running.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void TstKvmPreviewFrame::form()
{
    open();
    QCOMPARE(m_frame->size(), QSize(806, 459));
    QCOMPARE(m_frame->windowTitle(), QStringLiteral("Frame"));
    KvmControlForm *bar = preview()->controlBar();
    QCOMPARE(bar->objectName(), QStringLiteral("KvmControlForm"));
    QCOMPARE(bar->size(), QSize(400, 63));
    QCOMPARE(bar->findChildren<QToolButton *>(QStringLiteral("myToolButton")).size(), 4);
    // isHidden() tells that the button itself was hidden, which does not depend on whether its
    // parent is on screen.
    QVERIFY(bar->keyboardButton()->isHidden());
    QVERIFY(!bar->positionButton()->icon().isNull());
    QVERIFY(!bar->offsetButton()->icon().isNull());
    QVERIFY(!bar->closeButton()->icon().isNull());
    QCOMPARE(preview()->videoWidget()->size(), preview()->size());
    // The close button is expected to emit a signal, so the spy counts it.
    QSignalSpy hide(m_frame.get(), &KvmPreviewFrame::signalHide);
    bar->closeButton()->click();
    QCOMPARE(hide.count(), 1);
}

void TstKvmPreviewFrame::settingTheSourceAsksAndReleases()
{
    open();
    QCOMPARE(preview()->controlBar()->sourceName(), QStringLiteral("PC-1"));
    QTRY_COMPARE(m_query->count(), 1);
    const QByteArray q = m_query->received().at(0).data;
    QCOMPARE(q.size(), 156);
    QCOMPARE(i32(q, 4), 0x679A);
    QTRY_COMPARE(m_kvm->count(), 2);
    // Setting the source releases everything on the encoder: a key packet with state 0, and a
    // relative mouse packet with no button and no movement.
    QCOMPARE(packets(*m_kvm), (QStringList{"key 255 0", "mouse 0 1 0 0 0"}));
    // Which of the two sockets the event loop reads first is not the order they
    // were sent in, so only what each device received is checked here.
    QCOMPARE(preview()->sender().pictureSize(), QSize(1920, 1080));
    QCOMPARE(preview()->sender().positionMode(), 0);
    QCOMPARE(preview()->cursor().shape(), Qt::ArrowCursor);

    // The answer gives the picture size; absolute mode walks nothing home.
    m_kvm->clear();
    // Until now the size was the 1920 x 1080 from source(); the answer replaces it.
    QVERIFY(m_query->replyToLast(videoInputAnswer(1280, 720)));
    QTRY_COMPARE(preview()->sender().pictureSize(), QSize(1280, 720));
    // That nothing arrives cannot be polled for, so the test gives a stray packet time to show up.
    QTest::qWait(50);
    QCOMPARE(m_kvm->count(), 0);
}

void TstKvmPreviewFrame::modeAndOffsetsFromTheExtension()
{
    // The stored mode 1 is relative, and the offsets are those the pointer should end up shifted
    // by.
    QVERIFY(m_db->exec("INSERT INTO dp_source_extension (id, rel_pos_x, rel_pos_y, rel_mode, rel_ip)"
                       " VALUES ('kvm1', 100, 50, 1, '')"));
    open();
    QCOMPARE(preview()->sender().positionMode(), 1);
    QCOMPARE(preview()->sender().offset(), QPoint(100, 50));
    QCOMPARE(preview()->controlBar()->positionMode(), 1);
    QCOMPARE(preview()->cursor().shape(), Qt::BlankCursor);
    // replyToLast() needs a question to answer, so its arrival is awaited first.
    QTRY_COMPARE(m_query->count(), 1);
    QTRY_COMPARE(m_kvm->count(), 2);
    m_kvm->clear();
    // Relative mode: the answer brings the remote pointer home, 128 moves to
    // the corner then steps towards the centre shifted by the offsets.
    QVERIFY(m_query->replyToLast(videoInputAnswer(1280, 720)));
    // x: 108k <= 640 + 100 gives 6 steps, y: 108k <= 360 + 50 gives 3.
    QTRY_COMPARE(m_kvm->count(), 128 + 6);
    const QStringList got = packets(*m_kvm);
    // The vertical sign is the reverse of screen coordinates: 127 moves up and -108 moves down, so
    // the corner is the top left one.
    QCOMPARE(got.first(), QStringLiteral("mouse 0 1 -127 127 0"));
    QCOMPARE(got.at(128), QStringLiteral("mouse 0 1 108 -108 0"));
    QCOMPARE(got.last(), QStringLiteral("mouse 0 1 108 0 0"));
}

void TstKvmPreviewFrame::noAddressSendsNothing()
{
    open(source(""));
    QTest::mouseClick(preview(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QTest::keyClick(preview(), Qt::Key_A);
    // Leaves time for a datagram to arrive, as the zeros below would otherwise pass too early.
    QTest::qWait(100);
    QCOMPARE(m_kvm->count(), 0);
    QCOMPARE(m_query->count(), 0);
}

void TstKvmPreviewFrame::previewSubscribesAndUnsubscribes()
{
    open();
    QCOMPARE(sinks(), 1);
    QVERIFY(preview()->isPreviewing());
    preview()->stopPreview();
    // A second stop must not take away a subscription twice.
    preview()->stopPreview();
    QCOMPARE(sinks(), 0);
    m_frame->startPreview();
    QCOMPARE(sinks(), 1);
    // Destroying the frame without stopPreview() has to unsubscribe as well.
    m_frame.reset();
    QCOMPARE(sinks(), 0);
    // Objects left to deleteLater() are destroyed now, which must not change the count again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(sinks(), 0);
}

void TstKvmPreviewFrame::mouseAndWheel()
{
    open();
    QTRY_COMPARE(m_kvm->count(), 2);
    m_kvm->clear();
    const QSize view = preview()->size();
    const QPoint at(view.width() / 2, view.height() / 2);
    QTest::mousePress(preview(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(preview(), Qt::RightButton, Qt::NoModifier, at);
    // The wheel event has no pixel delta, only an angle of 120, one notch of an ordinary wheel.
    QWheelEvent wheel(QPointF(at), QPointF(preview()->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(preview(), &wheel);
    QTRY_COMPARE(m_kvm->count(), 3);
    // Scales view pixels to picture pixels with integer division, dropping the remainder. In a
    // view of 806 x 459 the middle (403, 229) becomes (960, 538).
    const int x = at.x() * 1920 / view.width(), y = at.y() * 1080 / view.height();
    // The right button is 2 in the packet, and a release sends 0. The wheel packet repeats the
    // position with no button.
    QCOMPARE(packets(*m_kvm), (QStringList{QString("mouse 2 0 %1 %2 0").arg(x).arg(y),
                                           QString("mouse 0 0 %1 %2 0").arg(x).arg(y),
                                           QString("mouse 0 0 %1 %2 120").arg(x).arg(y)}));
}

void TstKvmPreviewFrame::touchOnThePictureAndOnTheBar()
{
    open();
    QTRY_COMPARE(m_kvm->count(), 2);
    m_kvm->clear();
    const QSize view = preview()->size();
    const QPoint at(view.width() / 2, view.height() / 2);
    // The temporary sends its touch event when it is destroyed at the end of the statement.
    QTest::touchEvent(preview(), m_touch).press(0, at, preview());
    QVERIFY(preview()->input()->touchActive());
    // A mouse event Qt makes of the touch is not sent as well.
    QTest::mouseClick(preview(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::touchEvent(preview(), m_touch).release(0, at, preview());
    // Two packets, not four: the click made while the finger was down added none.
    QTRY_COMPARE(m_kvm->count(), 2);
    const int x = at.x() * 1920 / view.width(), y = at.y() * 1080 / view.height();
    QCOMPARE(packets(*m_kvm), (QStringList{QString("mouse 1 0 %1 %2 0").arg(x).arg(y),
                                           QString("mouse 0 0 %1 %2 0").arg(x).arg(y)}));
    // Waits until the tap is forgotten, so the next touch is not taken as the second half of a
    // double tap.
    QTRY_COMPARE(preview()->input()->tapCount(), 0);

    // On the bar: the encoder gets nothing.
    m_kvm->clear();
    // The bar's geometry is in the preview's coordinates, which the touch points use too.
    const QPoint onBar = preview()->controlBar()->geometry().center();
    QTest::touchEvent(preview(), m_touch).press(0, onBar, preview());
    QTest::touchEvent(preview(), m_touch).move(0, onBar + QPoint(3, 0), preview());
    QTest::touchEvent(preview(), m_touch).release(0, onBar + QPoint(3, 0), preview());
    // Waits past the long press time, so a timer started by the touch would have fired and its
    // packets would be counted.
    QTest::qWait(KvmInputController::kLongPressMs + 100);
    QCOMPARE(m_kvm->count(), 0);
    // The mouse still works afterwards.
    QVERIFY(!preview()->input()->touchActive());
    QTest::mouseClick(preview(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_COMPARE(m_kvm->count(), 2);
}

void TstKvmPreviewFrame::touchGesturesOfTheDevice()
{
    open();
    QTRY_COMPARE(m_kvm->count(), 2);
    m_kvm->clear();
    const QSize view = preview()->size();
    // Gives the position text that a packet should carry for a point of the view.
    auto pic = [&](const QPoint &p) {
        return QString("%1 %2").arg(p.x() * 1920 / view.width()).arg(p.y() * 1080 / view.height());
    };
    // A double tap: both clicks on the first tap's spot.
    const QPoint first(300, 200), second(303, 204);
    // Delivered without running the event loop, so the tap time cannot run
    // out between the taps however slow the machine is.
    QTest::touchEvent(preview(), m_touch, false).press(0, first, preview()).commit(false);
    QTest::touchEvent(preview(), m_touch, false).release(0, first, preview()).commit(false);
    QTest::touchEvent(preview(), m_touch, false).press(0, second, preview()).commit(false);
    // The second press must go out at once, before the finger is lifted: press, release, press.
    QTRY_COMPARE(m_kvm->count(), 3);
    QTest::touchEvent(preview(), m_touch).release(0, second, preview());
    QTRY_COMPARE(m_kvm->count(), 4);
    // The second press repeats the first tap's spot, but the last release carries the finger's own
    // spot. In an 806 x 459 view these are (714, 470) and (721, 480).
    QCOMPARE(packets(*m_kvm), (QStringList{"mouse 1 0 " + pic(first) + " 0", "mouse 0 0 " + pic(first) + " 0",
                                           "mouse 1 0 " + pic(first) + " 0", "mouse 0 0 " + pic(second) + " 0"}));
    QTRY_COMPARE(preview()->input()->tapCount(), 0);

    // Two fingers down together scroll.
    m_kvm->clear();
    m_frame->resize(1920, 1080); // view pixels are picture pixels
    QTRY_COMPARE(preview()->size(), QSize(1920, 1080));
    // Both fingers go down in one event, which makes it a scroll from the start and presses no
    // button.
    QTest::touchEvent(preview(), m_touch).press(0, QPoint(100, 300), preview()).press(1, QPoint(400, 300), preview());
    QTest::touchEvent(preview(), m_touch).move(0, QPoint(100, 306), preview()).move(1, QPoint(400, 308), preview());
    QTest::touchEvent(preview(), m_touch).release(0, QPoint(100, 306), preview()).release(1, QPoint(400, 308), preview());
    QTRY_COMPARE(m_kvm->count(), 3);
    // The fingers move by 6 and 8, and the wheel value is their mean, 7. The position follows the
    // first finger, and the last packet sets the wheel back to 0.
    QCOMPARE(packets(*m_kvm), (QStringList{"mouse 0 0 100 300 0", "mouse 0 0 100 306 7", "mouse 0 0 100 306 0"}));
}

void TstKvmPreviewFrame::controlTwiceGoesToTheBar()
{
    open();
    QTRY_COMPARE(m_kvm->count(), 2);
    m_kvm->clear();
    // Sends the key event straight to the preview, so neither focus nor the real keyboard state
    // matters.
    auto key = [this](QEvent::Type type, Qt::KeyboardModifiers modifiers) {
        QKeyEvent e(type, Qt::Key_Control, modifiers);
        QCoreApplication::sendEvent(preview(), &e);
    };
    key(QEvent::KeyPress, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::NoModifier);
    QVERIFY(m_cursor.isEmpty());
    key(QEvent::KeyPress, Qt::ControlModifier);
    // The second press asks for the pointer at a point 30 right of and 20 below the bar's corner,
    // in screen coordinates.
    QCOMPARE(m_cursor, (QList<QPoint>{preview()->mapToGlobal(preview()->controlBar()->pos()) + QPoint(30, 20)}));
    // Control with Shift held is no double press.
    key(QEvent::KeyPress, Qt::ControlModifier | Qt::ShiftModifier);
    key(QEvent::KeyPress, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_cursor.size(), 1);
    // All five key events still reach the encoder, including the press that moved the pointer.
    QTRY_COMPARE(m_kvm->count(), 5);
    const QStringList got = packets(*m_kvm);
    // The first and the second press are the same packet, with state 1.
    QCOMPARE(got.at(0), got.at(2));
    QVERIFY(got.at(0).startsWith(QLatin1String("key ")) && got.at(0).endsWith(QLatin1String(" 1")));
}

void TstKvmPreviewFrame::positionButtonSwitchesToRelative()
{
    open();
    // No row exists yet, so the click below has to create one and not merely update it.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source_extension WHERE id = 'kvm1'"), QStringLiteral("0"));
    preview()->controlBar()->positionButton()->click();
    QCOMPARE(preview()->sender().positionMode(), 1);
    QCOMPARE(preview()->cursor().shape(), Qt::BlankCursor);
    QCOMPARE(m_db->value("SELECT rel_mode FROM dp_source_extension WHERE id = 'kvm1'"), QStringLiteral("1"));

    // The next preview of the source starts relative and walks home after
    // the answer.
    m_frame.reset();
    // The database is kept while the frame is replaced, so the mode can only come from there. The
    // lists are emptied so that the counts below belong to the new frame.
    m_kvm->clear();
    m_query->clear();
    open();
    QCOMPARE(preview()->sender().positionMode(), 1);
    QCOMPARE(preview()->controlBar()->positionMode(), 1);
    QTRY_COMPARE(m_query->count(), 1);
    QTRY_COMPARE(m_kvm->count(), 2);
    QVERIFY(m_query->replyToLast(videoInputAnswer(1920, 1080)));
    // With no offset, 960 allows eight steps of 108 after the 128 moves to the corner. The test
    // only asks that steps follow.
    QTRY_VERIFY(m_kvm->count() > 128);

    preview()->controlBar()->positionButton()->click();
    QCOMPARE(preview()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(m_db->value("SELECT rel_mode FROM dp_source_extension WHERE id = 'kvm1'"), QStringLiteral("0"));
}

void TstKvmPreviewFrame::offsetButtonUsesTheDialog()
{
    open();
    QTRY_COMPARE(m_kvm->count(), 2);
    // The first function opens the dialog by clicking the button, and the second operates the
    // dialog while it is open.
    const bool opened = withModal<SetSourceExtensionDlg>(
        [&] { preview()->controlBar()->offsetButton()->click(); },
        [](SetSourceExtensionDlg *dlg) {
            // The first spin box is the x offset, the second the y offset, and the button accepts
            // both.
            dlg->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(100);
            dlg->findChild<QSpinBox *>(QStringLiteral("spinBox_2"))->setValue(50);
            dlg->findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
        });
    QVERIFY(opened);
    QCOMPARE(preview()->sender().offset(), QPoint(100, 50));
    m_kvm->clear();
    QTest::mousePress(preview(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QTRY_COMPARE(m_kvm->count(), 1);
    const QSize view = preview()->size();
    // The offset is added after scaling, in picture pixels. In an 806 x 459 view the point (1, 1)
    // scales to (2, 2) and is sent as (102, 52).
    QCOMPARE(packets(*m_kvm).last(),
             QString("mouse 1 0 %1 %2 0").arg(100 + 1920 / view.width()).arg(50 + 1080 / view.height()));
    QCOMPARE(m_db->rows("SELECT rel_pos_x, rel_pos_y FROM dp_source_extension WHERE id = 'kvm1'"),
             (QList<QStringList>{{"100", "50"}}));
}

void TstKvmPreviewFrame::barStaysCentredAndCanBeDragged()
{
    open();
    KvmControlForm *bar = preview()->controlBar();
    // For a width of 806 this is (806 - 400) / 2 = 203; after the resize to 1000 it is 300.
    QCOMPARE(bar->pos(), QPoint((preview()->width() - bar->width()) / 2, 0));
    m_frame->resize(1000, 600);
    QTRY_COMPARE(preview()->width(), 1000);
    QCOMPARE(bar->pos(), QPoint(300, 0));
    QCOMPARE(preview()->videoWidget()->size(), QSize(1000, 600));

    const QPoint grab(5, 5);
    // The screen position is worked out when the event is sent, so the same local point lies
    // elsewhere on screen once the bar has moved.
    auto send = [&](QEvent::Type type, const QPoint &local, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(type, local, bar->mapToGlobal(local), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &e);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // The pointer moved by (40, 30) from where it took hold, and the bar goes from (300, 0) to
    // (340, 30).
    send(QEvent::MouseMove, grab + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(bar->pos(), QPoint(340, 30));
    send(QEvent::MouseButtonRelease, grab + QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
    // After the release no button is held, so this move must leave the bar where it is.
    send(QEvent::MouseMove, grab + QPoint(80, 30), Qt::NoButton, Qt::NoButton);
    QCOMPARE(bar->pos(), QPoint(340, 30));
    // The right button drags nothing.
    send(QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, grab + QPoint(10, 10), Qt::NoButton, Qt::RightButton);
    QCOMPARE(bar->pos(), QPoint(340, 30));
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TstKvmPreviewFrame)
#include "tst_kvmpreviewframe.moc"
