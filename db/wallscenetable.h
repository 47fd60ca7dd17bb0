#pragma once

#include <cstddef>

#include <QVector>

#include "db/scenecalltargets.h"
#include "db/sceneinfo.h"
#include "db/syncedscenestep.h"

namespace SQLiteDB {

// "dp_wall_scene": the saved states of the walls, and the save and recall
// that move windows and audio states between the live and the scene tables.
// Scenes are stored and listed for user 0.
class WallSceneTable
{
public:
    // Saves the wall's live windows (with `withAudio` also its audio states)
    // as scene `sceneId`. All or nothing: 0; 4 wall missing, id or name taken
    // on the wall, or a copy failed; 7 null name; 1.
    int Create_Scene(int wallId, int sceneId, const char *name, int withAudio);
    // Replaces the user's windows of the wall by the user's saved ones and
    // writes each saved audio state over the live one of its output address.
    // All or nothing: 0; 8 no such scene of the user; 4 a step failed; 1.
    int Call_Scene(int wallId, int sceneId, int userId);
    // The same recall, and in its transaction whom to announce it to. When
    // the wall does not exist nothing is recalled or read and 8 is returned
    // with targets.ownerFound false.
    int Call_Scene(int wallId, int sceneId, int userId, SceneCallTargets &targets);
    // Stores a scene row received from a peer. 0; 4 wall missing or a write
    // failed; 7 null name; 1.
    int Sync_Scene(int wallId, int sceneId, const char *name);
    // A peer's "savescene": the scene deleted and saved again from the live
    // state in one transaction; on any failure the old scene stays. 0; 4; 7; 1.
    int Replace_Scene(int wallId, int sceneId, const char *name, int withAudio);
    // A peer's scene push, kept until its last frame, stored in one
    // transaction. 0; 4 (nothing changed); 1.
    int Store_Synced_Scenes(int wallId, const QVector<SyncedSceneStep> &steps);
    // Deletes the user's scene with its saved windows and audio states, or
    // every scene of the wall; all or nothing. 0; 5; 1.
    int Delete_Scene(int wallId, int sceneId, int userId);
    int Clear_Wall_Scenes(int wallId);
    // 0 exists; 8 absent or prepare failure; 1.
    int CheckSceneExist(int wallId, int sceneId);
    // Empties the list, then the wall's scenes by sort and id. 0; 8; 1.
    int Get_SceneInfo(int wallId, QVector<SceneInfo> &list);
    // Copies the name into the buffer (at most size - 1 bytes); unchanged
    // when there is no such scene. 0; 8 prepare failure; 7; 1.
    int Get_SceneName(int wallId, int sceneId, char *name, std::size_t size);
    // 0; 3 failed; 7 null name; 1.
    int Modify_Scene_Name(int wallId, int sceneId, const char *name);
    // 0; 3 failed; 1.
    int Modify_Scene_Sort(int wallId, int sceneId, int sort);
};

} // namespace SQLiteDB
