#include "scenes/pollmanager.h"

PollManager *PollManager::getInstance()
{
    static PollManager *instance = new PollManager;
    return instance;
}

void PollManager::startWallPlan(int wallType, int wallId, int planId, const QVector<SQLiteDB::PlanSceneInfo> &steps)
{
    if (isWallPlanRunning(wallType, wallId))
        return;
    m_plans.append(Plan{wallType, wallId, planId, steps});
}

int PollManager::isWallPlanRunning(int wallType, int wallId) const
{
    for (const Plan &plan : m_plans) {
        if (plan.wallType == wallType && plan.wallId == wallId)
            return 1;
    }
    return 0;
}

void PollManager::endWallPlan(int wallType, int wallId)
{
    for (int i = m_plans.size() - 1; i >= 0; --i) {
        if (m_plans.at(i).wallType == wallType && m_plans.at(i).wallId == wallId)
            m_plans.removeAt(i);
    }
    emit signalEndWallPlan(wallType, wallId);
}

void PollManager::endAllWallPlan()
{
    const QList<Plan> plans = m_plans;
    m_plans.clear();
    for (const Plan &plan : plans)
        emit signalEndWallPlan(plan.wallType, plan.wallId);
}
