#pragma once

#include <QVector>

#include "db/planinfo.h"

// The polling-plan operations that walls and matrices share. Plans are
// stored for user 0.
namespace SQLiteDB::PlanRows {

struct Tables
{
    const char *className; // "SQLiteDB::WallPlanTable", for the error lines
    const char *owner;     // "dp_wall" or "dp_matrix"
    const char *plan;
    const char *planScene;
    const char *scene;
};

// Creates the plan with its steps, all or nothing: 0; 7 empty name or a step
// count outside 0..100; 4 owner missing, id or name taken, or an insert
// failed (nothing kept); 1.
int insert(const Tables &t, const PlanInfo &plan);
// Empties the list, then the owner's plans (all, or only the running ones)
// by name and id, without steps. 0; 8 prepare failure; 1.
int getInfo(const Tables &t, int wallId, QVector<PlanInfo> &list, bool runningOnly);
// Empties the list, then the plan's steps in the order they were stored.
int getScenes(const Tables &t, int wallId, int planId, QVector<PlanSceneInfo> &list);
// 0 when some plan of the owner uses the scene; 11 none; 8 prepare failure; 1.
int checkSceneUsed(const Tables &t, int wallId, int sceneId);
// Deletes the user's plan and its steps together. 0 (also for no such plan);
// 5 a delete failed (nothing removed); 1.
int remove(const Tables &t, int wallId, int planId, int userId);
// Sets the status of the user's plan: 0; 8 no such plan; 4 update failed; 1.
int setStatus(const Tables &t, int wallId, int planId, int userId, int status);
// Stops the owner's plans, or with `everyWall` every plan of the family:
// 0; 4; 1.
int stop(const Tables &t, bool everyWall, int wallId = 0);
// 0; 3 update failed; 7 invalid name; 1.
int modifyName(const Tables &t, const PlanInfo &plan);

} // namespace SQLiteDB::PlanRows
