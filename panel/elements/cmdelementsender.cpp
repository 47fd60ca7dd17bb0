/*
 * Passes command lists to the process-wide client, or to a replacement function kept in a static
 * local, which is looked up again at each send.
 */
#include "panel/elements/cmdelementsender.h"

#include "panel/commands/cmdmessageclient.h"

namespace {

CmdElementSender::Sink &sink()
{
    static CmdElementSender::Sink s;
    return s;
}

} // namespace

void CmdElementSender::send(const CmdMessageList &list)
{
    if (list.isEmpty())
        return;
    if (sink())
        sink()(list);
    else
        CmdMessageClient::getInstance()->addCmdList(list);
}

void CmdElementSender::setSink(Sink sink)
{
    ::sink() = std::move(sink);
}
