#include <QtTest>

#include <cstring>

#include "app/urlhelpers.h"

namespace {
// Buffers as the credential encoder has always sized them.
const std::size_t kUserSize = 64;
const std::size_t kPasswordSize = 64;
const std::size_t kHostSize = 32;
} // namespace

class TstUrlHelpers : public QObject
{
    Q_OBJECT
private slots:
    void parseRtspUrl_data();
    void parseRtspUrl();
    void parseRtspUrlOverlongParts_data();
    void parseRtspUrlOverlongParts();
    void parseHostPortUrls_data();
    void parseHostPortUrls();
    void encodeUrlCredentials_data();
    void encodeUrlCredentials();
    void encodeUrlComponent_data();
    void encodeUrlComponent();
    void encodeUrl();
    void isDeviceStreamUrl();
    void isValidUrl_data();
    void isValidUrl();
    void checkStreamHost_data();
    void checkStreamHost();
};

void TstUrlHelpers::parseRtspUrl_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("rtmp");
    QTest::newRow("user, password, path") << QByteArray("rtsp://admin:secret@192.168.1.64/Streaming/1") << 0
                                          << QByteArray("admin") << QByteArray("secret")
                                          << QByteArray("192.168.1.64") << 554 << 0;
    QTest::newRow("password holding colons") << QByteArray("rtsp://admin:a:b:c@cam:8554/x") << 0
                                             << QByteArray("admin") << QByteArray("a:b:c") << QByteArray("cam")
                                             << 8554 << 0;
    QTest::newRow("user without colon") << QByteArray("rtsp://viewer@10.0.0.5:10554/live") << 0
                                        << QByteArray("viewer") << QByteArray("") << QByteArray("10.0.0.5")
                                        << 10554 << 0;
    QTest::newRow("no credentials, no path") << QByteArray("rtsp://10.0.0.5") << 0 << QByteArray("")
                                             << QByteArray("") << QByteArray("10.0.0.5") << 554 << 0;
    QTest::newRow("rtmp with port") << QByteArray("rtmp://live.example:1935/app/key") << 0 << QByteArray("")
                                    << QByteArray("") << QByteArray("live.example") << 1935 << 1;
    QTest::newRow("rtmp default port is 554 too") << QByteArray("rtmp://10.0.0.9/app") << 0 << QByteArray("")
                                                  << QByteArray("") << QByteArray("10.0.0.9") << 554 << 1;
    QTest::newRow("port that is no number") << QByteArray("rtsp://cam:abc/x") << 0 << QByteArray("")
                                            << QByteArray("") << QByteArray("cam") << 0 << 0;
    QTest::newRow("huge port clamps") << QByteArray("rtsp://cam:99999999999999/x") << 0 << QByteArray("")
                                      << QByteArray("") << QByteArray("cam") << 2147483647 << 0;
    QTest::newRow("upper-case scheme") << QByteArray("RTSP://admin:x@cam/") << -1 << QByteArray("")
                                       << QByteArray("") << QByteArray("") << -7 << -7;
    QTest::newRow("other scheme") << QByteArray("http://cam/") << -1 << QByteArray("") << QByteArray("")
                                  << QByteArray("") << -7 << -7;
    QTest::newRow("empty") << QByteArray("") << -1 << QByteArray("") << QByteArray("") << QByteArray("") << -7
                           << -7;
}

void TstUrlHelpers::parseRtspUrl()
{
    QFETCH(QByteArray, url);
    QFETCH(int, result);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, host);
    QFETCH(int, port);
    QFETCH(int, rtmp);
    char u[kUserSize] = {};
    char p[kPasswordSize] = {};
    char h[kHostSize] = {};
    int gotPort = -7;
    int gotRtmp = -7;
    QCOMPARE(::parseRtspUrl(url.constData(), u, sizeof u, p, sizeof p, h, sizeof h, &gotPort, &gotRtmp), result);
    QCOMPARE(QByteArray(u), user);
    QCOMPARE(QByteArray(p), password);
    QCOMPARE(QByteArray(h), host);
    QCOMPARE(gotPort, port);
    QCOMPARE(gotRtmp, rtmp);
    QCOMPARE(::parseRtspUrl(nullptr, u, sizeof u, p, sizeof p, h, sizeof h, &gotPort, &gotRtmp), kUrlNotThisScheme);
}

void TstUrlHelpers::parseRtspUrlOverlongParts_data()
{
    QTest::addColumn<QByteArray>("url");
    const QByteArray longText(200, 'h');
    QTest::newRow("200-character host") << QByteArray("rtsp://" + longText + "/live");
    QTest::newRow("host of exactly 32") << QByteArray("rtsp://" + QByteArray(32, 'h'));
    QTest::newRow("200-character user") << QByteArray("rtsp://" + longText + ":pw@cam/live");
    QTest::newRow("200-character password") << QByteArray("rtsp://admin:" + longText + "@cam/live");
}

void TstUrlHelpers::parseRtspUrlOverlongParts()
{
    QFETCH(QByteArray, url);
    // Guard bytes after each buffer show any write past its end.
    struct Guarded
    {
        char buffer[kHostSize];
        char guard[16];
    } user, password, host;
    for (Guarded *g : {&user, &password, &host}) {
        std::memset(g->buffer, 'x', sizeof g->buffer);
        std::memset(g->guard, 'G', sizeof g->guard);
    }
    int port = -7;
    int rtmp = -7;
    QCOMPARE(::parseRtspUrl(url.constData(), user.buffer, sizeof user.buffer, password.buffer,
                            sizeof password.buffer, host.buffer, sizeof host.buffer, &port, &rtmp),
             kUrlPartTooLong);
    for (Guarded *g : {&user, &password, &host}) {
        QCOMPARE(g->buffer[0], '\0');
        QCOMPARE(QByteArray(g->guard, sizeof g->guard), QByteArray(sizeof g->guard, 'G'));
    }
    QCOMPARE(port, -7);
    QCOMPARE(rtmp, -7);
}

void TstUrlHelpers::parseHostPortUrls_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<bool>("stcpm");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("ppt default port") << QByteArray("ppt://10.0.0.2/show") << false << 0 << QByteArray("10.0.0.2")
                                      << 9640;
    QTest::newRow("ppt with port, no path") << QByteArray("ppt://10.0.0.2:7000") << false << 0
                                            << QByteArray("10.0.0.2") << 7000;
    QTest::newRow("stcpm default port") << QByteArray("stcpm://node/1") << true << 0 << QByteArray("node") << 9728;
    QTest::newRow("stcpm with port") << QByteArray("stcpm://node:1234/1") << true << 0 << QByteArray("node")
                                     << 1234;
    QTest::newRow("ppt address given to stcpm") << QByteArray("ppt://node/1") << true << -1 << QByteArray("")
                                                << -7;
    QTest::newRow("upper-case ppt") << QByteArray("PPT://node/1") << false << -1 << QByteArray("") << -7;
    QTest::newRow("host too long") << QByteArray("ppt://" + QByteArray(40, 'n')) << false << -2 << QByteArray("")
                                   << -7;
}

void TstUrlHelpers::parseHostPortUrls()
{
    QFETCH(QByteArray, url);
    QFETCH(bool, stcpm);
    QFETCH(int, result);
    QFETCH(QByteArray, host);
    QFETCH(int, port);
    char h[kHostSize] = {};
    int gotPort = -7;
    const int got = stcpm ? ::parseStcpmUrl(url.constData(), h, sizeof h, &gotPort)
                          : ::parsePptUrl(url.constData(), h, sizeof h, &gotPort);
    QCOMPARE(got, result);
    QCOMPARE(QByteArray(h), host);
    QCOMPARE(gotPort, port);
}

void TstUrlHelpers::encodeUrlCredentials_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("special characters")
        << QByteArray("rtsp://ad min:p&ss#1@10.0.0.5:554/live?a=1")
        << QByteArray("rtsp://ad+min:p%26ss%231@10.0.0.5:554/live?a=1");
    QTest::newRow("plain credentials unchanged") << QByteArray("rtsp://admin:12345@cam/x")
                                                 << QByteArray("rtsp://admin:12345@cam/x");
    QTest::newRow("user named like the scheme") << QByteArray("rtsp://rtsp:p w@cam/rtsp")
                                                << QByteArray("rtsp://rtsp:p+w@cam/rtsp");
    QTest::newRow("password equal to user") << QByteArray("rtmp://a b:a b@cam/")
                                            << QByteArray("rtmp://a+b:a+b@cam/");
    QTest::newRow("password found earlier in the text") << QByteArray("rtsp://pw!:pw@cam/")
                                                        << QByteArray("rtsp://pw%21:pw@cam/");
    QTest::newRow("no password") << QByteArray("rtsp://us er@cam/") << QByteArray("rtsp://us er@cam/");
    QTest::newRow("no credentials") << QByteArray("rtsp://cam/a b") << QByteArray("rtsp://cam/a b");
    QTest::newRow("other scheme") << QByteArray("http://a b:c d@cam/") << QByteArray("http://a b:c d@cam/");
    const QByteArray longHost(200, 'h');
    QTest::newRow("long host") << QByteArray("rtsp://u:p p@" + longHost) << QByteArray("rtsp://u:p+p@" + longHost);
}

void TstUrlHelpers::encodeUrlCredentials()
{
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(::encodeUrlCredentials(url.toStdString())), expected);
}

void TstUrlHelpers::encodeUrlComponent_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("blank becomes plus") << QByteArray("a b") << QByteArray("a+b");
    QTest::newRow("ampersand") << QByteArray("a&b") << QByteArray("a%26b");
    QTest::newRow("kept marks") << QByteArray("Az09-_.~") << QByteArray("Az09-_.~");
    QTest::newRow("reserved") << QByteArray("/:@%+") << QByteArray("%2F%3A%40%25%2B");
    QTest::newRow("UTF-8 bytes upper-case") << QByteArray("\xC3\xA9") << QByteArray("%C3%A9");
    QTest::newRow("zero byte") << QByteArray("a\0b", 3) << QByteArray("a%00b");
}

void TstUrlHelpers::encodeUrlComponent()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(::encodeUrlComponent(text.toStdString())), expected);
}

void TstUrlHelpers::encodeUrl()
{
    QCOMPARE(QByteArray::fromStdString(::encodeUrl("http://h/p?a=1&b=(2)#f;$,!*+@:~")),
             QByteArray("http://h/p?a=1&b=(2)#f;$,!*+@:~"));
    QCOMPARE(QByteArray::fromStdString(::encodeUrl("a b%'\"<>")), QByteArray("a%20b%25%27%22%3C%3E"));
}

void TstUrlHelpers::isDeviceStreamUrl()
{
    QVERIFY(::isDeviceStreamUrl("tcp://10.0.0.5:9705/channel=1"));
    QVERIFY(!::isDeviceStreamUrl("rtsp://10.0.0.5:554/channel=1"));
    QVERIFY(!::isDeviceStreamUrl(""));
}

void TstUrlHelpers::isValidUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("valid");
    QTest::newRow("rtsp") << "rtsp://10.0.0.5/live" << true;
    QTest::newRow("query and fragment") << "http://h:80/p?q=1#f" << true;
    QTest::newRow("no scheme but slashes") << "//host/path" << true;
    QTest::newRow("no slashes") << "rtsp:10.0.0.5" << false;
    QTest::newRow("bare host") << "10.0.0.5" << false;
    QTest::newRow("empty") << "" << false;
}

void TstUrlHelpers::isValidUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, valid);
    QCOMPARE(::isValidUrl(url), valid);
}


void TstUrlHelpers::checkStreamHost_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("result");
    const int ok = int(StreamHostCheck::Ok);
    const int noHost = int(StreamHostCheck::NoHost);
    const int badHost = int(StreamHostCheck::BadHost);
    const int badPort = int(StreamHostCheck::BadPort);
    QTest::newRow("address, port, path") << "rtsp://10.0.0.5:8554/live" << ok;
    QTest::newRow("name without port") << "rtmp://cam-1.example/app" << ok;
    QTest::newRow("credentials holding a colon") << "rtsp://admin:a:b@cam:554/x" << ok;
    QTest::newRow("udp group and port") << "udp://239.1.2.3:5000" << ok;
    QTest::newRow("highest port") << "rtsp://10.0.0.5:65535/x" << ok;
    QTest::newRow("number above 255") << "rtsp://300.1.1.1/x" << badHost;
    QTest::newRow("three numbers") << "rtsp://10.0.5/x" << badHost;
    QTest::newRow("leading zero") << "rtsp://10.0.0.05/x" << badHost;
    QTest::newRow("all-digit last label") << "rtsp://cam.123/x" << badHost;
    QTest::newRow("blank in name") << "rtsp://my cam/x" << badHost;
    QTest::newRow("hyphen at label end") << "rtsp://cam-/x" << badHost;
    QTest::newRow("empty label") << "rtsp://cam..lan/x" << badHost;
    QTest::newRow("port above 65535") << "rtsp://10.0.0.5:70000/x" << badPort;
    QTest::newRow("port 0") << "rtsp://10.0.0.5:0/x" << badPort;
    QTest::newRow("port with letters") << "rtsp://10.0.0.5:55a/x" << badPort;
    QTest::newRow("colon without port") << "rtsp://10.0.0.5:/x" << badPort;
    QTest::newRow("bad host and port") << "rtsp://300.1.1.1:70000/x" << badHost;
    QTest::newRow("no host") << "rtsp:///x" << noHost;
    QTest::newRow("credentials only") << "rtsp://admin:pw@/x" << noHost;
    QTest::newRow("no scheme") << "10.0.0.5:554" << noHost;
}

void TstUrlHelpers::checkStreamHost()
{
    QFETCH(QString, url);
    QFETCH(int, result);
    QCOMPARE(int(::checkStreamHost(url)), result);
}

QTEST_GUILESS_MAIN(TstUrlHelpers)
#include "tst_urlhelpers.moc"
