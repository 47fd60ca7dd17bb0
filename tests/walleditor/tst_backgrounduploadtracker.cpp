/*
 * Plays node answers into a BackgroundUploadTracker and checks the outcome it gives for each, and
 * the failures it keeps. A run begins with start(), which takes the addresses to wait for; each
 * call of result() then answers for one address. Waiting turns to Finished on the answer that
 * leaves nothing pending, and an answer for an address not pending gives NotPending.
 */
#include <QtTest>

#include "walleditor/backgrounduploadtracker.h"

using Outcome = BackgroundUploadTracker::Outcome;
// The QList<Outcome> column and its QFETCH go through QVariant, which needs Outcome as a metatype.
Q_DECLARE_METATYPE(Outcome)

class TstBackgroundUploadTracker : public QObject
{
    Q_OBJECT
private slots:
    void results_data();
    void results();
    void aNewUploadStartsAfresh();
};

void TstBackgroundUploadTracker::results_data()
{
    // Results as "ip:ok" / "ip:fail", with the outcome of each.
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QList<Outcome>>("outcomes");
    QTest::addColumn<QStringList>("failed");
    const QStringList three{"10.0.0.1", "10.0.0.2", "10.0.0.3"};
    QTest::newRow("three answers, the last finishes")
        << three << QStringList{"10.0.0.2:ok", "10.0.0.1:ok", "10.0.0.3:ok"}
        << QList<Outcome>{Outcome::Waiting, Outcome::Waiting, Outcome::Finished} << QStringList{};
    QTest::newRow("a failure still answers and is kept")
        << three << QStringList{"10.0.0.1:ok", "10.0.0.3:fail", "10.0.0.2:ok"}
        << QList<Outcome>{Outcome::Waiting, Outcome::Waiting, Outcome::Finished} << QStringList{"10.0.0.3"};
    QTest::newRow("a second answer after the last does not finish again")
        << QStringList{"10.0.0.1"} << QStringList{"10.0.0.1:ok", "10.0.0.1:ok"}
        << QList<Outcome>{Outcome::Finished, Outcome::NotPending} << QStringList{};
    QTest::newRow("another wall's node is not counted")
        << QStringList{"10.0.0.1"} << QStringList{"10.0.0.9:fail", "10.0.0.1:ok"}
        << QList<Outcome>{Outcome::NotPending, Outcome::Finished} << QStringList{};
    // Pending addresses are counted, not merged: the first answer takes one of the two entries
    // (Waiting), the second takes the other (Finished).
    QTest::newRow("two nodes at one address need two answers")
        << QStringList{"10.0.0.1", "10.0.0.1"} << QStringList{"10.0.0.1:ok", "10.0.0.1:fail"}
        << QList<Outcome>{Outcome::Waiting, Outcome::Finished} << QStringList{"10.0.0.1"};
}

void TstBackgroundUploadTracker::results()
{
    QFETCH(QStringList, started);
    QFETCH(QStringList, results);
    QFETCH(QList<Outcome>, outcomes);
    QFETCH(QStringList, failed);
    BackgroundUploadTracker tracker;
    QVERIFY(!tracker.isWaiting());
    tracker.start(started);
    QVERIFY(tracker.isWaiting());
    for (int i = 0; i < results.size(); ++i) {
        const QStringList parts = results.at(i).split(':');
        // The split is at each colon, so rows must use IPv4 addresses, and outcomes needs an entry
        // for each result.
        QCOMPARE(int(tracker.result(parts.at(0), parts.at(1) == "ok")), int(outcomes.at(i)));
    }
    QVERIFY(!tracker.isWaiting());
    QCOMPARE(tracker.failed(), failed);
}

void TstBackgroundUploadTracker::aNewUploadStartsAfresh()
{
    BackgroundUploadTracker tracker;
    tracker.start({"10.0.0.1", "10.0.0.2"});
    QCOMPARE(tracker.result("10.0.0.1", false), Outcome::Waiting);
    tracker.start({"10.0.0.3"});
    QCOMPARE(tracker.pending(), QStringList{"10.0.0.3"});
    QVERIFY(tracker.failed().isEmpty());
    QCOMPARE(tracker.result("10.0.0.2", true), Outcome::NotPending);
    QCOMPARE(tracker.result("10.0.0.3", true), Outcome::Finished);
}

QTEST_GUILESS_MAIN(TstBackgroundUploadTracker)
#include "tst_backgrounduploadtracker.moc"
