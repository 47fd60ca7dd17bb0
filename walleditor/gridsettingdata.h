/*
 * Holds one layout as a flat record that is zero until filled and can travel in a QVariant.
 */
#pragma once

#include <QMetaType>

#include <cstdint>

// One split-layout template as stored in "dp_grid".
struct GridSettingData
{
    int32_t id = 0;
    char name[128] = {};
    int32_t grid_standard = 0;
    int32_t grid_mode = 0;
    int32_t grid_row = 0;
    int32_t grid_col = 0;
    int32_t grid_tw = 0;
    int32_t grid_th = 0;
    int32_t wall_type = 0;
    int32_t sort = 0;
};
// Nine 4-byte integers and the 128-byte name make 164, without padding.
static_assert(sizeof(GridSettingData) == 164, "GridSettingData is copied whole");
Q_DECLARE_METATYPE(GridSettingData)
