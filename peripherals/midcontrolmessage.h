#pragma once

#include <cstdint>

// Records of a central-control box's ports, as its get_ct_ replies carry them.

// One UDP endpoint of a port of the box.
struct CtUdpInfo
{
    static constexpr int kIpSize = 20; // at most 19 characters and the zero
    int32_t id = 0;
    int32_t port = 0;
    char ip[kIpSize] = {};
};

// One IO pin. `mode` is kept as the box reports it but never sent back.
struct CtIoInfo
{
    int32_t id = 0;
    int32_t mode = 0;
    int32_t dir = 0; // 0 output, any other value input
    int32_t val = 0; // 0 low, any other value high
};

struct CtRelayInfo
{
    int32_t id = 0;
    int32_t status = 0; // 0 open, any other value closed
};
