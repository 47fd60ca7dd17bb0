/*
 * Applies the shared SceneRows operations to the wall tables, which kTables describes: the live
 * windows and audio states on one side and their saved copies on the other. Nearly all methods
 * only forward their arguments. The exception is the longer Call_Scene, which also collects the
 * addresses of the wall's nodes through a callback on the handle it is given.
 */
#include "db/wallscenetable.h"

#include "db/ownerrows.h"
#include "db/scenerows.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Filled by position, so the order must follow SceneRows::Tables: live and saved tables take
// turns, then come the window columns and the two insert statements.
const SceneRows::Tables kTables = {
    "SQLiteDB::WallSceneTable",
    "dp_wall",
    "dp_wall_scene",
    "dp_wall_window",
    "dp_wall_scene_window",
    "dp_wall_audiostate",
    "dp_wall_scene_audiostate",
    "`id`, `wall_id`, `user_id`, `left`, `top`, `width`, `height`, `input_id`, `level`, `source_id`, "
    "`source_type`, `media_url`, `sub_media_url`, `stream_type`, `has_audio`, `protocol`, `b_server`, `server_ip`",
    SceneRows::kWallSceneWindowInsert,
    SceneRows::kWallSceneAudioInsert,
};

} // namespace

// Any nonzero `withAudio` counts as true.
int WallSceneTable::Create_Scene(int wallId, int sceneId, const char *name, int withAudio)
{
    return SceneRows::create(kTables, wallId, sceneId, name, withAudio != 0);
}

int WallSceneTable::Call_Scene(int wallId, int sceneId, int userId)
{
    return SceneRows::call(kTables, wallId, sceneId, userId);
}

// Appends to `targets` without clearing it first, so the caller should pass a fresh one. The
// callback holds references to the arguments, which stay valid as it is passed straight to a call
// made here.
int WallSceneTable::Call_Scene(int wallId, int sceneId, int userId, SceneCallTargets &targets)
{
    static const char *const kOp = "SQLiteDB::WallSceneTable::Call_Scene";
    return SceneRows::call(kTables, wallId, sceneId, userId, [&](sqlite3 *db) {
        // A missing wall ends the callback with false before `ownerFound` is set and before any
        // address is read.
        if (!OwnerRows::exists(db, "dp_wall", wallId, kOp))
            return false;
        targets.ownerFound = true;
        SqlStatement cells(db, "SELECT `ip` FROM `dp_wall_node` WHERE `wall_id` = ?1 ORDER BY `row` asc, `col` asc",
                           DB_SITE(kOp));
        cells.bind(1, wallId);
        // There is no filter on empty addresses, so a wall with 4 cells of which 1 is unbound
        // gives 4 entries, one of them empty, in grid order.
        while (cells.next())
            targets.nodes.append(cells.columnBytes(0));
        // Audio nodes go to a list of their own, and this query sets no order.
        SqlStatement audio(db, "SELECT `ip` FROM `dp_wall_audio_node` WHERE `wall_id` = ?1", DB_SITE(kOp));
        audio.bind(1, wallId);
        while (audio.next())
            targets.audioNodes.append(audio.columnBytes(0));
        return true;
    });
}

int WallSceneTable::Sync_Scene(int wallId, int sceneId, const char *name)
{
    return SceneRows::sync(kTables, wallId, sceneId, name);
}

int WallSceneTable::Replace_Scene(int wallId, int sceneId, const char *name, int withAudio)
{
    return SceneRows::replace(kTables, wallId, sceneId, name, withAudio != 0);
}

int WallSceneTable::Store_Synced_Scenes(int wallId, const QVector<SyncedSceneStep> &steps)
{
    return SceneRows::storeSynced(kTables, wallId, steps);
}

int WallSceneTable::Delete_Scene(int wallId, int sceneId, int userId)
{
    return SceneRows::remove(kTables, wallId, sceneId, userId);
}

int WallSceneTable::Clear_Wall_Scenes(int wallId)
{
    return SceneRows::clear(kTables, wallId);
}

int WallSceneTable::CheckSceneExist(int wallId, int sceneId)
{
    return SceneRows::checkExist(kTables, wallId, sceneId);
}

int WallSceneTable::Get_SceneInfo(int wallId, QVector<SceneInfo> &list)
{
    return SceneRows::getInfo(kTables, wallId, list);
}

int WallSceneTable::Get_SceneName(int wallId, int sceneId, char *name, std::size_t size)
{
    return SceneRows::getName(kTables, wallId, sceneId, name, size);
}

int WallSceneTable::Modify_Scene_Name(int wallId, int sceneId, const char *name)
{
    return SceneRows::modifyName(kTables, wallId, sceneId, name);
}

int WallSceneTable::Modify_Scene_Sort(int wallId, int sceneId, int sort)
{
    return SceneRows::modifySort(kTables, wallId, sceneId, sort);
}

} // namespace SQLiteDB
