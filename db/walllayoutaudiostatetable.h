#pragma once

#include "db/audiostateinfo.h"

namespace SQLiteDB {

// "dp_wall_layout_audiostate": which window of a wall's preset layout is
// heard. The wall's creation gives it its row; the preset-layout editor
// changes only this row, never the live "dp_wall_audiostate".
class WallLayoutAudioStateTable
{
public:
    // 0 with the record filled (source multicast address and name from
    // "dp_source", valid 1); 8 no row or prepare failure; 7 null record; 1.
    int getOne(int wallId, AudioStateInfo *info);
    // Each updates the wall's row with the record's values; a missing state
    // is not created. 0; 6 no row or the update failed; 7; 1.
    int updateStatus(const AudioStateInfo *info); // win_id, status, source, stream server
    int updateVolume(const AudioStateInfo *info);
    int updateMute(const AudioStateInfo *info);
};

} // namespace SQLiteDB
