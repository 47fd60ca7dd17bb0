#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

// The device behind one row of the device table, kept on the row's first
// cell (Qt::UserRole) by value, so it lives and moves with the row.
struct CheckBoxUserData
{
    QString ip;
    QString mac;
    QString userName;
    QString userModel;
    QString netmask;
    QString gateway;
    int32_t devModel = 0;
    int32_t devType = 0;   // bit 0 encoder, bit 1 decoder
    int32_t deviceId = 0;
    int32_t unicast = 0;   // nonzero: addressed at UDP 7000 of ip, else through the group
    int32_t linkSpeed = 0; // 1 10M, 2 100M, 3 1000M, 4 10000M
    int32_t devFlag = 0;   // the search reply's flag byte

    bool isEncoderCapable() const { return (devType & 1) != 0; }
};
Q_DECLARE_METATYPE(CheckBoxUserData)
