#pragma once

#include <QtGlobal>

// What a wall's decoder model (WallInfo node_type) can do for the canvas:
// the pixel rate one node decodes and whether windows may overlap. Models
// that cannot overlay windows also cannot open freely or overlay, whatever
// the wall stores.
struct WallNodeProfile
{
    // One 1920 x 1080 picture at 60 frames per second.
    static constexpr qint64 k1080p60 = 1920LL * 1080 * 60;

    qint64 nodeCapacity = 2 * k1080p60;
    bool checkCapacity = true;
    bool allowOverlap = false;
    // false: the wall's free-open and overlay modes are read as 0.
    bool keepsOpenModes = false;
    // The model draws text labels (the grid layout's marks) over the picture.
    bool drawsLabels = false;

    static WallNodeProfile forNodeType(int nodeType);
};
