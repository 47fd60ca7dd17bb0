#pragma once

#include <QByteArray>

#include <cstdint>

// What a device that learned an infrared code reports on its learning
// connection: the carrier frequency (int32, little-endian, signed) followed by
// the code bytes. The report has no length field.
namespace IrLearnReportCodec {

constexpr int kCarrierSize = 4;

struct IrLearnReport
{
    bool hasCode = false;     // false for 4 bytes or fewer
    int32_t carrierfrequency = 0;
    QByteArray code;
};

IrLearnReport decode(const QByteArray &report);

} // namespace IrLearnReportCodec
