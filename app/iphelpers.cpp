#include "app/iphelpers.h"

#include <cstdio>

#include <QRegularExpression>

namespace {
const uint32_t kMaxOctet = 255;

// Reads a decimal number at *p (optional sign), clamped to the int range, the
// way sscanf's "%d" reads a field but without its overflow behaviour.
bool readDecimal(const char *&p, int *value)
{
    const char *s = p;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    bool negative = false;
    if (*s == '-' || *s == '+') {
        negative = *s == '-';
        ++s;
    }
    if (*s < '0' || *s > '9')
        return false;
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        if (v < 0x80000000LL)
            v = v * 10 + (*s - '0');
        ++s;
    }
    if (negative)
        v = -v;
    if (v > 0x7FFFFFFFLL)
        v = 0x7FFFFFFFLL;
    if (v < -0x80000000LL)
        v = -0x80000000LL;
    *value = int(v);
    p = s;
    return true;
}
} // namespace

std::string ipIntToString(uint32_t ip)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (ip >> 24) & 0xFF, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF,
                  ip & 0xFF);
    return text;
}

uint32_t ipStringToInt(const std::string &ip)
{
    const QList<QByteArray> parts = QByteArray::fromStdString(ip).split('.');
    if (parts.size() != 4)
        return 0;
    uint32_t result = 0;
    for (const QByteArray &part : parts) {
        bool ok = false;
        const long long n = part.toLongLong(&ok);
        // An out-of-range part would spill into its neighbour: refuse it.
        if (ok && (n < 0 || n > kMaxOctet))
            return 0;
        result = (result << 8) | (ok ? uint32_t(n) : 0U);
    }
    return result;
}

bool isValidIp(const QString &ip)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(
        "((25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]\\d|[1-9])\\.)((25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]?\\d)\\.){2}"
        "(25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]?\\d)")));
    return re.match(ip).hasMatch();
}

std::string makeMulticastIp(int first, int second, const char *address)
{
    int numbers[4] = {0, 0, 0, 0};
    const char *p = address ? address : "";
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != '.')
                break;
            ++p;
        }
        if (!readDecimal(p, &numbers[i]))
            break;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", first, second, numbers[2], numbers[3]);
    return text;
}

QString getIpFromUrl(const QString &url)
{
    // The unescaped "." matching any character is how stored URLs have always
    // been read; a match at position 0 counts as none.
    static const QRegularExpression afterAt(QStringLiteral("@(\\d+.\\d+.\\d+.\\d+)"));
    static const QRegularExpression anywhere(QStringLiteral("(\\d+.\\d+.\\d+.\\d+)"));
    QRegularExpressionMatch m = afterAt.match(url);
    if (m.hasMatch() && m.capturedStart() >= 1)
        return m.captured(1);
    m = anywhere.match(url);
    if (m.hasMatch() && m.capturedStart() >= 1)
        return m.captured(0);
    return QStringLiteral("0.0.0.0");
}
