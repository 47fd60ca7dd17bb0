#pragma once

#include <QMetaType>

#include <cstdint>

// One device from a search reply, passed by value in the search signals.
struct SearchNode
{
    char ip[20] = {};
    char mac[20] = {};
    int32_t devType = 0;
    int32_t devModel = 0;
    int32_t deviceId = 0;      // 0 for the short reply form
    int32_t linkSpeed = 0;     // 1 10M, 2 100M, 3 1000M, 4 10000M
    char userName[64] = {};    // filled from the separate 0x5003 reply
    char userModel[16] = {};
    char boardVersion[32] = {};
    char softVersion1[32] = {};
    char softVersion2[32] = {};
    char softVersion3[32] = {};
    char netmask[64] = {};
    char gateway[64] = {};
    char extraText[64] = {};
    int32_t viaBroadcast = 0;  // 1: the reply came on the broadcast socket (8805)
    uint8_t flag = 0;          // the reply's variant byte
};
static_assert(sizeof(SearchNode) == 464, "SearchNode is copied whole");
Q_DECLARE_METATYPE(SearchNode)
