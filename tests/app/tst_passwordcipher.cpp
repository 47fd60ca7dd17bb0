/*
 * Checks the reversible password encryption at its two levels: raw 16-byte blocks, and the text
 * form kept in storage. A password has to fit one block, so its UTF-8 form may have at most 16
 * bytes, and longer ones are refused. The key comes from config.ini, or is the built-in one when
 * the setting is missing or malformed. Functions that need the built-in key therefore create a
 * work directory without that file first.
 */
#include <QtTest>

#include <cstring>

#include "app/passwordcipher.h"
#include "tests/support/testworkdir.h"

namespace {
QByteArray bytes(const uint8_t *p, int n = 16)
{
    // The length is passed explicitly because a block may contain zero bytes, at which a plain C
    // string would end.
    return QByteArray(reinterpret_cast<const char *>(p), n);
}
} // namespace

class TstPasswordCipher : public QObject
{
    Q_OBJECT
private slots:
    void knownBlocks_data();
    void knownBlocks();
    void sixteenBytesRoundTrip();
    void refusesLongPasswords();
    void storedForm();
    void keyFromSetting();
};

void TstPasswordCipher::knownBlocks_data()
{
    // Blocks as databases written with the built-in key hold them.
    QTest::addColumn<QByteArray>("password");
    // Cells are written as QByteArray because Qt Test stores a bare literal as QString, which
    // would not match the column type.
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("empty password is a zero block") << QByteArray("")
                                                    << QByteArray::fromHex("0ac1c19230bcdedac6c155d948de8575");
    QTest::newRow("admin123") << QByteArray("admin123") << QByteArray::fromHex("b4d9e666982e90de20a729727e42352a");
    QTest::newRow("16 bytes") << QByteArray("0123456789abcdef")
                              << QByteArray::fromHex("e8725280d41d28e98987e8c32c7ec8c0");
}

void TstPasswordCipher::knownBlocks()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, block);
    TestWorkDir dir;
    uint8_t out[16];
    QVERIFY(encryptPassword(password.constData(), out));
    QCOMPARE(bytes(out), block);
    // One byte more than a block, all zero: a 16-byte password fills the block and needs byte 17
    // as its terminator.
    uint8_t back[17] = {};
    QVERIFY(decryptPassword(out, back));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back)), password);
}

void TstPasswordCipher::sixteenBytesRoundTrip()
{
    TestWorkDir dir;
    const char password[] = "P@ssw0rd!2345678";
    QCOMPARE(int(std::strlen(password)), 16);
    uint8_t enc[16];
    QVERIFY(encryptPassword(password, enc));
    // The block fills all 16 bytes: only the caller's zero fill terminates it.
    uint8_t out[32];
    std::memset(out, 0, sizeof out);
    QVERIFY(decryptPassword(enc, out));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(out)), QByteArray(password));
}

void TstPasswordCipher::refusesLongPasswords()
{
    TestWorkDir dir;
    uint8_t out[16];
    // An earlier user's block must not be what gets stored for this one.
    QVERIFY(encryptPassword("earlier", out));
    QVERIFY(!encryptPassword("0123456789abcdefX", out));
    // The failed call clears the output, so a caller that ignores the result does not store the
    // block of the previous password.
    QCOMPARE(bytes(out), QByteArray(16, '\0'));
    QVERIFY(!encryptPassword(nullptr, out));
    QString stored = "unchanged";
    QString error;
    QVERIFY(!encryptPasswordToStored(QString(17, 'a'), &stored, &error));
    // The text version works differently on failure: it leaves the caller's string as it was and
    // explains itself through the optional error.
    QCOMPARE(stored, QString("unchanged"));
    QVERIFY(!error.isEmpty());
    // Nine Chinese characters are 27 bytes in UTF-8: too long as well.
    QVERIFY(!encryptPasswordToStored(QString::fromUtf8("密码密码密码密码密"), &stored));
    QVERIFY(!decryptPassword(nullptr, out));
}

void TstPasswordCipher::storedForm()
{
    TestWorkDir dir;
    QString stored;
    QVERIFY(encryptPasswordToStored("admin123", &stored));
    // The same block as in the admin123 row above, written as two upper-case digits and a blank
    // per byte: 16 * 3 = 48 characters, including the last blank.
    QCOMPARE(stored, QString("B4 D9 E6 66 98 2E 90 DE 20 A7 29 72 7E 42 35 2A "));
    QString password;
    QVERIFY(decryptPasswordFromStored(stored, &password));
    QCOMPARE(password, QString("admin123"));
    QVERIFY(encryptPasswordToStored(QString::fromUtf8("密码12"), &stored));
    QVERIFY(decryptPasswordFromStored(stored, &password));
    QCOMPARE(password, QString::fromUtf8("密码12"));
    // A stored text that is not exactly 16 bytes is refused, not read past its end.
    password = "unchanged";
    QVERIFY(!decryptPasswordFromStored("B4 D9 E6", &password));
    // One byte too many, 17 in all, is refused just like the three bytes above.
    QVERIFY(!decryptPasswordFromStored(stored + "00", &password));
    QVERIFY(!decryptPasswordFromStored(QString(), &password));
    QCOMPARE(password, QString("unchanged"));
}

void TstPasswordCipher::keyFromSetting()
{
    TestWorkDir dir;
    QCOMPARE(passwordKey(), QByteArray::fromHex(kDefaultPasswordKeyHex));
    QVERIFY(dir.writeFile("config.ini", "[security]\npassword_key=00112233445566778899AABBCCDDEEFF\n"));
    // The file was written after the first call and still takes effect, so the key must not be
    // cached across calls. The 32 digits give 16 bytes.
    QCOMPARE(passwordKey(), QByteArray::fromHex("00112233445566778899aabbccddeeff"));
    uint8_t out[16];
    QVERIFY(encryptPassword("", out));
    QCOMPARE(bytes(out), QByteArray::fromHex("fde4fbae4a09e020eff722969f83832b"));
    // A malformed key falls back to the built-in one.
    QVERIFY(dir.writeFile("config.ini", "[security]\npassword_key=0011zz\n"));
    // Has to be set up before the call that warns. Qt Test also fails the function if the warning
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("password_key.*built-in"));
    QCOMPARE(passwordKey(), QByteArray::fromHex(kDefaultPasswordKeyHex));
}

QTEST_GUILESS_MAIN(TstPasswordCipher)
#include "tst_passwordcipher.moc"
