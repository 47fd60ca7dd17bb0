#pragma once

// Result codes shared by the table classes. 0 always means success.
namespace SQLiteDB {

constexpr int kOk = 0;
constexpr int kNoDatabase = 1;    // the database file cannot be opened
constexpr int kRowMissing = 2;    // the row to modify does not exist (or the name is taken)
constexpr int kRenameFailed = 3;
constexpr int kWriteFailed = 4;   // a write, a commit or a precondition of a multi-step write failed
constexpr int kDeleteFailed = 5;
constexpr int kUpdateFailed = 6;  // an UPDATE failed or found no row to update
constexpr int kInvalidParam = 7;  // reported before the database is opened
constexpr int kNotFound = 8;      // a statement failed to prepare, or a reader found no row
constexpr int kSceneUnused = 11;  // the scene is used by no plan

} // namespace SQLiteDB
