/*
 * Reads, adds and looks up the audio states saved with wall scenes, by passing SQL or a table name
 * to the helpers shared with other tables.
 */
#include "db/wallsceneaudiostatetable.h"

#include "db/scenerows.h"
#include "db/sourceuse.h"

namespace SQLiteDB {

// The left join keeps a state whose source is not in `dp_source`; its multicast address is then
// null in the row. The scene is bound as ?1 and the wall as ?2.
int WallSceneAudioStateTable::getList(int sceneId, int wallId, QVector<AudioStateInfo> &list)
{
    return SceneRows::readAudio(
        "SQLiteDB::WallSceneAudioStateTable::getList",
        "select a.`wall_id`, a.`scene_id`, a.`win_id`, a.`volume`, a.`mute`, a.`delay`, a.`status`, a.`ip`, "
        "a.`source_id`, a.`source_url`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip` FROM "
        "`dp_wall_scene_audiostate` as a left join `dp_source` as b on a.`source_id` = b.`id` WHERE "
        "a.`scene_id` = ?1 and a.`wall_id` = ?2",
        list, sceneId, wallId);
}

// Uses the same insert text that WallSceneTable puts in its table set, so both write the same
// columns.
int WallSceneAudioStateTable::insertOne(const AudioStateInfo *info)
{
    return SceneRows::insertAudio(
        "SQLiteDB::WallSceneAudioStateTable::insertOne",
        SceneRows::kWallSceneAudioInsert,
        info);
}

bool WallSceneAudioStateTable::checkSourceWindows(const QStringList &sourceIds)
{
    return anySourceInUse("SQLiteDB::WallSceneAudioStateTable::checkSourceWindows", "dp_wall_scene_audiostate",
                          sourceIds);
}

} // namespace SQLiteDB
