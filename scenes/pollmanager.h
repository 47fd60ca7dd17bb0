#pragma once

#include <QList>
#include <QObject>
#include <QVector>

#include "db/planinfo.h"

// The process-wide scene-polling manager: one polling plan per wall at most.
// The plan engine (a worker stepping through the scenes) is not built yet:
// a started plan is only recorded, so that it counts as running until it is
// ended, and no scene step is signalled. Ending a wall's plan tells the
// listeners also when none ran, so callers that stop a wall before deleting
// it behave the same either way. GUI thread.
class PollManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call and kept for the run.
    static PollManager *getInstance();

    // Starts polling the plan's steps on the wall (wallType 1: splicing
    // wall, 0: matrix output) unless that wall runs a plan already.
    void startWallPlan(int wallType, int wallId, int planId, const QVector<SQLiteDB::PlanSceneInfo> &steps);
    // 1 while a plan runs on the wall, else 0.
    int isWallPlanRunning(int wallType, int wallId) const;
    // Stops the wall's plan and then emits signalEndWallPlan, also when no
    // plan was running.
    void endWallPlan(int wallType, int wallId);
    // Stops every running plan, with signalEndWallPlan for each.
    void endAllWallPlan();

signals:
    void signalEndWallPlan(int wallType, int wallId);
    // A running plan's step: the wall now shows this scene.
    void signalUpdateWindow(int wallType, int wallId, int sceneId);

private:
    struct Plan
    {
        int wallType;
        int wallId;
        int planId;
        QVector<SQLiteDB::PlanSceneInfo> steps;
    };

    PollManager() = default;

    QList<Plan> m_plans;
};
