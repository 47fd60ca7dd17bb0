/*
 * Counts how many calls ReplyRateLimiter lets through at given millisecond times, which the tests
 * pass in so that no real clock is involved.
 */
#include <QtTest>

#include "net/replyratelimiter.h"

class TstReplyRateLimiter : public QObject
{
    Q_OBJECT
private slots:
    void allowed_data();
    void allowed();
    void clockGoingBackDoesNotRefill();
};

void TstReplyRateLimiter::allowed_data()
{
    // Calls at the given times (ms); expected how many were allowed.
    QTest::addColumn<int>("burst");
    QTest::addColumn<int>("perSecond");
    QTest::addColumn<QVector<qint64>>("times");
    QTest::addColumn<int>("allowed");

    QVector<qint64> sameMoment(100, 5000);
    QTest::newRow("burst at one moment") << 10 << 10 << sameMoment << 10;

    // The burst gives 10 in the first 10 ms, then one more each 100 ms from 100 to 900: 10 + 9 =
    // 19.
    QVector<qint64> oneSecond;
    for (int i = 0; i < 1000; ++i)
        oneSecond << i;
    QTest::newRow("1000 calls within one second") << 10 << 10 << oneSecond << 19;

    QVector<qint64> slow;
    for (int i = 0; i < 50; ++i)
        slow << qint64(i) * 200;
    QTest::newRow("calls slower than the rate all pass") << 10 << 10 << slow << 50;

    QVector<qint64> afterPause(20, 0);
    afterPause += QVector<qint64>(20, 60 * 60 * 1000);
    QTest::newRow("a long pause refills only up to the burst") << 5 << 10 << afterPause << 10;

    // 30 ms add only 0.09 of a permit, so rounding each step down would stop at 1. One call passes
    // at 0 ms, one at 360 and a third by 720.
    QVector<qint64> fractional;
    for (int i = 0; i < 30; ++i)
        fractional << qint64(i) * 30; // 0..870 ms at 3 per second
    QTest::newRow("fractional refills add up") << 1 << 3 << fractional << 3;
}

void TstReplyRateLimiter::allowed()
{
    QFETCH(int, burst);
    QFETCH(int, perSecond);
    QFETCH(QVector<qint64>, times);
    QFETCH(int, allowed);
    ReplyRateLimiter limiter(burst, perSecond);
    int n = 0;
    for (qint64 t : times)
        n += limiter.allow(t) ? 1 : 0;
    QCOMPARE(n, allowed);
}

void TstReplyRateLimiter::clockGoingBackDoesNotRefill()
{
    ReplyRateLimiter limiter(2, 10);
    QVERIFY(limiter.allow(10000));
    QVERIFY(limiter.allow(10000));
    // This call must not move the reference time back, or 10050 would look like 5050 ms of refill.
    // Counted from 10000, 50 ms give half a permit and 100 ms a whole one.
    QVERIFY(!limiter.allow(5000));
    QVERIFY(!limiter.allow(10050));
    QVERIFY(limiter.allow(10100));
}

QTEST_GUILESS_MAIN(TstReplyRateLimiter)
#include "tst_replyratelimiter.moc"
