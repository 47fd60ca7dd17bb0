/*
 * Writes the attributes as little-endian 32-bit words at fixed offsets of a zeroed message; the
 * words not set here stay zero.
 */
#include "tests/support/encoderattrreply.h"

#include <QtEndian>

QByteArray EncoderAttrReply::build() const
{
    QByteArray b(204, '\0');
    auto put = [&b](int offset, quint32 v) { qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data() + offset)); };
    put(4, code);
    put(12, 184);
    put(156, width);
    put(160, height);
    put(164, inputFrameRate);
    put(168, codec);
    put(172, profile);
    put(176, rateControl);
    // The same picture size goes out for input and stream.
    put(180, width);
    put(184, height);
    put(188, encoderFrameRate);
    put(192, gop);
    put(196, bitrate);
    return b;
}
