/*
 * Adapts the plan operations of PlanRows to matrices: each method forwards its arguments together
 * with one constant set of table names. No state is kept between calls, and the result codes are
 * those PlanRows returns. Starting and ending a plan are the same status write, with 1 or 0.
 */
#include "db/matrixplantable.h"

#include "db/planrows.h"

namespace SQLiteDB {

namespace {

// Filled by position: after the class name come the matrix, plan, plan-scene and scene tables. All
// entries are strings, so a swapped pair would still compile and send queries to the wrong table.
const PlanRows::Tables kTables = {
    "SQLiteDB::MatrixPlanTable", "dp_matrix", "dp_matrix_plan", "dp_matrix_plan_scene", "dp_matrix_scene",
};

} // namespace

int MatrixPlanTable::insertOne(const PlanInfo &plan)
{
    return PlanRows::insert(kTables, plan);
}

int MatrixPlanTable::Get_PlanInfo(int matrixId, QVector<PlanInfo> &list)
{
    return PlanRows::getInfo(kTables, matrixId, list, false);
}

int MatrixPlanTable::Get_StartPlanInfo(int matrixId, QVector<PlanInfo> &list)
{
    return PlanRows::getInfo(kTables, matrixId, list, true);
}

int MatrixPlanTable::Get_PlanScenes(int matrixId, int planId, QVector<PlanSceneInfo> &list)
{
    return PlanRows::getScenes(kTables, matrixId, planId, list);
}

int MatrixPlanTable::checkPlanSceneExist(int matrixId, int sceneId)
{
    return PlanRows::checkSceneUsed(kTables, matrixId, sceneId);
}

int MatrixPlanTable::startPlan(int matrixId, int planId, int userId)
{
    return PlanRows::setStatus(kTables, matrixId, planId, userId, 1);
}

int MatrixPlanTable::endPlan(int matrixId, int planId, int userId)
{
    return PlanRows::setStatus(kTables, matrixId, planId, userId, 0);
}

int MatrixPlanTable::endWallPlan(int matrixId)
{
    return PlanRows::stop(kTables, false, matrixId);
}

int MatrixPlanTable::endAllWallPlan()
{
    return PlanRows::stop(kTables, true);
}

int MatrixPlanTable::Delete_Plan(int matrixId, int planId, int userId)
{
    return PlanRows::remove(kTables, matrixId, planId, userId);
}

int MatrixPlanTable::Modify_Plan_Name(const PlanInfo &plan)
{
    return PlanRows::modifyName(kTables, plan);
}

} // namespace SQLiteDB
