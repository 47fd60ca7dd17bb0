#pragma once

#include <QObject>

// The process-wide recall of the scenes a polling plan steps to. When no
// page shows the walls (GlobalData's pages-shown flag is not 1) it would
// recall each scene itself; the pages recall their own walls otherwise.
// The recall is not built yet: a step is only logged.
class WallPlanManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call, connected to the polling manager's steps.
    static WallPlanManager *getInstance();

public slots:
    void slotUpdateWindow(int wallType, int wallId, int sceneId);

private:
    WallPlanManager() = default;
};
