#pragma once

#include <cstdint>

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

#include "panel/commands/cmdmessagenode.h"

// One raw command of a multi-command button.
struct MoreCmdItem
{
    int32_t protocol = CmdMessageNode::Udp;
    int32_t port = 0;
    int32_t pause = 0; // milliseconds after the command
    int32_t reserved = 0;
    QString ip;
    QByteArray data; // sent as it is
};

Q_DECLARE_METATYPE(MoreCmdItem)

// The one command list of a click: the items with data, a positive port and a
// dotted IPv4 address, in order (their protocol is passed on as it is; the
// sender drops what it cannot send).
QVector<CmdMessageNode> moreCmdItemsToList(const QVector<MoreCmdItem> &items);
