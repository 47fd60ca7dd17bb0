/*
 * Runs DevMantainThread against a scripted FakeTcpNode on the loopback address, or against a port
 * where nothing listens. A test queues messages with sendData, may set auto finish, calls
 * startWork and then watches the recvData and finish signals, the elapsed time and the queue
 * length. Together the tests cover replies that arrive in pieces, nodes that stay silent or cannot
 * be reached, stopping, deletion while running, and a second start of the same object.
 */
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/globaldata.h"
#include "net/devmantainthread.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {
// Binding to port 0 makes the kernel choose a free port, and getsockname reads back which one.
// Closing the socket leaves nothing listening there, so a connect to it is refused.
quint16 closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    // Read and written by getsockname, so it must hold the buffer's size beforehand.
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Low byte first: 0x6300 becomes 00 63 00 00. The array must already reach offset + 4.
void putLe32(QByteArray &b, int offset, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

// A 20-byte message header with code and payload.
QByteArray message(quint32 code, const QByteArray &payload)
{
    QByteArray b(20, '\0');
    putLe32(b, 4, code);
    // Counts the payload alone, without the 20 header bytes.
    putLe32(b, 12, quint32(payload.size()));
    return b + payload;
}

// Records every message the handler sees, so a test can tell that Qt never
// complained about destroying a running thread.
QMutex g_messagesMutex;
// Guarded by the mutex, since Qt calls a message handler on whichever thread logs.
QStringList g_messages;
QtMessageHandler g_previous = nullptr;
void recordMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        // The inner block releases the lock before the previous handler is called, so that handler
        // never runs under it.
        QMutexLocker lock(&g_messagesMutex);
        g_messages << text;
    }
    if (g_previous)
        g_previous(type, context, text);
}
} // namespace

class TstDevMantainThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void repliesInTwoSegmentsArriveWhole_data();
    void repliesInTwoSegmentsArriveWhole();
    void silentAndUnreachableNodes_data();
    void silentAndUnreachableNodes();
    void unreachableWithoutAutoFinishKeepsPolling();
    void emptyMessagesAreIgnored();
    void stopNeverStartedReturnsAtOnce();
    void deletingRunningThreadStopsIt();
    void restartsAfterAutoFinish();

private:
    // Created in initTestCase and kept until the test object is destroyed, so it outlives each
    // single test.
    std::unique_ptr<TestWorkDir> m_work;
};

void TstDevMantainThread::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_work.reset(new TestWorkDir);
    GlobalData::getInstance();
}

void TstDevMantainThread::repliesInTwoSegmentsArriveWhole_data()
{
    // split is the number of bytes in the first segment. At 12 it ends just before the length
    // word; at 1500 of 3020 bytes the header is complete but half the payload is still to come.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("split");
    QTest::addColumn<bool>("closeAfter");
    // Split inside the header: the size it declares is only known later.
    QTest::newRow("message header reply, split in the header")
        << message(0x6301, QByteArray("{\"code\":0,\"data\":{}}")) << 12 << false;
    QTest::newRow("message header reply, split in the payload")
        << message(0x6301, QByteArray(3000, 'p')) << 1500 << false;
    // Other replies end when the node falls quiet or closes.
    QTest::newRow("plain reply, node closes") << QByteArray("OK:upload stored") << 3 << true;
    QTest::newRow("plain reply, node stays open") << QByteArray("OK:upload stored") << 3 << false;
}

void TstDevMantainThread::repliesInTwoSegmentsArriveWhole()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, split);
    QFETCH(bool, closeAfter);
    const QByteArray request = message(0x6300, QByteArray("{\"cmd\":\"x\"}"));
    FakeTcpNode node;
    // The node answers only after the whole request, here 31 bytes: 20 of header and 11 of
    // payload. The 30 ms pause separates the two segments, yet must be short enough not to pass
    // for the end of a plain reply.
    QVector<FakeTcpNode::Step> script{FakeTcpNode::expect(request.size()), FakeTcpNode::send(reply.left(split)),
                                      FakeTcpNode::delay(30), FakeTcpNode::send(reply.mid(split))};
    if (closeAfter)
        script << FakeTcpNode::close();
    node.setScript(script);
    QVERIFY(node.listen());

    DevMantainThread t;
    QSignalSpy data(&t, &DevMantainThread::recvData);
    QSignalSpy finished(&t, &DevMantainThread::finish);
    t.setAutoFinish(1);
    for (int i = 0; i < 3; ++i)
        t.sendData(request.constData(), request.size(), 0);
    t.startWork(QStringLiteral("127.0.0.1"), node.port());
    QVERIFY(finished.wait(10000));
    QCOMPARE(data.count(), 3);
    for (const QList<QVariant> &args : qAsConst(data))
        QCOMPARE(args.at(0).toByteArray(), reply);
    // Answered messages are reported through recvData, so finish comes only once, for the run. A
    // silent node gives one per message besides.
    QCOMPARE(finished.count(), 1);
    // Everything went out: the run reports success.
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(t.wait(2000));
    QVERIFY(!t.isInRun());
    // Three messages, three connections: each message gets its own.
    QCOMPARE(node.connectionCount(), 3);
    for (const QByteArray &got : node.received())
        QCOMPARE(got, request);
}

void TstDevMantainThread::silentAndUnreachableNodes_data()
{
    // outcomes lists the arguments of finish in order. Two unanswered messages take about 2 x 1000
    // ms, hence the window from 1900 to 3500.
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QList<bool>>("outcomes");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    // Sent, nothing back within 1000 ms: delivered, once per message, then the
    // run's own report.
    QTest::newRow("silent node") << true << QList<bool>{true, true, true} << 1900 << 3500;
    // The first failed connect (500 ms at most) ends the run.
    QTest::newRow("unreachable node") << false << QList<bool>{false} << 0 << 600;
}

void TstDevMantainThread::silentAndUnreachableNodes()
{
    QFETCH(bool, listening);
    QFETCH(QList<bool>, outcomes);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    FakeTcpNode node;
    node.setScript({FakeTcpNode::expect(4)});
    quint16 port = closedPort();
    if (listening) {
        QVERIFY(node.listen());
        port = node.port();
    }
    DevMantainThread t;
    QSignalSpy data(&t, &DevMantainThread::recvData);
    QSignalSpy finished(&t, &DevMantainThread::finish);
    t.setAutoFinish(1);
    t.sendData("ping", 4, 0);
    t.sendData("ping", 4, 0);
    QElapsedTimer clock;
    clock.start();
    t.startWork(QStringLiteral("127.0.0.1"), port);
    // Waits for the thread and not for finish, because a silent node causes several of those and
    // the first does not mark the end.
    QVERIFY(t.wait(10000));
    const qint64 ms = clock.elapsed();
    QTRY_COMPARE(finished.count(), outcomes.size());
    QList<bool> got;
    for (const QList<QVariant> &args : qAsConst(finished))
        got << args.at(0).toBool();
    QCOMPARE(got, outcomes);
    QCOMPARE(data.count(), 0);
    QVERIFY2(ms >= minMs && ms < maxMs, qPrintable(QString::number(ms)));
}

void TstDevMantainThread::unreachableWithoutAutoFinishKeepsPolling()
{
    DevMantainThread t;
    QSignalSpy finished(&t, &DevMantainThread::finish);
    t.sendData("ping", 4, 0);
    t.sendData("ping", 4, 0);
    t.startWork(QStringLiteral("127.0.0.1"), closedPort());
    // Failed messages leave the queue without being sent, and the thread lives on, as the next
    // checks show.
    QTRY_COMPARE(t.queuedCount(), 0);
    QVERIFY(t.isRunning());
    QVERIFY(!t.wait(100));
    QCOMPARE(finished.count(), 0);
    QElapsedTimer clock;
    clock.start();
    // Blocks until the thread has ended, so isFinished() already holds on return.
    t.StopThread();
    QVERIFY(clock.elapsed() < 600);
    QVERIFY(t.isFinished());
    QVERIFY(!t.isInRun());
}

// A zero length, a negative length and a null pointer are each dropped before reaching the queue.
// stop() then clears the one valid message, though the thread never ran.
void TstDevMantainThread::emptyMessagesAreIgnored()
{
    DevMantainThread t;
    t.sendData("x", 0, 0);
    t.sendData("x", -3, 0);
    t.sendData(nullptr, 4, 0);
    QCOMPARE(t.queuedCount(), 0);
    t.sendData("x", 1, 0);
    QCOMPARE(t.queuedCount(), 1);
    t.stop();
    QCOMPARE(t.queuedCount(), 0);
}

void TstDevMantainThread::stopNeverStartedReturnsAtOnce()
{
    DevMantainThread t;
    t.sendData("x", 1, 0);
    QElapsedTimer clock;
    clock.start();
    // There is no thread to wait for, but the queue must still be emptied.
    t.StopThread();
    QVERIFY(clock.elapsed() < 50);
    QVERIFY(!t.isRunning());
    QCOMPARE(t.queuedCount(), 0);
}

void TstDevMantainThread::deletingRunningThreadStopsIt()
{
    FakeTcpNode node;
    // The node never answers, so five messages would take about five seconds; the 1500 ms limit
    // below shows that the queue is not worked off.
    node.setScript({FakeTcpNode::expect(4)});
    QVERIFY(node.listen());
    auto *t = new DevMantainThread;
    for (int i = 0; i < 5; ++i)
        t->sendData("ping", 4, 0);
    t->startWork(QStringLiteral("127.0.0.1"), node.port());
    // Makes sure the thread is already busy with a message when it is deleted.
    QVERIFY(node.waitForConnections(1, 5000));
    QVERIFY(t->isRunning());
    g_messages.clear();
    g_previous = qInstallMessageHandler(recordMessages);
    QElapsedTimer clock;
    clock.start();
    delete t;
    // The thread is gone and the recorder removed, so the list can be read below without the lock.
    qInstallMessageHandler(g_previous);
    // The current message finishes its reply wait; the rest are discarded.
    QVERIFY(clock.elapsed() < 1500);
    // One connection was open at the delete; a second may have begun just before it.
    QVERIFY(node.connectionCount() <= 2);
    for (const QString &m : qAsConst(g_messages))
        QVERIFY2(!m.contains(QLatin1String("Destroyed while thread is still running")), qPrintable(m));
    // Shows that run() returned normally, and that the recorder was working when the loop above
    // found nothing.
    QVERIFY(g_messages.contains(QLatin1String("DevMantainThread::run() exit--------->")));
}

void TstDevMantainThread::restartsAfterAutoFinish()
{
    FakeTcpNode node;
    node.setScript({FakeTcpNode::expect(3), FakeTcpNode::send("ack"), FakeTcpNode::close()});
    QVERIFY(node.listen());
    DevMantainThread t;
    QSignalSpy data(&t, &DevMantainThread::recvData);
    QSignalSpy finished(&t, &DevMantainThread::finish);
    t.setAutoFinish(1);
    t.sendData("one", 3, 0);
    t.startWork(QStringLiteral("127.0.0.1"), node.port());
    QVERIFY(finished.wait(5000));
    // finish can arrive before run() has returned, and starting a QThread that is still running
    // does nothing.
    QVERIFY(t.wait(2000));
    // Queued while idle: waits for the next start.
    t.sendData("two", 3, 0);
    QCOMPARE(t.queuedCount(), 1);
    t.startWork(QStringLiteral("127.0.0.1"), node.port());
    // Auto finish was set once, before the first start, and still applies to the second.
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(data.count(), 2);
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(node.received(), (QList<QByteArray>{"one", "two"}));
}

QTEST_GUILESS_MAIN(TstDevMantainThread)
#include "tst_devmantainthread.moc"
