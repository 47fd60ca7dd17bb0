/*
 * Hands callers a wall plan service whether or not one is registered: instance() asks the provider
 * on each call, and with none set it returns a shared object whose start and end calls only write
 * a log line and whose running query answers 0.
 */
#include "sync/wallplanservice.h"

#include <QDebug>

namespace {

WallPlanService::Provider g_provider = nullptr;

// Stands in while no scene polling is linked in.
class NoWallPlanService : public WallPlanService
{
public:
    void startWallPlan(WallPlanInfo info) override { ignored("start", info.wallType, info.wallID); }
    void startWallPlan(int wallType, int wallId, int, const QVector<SQLiteDB::PlanSceneInfo> &) override
    {
        ignored("start", wallType, wallId);
    }
    int isWallPlanRunning(int, int) const override { return 0; }
    void endWallPlan(int wallType, int wallId) override { ignored("end", wallType, wallId); }
    void endAllWallPlan() override { ignored("end every", -1, -1); }

private:
    static void ignored(const char *what, int wallType, int wallId)
    {
        qInfo().noquote() << "wall plan polling: no scene polling in this program; not done:" << what << "plan of wall"
                          << wallType << wallId;
    }
};

} // namespace

WallPlanService::WallPlanService(QObject *parent) : QObject(parent) {}

WallPlanService *WallPlanService::instance()
{
    if (g_provider)
        return g_provider();
    // Built on the first call without a provider and then reused; connections made to it do not
    // move to a provider set later.
    static NoWallPlanService none;
    return &none;
}

void WallPlanService::setProvider(Provider provider)
{
    g_provider = provider;
}
