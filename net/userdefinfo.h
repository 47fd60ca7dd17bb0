#pragma once

#include <QMetaType>

// A device's user-defined name and model (reply 0x5003). The device's fields
// are 64 and 16 bytes and may be full; each array keeps one byte more, so a
// text read back whole is still terminated.
struct UserDefInfo
{
    static constexpr int kNameBytes = 64;
    static constexpr int kModelBytes = 16;

    char name[kNameBytes + 1] = {};
    char model[kModelBytes + 1] = {};
};
Q_DECLARE_METATYPE(UserDefInfo)
