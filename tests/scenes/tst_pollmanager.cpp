#include <QSignalSpy>
#include <QtTest>

#include "scenes/pollmanager.h"

class TestPollManager : public QObject
{
    Q_OBJECT
private slots:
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
};

QTEST_GUILESS_MAIN(TestPollManager)
#include "tst_pollmanager.moc"
