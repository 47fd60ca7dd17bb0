#include "peripherals/ircodepacketcodec.h"

#include "app/hexhelpers.h"

namespace IrCodePacketCodec {

namespace {
void appendI32(QByteArray &out, int32_t v)
{
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        out.append(char((u >> (8 * i)) & 0xFF));
}

int32_t readI32(const QByteArray &d, int offset)
{
    const auto *u = reinterpret_cast<const unsigned char *>(d.constData() + offset);
    return int32_t(uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24));
}
} // namespace

QByteArray encode(int32_t id, int32_t carrierfrequency, const QString &dataText)
{
    IrCodePacket p;
    p.id = id;
    p.carrierfrequency = carrierfrequency;
    p.code = hexStringToByteArray(dataText);
    return encode(p);
}

QByteArray encode(const IrCodePacket &packet)
{
    if (packet.code.isEmpty())
        return QByteArray();
    QByteArray out;
    out.reserve(kHeaderSize + packet.code.size());
    appendI32(out, packet.id);
    appendI32(out, packet.code.size());
    appendI32(out, packet.carrierfrequency);
    out.append(packet.code);
    return out;
}

bool decode(const QByteArray &datagram, IrCodePacket *packet)
{
    if (datagram.size() <= kHeaderSize)
        return false;
    const int32_t n = readI32(datagram, kCountOffset);
    if (n < 1 || n != datagram.size() - kHeaderSize)
        return false;
    if (packet) {
        packet->id = readI32(datagram, kIdOffset);
        packet->carrierfrequency = readI32(datagram, kCarrierOffset);
        packet->code = datagram.mid(kHeaderSize);
    }
    return true;
}

} // namespace IrCodePacketCodec
