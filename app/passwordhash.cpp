/*
 * Makes and checks stored passwords. make() draws a salt, derives the hash and writes the
 * four-part text that parseHashed() reads back; verify() sorts a stored text into hashed record,
 * older cipher form or neither, and in each case does a key derivation before answering. A match
 * that should be stored anew is told as YesRenew, and writing the new record is left to the
 * caller. The methods share no changing state, and randomHex(), hmacHex() and equalTexts() work on
 * plain byte arrays apart from the records.
 */
#include "app/passwordhash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <QList>

#include "app/hexhelpers.h"
#include "app/passwordcipher.h"

const char PasswordHash::kScheme[] = "pbkdf2-sha256";

namespace {

// Records with fewer rounds are refused outright: they would be cheap to
// guess. Records with more rounds than the program writes are refused as
// well: the records travel with the database, and each login would pay for
// them (ten million rounds hold a login for seconds).
constexpr int kMinIterations = 1000;
// Raising kIterations raises this bound too, and records written before then match as YesRenew;
// lowering it would make records with more rounds be refused.
constexpr int kMaxIterations = PasswordHash::kIterations;
constexpr int kOlderFormLength = 48;

bool derive(const QByteArray &password, const QByteArray &salt, int iterations, unsigned char *out)
{
    return PKCS5_PBKDF2_HMAC(password.constData(), password.size(),
                             reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(), iterations,
                             EVP_sha256(), PasswordHash::kHashBytes, out)
           == 1;
}

struct HashedRecord
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool isLowerHex(const QByteArray &text)
{
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    // Empty text is refused, so a record cannot come without a salt; the even length gives
    // fromHex() whole bytes.
    return !text.isEmpty() && text.size() % 2 == 0;
}

bool parseHashed(const QByteArray &stored, HashedRecord *record)
{
    const QList<QByteArray> parts = stored.split('$');
    if (parts.size() != 4 || parts.at(0) != PasswordHash::kScheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // Leading zeros are refused, so "0200000" does not pass although it reads as 200000.
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations || parts.at(1).startsWith('0'))
        return false;
    // The hash must be 64 digits, since verify() compares exactly 32 bytes of it; the salt may
    // have other lengths than make() uses.
    if (!isLowerHex(parts.at(2)) || !isLowerHex(parts.at(3))
        || parts.at(3).size() != 2 * PasswordHash::kHashBytes)
        return false;
    record->iterations = iterations;
    record->salt = QByteArray::fromHex(parts.at(2));
    record->hash = QByteArray::fromHex(parts.at(3));
    return true;
}

} // namespace

bool PasswordHash::make(const QString &password, QString *stored, QString *error)
{
    QByteArray bytes = password.toUtf8();
    // Each failing exit goes through here so that the password bytes are wiped; stored is left
    // unchanged.
    const auto fail = [&](const char *why) {
        OPENSSL_cleanse(bytes.data(), std::size_t(bytes.size()));
        if (error)
            *error = QString::fromLatin1(why);
        return false;
    };
    if (bytes.size() > kMaxPasswordBytes)
        return fail("password longer than 16 bytes");
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        return fail("no random salt");
    unsigned char hash[kHashBytes];
    if (!derive(bytes, salt, kIterations, hash))
        return fail("the password could not be hashed");
    OPENSSL_cleanse(bytes.data(), std::size_t(bytes.size()));
    *stored = QStringLiteral("%1$%2$%3$%4")
                  .arg(QLatin1String(kScheme))
                  .arg(kIterations)
                  .arg(QString::fromLatin1(salt.toHex()))
                  .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(hash), kHashBytes).toHex()));
    OPENSSL_cleanse(hash, sizeof hash);
    return true;
}

PasswordHash::Match PasswordHash::verify(const QString &password, const QByteArray &stored)
{
    QByteArray bytes = password.toUtf8();
    Match match = Match::No;
    HashedRecord record;
    if (parseHashed(stored, &record)) {
        unsigned char hash[kHashBytes];
        // CRYPTO_memcmp does not stop at the first difference. A record of 100000 rounds gives
        // YesRenew, one of 200000 Yes; one of 250000 does not get here, as parseHashed() refuses
        // it.
        if (derive(bytes, record.salt, record.iterations, hash)
            && CRYPTO_memcmp(hash, record.hash.constData(), kHashBytes) == 0)
            match = record.iterations < kIterations ? Match::YesRenew : Match::Yes;
        OPENSSL_cleanse(hash, sizeof hash);
    } else if (isOlderCipherForm(stored)) {
        // Costs as much as a hashed record: the form of a record is not told by time.
        spendCheckTime(password);
        const QByteArray block = hexStringToByteArray(QString::fromLatin1(stored));
        uint8_t typed[kPasswordBlockSize];
        // The typed password is encrypted and the blocks are compared, so the stored one need not
        // be decrypted; a match needs the password key the record was written with.
        if (bytes.size() <= kMaxPasswordBytes && encryptPassword(bytes.constData(), typed)
            && CRYPTO_memcmp(typed, block.constData(), kPasswordBlockSize) == 0)
            match = Match::YesRenew;
        OPENSSL_cleanse(typed, sizeof typed);
    } else {
        // A text in neither form also costs a full derivation and then answers No.
        spendCheckTime(password);
    }
    OPENSSL_cleanse(bytes.data(), std::size_t(bytes.size()));
    return match;
}

void PasswordHash::spendCheckTime(const QString &password)
{
    static const QByteArray salt(kSaltBytes, '\0');
    unsigned char hash[kHashBytes];
    derive(password.toUtf8(), salt, kIterations, hash);
    OPENSSL_cleanse(hash, sizeof hash);
}

bool PasswordHash::isHashed(const QByteArray &stored)
{
    HashedRecord record;
    return parseHashed(stored, &record);
}

bool PasswordHash::isOlderCipherForm(const QByteArray &stored)
{
    // Two upper-case digits and a blank per byte; the oldest form lacks the last blank.
    if (stored.size() != kOlderFormLength && stored.size() != kOlderFormLength - 1)
        return false;
    for (int i = 0; i < stored.size(); ++i) {
        const char c = stored.at(i);
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        // In "4F 0A " the indexes 2 and 5 leave remainder 2 and must be blanks; the others must be
        // digits.
        if (i % 3 == 2 ? c != ' ' : !hex)
            return false;
    }
    return true;
}

QByteArray PasswordHash::randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    // A count of 0 or less gives the same empty answer as a failing random source; 16 bytes give
    // 32 characters.
    if (bytes <= 0 || RAND_bytes(reinterpret_cast<unsigned char *>(raw.data()), bytes) != 1)
        return QByteArray();
    return raw.toHex();
}

QByteArray PasswordHash::hmacHex(const QByteArray &key, const QByteArray &message)
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), key.size(), reinterpret_cast<const unsigned char *>(message.constData()),
              std::size_t(message.size()), mac, &length))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(mac), int(length)).toHex();
}

bool PasswordHash::equalTexts(const QByteArray &a, const QByteArray &b)
{
    // Lengths are compared first, as CRYPTO_memcmp reads the same count from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), std::size_t(a.size())) == 0;
}
