/*
 * Reads and writes the fixed text fields of a command through the shared feedback text helpers.
 */
#include "panel/feedback/midctrlcmd.h"

#include "app/feedbacktext.h"

QString MidCtrlCmd::nameText() const
{
    return feedBackText(name, sizeof name);
}

QString MidCtrlCmd::dataText() const
{
    return feedBackText(data, sizeof data);
}

void MidCtrlCmd::setName(const QString &text)
{
    storeFeedBackText(name, sizeof name, text);
}

bool MidCtrlCmd::setData(const QString &text)
{
    // One byte is kept for the terminating zero, so at most 1023 bytes of UTF-8 fit.
    if (text.toUtf8().size() > int(sizeof data) - 1)
        return false;
    storeFeedBackText(data, sizeof data, text);
    return true;
}
