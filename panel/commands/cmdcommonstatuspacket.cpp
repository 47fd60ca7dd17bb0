/*
 * Checks a button's values and builds the packet in a local, which is copied out only when
 * complete.
 */
#include "panel/commands/cmdcommonstatuspacket.h"

#include <cstring>

bool CmdCommonStatusPacket::pack(int headerValue, const QString &name, int id, int itemParam,
                                 const QVector<QByteArray> &list, CmdCommonStatusPacket *packet)
{
    const QByteArray nameBytes = name.toUtf8();
    // The limit counts UTF-8 bytes, not characters: ten three-byte Chinese characters (30 bytes)
    // fit, eleven (33) are refused.
    if (nameBytes.isEmpty() || nameBytes.size() > kNameSize || id < 1 || list.isEmpty())
        return false;
    CmdCommonStatusPacket out;
    out.headerValue = headerValue;
    out.id = id;
    std::memcpy(out.name, nameBytes.constData(), std::size_t(nameBytes.size()));
    out.count = int32_t(list.size());
    out.items.reserve(list.size());
    for (const QByteArray &bytes : list)
        out.items.append(CmdCommonStatusItem{int32_t(bytes.size()), itemParam, bytes});
    *packet = out;
    return true;
}
