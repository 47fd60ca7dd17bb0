#pragma once

#include <QMetaType>

#include <cstdint>

// Input state of one device channel. Registered for queued signals; nothing in
// this program fills or sends it yet.
struct DevInputState
{
    char ip[20] = {};
    int32_t channel = 0;
    int32_t state = 0;
};
Q_DECLARE_METATYPE(DevInputState)
