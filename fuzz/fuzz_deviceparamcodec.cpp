// Feeds arbitrary bytes, as an encoder might answer over TCP, to the reader of
// its attribute reply.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "deviceconfig/deviceparamcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    DeviceParamCodec::messageCode(bytes);
    DeviceParamCodec::ViAttrReply reply;
    if (DeviceParamCodec::parseViAttrReply(bytes, &reply) && bytes.size() != DeviceParamCodec::kViAttrReplySize)
        __builtin_trap();
    return 0;
}
