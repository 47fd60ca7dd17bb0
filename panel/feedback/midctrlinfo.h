#pragma once

#include <cstdint>

#include <QString>
#include <QVector>

#include "panel/feedback/midctrlcmd.h"

// One central-control feedback definition: the box (address, port, UDP or
// TCP) and its queries, in file order.
struct MidCtrlInfo
{
    static constexpr int kNameSize = 64;
    static constexpr int kIpSize = 20;
    // protocol of a box asked by UDP; any other value asks by TCP.
    static constexpr int kUdp = 0;

    int32_t uuid = 0;
    char name[kNameSize] = {};
    int32_t protocol = 0;
    char ip[kIpSize] = {};
    int32_t port = 0;
    QVector<MidCtrlCmd> cmds;

    QString nameText() const;
    QString ipText() const;
    void setName(const QString &text);
    void setIp(const QString &text);
    // The first command with this uuid, or null.
    const MidCtrlCmd *findCmd(int cmdUuid) const;
};
