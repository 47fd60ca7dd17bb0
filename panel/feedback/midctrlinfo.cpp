/*
 * Gives text access to the fixed fields of a definition and searches its commands by uuid.
 */
#include "panel/feedback/midctrlinfo.h"

#include "app/feedbacktext.h"

QString MidCtrlInfo::nameText() const
{
    return feedBackText(name, sizeof name);
}

QString MidCtrlInfo::ipText() const
{
    return feedBackText(ip, sizeof ip);
}

void MidCtrlInfo::setName(const QString &text)
{
    storeFeedBackText(name, sizeof name, text);
}

void MidCtrlInfo::setIp(const QString &text)
{
    storeFeedBackText(ip, sizeof ip, text);
}

// The result points into cmds, so it must not be used after that vector changes or is destroyed.
const MidCtrlCmd *MidCtrlInfo::findCmd(int cmdUuid) const
{
    for (const MidCtrlCmd &cmd : cmds) {
        if (cmd.uuid == cmdUuid)
            return &cmd;
    }
    return nullptr;
}
