/*
 * Starts from the struct's defaults and lets the switch override them by node_type, so an unlisted
 * type keeps 2 x 1080p60 with overlap, open modes and labels off.
 */
#include "walleditor/wallnodeprofile.h"

WallNodeProfile WallNodeProfile::forNodeType(int nodeType)
{
    WallNodeProfile p;
    switch (nodeType) {
    case 53:
        p.nodeCapacity = 2 * k1080p60;
        p.allowOverlap = true;
        p.keepsOpenModes = true;
        p.drawsLabels = true;
        break;
    case 57:
        p.nodeCapacity = 4 * k1080p60;
        p.allowOverlap = true;
        p.keepsOpenModes = true;
        p.drawsLabels = true;
        break;
    case 4:
        p.nodeCapacity = 8 * k1080p60;
        p.allowOverlap = true;
        p.keepsOpenModes = true;
        p.drawsLabels = true;
        break;
    case 56:
        // Half the default capacity; the flags stay false.
        p.nodeCapacity = k1080p60;
        break;
    default:
        break;
    }
    return p;
}
