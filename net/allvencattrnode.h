#pragma once

#include <QMetaType>

#include <cstdint>

// One encoder's answer to {"cmd":"getvencattr"}: main stream (id 0) and sub
// stream (id 1) sizes and frame rates; fields not in the answer stay 0.
struct AllVencAttrNode
{
    char ip[40] = {};
    int32_t mainWidth = 0;
    int32_t mainHeight = 0;
    int32_t mainFps = 0;
    int32_t subWidth = 0;
    int32_t subHeight = 0;
    int32_t subFps = 0;
};
static_assert(sizeof(AllVencAttrNode) == 64, "AllVencAttrNode is copied whole");
Q_DECLARE_METATYPE(AllVencAttrNode)
