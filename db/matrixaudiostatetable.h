#pragma once

#include <QStringList>

#include "db/audiostateinfo.h"

struct sqlite3;

namespace SQLiteDB {

// "dp_matrix_audiostate": the live audio state of each matrix output, keyed
// by matrix and output address.
class MatrixAudioStateTable
{
public:
    // 0 with the record filled (source multicast address from "dp_source";
    // valid 0); 8 none or prepare failure; 7 null argument; 1.
    int getOne(int matrixId, const char *ip, AudioStateInfo *info);
    // Each updates the row of the record's matrix and address; a missing row
    // is not created. 0; 6 no row or the update failed; 7; 1.
    int updateMute(const AudioStateInfo *info);
    int updateVolume(const AudioStateInfo *info);
    int updateStatus(const AudioStateInfo *info);
    int updateOne(const AudioStateInfo *info);
    // Whether some output plays audio of one of the sources.
    bool checkSourceWindows(const QStringList &sourceIds);
    // On an open handle: whether the output has an audio state.
    static bool checkDataExist(sqlite3 *db, int matrixId, const char *ip);
};

} // namespace SQLiteDB
