#pragma once

#include <QList>

#include "db/dberror.h"

struct sqlite3;

namespace SQLiteDB {

// One row of "dp_sys_config": a setting `key` in the section `name`.
struct SysConfigInfo
{
    char name[32];
    char key[32];
    char value[256];
};

// Small named settings, grouped in sections ("config", "sys_setting",
// "remember_account"). At most one row per (name, key); the writers keep it so.
class SysConfigTable
{
public:
    // Appends the section's rows. 0 at least one row; 8 none or prepare
    // failure; 1 no database; 7 null name.
    int getList(const char *name, QList<SysConfigInfo> &list);
    // Copies the value of (name, key) into info->value, other fields untouched.
    // 0 found; 8 not found; 1; 7 null argument.
    int getOne(const char *name, const char *key, SysConfigInfo *info);
    // Updates the row of (name, key) or inserts it. 0; 4 write failed; 1; 7 null
    // record or a field without its terminating zero (nothing written).
    int insertOne(const SysConfigInfo *info);
    // insertOne for every record, all or nothing in one transaction: 0; 4 at the
    // first failing record (all rolled back); 0 for an empty list; 1; 7 when
    // any record is invalid (nothing written).
    int inserDataList(const QList<SysConfigInfo> &list);
    // Deletes the section, or one key of it. 0; 5 delete failed; 1; 7 null or
    // empty argument.
    int deleteData(const char *name);
    int deleteData(const char *name, const char *key);

    // On an open handle.
    static bool checkDataExist(sqlite3 *db, const char *name, const char *key);
    // Update-or-insert of one valid record on an open handle; SQLite result.
    static int upsert(sqlite3 *db, const SysConfigInfo &info, const DbSite &site);
};

} // namespace SQLiteDB
