/*
 * Drives the one shared PollManager through starting, stepping and ending wall plans, and reads
 * the outcome from its signals and from isWallPlanRunning. Tests that watch steps shorten the
 * manager's second first, attach a QSignalSpy or a Steps recorder, and then start their plans, so
 * that no early signal is missed. Queued steps reach the recorder while the event loop turns,
 * which the QTRY macros and processEvents see to. Since the manager outlives a single test,
 * cleanup has to stop its plans and put the second back to 1000 ms.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QElapsedTimer>
#include <QFile>

#include "scenes/pollmanager.h"
#include "tests/support/logcapture.h"
#include "tests/support/threadids.h"

namespace {
// Builds scenes 1 to count with a dwell of 10 each, for tests that look at the running state and
// not at the steps themselves.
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

// Takes pairs of scene id and dwell and keeps their order. Dwells go in unchanged, so a test can
// pass 0 or a negative one.
QVector<SQLiteDB::PlanSceneInfo> plan(const QVector<QPair<int, int>> &sceneAndDwell)
{
    QVector<SQLiteDB::PlanSceneInfo> out;
    for (const auto &step : sceneAndDwell) {
        SQLiteDB::PlanSceneInfo info{};
        info.scene_id = step.first;
        info.time = step.second;
        qstrcpy(info.name, "scene");
        out.append(info);
    }
    return out;
}

// The steps signalled for one wall, with the time each arrived.
struct Steps : QObject
{
    Steps(int wallType, int wallId)
    {
        // The timer runs before the connection exists, so the handler cannot read an unstarted
        // clock.
        clock.start();
        // Passing this as context runs the handler in the recorder's own thread and drops the
        // connection when the recorder is destroyed. A step signalled from another thread is
        // therefore queued, and its time is that of delivery, not of emission.
        connect(PollManager::getInstance(), &PollManager::signalUpdateWindow, this,
                [this, wallType, wallId](int t, int w, int scene) {
                    // The manager signals for all walls through the same signal, so both type and
                    // id must match; wall 0/7 is not wall 1/7.
                    if (t == wallType && w == wallId) {
                        scenes.append(scene);
                        atMs.append(clock.elapsed());
                    }
                });
    }
    QElapsedTimer clock;
    QVector<int> scenes;
    // Runs parallel to scenes: atMs[i] is the delivery time of scenes[i], in ms since
    // construction.
    QVector<qint64> atMs;
};
} // namespace

class TestPollManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, also when a failed check has left
    // the test early, so a plan cannot leak into the next one.
    void cleanup()
    {
        PollManager::getInstance()->endAllWallPlan();
        PollManager::getInstance()->setSecondMs(1000);
    }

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

    // The second start names another plan for the same wall, yet one endWallPlan is enough to
    // leave that wall idle and gives one signal.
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
        // With nothing left to stop, ending all is silent, unlike endWallPlan, which signals for
        // an idle wall too.
        manager->endAllWallPlan();
        QCOMPARE(ended.count(), 2);
    }

    void startingARunningWallDoesNothing_data()
    {
        QTest::addColumn<int>("secondPlan");
        QTest::newRow("same plan") << 3;
        QTest::newRow("another plan") << 4;
    }

    void startingARunningWallDoesNothing()
    {
        QFETCH(int, secondPlan);
        PollManager *manager = PollManager::getInstance();
        manager->setSecondMs(5);
        QSignalSpy started(manager, &PollManager::signalStartWallPlan);
        QSignalSpy ended(manager, &PollManager::signalEndWallPlan);
        Steps seen(1, 7);
        // The first plan shows scene 1 and the second scene 2, so a 2 among the recorded steps
        // would prove that the second plan had run.
        manager->startWallPlan(WallPlanInfo{1, 7, 3, plan({{1, 1}})});
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.at(0), (QVariantList{1, 7}));
        manager->startWallPlan(WallPlanInfo{1, 7, secondPlan, plan({{2, 1}})});
        QCOMPARE(started.count(), 1);
        QCOMPARE(ended.count(), 0);
        // The first plan's steps go on; the second plan never runs.
        QTRY_VERIFY(seen.scenes.size() >= 3);
        QVERIFY(!seen.scenes.contains(2));
    }

    void endingAllStopsInStartOrderAndLeavesNoThread()
    {
        // Threads that exist already are subtracted later, so the counts below cover just those
        // that appear during the test.
        const QSet<int> before = threadIds();
        PollManager *manager = PollManager::getInstance();
        manager->setSecondMs(5);
        manager->startWallPlan(WallPlanInfo{1, 4, 1, plan({{1, 1}})});
        manager->startWallPlan(WallPlanInfo{0, 2, 1, plan({{1, 1}})});
        // A plan without steps still gets a thread of its own, which makes three.
        manager->startWallPlan(WallPlanInfo{1, 9, 1, plan({})});
        QCOMPARE((threadIds() - before).size(), 3);
        QSignalSpy ended(manager, &PollManager::signalEndWallPlan);
        manager->endAllWallPlan();
        QCOMPARE(ended.count(), 3);
        QCOMPARE(ended.at(0), (QVariantList{1, 4}));
        // Wall 0/2 has the lowest type and id but was started second, so this order can't come
        // from sorting.
        QCOMPARE(ended.at(1), (QVariantList{0, 2}));
        QCOMPARE(ended.at(2), (QVariantList{1, 9}));
        // Polled, because a thread may take a moment to disappear after endAllWallPlan returns.
        QTRY_COMPARE((threadIds() - before).size(), 0);
    }

    // Seconds last 50 ms here: scene 5 for 10 s is 500 ms, scene 6 for 20 s
    // 1000 ms. Only lower bounds are checked: a step never comes early, and
    // each scene stays for its own dwell, not the other's.
    void stepsFollowEachScenesDwell()
    {
        PollManager *manager = PollManager::getInstance();
        manager->setSecondMs(50);
        Steps seen(1, 3);
        manager->startWallPlan(WallPlanInfo{1, 3, 8, plan({{5, 10}, {6, 20}})});
        QTRY_VERIFY_WITH_TIMEOUT(seen.scenes.size() >= 4, 20000);
        // After its last step a plan begins again with the first.
        QCOMPARE(seen.scenes.mid(0, 4), (QVector<int>{5, 6, 5, 6}));
        QVERIFY2(seen.atMs.at(0) >= 90, qPrintable(QString::number(seen.atMs.at(0))));
        const qint64 fiveStays = seen.atMs.at(1) - seen.atMs.at(0);
        const qint64 sixStays = seen.atMs.at(2) - seen.atMs.at(1);
        // The nominal stay is 500 ms. A late delivery of the earlier step shortens the measured
        // gap, hence 100 ms of slack here and for the 1000 ms of scene 6.
        QVERIFY2(fiveStays >= 400, qPrintable(QString::number(fiveStays)));
        QVERIFY2(sixStays >= 900, qPrintable(QString::number(sixStays)));
        QVERIFY2(sixStays > fiveStays, qPrintable(QString("%1 %2").arg(fiveStays).arg(sixStays)));
    }

    // A companion plan with 1-unit steps is the clock: while it steps a dozen
    // times, the plan under test shows what it does meanwhile.
    void emptyAndZeroDwellPlans()
    {
        // Has to exist before the plans start, or the warning about the dwell could be missed.
        LogCapture log;
        PollManager *manager = PollManager::getInstance();
        manager->setSecondMs(20);
        Steps clock(1, 1);
        Steps empty(1, 2);
        Steps zero(1, 3);
        manager->startWallPlan(WallPlanInfo{1, 1, 1, plan({{1, 1}})});
        manager->startWallPlan(WallPlanInfo{1, 2, 1, plan({})});
        manager->startWallPlan(WallPlanInfo{1, 3, 1, plan({{7, 0}, {8, -5}})});
        // Twelve steps of 20 ms take about 240 ms, little more than one default dwell of 200 ms,
        // which leaves room for up to 4 steps of the zero plan on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(clock.scenes.size() >= 12, 20000);
        QCOMPARE(empty.scenes.size(), 0);
        QCOMPARE(manager->isWallPlanRunning(1, 2), 1);
        // Stepping without pause would have called thousands of scenes; a
        // stored dwell of 0 or less lasts the default 10 s (200 ms here).
        QVERIFY2(zero.scenes.size() >= 1 && zero.scenes.size() <= 4, qPrintable(QString::number(zero.scenes.size())));
        QCOMPARE(zero.scenes.first(), 7);
        QTRY_VERIFY_WITH_TIMEOUT(zero.scenes.size() >= 3, 20000);
        QCOMPARE(zero.scenes.mid(0, 3), (QVector<int>{7, 8, 7}));
        const QStringList warned = log.warnings().filter(QStringLiteral("taken as 10 s"));
        // Two steps have a bad dwell and the plan has wrapped round by now, but one warning is all
        // that is logged.
        QCOMPARE(warned.size(), 1);
    }

    // Steps 1 ms apart, stopped at every moment of a step: no step of a
    // stopped plan is signalled afterwards, and the sanitizers see no race
    // on freed workers.
    void stopRacingAStep()
    {
        PollManager *manager = PollManager::getInstance();
        manager->setSecondMs(1);
        Steps seen(0, 6);
        for (int round = 0; round < 40; ++round) {
            manager->startWallPlan(WallPlanInfo{0, 6, round, plan({{round, 1}})});
            const int before = seen.scenes.size();
            // Even rounds stop just after a step has arrived; odd rounds stop straight after the
            // start, perhaps before the first step.
            if (round % 2 == 0)
                QTRY_VERIFY(seen.scenes.size() > before);
            manager->endWallPlan(0, 6);
            // Read before events are processed, so that a step still in the queue would show as a
            // difference below.
            const int atStop = seen.scenes.size();
            // Steps queued just before the stop are delivered now, if at all.
            QCoreApplication::processEvents();
            QCOMPARE(seen.scenes.size(), atStop);
            QCOMPARE(manager->isWallPlanRunning(0, 6), 0);
        }
        QVERIFY(!seen.scenes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPollManager)
#include "tst_pollmanager.moc"
