#include "app/urlredaction.h"

namespace {
const QLatin1String kMask("***");
const QLatin1String kPasswordKey("password");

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

bool isTrailingPunctuation(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('.') || c == QLatin1Char(')')
        || c == QLatin1Char(']') || c == QLatin1Char('}');
}

bool endsQueryValue(QChar c)
{
    return endsUrl(c) || c == QLatin1Char('&') || c == QLatin1Char('#');
}

// A scheme separator at `i`: "://", or ":\/\/" as JSON writers may escape it.
// Its length, or 0.
int separatorAt(const QString &text, int i)
{
    const int n = text.size();
    const QChar *p = text.constData();
    if (p[i] != QLatin1Char(':'))
        return 0;
    if (i + 2 < n && p[i + 1] == QLatin1Char('/') && p[i + 2] == QLatin1Char('/'))
        return 3;
    if (i + 4 < n && p[i + 1] == QLatin1Char('\\') && p[i + 2] == QLatin1Char('/') && p[i + 3] == QLatin1Char('\\')
        && p[i + 4] == QLatin1Char('/'))
        return 5;
    return 0;
}

// Every log line passes here: hopping between colons (a vectorised search)
// finds a separator faster than a substring search.
int findSeparator(const QString &text, int from, int *length)
{
    for (int i = text.indexOf(QLatin1Char(':'), from); i >= 0; i = text.indexOf(QLatin1Char(':'), i + 1)) {
        if ((*length = separatorAt(text, i)) > 0)
            return i;
    }
    return -1;
}

// Where the URL whose authority starts at `from` ends: at a blank, a quote,
// an angle bracket, or where the next URL's scheme begins.
int urlEnd(const QString &text, int from)
{
    const int n = text.size();
    int end = from;
    while (end < n && !endsUrl(text.at(end)))
        ++end;
    int length = 0;
    const int next = findSeparator(text, from, &length);
    if (next >= 0 && next < end) {
        int schemeStart = next;
        while (schemeStart > from && isSchemeChar(text.at(schemeStart - 1)))
            --schemeStart;
        end = schemeStart;
    }
    return end;
}

bool isRtmpScheme(const QString &text, int sep)
{
    int start = sep;
    while (start > 0 && isSchemeChar(text.at(start - 1)))
        --start;
    return text.midRef(start, sep - start).startsWith(QLatin1String("rtmp"), Qt::CaseInsensitive);
}

// Where the hidden part of an RTMP URL starts: after the first path part (the
// application on the server), at whatever follows it (the stream name, which
// push services use as the key, and any query). -1 when nothing follows.
int rtmpKeyStart(const QString &text, int hostStart, int end)
{
    auto stop = [&](int from, bool slash) {
        while (from < end) {
            const QChar c = text.at(from);
            if ((slash && c == QLatin1Char('/')) || c == QLatin1Char('?') || c == QLatin1Char('#'))
                break;
            ++from;
        }
        return from;
    };
    int pos = stop(hostStart, true);
    if (pos < end && text.at(pos) == QLatin1Char('/'))
        pos = stop(pos + 1, true);
    return pos + 1 < end ? pos + 1 : -1;
}

// The position of the first "password=" (any case) at or after `from` whose
// value is not empty, as the index of its "=", or -1.
int findPasswordValue(const QString &text, int from)
{
    const int keyLength = kPasswordKey.size();
    for (int eq = text.indexOf(QLatin1Char('='), from); eq >= 0; eq = text.indexOf(QLatin1Char('='), eq + 1)) {
        if (eq >= keyLength && eq + 1 < text.size() && !endsQueryValue(text.at(eq + 1))
            && text.midRef(eq - keyLength, keyLength).compare(kPasswordKey, Qt::CaseInsensitive) == 0)
            return eq;
    }
    return -1;
}

// "password=secret" (a query parameter or a form field) becomes "password=***".
QString hidePasswordValues(const QString &text)
{
    int eq = findPasswordValue(text, 0);
    if (eq < 0)
        return text;
    QString out;
    out.reserve(text.size());
    int copied = 0;
    while (eq >= 0) {
        int valueEnd = eq + 1;
        while (valueEnd < text.size() && !endsQueryValue(text.at(valueEnd)))
            ++valueEnd;
        out += text.midRef(copied, eq + 1 - copied);
        out += kMask;
        copied = valueEnd;
        eq = findPasswordValue(text, valueEnd);
    }
    out += text.midRef(copied);
    return out;
}

// The credentials of every URL, and the stream names of RTMP URLs, masked.
QString hideUrlSecrets(const QString &text)
{
    int sepLength = 0;
    int sep = findSeparator(text, 0, &sepLength);
    if (sep < 0)
        return text;
    QString out;
    out.reserve(text.size());
    int copied = 0;
    while (sep >= 0) {
        const int authority = sep + sepLength;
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
        if (isRtmpScheme(text, sep)) {
            const int key = rtmpKeyStart(text, at >= authority ? at + 1 : authority, end);
            // Punctuation after the URL ("...KEY," or "(...KEY)") stays.
            int keyEnd = end;
            while (key >= 0 && keyEnd > key && isTrailingPunctuation(text.at(keyEnd - 1)))
                --keyEnd;
            if (key >= 0 && keyEnd > key) {
                out += text.midRef(copied, key - copied);
                out += kMask;
                copied = keyEnd;
            }
        }
        sep = findSeparator(text, qMax(end, authority), &sepLength);
    }
    out += text.midRef(copied);
    return out;
}
} // namespace

QString redactUrlCredentials(const QString &text)
{
    // Password parameters first: their values may hold anything, URLs
    // included, and once they are masked the URL step sees what a second run
    // would see, so that running both again changes nothing.
    return hideUrlSecrets(hidePasswordValues(text));
}

QString redactedPrefix(const QString &text, int maxBytes)
{
    const QByteArray utf8 = redactUrlCredentials(text).toUtf8();
    if (utf8.size() <= maxBytes)
        return QString::fromUtf8(utf8.constData(), utf8.size());
    int n = qMax(maxBytes, 0);
    while (n > 0 && (static_cast<unsigned char>(utf8.at(n)) & 0xC0) == 0x80)
        --n;
    return QString::fromUtf8(utf8.constData(), n);
}
