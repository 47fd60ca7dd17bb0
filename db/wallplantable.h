#pragma once

#include <QVector>

#include "db/planinfo.h"

namespace SQLiteDB {

// "dp_wall_plan" and "dp_wall_plan_scene": the polling plans of the walls,
// each a sequence of at most 100 scenes with dwell times. Stored for user 0.
class WallPlanTable
{
public:
    // Creates the plan with its steps, all or nothing: 0; 7 empty name or a
    // step count outside 0..100; 4 wall missing, id or name taken, or an
    // insert failed; 1.
    int insertOne(const PlanInfo &plan);
    // Empty the list first; plans by name and id, without their steps. 0; 8
    // prepare failure; 1.
    int Get_PlanInfo(int wallId, QVector<PlanInfo> &list);
    int Get_StartPlanInfo(int wallId, QVector<PlanInfo> &list);
    // The plan's steps in stored order, with their scene names.
    int Get_PlanScenes(int wallId, int planId, QVector<PlanSceneInfo> &list);
    // 0 when some plan of the wall uses the scene; 11 none; 8; 1.
    int checkPlanSceneExist(int wallId, int sceneId);
    // Deletes the plan and its steps together. 0 (also none); 5; 1.
    int Delete_Plan(int wallId, int planId, int userId);
    // 0; 8 no such plan; 4 update failed; 1.
    int startPlan(int wallId, int planId, int userId);
    int endPlan(int wallId, int planId, int userId);
    // Stop the wall's plans, or every wall plan. 0; 4; 1.
    int endWallPlan(int wallId);
    int endAllWallPlan();
    // Renames the plan of the record's id and wall. 0; 3; 7; 1.
    int Modify_Plan_Name(const PlanInfo &plan);
};

} // namespace SQLiteDB
