/*
 * Carries out the dialog's work on stored tasks through short-lived PowerTable objects, turning
 * their 0-for-success results into bool, and sends reboot commands over one channel that lives as
 * long as the controller.
 */
#include "deviceconfig/powertaskcontroller.h"

#include <limits>

#include "deviceconfig/devicejsonchannel.h"
#include "deviceconfig/powertaskcodec.h"

PowerTaskController::PowerTaskController(QObject *parent)
    : QObject(parent), m_channel(new DeviceJsonChannel(PowerTaskCodec::kPort, this))
{
}

PowerTaskController::~PowerTaskController() = default;

QList<SQLiteDB::PowerInfo> PowerTaskController::loadTasks()
{
    QList<SQLiteDB::PowerInfo> tasks;
    // A failed read may have filled part of the list; the caller gets all or nothing.
    if (SQLiteDB::PowerTable().getList(tasks) != 0)
        tasks.clear();
    return tasks;
}

bool PowerTaskController::addTask(SQLiteDB::PowerInfo *task)
{
    const int maxId = SQLiteDB::PowerTable().getMaxId();
    // -1: no database; the largest id leaves no next one.
    if (maxId < 0 || maxId == std::numeric_limits<int>::max())
        return false;
    // Written into the caller's record before the insert, so it stays there even if storing fails.
    // A largest id of 7 gives 8.
    task->id = maxId + 1;
    return SQLiteDB::PowerTable().insertOne(task) == 0;
}

bool PowerTaskController::updateTask(const SQLiteDB::PowerInfo &task)
{
    return SQLiteDB::PowerTable().updateOne(&task) == 0;
}

bool PowerTaskController::deleteTask(int id)
{
    return SQLiteDB::PowerTable().deleteOne(id) == 0;
}

void PowerTaskController::rebootDevices(const QList<SQLiteDB::PowerInfo> &tasks)
{
    const QByteArray command = PowerTaskCodec::rebootCommand();
    // A device listed by two tasks is sent the command twice.
    for (const SQLiteDB::PowerInfo &task : tasks) {
        for (const QString &ip : PowerTaskCodec::splitIpList(task.ip))
            m_channel->sendTo(ip, command);
    }
}
