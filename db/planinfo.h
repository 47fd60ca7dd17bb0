#pragma once

namespace SQLiteDB {

// One step of a polling plan: a scene and how long it stays.
struct PlanSceneInfo
{
    int scene_id;
    int time; // dwell time in seconds
    char name[64]; // the scene's name, as read
};

constexpr int kMaxPlanSteps = 100;

// One polling plan of a wall or a matrix: a named sequence of scenes.
struct PlanInfo
{
    int id;
    char name[64];
    int wall_id;
    int count;  // number of steps used, 0 to kMaxPlanSteps
    int status; // 1 while the plan runs
    PlanSceneInfo steps[kMaxPlanSteps];
};

} // namespace SQLiteDB
