// libFuzzer target: the decoder of the external control commands (UDP 6104).
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QLatin1String>

#include "net/thirdcontrolcodec.h"

namespace {
// The largest payload of one UDP datagram.
const size_t kMaxDatagram = 65507;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    // A copy, as the server's socket read gives one.
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    const ThirdControlCommand c = ThirdControlCodec::decode(datagram);
    if (c.kind == ThirdControlCommand::None || c.kind == ThirdControlCommand::Invalid)
        return 0;
    // A command is only ever decoded from an object that names it and holds
    // the page as a text (or, for a scene call, the wall and scene keys as
    // numbers).
    const bool keys = c.kind == ThirdControlCommand::CallScene
        ? c.object.value(QLatin1String("wallid")).isDouble() && c.object.value(QLatin1String("walltype")).isDouble()
            && c.object.value(QLatin1String("id")).isDouble()
        : c.object.value(QLatin1String("page")).isString();
    if (!c.object.value(QLatin1String("cmd")).isString() || !keys)
        __builtin_trap();
    return 0;
}
