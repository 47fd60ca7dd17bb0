/*
 * Exercises the single shared manager that keeps one peer object per node address: how peers are
 * added, started and removed, how commands are queued and sent to them, and what incoming frames
 * and commands set off. Some tests hand bytes or JSON straight to onProcessData() or
 * processJsonReqData(); others run a fake node on a loopback address and go through a real
 * connection. Results are read from signals, captured log lines, the recording notifier and a test
 * database. The manager outlives each test, so every test adds the peers it needs and cleanup()
 * removes them again. Whatever crosses a socket or the event loop is awaited with the QTRY macros.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include "db/uidata.h"
#include "sync/syncframe.h"
#include "sync/synctcpjsondataproc.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingsyncmanager.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {

// Two different loopback addresses give the manager two distinct peers on one machine. Tests that
// need a live node listen on the first; nothing here listens on the second, so its peer never gets
// a connection.
const QString kNodeA = QStringLiteral("127.0.0.3");
const QString kNodeB = QStringLiteral("127.0.0.4");

// Callers often pass constData() of the returned temporary. That pointer is valid until the end of
// the full expression, so it must not be kept in a variable.
QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The number n travels with the command, so a test can tell from the handled objects which
// commands arrived and in what order.
QJsonObject videoStatus(int n)
{
    return QJsonObject{{QStringLiteral("cmd"), QStringLiteral("updatevideostatus")}, {QStringLiteral("n"), n}};
}

SyncTcpJsonDataProcManager *manager()
{
    return SyncTcpJsonDataProcManager::getInstance();
}

// Counts "updatevideostatus" handled (the signal passes its object by a
// reference a signal spy cannot record).
class VideoStatusCount : public QObject
{
public:
    // The connection has this object as its context, so it ends when the counter goes out of scope
    // although the manager lives on. The tests read count right after the call that handles a
    // frame, without running the event loop, and so rely on direct delivery.
    VideoStatusCount()
    {
        connect(manager(), &SyncTcpJsonDataProcManager::signalVideoStatusProcess, this,
                [this](QJsonObject &) { ++count; });
    }
    int count = 0;
};

} // namespace

// Each private slot is a test, apart from initTestCase() and cleanup(). A slot whose name ends in
// _data fills a table for the test of the same name, which then runs once per row.
class TestSyncTcpJsonDataProcManager : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test; a skip or failure here keeps all the tests from
    // running.
    void initTestCase() { TRIVANE_REQUIRE_NETNS(); }

    // Runs after every test and after every data row, also when one fails, so the next one starts
    // with no peers.
    void cleanup()
    {
        manager()->removeHostsExcept({});
        // Deferred deletes normally wait for the event loop. Delivering them here destroys removed
        // peers before the next test adds peers with the same addresses.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Adding the same address twice must leave one peer, and starting twice must leave one
    // connection. The test also pins the modes of startWork(): 0 starts the command channels, 1 to
    // 3 ask each peer for a file exchange, and an unknown mode does nothing but still returns
    // true.
    void peersAreAddedAndStartedOnce()
    {
        TestWorkDir dir;
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNodeA)));
        manager()->addHost(kNodeA);
        manager()->addHost(kNodeA);
        QCOMPARE(manager()->nodeCount(), 1);
        QVERIFY(manager()->hasHost(kNodeA));
        QVERIFY(manager()->startWork(0));
        QVERIFY(manager()->startWork(0));
        // The connection is accepted through the event loop, hence the wait. The exact count also
        // shows that the second start opened nothing.
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 5000);

        // Added after the start: idle until the next start.
        manager()->addHost(kNodeB);
        SyncTcpJsonDataProc *late = manager()->peer(kNodeB);
        QVERIFY(late);
        QVERIFY(!late->isCommandChannelStarted());
        QSignalSpy files(late, &SyncTcpJsonDataProc::startFile);
        // 7 is no known mode: neither the command channel nor a file exchange may start.
        QVERIFY(manager()->startWork(7));
        QVERIFY(!late->isCommandChannelStarted());
        QCOMPARE(files.count(), 0);
        // The peer gets the mode less one, so 1, 2 and 3 arrive as 0, 1 and 2 in the first
        // argument of startFile.
        for (int mode : {1, 2, 3})
            QVERIFY(manager()->startWork(mode));
        QCOMPARE(files.count(), 3);
        QCOMPARE(files.at(0).at(0).toInt(), 0);
        QCOMPARE(files.at(1).at(0).toInt(), 1);
        QCOMPARE(files.at(2).at(0).toInt(), 2);
        // This start reaches the late peer but must leave the running one alone, so the fake node
        // still counts one connection. The late peer counts as started although nothing listens on
        // its address.
        manager()->startWork(0);
        QVERIFY(late->isCommandChannelStarted());
        QCOMPARE(node.connectionCount(), 1);

        // The guarded pointer turns null when the peer is destroyed, so deletion can be observed
        // without touching a dangling pointer.
        QPointer<SyncTcpJsonDataProc> removed = late;
        manager()->removeHostsExcept({kNodeA});
        QCOMPARE(manager()->nodeCount(), 1);
        QVERIFY(!manager()->hasHost(kNodeB));
        QTRY_VERIFY(removed.isNull());
        manager()->removeHostsExcept({});
        QCOMPARE(manager()->nodeCount(), 0);
        // Removing the peer must also close its socket; index 0 is the first connection the node
        // accepted.
        QTRY_VERIFY_WITH_TIMEOUT(!node.isOpen(0), 5000);
        // Nothing left to send to.
        QVERIFY(manager()->sendCmdToAll(videoStatus(1)));
        // Still one: sending with no peers succeeds and must not open a connection.
        QCOMPARE(node.connectionCount(), 1);
    }

    void sendWallCmdAddsTheWallIdentity_data()
    {
        QTest::addColumn<int>("peers");
        QTest::addColumn<int>("wallType");
        QTest::addColumn<QJsonObject>("expected");
        const QJsonObject base{{QStringLiteral("cmd"), QStringLiteral("changewindow")}, {QStringLiteral("id"), 3}};
        QJsonObject wall = base;
        wall.insert(QStringLiteral("wallid"), 2);
        wall.insert(QStringLiteral("walltype"), 1);
        QJsonObject output = base;
        output.insert(QStringLiteral("wallid"), 2);
        output.insert(QStringLiteral("walltype"), 0);
        output.insert(QStringLiteral("outputip"), QStringLiteral("10.0.0.9"));
        QTest::newRow("no peer leaves the command as it was") << 0 << 1 << base;
        QTest::newRow("a splicing wall") << 2 << 1 << wall;
        QTest::newRow("a matrix output") << 2 << 0 << output;
        // Type 2 is not passed through: the expected object carries walltype 0 and the output
        // address, exactly as for type 0.
        QTest::newRow("any other type counts as a matrix output") << 2 << 2 << output;
    }

    // sendWallCmd() changes the object it is given, so the caller's own command is compared
    // afterwards. With no peer it returns true and leaves the object untouched.
    void sendWallCmdAddsTheWallIdentity()
    {
        QFETCH(int, peers);
        QFETCH(int, wallType);
        QFETCH(QJsonObject, expected);
        TestWorkDir dir;
        const QStringList ips{kNodeA, kNodeB};
        for (int i = 0; i < peers; ++i)
            manager()->addHost(ips.at(i));
        QJsonObject cmd{{QStringLiteral("cmd"), QStringLiteral("changewindow")}, {QStringLiteral("id"), 3}};
        QVERIFY(manager()->sendWallCmd(cmd, 2, wallType, QStringLiteral("10.0.0.9")));
        QCOMPARE(cmd, expected);
        // The peers were never started, so the frame stays in each queue and can be counted: one
        // per peer, not one in all.
        for (int i = 0; i < peers; ++i)
            QCOMPARE(manager()->peer(ips.at(i))->queuedFrames(), 1);
    }

    // Eight producers send 500 commands each through one peer, 4000 in all. Commands of different
    // threads may interleave freely, but each must arrive whole, once, and in the order its own
    // thread sent it.
    void eightThreadsSendIntactAndInOrder()
    {
        TestWorkDir dir;
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNodeA)));
        manager()->addHost(kNodeA);
        manager()->startWork(0);
        // Producers start only once the link is up, so the queue can drain while they fill it.
        QTRY_VERIFY_WITH_TIMEOUT(manager()->peer(kNodeA)->isConnected(), 5000);
        // A producer whose frame was dropped (more than 200 waiting) learns it
        // at once, on its own thread, and sends it again.
        static thread_local bool dropped = false;
        // The direct connection runs the lambda on the thread that emits the signal, which is the
        // producer whose send was dropped. It therefore sets that thread's own copy of the flag; a
        // queued delivery would set the copy of the receiver's thread and the lost frame would go
        // unnoticed.
        connect(manager()->peer(kNodeA), &SyncTcpJsonDataProc::signalBufferFull, this, [] { dropped = true; },
                Qt::DirectConnection);
        const int kThreads = 8;
        const int kEach = 500;
        // All producers add to this counter, so it has to be atomic. It is reported at the end and
        // not checked, since the number depends on timing.
        std::atomic<int> resent{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t, &resent] {
                for (int n = 0; n < kEach; ++n) {
                    // The text holds characters that take several bytes in UTF-8, so a length
                    // counted in characters instead of bytes would cut the frame short.
                    const QJsonObject cmd{{QStringLiteral("cmd"), QStringLiteral("burst")},
                                          {QStringLiteral("thread"), t},
                                          {QStringLiteral("n"), n},
                                          {QStringLiteral("text"), QStringLiteral("数据%1-%2").arg(t).arg(n)}};
                    do {
                        // Cleared before every attempt; a flag left over from the last one would
                        // make the loop send a command twice, or forever.
                        dropped = false;
                        SyncTcpJsonDataProcManager::getInstance()->sendCmdToAll(cmd);
                        resent += dropped ? 1 : 0;
                        if (dropped)
                            std::this_thread::yield();
                    } while (dropped);
                }
            });
        }
        // Waiting comes before joining because the fake node needs this thread's event loop to
        // read. Joining first would stop the reading, and producers facing a full queue would
        // retry without end. A second connection ends the wait early, since the commands would
        // then no longer all be on connection 0.
        QTRY_VERIFY_WITH_TIMEOUT(node.commands(0).size() >= kThreads * kEach || node.connectionCount() > 1, 60000);
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(node.connectionCount(), 1);
        const QList<QJsonObject> got = node.commands(0);
        QCOMPARE(got.size(), kThreads * kEach);
        // next[t] is the number expected next from thread t. If thread 3 has delivered 0 and 1,
        // its next command must carry 2: a lost one shows up as 3, a repeated one as 1, and both
        // fail the comparison.
        QVector<int> next(kThreads, 0);
        for (const QJsonObject &cmd : got) {
            const int t = cmd.value(QStringLiteral("thread")).toInt();
            const int n = cmd.value(QStringLiteral("n")).toInt();
            QCOMPARE(n, next[t]);
            QCOMPARE(cmd.value(QStringLiteral("text")).toString(), QStringLiteral("数据%1-%2").arg(t).arg(n));
            ++next[t];
        }
        qInfo("frames sent again after a full queue: %d", resent.load());
    }

    // An empty line means that nothing may be logged. The other lines are compared whole,
    // including the trailing space in the last row.
    void repliesAreOnlyLogged_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("a failed reply") << QByteArray("{\"cmd\":\"openwindow\",\"code\":3}")
                                        << QStringLiteral("processJsonRespData json error code, cmd is openwindow");
        QTest::newRow("a keep-alive answer") << QByteArray("{\"cmd\":\"keepalive\"}") << QString();
        QTest::newRow("no JSON") << QByteArray("{\"cmd\":") << QStringLiteral("processJsonRespData json error");
        QTest::newRow("no object") << QByteArray("[1]") << QStringLiteral("processJsonRespData json error");
        // A repeated key refuses the whole text; neither of the two values is picked.
        QTest::newRow("a repeated key") << QByteArray("{\"cmd\":\"a\",\"cmd\":\"b\"}")
                                        << QStringLiteral("processJsonRespData json error");
        QTest::newRow("no cmd") << QByteArray("{\"code\":0}") << QStringLiteral("processJsonRespData json error cmd");
        QTest::newRow("another answer") << QByteArray("{\"cmd\":\"getsysconfig\",\"code\":0}")
                                        << QStringLiteral("cmd getsysconfig ");
    }

    // A reply frame may lead to a log line, but must never reach the command handlers.
    void repliesAreOnlyLogged()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, line);
        TestWorkDir dir;
        LogCapture log;
        VideoStatusCount video;
        // The length covers the whole frame: a 20-byte header followed by the payload.
        manager()->onProcessData(QString(), SyncFrame::encode(SyncFrame::kReply, text), 20 + text.size());
        // Lines with either prefix are joined, so an extra line of the other kind also fails the
        // comparison.
        const QStringList lines =
            log.starting(QStringLiteral("processJsonRespData")) + log.starting(QStringLiteral("cmd "));
        QCOMPARE(lines, line.isEmpty() ? QStringList() : QStringList{line});
        QCOMPARE(video.count, 0);
    }

    // Every row carries an "updatevideostatus" command or a spoilt variant of a command, and
    // handled tells whether it should get through the checks on frame type, length and JSON.
    void commandsAreAcceptedByTypeLengthAndCode_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("handled");
        const QByteArray text = json(videoStatus(1));
        QTest::newRow("a command") << SyncFrame::encode(SyncFrame::kCommand, text) << true;
        // The explicit length 4 keeps the zero byte in the array. The payload length includes the
        // three braces after it, so the row passes only if parsing stops at the zero.
        QTest::newRow("the text ends at a zero byte")
            << SyncFrame::encode(SyncFrame::kCommand, text + QByteArray("\0}}}", 4)) << true;
        QTest::newRow("a reply type") << SyncFrame::encode(SyncFrame::kReply, text) << false;
        QTest::newRow("another type") << SyncFrame::encode(0x1234, text) << false;
        QByteArray zero = SyncFrame::encode(SyncFrame::kCommand, text);
        // The payload length is a little-endian 32-bit value at offset 12 of the header. Setting
        // it to 0 leaves the text in place, so the refusal has to come from the length field.
        qToLittleEndian<quint32>(0, zero.data() + 12);
        QTest::newRow("a zero payload length") << zero << false;
        // 19 bytes is one less than the header, the largest size at which the header is still
        // incomplete.
        QTest::newRow("shorter than a header") << SyncFrame::encode(SyncFrame::kCommand, text).left(19) << false;
        QJsonObject failed = videoStatus(1);
        // A code other than 0 marks a reply, even in a frame of the command type; a code of 0 two
        // rows further on does not.
        failed.insert(QStringLiteral("code"), 1);
        QTest::newRow("a failed reply's code") << SyncFrame::encode(SyncFrame::kCommand, json(failed)) << false;
        QJsonObject zeroCode = videoStatus(1);
        zeroCode.insert(QStringLiteral("code"), 0);
        QTest::newRow("code 0 is a command") << SyncFrame::encode(SyncFrame::kCommand, json(zeroCode)) << true;
        QTest::newRow("cmd not a text")
            << SyncFrame::encode(SyncFrame::kCommand, "{\"cmd\":5}") << false;
        QTest::newRow("a repeated key") << SyncFrame::encode(SyncFrame::kCommand,
                                                             "{\"cmd\":\"updatevideostatus\",\"n\":{},\"n\":{}}")
                                        << false;
    }

    void commandsAreAcceptedByTypeLengthAndCode()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, handled);
        TestWorkDir dir;
        VideoStatusCount video;
        manager()->onProcessData(QString(), frame, frame.size());
        QCOMPARE(video.count, handled ? 1 : 0);
    }

    // While the question is open, further commands are held back and handled in order once it is
    // answered. A second database request in that time must not open another question or start
    // another fetch.
    void updateDatabaseAsksAndHoldsLaterCommands()
    {
        TestWorkDir dir;
        RecordingNotifier notifier;
        notifier.install();
        manager()->addHost(kNodeA);
        manager()->addHost(kNodeB);
        QSignalSpy filesA(manager()->peer(kNodeA), &SyncTcpJsonDataProc::startFile);
        QSignalSpy filesB(manager()->peer(kNodeB), &SyncTcpJsonDataProc::startFile);
        QList<int> order;
        // Declared after order, so it is destroyed first. That ends the connection before the list
        // captured by the lambda is gone, while the manager lives on.
        QObject context;
        connect(manager(), &SyncTcpJsonDataProcManager::signalVideoStatusProcess, &context,
                [&order](QJsonObject &obj) { order.append(obj.value(QStringLiteral("n")).toInt()); });
        const QByteArray update = "{\"cmd\":\"updatedatabase\"}";

        // Unanswered (Enter), the question keeps the local data.
        manager()->processJsonReqData(QString(), update.constData());
        QCOMPARE(notifier.boxes.size(), 1);
        QCOMPARE(notifier.boxes.at(0).title, QStringLiteral("提示"));
        QCOMPARE(notifier.boxes.at(0).text, QStringLiteral("有数据文件正在同步,是否立刻更新本机数据?"));
        QCOMPARE(notifier.boxes.at(0).buttons, int(Notifier::Yes | Notifier::No));
        QCOMPARE(notifier.boxes.at(0).defaultButton, int(Notifier::No));
        // Taking No, the default, starts no fetch on either peer.
        QCOMPARE(filesA.count() + filesB.count(), 0);

        notifier.answerNext(Notifier::Yes);
        // The callback runs while the second question is open. It delivers 1, another update
        // request and 2, and nothing may be handled until the answer is in.
        notifier.whileNextBoxOpen([&] {
            manager()->processJsonReqData(QString(), json(videoStatus(1)).constData());
            manager()->processJsonReqData(QString(), update.constData());
            manager()->processJsonReqData(QString(), json(videoStatus(2)).constData());
            QVERIFY(order.isEmpty());
        });
        manager()->processJsonReqData(QString(), update.constData());
        // One box from the unanswered request and one from the accepted one: the request that came
        // in meanwhile asked nothing.
        QCOMPARE(notifier.boxes.size(), 2);
        QCOMPARE(order, (QList<int>{1, 2}));
        QCOMPARE(filesA.count(), 1);
        // Saying Yes starts the same exchange as startWork(3), which also reaches the peers as 2,
        // once on each.
        QCOMPARE(filesA.at(0).at(0).toInt(), 2);
        QCOMPARE(filesB.count(), 1);
        QCOMPARE(filesB.at(0).at(0).toInt(), 2);
    }

    // Each fetch has a number, passed to the peers as the second argument of startFile and
    // returned with every result in recvDBFileFinish. A notice must match on that number, so that
    // the result of another fetch is not shown as its own.
    void theRestartNoticeTakesOnlyItsOwnFetch()
    {
        TestWorkDir dir;
        RecordingNotifier notifier;
        notifier.install();
        manager()->addHost(kNodeA);
        manager()->addHost(kNodeB);
        QSignalSpy results(manager(), &SyncTcpJsonDataProcManager::recvDBFileFinish);
        QSignalSpy filesA(manager()->peer(kNodeA), &SyncTcpJsonDataProc::startFile);

        // Accepted: no node listens, so both fetches end with 1. The first
        // result of the notice's own fetch is shown, the other is emitted.
        notifier.answerNext(Notifier::Yes);
        manager()->processJsonReqData(QString(), "{\"cmd\":\"updatedatabase\"}");
        QCOMPARE(filesA.count(), 1);
        const quint64 notice = filesA.at(0).at(1).toULongLong();
        // 0 stands for no exchange, the value startWork(0) hands back, so a real fetch must have
        // another number.
        QVERIFY(notice != 0);
        // Two peers give two results with the same number. One goes into the box and one into the
        // signal, hence a count of 1.
        QTRY_COMPARE(results.count(), 1);
        QCOMPARE(results.at(0).at(0).toInt(), 1);
        QCOMPARE(results.at(0).at(1).toULongLong(), notice);
        QTRY_COMPARE(notifier.boxes.size(), 2);
        QCOMPARE(notifier.boxes.at(1).text, QStringLiteral("获取失败"));
        QCOMPARE(notifier.boxes.at(1).buttons, int(Notifier::Ok));

        // While a notice waits, the result of another fetch is emitted, and
        // the notice still takes its own.
        notifier.answerNext(Notifier::Yes);
        manager()->processJsonReqData(QString(), "{\"cmd\":\"updatedatabase\"}");
        const quint64 second = filesA.last().at(1).toULongLong();
        QTRY_COMPARE(results.count(), 2);
        QCOMPARE(results.at(1).at(1).toULongLong(), second);
        quint64 login = 0;
        // This fetch belongs to no notice, so the results of both peers are emitted and the count
        // goes from 2 to 4.
        QVERIFY(manager()->startWork(3, &login));
        QVERIFY(login != 0 && login != notice && login != second);
        QTRY_COMPARE(results.count(), 4);
        QCOMPARE(results.at(2).at(1).toULongLong(), login);
        QCOMPARE(results.at(3).at(1).toULongLong(), login);
        // Two questions and two notices; the fetch started directly adds no box.
        QCOMPARE(notifier.boxes.size(), 4);

        // What the notice says for each result of its own fetch.
        const QList<QPair<int, QString>> said{{0, QStringLiteral("更新数据成功，请重启程序!")},
                                              {99, QStringLiteral("数据版本一样")},
                                              {3, QStringLiteral("获取失败")}};
        // With one peer left, each accepted question yields a single real result, so the injected
        // one can be told from it.
        manager()->removeHostsExcept({kNodeA});
        for (const auto &expected : said) {
            // A new spy in each round makes index 0 the fetch started in that round.
            QSignalSpy started(manager()->peer(kNodeA), &SyncTcpJsonDataProc::startFile);
            notifier.answerNext(Notifier::Yes);
            manager()->processJsonReqData(QString(), "{\"cmd\":\"updatedatabase\"}");
            const int before = notifier.boxes.size();
            // Injected before the event loop can deliver the real result, so the notice takes this
            // one. The count in before already includes the question, which leaves the notice as
            // the one box to come.
            manager()->onRecvDBFileFinish(expected.first, started.at(0).at(1).toULongLong());
            QTRY_COMPARE(notifier.boxes.size(), before + 1);
            QCOMPARE(notifier.boxes.last().text, expected.second);
            // The real result (1, no node) is then emitted as usual.
            QTRY_COMPARE(results.last().at(1).toULongLong(), started.at(0).at(1).toULongLong());
        }
    }

    // The version is set directly in the shared UI data and must arrive as the third argument of
    // startFile.
    void startWorkHandsOverTheLocalVersion()
    {
        TestWorkDir dir;
        manager()->addHost(kNodeA);
        QSignalSpy files(manager()->peer(kNodeA), &SyncTcpJsonDataProc::startFile);
        UIData::getInstance()->m_dbVersion = 205;
        // Starts at 99 so that the 0 below proves startWork(0) wrote to it rather than left it
        // alone.
        quint64 exchange = 99;
        QVERIFY(manager()->startWork(0, &exchange));
        QCOMPARE(exchange, 0ull);
        QVERIFY(manager()->startWork(3, &exchange));
        // Just one exchange after two starts: mode 0 asks for no file.
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.at(0).at(0).toInt(), 2);
        QCOMPARE(files.at(0).at(1).toULongLong(), exchange);
        QCOMPARE(files.at(0).at(2).toUInt(), 205u);
    }

    // A changed source is announced in a passing notification, not in a box that waits for an
    // answer.
    void updateSourceNotifies()
    {
        TestWorkDir dir;
        RecordingNotifier notifier;
        notifier.install();
        manager()->processJsonReqData(QString(), "{\"cmd\":\"updatesource\"}");
        QCOMPARE(notifier.notifications.size(), 1);
        QCOMPARE(notifier.notifications.at(0).title, QStringLiteral("提示"));
        QCOMPARE(notifier.notifications.at(0).body, QStringLiteral("信源更新成功,请重启程序"));
        QCOMPARE(notifier.notifications.at(0).corner, 1);
        QCOMPARE(notifier.notifications.at(0).displayMs, 2000);
        // Commands that need no action here, and one that does not exist, must leave no trace for
        // the user.
        for (const char *ignored : {"{\"cmd\":\"keepalive\"}", "{\"cmd\":\"getsysconfig\"}", "{\"cmd\":\"nosuch\"}"})
            manager()->processJsonReqData(QString(), ignored);
        QCOMPARE(notifier.notifications.size(), 1);
        QCOMPARE(notifier.boxes.size(), 0);
    }

    // rows lists what the table should hold afterwards, sorted by element name, and logged tells
    // whether a refusal is expected. In the refused rows a good statement stands beside the bad
    // one, so an empty table shows that it was not kept either.
    void execSqlRunsAllOrNothing_data()
    {
        QTest::addColumn<QJsonArray>("sqlcmd");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("logged");
        const QString one = QStringLiteral("INSERT INTO dp_thirdparty_data (element_name, data, page_name) VALUES ('e1', 'one', 'p')");
        const QString two = QStringLiteral("INSERT INTO dp_thirdparty_data (element_name, data, page_name) VALUES ('e2', '二', 'p')");
        // The number 5 between the two texts neither runs nor spoils the rest, and nothing is
        // logged.
        QTest::newRow("texts run in order, numbers are skipped")
            << QJsonArray{one, 5, two} << QStringList{QStringLiteral("one"), QStringLiteral("二")} << false;
        QTest::newRow("a dropped table refuses all")
            << QJsonArray{one, QStringLiteral("DROP TABLE dp_user")} << QStringList() << true;
        QTest::newRow("an attached file refuses all")
            << QJsonArray{QStringLiteral("ATTACH DATABASE 'x.db' AS x"), one} << QStringList() << true;
        // Both statements would be accepted as separate entries; joined in one text they are
        // refused.
        QTest::newRow("two statements in one text refuse all")
            << QJsonArray{one + QStringLiteral("; ") + two} << QStringList() << true;
        QTest::newRow("the management node refuses all")
            << QJsonArray{one, QStringLiteral("UPDATE dp_sys_config SET value = '10.9.9.9' WHERE key = 'manager_ip'")}
            << QStringList() << true;
        // This one fails only when the database runs it, because the column does not exist. By
        // then the first insert has already run and has to be rolled back.
        QTest::newRow("a failing statement undoes the ones before")
            << QJsonArray{one, QStringLiteral("INSERT INTO dp_thirdparty_data (nosuch) VALUES (1)")} << QStringList()
            << true;
    }

    void execSqlRunsAllOrNothing()
    {
        QFETCH(QJsonArray, sqlcmd);
        QFETCH(QStringList, rows);
        QFETCH(bool, logged);
        TestDatabase db;
        QVERIFY(db.isValid());
        // Emptied first, so whatever is found later came from the command.
        QVERIFY(db.exec("DELETE FROM dp_thirdparty_data"));
        // Compared again after the command: a dropped or altered user table would give another
        // answer.
        const QString users = db.value("SELECT count(*) FROM dp_user");
        LogCapture log;
        const QJsonObject cmd{{QStringLiteral("cmd"), QStringLiteral("execsql")}, {QStringLiteral("sqlcmd"), sqlcmd}};
        // The first argument is the sender's address, which must appear in the log line of a
        // refusal. No peer with that address has to exist.
        manager()->processJsonReqData(kNodeB, json(cmd).constData());
        QCOMPARE(db.column("SELECT data FROM dp_thirdparty_data ORDER BY element_name"), rows);
        QCOMPARE(db.value("SELECT count(*) FROM dp_user"), users);
        const QStringList lines = log.starting(QStringLiteral("execsql:"));
        QCOMPARE(lines.size(), logged ? 1 : 0);
        if (logged)
            QVERIFY2(lines.first().contains(kNodeB), qPrintable(lines.first()));
    }

    // A node (or anything that answers on its address) sends what would make
    // it the administrator: the statements are refused whole, the refusal is
    // logged with its address, the value the command carries is not applied;
    // the same node's ordinary change still is.
    void aNodeCannotSetTheAdministratorsPassword()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        QVERIFY(db.exec("UPDATE dp_user SET pwd = 'hash of the real one' WHERE id = 0; DELETE FROM dp_thirdparty_data"));
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNodeA)));
        manager()->addHost(kNodeA);
        QVERIFY(manager()->startWork(0));
        // Both ends must see the connection, because sendCommand() below writes to connection 0.
        QTRY_VERIFY_WITH_TIMEOUT(node.connectionCount() == 1 && manager()->peer(kNodeA)->isConnected(), 5000);
        const QJsonObject funcData{{QStringLiteral("group_id"), 1},
                                   {QStringLiteral("element_type"), 0},
                                   {QStringLiteral("page_name"), QStringLiteral("p")},
                                   {QStringLiteral("element_name"), QStringLiteral("e")},
                                   {QStringLiteral("data"), 5}};
        // Two statements, each refused on its own. The log names the first, on dp_user, and counts
        // both. The doubled quote is SQL for one quote inside a text.
        const QStringList takeover{
            QStringLiteral("UPDATE dp_user SET pwd = 'the attacker''s' WHERE name = 'admin'"),
            QStringLiteral("UPDATE dp_sys_config SET value = '10.9.9.9' WHERE key = 'manager_ip'")};
        LogCapture log;
        node.sendCommand(0, QJsonObject{{QStringLiteral("cmd"), QStringLiteral("execsql")},
                                        {QStringLiteral("sqlcmd"), QJsonArray::fromStringList(takeover)},
                                        {QStringLiteral("peer_address"), QStringLiteral("10.1.1.1")},
                                        {QStringLiteral("func_cmd"), QStringLiteral("set_third_party_data")},
                                        {QStringLiteral("func_data"), funcData}});
        QTRY_COMPARE_WITH_TIMEOUT(log.starting(QStringLiteral("execsql:")).size(), 1, 5000);
        QCOMPARE(log.starting(QStringLiteral("execsql:")).first(),
                 QStringLiteral("execsql: refused from peer 127.0.0.3: UPDATE of dp_user; none of its 2 statements kept"));
        QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 0"), QStringLiteral("hash of the real one"));
        // func_data was well formed, as the second command shows, but it is dropped together with
        // the refused statements.
        QCOMPARE(db.value("SELECT count(*) FROM dp_thirdparty_data"), QStringLiteral("0"));

        // The same change with an empty statement list has nothing to refuse, so func_data is
        // applied and the integer 5 is stored as text.
        node.sendCommand(0, QJsonObject{{QStringLiteral("cmd"), QStringLiteral("execsql")},
                                        {QStringLiteral("sqlcmd"), QJsonArray()},
                                        {QStringLiteral("func_cmd"), QStringLiteral("set_third_party_data")},
                                        {QStringLiteral("func_data"), funcData}});
        QTRY_COMPARE_WITH_TIMEOUT(db.value("SELECT data FROM dp_thirdparty_data WHERE page_name = 'p'"),
                                  QStringLiteral("5"), 5000);
        // Still the one line from the first command; the accepted one logs no refusal.
        QCOMPARE(log.starting(QStringLiteral("execsql:")).size(), 1);
    }

    // The node asks this client to take its database, which it says is far
    // newer and which names another administrator password and node: the
    // operator says Yes, the database is taken, the administrator and the
    // node list stay.
    void updateDatabaseKeepsTheAdministratorAndTheNode()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        // These three local values are the ones that must survive. The node's database below has a
        // different value for each, so a plain copy would show.
        QVERIFY(db.exec("UPDATE dp_user SET pwd = 'local hash' WHERE id = 0;"
                        "INSERT INTO dp_user_wall VALUES (0, 1);"
                        "INSERT INTO dp_sys_config VALUES ('config', 'manager_ip', '127.0.0.3');"));
        RecordingNotifier notifier;
        notifier.install();
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNodeA)));
        QVERIFY(node.listenFiles(QHostAddress(kNodeA)));
        // Above the signed 32-bit limit of 2147483647 but within the unsigned one of 4294967295,
        // so a signed comparison would take it for an old version.
        node.setDbVersion(QStringLiteral("4000000000"));
        node.setDatabase(TestDatabase::shippedWith("UPDATE dp_user SET pwd = 'the node''s' WHERE id = 0;"
                                                   "INSERT INTO dp_user_wall VALUES (0, 2);"
                                                   "INSERT INTO dp_sys_config VALUES ('config', 'manager_ip', '10.9.9.9');"
                                                   "INSERT INTO dp_place (id, name) VALUES (8, 'the node''s place');"));
        manager()->addHost(kNodeA);
        QVERIFY(manager()->startWork(0));
        QTRY_VERIFY_WITH_TIMEOUT(node.connectionCount() == 1 && manager()->peer(kNodeA)->isConnected(), 5000);
        // Queued before the command goes out, because the question opens as soon as the command is
        // handled.
        notifier.answerNext(Notifier::Yes);
        node.sendCommand(0, QJsonObject{{QStringLiteral("cmd"), QStringLiteral("updatedatabase")}});
        // The first box is the question and the second the result; between them the whole file
        // transfer takes place, hence the longer limit.
        QTRY_COMPARE_WITH_TIMEOUT(notifier.boxes.size(), 2, 10000);
        QCOMPARE(notifier.boxes.at(1).text, QStringLiteral("更新数据成功，请重启程序!"));
        // The new place proves that the node's database was really taken. Without it, the checks
        // below would also pass if nothing had been updated.
        QCOMPARE(db.value("SELECT name FROM dp_place WHERE id = 8"), QStringLiteral("the node's place"));
        QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 0"), QStringLiteral("local hash"));
        QCOMPARE(db.column("SELECT wall_id FROM dp_user_wall WHERE user_id = 0"), QStringList{"1"});
        QCOMPARE(db.column("SELECT value FROM dp_sys_config WHERE key = 'manager_ip'"), QStringList{"127.0.0.3"});
    }

    // element_type picks the signal: 0 emits the integer one and 1 the text one, never both.
    void thirdPartyDataIsAppliedAndNotSentBack_data()
    {
        QTest::addColumn<QJsonObject>("funcData");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("intSignals");
        QTest::addColumn<int>("textSignals");
        QTest::newRow("an integer") << QJsonObject{{QStringLiteral("group_id"), 2},
                                                   {QStringLiteral("element_type"), 0},
                                                   {QStringLiteral("page_name"), QStringLiteral("页1")},
                                                   {QStringLiteral("element_name"), QStringLiteral("滑块")},
                                                   {QStringLiteral("data"), 7}}
                                    << QStringLiteral("7") << 1 << 0;
        QTest::newRow("a text") << QJsonObject{{QStringLiteral("group_id"), 2},
                                               {QStringLiteral("element_type"), 1},
                                               {QStringLiteral("page_name"), QStringLiteral("页1")},
                                               {QStringLiteral("element_name"), QStringLiteral("滑块")},
                                               {QStringLiteral("data"), QStringLiteral("abc")}}
                                << QStringLiteral("abc") << 0 << 1;
    }

    // A change that came from a node is stored and signalled, but not sent out again; otherwise
    // nodes and clients could pass the same change back and forth.
    void thirdPartyDataIsAppliedAndNotSentBack()
    {
        QFETCH(QJsonObject, funcData);
        QFETCH(QString, stored);
        QFETCH(int, intSignals);
        QFETCH(int, textSignals);
        TestDatabase db;
        QVERIFY(db.isValid());
        // Fetched before the recording manager is installed, so the test goes on calling this
        // object whatever getInstance() returns afterwards.
        SyncTcpJsonDataProcManager *real = manager();
        RecordingSyncManager mirror;
        mirror.install();
        QSignalSpy ints(real, &SyncTcpJsonDataProcManager::signalThirdIntDataChangeProcess);
        QSignalSpy texts(real, &SyncTcpJsonDataProcManager::signalThirdStringDataChangeProcess);
        const QJsonObject cmd{{QStringLiteral("cmd"), QStringLiteral("execsql")},
                              {QStringLiteral("sqlcmd"), QJsonArray()},
                              {QStringLiteral("func_cmd"), QStringLiteral("set_third_party_data")},
                              {QStringLiteral("func_data"), funcData}};
        real->processJsonReqData(QString(), json(cmd).constData());
        QCOMPARE(ints.count(), intSignals);
        QCOMPARE(texts.count(), textSignals);
        // Reads the spy that has an entry; at(0) on the empty one would be out of range. Both
        // signals carry page, group, element and value in that order.
        const QList<QVariant> args = intSignals ? ints.at(0) : texts.at(0);
        QCOMPARE(args.at(0).toString(), QStringLiteral("页1"));
        QCOMPARE(args.at(1).toInt(), 2);
        QCOMPARE(args.at(2).toString(), QStringLiteral("滑块"));
        QCOMPARE(args.at(3).toString(), stored);
        QCOMPARE(db.value("SELECT data FROM dp_thirdparty_data WHERE page_name = ?1 AND element_name = ?2",
                          {QStringLiteral("页1"), QStringLiteral("滑块")}),
                 stored);
        QVERIFY(mirror.commands.isEmpty());
        // The same change made here is mirrored.
        UIData::getInstance()->setThirdPartyData(QStringLiteral("页1"), 2, QStringLiteral("滑块"), 8);
        // Also proves that the recorder was in place, without which the empty list above would
        // mean nothing.
        QCOMPARE(mirror.commands.size(), 1);
    }
};

// Provides the event loop without needing a display. The moc output has to be included below,
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSyncTcpJsonDataProcManager)
#include "tst_synctcpjsondataprocmanager.moc"
