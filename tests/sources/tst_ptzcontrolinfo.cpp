/*
 * Pins the layout of the 329-byte record built by PtzControlInfo: the id from byte 0, the url from
 * 64, the code as an int at 320, the speed as a float at 324 and one last byte at 328. One test
 * compares a whole record with bytes put together by hand; the others vary the speed, the text
 * lengths and the code.
 */
#include <QtTest>

#include <cstring>

#include "sources/ptzcontrolinfo.h"

namespace {
// Copies the bytes instead of casting the pointer, so the offset needs no alignment. The value is
// read in the host's byte order, and four bytes must exist from the offset on.
int32_t intAt(const QByteArray &b, int offset)
{
    int32_t v = 0;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}
float floatAt(const QByteArray &b, int offset)
{
    float v = 0;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}
} // namespace

class TstPtzControlInfo : public QObject
{
    Q_OBJECT
private slots:
    void goldenBytes();
    void speed_data();
    void speed();
    void longTextsStayTerminated();
    void releaseCode_data();
    void releaseCode();
};

void TstPtzControlInfo::goldenBytes()
{
    const QString id = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    const QString url = QStringLiteral("rtsp://admin:pw@127.0.0.2:554/main");
    const QByteArray b = PtzControlInfo::encodePress(id, url, 8, 15, 0x103);
    // Starting from zeros also checks the padding after both texts. Each replace() puts in as many
    // bytes as it takes out, so the later offsets do not shift.
    QByteArray expected(329, '\0');
    expected.replace(0, id.size(), id.toLatin1());
    expected.replace(64, url.size(), url.toLatin1());
    // 8 as a little-endian int, 1.0f (0x3f800000) little-endian, low byte of 0x103.
    expected.replace(320, 4, QByteArray::fromHex("08000000"));
    expected.replace(324, 4, QByteArray::fromHex("0000803f"));
    expected[328] = '\x03';
    QCOMPARE(b.size(), 329);
    QCOMPARE(b.toHex(), expected.toHex());

    // A release record shares the two text fields with the press record, but its speed and last
    // byte are zero.
    const QByteArray r = PtzControlInfo::encodeRelease(id, url, 5);
    QCOMPARE(r.size(), 329);
    QCOMPARE(r.left(320), expected.left(320));
    QCOMPARE(intAt(r, 320), 5);
    QCOMPARE(floatAt(r, 324), 0.0f);
    QCOMPARE(int(r.at(328)), 0);
}

// The speed is sent as tenths and held within 0 to 10: 1 becomes 0.1, -3 becomes 0 and 15 becomes
// 1.0.
void TstPtzControlInfo::speed_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<float>("sent");
    QTest::newRow("negative") << -3 << 0.0f;
    QTest::newRow("zero") << 0 << 0.0f;
    QTest::newRow("one") << 1 << 0.1f;
    QTest::newRow("ten") << 10 << 1.0f;
    QTest::newRow("above ten") << 15 << 1.0f;
}

void TstPtzControlInfo::speed()
{
    QFETCH(int, speed);
    QFETCH(float, sent);
    const QByteArray b = PtzControlInfo::encodePress(QStringLiteral("id"), QStringLiteral("rtsp://x"), 1, speed, 0);
    QCOMPARE(floatAt(b, 324), sent);
}

void TstPtzControlInfo::longTextsStayTerminated()
{
    // Both texts are too long for their fields. The id field has 64 bytes, so 63 of the 80
    // characters are kept; the url has 7 + 249 = 256 characters for 256 bytes, one too many once
    // the closing zero is counted. The code at 320 shows that the url did not run over into it.
    const QString id(80, QLatin1Char('i'));
    const QString url = QStringLiteral("rtsp://") + QString(249, QLatin1Char('u'));
    QCOMPARE(url.size(), 256);
    const QByteArray b = PtzControlInfo::encodePress(id, url, 1, 5, 0);
    QCOMPARE(b.size(), 329);
    QCOMPARE(b.mid(0, 63), id.left(63).toLatin1());
    QCOMPARE(int(b.at(63)), 0);
    QCOMPARE(b.mid(64, 255), url.left(255).toLatin1());
    QCOMPARE(int(b.at(319)), 0);
    QCOMPARE(intAt(b, 320), 1);
}

void TstPtzControlInfo::releaseCode_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("release");
    QTest::newRow("moves and imaging stop") << QList<int>{1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17} << 5;
    QTest::newRow("zoom stops the zoom") << QList<int>{6, 7} << 18;
    // Here -1 means that letting go sends nothing. The stop codes 5 and 18 are in this row
    // themselves, as a stop needs no further stop.
    QTest::newRow("nothing on release") << QList<int>{0, 5, 8, 9, 18, -1, 19} << -1;
}

void TstPtzControlInfo::releaseCode()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, release);
    for (int code : codes) {
        QCOMPARE(PtzControlInfo::releaseCode(code), release);
        const QByteArray record = PtzControlInfo::encodeRelease(QStringLiteral("id"), QStringLiteral("rtsp://x"), code);
        QVERIFY(PtzControlInfo::isStopRequest(record) == (code == 5 || code == 18));
    }
    // Every byte is 5, but 100 bytes are not a full record, so it must not pass as a stop.
    QVERIFY(!PtzControlInfo::isStopRequest(QByteArray(100, '\x05')));
}

QTEST_GUILESS_MAIN(TstPtzControlInfo)
#include "tst_ptzcontrolinfo.moc"
