#pragma once

#include <string>
#include <vector>

#include <QObject>

#include "db/oplogtable.h"

// Levels of operation-log entries.
enum OpLogLevel { OpLogNotice = 0, OpLogWarning = 1, OpLogError = 2 };

// The operation log: what operators did, kept in "dp_op_log" of the log
// database (its own file, no lock: the GUI thread only). Every operation
// returns 0; a failure is logged by the table class and leaves fewer rows.
class Log : public QObject
{
    Q_OBJECT
public:
    // Created on first use and kept for the rest of the run.
    static Log *getInstance();

    // Appends an entry stamped with the present time and the local
    // communication address.
    int add(int userId, int level, const std::string &action);
    int del(int id);
    // The entries with start <= time <= end whose level is listed, of one
    // user or of all (userId 0); no levels, no entries.
    int getList(int userId, int start, int end, const std::vector<int> &levels,
                std::vector<SQLiteDB::OpLogInfo> &list);

private:
    Log() = default;

    SQLiteDB::OpLogTable m_table;
};
