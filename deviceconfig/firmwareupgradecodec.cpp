/*
 * Builds the upgrade messages byte by byte and computes the numbers that go into them. Queries and
 * start messages are returned as new arrays that begin with one shared header. A segment packet is
 * instead filled in place in the caller's buffer, whose data must be there first because the
 * checksum is taken over it. Nothing is remembered between calls.
 */
#include "deviceconfig/firmwareupgradecodec.h"

#include <cstring>

#include <zlib.h>

#include <QtEndian>

namespace FirmwareUpgradeCodec {

namespace {
// The zero fill matters: the word at offset 8 and the result word at 16 are not written here and
// go out as 0.
QByteArray header(quint32 version, quint32 code, quint32 payloadLength)
{
    QByteArray b(kHeaderSize, '\0');
    writeLe32(b.data() + kVersionOffset, version);
    writeLe32(b.data() + kCodeOffset, code);
    writeLe32(b.data() + kPayloadLengthOffset, payloadLength);
    return b;
}
} // namespace

quint32 segmentCrc(const char *data, int length, quint32 init)
{
    // zlib's CRC-32 inverts the register on entry and on exit; undoing both
    // gives the plain table CRC from any start value.
    if (length <= 0)
        return init;
    // The default start 0x00008899 is handed over as 0xFFFF7766, which zlib inverts back to
    // 0x00008899. As neither end stays inverted, the result for one block can serve as `init` for
    // the next.
    const uLong crc = crc32_z(init ^ 0xFFFFFFFFu, reinterpret_cast<const Bytef *>(data), z_size_t(length));
    return quint32(crc) ^ 0xFFFFFFFFu;
}

quint32 readLe32(const char *p)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(p));
}

void writeLe32(char *p, quint32 value)
{
    qToLittleEndian<quint32>(value, reinterpret_cast<uchar *>(p));
}

QByteArray buildVersionQuery()
{
    return header(0, kVersionQueryCode, 0);
}

QByteArray buildStartV1(quint32 moduleNum)
{
    QByteArray b = header(kProtocolV1, kStartCode, 4);
    // The bytes added by resize() are not initialised; the module count then covers all four of
    // them.
    b.resize(kStartV1Size);
    writeLe32(b.data() + kHeaderSize, moduleNum);
    return b;
}

QByteArray buildStartV2(const QByteArray &imageHead)
{
    QByteArray b = header(kProtocolV2, kStartCode, kHeadV2Size);
    // `imageHead` must hold all 108 bytes: a longer one is cut, but a shorter one would leave
    // uninitialised bytes at the end.
    b.append(imageHead.left(kHeadV2Size));
    b.resize(kStartV2Size);
    return b;
}

void fillSegmentPacket(char *packet, const SegmentFields &f)
{
    const int size = packetSize(f.format);
    // In format 2 the module info takes offset 537, so the segment count moves from 537 to 541 and
    // the data from 555 to 559.
    const int shift = f.format == 2 ? kFormat2Shift : 0;
    // Data packets carry version 1 in both formats.
    writeLe32(packet + kVersionOffset, kProtocolV1);
    writeLe32(packet + kCodeOffset, kDataCode);
    writeLe32(packet + 8, 0);
    // Counts the whole fixed-size packet, 10775 or 10779 bytes, even when the last segment is
    // short.
    writeLe32(packet + kPayloadLengthOffset, quint32(size - kHeaderSize));
    writeLe32(packet + kResultOffset, 0);
    packet[kPacketModuleIndexOffset] = char(f.moduleIndex);
    if (f.moduleHead)
        std::memcpy(packet + kPacketModuleHeadOffset, f.moduleHead, kModuleOpaqueSize);
    else
        std::memset(packet + kPacketModuleHeadOffset, 0, kModuleOpaqueSize);
    writeLe32(packet + kPacketDataSizeOffset, f.dataSize);
    if (f.format == 2)
        writeLe32(packet + kPacketModuleInfoOffset, f.moduleInfo);
    writeLe32(packet + kPacketNSegmentOffsetV1 + shift, f.nSegment);
    writeLe32(packet + kPacketSegmentIndexOffsetV1 + shift, f.segmentIndex);
    writeLe32(packet + kPacketSegmentLenOffsetV1 + shift, f.segmentLen);
    qToLittleEndian<quint16>(f.last ? 1 : 0, reinterpret_cast<uchar *>(packet + kPacketLastFlagOffsetV1 + shift));
    const char *data = packet + kPacketDataOffsetV1 + shift;
    // Covers `segmentLen` bytes only, not the padding behind them.
    writeLe32(packet + kPacketCrcOffsetV1 + shift, segmentCrc(data, int(f.segmentLen)));
}

quint32 segmentCount(quint32 dataSize)
{
    // Rounding up by remainder cannot overflow near the 32-bit limit. 25000 bytes give 2 full
    // segments and a rest, so 3; 0 bytes give 0.
    return dataSize / kSegmentDataSize + (dataSize % kSegmentDataSize ? 1 : 0);
}

quint32 lastSegmentLength(quint32 dataSize)
{
    if (dataSize == 0)
        return 0;
    // 25000 bytes leave 4520 for the last segment; 20480 leave no rest, so the last one is a full
    // 10240.
    const quint32 rest = dataSize % kSegmentDataSize;
    return rest ? rest : quint32(kSegmentDataSize);
}

} // namespace FirmwareUpgradeCodec
