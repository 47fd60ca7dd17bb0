#include "walleditor/kvmicons.h"

#include <QtGlobal>

#include "wallnodes/wallnodesicons.h"

// Outside any namespace, as the resource macro requires.
static void initKvmIconsResource()
{
    Q_INIT_RESOURCE(kvmicons);
}

void initKvmIcons()
{
    static const bool done = (initKvmIconsResource(), true);
    Q_UNUSED(done)
    // The close picture is the wall widgets' own.
    initWallNodesIcons();
}
