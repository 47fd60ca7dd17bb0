/*
 * Reads, stores and searches the windows saved with wall scenes by handing table names, SQL and
 * parameters to shared row helpers, so statements and transactions are not handled here.
 */
#include "db/wallscenewindowtable.h"

#include "db/scenerows.h"
#include "db/sourceuse.h"

namespace SQLiteDB {

int WallSceneWindowTable::getSceneWindows(int wallId, int sceneId, QVector<SceneWindowInfo> &list)
{
    // The left join keeps a saved window whose source has no row in dp_source; its multicast
    // address is then NULL in the result. An inner join would drop such windows from the scene.
    return SceneRows::readWindows(
        "SQLiteDB::WallSceneWindowTable::getSceneWindows",
        "SELECT a.`id`, a.`wall_id`, a.`scene_id`, a.`user_id`, a.`left`, a.`top`, a.`width`, a.`height`, "
        "a.`input_id`, a.`level`, a.`source_id`, a.`source_type`, a.`media_url`, a.`sub_media_url`, "
        "a.`stream_type`, a.`has_audio`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip` FROM "
        "`dp_wall_scene_window` as a left join `dp_source` as b on a.`source_id` = b.`id` WHERE a.`wall_id` = ?1 "
        "AND a.`scene_id` = ?2 ORDER BY a.`level` ASC",
        list, wallId, sceneId);
}

int WallSceneWindowTable::insertSceneWindow(const SceneWindowInfo *info)
{
    return SceneRows::insertWindow(
        "SQLiteDB::WallSceneWindowTable::insertSceneWindow",
        SceneRows::kWallSceneWindowInsert,
        info);
}

bool WallSceneWindowTable::checkSourceWindows(const QStringList &sourceIds)
{
    return anySourceInUse("SQLiteDB::WallSceneWindowTable::checkSourceWindows", "dp_wall_scene_window", sourceIds);
}

} // namespace SQLiteDB
