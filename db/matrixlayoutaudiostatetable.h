#pragma once

#include "db/audiostateinfo.h"

struct sqlite3;

namespace SQLiteDB {

// The audio state of matrix outputs as the preset-layout editor changes it.
// It works on the live table "dp_matrix_audiostate" (the layout table has no
// rows of its own), without the stream-server columns.
class MatrixLayoutAudioStateTable
{
public:
    // 0 with the record filled (valid 0; stream-server fields and multicast
    // address untouched); 8 none or prepare failure; 7; 1.
    int getOne(int matrixId, const char *ip, AudioStateInfo *info);
    // As MatrixAudioStateTable; updateStatus writes window, status and source.
    int updateMute(const AudioStateInfo *info);
    int updateVolume(const AudioStateInfo *info);
    int updateStatus(const AudioStateInfo *info);
    static bool checkDataExist(sqlite3 *db, int matrixId, const char *ip);
};

} // namespace SQLiteDB
