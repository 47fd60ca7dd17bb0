#include <QtTest>

#include <cstring>

#include "app/timehelpers.h"
#include "app/valuehelpers.h"

class TstValueHelpers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parseResolution_data();
    void parseResolution();
    void isDigitString();
    void audioFormatCode_data();
    void audioFormatCode();
    void gcd();
    void copyStringN();
    void timeTexts();
};

void TstValueHelpers::initTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
}

void TstValueHelpers::parseResolution_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rate");
    QTest::newRow("1080p60") << "1920x1080P60" << true << 1920 << 1080 << 60;
    QTest::newRow("no x") << "1920P30" << true << 0 << 0 << 30;
    QTest::newRow("not numbers") << "axbPc" << true << 0 << 0 << 0;
    QTest::newRow("lower-case p") << "1920x1080p60" << false << -1 << -1 << -1;
    QTest::newRow("two P") << "1PxP2" << false << -1 << -1 << -1;
    QTest::newRow("empty") << "" << false << -1 << -1 << -1;
}

void TstValueHelpers::parseResolution()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, rate);
    int w = -1, h = -1, r = -1;
    QCOMPARE(::parseResolution(text, &w, &h, &r), ok);
    QCOMPARE(w, width);
    QCOMPARE(h, height);
    QCOMPARE(r, rate);
}

void TstValueHelpers::isDigitString()
{
    QVERIFY(::isDigitString("0123456789"));
    QVERIFY(::isDigitString(""));
    QVERIFY(!::isDigitString("12a"));
    QVERIFY(!::isDigitString("-1"));
    QVERIFY(!::isDigitString(QString::fromUtf8("١٢")));
}

void TstValueHelpers::audioFormatCode_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("code");
    QTest::newRow("codec 0") << 0 << 64000 << 0;
    QTest::newRow("codec 1") << 1 << 8000 << 1;
    QTest::newRow("2 at 16000") << 2 << 16000 << 6;
    QTest::newRow("2 at 16001") << 2 << 16001 << 7;
    QTest::newRow("2 at 24000") << 2 << 24000 << 7;
    QTest::newRow("2 at 32000") << 2 << 32000 << 8;
    QTest::newRow("2 at 40000") << 2 << 40000 << 9;
    QTest::newRow("2 above 40000") << 2 << 40001 << 6;
    QTest::newRow("3 at 16000") << 3 << 16000 << 2;
    QTest::newRow("3 at 24000") << 3 << 24000 << 3;
    QTest::newRow("3 at 32000") << 3 << 32000 << 4;
    QTest::newRow("3 at 40000") << 3 << 40000 << 5;
    QTest::newRow("3 above 40000") << 3 << 48000 << 6;
    QTest::newRow("codec above 3") << 13 << 16000 << 6;
}

void TstValueHelpers::audioFormatCode()
{
    QFETCH(int, codec);
    QFETCH(int, rate);
    QFETCH(int, code);
    QCOMPARE(::audioFormatCode(codec, rate), code);
}

void TstValueHelpers::gcd()
{
    QCOMPARE(::gcd(1920, 1080), 120);
    QCOMPARE(::gcd(7, 3), 1);
    QCOMPARE(::gcd(3, 9), 3);
    QCOMPARE(::gcd(5, 0), 5);
    QCOMPARE(::gcd(std::numeric_limits<int>::min(), -1), -1);
}

void TstValueHelpers::copyStringN()
{
    char dest[9];
    std::memset(dest, 'Z', sizeof dest);
    ::copyStringN(dest, 8, "0123456789");
    QCOMPARE(QByteArray(dest, 9), QByteArray("0123456ZZ"));
    std::memset(dest, 0, sizeof dest);
    ::copyStringN(dest, 8, "abc");
    QCOMPARE(QByteArray(dest), QByteArray("abc"));
    ::copyStringN(dest, 8, nullptr);
    QCOMPARE(QByteArray(dest), QByteArray("abc"));
}

void TstValueHelpers::timeTexts()
{
    char buffer[21];
    std::memset(buffer, 'Z', sizeof buffer);
    timeToString(buffer, sizeof buffer, 1700000000);
    QCOMPARE(QByteArray(buffer), QByteArray("2023-11-14 22:13:20 "));
    // A short buffer is cut, never overrun.
    char small[11];
    std::memset(small, 'Z', sizeof small);
    timeToString(small, 8, 1700000000);
    QCOMPARE(QByteArray(small, 11), QByteArray("2023-11\0ZZZ", 11));

    const char *now = getCurrentTimeString();
    QCOMPARE(int(std::strlen(now)), 20);
    QVERIFY(QDateTime::fromString(QString::fromLatin1(now, 19), "yyyy-MM-dd HH:mm:ss").isValid());
    const qint64 before = getCurrentMSecs();
    QVERIFY(qAbs(before - QDateTime::currentMSecsSinceEpoch()) < 5000);
    QVERIFY(qAbs(qint64(getCurrentSecs()) - before / 1000) <= 5);
}

QTEST_GUILESS_MAIN(TstValueHelpers)
#include "tst_valuehelpers.moc"
