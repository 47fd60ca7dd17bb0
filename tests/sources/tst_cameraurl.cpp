#include <QtTest>

#include "sources/cameraurl.h"

class TstCameraUrl : public QObject
{
    Q_OBJECT
private slots:
    void withCredentials_data();
    void withCredentials();
    void credentialsRoundTrip_data();
    void credentialsRoundTrip();
    void host_data();
    void host();
};

void TstCameraUrl::withCredentials_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    QTest::newRow("word credentials are replaced")
        << "rtsp://old_1:pw9@10.0.0.5/live" << "admin" << "secret" << "rtsp://admin:secret@10.0.0.5/live";
    QTest::newRow("every occurrence of them")
        << "rtsp://a:b@10.0.0.5/x?next=rtsp://a:b@10.0.0.5/y" << "u" << "p"
        << "rtsp://u:p@10.0.0.5/x?next=rtsp://u:p@10.0.0.5/y";
    QTest::newRow("none: inserted after the scheme")
        << "rtsp://10.0.0.5:554/Streaming/101" << "admin" << "secret" << "rtsp://admin:secret@10.0.0.5:554/Streaming/101";
    QTest::newRow("a user with another character is not matched")
        << "rtsp://a.b:c@10.0.0.5/x" << "u" << "p" << "rtsp://u:p@a.b:c@10.0.0.5/x";
    QTest::newRow("@ : / and blanks are encoded")
        << "rtsp://10.0.0.5/x" << "ad:m@n" << "p@ss/w:rd %" << "rtsp://ad%3Am%40n:p%40ss%2Fw%3Ard%20%25@10.0.0.5/x";
    QTest::newRow("non-ASCII is encoded as UTF-8")
        << "rtsp://10.0.0.5/x" << QString::fromUtf8("用户") << "p" << "rtsp://%E7%94%A8%E6%88%B7:p@10.0.0.5/x";
    QTest::newRow("other schemes stay") << "rtmp://10.0.0.5/live" << "u" << "p" << "rtmp://10.0.0.5/live";
    QTest::newRow("empty stays empty") << "" << "u" << "p" << "";
}

void TstCameraUrl::withCredentials()
{
    QFETCH(QString, uri);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    const QString out = CameraUrl::withCredentials(uri, user, password);
    QCOMPARE(out, expected);
    // Whatever the credentials hold, the address still names its host.
    QCOMPARE(CameraUrl::host(out), CameraUrl::host(uri));
}

void TstCameraUrl::credentialsRoundTrip_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << "admin" << "secret";
    QTest::newRow("separators") << "a@b:c" << "p@:/?#%";
    QTest::newRow("empty password") << "admin" << "";
}

void TstCameraUrl::credentialsRoundTrip()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    const QString url = CameraUrl::withCredentials(QStringLiteral("rtsp://10.0.0.5/live"), user, password);
    QString u;
    QString p;
    QVERIFY(CameraUrl::credentials(url, &u, &p));
    QCOMPARE(u, user);
    QCOMPARE(p, password);
    QCOMPARE(CameraUrl::host(url), QStringLiteral("10.0.0.5"));
    QVERIFY(!CameraUrl::credentials(QStringLiteral("rtsp://10.0.0.5/a@b"), &u, &p));
    QVERIFY(u.isEmpty() && p.isEmpty());
}

void TstCameraUrl::host_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::newRow("plain") << "http://10.0.0.5/onvif/device_service" << "10.0.0.5";
    QTest::newRow("port") << "http://10.0.0.5:8080/onvif" << "10.0.0.5";
    QTest::newRow("credentials") << "rtsp://u:p@10.0.0.5:554/x" << "10.0.0.5";
    QTest::newRow("credentials that look like a host") << "rtsp://10.0.0.9:p@10.0.0.5/x" << "10.0.0.5";
    QTest::newRow("upper case") << "http://CAM.local/x" << "cam.local";
    QTest::newRow("IPv6") << "http://[fe80::1]:80/x" << "fe80::1";
    QTest::newRow("query") << "http://10.0.0.5?x=@10.0.0.9" << "10.0.0.5";
    QTest::newRow("no scheme") << "10.0.0.5/x" << "";
}

void TstCameraUrl::host()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    QCOMPARE(CameraUrl::host(url), host);
    QCOMPARE(CameraUrl::sameHost(url, host), !host.isEmpty());
    QVERIFY(!CameraUrl::sameHost(url, QStringLiteral("10.0.0.50")));
}

QTEST_GUILESS_MAIN(TstCameraUrl)
#include "tst_cameraurl.moc"
