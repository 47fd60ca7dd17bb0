/*
 * Checks the salted password records, the comparison of a typed password with a stored one, and
 * the token helpers. A record holds scheme, rounds, salt and hash, joined by dollar signs.
 * Verification has three outcomes: no match, match, and match with a record due for renewal, which
 * covers the older cipher form and records with fewer rounds. The two helpers below build such
 * stored values independently of make(), so that the table can vary one property at a time.
 */
#include <QElapsedTimer>
#include <QtTest>

#include <openssl/evp.h>

#include "app/passwordcipher.h"
#include "app/passwordhash.h"

namespace {

QString olderForm(const QString &password)
{
    // The result is empty when the cipher refuses the password, so callers here stay within its 16
    // bytes.
    QString form;
    return encryptPasswordToStored(password, &form) ? form : QString();
}

// A record as another program of this kind would write it, with its own rounds.
QByteArray recordWith(const QByteArray &password, const QByteArray &salt, int iterations)
{
    unsigned char hash[32];
    // Calls OpenSSL directly: a fault shared by make() and verify() would otherwise go unnoticed.
    // The 32 bytes are the output size of SHA-256.
    PKCS5_PBKDF2_HMAC(password.constData(), password.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                      salt.size(), iterations, EVP_sha256(), 32, hash);
    return "pbkdf2-sha256$" + QByteArray::number(iterations) + '$' + salt.toHex() + '$'
           + QByteArray(reinterpret_cast<const char *>(hash), 32).toHex();
}

} // namespace

class TstPasswordHash : public QObject
{
    Q_OBJECT
private slots:
    void aNewRecordIsASaltedSlowHash();
    void verify_data();
    void verify();
    void longPasswordsAreRefused();
    void tokenHelpers();
};

void TstPasswordHash::aNewRecordIsASaltedSlowHash()
{
    QString one;
    QString two;
    QVERIFY(PasswordHash::make(QStringLiteral("密码1"), &one));
    QVERIFY(PasswordHash::make(QStringLiteral("密码1"), &two));
    // The same password gives another record each time: the salt is random.
    QVERIFY(one != two);
    const QStringList parts = one.split('$');
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts.at(0), QStringLiteral("pbkdf2-sha256"));
    QVERIFY(parts.at(1).toInt() >= 200000);
    // The digits are hexadecimal, two per byte: a salt of 16 bytes gives 32 and a hash of 32 bytes
    // gives 64.
    QCOMPARE(parts.at(2).size(), 32);
    QCOMPARE(parts.at(3).size(), 64);
    // With six-digit rounds a record has 13 + 6 + 32 + 64 characters and three separators, 118 in
    // all.
    QVERIFY(one.size() < 172);
    // The decryptable form of the password must not appear anywhere in the new record. Trimming
    // drops its last blank, which could otherwise hide a match.
    QVERIFY(!one.contains(olderForm(QStringLiteral("密码1")).trimmed()));
    QVERIFY(PasswordHash::isHashed(one.toLatin1()));
    QVERIFY(!PasswordHash::isOlderCipherForm(one.toLatin1()));
    QCOMPARE(PasswordHash::verify(QStringLiteral("密码1"), one.toLatin1()), PasswordHash::Match::Yes);
    QCOMPARE(PasswordHash::verify(QStringLiteral("密码1"), two.toLatin1()), PasswordHash::Match::Yes);
}

void TstPasswordHash::verify_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    // Outcomes are stored as int, so the enum need not be declared to Qt's meta type system.
    QTest::addColumn<int>("match");
    const int no = int(PasswordHash::Match::No);
    const int renew = int(PasswordHash::Match::YesRenew);
    // A fixed salt keeps the records the same from run to run; the rows below differ only in what
    // their names say.
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray good = recordWith("secret1", salt, 200000);
    QTest::newRow("right") << "secret1" << good << int(PasswordHash::Match::Yes);
    QTest::newRow("wrong") << "secret2" << good << no;
    QTest::newRow("one character less") << "secret" << good << no;
    QTest::newRow("empty record (admin before its first login)") << "secret1" << QByteArray() << no;
    QTest::newRow("empty password against an empty record") << "" << QByteArray() << no;
    QTest::newRow("older cipher form") << "secret1" << olderForm("secret1").toLatin1() << renew;
    // The full form has 48 characters; left(47) removes the final blank, as storage that trims its
    // text would.
    QTest::newRow("older cipher form without its last blank")
        << "secret1" << olderForm("secret1").toLatin1().left(47) << renew;
    QTest::newRow("older cipher form, wrong password") << "secret2" << olderForm("secret1").toLatin1() << no;
    QTest::newRow("older cipher form of 16 bytes")
        << "0123456789abcdef" << olderForm("0123456789abcdef").toLatin1() << renew;
    // 1000 rounds is the lowest count accepted: it still logs the user in but asks for a new
    // record, while 999 in the next row is refused although the password is right.
    QTest::newRow("fewer rounds than today") << "secret1" << recordWith("secret1", salt, 1000) << renew;
    QTest::newRow("too few rounds to be taken") << "secret1" << recordWith("secret1", salt, 999) << no;
    // The program's own count is also the upper limit, so one round more is refused even with a
    // correct hash.
    QTest::newRow("more rounds than the program writes")
        << "secret1" << recordWith("secret1", salt, PasswordHash::kIterations + 1) << no;
    // Refused unread: computing it would cost seconds per login.
    QTest::newRow("ten million rounds")
        << "secret1" << "pbkdf2-sha256$10000000$" + salt.toHex() + '$' + QByteArray(64, '0') << no;
    QByteArray flipped = good;
    // Picks a digit that is certain to differ: a 0 becomes 1, anything else becomes 0.
    flipped[flipped.size() - 1] = flipped.at(flipped.size() - 1) == '0' ? '1' : '0';
    QTest::newRow("one digit of the hash changed") << "secret1" << flipped << no;
    // The scheme name is put back in lower case so that only the digits differ. The salt contains
    // letters, so the change is real whatever the hash is.
    QTest::newRow("upper-case digits") << "secret1" << good.toUpper().replace("PBKDF2-SHA256", "pbkdf2-sha256")
                                       << no;
    QByteArray otherScheme = good;
    otherScheme.replace("pbkdf2-sha256", "pbkdf2-sha1");
    QTest::newRow("another scheme") << "secret1" << otherScheme << no;
    // Two digits less leave a hash of 31 bytes; a shortened hash must not be compared over its
    // remaining length.
    QTest::newRow("cut short") << "secret1" << good.left(good.size() - 2) << no;
    QTest::newRow("the password in clear") << "secret1" << QByteArray("secret1") << no;
}

void TstPasswordHash::verify()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(int, match);
    QCOMPARE(int(PasswordHash::verify(typed, stored)), match);
}

void TstPasswordHash::longPasswordsAreRefused()
{
    QString stored = QStringLiteral("kept");
    QString why;
    QVERIFY(!PasswordHash::make(QString(17, 'x'), &stored, &why));
    // Six characters, but 6 * 3 = 18 bytes in UTF-8: the limit of 16 counts bytes.
    QVERIFY(!PasswordHash::make(QStringLiteral("密码密码密码"), &stored, &why));
    // A refusal leaves the caller's string untouched, so an existing record is not lost.
    QCOMPARE(stored, QStringLiteral("kept"));
    QVERIFY(!why.isEmpty());
    QVERIFY(PasswordHash::make(QString(16, 'x'), &stored));
}

void TstPasswordHash::tokenHelpers()
{
    const QByteArray a = PasswordHash::randomHex(32);
    // The argument counts bytes, the result has two digits for each.
    QCOMPARE(a.size(), 64);
    QVERIFY(a != PasswordHash::randomHex(32));
    // RFC 4231, test case 2.
    QCOMPARE(PasswordHash::hmacHex("Jefe", "what do ya want for nothing?"),
             QByteArray("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    QVERIFY(PasswordHash::equalTexts("abc", "abc"));
    QVERIFY(!PasswordHash::equalTexts("abc", "abd"));
    // A text that merely begins with the other one is not equal to it.
    QVERIFY(!PasswordHash::equalTexts("abc", "abcd"));
}

QTEST_GUILESS_MAIN(TstPasswordHash)
#include "tst_passwordhash.moc"
