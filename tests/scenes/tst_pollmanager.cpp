#include <QSignalSpy>
#include <QtTest>

#include "scenes/pollmanager.h"

namespace {
QVector<SQLiteDB::PlanSceneInfo> steps(int count)
{
    QVector<SQLiteDB::PlanSceneInfo> out(count);
    for (int i = 0; i < count; ++i) {
        out[i] = SQLiteDB::PlanSceneInfo{};
        out[i].scene_id = i + 1;
        out[i].time = 10;
    }
    return out;
}
} // namespace

class TestPollManager : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { PollManager::getInstance()->endAllWallPlan(); }

    void endingAWallWithoutAPlanStillTellsListeners()
    {
        PollManager *manager = PollManager::getInstance();
        QCOMPARE(PollManager::getInstance(), manager);
        QSignalSpy ended(manager, &PollManager::signalEndWallPlan);
        manager->endWallPlan(1, 7);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 1);
        QCOMPARE(ended.at(0).at(1).toInt(), 7);
    }

    void oneRunningPlanPerWall()
    {
        PollManager *manager = PollManager::getInstance();
        manager->startWallPlan(1, 7, 3, steps(2));
        manager->startWallPlan(1, 7, 4, steps(1));
        QCOMPARE(manager->isWallPlanRunning(1, 7), 1);
        // Walls and matrix outputs with the same id are different walls.
        QCOMPARE(manager->isWallPlanRunning(0, 7), 0);
        manager->startWallPlan(0, 7, 5, steps(1));
        QCOMPARE(manager->isWallPlanRunning(0, 7), 1);
        QSignalSpy ended(manager, &PollManager::signalEndWallPlan);
        manager->endWallPlan(1, 7);
        QCOMPARE(manager->isWallPlanRunning(1, 7), 0);
        QCOMPARE(manager->isWallPlanRunning(0, 7), 1);
        QCOMPARE(ended.count(), 1);
    }

    void endingAllPlansTellsForEachWall()
    {
        PollManager *manager = PollManager::getInstance();
        manager->startWallPlan(1, 1, 1, steps(1));
        manager->startWallPlan(1, 2, 1, steps(1));
        QSignalSpy ended(manager, &PollManager::signalEndWallPlan);
        manager->endAllWallPlan();
        QCOMPARE(ended.count(), 2);
        QCOMPARE(ended.at(0).at(1).toInt(), 1);
        QCOMPARE(ended.at(1).at(1).toInt(), 2);
        QCOMPARE(manager->isWallPlanRunning(1, 1) + manager->isWallPlanRunning(1, 2), 0);
        manager->endAllWallPlan();
        QCOMPARE(ended.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPollManager)
#include "tst_pollmanager.moc"
