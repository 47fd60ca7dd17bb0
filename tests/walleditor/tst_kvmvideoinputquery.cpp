/*
 * Checks how an encoder is asked for its input picture size and how the reply is read. Fake
 * devices on loopback addresses play the network side: a query goes out, the fake records it, and
 * the answer comes back through signalPictureSize as width and height. In the exchange tests a
 * device has to be started before the query is sent. The reader test hands datagrams straight to
 * parseAnswer and needs no device.
 */
#include <QtTest>

#include <QSignalSpy>

#include "db/uidata.h"
#include "net/devicemessagecodec.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"
#include "walleditor/kvmvideoinputquery.h"

namespace {

const QHostAddress kEncoder(QStringLiteral("127.0.0.41"));
const QHostAddress kOther(QStringLiteral("127.0.0.42"));

ViAttrNode input(int width, int height)
{
    ViAttrNode a;
    a.channel = 1;
    a.width = width;
    a.height = height;
    a.valid = 1;
    a.frameRate = 60;
    return a;
}

// Builds a reply of a chosen length and type. The type sits at offset 4 and is written last, after
// the resize, and is skipped when fewer than 8 bytes remain.
QByteArray answer(int width, int height, int size = 204, quint32 type = 0x679B)
{
    QByteArray d = FakeDevice::encodeViAttrReply(input(width, height));
    d.resize(size);
    // QByteArray::resize leaves added bytes uninitialized, so the tail is zeroed to make the
    // datagram the same on each run.
    if (size > 204)
        d.replace(204, size - 204, QByteArray(size - 204, '\0'));
    if (size >= 8)
        DeviceMessageCodec::putU32(d, 4, type);
    return d;
}

} // namespace

class TstKvmVideoInputQuery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void queryAndAnswer();
    void answersOfOtherSendersAreIgnored();
    void nothingSentWithoutAddress_data();
    void nothingSentWithoutAddress();
    void answerReader_data();
    void answerReader();
};

void TstKvmVideoInputQuery::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance()->m_vlanMode = 0;
}

void TstKvmVideoInputQuery::queryAndAnswer()
{
    FakeDevice encoder(kEncoder);
    encoder.inputs = {input(1280, 720)};
    FakeDevice::Options only;
    only.multicast = false;
    only.broadcast = false;
    QVERIFY(encoder.start(only));

    KvmVideoInputQuery query;
    // The spy is connected before the query goes out, so a quick answer cannot be missed.
    QSignalSpy size(&query, &KvmVideoInputQuery::signalPictureSize);
    QVERIFY(query.query(kEncoder.toString()));
    QVERIFY(size.wait(5000));
    QCOMPARE(size.takeFirst(), (QVariantList{1280, 720}));

    QCOMPARE(encoder.count(0x679A), 1);
    const QByteArray q = encoder.received(0x679A).at(0).data;
    QCOMPARE(q, KvmVideoInputQuery::buildQuery());
    QCOMPARE(q.size(), 156);
    // The bytes at offset 4 are 0x679A, low byte first. The 0x88 at offset 12 is 136, the 156
    // bytes of the query less these 20.
    QCOMPARE(q.left(20).toHex(' '), QByteArray("00 00 00 00 9a 67 00 00 00 00 00 00 88 00 00 00 00 00 00 00"));
    QCOMPARE(q.mid(20, 4).toHex(), QByteArray("01000000"));
    QCOMPARE(q.mid(24, 64), QByteArray("255.255.255.255").leftJustified(64, '\0'));
    QCOMPARE(q.mid(88, 64), QByteArray("FF:FF:FF:FF:FF:FF").leftJustified(64, '\0'));
    QCOMPARE(q.mid(152), QByteArray(4, '\0'));
}

void TstKvmVideoInputQuery::answersOfOtherSendersAreIgnored()
{
    FakeDevice encoder(kEncoder);
    FakeDevice other(kOther);
    FakeDevice::Options only;
    only.multicast = false;
    only.broadcast = false;
    QVERIFY(encoder.start(only));
    QVERIFY(other.start(only));
    // The fake does not answer by itself, so the test decides the order in which the two answers
    // are sent.
    encoder.setSilent(0x679A);

    KvmVideoInputQuery query;
    QSignalSpy size(&query, &KvmVideoInputQuery::signalPictureSize);
    QVERIFY(query.query(kEncoder.toString()));
    QTRY_COMPARE(encoder.count(0x679A), 1);
    const FakeDevice::Datagram asked = encoder.received(0x679A).at(0);
    // Another device answering in the encoder's place, then the encoder.
    QVERIFY(other.sendFromOwnAddress(answer(3840, 2160), asked.sender, asked.senderPort));
    QVERIFY(encoder.sendFromOwnAddress(answer(800, 600), asked.sender, asked.senderPort));
    QVERIFY(size.wait(5000));
    // The foreign answer is well formed and was sent first, so a single signal with 800 x 600
    // shows that the sender decides.
    QCOMPARE(size.count(), 1);
    QCOMPARE(size.at(0), (QVariantList{800, 600}));
}

void TstKvmVideoInputQuery::nothingSentWithoutAddress_data()
{
    QTest::addColumn<QString>("ip");
    QTest::newRow("empty") << QString();
    QTest::newRow("no address") << "encoder";
    QTest::newRow("broadcast") << "255.255.255.255";
}

void TstKvmVideoInputQuery::nothingSentWithoutAddress()
{
    QFETCH(QString, ip);
    FakeDevice any(QHostAddress::AnyIPv4);
    FakeDevice::Options only;
    only.multicast = false;
    only.broadcast = false;
    QVERIFY(any.start(only));
    KvmVideoInputQuery query;
    QVERIFY(!query.query(ip));
    // A datagram sent by the refused call would be ahead of this one. Once the marker has arrived,
    // a total of one shows that nothing came earlier, without a fixed waiting time.
    QVERIFY(query.query(kEncoder.toString())); // the marker
    QTRY_COMPARE(any.count(0x679A), 1);
    QCOMPARE(any.received().size(), 1);
}

void TstKvmVideoInputQuery::answerReader_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("204 bytes") << answer(1920, 1080) << true << 1920 << 1080;
    QTest::newRow("longer than 204 bytes") << answer(1920, 1080, 300) << true << 1920 << 1080;
    QTest::newRow("largest picture") << answer(16384, 16384) << true << 16384 << 16384;
    QTest::newRow("smallest picture") << answer(1, 1) << true << 1 << 1;
    QTest::newRow("150 bytes") << answer(1920, 1080, 150) << false << 0 << 0;
    QTest::newRow("203 bytes") << answer(1920, 1080, 203) << false << 0 << 0;
    QTest::newRow("header only") << answer(1920, 1080, 20) << false << 0 << 0;
    QTest::newRow("output attributes") << answer(1920, 1080, 204, 0x679D) << false << 0 << 0;
    // Padded to 204 bytes so that the length is right and the content has to cause the refusal.
    QTest::newRow("JSON text") << QByteArray(R"({"code":0,"data":{}})").leftJustified(204, ' ') << false << 0 << 0;
    QTest::newRow("width 0") << answer(0, 1080) << false << 0 << 0;
    QTest::newRow("width 16385") << answer(16385, 1080) << false << 0 << 0;
    QTest::newRow("negative height") << answer(1920, -1) << false << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0;
}

void TstKvmVideoInputQuery::answerReader()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, taken);
    QFETCH(int, width);
    QFETCH(int, height);
    // Refused rows expect 0 x 0, so a half-valid size must not leak out: 1920 x -1 may not leave
    // 1920 in w.
    int w = 0;
    int h = 0;
    QCOMPARE(KvmVideoInputQuery::parseAnswer(datagram, &w, &h), taken);
    QCOMPARE(w, width);
    QCOMPARE(h, height);
}

QTEST_GUILESS_MAIN(TstKvmVideoInputQuery)
#include "tst_kvmvideoinputquery.moc"
