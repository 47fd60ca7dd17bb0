#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>

// One WebSocket frame header as read from the wire.
struct WsHeadInfo
{
    uint8_t opcode = 0;
    uint8_t masked = 0;
    uint8_t maskKey[4] = {0, 0, 0, 0};
    uint64_t payloadLength = 0;
    // Payload bytes received so far; a short read keeps its progress here.
    uint64_t payloadRead = 0;
    uint8_t fin = 1;
};

// RFC 6455 frame header layout, without any socket: the one place that knows
// the length forms, so the socket reader, the writer and the fuzz target agree.
class WsFrameCodec
{
public:
    static constexpr uint8_t kFinBit = 0x80;
    static constexpr uint8_t kOpcodeMask = 0x0F;
    static constexpr uint8_t kMaskBit = 0x80;
    static constexpr uint8_t kLengthMask = 0x7F;
    static constexpr uint8_t kLength16 = 126;
    static constexpr uint8_t kLength64 = 127;
    static constexpr uint64_t kMax7BitLength = 125;
    static constexpr uint64_t kMax16BitLength = 65535;
    static constexpr int kMaskKeySize = 4;
    static constexpr int kMaxHeaderSize = 2 + 8 + kMaskKeySize;

    static constexpr uint8_t kOpContinuation = 0x0;
    static constexpr uint8_t kOpText = 0x1;
    static constexpr uint8_t kOpBinary = 0x2;
    static constexpr uint8_t kOpClose = 0x8;
    static constexpr uint8_t kOpPing = 0x9;
    static constexpr uint8_t kOpPong = 0xA;

    // What stands between a received frame and memory: a frame larger than this is
    // refused before any of it is read.
    static constexpr uint64_t kDefaultMaxPayload = 16u * 1024u * 1024u;

    enum class Status { Complete, NeedMore, TooLarge };

    // Bytes of extended length that follow the first two header bytes (0, 2 or 8).
    static int extendedLengthSize(uint8_t byte1);
    // Whole header size implied by its second byte.
    static int headerSize(uint8_t byte1);

    // Decodes a header from the start of data. NeedMore: fewer bytes than the
    // header needs (*used tells how many it needs). TooLarge: the declared
    // length is above maxPayload (the head is filled all the same).
    static Status decodeHeader(const uint8_t *data, size_t size, uint64_t maxPayload, WsHeadInfo &head,
                               size_t *used);

    // The header of one final frame: FIN with the opcode, the shortest length
    // form, the key when one is given (and then the mask bit).
    static QByteArray encodeHeader(uint8_t opcode, uint64_t length, const uint8_t *maskKey);

    // XOR with the key; offset is the position of data[0] within the payload.
    static void applyMask(uint8_t *data, size_t size, const uint8_t maskKey[4], uint64_t offset = 0);

    static uint64_t swap64(uint64_t value);
};
