#pragma once

#include <QByteArray>
#include <QtGlobal>

// The messages of the firmware upgrade protocol (TCP 9716): version query,
// start message, segment packets and the device's 20-byte replies, with the
// CRC the device checks every segment by. Numbers are little-endian.
namespace FirmwareUpgradeCodec {

constexpr quint16 kUpgradePort = 9716;

// Header words; offsets from the start of a message.
constexpr int kHeaderSize = 20;
constexpr int kVersionOffset = 0;
constexpr int kCodeOffset = 4;
constexpr int kPayloadLengthOffset = 12;
constexpr int kResultOffset = 16;
constexpr int kReplySize = 20;

constexpr quint32 kVersionQueryCode = 0x8906;
constexpr quint32 kStartCode = 0x8900;
constexpr quint32 kDataCode = 0x8902;

// Protocol versions; a device's version reply selects the image format.
constexpr quint32 kProtocolV1 = 0x10000;
constexpr quint32 kProtocolV2 = 0x20000;

constexpr int kVersionQuerySize = 20;
constexpr int kStartV1Size = 24;
constexpr int kStartV2Size = 128;

// Image heads and module heads, by format.
constexpr int kHeadV1Size = 68;
constexpr int kHeadV2Size = 108;
constexpr int kModuleHeadV1Size = 516;
constexpr int kModuleHeadV2Size = 520;
constexpr int kModuleOpaqueSize = 512;
constexpr int kModuleDataSizeOffset = 512;
constexpr int kModuleInfoOffset = 516;
// moduleNum must stay below this.
constexpr quint32 kMaxModules = 1024;

// Segment packets.
constexpr int kSegmentDataSize = 10240;
constexpr int kPacketV1Size = 10795;
constexpr int kPacketV2Size = 10799;
constexpr int kPacketModuleIndexOffset = 20;
constexpr int kPacketModuleHeadOffset = 21;
constexpr int kPacketDataSizeOffset = 533;
constexpr int kPacketModuleInfoOffset = 537; // format 2 only
// The fields behind dataSize sit 4 bytes later in format 2.
constexpr int kPacketNSegmentOffsetV1 = 537;
constexpr int kPacketSegmentIndexOffsetV1 = 541;
constexpr int kPacketSegmentLenOffsetV1 = 545;
constexpr int kPacketLastFlagOffsetV1 = 549;
constexpr int kPacketCrcOffsetV1 = 551;
constexpr int kPacketDataOffsetV1 = 555;
constexpr int kFormat2Shift = 4;

// CRC-32 register start of the segment checksum; no final inversion.
constexpr quint32 kCrcInit = 0x00008899;

// Result codes of a client's report. Codes 1 to 0xFFFF come from the device
// (its refusing start reply or acknowledgement) and are passed on unchanged.
enum Result : int {
    Ok = 0,
    VersionQueryFailed = 0x1001,
    ImageError = 0x1003,
    ConnectFailed = 0x10005,
    StartSendFailed = 0x10006,
    StartReplyFailed = 0x10007,
    // The device stayed silent past the reply limit.
    ReplyTimeout = 0x10008,
    ConnectionLost = 0x10009,
    // The device speaks an upgrade protocol this program does not know.
    UnknownVersion = 0x1000A,
};

inline int packetSize(int format) { return format == 2 ? kPacketV2Size : kPacketV1Size; }
inline int moduleHeadSize(int format) { return format == 2 ? kModuleHeadV2Size : kModuleHeadV1Size; }
inline int imageHeadSize(int format) { return format == 2 ? kHeadV2Size : kHeadV1Size; }
inline int packetDataOffset(int format)
{
    return kPacketDataOffsetV1 + (format == 2 ? kFormat2Shift : 0);
}

// CRC-32 of the reflected 0xEDB88320 table from `init`, without final xor.
quint32 segmentCrc(const char *data, int length, quint32 init = kCrcInit);

quint32 readLe32(const char *p);
void writeLe32(char *p, quint32 value);

QByteArray buildVersionQuery();
QByteArray buildStartV1(quint32 moduleNum);
// The 108-byte image head travels exactly as read from the file.
QByteArray buildStartV2(const QByteArray &imageHead);

// Fields of one segment packet besides its data.
struct SegmentFields
{
    int format = 1;
    quint8 moduleIndex = 0;
    const char *moduleHead = nullptr; // kModuleOpaqueSize bytes
    quint32 dataSize = 0;
    quint32 moduleInfo = 0;
    quint32 nSegment = 0;
    quint32 segmentIndex = 0;
    quint32 segmentLen = 0;
    bool last = false;
};

// Fills everything but the data area of a packet of packetSize(format) bytes
// whose data area already holds segmentLen bytes (the rest zeroed by the
// caller); computes the CRC over them.
void fillSegmentPacket(char *packet, const SegmentFields &fields);

// Number of segments of a module and the length of its last one.
quint32 segmentCount(quint32 dataSize);
quint32 lastSegmentLength(quint32 dataSize);

} // namespace FirmwareUpgradeCodec
