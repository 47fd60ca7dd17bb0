#pragma once

#include <QString>

#include "net/userdefinfo.h"

// One device, as the requests to it need it: where it is, and whether it is
// reached at UDP 7000 of its address (unicast) or through the search group.
struct DeviceTarget
{
    QString ip;
    QString mac;
    bool unicast = false;
};

// One request of the device configuration window to one device.
struct DeviceRequest
{
    enum Kind {
        KeyLock,      // value 1 locked, 0 unlocked
        DevId,        // value: the new ID
        MacMode,      // value 1 fixed, 0 random
        DevType,      // value 1 encoder, 2 decoder, 3 codec
        NetParam,     // newIp, netmask, gateway, serverIp
        Dhcp,         // value 1 DHCP, 0 fixed address
        NodeType,     // value 0 KVM node, 1 encoder, 2 decoder
        UserInfo,     // info
        SetMac,       // JSON {"cmd":"setmac","mac":mac} to UDP 6004
        JsonReset,    // JSON {"cmd":"reset"} to UDP 6004
        Reboot,
        ResetDevice,
        ResetFactory,
        Select,       // value
        GetUserInfo,  // value nonzero: by broadcast (group targets only)
    };

    Kind kind = Reboot;
    DeviceTarget target;
    int value = 0;
    QString newIp;
    QString netmask;
    QString gateway;
    QString serverIp;
    QString mac;
    UserDefInfo info;
    // A pause the device needs between this request and the one before.
    int delayBeforeMs = 0;
};
