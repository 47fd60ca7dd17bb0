#pragma once

#include <QMetaType>
#include <QString>

#include <cstring>

#include "db/ircodeinfo.h"

// The record a row of the infrared code table stands for, kept on its cells
// by value (Qt::UserRole): every action reads the code from here, never from
// the cells' texts.
struct IrUserData
{
    IrUserData() { std::memset(&info, 0, sizeof info); }
    explicit IrUserData(const IrCodeInfo &code) : info(code) {}
    IrCodeInfo info;
};

// The device a row of the device table stands for.
struct IrDeviceUserData
{
    QString ip;
};

Q_DECLARE_METATYPE(IrUserData)
Q_DECLARE_METATYPE(IrDeviceUserData)
