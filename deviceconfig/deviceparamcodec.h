#pragma once

#include <QByteArray>

// Binary requests and replies of a device's parameters (20-byte message
// header plus payload, little-endian words): the address requests, the
// audio, picture level, output and encoder attribute messages and their
// replies. Offsets count from the first byte of the message. Every reply
// reader takes only a message of its code and its exact length (the encoder
// attribute reply: at least its length) and never reads past it.
namespace DeviceParamCodec {

constexpr int kHeaderSize = 20;
constexpr int kCodeOffset = 4;
constexpr int kPayloadLengthOffset = 12;

constexpr quint32 kGetViAttrCode = 0x679A;
constexpr quint32 kViAttrReplyCode = 0x679B;
constexpr quint32 kGetVoAttrCode = 0x679C;
constexpr quint32 kVoAttrReplyCode = 0x679D;
constexpr quint32 kSetVencAttrCode = 0x679E;
constexpr quint32 kGetAudioSelectCode = 0x67A0;
constexpr quint32 kAudioSelectReplyCode = 0x67A1;
constexpr quint32 kSetAudioSelectCode = 0x67A2;
constexpr quint32 kGetPicLevelCode = 0x67A4;
constexpr quint32 kPicLevelReplyCode = 0x67A5;
constexpr quint32 kSetPicLevelCode = 0x67A6;
constexpr quint32 kResetPicLevelCode = 0x67A8;
constexpr quint32 kSetVoAttrCode = 0x67AA;
constexpr quint32 kSetProtocolCode = 0x67B4;
constexpr quint32 kGetProtocolCode = 0x67B6;
constexpr quint32 kProtocolReplyCode = 0x67B7;
constexpr quint32 kResetVencAttrCode = 0x67B8;
constexpr quint32 kGetVencAttrCode = 0x67BA;
constexpr quint32 kVencAttrReplyCode = 0x67BB;
constexpr quint32 kGetDhcpCode = 0x7600;
constexpr quint32 kDhcpReplyCode = 0x7601;
constexpr quint32 kGetResolutionFollowCode = 0x7706;
constexpr quint32 kResolutionFollowReplyCode = 0x7707;

// The default stream protocol "automatic" as the device knows it.
constexpr quint32 kProtocolAuto = 0xFF;

// DevAddrReq: a first payload word and the device address as wildcard texts
// (the message goes to the device's own address anyway).
constexpr int kDevAddrReqSize = 156;
constexpr int kDevAddrFirstWordOffset = 20;
constexpr int kDevAddrIpOffset = 24;
constexpr int kDevAddrMacOffset = 88;
constexpr int kDevAddrTextSize = 64;
constexpr const char *kWildcardIp = "255.255.255.255";
constexpr const char *kWildcardMac = "FF:FF:FF:FF:FF:FF";

// DevAddrValReq: DevAddrReq and a value.
constexpr int kDevAddrValReqSize = 160;
constexpr int kDevAddrValueOffset = 152;

// DevPairReq: two values after the header.
constexpr int kPairReqSize = 28;
constexpr int kPairFirstOffset = 20;
constexpr int kPairSecondOffset = 24;

// DevVoAttrReq: DevAddrReq, then width, height and frame rate.
constexpr int kVoAttrReqSize = 168;
constexpr int kVoAttrWidthOffset = 152;
constexpr int kVoAttrHeightOffset = 156;
constexpr int kVoAttrFrameRateOffset = 160;

// DevPicLevelReq: DevAddrReq, a zero word, then the four levels.
constexpr int kPicLevelReqSize = 176;
constexpr int kPicLevelLumaOffset = 156;
constexpr int kPicLevelContrastOffset = 160;
constexpr int kPicLevelHueOffset = 164;
constexpr int kPicLevelSaturationOffset = 168;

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

// Replies: total lengths and where their fields stand.
constexpr int kVoAttrReplySize = 168; // width, height, rate as in DevVoAttrReq
constexpr int kAudioSelectReplySize = 28;
constexpr int kAudioInOffset = 20;
constexpr int kAudioOutOffset = 24;
constexpr int kPicLevelReplySize = 176; // levels as in DevPicLevelReq
constexpr int kProtocolReplySize = 160;
constexpr int kProtocolOffset = 152;
constexpr int kVencAttrReplyMinSize = 56;
constexpr int kVencReplyChannelOffset = 20;
constexpr int kVencReplyBlockOffset = 24;
constexpr int kDhcpReplySize = 156;
constexpr int kDhcpFlagOffset = 148;
constexpr int kResolutionFollowReplySize = 160;
constexpr int kResolutionFollowOffset = 24;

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

struct VoAttr
{
    quint32 width = 0;
    quint32 height = 0;
    quint32 frameRate = 0;
};

struct PicLevels
{
    quint32 luma = 0;
    quint32 contrast = 0;
    quint32 hue = 0;
    quint32 saturation = 0;
};

struct AudioSelect
{
    quint32 input = 0;
    quint32 output = 0;
};

// The header alone (a query without payload).
QByteArray buildHeaderOnly(quint32 code);
QByteArray buildDevAddrReq(quint32 code, quint32 firstWord = 0);
QByteArray buildDevAddrValReq(quint32 code, quint32 value);
QByteArray buildPairReq(quint32 code, quint32 first, quint32 second);
QByteArray buildVoAttrReq(const VoAttr &attr);
QByteArray buildPicLevelReq(const PicLevels &levels);
QByteArray buildVencAttrReq(const VencAttr &attr);

// The code of a message of at least a header, else 0.
quint32 messageCode(const QByteArray &message);
// True only for a 204-byte message with the code 0x679B.
bool parseViAttrReply(const QByteArray &message, ViAttrReply *out);
// 0x679D, 168 bytes.
bool parseVoAttrReply(const QByteArray &message, VoAttr *out);
// 0x67A1, 28 bytes.
bool parseAudioSelectReply(const QByteArray &message, AudioSelect *out);
// 0x67A5, 176 bytes.
bool parsePicLevelReply(const QByteArray &message, PicLevels *out);
// 0x67B7, 160 bytes.
bool parseProtocolReply(const QByteArray &message, quint32 *protocol);
// 0x67BB, at least 56 bytes: the channel and its encoder block.
bool parseVencAttrReply(const QByteArray &message, VencAttr *out);
// 0x7601, 156 bytes.
bool parseDhcpReply(const QByteArray &message, bool *enabled);
// 0x7707, 160 bytes: true in *custom when the encoder does not follow the
// input resolution.
bool parseResolutionFollowReply(const QByteArray &message, bool *custom);

} // namespace DeviceParamCodec
