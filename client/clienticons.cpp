#include "client/clienticons.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initClientIconsResource()
{
    Q_INIT_RESOURCE(clienticons);
}

void initClientIcons()
{
    static const bool done = (initClientIconsResource(), true);
    Q_UNUSED(done)
}
