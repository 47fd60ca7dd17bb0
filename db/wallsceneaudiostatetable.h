#pragma once

#include <QStringList>
#include <QVector>

#include "db/audiostateinfo.h"

namespace SQLiteDB {

// "dp_wall_scene_audiostate": the audio states saved with the wall scenes.
class WallSceneAudioStateTable
{
public:
    // The scene's audio states with their sources' multicast addresses;
    // appended. 0 at least one; 8 none or prepare failure; 1.
    int getList(int sceneId, int wallId, QVector<AudioStateInfo> &list);
    // Stores one saved audio state (received from a peer). 0; 4; 7; 1.
    int insertOne(const AudioStateInfo *info);
    // Whether a saved audio state uses one of the sources.
    bool checkSourceWindows(const QStringList &sourceIds);
};

} // namespace SQLiteDB
