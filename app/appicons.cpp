#include "app/appicons.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initAppIconsResource()
{
    Q_INIT_RESOURCE(appicons);
}

void initAppIcons()
{
    static const bool done = (initAppIconsResource(), true);
    Q_UNUSED(done)
}
