#pragma once

#include <QString>
#include <QVector>

#include "panel/commands/cmdmessagenode.h"

class QStringList;

// The list arithmetic of the command elements, free of widgets.
namespace CmdElementLists {

// The entries a slider can send: data, a positive port and a valid dotted
// IPv4 address; the indexes of a slider count these only.
CmdMessageList sendableEntries(const CmdMessageList &list);

// The lists one value change of a slider queues, each queued on its own.
// Absolute mode (0): the one entry of index value - minimum, if there is one.
// Relative mode: change / step steps (truncated), entry 0 once per step up,
// entry 1 once per step down. A step of 0 counts as 1.
QVector<CmdMessageList> sliderLists(int mode, int value, int change, int minimum, int step,
                                    const CmdMessageList &entries);

// The list sent to a related device: every entry addressed to ip (port,
// protocol, data and pause as read); empty for an empty ip.
CmdMessageList retargeted(const CmdMessageList &list, const QString &ip);

// The commands of one matrix output: each entry with "{IN}" and then "{OUT}"
// filled in, its text converted as its data type says (0: strict
// hexadecimal, otherwise UTF-8). Entries that give no bytes, or whose
// hexadecimal text does not convert, are left out; their positions are
// appended to *rejected when given.
CmdMessageList matrixCommands(const CmdMessageList &onList, const QString &in, const QString &out,
                              QVector<int> *rejected = nullptr);

} // namespace CmdElementLists
