/*
 * Filters raw items and copies the accepted ones, in order, into nodes for the sender.
 */
#include "panel/commands/morecmditem.h"

#include "app/iphelpers.h"

QVector<CmdMessageNode> moreCmdItemsToList(const QVector<MoreCmdItem> &items)
{
    QVector<CmdMessageNode> list;
    for (const MoreCmdItem &item : items) {
        // An item that fails one test is dropped alone and the rest still go, so the result may be
        // shorter than the input, or empty.
        if (item.data.isEmpty() || item.port <= 0 || item.ip.isEmpty() || !isValidIp(item.ip))
            continue;
        CmdMessageNode node;
        node.protocol = item.protocol;
        node.port = item.port;
        node.pauseMs = item.pause;
        node.setIp(item.ip.toLatin1());
        node.data = item.data;
        node.dataLen = int32_t(item.data.size());
        list.append(node);
    }
    return list;
}
