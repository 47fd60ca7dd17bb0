#pragma once

#include <QVector>

#include "db/planinfo.h"

namespace SQLiteDB {

// "dp_matrix_plan" and "dp_matrix_plan_scene": the polling plans of the
// matrices. Stored for user 0.
class MatrixPlanTable
{
public:
    // As WallPlanTable, for matrices.
    int insertOne(const PlanInfo &plan);
    int Get_PlanInfo(int matrixId, QVector<PlanInfo> &list);
    int Get_StartPlanInfo(int matrixId, QVector<PlanInfo> &list);
    int Get_PlanScenes(int matrixId, int planId, QVector<PlanSceneInfo> &list);
    int checkPlanSceneExist(int matrixId, int sceneId);
    int startPlan(int matrixId, int planId, int userId);
    int endPlan(int matrixId, int planId, int userId);
    int endWallPlan(int matrixId);
    int endAllWallPlan();
    int Delete_Plan(int matrixId, int planId, int userId);
    int Modify_Plan_Name(const PlanInfo &plan);
};

} // namespace SQLiteDB
