/*
 * Works out which command entries go out for a plain list, a slider move or a matrix route. Lists
 * come in by const reference and new ones are returned, so a caller's stored commands,
 * placeholders included, can be used again for the next request.
 */
#include "panel/elements/cmdelementlists.h"

#include "app/hexhelpers.h"
#include "app/iphelpers.h"

namespace CmdElementLists {

CmdMessageList sendableEntries(const CmdMessageList &list)
{
    CmdMessageList kept;
    for (const CmdMessageNode &node : list) {
        if (!node.data.isEmpty() && node.port > 0 && isValidIp(node.ipText()))
            kept.append(node);
    }
    return kept;
}

QVector<CmdMessageList> sliderLists(int mode, int value, int change, int minimum, int step,
                                    const CmdMessageList &entries)
{
    QVector<CmdMessageList> lists;
    if (mode == 0) {
        // Widened to 64 bits so that the subtraction cannot overflow. With minimum 10 and three
        // entries, value 12 picks entry 2, while 9 and 13 give no list.
        const qint64 index = qint64(value) - minimum;
        if (index >= 0 && index < entries.size())
            lists.append(CmdMessageList{entries.at(int(index))});
        return lists;
    }
    // The division cuts towards zero: a change of -7 with step 3 is -2 steps, giving two lists
    // that each hold entry 1, and a change of 2 gives none.
    const int steps = change / (step == 0 ? 1 : step);
    if (steps > 0 && !entries.isEmpty()) {
        for (int i = 0; i < steps; ++i)
            lists.append(CmdMessageList{entries.at(0)});
    } else if (steps < 0 && entries.size() >= 2) {
        for (int i = 0; i < -steps; ++i)
            lists.append(CmdMessageList{entries.at(1)});
    }
    return lists;
}

CmdMessageList retargeted(const CmdMessageList &list, const QString &ip)
{
    // Without an address nothing is returned, so the entries do not go to their old targets
    // instead.
    if (ip.isEmpty())
        return CmdMessageList();
    CmdMessageList copy = list;
    for (CmdMessageNode &node : copy)
        node.setIp(ip.toUtf8());
    return copy;
}

CmdMessageList matrixCommands(const CmdMessageList &onList, const QString &in, const QString &out,
                              QVector<int> *rejected)
{
    CmdMessageList commands;
    for (int i = 0; i < onList.size(); ++i) {
        CmdMessageNode node = onList.at(i);
        QString text = QString::fromUtf8(node.data);
        // Placeholders are filled before the conversion, so for data type 0 they must be given as
        // hex text: with in "05", "A1{IN}" becomes "A105" and is then converted.
        text.replace(QLatin1String("{IN}"), in);
        text.replace(QLatin1String("{OUT}"), out);
        QByteArray bytes;
        if (node.dataType != 0)
            bytes = text.toUtf8();
        else
            bytes = hexStringToByteArray(text.trimmed());
        if (bytes.isEmpty()) {
            // The index counts in onList, not in the result, so a caller can name the entry that
            // was left out; rejected may be null.
            if (rejected)
                rejected->append(i);
            continue;
        }
        node.data = bytes;
        // Replacing and converting can change the size, so the length copied from the stored entry
        // no longer holds.
        node.dataLen = bytes.size();
        commands.append(node);
    }
    return commands;
}

} // namespace CmdElementLists
