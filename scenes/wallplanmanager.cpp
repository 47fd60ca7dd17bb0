#include "scenes/wallplanmanager.h"

#include <QDebug>

#include "app/globaldata.h"
#include "scenes/pollmanager.h"

WallPlanManager *WallPlanManager::getInstance()
{
    static WallPlanManager *instance = [] {
        auto *manager = new WallPlanManager;
        connect(PollManager::getInstance(), &PollManager::signalUpdateWindow, manager,
                &WallPlanManager::slotUpdateWindow);
        return manager;
    }();
    return instance;
}

void WallPlanManager::slotUpdateWindow(int wallType, int wallId, int sceneId)
{
    if (GlobalData::getInstance()->m_pageOpen == 1)
        return;
    qDebug("WallPlanManager: scene %d of wall %d (type %d) is due; recalling it without a page is not built yet",
           sceneId, wallId, wallType);
}
