/*
 * Turns bytes into hexadecimal text and back, and makes MD5 identifiers. The three writers share
 * toHex and differ only in their blanks. Reading comes in two kinds: hexStringToByteArray keeps
 * what it can and reports the rest through optional lists, while hexStringToByteArrayStrict gives
 * up at the first bad part. Both split on white space, so "0AFF" is one part, not two bytes.
 */
#include "app/hexhelpers.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {
const char kUpperHex[] = "0123456789ABCDEF";

QString toHex(const QByteArray &bytes, bool spaced)
{
    QString out;
    out.reserve(bytes.size() * (spaced ? 3 : 2));
    for (const char c : bytes) {
        // Plain char may be signed; without the cast 0xFF would be negative and index outside the
        // digit table.
        const unsigned char b = static_cast<unsigned char>(c);
        out += QLatin1Char(kUpperHex[b >> 4]);
        out += QLatin1Char(kUpperHex[b & 0x0F]);
        if (spaced)
            out += QLatin1Char(' ');
    }
    return out;
}
} // namespace

QString byteArrayToHex(const QByteArray &bytes)
{
    return toHex(bytes, false);
}

QString byteArrayToHexSpaced(const QByteArray &bytes)
{
    return toHex(bytes, true);
}

QString byteArrayToHexSpacedTrimmed(const QByteArray &bytes)
{
    QString out = toHex(bytes, true);
    // For no bytes the text is already empty and chop leaves it so.
    out.chop(1);
    return out;
}

QByteArray hexStringToByteArray(const QString &text)
{
    return hexStringToByteArray(text, nullptr, nullptr);
}

QByteArray hexStringToByteArray(const QString &text, QStringList *skipped, QStringList *cut)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QByteArray out;
    out.reserve(parts.size());
    for (const QString &part : parts) {
        bool ok = false;
        // A number too large for 64 bits also fails here, so it lands in the skipped list, not in
        // the cut one.
        const qulonglong n = part.toULongLong(&ok, 16);
        if (!ok) {
            if (skipped)
                skipped->append(part);
            continue;
        }
        // A cut part still gives its byte: "1FF" is 511, is reported, and appends FF.
        if (n > 0xFF && cut)
            cut->append(part);
        out.append(char(n & 0xFF));
    }
    return out;
}

namespace {
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

bool hexStringToByteArrayStrict(const QString &text, QByteArray *bytes, QString *badPart)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QByteArray out;
    out.reserve(parts.size());
    for (const QString &part : parts) {
        QStringView digits(part);
        // A bare "0x" leaves no digits, so value stays -1 and the text fails.
        if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            digits = digits.mid(2);
        int value = -1;
        if (digits.size() == 1) {
            value = hexDigit(digits.at(0));
        } else if (digits.size() == 2) {
            // "7F" gives 7 * 16 + 15 = 127; one bad digit leaves value at -1.
            const int high = hexDigit(digits.at(0));
            const int low = hexDigit(digits.at(1));
            if (high >= 0 && low >= 0)
                value = high * 16 + low;
        }
        if (value < 0) {
            if (badPart)
                *badPart = part;
            return false;
        }
        out.append(char(value));
    }
    // Copied only after the last part has passed, which keeps the caller's bytes intact on
    // failure.
    if (bytes)
        *bytes = out;
    return true;
}

QString md5Hex(const QString &text)
{
    // MD5 has a digest for empty input too; this keeps "no text" an empty identifier.
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
