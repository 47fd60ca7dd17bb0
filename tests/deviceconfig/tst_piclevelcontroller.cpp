/*
 * Checks how PicLevelController maps picture size and bitrate to the levels 0, 1 and 2 and back,
 * and how it talks to a node. Setting the IP sends an attribute request; a fitting reply places
 * the level and is kept, and setLevel() then sends those attributes back with a new bitrate over a
 * second connection. Before such a reply nothing can be set, since there is nothing to build the
 * message from.
 */
#include <QtTest>

#include <QtEndian>

#include "deviceconfig/piclevelcontroller.h"
#include "tests/support/encoderattrreply.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/testenv.h"

namespace {
quint32 le32(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + offset));
}
} // namespace

class TstPicLevelController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void placement_data();
    void placement();
    void bitrates_data();
    void bitrates();
    void requestReplyAndSet();
    void nothingToSendBeforeAReply();
    void otherRepliesIgnored_data();
    void otherRepliesIgnored();
};

void TstPicLevelController::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstPicLevelController::placement_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("level");
    QTest::newRow("1080p 4000 is middle") << 1920 << 1080 << 4000 << 1;
    QTest::newRow("1080p 8000 is high") << 1920 << 1080 << 8000 << 2;
    // A level begins at its own rate from bitrates_data(): for 1080p, 4000 up to 7999 is middle,
    // and anything below 4000 is low, even under the low rate of 2000.
    QTest::newRow("1080p 3999 is low") << 1920 << 1080 << 3999 << 0;
    QTest::newRow("576p 800 is high") << 720 << 576 << 800 << 2;
    QTest::newRow("576p 399 is low") << 720 << 576 << 399 << 0;
    QTest::newRow("576p 400 is middle") << 720 << 576 << 400 << 1;
    // One more line puts the picture into the 1280x720 class, where middle begins at 2000, so the
    // 800 that was high for 576p is now low.
    QTest::newRow("one pixel above 576p: 800 is low") << 720 << 577 << 800 << 0;
    QTest::newRow("720p 2000 is middle") << 1280 << 720 << 2000 << 1;
    QTest::newRow("2160p 11999 is middle") << 3840 << 2160 << 11999 << 1;
    QTest::newRow("2160p 12000 is high") << 3840 << 2160 << 12000 << 2;
    QTest::newRow("no picture") << 0 << 0 << 0 << 0;
}

void TstPicLevelController::placement()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bitrate);
    QFETCH(int, level);
    QCOMPARE(PicLevelController::levelFor(width, height, bitrate), level);
}

void TstPicLevelController::bitrates_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("rates");
    QTest::newRow("up to 720x576") << 720 << 576 << QList<int>{200, 400, 800};
    QTest::newRow("up to 1280x720") << 1280 << 720 << QList<int>{800, 2000, 4000};
    QTest::newRow("up to 1920x1080") << 1920 << 1080 << QList<int>{2000, 4000, 8000};
    QTest::newRow("above") << 1920 << 1081 << QList<int>{6000, 8000, 12000};
    // The product is 2^32, which wraps to 0 in 32 bits and would land in the smallest class.
    QTest::newRow("huge sizes do not overflow") << 65536 << 65536 << QList<int>{6000, 8000, 12000};
}

void TstPicLevelController::bitrates()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<int>, rates);
    for (int level = 0; level < 3; ++level)
        QCOMPARE(PicLevelController::bitrateFor(width, height, level), rates.at(level));
}

void TstPicLevelController::requestReplyAndSet()
{
    EncoderAttrReply reply;
    FakeTcpNode node;
    // The node answers after 60 bytes because that is also the full length of the set message on
    // the second connection; the request itself is longer.
    node.setScript({FakeTcpNode::expect(60), FakeTcpNode::send(reply.build())});
    QVERIFY(node.listen(QStringLiteral("127.0.0.2"), PicLevelController::kAttrPort));
    PicLevelController c;
    // Connected before setIp(), which starts the exchange, so the signal cannot be missed.
    QSignalSpy placed(&c, &PicLevelController::signalLevelPlaced);
    c.setIp(QStringLiteral("127.0.0.2"));
    QVERIFY(placed.wait(5000));
    // The reply's default attributes are 1920x1080 with a bitrate in the middle range.
    QCOMPARE(placed.first().first().toInt(), 1);
    QVERIFY(c.hasAttributes());

    // The node answers after the first 60 bytes: the rest may still be on
    // its way.
    QTRY_COMPARE(node.received().value(0).size(), 156);
    const QByteArray request = node.received().first();
    QCOMPARE(le32(request, 4), 0x679Au);
    QCOMPARE(le32(request, 20), 1u);

    QVERIFY(c.setLevel(2));
    QVERIFY(node.waitForConnections(2, 5000));
    QTRY_COMPARE(node.received().value(1).size(), 60);
    const QByteArray set = node.received().at(1);
    QCOMPARE(le32(set, 4), 0x679Eu);
    // Ten words of 4 bytes, which with the 20-byte header make the 60 bytes received.
    QCOMPARE(le32(set, 12), 40u);
    // Everything but the bitrate repeats the reply; 8000 is the high rate for 1920x1080, chosen by
    // setLevel(2).
    const quint32 words[] = {0, reply.codec, reply.profile, 0, 1920, 1080, reply.inputFrameRate, reply.gop, 8000, 0};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(le32(set, 20 + 4 * i), words[i]);
}

void TstPicLevelController::nothingToSendBeforeAReply()
{
    FakeTcpNode node; // takes the request, never answers
    QVERIFY(node.listen(QStringLiteral("127.0.0.3"), PicLevelController::kAttrPort));
    PicLevelController c;
    c.setIp(QStringLiteral("127.0.0.3"));
    QVERIFY(node.waitForConnections(1, 5000));
    // A refused level returns false and, as the wait below shows, opens no connection.
    QVERIFY(!c.setLevel(0));
    QVERIFY(!c.setLevel(2));
    QVERIFY(!node.waitForConnections(2, 1500));
}

void TstPicLevelController::otherRepliesIgnored_data()
{
    QTest::addColumn<QByteArray>("data");
    EncoderAttrReply r;
    // A full reply has 204 bytes, so this one has the right code and is one byte short.
    QTest::newRow("203 bytes") << r.build().left(203);
    // Set after the first row was built, so it affects only the two rows below: one fails on the
    // code alone, the other on length as well.
    r.code = 0x679D;
    QTest::newRow("204 bytes, another code") << r.build();
    QTest::newRow("header only") << r.build().left(20);
}

void TstPicLevelController::otherRepliesIgnored()
{
    QFETCH(QByteArray, data);
    PicLevelController c;
    QSignalSpy placed(&c, &PicLevelController::signalLevelPlaced);
    // Calls the slot directly, so no node or connection is involved.
    c.slotReturnData(data);
    QCOMPARE(placed.size(), 0);
    QVERIFY(!c.hasAttributes());
}

QTEST_GUILESS_MAIN(TstPicLevelController)
#include "tst_piclevelcontroller.moc"
