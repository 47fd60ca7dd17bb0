#pragma once

#include "db/audiostateinfo.h"

struct sqlite3;

namespace SQLiteDB {

// "dp_matrix_layout_audiostate": which window of a matrix output's preset
// layout is heard, keyed by matrix and output address. The preset-layout
// editor changes only these rows, never the live "dp_matrix_audiostate".
// An output gets its row on the first write, so a layout edited before any
// row was made still keeps its audio.
class MatrixLayoutAudioStateTable
{
public:
    // 0 with the record filled (source multicast address and name from
    // "dp_source", valid 1); 8 no row or prepare failure; 7 null argument; 1.
    int getOne(int matrixId, const char *ip, AudioStateInfo *info);
    // Each writes the output's row, making it first when missing:
    // 0; 6 the write failed; 7 null or invalid record; 1.
    int updateMute(const AudioStateInfo *info);
    int updateVolume(const AudioStateInfo *info);
    int updateStatus(const AudioStateInfo *info); // win_id, status, source, stream server
    // On an open handle: whether the output has a layout audio state.
    static bool checkDataExist(sqlite3 *db, int matrixId, const char *ip);
};

} // namespace SQLiteDB
