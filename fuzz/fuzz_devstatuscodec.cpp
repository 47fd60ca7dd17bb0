// libFuzzer target: the answers of the device status services (UDP 6004:
// "getvencattr", "getprotocol") and the connection monitor's reports.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "net/connmoudle.h"
#include "net/devstatuscodec.h"

namespace {
const size_t kMaxDatagram = 65507;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    AllVencAttrNode node;
    DevStatusCodec::parseEncoderAttrReply(datagram, &node);
    // The parser leaves the address to the caller.
    if (node.ip[0] != '\0')
        __builtin_trap();
    int protocol = -1;
    if (DevStatusCodec::parseProtocolReply(datagram, &protocol) && (datagram.isEmpty() || datagram.at(0) != '{'))
        __builtin_trap();
    ConnMsg::Report report;
    if (ConnMsg::parse(datagram.constData(), datagram.size(), &report)
        && ((report.type == ConnMsg::kOnline && datagram.size() < ConnMsg::kOnlineSize)
            || (report.type == ConnMsg::kSysInfo && datagram.size() < ConnMsg::kSysInfoSize)))
        __builtin_trap();
    return 0;
}
