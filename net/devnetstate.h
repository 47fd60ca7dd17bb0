#pragma once

#include <QMetaType>
#include <QVector>

#include <cstdint>

// One output device's online state as the status polling reports it.
struct DevNetState
{
    char ip[20] = {};
    int32_t online = 0; // 1 online, 0 offline
};
Q_DECLARE_METATYPE(DevNetState)
Q_DECLARE_METATYPE(QVector<DevNetState>)
