/*
 * Checks which stream URLs StreamUrlPolicy lets through and which protocols FFmpeg may use for
 * them. The table in urls_data() pairs a URL with its expected verdict, and urls() runs once per
 * row; whitelistHoldsNoLocalProtocol() looks at the protocol list separately. The schemes file,
 * pipe, concat, subfile and data must fail both checks.
 */
#include <QtTest>

#include "video/streamurlpolicy.h"

class TstStreamUrlPolicy : public QObject
{
    Q_OBJECT
private slots:
    void urls_data();
    void urls();
    void whitelistHoldsNoLocalProtocol();
};

void TstStreamUrlPolicy::urls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("rtsp") << "rtsp://10.0.0.5:554/live" << true;
    QTest::newRow("rtsp with credentials") << "rtsp://admin:pw@10.0.0.5/live" << true;
    QTest::newRow("scheme in capitals") << "RTSP://10.0.0.5/live" << true;
    QTest::newRow("rtsps") << "rtsps://cam.local/live" << true;
    QTest::newRow("rtmp") << "rtmp://10.0.0.7/live/stream" << true;
    QTest::newRow("udp") << "udp://127.0.0.1:1234" << true;
    QTest::newRow("udp multicast") << "udp://@238.0.0.1:5000" << true;
    QTest::newRow("rtp") << "rtp://238.0.0.1:5004" << true;
    QTest::newRow("http") << "http://10.0.0.9/live.flv" << true;
    QTest::newRow("https") << "https://10.0.0.9/live.m3u8" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("file without slashes") << "file:/etc/passwd" << false;
    QTest::newRow("pipe") << "pipe:0" << false;
    QTest::newRow("concat of network URLs") << "concat:rtsp://a/1|rtsp://b/2" << false;
    QTest::newRow("subfile") << "subfile,,start,0,end,100,,:rtsp://a/1" << false;
    QTest::newRow("bare path") << "/tmp/stream.ts" << false;
    // Refused as an address, though the last test wants tcp in FFmpeg's list: RTSP over TCP opens
    // it underneath.
    QTest::newRow("raw tcp") << "tcp://10.0.0.5:80" << false;
    QTest::newRow("nested playlist protocol") << "hls+http://10.0.0.9/x.m3u8" << false;
    QTest::newRow("pushed stream") << "stcpm://10.0.0.3:19999/a.mp4" << false;
    QTest::newRow("data") << "data:text/plain,hello" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("missing slashes") << "rtsp:10.0.0.5/live" << false;
    QTest::newRow("line break") << "rtsp://10.0.0.5/live\r\nX: y" << false;
    // 9 characters of prefix and 3000 more make 3009, past the accepted length.
    QTest::newRow("too long") << QString(QStringLiteral("rtsp://h/") + QString(3000, QLatin1Char('a'))) << false;
}

void TstStreamUrlPolicy::urls()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QString why;
    QCOMPARE(StreamUrlPolicy::isAllowed(url, &why), allowed);
    // A reason is given exactly when the URL is refused; an accepted one must leave the string
    // empty.
    QCOMPARE(why.isEmpty(), allowed);
}

void TstStreamUrlPolicy::whitelistHoldsNoLocalProtocol()
{
    // Splitting compares whole names, so concat and concatf are told apart.
    const QList<QByteArray> names = StreamUrlPolicy::ffmpegProtocolWhitelist().split(',');
    QVERIFY(names.contains("rtsp"));
    QVERIFY(names.contains("tcp"));
    for (const char *local : {"file", "pipe", "concat", "concatf", "subfile", "data", "fd", "async", "cache"})
        QVERIFY2(!names.contains(local), local);
}

QTEST_GUILESS_MAIN(TstStreamUrlPolicy)
#include "tst_streamurlpolicy.moc"
