#pragma once

#include <functional>
#include <vector>

#include <QList>
#include <QString>

namespace SQLiteDB {

// One entry of the operation log.
struct OpLogInfo
{
    int id = 0;            // assigned by the database
    int userid = 0;
    int gen_time = 0;      // seconds since 1970 UTC, low 32 bits
    int type = 0;          // level, chosen by the log writer and viewer
    char client_ip[20] = {};
    QString action;
};

// "dp_op_log" in the log database: what users did. Runs on the log database's
// own connection (no lock; the GUI thread only).
class OpLogTable
{
public:
    // Stamps the record with the current time and appends it. 0; 4 insert
    // failed; 1; 7 null record or client_ip without its terminating zero.
    int insertOne(OpLogInfo *info);
    // Appends the entries from `from` to `to` (both included) whose level is
    // in `levels`, of one user or of every user (userId 0), in stored order.
    // An empty level list returns 0 at once, without the database. 0 at least
    // one; 8 none or prepare failure; 1.
    int getList(unsigned userId, unsigned from, unsigned to, const QList<int> &levels, QList<OpLogInfo> &list);
    // The same into a vector (one block for many entries).
    int getList(unsigned userId, unsigned from, unsigned to, const QList<int> &levels, std::vector<OpLogInfo> &list);
    // 0 (also when there is no such entry); 5 delete failed; 7 for id 0; 1.
    int deleteOne(unsigned id);
    // Empties the log. SQLite's result (0 success); 1.
    int deleteAll();

private:
    int query(unsigned userId, unsigned from, unsigned to, const QList<int> &levels,
              const std::function<void(OpLogInfo &&)> &take);
};

} // namespace SQLiteDB
