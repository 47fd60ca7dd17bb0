// libFuzzer target: the item-model stream of a drop on the wall canvas.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "walleditor/itemmodeldropdecoder.h"

namespace {
// A drag from a list of a few thousand sources stays well below this.
const size_t kMaxDrop = 1 << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDrop)
        return 0;
    const QByteArray stream(reinterpret_cast<const char *>(data), int(size));
    QVector<ItemModelDropDecoder::Record> records;
    const bool read = ItemModelDropDecoder::decode(stream, &records);
    if (!read && !records.isEmpty())
        __builtin_trap(); // a refused stream yields nothing
    if (records.size() > ItemModelDropDecoder::kMaxRecords)
        __builtin_trap();
    for (const ItemModelDropDecoder::Record &r : records) {
        if (r.roles.size() > ItemModelDropDecoder::kMaxRoles)
            __builtin_trap();
    }
    // What the canvas takes from it.
    const QString id = ItemModelDropDecoder::sourceId(stream);
    if (!read && !id.isEmpty())
        __builtin_trap();
    return 0;
}
