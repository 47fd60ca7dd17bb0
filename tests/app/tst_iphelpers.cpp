#include <QtTest>

#include "app/iphelpers.h"

class TstIpHelpers : public QObject
{
    Q_OBJECT
private slots:
    void ipStringToInt_data();
    void ipStringToInt();
    void ipIntToStringRoundTrip();
    void isValidIp_data();
    void isValidIp();
    void makeMulticastIp_data();
    void makeMulticastIp();
    void getIpFromUrl_data();
    void getIpFromUrl();
};

void TstIpHelpers::ipStringToInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("expected");
    QTest::newRow("first number most significant") << QByteArray("192.168.1.10") << 0xC0A8010Au;
    QTest::newRow("all 255") << QByteArray("255.255.255.255") << 0xFFFFFFFFu;
    QTest::newRow("three parts give 0") << QByteArray("192.168.1") << 0u;
    QTest::newRow("five parts give 0") << QByteArray("1.2.3.4.5") << 0u;
    QTest::newRow("empty part counts as 0") << QByteArray("10..0.1") << 0x0A000001u;
    QTest::newRow("no-number part counts as 0") << QByteArray("10.x.0.1") << 0x0A000001u;
    // 1.256.0.0 must not fold into 2.0.0.0.
    QTest::newRow("part above 255 refused") << QByteArray("1.256.0.0") << 0u;
    QTest::newRow("last part above 255 refused") << QByteArray("1.2.3.300") << 0u;
    QTest::newRow("negative part refused") << QByteArray("1.2.-1.4") << 0u;
}

void TstIpHelpers::ipStringToInt()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, expected);
    QCOMPARE(uint(::ipStringToInt(text.toStdString())), expected);
}

void TstIpHelpers::ipIntToStringRoundTrip()
{
    QCOMPARE(QString::fromStdString(ipIntToString(0xC0A8010A)), QString("192.168.1.10"));
    QCOMPARE(QString::fromStdString(ipIntToString(0)), QString("0.0.0.0"));
    for (const char *ip : {"192.168.1.10", "10.0.0.1", "255.255.255.255", "1.0.0.0"})
        QCOMPARE(ipIntToString(::ipStringToInt(ip)), std::string(ip));
}

void TstIpHelpers::isValidIp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("1.0.0.0") << "1.0.0.0" << true;
    QTest::newRow("192.168.1.10") << "192.168.1.10" << true;
    QTest::newRow("255.255.255.255") << "255.255.255.255" << true;
    QTest::newRow("first number 0") << "0.1.2.3" << false;
    QTest::newRow("leading zero first") << "01.2.3.4" << false;
    QTest::newRow("leading zero inner") << "1.02.3.4" << false;
    QTest::newRow("above 255 first") << "256.1.1.1" << false;
    QTest::newRow("above 255 last") << "1.1.1.256" << false;
    QTest::newRow("three parts") << "1.2.3" << false;
    QTest::newRow("trailing newline") << "1.2.3.4\n" << false;
    QTest::newRow("trailing text") << "1.2.3.4x" << false;
    QTest::newRow("blank") << " 1.2.3.4" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("1.2.3.\u0664") << false;
}

void TstIpHelpers::isValidIp()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(::isValidIp(text), valid);
}

void TstIpHelpers::makeMulticastIp_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("third and fourth kept") << 238 << 250 << QByteArray("192.168.5.7") << "238.250.5.7";
    QTest::newRow("only two numbers") << 238 << 250 << QByteArray("192.168") << "238.250.0.0";
    QTest::newRow("three numbers") << 239 << 1 << QByteArray("10.1.9") << "239.1.9.0";
    QTest::newRow("not a number") << 238 << 0 << QByteArray("abc") << "238.0.0.0";
    QTest::newRow("empty") << 238 << 0 << QByteArray("") << "238.0.0.0";
    QTest::newRow("stops at garbage") << 238 << 1 << QByteArray("1.2.3x.4") << "238.1.3.0";
}

void TstIpHelpers::makeMulticastIp()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QByteArray, address);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(::makeMulticastIp(first, second, address.constData())), expected);
    QCOMPARE(QString::fromStdString(::makeMulticastIp(first, second, nullptr)),
             QStringLiteral("%1.%2.0.0").arg(first).arg(second));
}

void TstIpHelpers::getIpFromUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare address is no match") << "192.168.1.10" << "0.0.0.0";
    QTest::newRow("after scheme") << "rtsp://192.168.1.10:554/live" << "192.168.1.10";
    QTest::newRow("after credentials") << "rtsp://admin:1.2.3.4@192.168.1.10/live" << "192.168.1.10";
    QTest::newRow("no address") << "rtsp://camera.local/live" << "0.0.0.0";
    QTest::newRow("empty") << "" << "0.0.0.0";
}

void TstIpHelpers::getIpFromUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(::getIpFromUrl(url), expected);
}

QTEST_GUILESS_MAIN(TstIpHelpers)
#include "tst_iphelpers.moc"
