/*
 * Builds the "getstreamconfig" query and reads its reply into a StreamServerInfo of fixed-size
 * texts and 32-bit numbers. Both directions share kCommand, so a reply is recognised by the
 * command it repeats.
 */
#include "video/streamconfigcodec.h"

#include <cstring>

#include <QJsonDocument>
#include <QJsonObject>

#include "app/untrustedjson.h"

namespace StreamConfigCodec {

namespace {
const char kCommand[] = "getstreamconfig";

// Cuts the text to size - 1 bytes and zeroes the rest, so the result always ends in a null byte;
// `size` must be at least 1. The cut counts bytes and may split a UTF-8 character.
void copyText(char *dst, int size, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::memset(dst, 0, size_t(size));
    std::memcpy(dst, bytes.constData(), size_t(qMin(size - 1, bytes.size())));
}

int32_t intValue(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // Tested before the cast, which is undefined outside the range: 3000000000 gives 0, while 2.9
    // gives 2.
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        return 0;
    return int32_t(d);
}
} // namespace

QByteArray buildQuery()
{
    return QJsonDocument(QJsonObject{{QStringLiteral("cmd"), QLatin1String(kCommand)}})
        .toJson(QJsonDocument::Compact);
}

bool parseReply(const QByteArray &datagram, StreamServerInfo *info)
{
    const QJsonDocument doc = parseUntrustedJson(datagram);
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("cmd")).toString() != QLatin1String(kCommand))
        return false;
    const QJsonValue code = o.value(QStringLiteral("code"));
    // A reply without "code" is accepted; one that is present must be the number 0, so the text
    // "0" is refused.
    if (!code.isUndefined() && (!code.isDouble() || code.toDouble() != 0.0))
        return false;
    const QJsonValue data = o.value(QStringLiteral("data"));
    if (!data.isObject())
        return false;
    const QJsonObject d = data.toObject();
    // Absent fields end up as empty text or 0 and do not fail the reply.
    StreamServerInfo out;
    copyText(out.serverIp, int(sizeof out.serverIp), d.value(QStringLiteral("server_ip")).toString());
    copyText(out.version, int(sizeof out.version), d.value(QStringLiteral("version")).toString());
    out.serverPort = intValue(d, "server_port");
    out.maxStreams = intValue(d, "maxstreams");
    out.level = intValue(d, "level");
    *info = out;
    return true;
}

} // namespace StreamConfigCodec
