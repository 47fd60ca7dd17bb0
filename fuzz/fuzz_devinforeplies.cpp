// libFuzzer target: everything a device may send the parameter panel, binary
// answers and JSON texts, from the datagram on.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "deviceconfig/devinfocodec.h"

namespace {
const size_t kMaxDatagram = 65507;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    const DevInfoReply r = DevInfoCodec::decodeReply(datagram);
    using K = DevInfoReply::Kind;
    // A binary answer is read only at its length; texts stay terminated.
    switch (r.kind) {
    case K::ViAttr:
        if (size != 204)
            __builtin_trap();
        break;
    case K::VencAttr:
        if (size < 56)
            __builtin_trap();
        break;
    case K::Dhcp:
        if (size != 156)
            __builtin_trap();
        break;
    case K::StreamServer:
        if (r.streamServer.version[sizeof r.streamServer.version - 1] != 0
            || r.streamServer.serverIp[sizeof r.streamServer.serverIp - 1] != 0)
            __builtin_trap();
        break;
    default:
        break;
    }
    if (!r.text.isEmpty() && (r.text.contains('\0') || r.text.at(0) != '{'))
        __builtin_trap();
    return 0;
}
