/*
 * Checks the codec for the stream server configuration: the exact query text and how replies are
 * turned into a StreamServerInfo. The rules for a reply come in two grades. A wrong envelope
 * (command, code, data, repeated key, no JSON object) makes parsing fail, while a bad value inside
 * `data` merely becomes zero or empty. It needs neither a network nor an event loop.
 */
#include <QtTest>

#include "video/streamconfigcodec.h"

class TstStreamConfigCodec : public QObject
{
    Q_OBJECT
private slots:
    void query();
    void parse_data();
    void parse();
};

void TstStreamConfigCodec::query()
{
    QCOMPARE(StreamConfigCodec::buildQuery(), QByteArray("{\"cmd\":\"getstreamconfig\"}"));
}

void TstStreamConfigCodec::parse_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("serverIp");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("maxStreams");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("full") << QByteArray(R"({"cmd":"getstreamconfig","code":0,"data":{"server_ip":"10.0.0.9",)"
                                        R"("server_port":9805,"maxstreams":16,"level":2,"version":"v1.2"}})")
                          << true << QByteArray("10.0.0.9") << 9805 << 16 << 2 << QByteArray("v1.2");
    // A missing code passes, but one that is present must be the number 0: the string "0" further
    // down is refused.
    QTest::newRow("no code counts as 0")
        << QByteArray(R"({"cmd":"getstreamconfig","data":{"level":1}})") << true << QByteArray() << 0 << 0 << 1
        << QByteArray();
    // The text "2" is not converted to a number, and 1e12, too large for an int, gives 0 instead
    // of being capped at the maximum.
    QTest::newRow("mistyped values give zeros and empty texts")
        << QByteArray(R"({"cmd":"getstreamconfig","data":{"server_ip":5,"level":"2","maxstreams":1e12}})") << true
        << QByteArray() << 0 << 0 << 0 << QByteArray();
    // The input has 24 characters, of which the first 19 are kept; the reply as a whole remains
    // valid.
    QTest::newRow("long texts are cut")
        << QByteArray(R"({"cmd":"getstreamconfig","data":{"server_ip":"123456789012345678901234"}})") << true
        << QByteArray("1234567890123456789") << 0 << 0 << 0 << QByteArray();
    // The data object is well formed here, so the nonzero code alone causes the refusal.
    QTest::newRow("code 1") << QByteArray(R"({"cmd":"getstreamconfig","code":1,"data":{}})") << false
                            << QByteArray() << 0 << 0 << 0 << QByteArray();
    QTest::newRow("code not a number") << QByteArray(R"({"cmd":"getstreamconfig","code":"0","data":{}})") << false
                                       << QByteArray() << 0 << 0 << 0 << QByteArray();
    QTest::newRow("data not an object") << QByteArray(R"({"cmd":"getstreamconfig","data":[1]})") << false
                                        << QByteArray() << 0 << 0 << 0 << QByteArray();
    QTest::newRow("another command") << QByteArray(R"({"cmd":"getrtmpconfig","data":{}})") << false << QByteArray()
                                     << 0 << 0 << 0 << QByteArray();
    QTest::newRow("repeated key") << QByteArray(R"({"cmd":"getstreamconfig","data":{},"data":{}})") << false
                                  << QByteArray() << 0 << 0 << 0 << QByteArray();
    QTest::newRow("no JSON") << QByteArray("\xF5\x03\x18", 3) << false << QByteArray() << 0 << 0 << 0
                             << QByteArray();
    QTest::newRow("array") << QByteArray("[]") << false << QByteArray() << 0 << 0 << 0 << QByteArray();
}

void TstStreamConfigCodec::parse()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QByteArray, serverIp);
    QFETCH(int, port);
    QFETCH(int, maxStreams);
    QFETCH(int, level);
    QFETCH(QByteArray, version);
    StreamServerInfo info;
    // A value that no row expects. After a refused reply it must still be there, which shows that
    // a failure leaves the caller's structure alone; after a good one it must have been
    // overwritten, even if `level` was missing and reads as 0.
    info.level = -7;
    QCOMPARE(StreamConfigCodec::parseReply(reply, &info), ok);
    if (!ok) {
        QCOMPARE(info.level, -7);
        return;
    }
    QCOMPARE(QByteArray(info.serverIp), serverIp);
    QCOMPARE(info.serverPort, port);
    QCOMPARE(info.maxStreams, maxStreams);
    QCOMPARE(info.level, level);
    QCOMPARE(QByteArray(info.version), version);
}

QTEST_GUILESS_MAIN(TstStreamConfigCodec)
#include "tst_streamconfigcodec.moc"
