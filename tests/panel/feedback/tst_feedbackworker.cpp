/*
 * Pins down when a feedback worker asks its client for a query and how its timer is set
 * afterwards. A test binds a request to a worker, then calls the timeout slot by hand, so
 * intervals can be read off the timer without waiting for them. Only the last test lets the event
 * loop run the timer. The count of queries waiting in the client is the other observable, and it
 * starts afresh with the new client made before each test.
 */
#include <QtTest>

#include <QTimer>

#include "panel/feedback/feedbackmessageclient.h"
#include "panel/feedback/feedbackworker.h"
#include "panel/feedback/midctrlinfo.h"
#include "tests/support/testworkdir.h"

namespace {
// Goes through fromDefinition, so the request is put together from a definition and one of its
// commands rather than filled in field by field. The defaults give the same pair each time; a test
// that needs two distinct pairs has to pass other ids.
FeedBackRequest request(int sendType, int ms, int protocol = 0, int uuid = 3, int cmdUuid = 12)
{
    MidCtrlInfo info;
    info.uuid = uuid;
    info.protocol = protocol;
    info.setIp("127.0.0.2");
    info.port = 5000;
    MidCtrlCmd cmd;
    cmd.uuid = cmdUuid;
    cmd.send_type = sendType;
    cmd.ms = ms;
    cmd.setData("AA 01");
    return FeedBackRequest::fromDefinition(info, cmd);
}
} // namespace

// The worker's timing as the timer it runs: the client here is never
// started, so what the worker hands over stays in its queue to be counted.
class TstFeedBackWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstQueryAfterBinding();
    void afterEachQuery_data();
    void afterEachQuery();
    void postponeAndRequery_data();
    void postponeAndRequery();
    void nothingBeforeBinding();
    void queuedQueryIsAWholeCopy();
    void queryFiresOnItsOwn();

private:
    std::unique_ptr<TestWorkDir> m_work;
    std::unique_ptr<FeedBackMessageClient> m_client;
};

void TstFeedBackWorker::initTestCase()
{
    // Set up once, ahead of the first client, and kept for the whole run; a failed check here
    // stops the tests from running at all.
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

void TstFeedBackWorker::init()
{
    m_client.reset(new FeedBackMessageClient);
}

void TstFeedBackWorker::cleanup()
{
    m_client.reset();
}

void TstFeedBackWorker::firstQueryAfterBinding()
{
    // The worker holds a plain pointer to the client. As a local it is gone before cleanup()
    // resets the client, and that order has to stay.
    FeedBackWorker worker(m_client.get());
    QVERIFY(!worker.timer());
    worker.setFeedBackInfo(request(1, 1500));
    QVERIFY(worker.timer()->isActive());
    // The first query waits 100 ms whatever the period is: neither 1500 nor the later 2000 shows
    // up in the interval.
    QCOMPARE(worker.timer()->interval(), 100);
    // A second call only replaces the request.
    worker.setFeedBackInfo(request(1, 2000));
    QCOMPARE(worker.timer()->interval(), 100);
    QCOMPARE(worker.request().ms, 2000);
    QCOMPARE(m_client->pendingCount(), 0);
}

void TstFeedBackWorker::afterEachQuery_data()
{
    QTest::addColumn<int>("sendType");
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("again");
    QTest::addColumn<int>("interval");

    // The period is ms with a floor of 500: 0, 100, 300 and -40 are raised to 500, while 501 is
    // the first value here taken as given.
    QTest::newRow("periodic ms 0 every 500") << 1 << 0 << true << 500;
    QTest::newRow("periodic ms 100 every 500") << 1 << 100 << true << 500;
    QTest::newRow("periodic ms 300 every 500") << 1 << 300 << true << 500;
    QTest::newRow("periodic ms 501 every 501") << 1 << 501 << true << 501;
    QTest::newRow("periodic ms 1500 every 1500") << 1 << 1500 << true << 1500;
    QTest::newRow("periodic negative ms every 500") << 1 << -40 << true << 500;
    // The interval column is a filler in the one-shot rows, since a stopped timer's interval is
    // not compared.
    QTest::newRow("one-shot stops") << 0 << 1500 << false << 0;
    QTest::newRow("send_type 2 is one-shot") << 2 << 100 << false << 0;
}

void TstFeedBackWorker::afterEachQuery()
{
    QFETCH(int, sendType);
    QFETCH(int, ms);
    QFETCH(bool, again);
    QFETCH(int, interval);

    FeedBackWorker worker(m_client.get());
    worker.setFeedBackInfo(request(sendType, ms));
    // Called directly, so the timer started by the binding is still active at this point. A
    // one-shot request therefore passes only if the slot itself stops the timer.
    worker.onTimeOut();
    QCOMPARE(m_client->pendingCount(), 1);
    QCOMPARE(worker.timer()->isActive(), again);
    if (again)
        QCOMPARE(worker.timer()->interval(), interval);
}

void TstFeedBackWorker::postponeAndRequery_data()
{
    QTest::addColumn<int>("sendType");
    QTest::addColumn<bool>("requery");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("expected");

    QTest::newRow("postponed one-shot is asked once more") << 0 << false << 1000 << 1000;
    QTest::newRow("postponed periodic") << 1 << false << 1000 << 1000;
    // A negative delay is clamped to 0, unlike a negative period, which becomes 500.
    QTest::newRow("negative postponement: at once") << 0 << false << -5 << 0;
    // In the requery rows ms is never passed on; the 20 comes from the worker.
    QTest::newRow("requery one-shot after 20") << 0 << true << 0 << 20;
    QTest::newRow("requery periodic after 20") << 1 << true << 0 << 20;
}

void TstFeedBackWorker::postponeAndRequery()
{
    QFETCH(int, sendType);
    QFETCH(bool, requery);
    QFETCH(int, ms);
    QFETCH(int, expected);

    FeedBackWorker worker(m_client.get());
    worker.setFeedBackInfo(request(sendType, 700));
    // Gets the first query out of the way. For a one-shot the timer is now stopped, so the call
    // below has to start it again and not merely change its interval.
    worker.onTimeOut();
    if (requery)
        worker.requery();
    else
        worker.postpone(ms);
    QVERIFY(worker.timer()->isActive());
    QCOMPARE(worker.timer()->interval(), expected);
    // The postponed query goes out, and a periodic pair resumes its period.
    worker.onTimeOut();
    // The delay holds for one round only. With send type 1 the interval goes, for example, from
    // 700 to 1000 and back to 700; 700 lies above the 500 floor, so it comes back unchanged.
    QCOMPARE(worker.timer()->isActive(), sendType == 1);
    if (sendType == 1)
        QCOMPARE(worker.timer()->interval(), 700);
}

void TstFeedBackWorker::nothingBeforeBinding()
{
    FeedBackWorker worker(m_client.get());
    // Without a request there is nothing to ask, so both calls must return without creating a
    // timer or queueing anything.
    worker.postpone(1000);
    worker.requery();
    QVERIFY(!worker.timer());
    QCOMPARE(m_client->pendingCount(), 0);
}

void TstFeedBackWorker::queuedQueryIsAWholeCopy()
{
    FeedBackWorker a(m_client.get());
    FeedBackWorker b(m_client.get());
    // Both requests share uuid 3 and differ in protocol and command uuid, so they count as two
    // pairs. Three timeouts then leave two entries: one for a, whose repeat is dropped, and one
    // for b.
    a.setFeedBackInfo(request(1, 500, 0, 3, 12));
    b.setFeedBackInfo(request(1, 500, 1, 3, 13));
    a.onTimeOut();
    // The same pair once more while its query still waits: not queued twice.
    a.onTimeOut();
    b.onTimeOut();
    QCOMPARE(m_client->pendingCount(), 2);
}

void TstFeedBackWorker::queryFiresOnItsOwn()
{
    FeedBackWorker worker(m_client.get());
    worker.setFeedBackInfo(request(0, 0));
    // Spins the event loop until the count is reached or the macro's time limit runs out; the
    // timer cannot fire without it.
    QTRY_COMPARE(m_client->pendingCount(), 1);
    QVERIFY(!worker.timer()->isActive());
}

// A timer needs an application object with an event loop, but no widgets are involved, so the
// variant without a GUI is enough.
QTEST_GUILESS_MAIN(TstFeedBackWorker)
#include "tst_feedbackworker.moc"
