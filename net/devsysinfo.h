#pragma once

#include <QMetaType>

#include <cstdint>

// A device's system figures as the connection monitor reports them: memory
// total and used (KiB) at 2 and 3, receive and send rates (kbit/s) at 5 and 6,
// CPU load in hundredths of a percent at 7.
struct DEV_SysInfo
{
    int32_t values[10] = {};
};
static_assert(sizeof(DEV_SysInfo) == 40, "DEV_SysInfo is copied whole");
Q_DECLARE_METATYPE(DEV_SysInfo)
