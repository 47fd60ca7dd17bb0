#pragma once

#include "db/audiostateinfo.h"

struct sqlite3;

// The update pattern that the wall and matrix audio-state tables share.
namespace SQLiteDB::AudioStateRows {

// When `existsSql` (bound like the update) finds a row, runs `updateSql`,
// whose values are named as the AudioStateInfo fields (":win_id", ...):
// 0; 6 no row or the update failed; 7 null or invalid record; 1.
int update(const char *op, const char *existsSql, const char *updateSql, const AudioStateInfo *info);

} // namespace SQLiteDB::AudioStateRows
