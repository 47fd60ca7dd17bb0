#pragma once

#include <QMetaType>
#include <QString>

// The device of one row of the timed task dialog's device list, kept on the
// row's tick-box cell.
struct PowerDeviceUserData
{
    QString ip;
};

Q_DECLARE_METATYPE(PowerDeviceUserData)
