#pragma once

#include "db/audiostateinfo.h"

struct sqlite3;

// The stored columns of an audio state besides its owner (`wall_id`) and scene.
#define AUDIO_STATE_COLUMNS                                                                                            \
    "`ip`, `win_id`, `volume`, `mute`, `delay`, `status`, `source_id`, `source_url`, `protocol`, `b_server`, "         \
    "`server_ip`"

// The update pattern that the wall and matrix audio-state tables share, and
// the recall of audio states saved with a scene or a hidden layout.
namespace SQLiteDB::AudioStateRows {

// When `existsSql` (bound like the update) finds a row, runs `updateSql`,
// whose values are named as the AudioStateInfo fields (":win_id", ...):
// 0; 6 no row or the update failed; 7 null or invalid record; 1.
int update(const char *op, const char *existsSql, const char *updateSql, const AudioStateInfo *info);

// On an open handle, inside the caller's transaction: writes each state saved
// in `savedTable` for the owner and scene over the live state in `liveTable`
// of the same owner and output address, in the order they were saved. A
// saved state whose address has no live row changes nothing. False when a
// step failed.
bool restore(sqlite3 *db, const char *savedTable, const char *liveTable, int wallId, int sceneId, const char *op);

} // namespace SQLiteDB::AudioStateRows
