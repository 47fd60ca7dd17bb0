#pragma once

#include <QObject>
#include <QVector>

#include "db/planinfo.h"
#include "sync/wallplaninfo.h"

// What the walls, the matrices and the peer channel ask of the scene polling
// (wallType 1 splicing wall, 0 matrix output): the polling itself lives with
// the scenes, above them, and registers its provider when it is linked in.
// Without one (a program or test without the scenes) every call does nothing
// and says so in one log line, and no signal comes. GUI thread only.
class WallPlanService : public QObject
{
    Q_OBJECT
public:
    // Hands out the implementation, created on its first call.
    using Provider = WallPlanService *(*)();

    // The registered implementation, or the one that does nothing.
    static WallPlanService *instance();
    // The last provider set wins; a null one unregisters.
    static void setProvider(Provider provider);

    // Starts polling the plan on its wall unless that wall runs a plan already.
    virtual void startWallPlan(WallPlanInfo info) = 0;
    virtual void startWallPlan(int wallType, int wallId, int planId,
                               const QVector<SQLiteDB::PlanSceneInfo> &steps) = 0;
    // 1 while a plan runs on the wall, else 0.
    virtual int isWallPlanRunning(int wallType, int wallId) const = 0;
    // Stops the wall's plan and emits signalEndWallPlan, also when none ran.
    virtual void endWallPlan(int wallType, int wallId) = 0;
    // Stops every running plan, with signalEndWallPlan for each.
    virtual void endAllWallPlan() = 0;

signals:
    void signalStartWallPlan(int wallType, int wallId);
    void signalEndWallPlan(int wallType, int wallId);
    // A running plan's step: the wall is to show this scene now.
    void signalUpdateWindow(int wallType, int wallId, int sceneId);

protected:
    explicit WallPlanService(QObject *parent = nullptr);
};
