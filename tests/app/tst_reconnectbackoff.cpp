/*
 * Checks the growing wait between reconnect attempts: nextDelayMs() hands out the current delay
 * and then doubles it up to a ceiling, currentMs() looks at it without advancing, and reset()
 * returns to the first delay.
 */
#include <QtTest>

#include "app/reconnectbackoff.h"

class TstReconnectBackoff : public QObject
{
    Q_OBJECT
private slots:
    void delays_data();
    void delays();
    void resetAfterGoodExchange();
};

void TstReconnectBackoff::delays_data()
{
    QTest::addColumn<int>("firstMs");
    QTest::addColumn<int>("maxMs");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("defaults double to 30 s and stay")
        << 500 << 30000
        << QList<int>{500, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
    QTest::newRow("ceiling not a power of two of the first")
        << 300 << 1000 << QList<int>{300, 600, 1000, 1000};
    // A ceiling of 100 under a first delay of 800 is lifted to 800, so the delay stays constant.
    QTest::newRow("ceiling below the first is the first") << 800 << 100 << QList<int>{800, 800, 800};
    QTest::newRow("ceiling near the int range never overflows")
        << 1 << 2147483647 << QList<int>{1, 2, 4, 8};
    // A first delay of 0 is raised to 1, since doubling 0 would never grow.
    QTest::newRow("zero first delay still waits") << 0 << 4 << QList<int>{1, 2, 4, 4};
}

void TstReconnectBackoff::delays()
{
    QFETCH(int, firstMs);
    QFETCH(int, maxMs);
    QFETCH(QList<int>, expected);
    ReconnectBackoff backoff(firstMs, maxMs);
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(backoff.currentMs(), expected.at(i));
        QCOMPARE(backoff.nextDelayMs(), expected.at(i));
    }
    // From 1, the 31st doubling would pass the int range, so 64 more calls go well beyond the
    // point where a plain doubling turns negative.
    if (maxMs == 2147483647) {
        for (int i = 0; i < 64; ++i)
            QVERIFY(backoff.nextDelayMs() > 0);
        QCOMPARE(backoff.currentMs(), maxMs);
    }
}

void TstReconnectBackoff::resetAfterGoodExchange()
{
    ReconnectBackoff backoff;
    QCOMPARE(backoff.currentMs(), 500);
    // Six calls already bring 500 to 30000; the rest show that it stays there.
    for (int i = 0; i < 10; ++i)
        backoff.nextDelayMs();
    QCOMPARE(backoff.currentMs(), 30000);
    backoff.reset();
    QCOMPARE(backoff.currentMs(), 500);
    QCOMPARE(backoff.nextDelayMs(), 500);
    QCOMPARE(backoff.nextDelayMs(), 1000);
}

QTEST_GUILESS_MAIN(TstReconnectBackoff)
#include "tst_reconnectbackoff.moc"
