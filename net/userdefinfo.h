#pragma once

#include <QMetaType>

// A device's user-defined name and model (reply 0x5003).
struct UserDefInfo
{
    char name[64] = {};
    char model[16] = {};
};
Q_DECLARE_METATYPE(UserDefInfo)
