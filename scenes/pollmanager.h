#pragma once

#include <memory>
#include <vector>

#include <QVector>

#include "db/planinfo.h"
#include "sync/wallplaninfo.h"
#include "sync/wallplanservice.h"

class PollWorker;

// The process-wide scene-polling manager: at most one running plan per wall
// (wallType 1 splicing wall, 0 matrix output), each stepped by a worker
// thread of its own. The steps are signalled here, in the GUI thread; who
// shows the wall applies them. Ending a wall's plan tells the listeners also
// when none ran, so callers that stop a wall before deleting it behave the
// same either way. It is the program's WallPlanService wherever it is
// linked in. GUI thread only.
class PollManager : public WallPlanService
{
    Q_OBJECT
public:
    // Created on the first call and kept for the run.
    static PollManager *getInstance();

    // Starts polling the plan on its wall unless that wall runs a plan
    // already (whichever plan: then nothing happens, no signal).
    void startWallPlan(WallPlanInfo info) override;
    void startWallPlan(int wallType, int wallId, int planId, const QVector<SQLiteDB::PlanSceneInfo> &steps) override;
    // 1 while a plan runs on the wall, else 0.
    int isWallPlanRunning(int wallType, int wallId) const override;
    // Stops the wall's plan and then emits signalEndWallPlan once, also when
    // no plan was running.
    void endWallPlan(int wallType, int wallId) override;
    // Stops every running plan in start order, with signalEndWallPlan for each.
    void endAllWallPlan() override;

    // Milliseconds a dwell second lasts for plans started from now on; 1000
    // unless a test shortens it.
    void setSecondMs(int ms) { m_secondMs = ms; }

    // signalStartWallPlan, signalEndWallPlan and signalUpdateWindow are
    // WallPlanService's.

private:
    struct Entry
    {
        int wallType;
        int wallId;
        int planId;
        quint64 serial;
        std::unique_ptr<PollWorker> worker;
    };

    PollManager();
    ~PollManager() override;
    bool isCurrent(quint64 serial) const;
    static void stop(Entry &entry);

    std::vector<Entry> m_entries;
    quint64 m_nextSerial = 1;
    int m_secondMs = 1000;
};
