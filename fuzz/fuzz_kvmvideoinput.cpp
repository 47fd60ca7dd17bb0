// libFuzzer target: the encoder's answer to the KVM view's video-input query.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "walleditor/kvmvideoinputquery.h"

namespace {
const size_t kMaxDatagram = 65507;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    int width = -7;
    int height = -7;
    const bool taken = KvmVideoInputQuery::parseAnswer(datagram, &width, &height);
    if (!taken && (width != -7 || height != -7))
        __builtin_trap(); // a refused answer changes nothing
    if (taken
        && (size < 204 || datagram.at(0) == '{' || width < 1 || height < 1
            || width > KvmVideoInputQuery::kMaxPictureSide || height > KvmVideoInputQuery::kMaxPictureSide))
        __builtin_trap();
    return 0;
}
