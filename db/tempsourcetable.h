#pragma once

#include <QList>

#include "db/datassvsourcedevinfo.h"

namespace SQLiteDB {

// "dp_temp_source" in the log database: the camera list of the camera manager
// page, rewritten from its list whenever it changes. Runs on the log
// database's own connection (no lock; the GUI thread only). trans_type,
// b_server and server_ip are not kept.
class TempSourceTable
{
public:
    // Adds the camera unless its id is listed; gen_time becomes the current
    // local time and sort the current time in milliseconds. 0 added or already
    // listed; 4 insert failed; 1; 7 null record or a text without its
    // terminating zero.
    int add(const DataSSV_Source_DevInfo *info);
    // Appends every camera in stored order. 0 (also when empty); 8 prepare
    // failure; 1.
    int getAll(QList<DataSSV_Source_DevInfo> &list);
    // 0; 5 failed; 1.
    int delAll();
    // Replaces the whole list in one transaction: every camera in order, an
    // id already written skipped. On any failure nothing changes (the old
    // list stays): 5 the delete or 4 an insert failed; 1; 7 a record with a
    // text without its terminating zero (checked before anything is written).
    int rewrite(const QList<DataSSV_Source_DevInfo> &list);
};

} // namespace SQLiteDB
