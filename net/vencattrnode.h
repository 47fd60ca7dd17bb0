#pragma once

#include <QMetaType>

#include <cstdint>

// Stream attributes of an encoder (reply 0x67BB).
struct VencAttrNode
{
    char ip[20] = {};
    char reserved[20] = {};
    int32_t word24 = 0;     // payload word at offset 24
    int32_t width = 0;      // offset 36
    int32_t height = 0;     // offset 40
    int32_t word44 = 0;     // offset 44
    int32_t word20 = 0;     // first payload word (offset 20)
};
static_assert(sizeof(VencAttrNode) == 60, "VencAttrNode is copied whole");
Q_DECLARE_METATYPE(VencAttrNode)
