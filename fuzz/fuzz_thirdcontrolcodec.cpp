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
    if (c.kind == ThirdControlCommand::None)
        return 0;
    // A command is only ever decoded from an object that names it and holds
    // the page (or, for a scene call, the wall and scene keys).
    const bool keys = c.kind == ThirdControlCommand::CallScene
        ? c.object.contains(QLatin1String("wallid")) && c.object.contains(QLatin1String("walltype"))
            && c.object.contains(QLatin1String("id"))
        : c.object.contains(QLatin1String("page"));
    if (!c.object.value(QLatin1String("cmd")).isString() || !keys)
        __builtin_trap();
    return 0;
}
