#pragma once

#include <QByteArray>

// Binary requests and replies of a device's parameters (20-byte message
// header plus payload, little-endian words): the address request, the
// encoder attribute set message and the video input / encoder attribute
// reply. Offsets count from the first byte of the message.
namespace DeviceParamCodec {

constexpr int kHeaderSize = 20;
constexpr int kCodeOffset = 4;
constexpr int kPayloadLengthOffset = 12;

constexpr quint32 kGetViAttrCode = 0x679A;
constexpr quint32 kViAttrReplyCode = 0x679B;
constexpr quint32 kSetVencAttrCode = 0x679E;

// DevAddrReq: a first payload word and the device address as wildcard texts
// (the message goes to the device's own address anyway).
constexpr int kDevAddrReqSize = 156;
constexpr int kDevAddrFirstWordOffset = 20;
constexpr int kDevAddrIpOffset = 24;
constexpr int kDevAddrMacOffset = 88;
constexpr int kDevAddrTextSize = 64;
constexpr const char *kWildcardIp = "255.255.255.255";
constexpr const char *kWildcardMac = "FF:FF:FF:FF:FF:FF";

// DevVencAttrReq.
constexpr int kVencAttrReqSize = 60;
constexpr int kVencChannelOffset = 20;
constexpr int kVencCodecOffset = 24;
constexpr int kVencProfileOffset = 28;
constexpr int kVencRateControlOffset = 32;
constexpr int kVencWidthOffset = 36;
constexpr int kVencHeightOffset = 40;
constexpr int kVencFrameRateOffset = 44;
constexpr int kVencGopOffset = 48;
constexpr int kVencBitrateOffset = 52;

// The 0x679B reply: video input, then the main stream's encoder block.
constexpr int kViAttrReplySize = 204;
constexpr int kViInputWidthOffset = 156;
constexpr int kViInputHeightOffset = 160;
constexpr int kViInputFrameRateOffset = 164;
constexpr int kViEncoderBlockOffset = 168;

// One stream's encoder attributes (bitrate in kbit/s; width and height 0 =
// follow the input).
struct VencAttr
{
    quint32 channel = 0;
    quint32 codec = 0;
    quint32 profile = 0;
    quint32 rateControl = 0;
    quint32 width = 0;
    quint32 height = 0;
    quint32 frameRate = 0;
    quint32 gop = 0;
    quint32 bitrate = 0;
};

struct ViAttrReply
{
    quint32 inputWidth = 0;
    quint32 inputHeight = 0;
    quint32 inputFrameRate = 0;
    VencAttr encoder; // channel stays 0: the reply describes the main stream
};

QByteArray buildDevAddrReq(quint32 code, quint32 firstWord = 0);
QByteArray buildVencAttrReq(const VencAttr &attr);

// The code of a message of at least a header, else 0.
quint32 messageCode(const QByteArray &message);
// True only for a 204-byte message with the code 0x679B.
bool parseViAttrReply(const QByteArray &message, ViAttrReply *out);

} // namespace DeviceParamCodec
