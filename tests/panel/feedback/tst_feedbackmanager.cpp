/*
 * Exercises the manager that turns a definitions file into one polling worker per bound pair of
 * ids: loading, binding, asking again, postponing, the page script, delivery of answers, pacing
 * and shutdown. Cases build a manager on a config folder and bind pairs with startWork. Some then
 * call a worker's timer slot by hand and read its interval; others start the query thread and
 * watch what a fake box receives or what the manager emits. The last case uses the process-wide
 * objects and quits the application, which leaves the shared query thread finished, so it belongs
 * at the end.
 */
#include <QtTest>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "panel/feedback/feedbackmessageclient.h"
#include "panel/feedback/feedbackworker.h"
#include "panel/feedbackmanager.h"
#include "panel/jsmanager.h"
#include "tests/support/fakecontrolbox.h"
#include "tests/support/logcapture.h"
#include "tests/support/testworkdir.h"

namespace {
// The marker %1 occurs twice, so one arg() call writes both id and name: 12 gives the name c12.
// The other calls follow the marker numbers, which puts ms before sendType although the parameters
// are the other way round.
QByteArray cmd(int uuid, const char *data, int sendType, int ms)
{
    return QStringLiteral(R"({"uuid":%1,"name":"c%1","data":"%2","data_type":0,"ms":%3,"send_type":%4})")
        .arg(uuid)
        .arg(QString::fromLatin1(data))
        .arg(ms)
        .arg(sendType)
        .toUtf8();
}

// Definition 3 (UDP) serves before its namesake; 4 is TCP; 5 has no
// commands; 3.5 reads as 0.
QByteArray definitions()
{
    // Command 12 occurs twice in the first definition, with AA 01 and BB 01, to show which one is
    // served. 13 is a one-shot, 14 has send_type 2 and 16 repeats every 1500 ms. Command 15 exists
    // only under the second definition 3, where no binding reaches it.
    return "{\"MidCtrls\":["
           R"({"uuid":3,"ip":"127.0.0.2","port":5000,"protocol":0,"cmds":[)"
           + cmd(12, "AA 01", 1, 100) + "," + cmd(13, "AA 02", 0, 0) + "," + cmd(14, "AA 03", 2, 0) + ","
           + cmd(16, "AA 06", 1, 1500) + "," + cmd(12, "BB 01", 0, 9999) + "]},"
           R"({"uuid":3,"ip":"127.0.0.99","port":5000,"protocol":0,"cmds":[)" + cmd(15, "CC", 0, 0) + "]},"
           R"({"uuid":4,"ip":"127.0.0.4","port":6000,"protocol":1,"cmds":[)" + cmd(1, "B1", 0, 0) + ","
           + cmd(2, "B2", 1, 800) + "]},"
           R"({"uuid":5,"ip":"127.0.0.5","port":5000,"protocol":0},)"
           R"({"uuid":3.5,"ip":"127.0.0.2","port":5000,"protocol":0,"cmds":[)" + cmd(1, "DD", 1, 100) + "]}"
           "]}";
}

// Twenty periodic commands of one TCP box.
QByteArray tcpDefinitions(const char *ip)
{
    // All twenty send the same byte to the same box, but their ids 1 to 20 make them distinct
    // pairs, 10_1 to 10_20.
    QByteArray cmds;
    for (int i = 1; i <= 20; ++i)
        cmds += (i > 1 ? "," : "") + cmd(i, "01", 1, 100);
    // Starting from a QByteArray makes + join bytes; two plain character pointers cannot be added.
    return QByteArray(R"({"MidCtrls":[{"uuid":10,"ip":")") + ip + R"(","port":6000,"protocol":1,"cmds":[)" + cmds
           + "]}]}";
}

// Picks the arrival times of one query out of the box's log, which mixes the queries of the pairs
// bound to that box. The times are on the clock that the box's now() reads, so callers can
// subtract one from the other.
QList<qint64> timesOf(const FakeControlBox &box, const QByteArray &data)
{
    QList<qint64> times;
    for (const FakeControlBox::Query &q : box.queries()) {
        if (q.data == data)
            times << q.atMs;
    }
    return times;
}

bool within(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

// Prints times relative to origin, so that a failed check reads like "120 621 1122" and the gaps
// can be seen at once.
QString show(const QList<qint64> &times, qint64 origin)
{
    QStringList parts;
    for (qint64 t : times)
        parts << QString::number(t - origin);
    return parts.join(' ');
}
} // namespace

class TstFeedBackManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loadsTheFolderFile();
    void sampleConfiguration();
    void binding_data();
    void binding();
    void secondBinding_data();
    void secondBinding();
    void delayFeedBack();
    void script_data();
    void script();
    void answersReachTheGuiThread();
    void anAnswersElementsShareOneBudget();
    void timing();
    void silentBoxesKeepTheQueueShort();
    void quitWithWorkersRunning();

private:
    std::unique_ptr<FeedBackManager> makeManager(const QByteArray &file);
    std::unique_ptr<TestWorkDir> m_work;
    std::unique_ptr<FeedBackMessageClient> m_client;
    std::unique_ptr<JsManager> m_js;
};

void TstFeedBackManager::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

void TstFeedBackManager::init()
{
    // The work folder is shared by all cases, so a script or definitions file left by an earlier
    // one would be loaded by the next manager.
    QDir(m_work->filePath("cfg")).removeRecursively();
    // The client is not started here. Cases that need real queries call start themselves; in the
    // others nothing is sent and only the workers' timers are looked at.
    m_client.reset(new FeedBackMessageClient);
    m_js.reset(new JsManager);
}

void TstFeedBackManager::cleanup()
{
    m_client.reset();
    m_js.reset();
}

std::unique_ptr<FeedBackManager> TstFeedBackManager::makeManager(const QByteArray &file)
{
    // A null array leaves the folder as it is, while an empty but non-null one would still write a
    // file. The manager gets client and JsManager as plain pointers, so callers must let go of it
    // before cleanup deletes those two.
    if (!file.isNull())
        m_work->writeFile("cfg/mid_ctrl.dat", file);
    return std::make_unique<FeedBackManager>(m_work->filePath("cfg"), m_client.get(), m_js.get());
}

void TstFeedBackManager::loadsTheFolderFile()
{
    auto manager = makeManager(definitions());
    // Nothing is merged or dropped on loading: the second definition 3, the one whose uuid reads
    // as 0 and the second command 12 are all kept. The choice between equals is made when a pair
    // is bound.
    QCOMPARE(manager->definitions().size(), 5);
    QCOMPARE(manager->definitions().at(0).cmds.size(), 5);
    // Definition 5 has no "cmds" key at all and still loads, with an empty list.
    QCOMPARE(manager->definitions().at(3).cmds.size(), 0);
    QCOMPARE(FeedBackManager::workerKey(3, 12), QString("3_12"));
    // No file: no definitions, nothing binds.
    QDir(m_work->filePath("cfg")).removeRecursively();
    auto none = makeManager(QByteArray());
    QVERIFY(none->definitions().isEmpty());
    none->startWork(3, 12);
    QCOMPARE(none->workerCount(), 0);
}

void TstFeedBackManager::sampleConfiguration()
{
    // The files the build places in every language's configuration folder.
    for (const char *lang : {"zh_cn", "zh_tw", "en", "ru"}) {
        const QString folder = QStringLiteral("Resources/data/Project/config/%1/").arg(lang);
        QVERIFY(m_work->copyRunFile(folder + "mid_ctrl.dat"));
        QVERIFY(m_work->copyRunFile(folder + "feedback.js"));
        // Each manager loads its own folder's script into the same JsManager, so the calls below
        // run the feedback.js just copied.
        FeedBackManager manager(m_work->filePath(folder), m_client.get(), m_js.get());
        QCOMPARE(manager.definitions().size(), 2);
        QCOMPARE(manager.definitions().at(0).cmds.size(), 2);
        QCOMPARE(manager.definitions().at(1).cmds.size(), 1);
        QCOMPARE(manager.definitions().at(1).cmds.at(0).dataText(), QString("get mute\r\n"));
        int result = -1;
        // The scripts get the answer as hex text, two digits a byte: in "0001" the byte at index 1
        // is 01, 4F4E is ON in ASCII, and the byte at index 1 of "00FF" is 255.
        QVERIFY(m_js->callWithIntArgs("isOn", "0001", {1}, &result));
        QCOMPARE(result, 1);
        QVERIFY(m_js->callWithStringArgs("contains", "4F4E", {"ON"}, &result));
        QCOMPARE(result, 1);
        QVERIFY(m_js->callWithIntArgs("byteAt", "00FF", {1}, &result));
        QCOMPARE(result, 255);
    }
}

void TstFeedBackManager::binding_data()
{
    QTest::addColumn<int>("uuid");
    QTest::addColumn<int>("cmdUuid");
    QTest::addColumn<QString>("servedBy"); // ip and query of the worker, empty for none
    QTest::addColumn<QString>("debugLine");

    QTest::newRow("first of two equal commands serves") << 3 << 12 << "127.0.0.2 AA 01" << "";
    // The search stops at the first definition 3, which has no command 15, and does not go on to
    // its namesake. That gives no worker, but no debug line either, as both ids are valid.
    QTest::newRow("first of two equal definitions serves") << 3 << 15 << "" << "";
    QTest::newRow("TCP pair") << 4 << 1 << "127.0.0.4 B1" << "";
    QTest::newRow("definition without commands") << 5 << 1 << "" << "";
    QTest::newRow("unknown definition") << 6 << 1 << "" << "";
    QTest::newRow("unknown command") << 4 << 9 << "" << "";
    // The definition written as 3.5 was loaded with uuid 0 and does have a command 1, yet an id
    // below 1 is refused.
    QTest::newRow("fractional uuid cannot be bound") << 0 << 1 << "" << "startWork empty 0 1";
    QTest::newRow("unbound element") << 0 << 0 << "" << "startWork empty 0 0";
    QTest::newRow("command id 0") << 3 << 0 << "" << "startWork empty 3 0";
    QTest::newRow("negative") << -3 << 12 << "" << "startWork empty -3 12";
}

void TstFeedBackManager::binding()
{
    QFETCH(int, uuid);
    QFETCH(int, cmdUuid);
    QFETCH(QString, servedBy);
    QFETCH(QString, debugLine);

    auto manager = makeManager(definitions());
    LogCapture log;
    manager->startWork(uuid, cmdUuid);
    QCOMPARE(log.starting("startWork empty"), debugLine.isEmpty() ? QStringList() : QStringList(debugLine));
    const FeedBackWorker *worker = manager->worker(uuid, cmdUuid);
    QCOMPARE(manager->workerCount(), servedBy.isEmpty() ? 0 : 1);
    if (!servedBy.isEmpty()) {
        QVERIFY(worker);
        QCOMPARE(worker->request().ipText() + ' ' + worker->request().dataText(), servedBy);
        QCOMPARE(worker->request().uuid, uuid);
        QCOMPARE(worker->request().cmd_uuid, cmdUuid);
        // The first interval is the same constant for the periodic pair 3_12 with ms 100 and the
        // one-shot 4_1 with ms 0, so the command's ms plays no part in it.
        QCOMPARE(worker->timer()->interval(), FeedBackWorker::kFirstQueryMs);
        // A later binding shares the worker.
        manager->startWork(uuid, cmdUuid);
        QCOMPARE(manager->workerCount(), 1);
        // A worker replaced by a new one would also leave the count at 1, so the pointer is
        // compared as well.
        QCOMPARE(manager->worker(uuid, cmdUuid), worker);
    }
}

void TstFeedBackManager::secondBinding_data()
{
    QTest::addColumn<int>("uuid");
    QTest::addColumn<int>("cmdUuid");
    QTest::addColumn<bool>("askedAgain");

    // Only UDP together with send_type 0 is asked again: 14 differs from 13 in send_type, 4_1 in
    // protocol.
    QTest::newRow("UDP one-shot asked again") << 3 << 13 << true;
    QTest::newRow("UDP send_type 2 not") << 3 << 14 << false;
    QTest::newRow("UDP periodic not") << 3 << 12 << false;
    QTest::newRow("TCP one-shot not") << 4 << 1 << false;
    QTest::newRow("TCP periodic not") << 4 << 2 << false;
}

void TstFeedBackManager::secondBinding()
{
    QFETCH(int, uuid);
    QFETCH(int, cmdUuid);
    QFETCH(bool, askedAgain);

    auto manager = makeManager(definitions());
    manager->startWork(uuid, cmdUuid);
    // worker() returns a const pointer; the cast lets the case call the timer slot itself.
    auto *worker = const_cast<FeedBackWorker *>(manager->worker(uuid, cmdUuid));
    QVERIFY(worker);
    // Calling the slot replaces the wait for the timer. Afterwards a one-shot's timer is stopped
    // and a periodic one keeps running, the state in which a second binding normally finds them.
    worker->onTimeOut(); // the first query went out
    // This state is the baseline: a pair that is not asked again must show the same activity and
    // interval after the second binding.
    const bool wasActive = worker->timer()->isActive();
    const int interval = worker->timer()->interval();
    manager->startWork(uuid, cmdUuid);
    if (askedAgain) {
        QVERIFY(worker->timer()->isActive());
        QCOMPARE(worker->timer()->interval(), FeedBackWorker::kRequeryMs);
    } else {
        QCOMPARE(worker->timer()->isActive(), wasActive);
        QCOMPARE(worker->timer()->interval(), interval);
    }
}

void TstFeedBackManager::delayFeedBack()
{
    auto manager = makeManager(definitions());
    manager->startWork(3, 13);
    manager->startWork(3, 12);
    auto *oneShot = const_cast<FeedBackWorker *>(manager->worker(3, 13));
    oneShot->onTimeOut();
    // A one-shot's timer stops with its query, so if it runs again below, delayFeedBack started
    // it.
    QVERIFY(!oneShot->timer()->isActive());
    manager->delayFeedBack(3, 13, 1000);
    QVERIFY(oneShot->timer()->isActive());
    QCOMPARE(oneShot->timer()->interval(), 1000);
    // On a periodic pair the delay replaces the running interval, here even before the first
    // query.
    manager->delayFeedBack(3, 12, 2500);
    QCOMPARE(manager->worker(3, 12)->timer()->interval(), 2500);
    // Nothing for pairs without a worker or ids below 1.
    manager->delayFeedBack(4, 1, 1000);
    manager->delayFeedBack(0, 13, 1000);
    manager->delayFeedBack(3, -1, 1000);
    // Pair 4_1 is defined but was not bound, and a delay must not create a worker for it.
    QCOMPARE(manager->workerCount(), 2);
    QCOMPARE(oneShot->timer()->interval(), 1000);
}

void TstFeedBackManager::script_data()
{
    QTest::addColumn<QByteArray>("script"); // null: no file
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("logged");

    QTest::newRow("script beside the definitions") << QByteArray("function one(h) { return 1; }") << true << "";
    QTest::newRow("no script file") << QByteArray() << false << "no page script";
    QTest::newRow("script with a syntax error") << QByteArray("function (") << false << "page script";
    // One byte over the limit, and nothing but spaces, which would be a valid script: only the
    // size can be the reason to refuse it.
    QTest::newRow("script too large") << QByteArray(int(JsManager::kMaxScriptBytes) + 1, ' ') << false
                                      << "page script";
}

void TstFeedBackManager::script()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, loaded);
    QFETCH(QString, logged);

    if (!script.isNull()) {
        // An earlier script never lingers behind a failed load.
        QVERIFY(m_js->loadScript("function one(h) { return 7; }", "old.js"));
        QVERIFY(m_work->writeFile("cfg/feedback.js", script));
    }
    LogCapture log;
    auto manager = makeManager(definitions());
    int result = 0;
    // The call fails when no function "one" is defined, so its return value tells whether a script
    // is in force.
    QCOMPARE(m_js->callWithIntArgs("one", "01", {}, &result), loaded);
    if (loaded)
        QCOMPARE(result, 1);
    if (!logged.isEmpty())
        QCOMPARE(log.starting(logged).size(), 1);
    QCOMPARE(m_js->hasScript(), loaded);
}

void TstFeedBackManager::answersReachTheGuiThread()
{
    FakeControlBox box;
    QVERIFY(box.listenUdp("127.0.0.2", 5000));
    box.setAnswer("\xAA\x01", "\x01\x02");
    m_client->start();
    auto manager = makeManager(definitions());
    QThread *receivedIn = nullptr;
    // A direct connection runs the lambda in whatever thread emits. The default kind would move
    // the call to the receiver's thread and so hide an emission made from the query thread.
    connect(manager.get(), &FeedBackManager::signalFeedBackByteArray, this,
            [&receivedIn] { receivedIn = QThread::currentThread(); }, Qt::DirectConnection);
    QSignalSpy spy(manager.get(), &FeedBackManager::signalFeedBackByteArray);
    manager->startWork(3, 12);
    QVERIFY(spy.wait(3000));
    QCOMPARE(spy.first().at(0).toInt(), 3);
    QCOMPARE(spy.first().at(1).toInt(), 12);
    QCOMPARE(spy.first().at(2).toByteArray(), QByteArray("\x01\x02"));
    QCOMPARE(receivedIn, QCoreApplication::instance()->thread());
    QCOMPARE(box.queries().first().data, QByteArray("\xAA\x01"));
    QCOMPARE(box.queries().first().fromPort, quint16(9000));
}

// Six elements bound to one answer and to a function that never ends: the
// answer costs the script's time limit once, not once per element.
void TstFeedBackManager::anAnswersElementsShareOneBudget()
{
    FakeControlBox box;
    QVERIFY(box.listenUdp("127.0.0.2", 5000));
    box.setAnswer("\xAA\x01", "\x01\x02");
    QVERIFY(m_work->writeFile("cfg/feedback.js", "function forever(h) { while (true) {} }"));
    // With 200 ms for each call, six separate timeouts would hold the GUI thread for 1.2 s per
    // answer.
    m_js->setCallTimeLimit(200);
    m_client->start();
    auto manager = makeManager(definitions());
    int calls = 0;
    for (int element = 0; element < 6; ++element) {
        connect(manager.get(), &FeedBackManager::signalFeedBackByteArray, this, [this, &calls] {
            int result = 0;
            // Counted before the check, because a failing QVERIFY returns from the lambda at that
            // point, and from the lambda only.
            ++calls;
            QVERIFY(!m_js->callWithIntArgs(QStringLiteral("forever"), QStringLiteral("0102"), {}, &result));
        });
    }
    // Slots run in the order of connection. The spy is connected after the six lambdas, so when it
    // has recorded the answer all six have been called.
    QSignalSpy spy(manager.get(), &FeedBackManager::signalFeedBackByteArray);
    manager->startWork(3, 12);
    QVERIFY(spy.wait(3000));
    QCOMPARE(calls, 6);
    // Only the first call runs into the limit and is stopped; the other five for the same answer
    // fail without running up to it again.
    QCOMPARE(m_js->stops(QStringLiteral("forever")), 1);
}

void TstFeedBackManager::timing()
{
    // Generous tolerances: these show the schedule, not the machine's speed;
    // the exact intervals are checked on the workers' timers.
    FakeControlBox box;
    QVERIFY(box.listenUdp("127.0.0.2", 5000));
    for (const char *q : {"\xAA\x01", "\xAA\x02", "\xAA\x06"})
        box.setAnswer(q, "\x01");
    FakeControlBox tcpBox;
    QVERIFY(tcpBox.listenTcp("127.0.0.4", 6000));
    tcpBox.setAnswer("\xB1", "\x01");
    m_client->start();
    auto manager = makeManager(definitions());

    const qint64 t0 = box.now();
    manager->startWork(3, 12); // periodic, ms 100: every 500
    manager->startWork(3, 13); // one-shot
    manager->startWork(3, 16); // periodic, ms 1500
    manager->startWork(4, 1);  // TCP one-shot
    // Command 16 is the slowest, so its second query ends the sampling. The 1500 ms between its
    // two queries leave room for at least three of the 500 ms pair.
    QTRY_VERIFY_WITH_TIMEOUT(timesOf(box, "\xAA\x06").size() == 2, 6000);

    const QList<qint64> periodic = timesOf(box, "\xAA\x01");
    const QList<qint64> slow = timesOf(box, "\xAA\x06");
    const QList<qint64> oneShot = timesOf(box, "\xAA\x02");
    QVERIFY2(periodic.size() >= 3, qPrintable(show(periodic, t0)));
    QVERIFY2(within(periodic.first() - t0, 90, 600), qPrintable(show(periodic, t0)));
    // The lower bound of 450 shows that the command's ms of 100 was raised to 500; a pair that
    // asked every 100 ms would fail at the first gap.
    for (int i = 1; i < periodic.size(); ++i)
        QVERIFY2(within(periodic[i] - periodic[i - 1], 450, 900), qPrintable(show(periodic, t0)));
    // An ms of 1500 is above that minimum and is used as it stands.
    QVERIFY2(within(slow[1] - slow[0], 1400, 1900), qPrintable(show(slow, t0)));
    QCOMPARE(oneShot.size(), 1);
    QVERIFY2(within(oneShot.first() - t0, 90, 600), qPrintable(show(oneShot, t0)));
    QCOMPARE(tcpBox.queryCount(), 1);

    // A second binding asks a UDP one-shot pair once more, soon; a TCP or a
    // periodic pair not.
    const qint64 t1 = box.now();
    manager->startWork(3, 13);
    manager->startWork(4, 1);
    manager->startWork(3, 12);
    QTRY_COMPARE_WITH_TIMEOUT(timesOf(box, "\xAA\x02").size(), 2, 3000);
    QVERIFY2(within(timesOf(box, "\xAA\x02").last() - t1, 15, 400), qPrintable(show(timesOf(box, "\xAA\x02"), t1)));

    // Postponed: once more a second later.
    const qint64 t2 = box.now();
    manager->delayFeedBack(3, 13, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(timesOf(box, "\xAA\x02").size(), 3, 4000);
    // The lower bound of 950 tells the postponed query from the quick one after a second binding,
    // which came within 400 ms.
    QVERIFY2(within(timesOf(box, "\xAA\x02").last() - t2, 950, 1500),
             qPrintable(show(timesOf(box, "\xAA\x02"), t2)));

    // Read again over the whole run: binding 3_12 a second time must not slip an extra query into
    // its pace, which would show as a gap below 450. Long gaps are not checked here.
    const QList<qint64> after = timesOf(box, "\xAA\x01");
    for (int i = 1; i < after.size(); ++i)
        QVERIFY2(after[i] - after[i - 1] >= 450, qPrintable(show(after, t0)));
    QCOMPARE(tcpBox.queryCount(), 1);
}

void TstFeedBackManager::silentBoxesKeepTheQueueShort()
{
    // Each query to a box that accepts but never answers holds the thread
    // for about 300 ms; twenty pairs come due every 500 ms.
    FakeControlBox silent;
    QVERIFY(silent.listenTcp("127.0.0.10", 6000));
    m_client->start();
    auto manager = makeManager(tcpDefinitions("127.0.0.10"));
    for (int i = 1; i <= 20; ++i)
        manager->startWork(10, i);
    QCOMPARE(manager->workerCount(), 20);
    // In 500 ms twenty queries come due while the thread gets through fewer than two. A queue that
    // took repeats would pass 100 well within the 5 s; with one waiting request per pair it cannot
    // exceed 20.
    int most = 0;
    QTimer sample;
    connect(&sample, &QTimer::timeout, this, [&] { most = qMax(most, m_client->pendingCount()); });
    sample.start(20);
    QTimer end;
    end.setSingleShot(true);
    QSignalSpy ended(&end, &QTimer::timeout);
    end.start(5000);
    // wait() runs the event loop, which the workers' timers and the sampling timer depend on; a
    // plain sleep would stop them all.
    QVERIFY(ended.wait(8000));
    QVERIFY2(most <= 20, qPrintable(QString::number(most)));
    QVERIFY(most >= 10); // the box was slow enough to fill the queue
    // At about 300 ms each, some sixteen queries fit into 5 s, so five is a loose bound that shows
    // the thread keeps serving.
    QVERIFY(silent.queryCount() >= 5);
}

void TstFeedBackManager::quitWithWorkersRunning()
{
    // The program's own objects: the folder of the language, the process-wide
    // query thread, stopped as the application quits.
    UIData::getInstance()->m_languageIndex = 2;
    // Index 2 stands for the folder en. The path is relative, so the file written next is found
    // only while the work folder is the current directory.
    QCOMPARE(GlobalData::getInstance()->getProjectConfigPath(), QString("./Resources/data/Project/config/en"));
    QVERIFY(m_work->writeFile("Resources/data/Project/config/en/mid_ctrl.dat", tcpDefinitions("127.0.0.11")));
    FakeControlBox silent;
    QVERIFY(silent.listenTcp("127.0.0.11", 6000));
    // The shared manager is asked for only now because it reads the definitions when it is built;
    // language and file have to be in place before.
    FeedBackManager *manager = FeedBackManager::getInstance();
    QCOMPARE(manager->definitions().size(), 1);
    for (int i = 1; i <= 20; ++i)
        manager->startWork(10, i);
    QCOMPARE(manager->workerCount(), 20);
    FeedBackMessageClient *client = FeedBackMessageClient::getInstance();
    QVERIFY(client->isRunning());
    // The box never answers, so after 1.5 s one query is still being waited for and others are
    // queued when the application quits.
    QTimer::singleShot(1500, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    // The thread must have ended by the time exec() returns, not merely have been asked to stop.
    QVERIFY(client->isFinished());
    QVERIFY(silent.queryCount() >= 1);
    // A stopped client refuses requests, so workers whose timers still fire cannot fill its queue.
    QVERIFY(!client->addRequest(FeedBackRequest()));
}

QTEST_GUILESS_MAIN(TstFeedBackManager)
#include "tst_feedbackmanager.moc"
