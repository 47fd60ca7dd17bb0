#pragma once

#include <cstdint>

// A device's stream-forwarding service, as its "getstreamconfig" reply gives
// it: texts always terminated.
struct StreamServerInfo
{
    char version[64] = {};
    char serverIp[20] = {};
    int32_t serverPort = 0;
    int32_t maxStreams = 0;
    int32_t level = 0;
};
static_assert(sizeof(StreamServerInfo) == 96, "StreamServerInfo is copied whole");
