#pragma once

#include <QStringList>

#include "db/audiostateinfo.h"

struct sqlite3;

namespace SQLiteDB {

// "dp_wall_audiostate": which window's source each wall's audio output plays.
// Rows are addressed by wall, so an update applies to every row of the wall.
class WallAudioStateTable
{
public:
    // 0 with the record filled (source multicast address and name from
    // "dp_source", valid 1); 8 no row or prepare failure; 7 null record; 1.
    int getOne(int wallId, AudioStateInfo *info);
    // Each updates the wall's rows with the record's values; a missing state
    // is not created. 0; 6 no row or the update failed; 7; 1.
    int updateOne(const AudioStateInfo *info);   // win_id, volume, mute, delay, status, source, stream server
    int updateStatus(const AudioStateInfo *info); // win_id, status, source, stream server
    int updateVolume(const AudioStateInfo *info);
    int updateMute(const AudioStateInfo *info);
    // Whether a playing audio state uses one of the sources.
    bool checkSourceWindows(const QStringList &sourceIds);
    // On an open handle: whether the wall has an audio state.
    static bool checkDataExist(sqlite3 *db, int wallId);
};

} // namespace SQLiteDB
