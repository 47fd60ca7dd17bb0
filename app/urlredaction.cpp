#include "app/urlredaction.h"

namespace {
const QLatin1String kSchemeSeparator("://");
const QLatin1String kMask("***");

bool isSchemeChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
        || c == QLatin1Char('.');
}

bool endsUrl(QChar c)
{
    return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<')
        || c == QLatin1Char('>') || c == QChar(0);
}

// Where the URL whose authority starts at `from` ends.
int urlEnd(const QString &text, int from)
{
    const int n = text.size();
    int end = from;
    while (end < n && !endsUrl(text.at(end)))
        ++end;
    const int next = text.indexOf(kSchemeSeparator, from);
    if (next >= 0 && next < end) {
        int schemeStart = next;
        while (schemeStart > from && isSchemeChar(text.at(schemeStart - 1)))
            --schemeStart;
        end = schemeStart;
    }
    return end;
}

// Every log line passes here: hopping between colons (a vectorised search)
// finds "://" faster than a substring search.
int findSchemeSeparator(const QString &text)
{
    const QChar *p = text.constData();
    const int n = text.size();
    for (int i = text.indexOf(QLatin1Char(':')); i >= 0 && i + 2 < n; i = text.indexOf(QLatin1Char(':'), i + 1)) {
        if (p[i + 1] == QLatin1Char('/') && p[i + 2] == QLatin1Char('/'))
            return i;
    }
    return -1;
}
} // namespace

QString redactUrlCredentials(const QString &text)
{
    int sep = findSchemeSeparator(text);
    if (sep < 0)
        return text;
    QString out;
    out.reserve(text.size());
    int copied = 0;
    while (sep >= 0) {
        const int authority = sep + kSchemeSeparator.size();
        const int end = urlEnd(text, authority);
        const int at = text.lastIndexOf(QLatin1Char('@'), end - 1);
        if (at >= authority) {
            const int colon = text.indexOf(QLatin1Char(':'), authority);
            if (colon >= 0 && colon < at) {
                out += text.midRef(copied, colon + 1 - copied);
                out += kMask;
                copied = at;
            }
        }
        sep = text.indexOf(kSchemeSeparator, qMax(end, authority));
    }
    out += text.midRef(copied);
    return out;
}
