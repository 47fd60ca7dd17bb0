#pragma once

#include <QList>
#include <QString>

namespace SQLiteDB {

// One timed task: at `time` on the chosen weekdays (and months) the devices
// of `ip` get `action`. A new record is all zero and empty; fixed text fields
// are zero-terminated.
struct PowerInfo
{
    int id = 0;
    char name[256] = {};
    int mode = 0;
    int status = 0;        // 1 enabled: only enabled tasks are run
    int action = 0;
    int sort = 0;
    char mouth[128] = {};  // months 1..12 joined by ","
    char week[32] = {};    // weekdays 1 (Monday)..7 joined by ","
    char time[16] = {};    // "h:m" without leading zeros
    QString excute_data_time; // local time of the last run, empty before it
    QString ip;          // IPv4 addresses joined by ","
};

// "dp_power": the timed tasks of the device configuration window.
class PowerTable
{
public:
    // Every task by sort, then id. 0 at least one; 8 none or prepare failure; 1.
    int getList(QList<PowerInfo> &list);
    // The enabled tasks (status 1) in stored order; results as getList.
    int getRunList(QList<PowerInfo> &list);
    // Replaces the task with the record's id; its last-run time starts empty.
    // 0; 4 write failed (the task that was there stays); 1; 7 null record or a
    // fixed text without its terminating zero.
    int insertOne(const PowerInfo *info);
    // Changes everything but the id and the last-run time. 0 (also when there
    // is no such task); 6 update failed; 1; 7.
    int updateOne(const PowerInfo *info);
    // Records the last run. 0 (also when there is no such task); 6 update
    // failed; 1; 7 null time.
    int updateExcuteTime(int id, const char *time);
    // The largest id; 0 for an empty table or a failed prepare; -1 without
    // database.
    int getMaxId();
    // 0 (also when there is no such task); 5 delete failed; 1.
    int deleteOne(int id);
};

} // namespace SQLiteDB
