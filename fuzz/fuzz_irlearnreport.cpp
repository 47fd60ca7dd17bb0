// libFuzzer target: the infrared learning report as it arrives over TCP,
// decoded and shown the way the learning dialog shows it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include <QByteArray>
#include <QString>

#include "app/hexhelpers.h"
#include "peripherals/irlearnreportcodec.h"

namespace {
// What the learning connection gathers into one report at most.
const size_t kMaxReport = 4096;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxReport)
        return 0;
    std::unique_ptr<char[]> exact(new char[size ? size : 1]);
    if (size > 0)
        std::memcpy(exact.get(), data, size);
    const QByteArray report = QByteArray::fromRawData(exact.get(), int(size));
    const IrLearnReportCodec::IrLearnReport r = IrLearnReportCodec::decode(report);
    if (!r.hasCode) {
        if (size > size_t(IrLearnReportCodec::kCarrierSize) || !r.code.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (r.code.size() != int(size) - IrLearnReportCodec::kCarrierSize)
        __builtin_trap();
    // The hexadecimal text reads back to the same bytes.
    if (hexStringToByteArray(byteArrayToHexSpacedTrimmed(r.code)) != r.code)
        __builtin_trap();
    return 0;
}
