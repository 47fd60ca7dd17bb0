#pragma once

#include <QMetaType>

#include <cstdint>

// One grid layout (a row of "dp_grid"): how it divides a wall into cells.
// It travels with its cell rectangles (QVector<QRect>) and its marks
// (QVector<MarkInfo>), both in the layout's own space grid_tw x grid_th.
// The signals on that path pass the two lists by non-const reference, so
// every connection on it is direct (same thread) and receivers copy what
// they keep.
struct GridSettingData
{
    int32_t id = 0;              // 0 for a layout made on the fly
    char name[128] = {};         // UTF-8, at most 127 bytes
    int32_t grid_standard = 0;   // 1: grid_row x grid_col equal cells; 0: the rectangles are the cells
    int32_t grid_mode = 0;       // 1: every screen is divided; 0: the whole wall is
    int32_t grid_row = 0;
    int32_t grid_col = 0;
    int32_t grid_tw = 0;         // below 1: 1920 on the canvas, 3840 in the layout editor
    int32_t grid_th = 0;         // below 1: 1080 on the canvas, 2160 in the layout editor
    int32_t wall_type = 0;       // 0 any wall; 1 matrices only; 2 splicing walls only
    int32_t sort = 0;
};
static_assert(sizeof(GridSettingData) == 164, "GridSettingData is copied whole");
Q_DECLARE_METATYPE(GridSettingData)
