#pragma once

#include <QStringList>
#include <QVector>

#include "db/audiostateinfo.h"

namespace SQLiteDB {

// "dp_matrix_scene_audiostate": the audio states saved with the matrix
// scenes, one per output.
class MatrixSceneAudioStateTable
{
public:
    // The scene's saved states of the output (the address names the
    // matrix); appended. 0 at least one; 8 none or prepare failure; 7; 1.
    int getList(int sceneId, const char *ip, QVector<AudioStateInfo> &list);
    // Stores one saved audio state (received from a peer). 0; 4; 7; 1.
    int insertOne(const AudioStateInfo *info);
    bool checkSourceWindows(const QStringList &sourceIds);
};

} // namespace SQLiteDB
