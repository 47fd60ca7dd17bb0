#pragma once

#include <QStringList>
#include <QVector>

#include "db/scenewindowinfo.h"

namespace SQLiteDB {

// "dp_wall_scene_window": the windows saved with the wall scenes.
class WallSceneWindowTable
{
public:
    // The scene's windows, lowest level first, with their sources' multicast
    // addresses; appended. 0; 8 prepare failure; 1.
    int getSceneWindows(int wallId, int sceneId, QVector<SceneWindowInfo> &list);
    // Stores one saved window (received from a peer). 0; 4; 7; 1.
    int insertSceneWindow(const SceneWindowInfo *info);
    // Whether a saved window shows one of the sources.
    bool checkSourceWindows(const QStringList &sourceIds);
};

} // namespace SQLiteDB
