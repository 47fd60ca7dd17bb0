/*
 * Checks base64Encode against the standard's examples, bytes that reach the last two alphabet
 * characters, zero bytes and a null input. The returned text is zero-terminated and belongs to the
 * caller, so the tests release it with std::free.
 */
#include <QtTest>

#include <cstdlib>

#include "app/base64.h"

class TstBase64 : public QObject
{
    Q_OBJECT
private slots:
    void rfc4648_data();
    void rfc4648();
    void nullInput();
};

void TstBase64::rfc4648_data()
{
    // RFC 4648 section 10.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
    // The bits group as 111110 111111 111110 111111, so 62 63 62 63, which are + / + /.
    QTest::newRow("high bytes use + and /") << QByteArray("\xfb\xff\xbf", 3) << QByteArray("+/+/");
    // The length is given because a plain literal would end at its first zero byte.
    QTest::newRow("zero bytes") << QByteArray("\0\0", 2) << QByteArray("AAA=");
}

void TstBase64::rfc4648()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, encoded);
    char *text = base64Encode(reinterpret_cast<const unsigned char *>(input.constData()), std::size_t(input.size()));
    QVERIFY(text);
    // Copied and freed before comparing, as a failed QCOMPARE returns at once.
    const QByteArray got(text);
    std::free(text);
    QCOMPARE(got, encoded);
}

void TstBase64::nullInput()
{
    char *text = base64Encode(nullptr, 0);
    QVERIFY(text);
    QCOMPARE(QByteArray(text), QByteArray());
    std::free(text);
}

QTEST_GUILESS_MAIN(TstBase64)
#include "tst_base64.moc"
