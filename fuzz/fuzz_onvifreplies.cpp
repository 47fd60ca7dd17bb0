// Feeds arbitrary bytes, as a camera or any host on the LAN may send them, to
// the readers of the SOAP replies, of the WS-Discovery matches and of HTTP
// Digest challenges, and the addresses they yield to the camera address
// helpers: no reader may crash,
// hang or read past its input, and whatever is read stays within the bounds
// the readers promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTextCodec>

#include "sources/cameraurl.h"
#include "sources/httpdigest.h"
#include "sources/onvifsoapcodec.h"
#include "sources/wsdiscoverycodec.h"
#include "sources/xmlreplytext.h"

namespace {
void require(bool condition)
{
    if (!condition)
        std::abort();
}

void address(const QString &url)
{
    const QString host = CameraUrl::host(url);
    QString user;
    QString password;
    CameraUrl::credentials(url, &user, &password);
    const QString with = CameraUrl::withCredentials(url, QStringLiteral("u@:/"), QStringLiteral("p@:/"));
    // Encoded credentials never move the host.
    if (url.startsWith(QLatin1String("rtsp://")) && !url.contains(QLatin1Char('@')))
        require(CameraUrl::host(with) == host);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QString error;

    OnvifSoapCodec::readReply(bytes, &error);
    QDateTime utc;
    OnvifSoapCodec::readSystemDateAndTime(bytes, &utc, &error);
    OnvifSoapCodec::Capabilities caps;
    if (OnvifSoapCodec::readCapabilities(bytes, &caps, &error)) {
        for (const QString &x : {caps.device, caps.media, caps.ptz, caps.imaging})
            address(x);
    }
    QList<OnvifSoapCodec::Profile> profiles;
    if (OnvifSoapCodec::readProfiles(bytes, &profiles, &error)) {
        require(!profiles.isEmpty());
        for (const OnvifSoapCodec::Profile &p : profiles) {
            require(p.width >= 0 && p.width <= 65535 && p.height >= 0 && p.height <= 65535);
            require(p.fps >= 0 && p.fps <= 1000);
            require(p.audioSampleRateKhz >= 0 && p.audioSampleRateKhz <= 1000);
        }
    }
    QString uri;
    if (OnvifSoapCodec::readStreamUri(bytes, &uri, &error))
        address(uri);
    double iris = 0;
    bool present = false;
    QString mode;
    OnvifSoapCodec::readIris(bytes, &iris, &present, &mode, &error);
    require(mode.size() <= 16);
    OnvifSoapCodec::Range range;
    for (const bool read : {OnvifSoapCodec::readIrisRange(bytes, &range, &error),
                            OnvifSoapCodec::readFocusSpeedRange(bytes, &range, &error)}) {
        if (read && range.present)
            require(range.min <= range.max && range.clamp(range.max + 1) == range.max);
    }
    OnvifSoapCodec::isNotAuthorizedFault(bytes);
    const QByteArray encoding = XmlReplyText::knownEncoding(QString::fromLatin1(bytes.left(64)));
    require(encoding.isEmpty() || QTextCodec::codecForName(encoding));

    const QList<HttpDigest::Challenge> challenges = HttpDigest::parseChallenges(bytes);
    require(challenges.size() <= 16);
    HttpDigest::Session session;
    if (HttpDigest::choose(challenges, &session)) {
        const QByteArray answer =
            HttpDigest::authorization(&session, "POST", "/onvif/device_service", QStringLiteral("admin"),
                                      QStringLiteral("secret"), "0123456789abcdef");
        // The password only as its hash (unless the input itself holds it).
        require(answer.startsWith("Digest ") && (bytes.contains("secret") || !answer.contains("secret")));
    }

    QList<OnvifSoapCodec::Preset> presets;
    if (OnvifSoapCodec::readPresets(bytes, &presets, &error)) {
        for (const OnvifSoapCodec::Preset &p : presets)
            require(!p.token.isEmpty() && p.token.size() <= 64 && p.name.size() <= 64);
    }

    QString relatesTo;
    QList<WsDiscoveryCodec::ProbeMatch> matches;
    if (WsDiscoveryCodec::readProbeMatches(bytes, &relatesTo, &matches, &error)) {
        require(matches.size() <= 64);
        for (const WsDiscoveryCodec::ProbeMatch &m : matches) {
            for (const QString &x : m.xaddrs)
                address(x);
        }
    }
    return 0;
}
