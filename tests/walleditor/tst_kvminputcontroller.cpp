/*
 * Drives a KvmInputController with mouse, touch and key calls and checks the packets that reach
 * the far end. Calls pass from the controller through a real KvmInputSender over UDP to a
 * FakeJsonDevice on a loopback address, where pointers() and keys() decode them. The device is
 * opened once for the whole run, while init() empties it and builds a fresh sender and controller
 * before each test. Datagrams arrive some time after the call, so the tests wait for the expected
 * number before they compare the content.
 */
#include <QtTest>

#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/testenv.h"
#include "walleditor/kvminputcontroller.h"
#include "walleditor/kvminputpacket.h"
#include "walleditor/kvminputsender.h"

namespace {

const QString kEncoder = QStringLiteral("127.0.0.41");

qint32 i32(const QByteArray &d, int offset)
{
    // Little-endian. The quint8 casts stop a negative char from spreading its sign over the higher
    // bytes; the last cast brings negative numbers back.
    return qint32(quint32(quint8(d.at(offset))) | quint32(quint8(d.at(offset + 1))) << 8
                  | quint32(quint8(d.at(offset + 2))) << 16 | quint32(quint8(d.at(offset + 3))) << 24);
}

// One pointer packet: buttons, x, y, wheel byte.
struct Ptr
{
    int buttons;
    int x;
    int y;
    int wheel;
    bool operator==(const Ptr &o) const { return buttons == o.buttons && x == o.x && y == o.y && wheel == o.wheel; }
};

// Qt Test finds this overload through the argument's namespace and prints both sides of a mismatch
// with it. It releases the text with delete[], so the text has to come from QTest::toString().
char *toString(const Ptr &p)
{
    return QTest::toString(QString("buttons %1 (%2, %3) wheel %4").arg(p.buttons).arg(p.x).arg(p.y).arg(p.wheel));
}

QList<Ptr> pointers(const FakeJsonDevice &device)
{
    QList<Ptr> out;
    for (const FakeJsonDevice::Datagram &d : device.received()) {
        // The word at offset 4 tells the packet kinds apart. Keyboard packets are passed over, so
        // a test can mix both kinds and still compare one of them.
        if (quint32(i32(d.data, 4)) == KvmMsg::kMouse)
            out << Ptr{quint8(d.data.at(96)), i32(d.data, 98), i32(d.data, 102), quint8(d.data.at(106))};
    }
    return out;
}

QList<QPair<int, int>> keys(const FakeJsonDevice &device)
{
    QList<QPair<int, int>> out;
    for (const FakeJsonDevice::Datagram &d : device.received()) {
        if (quint32(i32(d.data, 4)) == KvmMsg::kKeyboard)
            out << qMakePair(int(quint8(d.data.at(96))), int(quint8(d.data.at(97))));
    }
    return out;
}

} // namespace

class TstKvmInputController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void mouseButtonsAndWheel_data();
    void mouseButtonsAndWheel();
    void quickTap();
    void doubleTapClicksTwiceOnTheFirstSpot();
    void longPressIsARightClick_data();
    void longPressIsARightClick();
    void twoFingersScroll_data();
    void twoFingersScroll();
    void controlTwiceAsksForTheBar();

private:
    std::unique_ptr<FakeJsonDevice> m_encoder;
    std::unique_ptr<KvmInputSender> m_sender;
    // Holds a bare pointer to m_sender, so it is declared last and therefore destroyed first.
    std::unique_ptr<KvmInputController> m_input;
};

void TstKvmInputController::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_encoder.reset(new FakeJsonDevice(QHostAddress(kEncoder), KvmMsg::kPort));
    QVERIFY(m_encoder->start());
}

void TstKvmInputController::init()
{
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("10.1.2.3");
    m_encoder->clear();
    // The old controller goes before the sender it points to; replacing the sender first would
    // leave that pointer dangling.
    m_input.reset();
    m_sender.reset(new KvmInputSender);
    m_sender->setTarget(kEncoder);
    m_sender->setPictureSize(1920, 1080);
    m_sender->setCursorMover([](const QPoint &) {});
    m_input.reset(new KvmInputController(m_sender.get()));
    // Half the picture: view positions double.
    m_input->setViewSize(QSize(960, 540));
}

void TstKvmInputController::mouseButtonsAndWheel_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("bit");
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 2;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 4;
    QTest::newRow("back button changes nothing") << int(Qt::BackButton) << 0;
}

void TstKvmInputController::mouseButtonsAndWheel()
{
    QFETCH(int, button);
    QFETCH(int, bit);
    m_input->mousePress(Qt::MouseButton(button), QPoint(100, 50));
    // wheel() is given no position: its packet repeats the last one sent, (200, 100), with the
    // button still held. After the release the second notch goes out with buttons 0 at (204, 104),
    // its -120 sent as the byte 0x88.
    m_input->wheel(120);
    m_input->mouseMove(QPoint(101, 51));
    m_input->mouseRelease(Qt::MouseButton(button), QPoint(102, 52));
    m_input->wheel(-120);
    QTRY_COMPARE(m_encoder->count(), 5);
    QCOMPARE(pointers(*m_encoder), (QList<Ptr>{{bit, 200, 100, 0},
                                               {bit, 200, 100, 0x78},
                                               {bit, 202, 102, 0},
                                               {0, 204, 104, 0},
                                               {0, 204, 104, 0x88}}));
}

void TstKvmInputController::quickTap()
{
    m_input->touchBegin({QPoint(10, 20)});
    QVERIFY(m_input->touchActive());
    m_input->touchEnd({QPoint(10, 20)});
    QVERIFY(!m_input->touchActive());
    QCOMPARE(m_input->tapCount(), 1);
    QTRY_COMPARE(m_encoder->count(), 2);
    QCOMPARE(pointers(*m_encoder), (QList<Ptr>{{1, 20, 40, 0}, {0, 20, 40, 0}}));
    // The count outlives the finger for a while, so that a second tap can still join the first,
    // and then drops to 0 by itself.
    QTRY_COMPARE(m_input->tapCount(), 0);
    QTest::qWait(KvmInputController::kLongPressMs + 100); // no right click after the finger went
    QCOMPARE(m_encoder->count(), 2);
}

void TstKvmInputController::doubleTapClicksTwiceOnTheFirstSpot()
{
    m_input->touchBegin({QPoint(10, 20)});
    m_input->touchEnd({QPoint(10, 20)});
    m_input->touchBegin({QPoint(13, 22)});
    // The second press is held back, so the finger stays down until it has arrived. It lands on
    // the first tap's (20, 40), although the finger is at (13, 22), which would be (26, 44); the
    // release does use the finger's own place.
    QTRY_COMPARE(m_encoder->count(), 3);
    m_input->touchEnd({QPoint(13, 22)});
    QTRY_COMPARE(m_encoder->count(), 4);
    QCOMPARE(pointers(*m_encoder), (QList<Ptr>{{1, 20, 40, 0}, {0, 20, 40, 0}, {1, 20, 40, 0}, {0, 26, 44, 0}}));
    const QList<FakeJsonDevice::Datagram> got = m_encoder->received();
    // The gap is measured between the first release and the second press as received, with 1 ms of
    // slack for times in whole milliseconds.
    QVERIFY(got.at(2).monotonicMs - got.at(1).monotonicMs >= KvmInputController::kSecondTapMs - 1);
    QCOMPARE(m_input->tapCount(), 0);
}

void TstKvmInputController::longPressIsARightClick_data()
{
    QTest::addColumn<QPoint>("moveTo");
    QTest::addColumn<bool>("rightClick");
    // View pixels are two picture pixels here: 9 moves 18, 10 moves 20.
    QTest::newRow("held still") << QPoint(10, 20) << true;
    QTest::newRow("moved 18 picture pixels") << QPoint(19, 20) << true;
    QTest::newRow("moved 20 picture pixels") << QPoint(20, 20) << false;
}

void TstKvmInputController::longPressIsARightClick()
{
    QFETCH(QPoint, moveTo);
    QFETCH(bool, rightClick);
    m_input->touchBegin({QPoint(10, 20)});
    m_input->touchUpdate({moveTo});
    const QPoint at(moveTo.x() * 2, moveTo.y() * 2);
    QList<Ptr> expected{{1, 20, 40, 0}, {1, at.x(), at.y(), 0}};
    if (rightClick) {
        // The right click goes out while the finger is still down, at the place it has moved to.
        // For the 18 pixel row that is (38, 40): buttons 2, then 0, and a further 0 when the
        // finger lifts.
        expected << Ptr{2, at.x(), at.y(), 0} << Ptr{0, at.x(), at.y(), 0};
        QTRY_COMPARE_WITH_TIMEOUT(m_encoder->count(), 4, 3000);
    } else {
        // A click that must not come can only be shown by waiting past the long press time.
        QTest::qWait(KvmInputController::kLongPressMs + 200);
    }
    QCOMPARE(pointers(*m_encoder), expected);
    m_input->touchEnd({moveTo});
    expected << Ptr{0, at.x(), at.y(), 0};
    QTRY_COMPARE(pointers(*m_encoder), expected);
}

void TstKvmInputController::twoFingersScroll_data()
{
    QTest::addColumn<int>("dy1");
    QTest::addColumn<int>("dy2");
    QTest::addColumn<int>("wheel");
    QTest::newRow("both down") << 6 << 8 << 7;
    QTest::newRow("both up") << -6 << -9 << int(quint8(-7)); // truncating toward zero
    // A wheel of -1 means no scroll packet is expected. It can't be mistaken for a real value,
    // since pointers() yields wheel bytes from 0 to 255.
    QTest::newRow("apart") << 6 << -8 << -1;
    QTest::newRow("one still") << 0 << 8 << -1;
}

void TstKvmInputController::twoFingersScroll()
{
    QFETCH(int, dy1);
    QFETCH(int, dy2);
    QFETCH(int, wheel);
    m_input->setViewSize(QSize(1920, 1080)); // picture pixels
    m_input->touchBegin({QPoint(100, 100), QPoint(300, 100)});
    m_input->touchUpdate({QPoint(100, 100 + dy1), QPoint(300, 100 + dy2)});
    m_input->touchEnd({QPoint(100, 100 + dy1)});
    // Two fingers press no button. Positions follow the first finger, and the wheel is the mean of
    // both movements: 6 and 8 give 7, -6 and -9 give -15 / 2 = -7, sent as 249.
    QList<Ptr> expected{{0, 100, 100, 0}};
    if (wheel >= 0)
        expected << Ptr{0, 100, 100 + dy1, wheel};
    expected << Ptr{0, 100, 100 + dy1, 0};
    QTRY_COMPARE(m_encoder->count(), expected.size());
    QCOMPARE(pointers(*m_encoder), expected);
    QCOMPARE(m_input->tapCount(), 0);
}

void TstKvmInputController::controlTwiceAsksForTheBar()
{
    QSignalSpy bar(m_input.get(), &KvmInputController::signalMoveToBar);
    m_input->keyPress(29, true);
    m_input->keyRelease(29);
    m_input->keyPress(29, true);
    QCOMPARE(bar.count(), 1);
    // A third press starts a new wait; Control with another key held is no
    // double press, and a wait runs out.
    m_input->keyPress(29, true);
    QTest::qWait(KvmInputController::kDoubleControlMs + 100);
    m_input->keyPress(29, true);
    m_input->keyPress(46, false);
    QCOMPARE(bar.count(), 1);
    QTRY_COMPARE(m_encoder->count(), 6);
    // The double press swallows nothing: the six calls above arrive as six packets. The last
    // call's false is not the key state, as 46 arrives pressed.
    QCOMPARE(keys(*m_encoder), (QList<QPair<int, int>>{{29, 1}, {29, 0}, {29, 1}, {29, 1}, {29, 1}, {46, 1}}));
}

QTEST_GUILESS_MAIN(TstKvmInputController)
#include "tst_kvminputcontroller.moc"
