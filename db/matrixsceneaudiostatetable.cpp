/*
 * Reads and stores the audio states saved with matrix scenes by passing this table's SQL to the
 * shared SceneRows helpers, and asks anySourceInUse whether given sources occur in it.
 */
#include "db/matrixsceneaudiostatetable.h"

#include "db/scenerows.h"
#include "db/sourceuse.h"

namespace SQLiteDB {

int MatrixSceneAudioStateTable::getList(int sceneId, const char *ip, QVector<AudioStateInfo> &list)
{
    if (!ip)
        return kInvalidParam;
    // The left join keeps a saved state whose source is not listed in `dp_source`; its
    // `m_multicast_ip` is then NULL. An inner join would drop that row.
    return SceneRows::readAudio(
        "SQLiteDB::MatrixSceneAudioStateTable::getList",
        "select a.`wall_id`, a.`scene_id`, a.`win_id`, a.`volume`, a.`mute`, a.`delay`, a.`status`, a.`ip`, "
        "a.`source_id`, a.`source_url`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip` FROM "
        "`dp_matrix_scene_audiostate` as a left join `dp_source` as b on a.`source_id` = b.`id` WHERE "
        "a.`scene_id` = ?1 and a.`ip` = ?2",
        list, sceneId, ip);
}

int MatrixSceneAudioStateTable::insertOne(const AudioStateInfo *info)
{
    return SceneRows::insertAudio(
        "SQLiteDB::MatrixSceneAudioStateTable::insertOne",
        SceneRows::kMatrixSceneAudioInsert,
        info);
}

bool MatrixSceneAudioStateTable::checkSourceWindows(const QStringList &sourceIds)
{
    return anySourceInUse("SQLiteDB::MatrixSceneAudioStateTable::checkSourceWindows", "dp_matrix_scene_audiostate",
                          sourceIds);
}

} // namespace SQLiteDB
