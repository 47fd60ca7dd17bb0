/*
 * Checks a watch that turns a missing answer into a state. start() moves it to Waiting, answered()
 * to Answered, an expired time-out to Silent, and stop() back to Idle, with a signal when the
 * state changes. Time-outs of 30 to 50 ms keep the waits short, and each test builds its own
 * watch, so no state passes between them.
 */
#include <QtTest>

#include "deviceconfig/replywatch.h"

using State = ReplyWatch::State;
Q_DECLARE_METATYPE(ReplyWatch::State)

class TstReplyWatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void silentAfterTheTimeout();
    void answerBeforeAndAfterTheTimeout();
    void askingAgainWaitsAgain();
    void nothingAskedNothingAnswered();
};

void TstReplyWatch::initTestCase()
{
    qRegisterMetaType<ReplyWatch::State>();
    QCOMPARE(ReplyWatch::kTimeoutMs, 3000);
    ReplyWatch fresh;
    QCOMPARE(fresh.state(), State::Idle);
}

void TstReplyWatch::silentAfterTheTimeout()
{
    ReplyWatch watch;
    watch.setTimeoutMs(50);
    QSignalSpy spy(&watch, &ReplyWatch::signalStateChanged);
    watch.start();
    QCOMPARE(watch.state(), State::Waiting);
    QTRY_COMPARE(watch.state(), State::Silent);
    // One signal comes from start() entering Waiting and one from the time-out entering Silent;
    // the new state travels as the first argument.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).value<State>(), State::Silent);
    watch.stop();
    QCOMPARE(watch.state(), State::Idle);
}

void TstReplyWatch::answerBeforeAndAfterTheTimeout()
{
    ReplyWatch watch;
    watch.setTimeoutMs(50);
    watch.start();
    watch.answered();
    QCOMPARE(watch.state(), State::Answered);
    // The stopped time-out makes it silent no more.
    QSignalSpy spy(&watch, &ReplyWatch::signalStateChanged);
    QVERIFY(!spy.wait(150));
    QCOMPARE(watch.state(), State::Answered);

    // A late answer still counts.
    watch.start();
    QTRY_COMPARE(watch.state(), State::Silent);
    watch.answered();
    QCOMPARE(watch.state(), State::Answered);
}

void TstReplyWatch::askingAgainWaitsAgain()
{
    ReplyWatch watch;
    watch.setTimeoutMs(50);
    watch.start();
    watch.answered();
    watch.start();
    QCOMPARE(watch.state(), State::Waiting);
    QTRY_COMPARE(watch.state(), State::Silent);
    // A watch that has gone Silent can be started again without a stop() in between.
    watch.start();
    QCOMPARE(watch.state(), State::Waiting);
}

void TstReplyWatch::nothingAskedNothingAnswered()
{
    ReplyWatch watch;
    QSignalSpy spy(&watch, &ReplyWatch::signalStateChanged);
    watch.answered();
    watch.stop();
    QCOMPARE(watch.state(), State::Idle);
    // Neither call changes an Idle watch, so neither may signal.
    QCOMPARE(spy.size(), 0);
    // Stopped while waiting: no silence comes later.
    watch.setTimeoutMs(30);
    watch.start();
    watch.stop();
    // 120 ms is four times the time-out, so a timer left running would show up here.
    QVERIFY(!spy.wait(120));
    QCOMPARE(watch.state(), State::Idle);
}

QTEST_GUILESS_MAIN(TstReplyWatch)
#include "tst_replywatch.moc"
