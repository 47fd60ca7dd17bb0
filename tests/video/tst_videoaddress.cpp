/*
 * Checks how VideoAddress::decide() turns an address into the url, host and id of a stream, with
 * one table row per address and an empty host standing for refusal.
 */
#include <QtTest>

#include "app/hexhelpers.h"
#include "video/videoaddress.h"

// Which addresses a live video window opens, and under which id and host.
class TstVideoAddress : public QObject
{
    Q_OBJECT
private slots:
    void decide_data();
    void decide();
};

void TstVideoAddress::decide_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host"); // empty: not accepted
    // The expected host has no credentials, port or path.
    QTest::newRow("rtsp") << "rtsp://127.0.0.2:8554/live" << "127.0.0.2";
    QTest::newRow("rtmp") << "rtmp://127.0.0.3/app/stream" << "127.0.0.3";
    QTest::newRow("upper-case scheme, credentials") << "RTSP://u:p@127.0.0.2/x" << "127.0.0.2";
    QTest::newRow("mixed-case rtmp") << "RtMp://127.0.0.4/a" << "127.0.0.4";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no scheme") << "127.0.0.2/x" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("http") << "http://127.0.0.2/x" << "";
    QTest::newRow("no host") << "rtsp:///x" << "";
    const QString base = QStringLiteral("rtsp://127.0.0.2/");
    // The base has 17 characters, so 238 letters fill it to 255, which is still accepted; the next
    // row adds one more and is refused.
    QTest::newRow("255 characters") << base + QString(255 - base.size(), QLatin1Char('a')) << "127.0.0.2";
    QTest::newRow("256 characters") << base + QString(256 - base.size(), QLatin1Char('a')) << "";
}

void TstVideoAddress::decide()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    const VideoAddress a = VideoAddress::decide(url);
    // The address comes back unchanged even when it is refused; host and id are then empty.
    QCOMPARE(a.url, url);
    QCOMPARE(a.host, host);
    QCOMPARE(a.accepted(), !host.isEmpty());
    // The id is of the address as given, not of the lower-cased form.
    QCOMPARE(a.id, host.isEmpty() ? QString() : md5Hex(url));
}

QTEST_GUILESS_MAIN(TstVideoAddress)
#include "tst_videoaddress.moc"
