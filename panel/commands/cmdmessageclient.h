#pragma once

#include <atomic>

#include <QList>
#include <QMutex>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include "panel/commands/cmdmessagenode.h"

// The one thread that sends the command lists of every command element:
// lists strictly in the order they were queued, each list's entries in order
// with their pauses, so a page file can space a device's commands. Elements
// hand over copies and hear nothing back; device state reaches them only
// through feedback.
class CmdMessageClient : public QThread
{
    Q_OBJECT
public:
    // The process-wide sender, made and started on first use (GUI thread) and
    // stopped when the application object goes.
    static CmdMessageClient *getInstance();

    // A sender of its own, already running (tests; the program uses getInstance).
    explicit CmdMessageClient(QObject *parent = nullptr);
    // Ends a pause or wait at once and drops what is still queued.
    ~CmdMessageClient() override;

    // Any thread: queues a copy of the list and wakes the sender.
    void addCmdList(const QVector<CmdMessageNode> &list);
    // Lists waiting, the one being sent not counted.
    int queuedCount() const;

protected:
    void run() override;

private:
    // Waits for the next list; false when stopping.
    bool takeList(QVector<CmdMessageNode> *list);
    // Sleeps for the pause, ended early only by stopping (a new list does
    // not shorten it); false when stopping.
    bool pause(int ms);

    mutable QMutex m_mutex; // guards the queue, and the waits
    QWaitCondition m_condition;
    // Written under the mutex; read without it between the entries of a list.
    std::atomic<bool> m_running {true};
    QList<QVector<CmdMessageNode>> m_cmdQueue;
};
