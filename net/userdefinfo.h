#pragma once

#include <QMetaType>

// A device's user-defined name and model (reply 0x5003).
struct UserDefInfo
{
    char name[64] = {};
    char model[16] = {};
};
static_assert(sizeof(UserDefInfo) == 80, "UserDefInfo is copied whole");
Q_DECLARE_METATYPE(UserDefInfo)
