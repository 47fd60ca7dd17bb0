/*
 * Decides which addresses may be opened: isAllowed checks length and characters, has schemeOf cut
 * out the scheme and looks it up in kSchemes. The whitelist for libavformat is built from the same
 * table, so a scheme added there reaches both.
 */
#include "video/streamurlpolicy.h"

#include <QStringList>

namespace {

// What a preview opens by itself.
const char *const kSchemes[] = {"rtsp", "rtsps", "rtmp", "rtmps", "udp", "rtp", "http", "https"};
// What those protocols open underneath (RTSP and RTMP over TCP or TLS, HTTP
// through a proxy).
const char kTransports[] = "tcp,tls,httpproxy";
// URLs longer than this are no stream address of a source.
const int kMaxUrlLength = 2048;

bool isSchemeChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
        || c == QLatin1Char('.');
}

} // namespace

namespace StreamUrlPolicy {

QString schemeOf(const QString &url)
{
    const int sep = url.indexOf(QLatin1String("://"));
    // A bare path or "file:x" has no "://" and so gives an empty scheme, which isAllowed refuses.
    if (sep <= 0)
        return QString();
    for (int i = 0; i < sep; ++i) {
        if (!isSchemeChar(url.at(i)))
            return QString();
    }
    return url.left(sep).toLower();
}

bool isAllowed(const QString &url, QString *why)
{
    auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (url.isEmpty())
        return refuse(QStringLiteral("empty URL"));
    if (url.size() > kMaxUrlLength)
        return refuse(QStringLiteral("URL longer than %1 characters").arg(kMaxUrlLength));
    for (const QChar c : url) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return refuse(QStringLiteral("control character in URL"));
    }
    const QString scheme = schemeOf(url);
    if (scheme.isEmpty())
        return refuse(QStringLiteral("no network protocol"));
    for (const char *allowed : kSchemes) {
        if (scheme == QLatin1String(allowed))
            return true;
    }
    return refuse(QStringLiteral("protocol \"%1\" is not allowed").arg(scheme));
}

QByteArray ffmpegProtocolWhitelist()
{
    QByteArray list;
    for (const char *allowed : kSchemes) {
        list += allowed;
        list += ',';
    }
    // Each scheme brings its own trailing comma, so the join reads "https,tcp,tls,httpproxy".
    return list + kTransports;
}

} // namespace StreamUrlPolicy
