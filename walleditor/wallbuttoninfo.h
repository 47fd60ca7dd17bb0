#pragma once

#include <cstdint>

// One entry of the wall selection strip: a splicing wall (type 1) or a
// matrix (type 0) of the place, with its display order and name.
struct WallButtonInfo
{
    int32_t id = 0;
    int32_t place_id = 0; // 0 for a splicing wall
    int32_t type = 0;
    int32_t sort = 0;
    char name[64] = {}; // UTF-8, at most 63 bytes, cut between characters
};
