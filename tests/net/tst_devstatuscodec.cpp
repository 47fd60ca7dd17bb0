#include <QtTest>

#include "net/devstatuscodec.h"

namespace {
QByteArray longReply()
{
    // A device listing many streams: the answer passes the 1024 bytes the
    // plain socket receive keeps.
    QByteArray elements = R"({"id":0,"width":1920,"height":1080,"fps":30},{"id":1,"width":640,"height":360,"fps":25})";
    for (int i = 2; i < 40; ++i)
        elements += QByteArray(R"(,{"id":)") + QByteArray::number(i) + R"(,"width":352,"height":288,"fps":15})";
    return R"({"code":0,"cmd":"getvencattr","vencattr":[)" + elements + "]}";
}
} // namespace

class TstDevStatusCodec : public QObject
{
    Q_OBJECT
private slots:
    void queries();
    void encoderAttr_data();
    void encoderAttr();
    void protocol_data();
    void protocol();
};

void TstDevStatusCodec::queries()
{
    QCOMPARE(DevStatusCodec::buildEncoderAttrQuery(), QByteArray(R"({"cmd":"getvencattr"})"));
    QCOMPARE(DevStatusCodec::buildProtocolQuery(), QByteArray(R"({"cmd":"getprotocol"})"));
}

void TstDevStatusCodec::encoderAttr_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("values"); // main w, h, fps, sub w, h, fps

    const QByteArray both = R"({"code":0,"cmd":"getvencattr","vencattr":[{"id":0,"width":1920,"height":1080,"fps":30},{"id":1,"width":640,"height":360,"fps":30}]})";
    const QList<int> bothValues{1920, 1080, 30, 640, 360, 30};
    const QList<int> zeros{0, 0, 0, 0, 0, 0};
    QTest::newRow("main and sub") << both << true << bothValues;
    QTest::newRow("zero bytes after the text") << both + QByteArray(16, '\0') + "junk" << true << bothValues;
    QTest::newRow("longer than 1024 bytes") << longReply() << true << QList<int>{1920, 1080, 30, 640, 360, 25};
    QTest::newRow("main only")
        << QByteArray(R"({"cmd":"getvencattr","vencattr":[{"id":0,"width":1280,"height":720,"fps":25}]})") << true
        << QList<int>{1280, 720, 25, 0, 0, 0};
    QTest::newRow("code not a number counts as 0")
        << QByteArray(R"({"code":"1","cmd":"getvencattr","vencattr":[{"id":1,"width":640,"height":360,"fps":30}]})")
        << true << QList<int>{0, 0, 0, 640, 360, 30};
    QTest::newRow("other id counts but fills nothing")
        << QByteArray(R"({"cmd":"getvencattr","vencattr":[{"id":7,"width":640,"height":360,"fps":30}]})") << true
        << zeros;
    QTest::newRow("fractions cut")
        << QByteArray(R"({"cmd":"getvencattr","vencattr":[{"id":0.0,"width":1920.7,"height":1080.2,"fps":29.97}]})")
        << true << QList<int>{1920, 1080, 29, 0, 0, 0};
    QTest::newRow("error code") << QByteArray(R"({"code":1,"cmd":"getvencattr","vencattr":[{"id":0,"width":1920,"height":1080,"fps":30}]})") << false << zeros;
    QTest::newRow("other command") << QByteArray(R"({"cmd":"getprotocol","vencattr":[{"id":0,"width":1,"height":1,"fps":1}]})") << false << zeros;
    QTest::newRow("no command") << QByteArray(R"({"vencattr":[{"id":0,"width":1,"height":1,"fps":1}]})") << false << zeros;
    QTest::newRow("vencattr not an array") << QByteArray(R"({"cmd":"getvencattr","vencattr":{"id":0}})") << false << zeros;
    QTest::newRow("element without fps") << QByteArray(R"({"cmd":"getvencattr","vencattr":[{"id":0,"width":1920,"height":1080}]})") << false << zeros;
    QTest::newRow("width as text") << QByteArray(R"({"cmd":"getvencattr","vencattr":[{"id":0,"width":"1920","height":1080,"fps":30}]})") << false << zeros;
    QTest::newRow("elements not objects") << QByteArray(R"({"cmd":"getvencattr","vencattr":[1,"x",null]})") << false << zeros;
    QTest::newRow("repeated key") << QByteArray(R"({"cmd":"getvencattr","cmd":"getvencattr","vencattr":[{"id":0,"width":1,"height":1,"fps":1}]})") << false << zeros;
    QTest::newRow("array") << QByteArray(R"([{"cmd":"getvencattr"}])") << false << zeros;
    QTest::newRow("not JSON") << QByteArray("\x01\x77\x00\x00", 4) << false << zeros;
    QTest::newRow("empty") << QByteArray() << false << zeros;
    QTest::newRow("cut short") << both.left(60) << false << zeros;
}

void TstDevStatusCodec::encoderAttr()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, ok);
    QFETCH(QList<int>, values);
    AllVencAttrNode node;
    node.mainWidth = 99;
    node.ip[0] = 'x';
    QCOMPARE(DevStatusCodec::parseEncoderAttrReply(datagram, &node), ok);
    QCOMPARE((QList<int>{node.mainWidth, node.mainHeight, node.mainFps, node.subWidth, node.subHeight, node.subFps}),
             values);
    QCOMPARE(node.ip[0], '\0');
}

void TstDevStatusCodec::protocol_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("protocol");
    QTest::newRow("udp multicast") << QByteArray(R"({"cmd":"getprotocol","code":0,"protocol":0})") << true << 0;
    QTest::newRow("tcp") << QByteArray(R"({"cmd":"getprotocol","protocol":1})") << true << 1;
    QTest::newRow("automatic") << QByteArray(R"({"cmd":"getprotocol","protocol":2})") << true << 2;
    QTest::newRow("unknown value kept") << QByteArray(R"({"cmd":"getprotocol","protocol":3})") << true << 3;
    QTest::newRow("missing protocol is 0") << QByteArray(R"({"cmd":"getprotocol"})") << true << 0;
    QTest::newRow("protocol as text is 0") << QByteArray(R"({"cmd":"getprotocol","protocol":"1"})") << true << 0;
    QTest::newRow("other command") << QByteArray(R"({"cmd":"getvencattr","protocol":1})") << false << -1;
    QTest::newRow("leading blank") << QByteArray(R"( {"cmd":"getprotocol","protocol":1})") << false << -1;
    QTest::newRow("repeated key") << QByteArray(R"({"cmd":"getprotocol","protocol":1,"protocol":2})") << false << -1;
    QTest::newRow("not an object") << QByteArray(R"({"cmd":)") << false << -1;
    QTest::newRow("empty") << QByteArray() << false << -1;
}

void TstDevStatusCodec::protocol()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, ok);
    QFETCH(int, protocol);
    int got = -1;
    QCOMPARE(DevStatusCodec::parseProtocolReply(datagram, &got), ok);
    QCOMPARE(got, protocol);
}

QTEST_GUILESS_MAIN(TstDevStatusCodec)
#include "tst_devstatuscodec.moc"
