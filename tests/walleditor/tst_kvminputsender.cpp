/*
 * Checks what KvmInputSender puts on the wire for keys, key combinations and pointer positions,
 * and which calls it refuses. Each test takes a sender from sender(), aimed at a FakeJsonDevice on
 * a loopback address, and reads the received datagrams back with moves() or keys(). The device is
 * shared by all tests and emptied in init(). The sender's cursor mover is replaced by one that
 * records into m_cursorMoves, so the recentring of relative mode can be checked without a real
 * cursor.
 */
#include <QtTest>

#include <QKeyEvent>

#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/testenv.h"
#include "walleditor/kvminputpacket.h"
#include "walleditor/kvminputsender.h"
#include "walleditor/kvmkeycode.h"

namespace {

const QString kEncoder = QStringLiteral("127.0.0.31");

// Puts the four bytes together as unsigned, lowest first, and turns the sum into a signed number,
// so that ff ff ff ff reads as -1.
qint32 i32(const QByteArray &d, int offset)
{
    return qint32(quint32(quint8(d.at(offset))) | quint32(quint8(d.at(offset + 1))) << 8
                  | quint32(quint8(d.at(offset + 2))) << 16 | quint32(quint8(d.at(offset + 3))) << 24);
}

struct Move
{
    int buttons;
    int mode;
    int x;
    int y;
    bool operator==(const Move &o) const { return buttons == o.buttons && mode == o.mode && x == o.x && y == o.y; }
};

// Takes each datagram as one pointer packet and does not look at its type, so it suits only tests
// that send no keys.
QList<Move> moves(const FakeJsonDevice &device)
{
    QList<Move> out;
    for (const FakeJsonDevice::Datagram &d : device.received())
        out << Move{quint8(d.data.at(96)), quint8(d.data.at(97)), i32(d.data, 98), i32(d.data, 102)};
    return out;
}

// (code, state) of each keyboard packet received.
QList<QPair<int, int>> keys(const FakeJsonDevice &device)
{
    QList<QPair<int, int>> out;
    for (const FakeJsonDevice::Datagram &d : device.received()) {
        // A key combination packs several packets into one datagram, so this steps through it 111
        // bytes at a time. A rest shorter than a packet is left out.
        for (int at = 0; at + KvmMsg::kPacketSize <= d.data.size(); at += KvmMsg::kPacketSize)
            out << qMakePair(int(quint8(d.data.at(at + 96))), int(quint8(d.data.at(at + 97))));
    }
    return out;
}

char *toString(const Move &m)
{
    return QTest::toString(QString("buttons %1 mode %2 (%3, %4)").arg(m.buttons).arg(m.mode).arg(m.x).arg(m.y));
}

} // namespace

class TstKvmInputSender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void keyPacketToTheEncoder();
    void shiftedCharacterKeepsItsKey();
    void keyCombinationInOneDatagram();
    void mapping_data();
    void mapping();
    void absolutePointerAddsTheOffsets();
    void relativePointer();
    void nothingWithoutViewOrTarget();
    void homeWalk_data();
    void homeWalk();

private:
    std::unique_ptr<FakeJsonDevice> m_encoder;
    QList<QPoint> m_cursorMoves;
    KvmInputSender sender();
};

void TstKvmInputSender::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_encoder.reset(new FakeJsonDevice(QHostAddress(kEncoder), KvmMsg::kPort));
    QVERIFY(m_encoder->start());
    // homeWalk() sends up to 128 + 512 = 640 datagrams in one call, and UDP drops what a full
    // receive buffer can't take.
    QVERIFY(m_encoder->setReceiveBuffer(8 * 1024 * 1024));
}

void TstKvmInputSender::init()
{
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("10.1.2.3");
    m_encoder->clear();
    m_cursorMoves.clear();
}

KvmInputSender TstKvmInputSender::sender()
{
    KvmInputSender s;
    s.setTarget(kEncoder);
    s.setPictureSize(1920, 1080);
    // Captures the test object, not the local sender, so the callback stays valid once the sender
    // has been returned.
    s.setCursorMover([this](const QPoint &p) { m_cursorMoves << p; });
    return s;
}

void TstKvmInputSender::keyPacketToTheEncoder()
{
    KvmInputSender s = sender();
    // This event has no native scan code, so 87 has to be found from the Qt key.
    const QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QVERIFY(s.sendKey(kvmKeyCode(f11), true));
    QTRY_COMPARE(m_encoder->count(), 1);
    const QByteArray d = m_encoder->received().at(0).data;
    QCOMPARE(d.size(), 111);
    QCOMPARE(d.left(20).toHex(' '), QByteArray("00 00 00 00 04 81 00 00 00 00 00 00 5b 00 00 00 00 00 00 00"));
    QCOMPARE(d.mid(20, 32), QByteArray("127.0.0.31").leftJustified(32, '\0'));
    QCOMPARE(d.mid(52, 32), QByteArray("10.1.2.3").leftJustified(32, '\0'));
    QCOMPARE(int(quint8(d.at(96))), 87);
    QCOMPARE(int(quint8(d.at(97))), 1);
}

void TstKvmInputSender::shiftedCharacterKeepsItsKey()
{
    KvmInputSender s = sender();
#if defined(Q_OS_WIN)
    const quint32 leftShift = 42;
#else
    // X11 key codes are the Linux input codes plus 8.
    const quint32 leftShift = 42 + 8;
#endif
    const QKeyEvent events[] = {
        {QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, leftShift, 0, 0},
        {QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 0, 0, 0, QStringLiteral("!")},
        {QEvent::KeyRelease, Qt::Key_Exclam, Qt::ShiftModifier, 0, 0, 0, QStringLiteral("!")},
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, leftShift, 0, 0},
    };
    for (const QKeyEvent &e : events)
        QVERIFY(s.sendKey(kvmKeyCode(e), e.type() == QEvent::KeyPress));
    QTRY_COMPARE(m_encoder->count(), 4);
    // "!" arrives as code 2, the key it shares with "1", and not as a code of its own. Shift
    // travels as a separate key around it, so the far side forms the character itself.
    QCOMPARE(keys(*m_encoder), (QList<QPair<int, int>>{{42, 1}, {2, 1}, {2, 0}, {42, 0}}));
}

void TstKvmInputSender::keyCombinationInOneDatagram()
{
    KvmInputSender s = sender();
    // A name not in the table is skipped.
    QVERIFY(s.sendKeyCombination({"KEY_LEFTCTRL", "KEY_NOSUCH", "KEY_LEFTALT", "KEY_DELETE"}));
    // Names are case-sensitive. With no known name left there is nothing to send, and the call
    // returns false; the single datagram counted below is the first call's.
    QVERIFY(!s.sendKeyCombination({"key_delete"}));
    QVERIFY(!s.sendKeyCombination({}));
    QTRY_COMPARE(m_encoder->count(), 1);
    QCOMPARE(m_encoder->received().at(0).data.size(), 6 * 111);
    QCOMPARE(keys(*m_encoder), (QList<QPair<int, int>>{{29, 1}, {56, 1}, {111, 1}, {29, 0}, {56, 0}, {111, 0}}));
}

void TstKvmInputSender::mapping_data()
{
    QTest::addColumn<QPoint>("view");
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("mapped");
    const QSize half(960, 540);
    const QSize full(1920, 1080);
    QTest::newRow("centre") << QPoint(480, 270) << half << full << QPoint(960, 540);
    QTest::newRow("left of and above the view") << QPoint(-5, -1) << half << full << QPoint(0, 0);
    // Results are held within 0 and size - 1: 960 * 1920 / 960 = 1920 becomes 1919.
    QTest::newRow("the right and bottom edge") << QPoint(960, 540) << half << full << QPoint(1919, 1079);
    QTest::newRow("past the right edge") << QPoint(5000, 10) << half << full << QPoint(1919, 20);
    // 1 * 4 / 3 = 1.33 becomes 1.
    QTest::newRow("truncated toward zero") << QPoint(1, 1) << QSize(3, 3) << QSize(4, 4) << QPoint(1, 1);
    // With a picture of 0 x 0 the upper limit is 0 - 1, so the result is (-1, -1), yet
    // mapToPicture() still returns true.
    QTest::newRow("picture size not known yet") << QPoint(10, 10) << half << QSize(0, 0) << QPoint(-1, -1);
    QTest::newRow("large view and picture") << QPoint(16000, 16000) << QSize(16384, 16384) << QSize(16384, 16384)
                                            << QPoint(16000, 16000);
}

void TstKvmInputSender::mapping()
{
    QFETCH(QPoint, view);
    QFETCH(QSize, viewSize);
    QFETCH(QSize, picture);
    QFETCH(QPoint, mapped);
    QPoint got;
    QVERIFY(KvmInputSender::mapToPicture(view, viewSize, picture, &got));
    QCOMPARE(got, mapped);
}

void TstKvmInputSender::absolutePointerAddsTheOffsets()
{
    KvmInputSender s = sender();
    s.setOffset(100, 50);
    QVERIFY(s.sendViewPointer(QPoint(0, 0), QSize(960, 540), KvmMsg::kButtonLeft, 0));
    QVERIFY(s.sendViewPointer(QPoint(960, 540), QSize(960, 540), 0, 0));
    // The position is mapped and limited first and the offset added after that: 1919 + 100 = 2019
    // and 1079 + 50 = 1129.
    QTRY_COMPARE(m_encoder->count(), 2);
    // The sums are not clamped to the picture.
    QCOMPARE(moves(*m_encoder), (QList<Move>{{1, 0, 100, 50}, {0, 0, 2019, 1129}}));
    QVERIFY(m_cursorMoves.isEmpty());
}

void TstKvmInputSender::relativePointer()
{
    KvmInputSender s = sender();
    s.setPositionMode(KvmMsg::kModeRelative);
    s.setOffset(100, 50); // no part of a movement
    QVERIFY(s.sendPointer(QPoint(960, 540), 0, 0));  // from (0, 0), where it starts
    QVERIFY(s.sendPointer(QPoint(960, 545), 0, 0));  // 5 down
    QVERIFY(s.sendPointer(QPoint(970, 535), 0, 0));  // 10 right, 10 up
    QVERIFY(m_cursorMoves.isEmpty());
    // 1075 + 10 = 1085 is past 1080, so after this movement is sent the cursor goes back to the
    // centre. The stored position must go with it: otherwise the next move, to (965, 540), would
    // be sent as (-10, 535) instead of (5, 0).
    QVERIFY(s.sendPointer(QPoint(975, 1075), 0, 0)); // within 10 of the bottom
    QCOMPARE(s.lastRelativePosition(), QPoint(960, 540));
    QCOMPARE(m_cursorMoves, QList<QPoint>{QPoint(960, 540)});
    QVERIFY(s.sendPointer(QPoint(965, 540), 0, 0));  // measured from the centre again
    QVERIFY(s.sendPointer(QPoint(9, 540), 0, 0));    // left edge
    QVERIFY(s.sendPointer(QPoint(1911, 540), 0, 0)); // right edge: 1911 + 10 > 1920
    QVERIFY(s.sendPointer(QPoint(1910, 10), 0, 0));  // 1910 + 10 = 1920 and y 10: inside
    QTRY_COMPARE(m_encoder->count(), 8);
    // Movements count y upwards, the opposite of picture positions: from y 0 to 540 is sent as
    // -540. The left edge gives 9 - 960 = -956 + 5, measured from the last position at 965.
    QCOMPARE(moves(*m_encoder), (QList<Move>{{0, 1, 960, -540},
                                             {0, 1, 0, -5},
                                             {0, 1, 10, 10},
                                             {0, 1, 5, -540},
                                             {0, 1, 5, 0},
                                             {0, 1, -956, 0},
                                             {0, 1, 951, 0},
                                             {0, 1, 950, 530}}));
    // One return to the centre each for the bottom, left and right edge; the last position, (1910,
    // 10), causes none.
    QCOMPARE(m_cursorMoves.size(), 3);
}

void TstKvmInputSender::nothingWithoutViewOrTarget()
{
    KvmInputSender s = sender();
    QVERIFY(!s.sendViewPointer(QPoint(10, 10), QSize(0, 540), 0, 0));
    QVERIFY(!s.sendViewPointer(QPoint(10, 10), QSize(960, 0), 0, 0));
    s.setTarget(QString());
    QVERIFY(!s.sendKey(30, true));
    QVERIFY(!s.sendPointer(QPoint(1, 1), 0, 0));
    s.setTarget(QStringLiteral("255.255.255.255"));
    QVERIFY(!s.sendKey(30, true));
    s.setTarget(kEncoder);
    // Sent last, so a packet from one of the refused calls would show up beside it. This saves a
    // fixed wait to prove that nothing was sent.
    QVERIFY(s.sendKey(30, true)); // the marker
    QTRY_COMPARE(m_encoder->count(), 1);
    QCOMPARE(keys(*m_encoder), (QList<QPair<int, int>>{{30, 1}}));
}

void TstKvmInputSender::homeWalk_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("bothSteps"); // steps that move in x and y
    QTest::addColumn<bool>("xOnly");    // after those, x alone (else y alone)
    // 960 / 108 = 8 steps right, 540 / 108 = 5 steps down.
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QPoint(0, 0) << 8 << 5 << true;
    // The centre becomes (960 - 600, 540 + 300) = (360, 840). That is 360 / 108 = 3 steps right
    // and 840 / 108 = 7 down: three steps move both ways, the other four only down.
    QTest::newRow("offsets shift the centre") << QSize(1920, 1080) << QPoint(-600, 300) << 7 << 3 << false;
    QTest::newRow("centre closer than a step") << QSize(200, 200) << QPoint(0, 0) << 0 << 0 << true;
    QTest::newRow("a huge stored offset: at most 512 steps") << QSize(1920, 1080) << QPoint(2000000000, 0) << 512
                                                             << 5 << true;
}

void TstKvmInputSender::homeWalk()
{
    QFETCH(QSize, picture);
    QFETCH(QPoint, offset);
    QFETCH(int, steps);
    QFETCH(int, bothSteps);
    QFETCH(bool, xOnly);
    KvmInputSender s = sender();
    s.setPictureSize(picture.width(), picture.height());
    s.setOffset(offset.x(), offset.y());
    QCOMPARE(s.homePointer(), 0); // absolute mode has no walk
    s.setPositionMode(KvmMsg::kModeRelative);
    // The return value is the number of packets sent. The count below also shows that the call in
    // absolute mode sent none.
    QCOMPARE(s.homePointer(), 128 + steps);
    QTRY_COMPARE(m_encoder->count(), 128 + steps);
    QList<Move> expected;
    for (int i = 0; i < 128; ++i)
        expected << Move{0, 1, -127, 127};
    for (int k = 0; k < steps; ++k) {
        if (k < bothSteps)
            expected << Move{0, 1, 108, -108};
        else
            expected << (xOnly ? Move{0, 1, 108, 0} : Move{0, 1, 0, -108});
    }
    QCOMPARE(moves(*m_encoder), expected);
}

// Key events are used here as plain values and the cursor is only recorded, so a QCoreApplication
// is enough. Its event loop is what the QTRY checks run while they wait.
QTEST_GUILESS_MAIN(TstKvmInputSender)
#include "tst_kvminputsender.moc"
