#pragma once

#include <cstddef>
#include <functional>

#include <QByteArray>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sceneinfo.h"
#include "db/scenewindowinfo.h"
#include "db/syncedscenestep.h"
#include "db/sqlstatement.h"

struct sqlite3;

// The scene operations that walls and matrices share: saving the live
// windows and audio states into a scene, recalling them, and the scene list.
// Scenes are stored for user 0.
namespace SQLiteDB::SceneRows {

// The tables of one family (all names are constants of the calling class).
struct Tables
{
    const char *className;     // "SQLiteDB::WallSceneTable", for the error lines
    const char *owner;         // "dp_wall" or "dp_matrix"
    const char *scene;         // the scene list
    const char *window;        // the live windows
    const char *sceneWindow;   // the saved windows
    const char *audio;         // the live audio states
    const char *sceneAudio;    // the saved audio states
    const char *windowColumns; // the columns a window is copied with (scene_id aside)
    const char *sceneWindowInsert; // one saved window, values named as the record's fields
    const char *sceneAudioInsert;  // one saved audio state, the same
};

// The statements that store one saved window or audio state of each family.
extern const char kWallSceneWindowInsert[];
extern const char kWallSceneAudioInsert[];
extern const char kMatrixSceneWindowInsert[];
extern const char kMatrixSceneAudioInsert[];

// Saves the owner's live windows (and, with `withAudio`, its audio states)
// as a new scene. All or nothing: 0; 4 owner missing, id or name taken, or a
// copy failed; 7 null name; 1.
int create(const Tables &t, int wallId, int sceneId, const char *name, bool withAudio);
// Deletes the user-0 scene with its saved rows and saves the live state as
// it, in one transaction, so that a crash or a refused write leaves the old
// scene. 0; 4 (nothing changed); 7 null name; 1.
int replace(const Tables &t, int wallId, int sceneId, const char *name, bool withAudio);
// Stores the frames of a scene push in their order (the owner's scenes
// cleared, scene rows replaced by id, saved windows and audio states added;
// those of a scene that is not there by then left out), all in one
// transaction. 0; 4 owner missing or a write failed (nothing
// changed); 1.
int storeSynced(const Tables &t, int wallId, const QVector<SyncedSceneStep> &steps);
// Makes the scene live: the user's windows of the owner are replaced by the
// user's saved windows, and each saved audio state is written over the live
// one of the same output address. All or nothing: 0; 8 no such scene of the
// user; 4 a step failed (nothing changed); 1.
// With `readFirst`, it runs first on the same handle; when it answers false
// nothing is recalled and 8 is returned.
int call(const Tables &t, int wallId, int sceneId, int userId,
         const std::function<bool(sqlite3 *)> &readFirst = std::function<bool(sqlite3 *)>());
// Stores a scene row received from a peer, replacing the one with its id.
// 0; 4 owner missing or a write failed (nothing kept); 7 null name; 1.
int sync(const Tables &t, int wallId, int sceneId, const char *name);
// 0 when the scene exists; 8 otherwise or prepare failure; 1.
int checkExist(const Tables &t, int wallId, int sceneId);
// Empties the list, then the owner's scenes by sort and id. 0; 8 prepare
// failure; 1.
int getInfo(const Tables &t, int wallId, QVector<SceneInfo> &list);
// Copies the scene's name into the buffer (cut to size - 1 bytes); the
// buffer stays as it was when there is no such scene. 0; 8 prepare failure;
// 7 null buffer; 1.
int getName(const Tables &t, int wallId, int sceneId, char *name, std::size_t size);
// Single updates, each committing by itself: 0; 3 failure; 7 null name; 1.
int modifyName(const Tables &t, int wallId, int sceneId, const char *name);
int modifySort(const Tables &t, int wallId, int sceneId, int sort);
// Deletes the user's scene with its saved windows and audio states, or all
// the owner's scenes, all or nothing: 0; 5 a delete failed (nothing
// removed); 1.
int remove(const Tables &t, int wallId, int sceneId, int userId);
int clear(const Tables &t, int wallId);

// Writes one saved window or audio state received from a peer; the
// statement names its values as the record's fields. 0; 4; 7 null or
// invalid record; 1.
int insertWindow(const char *op, const char *sql, const SceneWindowInfo *info);
int insertAudio(const char *op, const char *sql, const AudioStateInfo *info);

void appendRows(SqlStatement &statement, QVector<SceneWindowInfo> &list);
int appendRows(SqlStatement &statement, QVector<AudioStateInfo> &list);

// Appends the saved windows the statement selects. 0; 8 prepare failure; 1.
template <typename... Values>
int readWindows(const char *op, const char *sql, QVector<SceneWindowInfo> &list, const Values &...values)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), sql, DbSite{op, __LINE__});
    if (!st.isValid())
        return kNotFound;
    st.bindAll(values...);
    appendRows(st, list);
    return kOk;
}

// Appends the saved audio states the statement selects. 0 at least one; 8
// none or prepare failure; 1.
template <typename... Values>
int readAudio(const char *op, const char *sql, QVector<AudioStateInfo> &list, const Values &...values)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), sql, DbSite{op, __LINE__});
    if (!st.isValid())
        return kNotFound;
    st.bindAll(values...);
    return appendRows(st, list) > 0 ? kOk : kNotFound;
}

} // namespace SQLiteDB::SceneRows
