/*
 * Reads and stores the windows saved with matrix scenes through SceneRows, and checks the use of
 * sources through anySourceInUse. Both readers share one SELECT and differ in their WHERE clause,
 * so a column added to it reaches both. Nothing is kept between calls.
 */
#include "db/matrixscenewindowtable.h"

#include "db/scenerows.h"
#include "db/sourceuse.h"

namespace SQLiteDB {

namespace {

// A macro, because the compiler joins only adjacent string literals; the trailing space keeps the
// appended WHERE apart from the join condition. The left join keeps windows without a matching
// `dp_source` row and gives them a NULL multicast address.
#define SCENE_WINDOW_SELECT                                                                                         \
    "SELECT a.`id`, a.`wall_id`, a.`scene_id`, a.`ip`, a.`left`, a.`top`, a.`width`, a.`height`, a.`input_id`, "  \
    "a.`level`, a.`user_id`, a.`source_id`, a.`source_type`, a.`media_url`, a.`sub_media_url`, a.`stream_type`, " \
    "a.`has_audio`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip` FROM "                         \
    "`dp_matrix_scene_window` as a left join `dp_source` as b on a.`source_id` = b.`id` "

} // namespace

int MatrixSceneWindowTable::getSceneWindows(int matrixId, int sceneId, QVector<SceneWindowInfo> &list)
{
    return SceneRows::readWindows("SQLiteDB::MatrixSceneWindowTable::getSceneWindows",
                                  SCENE_WINDOW_SELECT "WHERE a.`wall_id` = ?1  AND a.`scene_id` = ?2  ORDER BY "
                                                      "a.`level` ASC",
                                  list, matrixId, sceneId);
}

int MatrixSceneWindowTable::getSceneWindows(int matrixId, int sceneId, const char *ip, QVector<SceneWindowInfo> &list)
{
    // Checked here so that a null address is reported as an invalid parameter and never reaches
    // the query.
    if (!ip)
        return kInvalidParam;
    return SceneRows::readWindows("SQLiteDB::MatrixSceneWindowTable::getSceneWindows",
                                  SCENE_WINDOW_SELECT "WHERE a.`wall_id` = ?1  AND a.`scene_id` = ?2 and a.`ip` = ?3  "
                                                      "ORDER BY a.`level` ASC",
                                  list, matrixId, sceneId, ip);
}

int MatrixSceneWindowTable::insertSceneWindow(const SceneWindowInfo *info)
{
    return SceneRows::insertWindow(
        "SQLiteDB::MatrixSceneWindowTable::insertSceneWindow",
        SceneRows::kMatrixSceneWindowInsert,
        info);
}

bool MatrixSceneWindowTable::checkSourceWindows(const QStringList &sourceIds)
{
    return anySourceInUse("SQLiteDB::MatrixSceneWindowTable::checkSourceWindows", "dp_matrix_scene_window",
                          sourceIds);
}

} // namespace SQLiteDB
