/*
 * Binds the shared PlanRows operations to the tables of the walls: each method passes kTables with
 * its arguments and returns the result as it is. The methods that come in pairs differ only in a
 * flag or status value.
 */
#include "db/wallplantable.h"

#include "db/planrows.h"

namespace SQLiteDB {

namespace {

// The entries are matched to the fields of PlanRows::Tables by position, so their order must
// follow that struct.
const PlanRows::Tables kTables = {
    "SQLiteDB::WallPlanTable", "dp_wall", "dp_wall_plan", "dp_wall_plan_scene", "dp_wall_scene",
};

} // namespace

int WallPlanTable::insertOne(const PlanInfo &plan)
{
    return PlanRows::insert(kTables, plan);
}

int WallPlanTable::Get_PlanInfo(int wallId, QVector<PlanInfo> &list)
{
    return PlanRows::getInfo(kTables, wallId, list, false);
}

// The same query as Get_PlanInfo with the last flag set to true.
int WallPlanTable::Get_StartPlanInfo(int wallId, QVector<PlanInfo> &list)
{
    return PlanRows::getInfo(kTables, wallId, list, true);
}

int WallPlanTable::Get_PlanScenes(int wallId, int planId, QVector<PlanSceneInfo> &list)
{
    return PlanRows::getScenes(kTables, wallId, planId, list);
}

int WallPlanTable::checkPlanSceneExist(int wallId, int sceneId)
{
    return PlanRows::checkSceneUsed(kTables, wallId, sceneId);
}

int WallPlanTable::Delete_Plan(int wallId, int planId, int userId)
{
    return PlanRows::remove(kTables, wallId, planId, userId);
}

// Starting and ending are one status update, with 1 here and 0 in endPlan.
int WallPlanTable::startPlan(int wallId, int planId, int userId)
{
    return PlanRows::setStatus(kTables, wallId, planId, userId, 1);
}

int WallPlanTable::endPlan(int wallId, int planId, int userId)
{
    return PlanRows::setStatus(kTables, wallId, planId, userId, 0);
}

int WallPlanTable::endWallPlan(int wallId)
{
    return PlanRows::stop(kTables, false, wallId);
}

// True selects the plans of all walls, so no wall id is passed; endWallPlan passes false and its
// wall.
int WallPlanTable::endAllWallPlan()
{
    return PlanRows::stop(kTables, true);
}

int WallPlanTable::Modify_Plan_Name(const PlanInfo &plan)
{
    return PlanRows::modifyName(kTables, plan);
}

} // namespace SQLiteDB
