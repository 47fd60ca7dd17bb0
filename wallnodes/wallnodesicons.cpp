#include "wallnodes/wallnodesicons.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initWallNodesIconsResource()
{
    Q_INIT_RESOURCE(wallnodesicons);
}

void initWallNodesIcons()
{
    static const bool done = (initWallNodesIconsResource(), true);
    Q_UNUSED(done)
}
