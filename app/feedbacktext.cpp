/*
 * Moves text between QString and fixed-size UTF-8 fields, and reads JSON numbers as int.
 */
#include "app/feedbacktext.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <QByteArray>

void storeFeedBackText(char *dest, std::size_t size, const QString &text)
{
    if (!dest || size == 0)
        return;
    std::memset(dest, 0, size);
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > int(size) - 1) {
        int n = int(size) - 1;
        // Byte n is the first one dropped; a continuation byte there moves the cut back. With size
        // 4, "abé" (4 bytes) goes from n = 3 to 2, leaving "ab".
        while (n > 0 && (static_cast<unsigned char>(bytes.at(n)) & 0xC0) == 0x80)
            --n;
        bytes.truncate(n);
    }
    std::memcpy(dest, bytes.constData(), std::size_t(bytes.size()));
}

QString feedBackText(const char *field, std::size_t size)
{
    return QString::fromUtf8(field, int(qstrnlen(field, uint(size))));
}

int feedBackWholeInt(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d))
        return 0;
    // Checked before the cast, which is undefined outside int's range.
    if (d > double(std::numeric_limits<int>::max()) || d < double(std::numeric_limits<int>::min()))
        return 0;
    return int(d);
}
