/*
 * Converts WebSocket frame headers between bytes and fields and XORs payloads, without state or
 * I/O. Decoding hangs on the second header byte: extendedLengthSize() maps its low seven bits to a
 * count of further length bytes, headerSize() adds the key, and decodeHeader() checks that so many
 * bytes are present before it reads them. encodeHeader() chooses the length form by the same
 * codes.
 */
#include "net/wsframecodec.h"

int WsFrameCodec::extendedLengthSize(uint8_t byte1)
{
    const uint8_t code = byte1 & kLengthMask;
    if (code == kLength16)
        return 2;
    if (code == kLength64)
        return 8;
    return 0;
}

int WsFrameCodec::headerSize(uint8_t byte1)
{
    // A masked frame with length code 126 needs 2 + 2 + 4 = 8 bytes.
    return 2 + extendedLengthSize(byte1) + ((byte1 & kMaskBit) ? kMaskKeySize : 0);
}

WsFrameCodec::Status WsFrameCodec::decodeHeader(const uint8_t *data, size_t size, uint64_t maxPayload,
                                                WsHeadInfo &head, size_t *used)
{
    // The full size is unknown before the second byte arrives, so *used first asks for 2 and a
    // later call may ask for more. On NeedMore, head stays untouched.
    if (size < 2) {
        if (used)
            *used = 2;
        return Status::NeedMore;
    }
    const size_t need = size_t(headerSize(data[1]));
    if (used)
        *used = need;
    if (size < need)
        return Status::NeedMore;

    head = WsHeadInfo();
    head.fin = (data[0] & kFinBit) ? 1 : 0;
    head.opcode = data[0] & kOpcodeMask;
    head.masked = (data[1] & kMaskBit) ? 1 : 0;
    const int ext = extendedLengthSize(data[1]);
    uint64_t length = data[1] & kLengthMask;
    if (ext > 0) {
        // Codes 126 and 127 are markers, not part of the length, so the count restarts at zero;
        // extended bytes 0x01 0x2C give 300.
        length = 0;
        for (int i = 0; i < ext; ++i)
            length = (length << 8) | data[2 + i];
    }
    head.payloadLength = length;
    if (head.masked) {
        for (int i = 0; i < kMaskKeySize; ++i)
            head.maskKey[i] = data[2 + ext + i];
    }
    return length > maxPayload ? Status::TooLarge : Status::Complete;
}

QByteArray WsFrameCodec::encodeHeader(uint8_t opcode, uint64_t length, const uint8_t *maskKey)
{
    QByteArray out;
    out.reserve(kMaxHeaderSize);
    out.append(char(kFinBit | opcode));
    const uint8_t maskBit = maskKey ? kMaskBit : 0;
    int ext = 0;
    if (length <= kMax7BitLength) {
        out.append(char(maskBit | uint8_t(length)));
    } else if (length <= kMax16BitLength) {
        out.append(char(maskBit | kLength16));
        ext = 2;
    } else {
        out.append(char(maskBit | kLength64));
        ext = 8;
    }
    // Most significant byte first, as decodeHeader() reads it back.
    for (int i = ext - 1; i >= 0; --i)
        out.append(char((length >> (8 * i)) & 0xFF));
    if (maskKey)
        out.append(reinterpret_cast<const char *>(maskKey), kMaskKeySize);
    return out;
}

void WsFrameCodec::applyMask(uint8_t *data, size_t size, const uint8_t maskKey[4], uint64_t offset)
{
    // XOR undoes itself, so one routine masks and unmasks. A payload handled in pieces needs its
    // true offset: at offset 5 the first byte takes maskKey[1].
    for (size_t i = 0; i < size; ++i)
        data[i] ^= maskKey[(offset + i) % kMaskKeySize];
}

uint64_t WsFrameCodec::swap64(uint64_t value)
{
    uint64_t out = 0;
    for (int i = 0; i < 8; ++i) {
        out = (out << 8) | (value & 0xFF);
        value >>= 8;
    }
    return out;
}
