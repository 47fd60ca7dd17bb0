#pragma once

#include <cstddef>

#include <QVector>

#include "db/scenecalltargets.h"
#include "db/sceneinfo.h"
#include "db/syncedscenestep.h"

namespace SQLiteDB {

// "dp_matrix_scene": the saved pictures of the matrices (the windows of all
// outputs and each output's audio state), with save and recall. Stored and
// listed for user 0.
class MatrixSceneTable
{
public:
    // Saves the matrix's live windows (with `withAudio` its audio states) as
    // scene `sceneId`. All or nothing: 0; 4 matrix missing, id or name taken,
    // or a write failed; 7 null name; 1.
    int Create_Scene(int matrixId, int sceneId, const char *name, int withAudio);
    // Replaces the user's windows of the matrix (on every output) by the
    // user's saved ones and writes each saved audio state over the live one of
    // its output. All or nothing: 0; 8 no such scene; 4 a step failed; 1.
    int Call_Scene(int matrixId, int sceneId, int userId);
    // The same recall, and in its transaction whom to announce it to. When
    // the matrix does not exist nothing is recalled or read and 8 is returned
    // with targets.ownerFound false.
    int Call_Scene(int matrixId, int sceneId, int userId, SceneCallTargets &targets);
    // Stores a scene row received from a peer. 0; 4; 7; 1.
    int Sync_Scene(int matrixId, int sceneId, const char *name);
    // A peer's "savescene": the scene deleted and saved again from the live
    // state in one transaction; on any failure the old scene stays. 0; 4; 7; 1.
    int Replace_Scene(int matrixId, int sceneId, const char *name, int withAudio);
    // A peer's scene push, kept until its last frame, stored in one
    // transaction. 0; 4 (nothing changed); 1.
    int Store_Synced_Scenes(int matrixId, const QVector<SyncedSceneStep> &steps);
    // Deletes the user's scene with its saved windows and audio states, or
    // every scene of the matrix; all or nothing. 0; 5; 1.
    int Delete_Scene(int matrixId, int sceneId, int userId);
    int Clear_Wall_Scenes(int matrixId);
    // Empties the list, then the scenes by sort and id. 0; 8; 1.
    int Get_SceneInfo(int matrixId, QVector<SceneInfo> &list);
    // Copies the name (at most size - 1 bytes); unchanged when there is no
    // such scene. 0; 8; 7; 1.
    int Get_SceneName(int matrixId, int sceneId, char *name, std::size_t size);
    // 0 exists; 8 absent or prepare failure; 1.
    int CheckSceneExist(int matrixId, int sceneId);
    // 0; 3 failed; 7 null name; 1.
    int Modify_Scene_Name(int matrixId, int sceneId, const char *name);
    int Modify_Scene_Sort(int matrixId, int sceneId, int sort);
};

} // namespace SQLiteDB
