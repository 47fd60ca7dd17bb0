// libFuzzer target: the item-view drag data a window on a wall view reads
// from a drop.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "walleditor/itemmodeldragcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(ItemModelDragCodec::kMaxDataBytes))
        return 0;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QVector<ItemModelDragRecord> records;
    QString error;
    const bool read = ItemModelDragCodec::decode(input, &records, &error);
    if (read == records.isEmpty())
        __builtin_trap(); // read data has records, refused data none
    if (!read && error.isEmpty())
        __builtin_trap();
    const QString name = ItemModelDragCodec::lastDisplayText(input);
    if (!read && !name.isEmpty())
        __builtin_trap();
    if (read && name != records.last().data.value(0).toString())
        __builtin_trap();
    return 0;
}
