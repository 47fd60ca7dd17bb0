#include <QSignalSpy>
#include <QtTest>

#include "sync/wallplanservice.h"
#include "tests/support/logcapture.h"

namespace {

// A polling that records what it is asked.
class RecordingWallPlans : public WallPlanService
{
public:
    void startWallPlan(WallPlanInfo info) override
    {
        calls << QStringLiteral("start %1 %2").arg(info.wallType).arg(info.wallID);
    }
    void startWallPlan(int wallType, int wallId, int, const QVector<SQLiteDB::PlanSceneInfo> &) override
    {
        calls << QStringLiteral("start %1 %2").arg(wallType).arg(wallId);
    }
    int isWallPlanRunning(int wallType, int wallId) const override { return wallType == 1 && wallId == 3; }
    void endWallPlan(int wallType, int wallId) override
    {
        calls << QStringLiteral("end %1 %2").arg(wallType).arg(wallId);
    }
    void endAllWallPlan() override { calls << QStringLiteral("end all"); }

    QStringList calls;
};

RecordingWallPlans *g_recorder = nullptr;

} // namespace

// This test links no scene polling: the service is the one that does nothing
// until a provider is set.
class TstWallPlanService : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void withoutPollingNothingHappensAndTheLogSaysSo();
    void theProvidersPollingIsAsked();
};

void TstWallPlanService::cleanup()
{
    WallPlanService::setProvider(nullptr);
    delete g_recorder;
    g_recorder = nullptr;
}

void TstWallPlanService::withoutPollingNothingHappensAndTheLogSaysSo()
{
    WallPlanService *service = WallPlanService::instance();
    QVERIFY(service);
    QSignalSpy started(service, &WallPlanService::signalStartWallPlan);
    QSignalSpy ended(service, &WallPlanService::signalEndWallPlan);
    QSignalSpy steps(service, &WallPlanService::signalUpdateWindow);
    LogCapture log;
    service->startWallPlan(WallPlanInfo{1, 3, 7, {{1, 5, "one"}}});
    service->startWallPlan(0, 4, 7, {});
    service->endWallPlan(1, 3);
    service->endAllWallPlan();
    QCOMPARE(service->isWallPlanRunning(1, 3), 0);
    QCoreApplication::processEvents();
    QCOMPARE(started.count() + ended.count() + steps.count(), 0);
    // One line a call, none for the question.
    QCOMPARE(log.starting(QStringLiteral("wall plan polling:")).size(), 4);
}

void TstWallPlanService::theProvidersPollingIsAsked()
{
    g_recorder = new RecordingWallPlans;
    WallPlanService::setProvider([]() -> WallPlanService * { return g_recorder; });
    QCOMPARE(WallPlanService::instance(), static_cast<WallPlanService *>(g_recorder));
    WallPlanService::instance()->startWallPlan(1, 3, 2, {});
    WallPlanService::instance()->endWallPlan(0, 9);
    WallPlanService::instance()->endAllWallPlan();
    QCOMPARE(WallPlanService::instance()->isWallPlanRunning(1, 3), 1);
    QCOMPARE(g_recorder->calls, QStringList({"start 1 3", "end 0 9", "end all"}));

    WallPlanService::setProvider(nullptr);
    QVERIFY(WallPlanService::instance() != g_recorder);
    WallPlanService::instance()->endAllWallPlan();
    QCOMPARE(g_recorder->calls.size(), 3);
}

QTEST_GUILESS_MAIN(TstWallPlanService)
#include "tst_wallplanservice.moc"
