/*
 * Turns a stored source record into the texts of the property rows. Rows common to all sources are
 * filled first; the stream addresses built from the record follow for encoders only. A record
 * without id leaves early with the default values.
 */
#include "sources/sourceproperties.h"

#include "app/iphelpers.h"
#include "app/urlredaction.h"

namespace {
// Stops at the field's size, so a text that fills the whole array without a terminator is not read
// past its end.
template <std::size_t N> QString text(const char (&field)[N])
{
    return QString::fromUtf8(field, int(qstrnlen(field, N)));
}

constexpr int kEncoderType = 1;
} // namespace

SourceProperties SourceProperties::fromSource(const SourceInfo &info)
{
    SourceProperties p;
    if (info.id[0] == '\0')
        return p;
    const QString ip = text(info.ip);
    const QString multicast = text(info.m_multicast_ip);
    p.values[Name] = text(info.name);
    p.values[Ip] = ip;
    p.values[Width] = QString::number(info.width);
    p.values[Height] = QString::number(info.height);
    p.values[Fps] = QString::number(info.fps);
    p.values[SubWidth] = QString::number(info.sub_width);
    p.values[SubHeight] = QString::number(info.sub_height);
    // Credentials are taken out here, so the shown text never carries the raw URL.
    p.values[MainUrl] = redactUrlCredentials(text(info.media_url));
    p.values[SubUrl] = redactUrlCredentials(text(info.sub_media_url));
    const QString mainPort = QStringLiteral(":%1").arg(kMainMulticastPort);
    const QString subPort = QStringLiteral(":%1").arg(kSubMulticastPort);
    p.values[ForwardedMainMulticast] = multicast + mainPort;
    p.values[ForwardedSubMulticast] = multicast + subPort;
    // Other types return with the RTSP and the two derived multicast rows still empty; the
    // forwarded rows above are already set.
    if (info.type != kEncoderType) {
        p.rtspRowsShown = false;
        return p;
    }
    const QString rtsp = QStringLiteral("rtsp://%1:%2/ch0/").arg(ip).arg(kRtspPort);
    p.values[RtspMain] = rtsp + QLatin1Char('0');
    p.values[RtspSub] = rtsp + QLatin1Char('1');
    p.values[RtspPreview] = rtsp + QLatin1Char('2');
    const QByteArray address = multicast.toLatin1();
    p.values[MainMulticast] = QString::fromStdString(makeMulticastIp(239, 230, address.constData())) + mainPort;
    p.values[SubMulticast] = QString::fromStdString(makeMulticastIp(239, 240, address.constData())) + subPort;
    return p;
}
