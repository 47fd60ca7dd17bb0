#include "deviceconfig/deviceparamcodec.h"

#include <cstring>

#include <QtEndian>

namespace DeviceParamCodec {

namespace {
void put(QByteArray &b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data() + offset));
}

quint32 get(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + offset));
}

QByteArray header(quint32 code, int size)
{
    QByteArray b(size, '\0');
    put(b, kCodeOffset, code);
    put(b, kPayloadLengthOffset, quint32(size - kHeaderSize));
    return b;
}
} // namespace

QByteArray buildDevAddrReq(quint32 code, quint32 firstWord)
{
    QByteArray b = header(code, kDevAddrReqSize);
    put(b, kDevAddrFirstWordOffset, firstWord);
    std::memcpy(b.data() + kDevAddrIpOffset, kWildcardIp, std::strlen(kWildcardIp));
    std::memcpy(b.data() + kDevAddrMacOffset, kWildcardMac, std::strlen(kWildcardMac));
    return b;
}

QByteArray buildVencAttrReq(const VencAttr &a)
{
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
    const int e = kViEncoderBlockOffset;
    r.encoder.codec = get(message, e);
    r.encoder.profile = get(message, e + 4);
    r.encoder.rateControl = get(message, e + 8);
    r.encoder.width = get(message, e + 12);
    r.encoder.height = get(message, e + 16);
    r.encoder.frameRate = get(message, e + 20);
    r.encoder.gop = get(message, e + 24);
    r.encoder.bitrate = get(message, e + 28);
    if (out)
        *out = r;
    return true;
}

} // namespace DeviceParamCodec
