/*
 * Drives a guard that spaces scene calls at least 300 ms apart and refuses a new call while the
 * last one is still open. Two tests give it a clock that reads a local variable, so they set the
 * time of a call exactly; the last one runs on the guard's own clock. A call is tryBegin() and, if
 * that returned true, end(): without the end the guard stays busy however far the clock moves.
 */
#include <QtTest>

#include "walleditor/scenecallguard.h"

class TstSceneCallGuard : public QObject
{
    Q_OBJECT
private slots:
    void spacing_data();
    void spacing();
    void busyRefusesUntilTheEnd();
    void realClockStartsReady();
};

void TstSceneCallGuard::spacing_data()
{
    // Clock readings of successive calls, and which of them are accepted.
    QTest::addColumn<QList<qint64>>("at");
    QTest::addColumn<QList<bool>>("accepted");
    QTest::newRow("250 ms apart: refused, then 300 after the first goes")
        << QList<qint64>{1000, 1250, 1300} << QList<bool>{true, false, true};
    // 304 - 5 = 299 is refused and 305 - 5 = 300 is accepted, so the bound is inclusive.
    QTest::newRow("299 ms is too early") << QList<qint64>{5, 304, 305} << QList<bool>{true, false, true};
    QTest::newRow("a refused call does not restart the interval")
        << QList<qint64>{0, 100, 200, 300} << QList<bool>{true, false, false, true};
    // The difference to a start value of 0 would be 0 here, below 300, so "no call yet" has to be
    // told apart from "last call at 0".
    QTest::newRow("the first call at the clock's start") << QList<qint64>{0} << QList<bool>{true};
    QTest::newRow("spacing counts from the last accepted call")
        << QList<qint64>{0, 400, 600, 700} << QList<bool>{true, true, false, true};
}

void TstSceneCallGuard::spacing()
{
    QFETCH(QList<qint64>, at);
    QFETCH(QList<bool>, accepted);
    qint64 now = 0;
    SceneCallGuard guard;
    guard.setClock([&now] { return now; });
    for (int i = 0; i < at.size(); ++i) {
        now = at.at(i);
        const bool ok = guard.tryBegin();
        QVERIFY2(ok == accepted.at(i), qPrintable(QString("call %1 at %2").arg(i).arg(now)));
        if (ok)
            guard.end();
    }
}

void TstSceneCallGuard::busyRefusesUntilTheEnd()
{
    qint64 now = 0;
    SceneCallGuard guard;
    guard.setClock([&now] { return now; });
    QVERIFY(guard.tryBegin());
    QVERIFY(guard.busy());
    // Far beyond the interval, so that the refusal below can come from the open call alone.
    now = 10000;
    QVERIFY(!guard.tryBegin());
    QCOMPARE(guard.lastCallMs(), Q_INT64_C(0));
    guard.end();
    QVERIFY(guard.tryBegin());
    QCOMPARE(guard.lastCallMs(), Q_INT64_C(10000));
}

void TstSceneCallGuard::realClockStartsReady()
{
    // The monotonic clock begins near 0 in a fresh process: a first call
    // right away still goes, a second one right after does not.
    SceneCallGuard guard;
    QVERIFY(guard.tryBegin());
    guard.end();
    QVERIFY(!guard.tryBegin());
}

QTEST_GUILESS_MAIN(TstSceneCallGuard)
#include "tst_scenecallguard.moc"
