// libFuzzer target: the reply decoder of the F5 03 control frames (UDP 6004).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include <QByteArray>

#include "deviceconfig/controlframecodec.h"

namespace {
const size_t kMaxDatagram = 65507;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    // A buffer of exactly the datagram's size, so any read past it is caught.
    std::unique_ptr<char[]> exact(new char[size ? size : 1]);
    if (size > 0)
        std::memcpy(exact.get(), data, size);
    const QByteArray datagram = QByteArray::fromRawData(exact.get(), int(size));
    const ControlFrameReply r = ControlFrameCodec::decodeReply(datagram);
    if (r.kind == ControlFrameReply::Invalid)
        return 0;
    // Anything taken starts with the lead bytes and its payload lies inside it.
    const int length = static_cast<unsigned char>(datagram.at(ControlFrameCodec::kLengthOffset));
    if (size < size_t(ControlFrameCodec::kMinReplySize) || static_cast<unsigned char>(datagram.at(0)) != 0xF5
        || datagram.at(1) != 0x03 || ControlFrameCodec::kPayloadOffset + length > int(size))
        __builtin_trap();
    if (r.kind == ControlFrameReply::Remote) {
        if (length != ControlFrameCodec::kRemotePayloadSize || r.targets.size() > ControlFrameCodec::kTargetCount)
            __builtin_trap();
        for (const ForwardTarget &t : r.targets) {
            if (t.kind > 2)
                __builtin_trap();
        }
    }
    if (r.kind == ControlFrameReply::Uart && (r.uart.dataBits > 15 || r.uart.stopBits > 15 || r.uart.parity > 15))
        __builtin_trap();
    return 0;
}
