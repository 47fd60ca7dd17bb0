/*
 * Puts a login into an RTSP address and reads the login and the host back out of one. Both readers
 * first cut out the authority and then split it at the last "@".
 */
#include "sources/cameraurl.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QUrl>

namespace CameraUrl {

namespace {

const QString kRtspScheme = QStringLiteral("rtsp://");

QString encoded(const QString &text)
{
    // Encodes "@", ":" and "/" too, so they cannot be taken for separators: "p@s" becomes "p%40s".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The part between "://" and the path, or a null string without "://".
QString authority(const QString &url)
{
    const int schemeEnd = url.indexOf(QLatin1String("://"));
    if (schemeEnd <= 0)
        return QString();
    const int start = schemeEnd + 3;
    // Ends at whichever of the three comes first, or at the end of the text.
    int end = url.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const int at = url.indexOf(stop, start);
        if (at >= 0 && at < end)
            end = at;
    }
    return url.mid(start, end - start);
}

} // namespace

QString credentialsPrefix(const QString &user, const QString &password)
{
    return kRtspScheme + encoded(user) + QLatin1Char(':') + encoded(password) + QLatin1Char('@');
}

QString withCredentials(const QString &uri, const QString &user, const QString &password)
{
    static const QRegularExpression kWordCredentials(QStringLiteral("rtsp://(\\w+):(\\w+)@"));
    const QString prefix = credentialsPrefix(user, password);
    QString out = uri;
    const QRegularExpressionMatch match = kWordCredentials.match(uri);
    if (match.hasMatch())
        out.replace(match.captured(0), prefix);
    else
        out.replace(kRtspScheme, prefix);
    return out;
}

bool credentials(const QString &url, QString *user, QString *password)
{
    // Cleared first, so both are empty when false is returned; neither pointer may be null.
    user->clear();
    password->clear();
    const QString auth = authority(url);
    const int at = auth.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    const QString info = auth.left(at);
    // The first colon separates, so "u:a:b" gives user "u" and password "a:b".
    const int colon = info.indexOf(QLatin1Char(':'));
    const QString rawUser = colon < 0 ? info : info.left(colon);
    const QString rawPassword = colon < 0 ? QString() : info.mid(colon + 1);
    *user = QUrl::fromPercentEncoding(rawUser.toUtf8());
    *password = QUrl::fromPercentEncoding(rawPassword.toUtf8());
    return true;
}

QString host(const QString &url)
{
    QString auth = authority(url);
    if (auth.isNull())
        return QString();
    // Without an "@" the index is -1, and mid(0) keeps everything.
    auth = auth.mid(auth.lastIndexOf(QLatin1Char('@')) + 1);
    // Handled before the port, because an IPv6 address has colons of its own.
    if (auth.startsWith(QLatin1Char('['))) {
        const int close = auth.indexOf(QLatin1Char(']'));
        return close < 0 ? QString() : auth.mid(1, close - 1).toLower();
    }
    const int colon = auth.indexOf(QLatin1Char(':'));
    return (colon < 0 ? auth : auth.left(colon)).toLower();
}

bool sameHost(const QString &url, const QString &otherHost)
{
    const QString h = host(url);
    // An empty host matches nothing, not even another empty one.
    return !h.isEmpty() && h == otherHost.toLower();
}

} // namespace CameraUrl
