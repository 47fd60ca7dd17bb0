/*
 * Tests how a polling source shows the entries of its plan one after another, each for its own
 * dwell. The command text is checked through a static call, the worker is driven alone, and whole
 * plans run through the manager. On the full path, database rows become a plan, a step announces
 * the ids of the polling source and its entry by signal, and the devices showing that source
 * receive an openwindow command. The database is new for each test, while UIData is shared by the
 * process and is set again before each one. Tests shorten the second or force a restart instead of
 * sitting through long dwells.
 */
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/sourceplantable.h"
#include "scenes/sourcepollmanager.h"
#include "scenes/sourcepollworker.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/logcapture.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {

SourceInfo sub(const char *id, int time, int type = 1, int bServer = 0, const char *multicast = "")
{
    SourceInfo info{};
    qstrncpy(info.id, id, sizeof info.id);
    qstrncpy(info.media_url, QByteArray("rtsp://10.0.0.1/").append(id).constData(), sizeof info.media_url);
    qstrncpy(info.sub_media_url, QByteArray("rtsp://10.0.0.1/sub/").append(id).constData(), sizeof info.sub_media_url);
    qstrncpy(info.m_multicast_ip, multicast, sizeof info.m_multicast_ip);
    info.dev_id = 7;
    info.type = type;
    info.b_server = uint8_t(bServer);
    info.time = time;
    return info;
}

// Six plain ints follow each other here, so a swapped pair compiles silently; the order is id,
// position, size, stream, level.
SQLiteDB::WindowInfo window(int id, int x, int y, int w, int h, int stream, int level)
{
    SQLiteDB::WindowInfo info{};
    info.id = id;
    info.left = x;
    info.top = y;
    info.width = w;
    info.height = h;
    info.stream_type = stream;
    info.level = level;
    return info;
}

// Compares the raw bytes of the whole record, padding included. That suits records set by memset,
// and it also means that a record expected to be all zero must have zero padding.
bool isAll(const SourceInfo &record, unsigned char byte)
{
    const auto *p = reinterpret_cast<const unsigned char *>(&record);
    for (std::size_t i = 0; i < sizeof record; ++i) {
        if (p[i] != byte)
            return false;
    }
    return true;
}

// Every byte of the record the same: a torn copy shows as a mix.
SourceInfo filled(unsigned char byte)
{
    SourceInfo info;
    // Setting the raw memory covers padding as well as fields, which isAll() relies on.
    std::memset(&info, byte, sizeof info);
    return info;
}

// Polling source "poll" shows "a" (multicast 238.0.0.7) for 1 s in window 1
// of wall 4 (nodes 127.0.0.2 and 127.0.0.3 and an empty cell) and in window
// 2 of matrix 6 on output 127.0.0.5. Wall 5 (node 127.0.0.4) and output
// 127.0.0.6 show another source. "empty" is a polling source without entries.
const QByteArray kFixture(
    "INSERT INTO dp_source (id, name, type, ip, media_url, sub_media_url, m_multicast_ip, dev_id, b_server) VALUES"
    " ('poll', 'poll', 92, '', 'source:s/stream=0', 'source:s/stream=1', '238.0.0.1', 0, 0),"
    " ('empty', 'empty', 92, '', 'source:e/stream=0', 'source:e/stream=1', '', 0, 0),"
    " ('a', 'cam a', 1, '10.0.0.1', 'rtsp://10.0.0.1/main', 'rtsp://10.0.0.1/sub', '238.0.0.7', 3, 0),"
    " ('x', 'other', 1, '10.0.0.2', 'rtsp://10.0.0.2/main', 'rtsp://10.0.0.2/sub', '238.0.0.8', 4, 0);"
    "INSERT INTO dp_source_plan (source_id, sub_source_id, time, sort) VALUES ('poll', 'a', 1, 1);"
    "INSERT INTO dp_wall (id, name) VALUES (4, 'four'), (5, 'five');"
    "INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES ('127.0.0.3', 4, 0, 1), ('127.0.0.2', 4, 0, 0),"
    " ('', 4, 1, 0), ('127.0.0.4', 5, 0, 0);"
    "INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height, level, source_id, stream_type)"
    " VALUES (1, 4, 0, 10, 20, 960, 540, 3, 'poll', 1), (1, 5, 0, 0, 0, 100, 100, 1, 'x', 0);"
    "INSERT INTO dp_matrix (id, name) VALUES (6, 'six');"
    "INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left, top, width, height, level, source_id,"
    " stream_type) VALUES (2, 6, '127.0.0.5', 0, 5, 6, 7, 8, 2, 'poll', 0),"
    " (3, 6, '127.0.0.6', 0, 0, 0, 1, 1, 1, 'x', 0);");

} // namespace

class TstSourcePollManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openWindowCommand_data();
    void openWindowCommand();
    void stepsReachEveryWindowOfTheSource();
    void startsEveryStoredPollingSource();
    void currentRecordAroundARestart();
    void updateRestartsAtTheFirstEntry();
    void startAndEndOfPlans();
    void effectiveDwell_data();
    void effectiveDwell();
    void badDwellIsLoggedOnce();
    void readersOfOtherThreadsGetWholeRecords();

private:
    // Replaced by init() and released by cleanup(). The managers and workers are locals of the
    // test methods, so they are gone before the database is.
    std::unique_ptr<TestDatabase> m_db;
};

void TstSourcePollManager::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // Queued connections can only carry a type that is registered at run time.
    qRegisterMetaType<SourceInfo>();
}

void TstSourcePollManager::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // These values live in a shared instance and would otherwise carry over from one test to the
    // next.
    UIData::getInstance()->m_vlanMode = 0;
    UIData::getInstance()->m_streamIp = QStringLiteral("10.9.9.9");
}

void TstSourcePollManager::cleanup()
{
    m_db.reset();
}

void TstSourcePollManager::openWindowCommand_data()
{
    QTest::addColumn<SourceInfo>("source");
    QTest::addColumn<QByteArray>("expected");
    // The comparison is byte for byte and the keys stand in alphabetical order, so this shared
    // start holds cmd to id. A new key in the command has to be put at its sorted place in each
    // expected text.
    const QByteArray head = "{\"cmd\":\"openwindow\",\"devid\":7,\"height\":540,\"id\":3,";
    // Type 1 without a server gives "type":0, and the one multicast address fills both mcast_ip
    // and scast_ip. The dwell of 10 appears nowhere in the command.
    QTest::newRow("encoder, direct") << sub("a", 10, 1, 0, "238.0.0.7")
                                     << head + "\"level\":4,\"mcast_ip\":\"238.0.0.7\",\"mcast_port\":1000,"
                                               "\"scast_ip\":\"238.0.0.7\",\"scast_port\":2000,\"source_id\":\"a\","
                                               "\"source_type\":1,\"stream\":1,\"suburl\":\"rtsp://10.0.0.1/sub/a\","
                                               "\"type\":0,\"url\":\"rtsp://10.0.0.1/a\",\"width\":960,\"x\":10,"
                                               "\"y\":20}";
    // Source type 5 without a server gives "type":2. An empty multicast address is still sent, as
    // empty strings, and the ports stay in.
    QTest::newRow("stream address") << sub("c", 10, 5)
                                    << head + "\"level\":4,\"mcast_ip\":\"\",\"mcast_port\":1000,\"scast_ip\":\"\","
                                              "\"scast_port\":2000,\"source_id\":\"c\",\"source_type\":5,"
                                              "\"stream\":1,\"suburl\":\"rtsp://10.0.0.1/sub/c\",\"type\":2,"
                                              "\"url\":\"rtsp://10.0.0.1/c\",\"width\":960,\"x\":10,\"y\":20}";
    // The server flag wins over source type 5: the result is "type":1, not 2, and only this form
    // adds ip, taken from the third argument of the call, and port.
    QTest::newRow("through the stream server, also of type 5")
        << sub("s", 10, 5, 1, "238.0.0.9")
        << QByteArray("{\"cmd\":\"openwindow\",\"devid\":7,\"height\":540,\"id\":3,\"ip\":\"10.9.9.9\",\"level\":4,"
           "\"mcast_ip\":\"238.0.0.9\",\"mcast_port\":1000,\"port\":9705,\"scast_ip\":\"238.0.0.9\","
           "\"scast_port\":2000,\"source_id\":\"s\",\"source_type\":5,\"stream\":1,"
           "\"suburl\":\"rtsp://10.0.0.1/sub/s\",\"type\":1,\"url\":\"rtsp://10.0.0.1/s\",\"width\":960,\"x\":10,"
           "\"y\":20}");
    // A flag of 2 is treated like 0, giving "type":0 without ip or port, so a test for merely
    // nonzero would be wrong here.
    QTest::newRow("another server flag is no server") << sub("d", 10, 3, 2)
                                                      << head + "\"level\":4,\"mcast_ip\":\"\",\"mcast_port\":1000,"
                                                                "\"scast_ip\":\"\",\"scast_port\":2000,"
                                                                "\"source_id\":\"d\",\"source_type\":3,\"stream\":1,"
                                                                "\"suburl\":\"rtsp://10.0.0.1/sub/d\",\"type\":0,"
                                                                "\"url\":\"rtsp://10.0.0.1/d\",\"width\":960,"
                                                                "\"x\":10,\"y\":20}";
}

void TstSourcePollManager::openWindowCommand()
{
    QFETCH(SourceInfo, source);
    QFETCH(QByteArray, expected);
    // A static call, so no manager, plan or device takes part. The window values reappear as id 3,
    // x 10, y 20, width 960, height 540, stream 1 and level 4.
    QCOMPARE(SourcePollManager::openWindowCommand(window(3, 10, 20, 960, 540, 1, 4), source,
                                                  QStringLiteral("10.9.9.9")),
             expected);
}

void TstSourcePollManager::stepsReachEveryWindowOfTheSource()
{
    // The rows must be in place before the manager is built, because its constructor starts the
    // stored plans.
    QVERIFY(m_db->exec(kFixture));
    std::vector<std::unique_ptr<FakeJsonDevice>> nodes;
    for (int n = 2; n <= 6; ++n) {
        nodes.push_back(std::make_unique<FakeJsonDevice>(QHostAddress(QStringLiteral("127.0.0.%1").arg(n)), 6004));
        QVERIFY(nodes.back()->start());
    }
    SourcePollManager manager;
    // With a second of 20 ms, the stored dwell of 1 lasts 20 ms once the plan has been restarted.
    manager.setSecondMs(20);
    QSignalSpy steps(&manager, &SourcePollManager::signalUpdateState);
    // A one-entry plan shows its entry again after every dwell. The plan was
    // started by the constructor, before this instance could shorten the
    // second: a restart takes the short one.
    QList<SourceInfo> list;
    // A result of 0 means that the list was read; the update below then restarts the plan with the
    // same stored entry.
    QCOMPARE(SQLiteDB::SourcePlanTable().getSubSourceList("poll", list), 0);
    manager.updateSourcePlan(QStringLiteral("poll"), list.toVector());
    // Three steps from a plan with one entry show that it wraps around to itself.
    QTRY_VERIFY(steps.size() >= 3);
    for (const QList<QVariant> &step : qAsConst(steps))
        QCOMPARE(step, (QList<QVariant>{QStringLiteral("poll"), QStringLiteral("a")}));
    manager.endSourcePlan(QStringLiteral("poll"));
    // Read after the plan has ended, so the number of announced steps no longer grows while the
    // devices are checked against it.
    const int told = steps.size();

    const QByteArray toWall = "{\"cmd\":\"openwindow\",\"devid\":3,\"height\":540,\"id\":1,\"level\":3,"
                              "\"mcast_ip\":\"238.0.0.7\",\"mcast_port\":1000,\"scast_ip\":\"238.0.0.7\","
                              "\"scast_port\":2000,\"source_id\":\"a\",\"source_type\":1,\"stream\":1,"
                              "\"suburl\":\"rtsp://10.0.0.1/sub\",\"type\":0,\"url\":\"rtsp://10.0.0.1/main\","
                              "\"width\":960,\"x\":10,\"y\":20}";
    // The same entry in the matrix window: stream_type 0 instead of 1, and the small geometry 5,
    // 6, 7, 8 of that row.
    const QByteArray toMatrix = "{\"cmd\":\"openwindow\",\"devid\":3,\"height\":8,\"id\":2,\"level\":2,"
                                "\"mcast_ip\":\"238.0.0.7\",\"mcast_port\":1000,\"scast_ip\":\"238.0.0.7\","
                                "\"scast_port\":2000,\"source_id\":\"a\",\"source_type\":1,\"stream\":0,"
                                "\"suburl\":\"rtsp://10.0.0.1/sub\",\"type\":0,\"url\":\"rtsp://10.0.0.1/main\","
                                "\"width\":7,\"x\":5,\"y\":6}";
    // Both nodes of the window's wall, and the matrix output; the first step
    // may have come before the restart, the last may still be in flight.
    for (FakeJsonDevice *node : {nodes[0].get(), nodes[1].get(), nodes[3].get()}) {
        // Waits for at least the announced number, since delivery to the devices may lag behind
        // the signals.
        QTRY_VERIFY(node->count() >= told);
        const QByteArray expected = node == nodes[3].get() ? toMatrix : toWall;
        for (const QByteArray &text : node->texts())
            QCOMPARE(text, expected);
    }
    // Nodes of another wall and the output of another source get nothing.
    QCOMPARE(nodes[2]->count(), 0);
    QCOMPARE(nodes[4]->count(), 0);
}

void TstSourcePollManager::startsEveryStoredPollingSource()
{
    QVERIFY(m_db->exec(kFixture));
    SourcePollManager manager;
    // Both sources of type 92 run straight after construction, even the one without entries; "a"
    // is an ordinary source and gets no worker.
    QVERIFY(manager.isSourcePlanRunning(QStringLiteral("poll")));
    QVERIFY(manager.isSourcePlanRunning(QStringLiteral("empty")));
    QVERIFY(!manager.isSourcePlanRunning(QStringLiteral("a")));
    // The plan without entries runs without steps; the other one steps.
    QSignalSpy steps(&manager, &SourcePollManager::signalUpdateState);
    QVERIFY(steps.wait());
    QCOMPARE(steps.first().first().toString(), QStringLiteral("poll"));
    // The marker byte 0xab shows whether the call wrote anything: with a result of 0 the caller's
    // record has to stay untouched.
    SourceInfo out = filled(0xab);
    QCOMPARE(manager.getCurrentSource(QStringLiteral("empty"), &out), 0);
    QVERIFY(isAll(out, 0xab));
    QCOMPARE(manager.getCurrentSource(QStringLiteral("poll"), &out), 1);
    QCOMPARE(fieldText(out.id), QStringLiteral("a"));
    QCOMPARE(fieldText(out.m_multicast_ip), QStringLiteral("238.0.0.7"));
}

void TstSourcePollManager::currentRecordAroundARestart()
{
    // Uses the worker without a manager, which makes the moments before the first step and after a
    // stop directly visible.
    SourcePollWorker worker;
    worker.setSourceId(QStringLiteral("p"));
    SourceInfo out = filled(0xab);
    // No list has been set yet, so the result is 0 and the record is left alone.
    QCOMPARE(worker.getCurrentSource(&out), 0);
    QVERIFY(isAll(out, 0xab));
    // Between a (re)start and the first step: 1 and nothing shown yet.
    worker.setSourceList({sub("a", 1000), sub("b", 1000)});
    // The result is 1 although the record comes back zeroed, so a caller cannot take 1 alone as
    // proof that an entry is on show.
    QCOMPARE(worker.getCurrentSource(&out), 1);
    QVERIFY(isAll(out, 0));
    QSignalSpy steps(&worker, &SourcePollWorker::signalUpdateState);
    worker.startPoll();
    QVERIFY(steps.wait());
    QCOMPARE(steps.first(), (QList<QVariant>{QStringLiteral("p"), QStringLiteral("a")}));
    QCOMPARE(worker.getCurrentSource(&out), 1);
    QCOMPARE(fieldText(out.id), QStringLiteral("a"));
    QCOMPARE(fieldText(out.sub_media_url), QStringLiteral("rtsp://10.0.0.1/sub/a"));
    worker.stopPoll();
    QVERIFY(!worker.isPolling());
    // Setting a list drops the record of the previous run at once, without startPoll(). Otherwise
    // readers would still see "a", which is not in the new list.
    worker.setSourceList({sub("c", 1000)});
    QCOMPARE(worker.getCurrentSource(&out), 1);
    QVERIFY(isAll(out, 0));
}

void TstSourcePollManager::updateRestartsAtTheFirstEntry()
{
    SourcePollManager manager;
    QSignalSpy steps(&manager, &SourcePollManager::signalUpdateState);
    QSignalSpy starts(&manager, &SourcePollManager::signalStartSourcePlan);
    // Long dwells: only a restart can bring the next step in time.
    manager.startSourcePlan(QStringLiteral("p"), {sub("a", 1000), sub("b", 1000)});
    QVERIFY(steps.wait());
    // Taking the step out empties the spy, so the next one examined must come from the restart.
    QCOMPARE(steps.takeFirst().at(1).toString(), QStringLiteral("a"));
    manager.updateSourcePlan(QStringLiteral("p"), {sub("c", 1000), sub("d", 1000)});
    QVERIFY(steps.wait());
    QCOMPARE(steps.takeFirst(), (QList<QVariant>{QStringLiteral("p"), QStringLiteral("c")}));
    // An update restarts the steps but does not announce a new start; the count stays at the one
    // from startSourcePlan().
    QCOMPARE(starts.size(), 1);
    SourceInfo out{};
    QCOMPARE(manager.getCurrentSource(QStringLiteral("p"), &out), 1);
    QCOMPARE(fieldText(out.id), QStringLiteral("c"));
    // An update of a polling source that runs no worker starts none.
    manager.updateSourcePlan(QStringLiteral("q"), {sub("a", 1000)});
    QVERIFY(!manager.isSourcePlanRunning(QStringLiteral("q")));
    // To an empty list: the worker runs on and shows nothing.
    manager.updateSourcePlan(QStringLiteral("p"), {});
    // With an empty list the result is 0, just as for an id without a worker; only
    // isSourcePlanRunning() tells the two apart.
    QCOMPARE(manager.getCurrentSource(QStringLiteral("p"), &out), 0);
    QVERIFY(manager.isSourcePlanRunning(QStringLiteral("p")));
}

void TstSourcePollManager::startAndEndOfPlans()
{
    SourcePollManager manager;
    manager.setSecondMs(5);
    QSignalSpy starts(&manager, &SourcePollManager::signalStartSourcePlan);
    QSignalSpy ends(&manager, &SourcePollManager::signalEndSourcePlan);
    QSignalSpy steps(&manager, &SourcePollManager::signalUpdateState);
    manager.startSourcePlan(QStringLiteral("p"), {sub("a", 1)});
    manager.startSourcePlan(QStringLiteral("e"), {});
    // Both starts are counted without running the event loop, so the signal is emitted within the
    // call, also for an empty plan.
    QCOMPARE(starts.size(), 2);
    // A second start of a running id changes nothing and says nothing.
    manager.startSourcePlan(QStringLiteral("p"), {sub("b", 1)});
    QCOMPARE(starts.size(), 2);
    // By the third step a list replaced by the second start would have shown "b"; the loop below
    // accepts only "a".
    QTRY_VERIFY(steps.size() >= 3);
    for (const QList<QVariant> &step : qAsConst(steps))
        QCOMPARE(step, (QList<QVariant>{QStringLiteral("p"), QStringLiteral("a")}));

    manager.endSourcePlan(QStringLiteral("p"));
    QCOMPARE(ends.size(), 1);
    // Removing this entry lets the check for "none" below expect a count of 1 again.
    QCOMPARE(ends.takeFirst().first().toString(), QStringLiteral("p"));
    QVERIFY(!manager.isSourcePlanRunning(QStringLiteral("p")));
    SourceInfo out = filled(0xab);
    QCOMPARE(manager.getCurrentSource(QStringLiteral("p"), &out), 0);
    QVERIFY(isAll(out, 0xab));
    // No worker for the id: still told.
    manager.endSourcePlan(QStringLiteral("none"));
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().first().toString(), QStringLiteral("none"));
    // A step queued just before the end is not announced after it.
    const int before = steps.size();
    // Gives queued events the chance to be delivered; the count must not move.
    QCoreApplication::processEvents();
    QCOMPARE(steps.size(), before);
    // Started again after its end: a fresh worker.
    manager.startSourcePlan(QStringLiteral("p"), {sub("b", 1)});
    // Three starts were announced: "p", "e" and "p" again. The ignored second start of "p" is not
    // among them.
    QCOMPARE(starts.size(), 3);
    QVERIFY(steps.wait());
    QCOMPARE(steps.last().at(1).toString(), QStringLiteral("b"));
}

void TstSourcePollManager::effectiveDwell_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("seconds");
    // Zero and negative dwells become 10 s, while valid ones from 1 up to 999 pass through
    // unchanged.
    QTest::newRow("zero") << 0 << 10;
    QTest::newRow("negative") << -5 << 10;
    QTest::newRow("one second") << 1 << 1;
    QTest::newRow("longest the editor takes") << 999 << 999;
}

void TstSourcePollManager::effectiveDwell()
{
    QFETCH(int, stored);
    QFETCH(int, seconds);
    QCOMPARE(SourcePollWorker::effectiveDwell(stored), seconds);
}

void TstSourcePollManager::badDwellIsLoggedOnce()
{
    // Capturing begins before the worker receives its list, so a warning counts whether it is
    // given on setting the list or on a step.
    LogCapture log;
    SourcePollWorker worker;
    worker.setSourceId(QStringLiteral("p"));
    // With a second of 1 ms the substitute of 10 s takes 10 ms, so one round of a, b and c lasts
    // about 10 + 10 + 1 = 21 ms.
    worker.setSecondMs(1);
    worker.setSourceList({sub("a", 0), sub("b", -1), sub("c", 1)});
    QSignalSpy steps(&worker, &SourcePollWorker::signalUpdateState);
    worker.startPoll();
    // Seven steps mean two full rounds and the start of a third, so each bad entry has been met
    // more than once.
    QTRY_VERIFY(steps.size() >= 7);
    worker.stopPoll();
    QStringList ids;
    // More than seven steps may have arrived by now; only the two full rounds are compared.
    for (int i = 0; i < 6; ++i)
        ids.append(steps.at(i).at(1).toString());
    QCOMPARE(ids, (QStringList{"a", "b", "c", "a", "b", "c"}));
    const QStringList warnings = log.warnings();
    // Two bad entries over several rounds still give a single warning in all.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QStringLiteral("taken as 10 s")), qPrintable(warnings.first()));
}

void TstSourcePollManager::readersOfOtherThreadsGetWholeRecords()
{
    SourcePollManager manager;
    const QString id = QStringLiteral("p");
    // Starts with an empty list, so the readers get 0 and count nothing until the first update.
    manager.startSourcePlan(id, {});
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> whole{0};
    std::atomic<int> lastSeenWhole{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        // The threads capture the manager and counters by reference, so they must be joined before
        // this method's locals go away.
        readers.emplace_back([&] {
            auto check = [&](bool last) {
                // 0xee lies outside the valid values 0 to 4, so bytes that the call failed to
                // write would also count as torn.
                SourceInfo out = filled(0xee);
                if (manager.getCurrentSource(id, &out) == 0)
                    return;
                // All zero is a legal answer between a restart and its first step; it is neither
                // torn nor counted as whole.
                bool ok = isAll(out, 0);
                for (unsigned char b = 1; b <= 4 && !ok; ++b) {
                    if (isAll(out, b)) {
                        ok = true;
                        whole.fetch_add(1);
                        if (last)
                            lastSeenWhole.fetch_add(1);
                    }
                }
                if (!ok)
                    torn.fetch_add(1);
            };
            while (!stop.load())
                check(false);
            // One more read after the stop flag. The last step was awaited before the flag was
            // set, so this read must find a filled record, not zeros.
            check(true);
        });
    }
    QSignalSpy steps(&manager, &SourcePollManager::signalUpdateState);
    // Records filled with one byte value each; their dwell is far beyond the
    // test, so every step comes from a restart.
    for (int round = 0; round < 40; ++round) {
        // Even rounds use the bytes 3 and 4, odd rounds 1 and 2. Neighbouring rounds share no
        // value, so a copy that straddles a restart shows as a mix.
        const unsigned char first = round % 2 ? 1 : 3;
        manager.updateSourcePlan(id, {filled(first), filled(first + 1)});
        // Waiting for the step makes sure that each round's record is really shown before the next
        // update replaces it.
        QVERIFY(steps.wait());
    }
    stop.store(true);
    for (std::thread &reader : readers)
        reader.join();
    QCOMPARE(torn.load(), 0);
    // Without this the test could pass with readers that saw nothing but empty answers.
    QVERIFY(whole.load() > 0);
    // Each of the eight threads must have seen a whole, filled record in its final read.
    QCOMPARE(lastSeenWhole.load(), 8);
    manager.endSourcePlan(id);
}

// The test class is declared in a .cpp file, so the moc output has to be included after it for the
// slots to be found.
QTEST_GUILESS_MAIN(TstSourcePollManager)
#include "tst_sourcepollmanager.moc"
