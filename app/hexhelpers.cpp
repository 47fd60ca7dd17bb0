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
    out.chop(1);
    return out;
}

QByteArray hexStringToByteArray(const QString &text)
{
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QByteArray out;
    out.reserve(parts.size());
    for (const QString &part : parts) {
        bool ok = false;
        const qulonglong n = part.toULongLong(&ok, 16);
        if (ok)
            out.append(char(n & 0xFF));
    }
    return out;
}

QString md5Hex(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
