/*
 * Converts between device parameter structs and fixed-layout binary messages made of little-endian
 * 32-bit words. Builders start from a zero-filled buffer with code and payload length in its
 * header, some add wildcard addresses, and then the values are written at their offsets. Parsers
 * check size and code before they read a field, and return false without touching the output when
 * the check fails. The functions keep no state, so they can be called in any order.
 */
#include "deviceconfig/deviceparamcodec.h"

#include <cstring>

#include <QtEndian>

namespace DeviceParamCodec {

namespace {
// Writes four bytes with the lowest first, so 0x01020304 becomes 04 03 02 01 on any host. There is
// no bounds check: offset + 4 must not exceed the size of the buffer.
void put(QByteArray &b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data() + offset));
}

quint32 get(const QByteArray &b, int offset)
{
    // Reads through a byte pointer, so the offset needs no alignment, but the caller must have
    // made sure that four bytes are there.
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + offset));
}

QByteArray header(quint32 code, int size)
{
    // The zero fill matters: fields that a builder does not set go out as 0, not as leftover
    // memory.
    QByteArray b(size, '\0');
    put(b, kCodeOffset, code);
    // The length counts only what follows the header, so a message of exactly kHeaderSize bytes
    // carries 0. A size below kHeaderSize would wrap to a huge unsigned value.
    put(b, kPayloadLengthOffset, quint32(size - kHeaderSize));
    return b;
}

// DevAddrReq's fields in a message of `size` bytes.
QByteArray addressed(quint32 code, int size, quint32 firstWord = 0)
{
    QByteArray b = header(code, size);
    put(b, kDevAddrFirstWordOffset, firstWord);
    // Only the characters are copied, without a terminator; the bytes after them keep the zeros
    // from header().
    std::memcpy(b.data() + kDevAddrIpOffset, kWildcardIp, std::strlen(kWildcardIp));
    std::memcpy(b.data() + kDevAddrMacOffset, kWildcardMac, std::strlen(kWildcardMac));
    return b;
}

bool isReply(const QByteArray &message, quint32 code, int size)
{
    // The size is compared first, so a short datagram is rejected before get() could read past its
    // end.
    return message.size() == size && get(message, kCodeOffset) == code;
}

// Reads eight consecutive words starting at byte e, the last at e + 28, so the message must hold
// 32 bytes from e on. The channel is not part of the block and is left at its default for the
// caller to fill.
VencAttr vencBlock(const QByteArray &message, int e)
{
    VencAttr a;
    a.codec = get(message, e);
    a.profile = get(message, e + 4);
    a.rateControl = get(message, e + 8);
    a.width = get(message, e + 12);
    a.height = get(message, e + 16);
    a.frameRate = get(message, e + 20);
    a.gop = get(message, e + 24);
    a.bitrate = get(message, e + 28);
    return a;
}
} // namespace

QByteArray buildHeaderOnly(quint32 code)
{
    return header(code, kHeaderSize);
}

QByteArray buildDevAddrReq(quint32 code, quint32 firstWord)
{
    return addressed(code, kDevAddrReqSize, firstWord);
}

QByteArray buildDevAddrValReq(quint32 code, quint32 value)
{
    // The first word stays 0 here through the default argument of addressed(); the value goes into
    // its own field.
    QByteArray b = addressed(code, kDevAddrValReqSize);
    put(b, kDevAddrValueOffset, value);
    return b;
}

QByteArray buildPairReq(quint32 code, quint32 first, quint32 second)
{
    // Uses the bare header, so unlike the addressed requests this one carries no wildcard IP or
    // MAC.
    QByteArray b = header(code, kPairReqSize);
    put(b, kPairFirstOffset, first);
    put(b, kPairSecondOffset, second);
    return b;
}

QByteArray buildVoAttrReq(const VoAttr &a)
{
    QByteArray b = addressed(kSetVoAttrCode, kVoAttrReqSize);
    put(b, kVoAttrWidthOffset, a.width);
    put(b, kVoAttrHeightOffset, a.height);
    put(b, kVoAttrFrameRateOffset, a.frameRate);
    return b;
}

QByteArray buildPicLevelReq(const PicLevels &l)
{
    QByteArray b = addressed(kSetPicLevelCode, kPicLevelReqSize);
    put(b, kPicLevelLumaOffset, l.luma);
    put(b, kPicLevelContrastOffset, l.contrast);
    put(b, kPicLevelHueOffset, l.hue);
    put(b, kPicLevelSaturationOffset, l.saturation);
    return b;
}

QByteArray buildVencAttrReq(const VencAttr &a)
{
    // The channel is sent along with the encoder values, and this request has no address fields
    // either.
    QByteArray b = header(kSetVencAttrCode, kVencAttrReqSize);
    put(b, kVencChannelOffset, a.channel);
    put(b, kVencCodecOffset, a.codec);
    put(b, kVencProfileOffset, a.profile);
    put(b, kVencRateControlOffset, a.rateControl);
    put(b, kVencWidthOffset, a.width);
    put(b, kVencHeightOffset, a.height);
    put(b, kVencFrameRateOffset, a.frameRate);
    put(b, kVencGopOffset, a.gop);
    put(b, kVencBitrateOffset, a.bitrate);
    return b;
}

quint32 messageCode(const QByteArray &message)
{
    // A result of 0 means the message is too short for a header, which a caller cannot tell from a
    // message whose code really is 0.
    return message.size() >= kHeaderSize ? get(message, kCodeOffset) : 0;
}

bool parseViAttrReply(const QByteArray &message, ViAttrReply *out)
{
    if (message.size() != kViAttrReplySize || get(message, kCodeOffset) != kViAttrReplyCode)
        return false;
    ViAttrReply r;
    r.inputWidth = get(message, kViInputWidthOffset);
    r.inputHeight = get(message, kViInputHeightOffset);
    r.inputFrameRate = get(message, kViInputFrameRateOffset);
    r.encoder = vencBlock(message, kViEncoderBlockOffset);
    // The output may be null, in which case the call only validates the message; the other parsers
    // accept null too.
    if (out)
        *out = r;
    return true;
}

bool parseVoAttrReply(const QByteArray &message, VoAttr *out)
{
    if (!isReply(message, kVoAttrReplyCode, kVoAttrReplySize))
        return false;
    VoAttr a;
    // These offsets are shared with buildVoAttrReq, so changing one alters both the request and
    // the reply.
    a.width = get(message, kVoAttrWidthOffset);
    a.height = get(message, kVoAttrHeightOffset);
    a.frameRate = get(message, kVoAttrFrameRateOffset);
    if (out)
        *out = a;
    return true;
}

bool parseAudioSelectReply(const QByteArray &message, AudioSelect *out)
{
    if (!isReply(message, kAudioSelectReplyCode, kAudioSelectReplySize))
        return false;
    if (out) {
        out->input = get(message, kAudioInOffset);
        out->output = get(message, kAudioOutOffset);
    }
    return true;
}

bool parsePicLevelReply(const QByteArray &message, PicLevels *out)
{
    if (!isReply(message, kPicLevelReplyCode, kPicLevelReplySize))
        return false;
    if (out) {
        // The same offsets serve buildPicLevelReq, so both directions change together.
        out->luma = get(message, kPicLevelLumaOffset);
        out->contrast = get(message, kPicLevelContrastOffset);
        out->hue = get(message, kPicLevelHueOffset);
        out->saturation = get(message, kPicLevelSaturationOffset);
    }
    return true;
}

bool parseProtocolReply(const QByteArray &message, quint32 *protocol)
{
    if (!isReply(message, kProtocolReplyCode, kProtocolReplySize))
        return false;
    if (protocol)
        *protocol = get(message, kProtocolOffset);
    return true;
}

bool parseVencAttrReply(const QByteArray &message, VencAttr *out)
{
    // Only a minimum size is required here, so a longer reply is accepted and its extra bytes are
    // ignored, whereas the other parsers insist on the exact size.
    if (message.size() < kVencAttrReplyMinSize || get(message, kCodeOffset) != kVencAttrReplyCode)
        return false;
    VencAttr a = vencBlock(message, kVencReplyBlockOffset);
    a.channel = get(message, kVencReplyChannelOffset);
    if (out)
        *out = a;
    return true;
}

bool parseDhcpReply(const QByteArray &message, bool *enabled)
{
    if (!isReply(message, kDhcpReplyCode, kDhcpReplySize))
        return false;
    // Any non-zero word counts as enabled, so 2 gives true just as 1 does.
    if (enabled)
        *enabled = get(message, kDhcpFlagOffset) != 0;
    return true;
}

bool parseResolutionFollowReply(const QByteArray &message, bool *custom)
{
    if (!isReply(message, kResolutionFollowReplyCode, kResolutionFollowReplySize))
        return false;
    if (custom)
        *custom = get(message, kResolutionFollowOffset) != 0;
    return true;
}

} // namespace DeviceParamCodec
