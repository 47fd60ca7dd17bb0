#include "client/shellicons.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initShellIconsResource()
{
    Q_INIT_RESOURCE(shellicons);
}

void initShellIcons()
{
    static const bool done = (initShellIconsResource(), true);
    Q_UNUSED(done)
}
