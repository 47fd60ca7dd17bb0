/*
 * Follows the wait for device answers from asking to an answer, a run-out time or a stop. expect()
 * opens or reopens a query under a key, answered() closes it, and the overall state is drawn from
 * all open queries: waiting as long as one is still in time, silent once the rest have run out,
 * answered when none is missing. Short time-outs keep the run quick, and signal counts show that
 * calls without effect stay quiet.
 */
#include <QtTest>

#include "app/replywaitcontroller.h"

using State = ReplyWaitController::State;

// One answer awaited (the keyless use), then several queries kept apart.
class TstReplyWaitController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void silentAfterTheTimeout();
    void answerBeforeAndAfterTheTimeout();
    void askingAgainWaitsAgain();
    void nothingAskedNothingAnswered();
    void queriesAreAwaitedApart();
    void stopForgetsEveryQuery();
};

void TstReplyWaitController::initTestCase()
{
    QCOMPARE(ReplyWaitController::kDefaultTimeoutMs, 3000);
    ReplyWaitController fresh;
    QCOMPARE(fresh.timeout(), 3000);
    QCOMPARE(fresh.state(), State::Idle);
}

void TstReplyWaitController::silentAfterTheTimeout()
{
    ReplyWaitController wait;
    wait.setTimeout(50);
    QSignalSpy spy(&wait, &ReplyWaitController::signalChanged);
    wait.expect();
    QCOMPARE(wait.state(), State::Waiting);
    QTRY_COMPARE(wait.state(), State::Silent);
    // One signal for Idle to Waiting and one for Waiting to Silent.
    QCOMPARE(spy.size(), 2);
    // Without a key, the query is filed under a null string, so the list has one entry and is not
    // empty.
    QCOMPARE(wait.unanswered(), QStringList{QString()});
    QVERIFY(wait.nothingAnswered());
    wait.stop();
    QCOMPARE(wait.state(), State::Idle);
}

void TstReplyWaitController::answerBeforeAndAfterTheTimeout()
{
    ReplyWaitController wait;
    wait.setTimeout(50);
    wait.expect();
    wait.answered();
    QCOMPARE(wait.state(), State::Answered);
    // The stopped time-out makes it silent no more.
    QSignalSpy spy(&wait, &ReplyWaitController::signalChanged);
    // wait() returns false when no signal came. 150 ms is three times the time-out, long enough
    // for a timer left running to show itself.
    QVERIFY(!spy.wait(150));
    QCOMPARE(wait.state(), State::Answered);

    // A late answer still counts.
    wait.expect();
    QTRY_COMPARE(wait.state(), State::Silent);
    wait.answered();
    QCOMPARE(wait.state(), State::Answered);
    QVERIFY(wait.unanswered().isEmpty());
}

void TstReplyWaitController::askingAgainWaitsAgain()
{
    ReplyWaitController wait;
    wait.setTimeout(50);
    wait.expect();
    wait.answered();
    // Asking again throws away the earlier answer; otherwise the state would stay Answered and the
    // new silence would go unnoticed.
    wait.expect();
    QCOMPARE(wait.state(), State::Waiting);
    QTRY_COMPARE(wait.state(), State::Silent);
    wait.expect();
    QCOMPARE(wait.state(), State::Waiting);
    // A query that ran out leaves the unanswered list as soon as it is asked again.
    QVERIFY(wait.unanswered().isEmpty());
}

void TstReplyWaitController::nothingAskedNothingAnswered()
{
    ReplyWaitController wait;
    QSignalSpy spy(&wait, &ReplyWaitController::signalChanged);
    // Answers to queries never asked, keyless or keyed, change nothing and emit nothing; nor does
    // a stop when idle.
    wait.answered();
    wait.answered(QStringLiteral("getuart"));
    wait.stop();
    QCOMPARE(wait.state(), State::Idle);
    QCOMPARE(spy.size(), 0);
    // Stopped while waiting: no silence comes later.
    wait.setTimeout(30);
    wait.expect();
    wait.stop();
    // Drops the signals of expect() and stop(), so that only a late time-out could still be seen.
    spy.clear();
    QVERIFY(!spy.wait(120));
    QCOMPARE(wait.state(), State::Idle);
}

void TstReplyWaitController::queriesAreAwaitedApart()
{
    ReplyWaitController wait;
    wait.setTimeout(50);
    for (const char *key : {"getuart", "getremote", "getlocal"})
        wait.expect(QString::fromLatin1(key));
    wait.answered(QStringLiteral("getremote"));
    // One answer out of three does not end the wait, but it is enough to make nothingAnswered()
    // false.
    QVERIFY(wait.isWaiting());
    QVERIFY(!wait.nothingAnswered());
    QTRY_COMPARE(wait.state(), State::Silent);
    // The keys come back sorted, not in the order asked: "getuart" was asked first and is listed
    // last.
    QCOMPARE(wait.unanswered(), (QStringList{"getlocal", "getuart"}));
    // Asked again: awaited again, and not counted missing meanwhile.
    wait.expect(QStringLiteral("getuart"));
    // One query in time outweighs another that has run out: "getlocal" is still missing, yet the
    // state is Waiting.
    QCOMPARE(wait.state(), State::Waiting);
    QCOMPARE(wait.unanswered(), QStringList{"getlocal"});
    // A late answer still counts; the last one leaves nothing to tell.
    wait.answered(QStringLiteral("getlocal"));
    wait.answered(QStringLiteral("getuart"));
    QCOMPARE(wait.state(), State::Answered);
    QVERIFY(wait.unanswered().isEmpty());
}

void TstReplyWaitController::stopForgetsEveryQuery()
{
    ReplyWaitController wait;
    wait.setTimeout(30);
    wait.expect(QStringLiteral("a"));
    wait.answered(QStringLiteral("a"));
    wait.expect(QStringLiteral("b"));
    QSignalSpy spy(&wait, &ReplyWaitController::signalChanged);
    wait.stop();
    // A single signal, although both an answered and an open query were dropped.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(wait.state(), State::Idle);
    // The answer to "a" is forgotten too, so a later round starts with no answers to its credit.
    QVERIFY(wait.nothingAnswered());
    // A late answer to what was forgotten is no answer.
    wait.answered(QStringLiteral("b"));
    QCOMPARE(wait.state(), State::Idle);
    QCOMPARE(spy.size(), 1);
}

QTEST_GUILESS_MAIN(TstReplyWaitController)
#include "tst_replywaitcontroller.moc"
