/*
 * Checks an address step by step and sets id only at the very end, so each early return keeps the
 * url but counts as not accepted.
 */
#include "video/videoaddress.h"

#include "app/hexhelpers.h"
#include "app/urlhelpers.h"

VideoAddress VideoAddress::decide(const QString &url)
{
    VideoAddress a;
    a.url = url;
    if (url.size() > kMaxLength)
        return a;
    // The address splitter knows the schemes in lower case only.
    const int sep = url.indexOf(QLatin1String("://"));
    if (sep < 0)
        return a;
    const QString scheme = url.left(sep).toLower();
    if (scheme != QLatin1String("rtsp") && scheme != QLatin1String("rtmp"))
        return a;
    const QByteArray lowered = (scheme + url.mid(sep)).toUtf8();
    char user[256] = {};
    char password[256] = {};
    char host[256] = {};
    int port = 0;
    int rtmp = 0;
    if (parseRtspUrl(lowered.constData(), user, sizeof user, password, sizeof password, host, sizeof host, &port,
                     &rtmp)
            != kUrlParsed
        || host[0] == '\0')
        return a;
    a.id = md5Hex(url);
    a.host = QString::fromUtf8(host);
    return a;
}
