/*
 * Splits a learning report into carrier frequency and code bytes.
 */
#include "peripherals/irlearnreportcodec.h"

namespace IrLearnReportCodec {

IrLearnReport decode(const QByteArray &report)
{
    IrLearnReport r;
    if (report.size() <= kCarrierSize)
        return r;
    const auto *u = reinterpret_cast<const unsigned char *>(report.constData());
    // Low byte first: bytes 70 94 00 00 make 0x9470, which is 38000.
    r.carrierfrequency = int32_t(uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24));
    r.code = report.mid(kCarrierSize);
    r.hasCode = true;
    return r;
}

} // namespace IrLearnReportCodec
