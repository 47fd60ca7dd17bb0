/*
 * Saves, recalls, lists and edits scenes with one body for walls and matrices: a Tables argument
 * supplies the table and column names, and sql() joins them into the statement text. These
 * operations open a DbTransaction and run on its handle; the helpers ending in "In" do the steps
 * and report a code, while commit or rollback stays with the caller. Saving copies live rows into
 * the saved tables under a scene id, and call() copies them back. In the numbered statements ?1 is
 * the wall or matrix id and ?2 the scene id, so several statements can take the same list of
 * values.
 */
#include "db/scenerows.h"

#include <cstring>

#include <sqlite3.h>

#include <QByteArray>

#include "db/audiostateinfo.h"
#include "db/audiostaterows.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/familyrows.h"
#include "db/ownerrows.h"
#include "db/parambinder.h"
#include "db/recordrows.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB::SceneRows {

// The placeholders carry the names of the SceneWindowInfo fields because the values are bound from
// such a record. Two fields have no column here: ip, which is empty for walls, and m_multicast_ip,
// which comes from "dp_source".
const char kWallSceneWindowInsert[] =
    "INSERT INTO `dp_wall_scene_window` (`id`, `wall_id`, `scene_id`, `user_id`, `left`, `top`, `width`, "
    "`height`, `input_id`, `level`, `source_id`, `source_type`, `media_url`, `sub_media_url`, `stream_type`, "
    "`has_audio`, `protocol`, `b_server`, `server_ip`) VALUES (:id, :wall_id, :scene_id, :user_id, :left, :top, "
    ":width, :height, :input_id, :level, :source_id, :source_type, :media_url, :sub_media_url, :stream_type, "
    ":has_audio, :protocol, :b_server, :server_ip)";
const char kWallSceneAudioInsert[] =
    "insert into `dp_wall_scene_audiostate` (`wall_id`, `scene_id`, `ip`, `win_id`, `volume`, `mute`, `delay`, "
    "`status`, `source_id`, `source_url`, `protocol`, `b_server`, `server_ip`) values(:wall_id, :scene_id, :ip, "
    ":win_id, :volume, :mute, :delay, :status, :source_id, :source_url, :protocol, :b_server, :server_ip)";
// A matrix window also stores ip, the address of its output. The matrix's own id goes into
// wall_id, which is why statements shared by both families can select by `wall_id`.
const char kMatrixSceneWindowInsert[] =
    "INSERT INTO `dp_matrix_scene_window` (`id`, `wall_id`, `scene_id`, `ip`, `user_id`, `left`, `top`, "
    "`width`, `height`, `input_id`, `level`, `source_id`, `source_type`, `media_url`, `sub_media_url`, "
    "`stream_type`, `has_audio`, `protocol`, `b_server`, `server_ip`) VALUES (:id, :wall_id, :scene_id, :ip, "
    ":user_id, :left, :top, :width, :height, :input_id, :level, :source_id, :source_type, :media_url, "
    ":sub_media_url, :stream_type, :has_audio, :protocol, :b_server, :server_ip)";
const char kMatrixSceneAudioInsert[] =
    "insert into `dp_matrix_scene_audiostate` (`wall_id`, `scene_id`, `ip`, `win_id`, `volume`, `mute`, "
    "`delay`, `status`, `source_id`, `source_url`, `protocol`, `b_server`, `server_ip`) values(:wall_id, "
    ":scene_id, :ip, :win_id, :volume, :mute, :delay, :status, :source_id, :source_url, :protocol, :b_server, "
    ":server_ip)";

using FamilyRows::opName;
using FamilyRows::sql;

namespace {

// The steps of create() on an open transaction: 0 or 4 (the caller rolls back).
int createIn(sqlite3 *db, const Tables &t, const char *op, int wallId, int sceneId, const char *name, bool withAudio)
{
    if (!OwnerRows::exists(db, t.owner, wallId, op)) {
        DB_ERROR(op, "cann't insert the scene , because the wall(%d) is not exist\n", wallId);
        return kWriteFailed;
    }
    // Both tests come before the first write and both give kWriteFailed, so a caller cannot tell a
    // missing owner from a taken id or name by the code; the log line makes the difference.
    if (FamilyRows::idOrNameTaken(db, t.scene, wallId, sceneId, name, op)) {
        DB_ERROR(op, "cann't insert the scene , because the scene id(%d) or name(%s) is\texist\n", sceneId, name);
        return kWriteFailed;
    }
    // The new scene goes to the end of the list: with sorts 1, 2 and 5 it gets 6. For an owner
    // without scenes max() still yields one row, holding NULL, which reads as 0 and gives 1. If
    // the statement cannot be prepared, sort stays 0 and the save goes on. Scenes of other users
    // count too, as the query does not filter by user.
    int sort = 0;
    {
        const QByteArray getMaxSort = opName(t, "getMaxSort");
        const QByteArray text = sql({"SELECT max(sort) FROM `", t.scene, "` WHERE `wall_id`= ?1"});
        SqlStatement st(db, text.constData(), DB_SITE(getMaxSort.constData()));
        if (st.isValid()) {
            st.bind(1, wallId);
            sort = (st.next() ? st.columnInt(0) : 0) + 1;
        }
    }
    // Rows left under this scene id by an earlier scene (received from a peer,
    // say) would otherwise come back with the new one.
    const QByteArray clearWindows = sql({"DELETE FROM `", t.sceneWindow, "` WHERE `wall_id` = ?1 AND `scene_id` = ?2"});
    const QByteArray clearAudio = sql({"DELETE FROM `", t.sceneAudio, "` WHERE `wall_id` = ?1 AND `scene_id` = ?2"});
    const QByteArray insertScene = sql({"insert into `", t.scene,
                                        "` (`id`,`name`,`user_id`, `wall_id`, `sort`) VALUES( ?2, ?3, 0, ?1, ?4)"});
    // The same column list names the target and the source, so both tables must have these
    // columns, and scene_id must not be among them. Saving wall 3 with two live windows as scene 7
    // adds two rows that repeat the live values and carry scene_id 7. Windows of all users are
    // copied, not only those of user 0.
    const QByteArray copyWindows = sql({"INSERT INTO `", t.sceneWindow, "` (", t.windowColumns, ", `scene_id`) SELECT ",
                                        t.windowColumns, ", ?2 FROM `", t.window, "` WHERE `wall_id` = ?1"});
    const QByteArray copyAudio =
        sql({"INSERT INTO `", t.sceneAudio, "` (`wall_id`, `scene_id`, ", AUDIO_STATE_COLUMNS,
             ") SELECT `wall_id`, ?2, ", AUDIO_STATE_COLUMNS, " FROM `", t.audio, "` WHERE `wall_id` = ?1"});
    // The order matters: run after the copies, the two clears would delete what was just saved.
    // The chain stops at the first failure, so sqlite3_errmsg() below still describes that
    // statement. Without `withAudio` the old saved audio states are cleared all the same and none
    // are copied.
    if (SqlStatement::run(db, clearWindows.constData(), DB_SITE(op), wallId, sceneId) != SQLITE_OK
        || SqlStatement::run(db, clearAudio.constData(), DB_SITE(op), wallId, sceneId) != SQLITE_OK
        || SqlStatement::run(db, insertScene.constData(), DB_SITE(op), wallId, sceneId, name, sort) != SQLITE_OK
        || SqlStatement::run(db, copyWindows.constData(), DB_SITE(op), wallId, sceneId) != SQLITE_OK
        || (withAudio && SqlStatement::run(db, copyAudio.constData(), DB_SITE(op), wallId, sceneId) != SQLITE_OK)) {
        DB_ERROR(op, "insert scene table error: %s !\n", sqlite3_errmsg(db));
        return kWriteFailed;
    }
    return kOk;
}

// The steps of remove() on an open transaction: 0 or 5.
int removeIn(sqlite3 *db, const Tables &t, const char *op, int wallId, int sceneId, int userId)
{
    const QByteArray windows = sql({"DELETE FROM `", t.sceneWindow,
                                    "` WHERE `wall_id` = ?1 AND `scene_id` = ?2 AND `user_id` = ?3 "});
    const QByteArray scene = sql({"DELETE FROM `", t.scene, "` WHERE `id` = ?2 AND `wall_id` = ?1 AND `user_id` = ?3 "});
    // Saved audio states are stored without a user, as the insert statements above show, so they
    // are chosen by owner and scene alone.
    const QByteArray audio = sql({"DELETE FROM `", t.sceneAudio, "` WHERE `wall_id` = ?1 AND `scene_id` = ?2 "});
    for (const QByteArray &text : {windows, scene, audio}) {
        if (SqlStatement::run(db, text.constData(), DB_SITE(op), wallId, sceneId, userId) != SQLITE_OK)
            return kDeleteFailed;
    }
    return kOk;
}

// The steps of clear() on an open transaction: 0 or 5.
int clearIn(sqlite3 *db, const Tables &t, const char *op, int wallId)
{
    // No filter on user or scene: this empties the owner's saved windows, scene list and saved
    // audio states for all users. An owner without scenes is no error, since a DELETE that matches
    // nothing succeeds.
    for (const char *table : {t.sceneWindow, t.scene, t.sceneAudio}) {
        const QByteArray text = sql({"DELETE FROM `", table, "` WHERE `wall_id` = ?1"});
        if (SqlStatement::run(db, text.constData(), DB_SITE(op), wallId) != SQLITE_OK)
            return kDeleteFailed;
    }
    return kOk;
}

// The steps of sync() on an open transaction, the owner checked: 0 or 4.
int syncIn(sqlite3 *db, const Tables &t, const char *op, int wallId, int sceneId, const char *name)
{
    // Only the row in the scene list is replaced; saved windows and audio states under this id
    // stay as they are. The old row goes whichever user it belongs to, and the new one belongs to
    // user 0. The insert names no sort, so the old position is not carried over.
    const QByteArray clear = sql({"DELETE FROM `", t.scene, "` WHERE `id` = ?2 AND `wall_id` = ?1"});
    const QByteArray insert = sql({"insert into `", t.scene,
                                   "` (`id`,`name`,`user_id`, `wall_id`) VALUES( ?2, ?3, 0, ?1)"});
    if (SqlStatement::run(db, clear.constData(), DB_SITE(op), wallId, sceneId) != SQLITE_OK
        || SqlStatement::run(db, insert.constData(), DB_SITE(op), wallId, sceneId, name) != SQLITE_OK)
        return kWriteFailed;
    return kOk;
}

// On an open handle: whether the owner has the scene.
bool sceneIn(sqlite3 *db, const Tables &t, const char *op, int wallId, int sceneId)
{
    const QByteArray text = sql({"SELECT `id` FROM `", t.scene, "` WHERE `wall_id` = ?1 AND `id` = ?2 limit 1"});
    SqlStatement st(db, text.constData(), DB_SITE(op));
    st.bindAll(wallId, sceneId);
    // A step that fails also answers false, so storeSynced() then counts the record as an orphan
    // and does not abort the push.
    return st.next();
}

// One body serves both record types: the overload of bindRecord() is picked by Info, and the text
// must be the insert that belongs to that type. Validity is not tested here; storeSynced() does
// that first.
template <typename Info>
bool writeRecord(sqlite3 *db, const char *op, const char *text, const Info &info)
{
    SqlStatement st(db, text, DB_SITE(op));
    ParamBinder params(st);
    bindRecord(params, info);
    if (st.exec() == SQLITE_OK)
        return true;
    DB_ERROR(op, "insert synchronised scene row error: %s !\n", sqlite3_errmsg(db));
    return false;
}

} // namespace

int create(const Tables &t, int wallId, int sceneId, const char *name, bool withAudio)
{
    const QByteArray op = opName(t, "Create_Scene");
    if (!name) {
        DB_ERROR(op.constData(), "name param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const int rc = createIn(tx.db(), t, op.constData(), wallId, sceneId, name, withAudio);
    // createIn() leaves the transaction open on every path, so it has to be ended here.
    // commit(kOk) gives 0 only if the commit itself worked and 4 otherwise; rollback(rc) undoes
    // the steps and hands rc back.
    return rc == kOk ? tx.commit(kOk) : tx.rollback(rc);
}

int replace(const Tables &t, int wallId, int sceneId, const char *name, bool withAudio)
{
    const QByteArray op = opName(t, "Replace_Scene");
    if (!name) {
        DB_ERROR(op.constData(), "name param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The old scene has to go first, or createIn() would find its id taken. If createIn() then
    // refuses, for instance because another scene has the name, the rollback brings the deleted
    // rows back. A failed delete is reported as 4, not as the 5 that remove() gives.
    if (removeIn(tx.db(), t, op.constData(), wallId, sceneId, 0) != kOk)
        return tx.rollback(kWriteFailed);
    const int rc = createIn(tx.db(), t, op.constData(), wallId, sceneId, name, withAudio);
    return rc == kOk ? tx.commit(kOk) : tx.rollback(rc);
}

int storeSynced(const Tables &t, int wallId, const QVector<SyncedSceneStep> &steps)
{
    const QByteArray op = opName(t, "storeSynced");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // One test covers the whole push, because none of the steps below touches the owner table.
    if (!OwnerRows::exists(db, t.owner, wallId, op.constData())) {
        DB_ERROR(op.constData(), "cann't store the scenes , because the wall(%d) is not exist\n", wallId);
        return tx.rollback(kWriteFailed);
    }
    int orphans = 0;
    for (const SyncedSceneStep &step : steps) {
        // A record that is left out keeps ok true, so it neither stops the push nor changes the
        // result; only a failed statement sets it to false.
        bool ok = true;
        switch (step.kind) {
        case SyncedSceneStep::Clear:
            ok = clearIn(db, t, op.constData(), wallId) == kOk;
            break;
        case SyncedSceneStep::Scene:
            // constData() of a QByteArray is never null, even for an empty one, so the null test
            // that sync() makes on its name is not needed here.
            ok = syncIn(db, t, op.constData(), wallId, step.sceneId, step.name.constData()) == kOk;
            break;
        case SyncedSceneStep::Window:
            // A record a single insert would refuse is left out, as it was
            // when each came in a transaction of its own; so is one of a
            // scene that is not there (nothing would ever remove it).
            if (!isValidRecord(step.window))
                break;
            // The lookup runs on the same handle and therefore sees rows that earlier steps wrote
            // but did not commit. Steps must come in order: after a Scene step for 5, a window of
            // scene 5 is stored, while a window of scene 6, if the owner has no such scene, raises
            // orphans to 1.
            if (!sceneIn(db, t, op.constData(), wallId, step.window.scene_id))
                ++orphans;
            else
                ok = writeRecord(db, op.constData(), t.sceneWindowInsert, step.window);
            break;
        case SyncedSceneStep::Audio:
            // The same two filters as for a window: an invalid record is dropped without being
            // counted, one without its scene is counted as an orphan.
            if (!isValidRecord(step.audio))
                break;
            if (!sceneIn(db, t, op.constData(), wallId, step.audio.scene_id))
                ++orphans;
            else
                ok = writeRecord(db, op.constData(), t.sceneAudioInsert, step.audio);
            break;
        }
        // The rollback also undoes a Clear step made earlier in the loop, so a push that breaks
        // off halfway does not cost the owner its former scenes.
        if (!ok)
            return tx.rollback(kWriteFailed);
    }
    if (orphans > 0)
        DB_ERROR(op.constData(), "%d saved windows or audio states of scenes that do not exist left out\n", orphans);
    return tx.commit(kOk);
}

int call(const Tables &t, int wallId, int sceneId, int userId, const std::function<bool(sqlite3 *)> &readFirst)
{
    const QByteArray op = opName(t, "Call_Scene");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // The callback runs before any write and before the scene is looked up, so it sees the state
    // ahead of the recall, and it may have run even though the scene turns out to be missing.
    // Anything it collected counts only if call() returns 0.
    if (readFirst && !readFirst(db))
        return tx.rollback(kNotFound);
    {
        // The scene must belong to this user, not just to the owner. Testing it before the delete
        // below keeps an unknown scene id from emptying the live windows.
        const QByteArray text = sql({"select `id` from `", t.scene,
                                     "` where `id` = ?2 AND `wall_id` = ?1 AND `user_id` = ?3 "});
        SqlStatement st(db, text.constData(), DB_SITE(op.constData()));
        st.bindAll(wallId, sceneId, userId);
        if (!st.next()) {
            DB_ERROR(op.constData(),
                     "cann't call the scene's information , because the wall(%d) scene(%d) is not exist\n", wallId,
                     sceneId);
            return tx.rollback(kNotFound);
        }
    }
    // This text has no ?2, yet it takes the same three values as the copy: SQLite counts
    // parameters up to the highest number used, so position 2 can still be bound.
    const QByteArray clearWindows = sql({"DELETE FROM `", t.window, "` WHERE `user_id` = ?3 AND `wall_id` = ?1 "});
    // The reverse of the copy in createIn(), limited to one user. With four live windows of user 0
    // on wall 3 and two saved in scene 7, the recall leaves two; a scene saved without windows
    // leaves none. Live windows of other users stay.
    const QByteArray copyWindows = sql({"INSERT INTO `", t.window, "` (", t.windowColumns, ") SELECT ",
                                        t.windowColumns, " FROM `", t.sceneWindow,
                                        "` WHERE `user_id` = ?3 AND `wall_id` = ?1 AND `scene_id` = ?2"});
    if (SqlStatement::run(db, clearWindows.constData(), DB_SITE(op.constData()), wallId, sceneId, userId)
            != SQLITE_OK
        || SqlStatement::run(db, copyWindows.constData(), DB_SITE(op.constData()), wallId, sceneId, userId)
               != SQLITE_OK)
        return tx.rollback(kWriteFailed);

    // Whether a scene was saved with its audio is not recorded in the scene row; one saved without
    // has no rows in the saved audio table to restore.
    if (!AudioStateRows::restore(db, t.sceneAudio, t.audio, wallId, sceneId, op.constData()))
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int sync(const Tables &t, int wallId, int sceneId, const char *name)
{
    const QByteArray op = opName(t, "Sync_Scene");
    if (!name) {
        DB_ERROR(op.constData(), "name param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    if (!OwnerRows::exists(db, t.owner, wallId, op.constData())) {
        DB_ERROR(op.constData(), "cann't insert the scene , because the wall(%d) is not exist\n", wallId);
        return tx.rollback(kWriteFailed);
    }
    // syncIn() relies on the owner test just made. Its delete and insert share this transaction,
    // so a failed insert does not lose the scene row that was there before.
    if (syncIn(db, t, op.constData(), wallId, sceneId, name) != kOk)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int checkExist(const Tables &t, int wallId, int sceneId)
{
    const QByteArray op = opName(t, "CheckSceneExist");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Finds the scene of any user, while getInfo() and getName() look at user 0 only, so a scene
    // can exist here and still be absent from the list.
    const QByteArray text = sql({"SELECT `id` FROM `", t.scene, "` WHERE `wall_id` = ?1 AND `id` = ?2 limit 1"});
    SqlStatement st(tx.db(), text.constData(), DB_SITE(op.constData()));
    st.bindAll(wallId, sceneId);
    return st.next() ? kOk : kNotFound;
}

int getInfo(const Tables &t, int wallId, QVector<SceneInfo> &list)
{
    const QByteArray op = opName(t, "Get_SceneInfo");
    // Emptied before the database is opened, so the list holds nothing from an earlier call even
    // when this one fails.
    list.clear();
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray text = sql({"SELECT `wall_id`, `id`, `name`, `sort` FROM `", t.scene,
                                 "` WHERE `wall_id` = ?1 AND `user_id` = 0 ORDER BY `sort` ASC, `id` ASC"});
    SqlStatement st(tx.db(), text.constData(), DB_SITE(op.constData()));
    if (!st.isValid()) {
        DB_ERROR(op.constData(), "Get user's scene error\n");
        return kNotFound;
    }
    st.bind(1, wallId);
    // Column names are known once the statement is prepared, so one reader made before the first
    // step serves all rows.
    const RowReader row(st);
    while (st.next()) {
        SceneInfo info;
        std::memset(&info, 0, sizeof info);
        info.wall_id = row.integer("wall_id");
        info.id = row.integer("id");
        row.text("name", info.name);
        info.sort = row.integer("sort");
        list.append(info);
    }
    return kOk;
}

int getName(const Tables &t, int wallId, int sceneId, char *name, std::size_t size)
{
    const QByteArray op = opName(t, "Get_SceneName");
    // A size of 0 is refused because even an empty text needs a byte for its terminator. With a
    // size of 8 the name "Entrance" is cut to "Entranc".
    if (!name || size == 0) {
        DB_ERROR(op.constData(), "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray text = sql({"SELECT  `name` FROM `", t.scene,
                                 "` where `wall_id` = ?1 AND `id` = ?2 AND `user_id` = 0 "});
    SqlStatement st(tx.db(), text.constData(), DB_SITE(op.constData()));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(wallId, sceneId);
    const RowReader row(st);
    // No matching row still ends in kOk with the buffer untouched. A caller that has to notice a
    // missing scene fills the buffer beforehand or asks checkExist().
    while (st.next())
        row.text("name", name, size);
    return kOk;
}

int modifyName(const Tables &t, int wallId, int sceneId, const char *name)
{
    const QByteArray op = opName(t, "Modify_Scene_Name");
    if (!name) {
        DB_ERROR(op.constData(), "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx(DbTransaction::Target::Main, DbTransaction::Mode::Autocommit);
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray text = sql({"UPDATE `", t.scene, "` SET `name` = ?3 WHERE `id` = ?2 AND `wall_id` = ?1 "});
    // An UPDATE that matches no row succeeds, so 0 does not prove that the scene exists. Other
    // scenes' names are not compared here, as they are in createIn().
    if (SqlStatement::run(tx.db(), text.constData(), DB_SITE(op.constData()), wallId, sceneId, name) != SQLITE_OK)
        return kRenameFailed;
    return kOk;
}

int modifySort(const Tables &t, int wallId, int sceneId, int sort)
{
    const QByteArray op = opName(t, "Modify_Scene_Sort");
    DbTransaction tx(DbTransaction::Target::Main, DbTransaction::Mode::Autocommit);
    if (!tx.isOpen())
        return kNoDatabase;
    // Only this scene's number changes; the others are not shifted, and getInfo() settles ties by
    // id. If scenes 10, 11 and 12 have sorts 1, 2 and 3, giving 12 the sort 1 lists them as 10,
    // 12, 11.
    const QByteArray text = sql({"UPDATE `", t.scene, "` SET `sort` = ?3 WHERE `id` = ?2 AND `wall_id` = ?1 "});
    if (SqlStatement::run(tx.db(), text.constData(), DB_SITE(op.constData()), wallId, sceneId, sort) != SQLITE_OK)
        return kRenameFailed;
    return kOk;
}

int remove(const Tables &t, int wallId, int sceneId, int userId)
{
    const QByteArray op = opName(t, "Delete_Scene");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Any failed delete undoes the earlier ones, so a scene is not left in the list without its
    // saved windows.
    if (removeIn(tx.db(), t, op.constData(), wallId, sceneId, userId) != kOk)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int clear(const Tables &t, int wallId)
{
    const QByteArray op = opName(t, "Clear_Wall_Scenes");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    if (clearIn(tx.db(), t, op.constData(), wallId) != kOk)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int insertWindow(const char *op, const char *sql, const SceneWindowInfo *info)
{
    // The parameter sql hides the function FamilyRows::sql here; the text is handed over as a list
    // of one statement.
    return RecordRows::write(op, {sql}, info, "insert window table error: %s !\n");
}

int insertAudio(const char *op, const char *sql, const AudioStateInfo *info)
{
    return RecordRows::write(op, {sql}, info, "insert audio state error: %s !\n");
}

void appendRows(SqlStatement &statement, QVector<SceneWindowInfo> &list)
{
    const RowReader row(statement);
    while (statement.next()) {
        // The record starts uninitialised, so readRecord() has to set every field. A column
        // missing from the result does not hinder that, as RowReader gives 0 or an empty text for
        // it. The statement must be bound but not yet stepped, or its first row would be lost.
        SceneWindowInfo info;
        readRecord(row, info);
        list.append(info);
    }
}

int appendRows(SqlStatement &statement, QVector<AudioStateInfo> &list)
{
    const RowReader row(statement);
    // Counts the rows of this call, not the length of the list, which may hold earlier entries.
    // With three entries already there and no match, the result is 0, readAudio() returns 8, and
    // the three remain.
    int count = 0;
    while (statement.next()) {
        AudioStateInfo info;
        readRecord(row, info);
        list.append(info);
        ++count;
    }
    return count;
}

} // namespace SQLiteDB::SceneRows
