#pragma once

#include <QMetaType>

#include <cstdint>

// One queued status-polling datagram: a compact JSON text for UDP 6004 or a
// binary device message for UDP 7000.
struct TMsgBuf
{
    static constexpr int kMaxData = 1024;

    int32_t length = 0;   // bytes of data to send
    int32_t json = 0;     // nonzero: JSON to port 6004; 0: binary to port 7000
    uint32_t reserved = 0;
    char data[kMaxData] = {};
};
static_assert(sizeof(TMsgBuf) == 1036, "TMsgBuf is copied whole");
Q_DECLARE_METATYPE(TMsgBuf)
