/*
 * Moves text in and out of a command's fixed-size fields and registers the command types with Qt.
 */
#include "panel/commands/cmdmessagenode.h"

#include <cstring>

#include "app/valuehelpers.h"

namespace {
QString fieldText(const char *field, std::size_t size)
{
    // Bounded by the field size, so a field without a zero byte is not read past its end.
    return QString::fromUtf8(field, int(strnlen(field, size)));
}

void copyField(char *field, std::size_t size, const QByteArray &text)
{
    std::memset(field, 0, size);
    copyStringN(field, size, text.constData());
}
} // namespace

QString CmdMessageNode::ipText() const
{
    return fieldText(ip, sizeof ip);
}

QString CmdMessageNode::httpUrlText() const
{
    return fieldText(httpUrl, sizeof httpUrl);
}

void CmdMessageNode::setIp(const QByteArray &text)
{
    copyField(ip, sizeof ip, text);
}

void CmdMessageNode::setHttpUrl(const QByteArray &text)
{
    copyField(httpUrl, sizeof httpUrl, text);
}

void registerCmdMessageTypes()
{
    // A static local is initialised once, even when several threads arrive together.
    static const bool registered = [] {
        qRegisterMetaType<CmdMessageNode>("CmdMessageNode");
        qRegisterMetaType<CmdMessageList>("CmdMessageList");
        // Queued connections look types up by name, so the spelled-out form of the alias is
        // registered as well.
        qRegisterMetaType<CmdMessageList>("QVector<CmdMessageNode>");
        return true;
    }();
    Q_UNUSED(registered);
}
