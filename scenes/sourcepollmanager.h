#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVector>

#include "db/sourceinfo.h"
#include "db/windowinfo.h"
#include "sync/sourcepollservice.h"

class SourcePollWorker;

// The process-wide source-polling engine: a polling source (type 92) shows
// its sub sources in turn, each for its dwell time, in every window that
// shows it. One worker thread per polling source steps the list; at each
// step every window of the polling source is re-opened on the nodes of its
// wall and on its matrix output with the sub source's stream, and the step
// is announced. The plans, the steps and the datagrams belong to the thread
// that created the manager (the GUI thread); getCurrentSource may be called
// from any thread. It is the program's SourcePollService wherever it is
// linked in.
class SourcePollManager : public SourcePollService
{
    Q_OBJECT
public:
    // Created on the first call and kept for the run.
    static SourcePollManager *getInstance();

    // Starts every stored polling source, also those whose plan is empty
    // (the program uses getInstance; tests build instances of their own).
    explicit SourcePollManager(QObject *parent = nullptr);
    // Stops and deletes every worker.
    ~SourcePollManager() override;

    // Starts a worker for the polling source unless one runs (then nothing
    // changes and nothing is emitted).
    void startSourcePlan(const QString &id, const QVector<SourceInfo> &list);
    // Restarts the running worker with the new list at its first entry;
    // nothing when none runs.
    void updateSourcePlan(const QString &id, const QVector<SourceInfo> &list);
    // Stops and deletes the worker, then emits signalEndSourcePlan, also when
    // none ran.
    void endSourcePlan(const QString &id);
    // 1 and a copy of the sub source shown now (all zero before the first
    // step) in *out while a worker with a non-empty list runs for the
    // polling source; 0 otherwise, *out untouched. Any thread.
    int getCurrentSource(const QString &pollingSourceId, SourceInfo *out) const override;
    bool isSourcePlanRunning(const QString &id) const;

    // Milliseconds a dwell second lasts for workers (re)started from now on;
    // 1000 unless a test shortens it.
    void setSecondMs(int ms) { m_secondMs = ms; }

    // The compact "openwindow" command that puts the source into the window.
    // streamIp is the stream server's address, sent with sources that go
    // through it.
    static QByteArray openWindowCommand(const SQLiteDB::WindowInfo &window, const SourceInfo &source,
                                        const QString &streamIp);
    static bool sendOpenWindow(const SQLiteDB::WindowInfo &window, const SourceInfo &source, const QString &ip);

    static constexpr int kPollingSourceType = 92;
    static constexpr int kStreamServerPort = 9705;
    static constexpr int kMainMulticastPort = 1000;
    static constexpr int kSubMulticastPort = 2000;

public slots:
    // Tells every window of the polling source to show the sub source, then
    // emits signalUpdateState. A step of a plan that has ended, or of a sub
    // source its list no longer holds, is dropped.
    void onUpdateState(const QString &sourceId, const QString &subSourceId);

signals:
    void signalStartSourcePlan(const QString &sourceId);
    void signalEndSourcePlan(const QString &sourceId);
    // signalUpdateState (the windows of the polling source were told to show
    // the sub source) is SourcePollService's.

private:
    struct Entry
    {
        QString id;
        // The list the worker steps, kept here so that a step is switched
        // without reading the worker's state across threads.
        QVector<SourceInfo> list;
        std::unique_ptr<SourcePollWorker> worker;
    };

    Entry *find(const QString &id);
    static void stop(Entry &entry);

    std::vector<Entry> m_entries;
    // Held while m_entries changes, and by readers of other threads.
    mutable QMutex m_entriesLock;
    int m_secondMs = 1000;
};
