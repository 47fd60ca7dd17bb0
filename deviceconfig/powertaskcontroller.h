#pragma once

#include <QList>
#include <QObject>

#include "db/powertable.h"

class DeviceJsonChannel;

// What the timed task dialog does to the stored tasks and their devices.
// Every change is written at once; the checker sees it at its next check.
class PowerTaskController : public QObject
{
    Q_OBJECT
public:
    explicit PowerTaskController(QObject *parent = nullptr);
    ~PowerTaskController() override;

    // Every task by sort, then id; empty when none or the database cannot be
    // read.
    QList<SQLiteDB::PowerInfo> loadTasks();
    // Gives the task the largest stored id plus one and stores it; false
    // (task untouched in the table) when that fails.
    bool addTask(SQLiteDB::PowerInfo *task);
    // Rewrites the task with its id, keeping its last firing.
    bool updateTask(const SQLiteDB::PowerInfo &task);
    bool deleteTask(int id);
    // {"cmd":"reboot"} to every item of the tasks' device lists, in order.
    void rebootDevices(const QList<SQLiteDB::PowerInfo> &tasks);

private:
    DeviceJsonChannel *m_channel;
};
