#pragma once

#include <cstdint>

// The 20-byte header in front of every binary device datagram. On the wire
// every word is little-endian; DeviceMessageCodec reads and writes it field by
// field, so this struct's own layout never reaches the network.
struct TMsgHead
{
    uint32_t reserved0 = 0;
    uint32_t code = 0;          // request code N, answered by N + 1
    uint32_t reserved1 = 0;
    uint32_t payloadLength = 0; // bytes after the header
    uint32_t reserved2 = 0;
};
static_assert(sizeof(TMsgHead) == 20, "TMsgHead is the 20-byte wire header");
