// Feeds arbitrary bytes, as a firmware image file might hold them, to the image
// parser: both head formats, module heads and data sizes that claim anything.
#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QByteArray>

#include "deviceconfig/firmwareimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    for (int format : {0, 1, 2}) {
        const FirmwareImageInfo info = FirmwareImage::inspect(&buffer, format);
        if (info.isValid() && (info.moduleNum == 0 || info.moduleNum >= 1024 || info.fileSize != bytes.size()))
            __builtin_trap();
        if (info.format == 2) {
            FirmwareImage::versionText(info.head, FirmwareImage::kHardVersionOffset);
            FirmwareImage::versionText(info.head, FirmwareImage::kSoftVersionOffset);
        }
    }
    return 0;
}
