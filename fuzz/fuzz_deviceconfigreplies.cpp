// libFuzzer target: the replies of the device settings dialogs (RTMP push
// configurations, driver ICs, IoT access), from the datagram on.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "deviceconfig/devicejsonchannel.h"
#include "deviceconfig/driversettingcodec.h"
#include "deviceconfig/iotaccesscodec.h"
#include "deviceconfig/rtmpconfigcodec.h"

namespace {
// The largest UDP payload over IPv4: 65535 less 20 bytes of IP header and 8 of UDP header.
const size_t kMaxDatagram = 65507;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    QJsonObject reply;
    QByteArray text;
    // Later steps use reply and text only after a successful parse; a refused datagram ends the
    // run here.
    if (!DeviceJsonChannel::parseDatagram(datagram, &reply, &text))
        return 0;
    // isEmpty() comes before at(0), which must not be called on an empty array.
    if (text.contains('\0') || text.isEmpty() || text.at(0) != '{')
        __builtin_trap();

    QVector<RtmpConfigInfo> entries;
    if (RtmpConfigCodec::parseConfigList(reply, &entries)) {
        for (const RtmpConfigInfo &e : entries) {
            // The limit counts UTF-8 bytes, not QString characters: "é" is one character but two
            // bytes, so the size is taken after conversion.
            if (e.sourceurl.toUtf8().size() > RtmpConfigCodec::kUrlMaxBytes)
                __builtin_trap();
            for (const QString &url : e.serverurl) {
                if (url.toUtf8().size() > RtmpConfigCodec::kUrlMaxBytes)
                    __builtin_trap();
            }
        }
    }
    // The result is dropped; the call only has to get through any reply that parsed.
    RtmpConfigCodec::redactForLog(reply);

    DriverSettingCodec::parseReply(reply);

    IotAccessCodec::Settings settings;
    IotAccessCodec::parseGetReply(reply, &settings);
    // What the log gets never carries a secret: every "productSecret" it
    // keeps reads "***".
    const QJsonObject logged = QJsonDocument::fromJson(IotAccessCodec::redactForLog(reply).toUtf8()).object();
    // The key is tested first so that a reply without it passes. A value that is not a string
    // reads as an empty one, which differs from "***" and traps too.
    if (logged.contains(QLatin1String("productSecret"))
        && logged.value(QLatin1String("productSecret")).toString() != QLatin1String("***"))
        __builtin_trap();
    // If "data" is absent or not an object, this is an empty object and the check below passes.
    const QJsonObject loggedData = logged.value(QLatin1String("data")).toObject();
    if (loggedData.contains(QLatin1String("productSecret"))
        && loggedData.value(QLatin1String("productSecret")).toString() != QLatin1String("***"))
        __builtin_trap();
    return 0;
}
