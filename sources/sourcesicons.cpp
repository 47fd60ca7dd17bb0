#include "sources/sourcesicons.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initSourcesIconsResource()
{
    Q_INIT_RESOURCE(sourcesicons);
}

void initSourcesIcons()
{
    static const bool done = (initSourcesIconsResource(), true);
    Q_UNUSED(done)
}
