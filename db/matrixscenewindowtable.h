#pragma once

#include <QStringList>
#include <QVector>

#include "db/scenewindowinfo.h"

namespace SQLiteDB {

// "dp_matrix_scene_window": the windows saved with the matrix scenes, each
// with its output address.
class MatrixSceneWindowTable
{
public:
    // The scene's windows (of every output, or of one), lowest level first,
    // with their sources' multicast addresses; appended. 0; 8 prepare
    // failure; 7 null ip; 1.
    int getSceneWindows(int matrixId, int sceneId, QVector<SceneWindowInfo> &list);
    int getSceneWindows(int matrixId, int sceneId, const char *ip, QVector<SceneWindowInfo> &list);
    // Stores one saved window (received from a peer). 0; 4; 7; 1.
    int insertSceneWindow(const SceneWindowInfo *info);
    bool checkSourceWindows(const QStringList &sourceIds);
};

} // namespace SQLiteDB
