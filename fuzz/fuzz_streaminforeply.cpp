// Feeds arbitrary bytes, as any host on the LAN may send them to the port
// where a stream server's answers are awaited, to the reader of those
// answers: it may not crash or hang, and what it reads stays in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "video/pushstreammanager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    PushStreamManager::StreamInfo info;
    if (PushStreamManager::parseStreamInfoReply(bytes, &info)) {
        if (info.totalSeconds < 0)
            std::abort();
    }
    return 0;
}
