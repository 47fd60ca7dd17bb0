/*
 * Checks the controller that asks a source for its input size and sends it crop commands. The
 * static functions are compared byte for byte without a network: the binary query, the margin
 * check and the JSON command. Replies are then fed straight into onReturnData(), and finally both
 * exchanges run against a fake device on 127.0.0.2. setSource() has to come before a query, since
 * the address decides where it goes and whose replies count.
 */
#include <QtTest>

#include <cstring>

#include <QHostAddress>

#include "sources/sourcecropcontroller.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"

using C = SourceCropController;

namespace {

// Lowest byte first whatever the host's byte order, so 0x679A becomes 9A 67 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), '\0');
}

// A 0x679B reply of `size` bytes with an input of width x height.
QByteArray viReply(int size, quint32 code = 0x679B, quint32 width = 3840, quint32 height = 2160)
{
    QByteArray d(size, '\0');
    auto put = [&d](int off, quint32 v) {
        // A field that does not fit whole is left out, so short replies can be built without
        // writing past the end. With size 20 the code and the length are still written, but not
        // the width and height.
        if (off + 4 <= d.size())
            std::memcpy(d.data() + off, le32(v).constData(), 4);
    };
    put(4, code);
    // The length counts what follows the 20 byte header: 184 for a reply of 204 bytes.
    put(12, quint32(qMax(0, size - 20)));
    put(152, 1);
    put(156, width);
    put(160, height);
    return d;
}

SourceInfo sourceAt(const char *ip)
{
    SourceInfo s;
    // Clears the fields the tests do not set. The strcpy below checks no length, so the address
    // and its closing zero must fit into ip.
    std::memset(&s, 0, sizeof s);
    std::strcpy(s.ip, ip);
    return s;
}

} // namespace

class TstSourceCropController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void queryBytes();
    void replies_data();
    void replies();
    void queryAndReplyOnTheWire();
    void checks_data();
    void checks();
    void commandsOnTheWire();
};

void TstSourceCropController::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstSourceCropController::queryBytes()
{
    // Five numbers make the 20 byte header. The 136 in it is the rest of the packet: 4 + 64 + 64 +
    // 4.
    const QByteArray expected = le32(0) + le32(0x679A) + le32(0) + le32(136) + le32(0) + le32(1)
                                + padded("255.255.255.255", 64) + padded("FF:FF:FF:FF:FF:FF", 64) + le32(0);
    QCOMPARE(expected.size(), 156);
    QCOMPARE(C::buildQuery(), expected);
}

void TstSourceCropController::replies_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("taken");
    // 204 bytes is the shortest reply taken. Longer ones pass as well, while one byte less is
    // dropped even though width and height, which end at byte 164, are already complete.
    QTest::newRow("204 bytes from the source") << "10.0.0.5" << viReply(204) << true;
    QTest::newRow("longer reply from the source") << "10.0.0.5" << viReply(260) << true;
    QTest::newRow("203 bytes") << "10.0.0.5" << viReply(203) << false;
    QTest::newRow("header only") << "10.0.0.5" << viReply(20) << false;
    QTest::newRow("another code") << "10.0.0.5" << viReply(204, 0x679D) << false;
    QTest::newRow("JSON") << "10.0.0.5" << QByteArray(R"({"code":0,"data":{"width":3840,"height":2160}})") << false;
    QTest::newRow("another sender") << "10.0.0.6" << viReply(204) << false;
    QTest::newRow("no sender address") << "" << viReply(204) << false;
    QTest::newRow("empty") << "10.0.0.5" << QByteArray() << false;
}

void TstSourceCropController::replies()
{
    QFETCH(QString, sender);
    QFETCH(QByteArray, datagram);
    QFETCH(bool, taken);
    C c;
    c.setSource(sourceAt("10.0.0.5"));
    // A start size that differs from both the default 1920 x 1080 and the 3840 x 2160 of the
    // reply, so a dropped reply can be told from a reset.
    c.setInputSize(1280, 720);
    QSignalSpy changed(&c, &C::signalInputSizeChanged);
    c.onReturnData(sender, datagram);
    QCOMPARE(c.inputWidth(), taken ? 3840 : 1280);
    QCOMPARE(c.inputHeight(), taken ? 2160 : 720);
    QCOMPARE(changed.size(), taken ? 1 : 0);
}

void TstSourceCropController::queryAndReplyOnTheWire()
{
    FakeDevice device(QHostAddress(QStringLiteral("127.0.0.2")));
    FakeDevice::Options o;
    o.multicast = false;
    o.broadcast = false;
    QString why;
    QVERIFY2(device.start(o, &why), qPrintable(why));
    ViAttrNode input;
    input.width = 3840;
    input.height = 2160;
    input.valid = 1;
    device.inputs = {input};

    C c;
    // Without an address nothing is asked.
    c.queryInputSize();
    c.setSource(sourceAt("127.0.0.2"));
    QSignalSpy changed(&c, &C::signalInputSizeChanged);
    c.queryInputSize();
    QVERIFY(changed.wait());
    // Covers both calls of queryInputSize(), so one packet proves that the call made before
    // setSource() sent none.
    QCOMPARE(device.count(0x679A), 1);
    QCOMPARE(device.received(0x679A).first().data, C::buildQuery());
    QCOMPARE(device.received(0x679A).first().localPort, quint16(7000));
    QCOMPARE(c.inputWidth(), 3840);
    QCOMPARE(c.inputHeight(), 2160);
}

void TstSourceCropController::checks_data()
{
    QTest::addColumn<QList<int>>("margins"); // top, bottom, left, right
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("command");
    using R = C::Result;
    // The height is 1080 - 2 - 2 = 1076 and y is the top margin.
    QTest::newRow("top and bottom 2") << QList<int>{2, 2, 0, 0} << int(R::Sent)
                                      << QByteArray(R"({"chn":0,"cmd":"setenccrop","height":1076,"width":1920,"x":0,"y":2})");
    QTest::newRow("64 pixels wide are left") << QList<int>{0, 0, 928, 928} << int(R::Sent)
                                            << QByteArray(R"({"chn":0,"cmd":"setenccrop","height":1080,"width":64,"x":928,"y":0})");
    QTest::newRow("64 pixels high are left") << QList<int>{508, 508, 0, 0} << int(R::Sent)
                                             << QByteArray(R"({"chn":0,"cmd":"setenccrop","height":64,"width":1920,"x":0,"y":508})");
    // 1920 - 930 - 928 leaves 62. The rows above show that 64 is still enough, in either
    // direction.
    QTest::newRow("62 pixels wide") << QList<int>{0, 0, 930, 928} << int(R::TooSmall) << QByteArray();
    QTest::newRow("62 pixels high") << QList<int>{510, 508, 0, 0} << int(R::TooSmall) << QByteArray();
    // 998 + 998 is more than 1920, so the remaining width is negative (-76) and must count as too
    // small.
    QTest::newRow("more than the picture") << QList<int>{0, 0, 998, 998} << int(R::TooSmall) << QByteArray();
    QTest::newRow("odd margin") << QList<int>{0, 0, 3, 0} << int(R::OddMargin) << QByteArray();
    QTest::newRow("odd before too small") << QList<int>{999, 0, 0, 0} << int(R::OddMargin) << QByteArray();
}

void TstSourceCropController::checks()
{
    QFETCH(QList<int>, margins);
    QFETCH(int, result);
    QFETCH(QByteArray, command);
    // check() takes the margins as top, bottom, left, right, but cropCommand() takes x, y, width,
    // height, so the left margin comes first there and the sizes are worked out here.
    QCOMPARE(int(C::check(margins[0], margins[1], margins[2], margins[3], 1920, 1080)), result);
    if (!command.isEmpty())
        QCOMPARE(C::cropCommand(margins[2], margins[0], 1920 - margins[2] - margins[3], 1080 - margins[0] - margins[1]),
                 command);
}

void TstSourceCropController::commandsOnTheWire()
{
    FakeDevice device(QHostAddress(QStringLiteral("127.0.0.2")));
    FakeDevice::Options o;
    o.multicast = false;
    o.broadcast = false;
    o.jsonPort = 6004;
    QString why;
    QVERIFY2(device.start(o, &why), qPrintable(why));
    C c;
    c.setSource(sourceAt("127.0.0.2"));
    // No input size was set, so the margins are taken from the default 1920 x 1080.
    QCOMPARE(int(c.apply(2, 2, 0, 0)), int(C::Result::Sent));
    QTRY_COMPARE(device.jsonReceived().size(), 1);
    QCOMPARE(device.jsonReceived().at(0).data,
             QByteArray(R"({"chn":0,"cmd":"setenccrop","height":1076,"width":1920,"x":0,"y":2})"));
    QCOMPARE(device.jsonReceived().at(0).localPort, quint16(6004));
    // Refused margins send nothing; the restore sends zeros.
    QCOMPARE(int(c.apply(0, 0, 1, 0)), int(C::Result::OddMargin));
    // 1000 + 900 leaves 20 of the 1920 pixels in width.
    QCOMPARE(int(c.apply(0, 0, 1000, 900)), int(C::Result::TooSmall));
    c.reset();
    QTRY_COMPARE(device.jsonReceived().size(), 2);
    // The restore is the second command the device got, so nothing from the two refused calls came
    // in between.
    QCOMPARE(device.jsonReceived().at(1).data,
             QByteArray(R"({"chn":0,"cmd":"setenccrop","height":0,"width":0,"x":0,"y":0})"));
}

QTEST_GUILESS_MAIN(TstSourceCropController)
#include "tst_sourcecropcontroller.moc"
