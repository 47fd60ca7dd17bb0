#pragma once

#include <QMetaType>

#include <cstdint>

// Video input or output attributes of one channel (replies 0x679B and 0x679D).
// VoAttrNode is the same record under a second registered name.
struct ViAttrNode
{
    char ip[20] = {};
    char mac[20] = {};
    int32_t channel = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t valid = 0;      // inputs: signal present; outputs: always 1
    int32_t frameRate = 0;
};
static_assert(sizeof(ViAttrNode) == 60, "ViAttrNode is copied whole");
using VoAttrNode = ViAttrNode;
Q_DECLARE_METATYPE(ViAttrNode)
