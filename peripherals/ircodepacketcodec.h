#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The infrared code packet: one code per UDP datagram, all integers
// little-endian:
//   id int32, n int32 (code bytes that follow, at least 1), carrier int32, n bytes.
namespace IrCodePacketCodec {

// The devices of the device window take codes here, central-control boxes
// on their own port.
constexpr quint16 kIrCodePort = 16459;
constexpr quint16 kCentralControlIrCodePort = 16480;
constexpr int kIdOffset = 0;
constexpr int kCountOffset = 4;
constexpr int kCarrierOffset = 8;
constexpr int kHeaderSize = 12;

struct IrCodePacket
{
    int32_t id = 0;
    int32_t carrierfrequency = 0;
    QByteArray code;
};

// The datagram for a code whose data is the hexadecimal text of the library;
// empty when the text yields no byte (such a code is not sent).
QByteArray encode(int32_t id, int32_t carrierfrequency, const QString &dataText);
QByteArray encode(const IrCodePacket &packet);
// False unless the datagram is exactly 12 + n bytes with n of at least 1.
bool decode(const QByteArray &datagram, IrCodePacket *packet);

} // namespace IrCodePacketCodec
