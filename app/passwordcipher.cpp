/*
 * Encrypts and decrypts a password as one AES block and converts it to and from its stored text.
 * The two stored-text functions check lengths and handle the hexadecimal, then go through
 * encryptPassword() or decryptPassword() to cipherBlock(), which looks up the key again for each
 * block.
 */
#include "app/passwordcipher.h"

#include <cctype>
#include <cstring>

#include <openssl/crypto.h>

#include <QDebug>
#include <QSettings>

#include "app/aescipher.h"
#include "app/hexhelpers.h"

const char kPasswordKeySetting[] = "/security/password_key";
const char kDefaultPasswordKeyHex[] = "c4da6c518d15b4a9816ff78a5a4c6556";

namespace {
const char kConfigIni[] = "config.ini";
const int kKeyHexDigits = 32;

bool isHexKey(const QString &text)
{
    if (text.size() != kKeyHexDigits)
        return false;
    for (const QChar c : text) {
        // Checked before toLatin1() so that only plain ASCII reaches isxdigit().
        if (c.unicode() >= 0x80 || !std::isxdigit(static_cast<unsigned char>(c.toLatin1())))
            return false;
    }
    return true;
}

bool cipherBlock(bool encrypt, const uint8_t *in, uint8_t *out)
{
    const QByteArray key = passwordKey();
    AesCipher cipher;
    if (!cipher.setKey(key.size(), reinterpret_cast<const uint8_t *>(key.constData())))
        return false;
    return encrypt ? cipher.encryptBlock(in, out) : cipher.decryptBlock(in, out);
}
} // namespace

QByteArray passwordKey()
{
    const QSettings settings(QString::fromLatin1(kConfigIni), QSettings::IniFormat);
    const QVariant value = settings.value(QLatin1String(kPasswordKeySetting));
    if (value.isValid()) {
        const QString text = value.toString().trimmed();
        if (isHexKey(text))
            return QByteArray::fromHex(text.toLatin1());
        qWarning("%s in %s is not 32 hexadecimal digits; the built-in password key is used", kPasswordKeySetting,
                 kConfigIni);
    }
    return QByteArray::fromHex(kDefaultPasswordKeyHex);
}

bool encryptPassword(const char *password, uint8_t out[kPasswordBlockSize])
{
    if (!out)
        return false;
    // Looks at no more than 17 bytes: a result of 17 means too long, whatever follows.
    const std::size_t length = password ? strnlen(password, kMaxPasswordLength + 1) : 0;
    if (!password || length > kMaxPasswordLength) {
        std::memset(out, 0, kPasswordBlockSize);
        return false;
    }
    // The zeros are the padding: "abc" becomes 3 bytes and 13 zeros, while 16 bytes leave no zero
    // at all.
    uint8_t block[kPasswordBlockSize] = {};
    std::memcpy(block, password, length);
    const bool ok = cipherBlock(true, block, out);
    // OPENSSL_cleanse rather than memset: a compiler may drop a memset on a buffer that is not
    // read again.
    OPENSSL_cleanse(block, sizeof block);
    if (!ok)
        std::memset(out, 0, kPasswordBlockSize);
    return ok;
}

bool decryptPassword(const uint8_t in[kPasswordBlockSize], uint8_t *out)
{
    if (!in || !out)
        return false;
    return cipherBlock(false, in, out);
}

bool encryptPasswordToStored(const QString &password, QString *stored, QString *error)
{
    QByteArray bytes = password.toUtf8();
    // The limit counts UTF-8 bytes, not characters: eight "é" make 16 bytes and pass, nine make 18
    // and are refused. stored is written only on success and must not be null.
    if (bytes.size() > int(kMaxPasswordLength)) {
        if (error)
            *error = QStringLiteral("password longer than %1 bytes").arg(kMaxPasswordLength);
        return false;
    }
    uint8_t block[kPasswordBlockSize];
    const bool ok = encryptPassword(bytes.constData(), block);
    OPENSSL_cleanse(bytes.data(), std::size_t(bytes.size()));
    if (!ok) {
        if (error)
            *error = QStringLiteral("password could not be encrypted");
        return false;
    }
    *stored = byteArrayToHexSpaced(QByteArray(reinterpret_cast<const char *>(block), int(kPasswordBlockSize)));
    return true;
}

// A result of true means 16 bytes were decrypted, not that the key was the one they were written
// with; a wrong key gives other text.
bool decryptPasswordFromStored(const QString &stored, QString *password)
{
    const QByteArray bytes = hexStringToByteArray(stored);
    if (bytes.size() != int(kPasswordBlockSize))
        return false;
    // The seventeenth byte stays zero and ends the text when the password fills the whole block.
    uint8_t out[kPasswordBlockSize + 1] = {};
    if (!decryptPassword(reinterpret_cast<const uint8_t *>(bytes.constData()), out))
        return false;
    *password = QString::fromUtf8(reinterpret_cast<const char *>(out));
    OPENSSL_cleanse(out, sizeof out);
    return true;
}
