#include "scenes/pollmanager.h"

PollManager *PollManager::getInstance()
{
    static PollManager *instance = new PollManager;
    return instance;
}

void PollManager::endWallPlan(int wallType, int wallId)
{
    emit signalEndWallPlan(wallType, wallId);
}
