/*
 * Saves, recalls, syncs and maintains matrix scenes through the shared SceneRows functions, which
 * get one constant description of the matrix tables, columns and insert statements. Nothing is
 * kept between calls. The recall with targets adds logic of its own: it hands SceneRows::call a
 * callback that checks the matrix and collects its output addresses on the handle it is given.
 */
#include "db/matrixscenetable.h"

#include "db/ownerrows.h"
#include "db/scenerows.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Filled by position, so live and scene tables must keep their places; a swapped pair would still
// compile. The column list names what live and saved windows share, which is why `scene_id` is not
// in it.
const SceneRows::Tables kTables = {
    "SQLiteDB::MatrixSceneTable",
    "dp_matrix",
    "dp_matrix_scene",
    "dp_matrix_window",
    "dp_matrix_scene_window",
    "dp_matrix_audiostate",
    "dp_matrix_scene_audiostate",
    "`id`, `wall_id`, `ip`, `left`, `top`, `width`, `height`, `input_id`, `level`, `user_id`, `source_id`, "
    "`source_type`, `media_url`, `sub_media_url`, `stream_type`, `has_audio`, `protocol`, `b_server`, `server_ip`",
    SceneRows::kMatrixSceneWindowInsert,
    SceneRows::kMatrixSceneAudioInsert,
};

} // namespace

// Any non-zero `withAudio` counts as true, so 2 or -1 saves the audio states just as 1 does.
int MatrixSceneTable::Create_Scene(int matrixId, int sceneId, const char *name, int withAudio)
{
    return SceneRows::create(kTables, matrixId, sceneId, name, withAudio != 0);
}

int MatrixSceneTable::Call_Scene(int matrixId, int sceneId, int userId)
{
    return SceneRows::call(kTables, matrixId, sceneId, userId);
}

int MatrixSceneTable::Call_Scene(int matrixId, int sceneId, int userId, SceneCallTargets &targets)
{
    static const char *const kOp = "SQLiteDB::MatrixSceneTable::Call_Scene";
    return SceneRows::call(kTables, matrixId, sceneId, userId, [&](sqlite3 *db) {
        // This path does not write ownerFound, so it must be false on entry for the caller to
        // recognise a missing matrix.
        if (!OwnerRows::exists(db, "dp_matrix", matrixId, kOp))
            return false;
        targets.ownerFound = true;
        // `id` breaks ties in `sort` and so keeps the order fixed: outputs 5, 9 and 7 with sort 2,
        // 1 and 1 are listed as 7, 9, 5.
        SqlStatement outputs(
            db, "SELECT `ip` FROM `dp_matrix_outputs` WHERE `wall_id` = ?1 ORDER BY `sort` ASC, `id` ASC",
            DB_SITE(kOp));
        outputs.bind(1, matrixId);
        // Addresses are appended, so a targets object that was used before keeps its old nodes in
        // front.
        while (outputs.next())
            targets.nodes.append(outputs.columnBytes(0));
        return true;
    });
}

int MatrixSceneTable::Sync_Scene(int matrixId, int sceneId, const char *name)
{
    return SceneRows::sync(kTables, matrixId, sceneId, name);
}

int MatrixSceneTable::Replace_Scene(int matrixId, int sceneId, const char *name, int withAudio)
{
    return SceneRows::replace(kTables, matrixId, sceneId, name, withAudio != 0);
}

int MatrixSceneTable::Store_Synced_Scenes(int matrixId, const QVector<SyncedSceneStep> &steps)
{
    return SceneRows::storeSynced(kTables, matrixId, steps);
}

int MatrixSceneTable::Delete_Scene(int matrixId, int sceneId, int userId)
{
    return SceneRows::remove(kTables, matrixId, sceneId, userId);
}

int MatrixSceneTable::Clear_Wall_Scenes(int matrixId)
{
    return SceneRows::clear(kTables, matrixId);
}

int MatrixSceneTable::Get_SceneInfo(int matrixId, QVector<SceneInfo> &list)
{
    return SceneRows::getInfo(kTables, matrixId, list);
}

int MatrixSceneTable::Get_SceneName(int matrixId, int sceneId, char *name, std::size_t size)
{
    return SceneRows::getName(kTables, matrixId, sceneId, name, size);
}

int MatrixSceneTable::CheckSceneExist(int matrixId, int sceneId)
{
    return SceneRows::checkExist(kTables, matrixId, sceneId);
}

int MatrixSceneTable::Modify_Scene_Name(int matrixId, int sceneId, const char *name)
{
    return SceneRows::modifyName(kTables, matrixId, sceneId, name);
}

int MatrixSceneTable::Modify_Scene_Sort(int matrixId, int sceneId, int sort)
{
    return SceneRows::modifySort(kTables, matrixId, sceneId, sort);
}

} // namespace SQLiteDB
