/*
 * Checks AesCipher against known answers and against keys it must refuse. The data rows feed key,
 * expected cipher text and round count to one test, which encrypts a fixed block, decrypts the
 * result and then encrypts that again in place. The refusal test works on a cipher that never gets
 * a valid key and checks that its output buffer stays as filled.
 */
#include <QtTest>

#include "app/aescipher.h"

class TstAesCipher : public QObject
{
    Q_OBJECT
private slots:
    void fips197_data();
    void fips197();
    void refusesBadKeys();
};

void TstAesCipher::fips197_data()
{
    // FIPS-197 Appendix C: one plaintext under the 128-, 192- and 256-bit keys.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("cipherText");
    QTest::addColumn<int>("rounds");
    QTest::newRow("C.1 AES-128") << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f")
                                 << QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a") << 10;
    QTest::newRow("C.2 AES-192") << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f1011121314151617")
                                 << QByteArray::fromHex("dda97ca4864cdfe06eaf70a0ec0d7191") << 12;
    QTest::newRow("C.3 AES-256")
        << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
        << QByteArray::fromHex("8ea2b7ca516745bfeafc49904b496089") << 14;
}

void TstAesCipher::fips197()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, cipherText);
    QFETCH(int, rounds);
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    AesCipher aes;
    QVERIFY(aes.setKey(key.size(), reinterpret_cast<const uint8_t *>(key.constData())));
    QCOMPARE(aes.rounds(), rounds);
    uint8_t out[16] = {};
    QVERIFY(aes.encryptBlock(reinterpret_cast<const uint8_t *>(plain.constData()), out));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), 16), cipherText);
    uint8_t back[16] = {};
    QVERIFY(aes.decryptBlock(out, back));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back), 16), plain);
    // In place, as callers with one buffer do.
    QVERIFY(aes.encryptBlock(back, back));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back), 16), cipherText);
}

void TstAesCipher::refusesBadKeys()
{
    const uint8_t key[32] = {};
    uint8_t in[16] = {};
    uint8_t out[16];
    // A refused call must leave the output alone; the pattern makes a stray write, zeros included,
    // show in the last comparison.
    memset(out, 0x5A, sizeof out);
    AesCipher aes;
    QVERIFY(!aes.encryptBlock(in, out));
    // Empty, too short, and one byte beside the valid 16 and 32; encryption must stay refused
    // after each.
    for (int length : {0, 8, 15, 17, 31, 33}) {
        QVERIFY(!aes.setKey(length, key));
        QVERIFY(!aes.encryptBlock(in, out));
    }
    // The length is valid here, so only the null pointer can cause the refusal.
    QVERIFY(!aes.setKey(16, nullptr));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), 16), QByteArray(16, '\x5A'));
}

QTEST_GUILESS_MAIN(TstAesCipher)
#include "tst_aescipher.moc"
