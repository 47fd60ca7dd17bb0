#pragma once

#include <QVector>

#include "db/planinfo.h"

// A plan handed to the polling manager: the wall it runs on (wallType 1
// splicing wall, 0 matrix), its id for bookkeeping and its steps in order.
struct WallPlanInfo
{
    int wallType = 0;
    int wallID = 0;
    int planID = 0;
    QVector<SQLiteDB::PlanSceneInfo> scenes;
};
