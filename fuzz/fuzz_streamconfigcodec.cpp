// libFuzzer target: the reply of a device's stream-forwarding service (UDP 9905).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <QByteArray>

#include "video/streamconfigcodec.h"

namespace {
const size_t kMaxDatagram = 65507;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    StreamServerInfo info;
    if (!StreamConfigCodec::parseReply(datagram, &info))
        return 0;
    // Texts always end inside their fields.
    if (!std::memchr(info.version, 0, sizeof info.version) || !std::memchr(info.serverIp, 0, sizeof info.serverIp))
        __builtin_trap();
    return 0;
}
