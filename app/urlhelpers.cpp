#include "app/urlhelpers.h"

#include <cstring>

#include <QRegularExpression>

namespace {
const char kRtspScheme[] = "rtsp://";
const char kRtmpScheme[] = "rtmp://";
const char kPptScheme[] = "ppt://";
const char kStcpmScheme[] = "stcpm://";
const char kDeviceStreamMark[] = ":9705/channel=";
const char kHexDigits[] = "0123456789ABCDEF";

struct Span
{
    std::size_t begin = 0;
    std::size_t length = 0;
};

struct RtspParts
{
    bool rtmp = false;
    Span user;
    Span password;
    Span host;
    int port = kRtspDefaultPort;
};

// C atoi without its undefined overflow: leading blanks, a sign, digits,
// clamped to the int range; 0 when there is no number.
int atoiClamped(const char *p, std::size_t length)
{
    std::size_t i = 0;
    while (i < length && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < length && (p[i] == '-' || p[i] == '+')) {
        negative = p[i] == '-';
        ++i;
    }
    long long v = 0;
    for (; i < length && p[i] >= '0' && p[i] <= '9'; ++i) {
        if (v <= 0x80000000LL)
            v = v * 10 + (p[i] - '0');
    }
    if (negative)
        v = -v;
    if (v > 0x7FFFFFFFLL)
        return 0x7FFFFFFF;
    if (v < -0x80000000LL)
        return int(-0x7FFFFFFF - 1);
    return int(v);
}

bool startsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Splits "host[:port]" that runs from `begin` to the next "/" (or the end).
void splitHostPort(const char *url, std::size_t begin, int defaultPort, Span *host, int *port)
{
    const char *start = url + begin;
    const char *slash = std::strchr(start, '/');
    const std::size_t partLength = slash ? std::size_t(slash - start) : std::strlen(start);
    const void *colon = std::memchr(start, ':', partLength);
    host->begin = begin;
    if (colon) {
        const std::size_t hostLength = std::size_t(static_cast<const char *>(colon) - start);
        host->length = hostLength;
        *port = atoiClamped(start + hostLength + 1, partLength - hostLength - 1);
    } else {
        host->length = partLength;
        *port = defaultPort;
    }
}

bool parseRtspParts(const char *url, RtspParts *parts)
{
    if (!url)
        return false;
    std::size_t afterScheme = 0;
    if (startsWith(url, kRtspScheme)) {
        parts->rtmp = false;
        afterScheme = sizeof kRtspScheme - 1;
    } else if (startsWith(url, kRtmpScheme)) {
        parts->rtmp = true;
        afterScheme = sizeof kRtmpScheme - 1;
    } else {
        return false;
    }
    std::size_t hostBegin = afterScheme;
    const char *at = std::strchr(url + afterScheme, '@');
    if (at) {
        const std::size_t credEnd = std::size_t(at - url);
        const void *colon = std::memchr(url + afterScheme, ':', credEnd - afterScheme);
        parts->user.begin = afterScheme;
        if (colon) {
            const std::size_t colonPos = std::size_t(static_cast<const char *>(colon) - url);
            parts->user.length = colonPos - afterScheme;
            parts->password.begin = colonPos + 1;
            parts->password.length = credEnd - colonPos - 1;
        } else {
            parts->user.length = credEnd - afterScheme;
            parts->password.begin = credEnd;
        }
        hostBegin = credEnd + 1;
    } else {
        parts->user.begin = parts->password.begin = afterScheme;
    }
    splitHostPort(url, hostBegin, kRtspDefaultPort, &parts->host, &parts->port);
    return true;
}

bool fits(const Span &span, std::size_t size)
{
    return size > 0 && span.length < size;
}

void copySpan(char *dest, const char *url, const Span &span)
{
    std::memcpy(dest, url + span.begin, span.length);
    dest[span.length] = '\0';
}

void clear(char *buffer, std::size_t size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
}

int parseHostPortUrl(const char *url, const char *scheme, int defaultPort, char *host, std::size_t hostSize,
                     int *port)
{
    if (!url || !startsWith(url, scheme))
        return kUrlNotThisScheme;
    Span hostSpan;
    int parsedPort = defaultPort;
    splitHostPort(url, std::strlen(scheme), defaultPort, &hostSpan, &parsedPort);
    if (!host || !fits(hostSpan, hostSize)) {
        clear(host, hostSize);
        return kUrlPartTooLong;
    }
    copySpan(host, url, hostSpan);
    if (port)
        *port = parsedPort;
    return kUrlParsed;
}

std::string percentEncode(const std::string &text, const char *keep, bool blankAsPlus)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        const bool alnum = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
        if (alnum || (b != 0 && std::strchr(keep, c))) {
            out += c;
        } else if (blankAsPlus && b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHexDigits[b >> 4];
            out += kHexDigits[b & 0x0F];
        }
    }
    return out;
}
} // namespace

int parsePptUrl(const char *url, char *host, std::size_t hostSize, int *port)
{
    return parseHostPortUrl(url, kPptScheme, kPptDefaultPort, host, hostSize, port);
}

int parseStcpmUrl(const char *url, char *host, std::size_t hostSize, int *port)
{
    return parseHostPortUrl(url, kStcpmScheme, kStcpmDefaultPort, host, hostSize, port);
}

int parseRtspUrl(const char *url, char *user, std::size_t userSize, char *password, std::size_t passwordSize,
                 char *host, std::size_t hostSize, int *port, int *rtmp)
{
    RtspParts parts;
    if (!parseRtspParts(url, &parts))
        return kUrlNotThisScheme;
    if (!user || !password || !host || !fits(parts.user, userSize) || !fits(parts.password, passwordSize)
        || !fits(parts.host, hostSize)) {
        clear(user, userSize);
        clear(password, passwordSize);
        clear(host, hostSize);
        return kUrlPartTooLong;
    }
    copySpan(user, url, parts.user);
    copySpan(password, url, parts.password);
    copySpan(host, url, parts.host);
    if (port)
        *port = parts.port;
    if (rtmp)
        *rtmp = parts.rtmp ? 1 : 0;
    return kUrlParsed;
}

std::string encodeUrlCredentials(const std::string &url)
{
    RtspParts parts;
    if (!parseRtspParts(url.c_str(), &parts) || parts.user.length == 0 || parts.password.length == 0)
        return url;
    // Splice at the parsed offsets: searching for the user text would find a
    // user named like the scheme inside the scheme itself.
    std::string out = url.substr(0, parts.user.begin);
    out += encodeUrlComponent(url.substr(parts.user.begin, parts.user.length));
    out += ':';
    out += encodeUrlComponent(url.substr(parts.password.begin, parts.password.length));
    out += url.substr(parts.password.begin + parts.password.length);
    return out;
}

bool isDeviceStreamUrl(const std::string &url)
{
    return !url.empty() && url.find(kDeviceStreamMark) != std::string::npos;
}

namespace {

bool isDottedNumbers(const QString &host)
{
    for (const QChar c : host) {
        if (c != QLatin1Char('.') && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    return true;
}

bool isIpv4(const QString &host)
{
    const QStringList numbers = host.split(QLatin1Char('.'));
    if (numbers.size() != 4)
        return false;
    for (const QString &n : numbers) {
        // "010" is read as octal by some resolvers and as ten by others.
        if (n.isEmpty() || n.size() > 3 || (n.size() > 1 && n.startsWith(QLatin1Char('0'))) || n.toInt() > 255)
            return false;
    }
    return true;
}

bool isHostName(const QString &host)
{
    if (host.size() > 253)
        return false;
    const QStringList labels = host.split(QLatin1Char('.'));
    for (const QString &label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-'))
            || label.endsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : label) {
            if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('-'))))
                return false;
        }
    }
    return !isDottedNumbers(labels.last());
}

} // namespace

StreamHostCheck checkStreamHost(const QString &url)
{
    const int schemeEnd = url.indexOf(QLatin1String("://"));
    if (schemeEnd <= 0)
        return StreamHostCheck::NoHost;
    int begin = schemeEnd + 3;
    const int at = url.indexOf(QLatin1Char('@'), begin);
    if (at >= 0)
        begin = at + 1;
    int end = url.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const int i = url.indexOf(stop, begin);
        if (i >= 0 && i < end)
            end = i;
    }
    const QString authority = url.mid(begin, end - begin);
    const int colon = authority.indexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? authority : authority.left(colon);
    if (host.isEmpty())
        return StreamHostCheck::NoHost;
    if (isDottedNumbers(host) ? !isIpv4(host) : !isHostName(host))
        return StreamHostCheck::BadHost;
    if (colon >= 0) {
        const QString port = authority.mid(colon + 1);
        bool digits = !port.isEmpty() && port.size() <= 5;
        for (const QChar c : port)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const int value = digits ? port.toInt() : 0;
        if (value < 1 || value > 65535)
            return StreamHostCheck::BadPort;
    }
    return StreamHostCheck::Ok;
}

bool isValidUrl(const QString &url)
{
    static const QRegularExpression re(
        QStringLiteral("^(([^:/?#]+):)?(//([^/?#]*))([^?#]*)(\\?([^#]*))?(#(.*))?"));
    return re.match(url).hasMatch();
}

std::string encodeUrlComponent(const std::string &text)
{
    return percentEncode(text, "-_.~", true);
}

std::string encodeUrl(const std::string &text)
{
    return percentEncode(text, "-_.~/:?!&*=()#$+,;@", false);
}
