#pragma once

#include <functional>

#include "panel/commands/cmdmessagenode.h"

// Where the command elements of a page hand their lists: the process-wide
// sender thread, unless a sink is put in its place (tests record the lists,
// in the order the elements queued them).
class CmdElementSender
{
public:
    using Sink = std::function<void(const CmdMessageList &list)>;

    // Queues a copy of the list; an empty list is not queued.
    static void send(const CmdMessageList &list);
    // Null restores the sender thread.
    static void setSink(Sink sink);
};
