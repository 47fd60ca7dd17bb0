/*
 * Runs the TCP command channel against a fake management node on a loopback address, with real
 * sockets and real time. Most tests start the node, start the peer, wait for a connection and then
 * make the node send, stall, close or reset. What the peer reports arrives through signals, which
 * a collector stores for comparison, while the node records what was sent to it. Results are
 * awaited with the QTRY macros, which keep the event loop running; connections are addressed by
 * index in order of arrival, so a reconnect shows up as the next index.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "sync/syncframe.h"
#include "sync/synctcpjsondataproc.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {

const QString kNodeIp = QStringLiteral("127.0.0.2");
const QByteArray kKeepAlive = "{\"cmd\":\"keepalive\",\"msgtype\":1}";

QJsonObject command(const QString &name, int n)
{
    return QJsonObject{{QStringLiteral("cmd"), name}, {QStringLiteral("n"), n}};
}

// Starts from a frame without payload and overwrites its length field, so the header can promise
// bytes that do not follow or exceed the limit.
QByteArray header(quint32 type, quint32 length)
{
    QByteArray h = FakeManagementNode::frame(type, QByteArray());
    qToLittleEndian<quint32>(length, h.data() + 12);
    return h;
}

} // namespace

// What the peer hands on, collected on the test's thread.
class Collector : public QObject
{
    Q_OBJECT
public:
    explicit Collector(SyncTcpJsonDataProc *peer)
    {
        // The collector is the context object of both connections: a signal emitted on another
        // thread is queued to the thread that owns the collector, so the lists need no lock. It
        // also means that entries may appear only once the event loop runs.
        connect(peer, &SyncTcpJsonDataProc::signalProcessData, this,
                [this](const QString &ip, const QByteArray &ba, int len) {
                    ips.append(ip);
                    frames.append(ba);
                    lengths.append(len);
                });
        connect(peer, &SyncTcpJsonDataProc::signalWorkState, this, [this](int state) { states.append(state); });
    }
    // The first three lists grow together, so the same index in ips, frames and lengths belongs to
    // one delivered frame.
    QStringList ips;
    QList<QByteArray> frames;
    QList<int> lengths;
    // In these tests 1 is reported when the connection ends over a header, cut short or announcing
    // too much, and 2 when the header was accepted but its payload did not become whole.
    QList<int> states;
};

// The tests declare their TestWorkDir before the node and the peer, so it is destroyed after them.
class TestSyncTcpJsonDataProc : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the other slots, and a failure or skip here keeps them from
    // running.
    void initTestCase() { TRIVANE_REQUIRE_NETNS(); }

    void connectsAndKeepsTheChannelAlive()
    {
        TestWorkDir dir;
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNodeIp)));
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        QVERIFY(peer.startCommandChannel());
        // Starting a channel that is already started returns false and, as the count below shows,
        // opens no second connection.
        QVERIFY(!peer.startCommandChannel());
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(node.keepAliveCount(0) >= 1, 5000);
        // The header written out byte by byte: type 0x6300 at offset 4 and length 0x1f at offset
        // 12, which is 31, the size of the keep-alive JSON. Literal bytes catch a change of layout
        // that encoder and decoder would both follow.
        const QByteArray expected = QByteArray::fromHex("0000000000630000000000001f00000000000000") + kKeepAlive;
        QCOMPARE(node.rawReceived(0).left(expected.size()), expected);
        // About every 2 s; still the one connection.
        QTRY_VERIFY_WITH_TIMEOUT(node.keepAliveCount(0) >= 3, 10000);
        QCOMPARE(node.connectionCount(), 1);
        QVERIFY(peer.isConnected());
    }

    void aNodeThatIsDownGetsOneKeepAliveAndTheQueueInOrder()
    {
        TestWorkDir dir;
        FakeManagementNode node;
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        QVERIFY(peer.startCommandChannel());
        // Thirty timer ticks (a minute) with nobody listening.
        for (int i = 0; i < 30; ++i)
            peer.sendKeepAlive();
        // Thirty calls leave one entry, so a keep-alive is not queued while another is still
        // waiting. Without that, a long outage would fill the queue and push out real commands.
        QCOMPARE(peer.queuedFrames(), 1);
        peer.sendCmd(command(QStringLiteral("first"), 1));
        peer.sendCmd(command(QStringLiteral("second"), 2));
        QCOMPARE(peer.queuedFrames(), 3);
        QVERIFY(node.listen(QHostAddress(kNodeIp)));
        // The next attempt, about 2.5 s after the last one.
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 6000);
        QTRY_VERIFY_WITH_TIMEOUT(node.frames(0).size() >= 3, 5000);
        const QList<FakeManagementNode::Frame> frames = node.frames(0);
        QCOMPARE(frames.at(0).payload, kKeepAlive);
        QCOMPARE(frames.at(1).cmd(), QStringLiteral("first"));
        QCOMPARE(frames.at(2).cmd(), QStringLiteral("second"));
        QCOMPARE(peer.queuedFrames(), 0);
    }

    void framesFromTheNode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("pieces");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<QList<int>>("deliveredLengths");
        // State 0 stands for no signalWorkState at all; any other value must be reported once and
        // be followed by a new connection.
        QTest::addColumn<int>("state");

        const QByteArray small = FakeManagementNode::commandFrame(command(QStringLiteral("small"), 1));
        const int smallLength = small.size();
        const QByteArray tenMiB = FakeManagementNode::frame(0x6300, QByteArray(10485760, 'a'));
        // Delivered lengths include the header, hence 20 + 10485760.
        QTest::newRow("a payload of exactly 10 MiB is delivered once")
            << tenMiB << QList<int>{} << false << QList<int>{20 + 10485760} << 0;
        // Just 100 of the announced bytes are sent and the node does not close, so the peer has to
        // decide on the header alone instead of waiting for the payload.
        QTest::newRow("a payload announced one byte longer closes the connection")
            << header(0x6300, 10485761) + QByteArray(100, 'a') << QList<int>{} << false << QList<int>{} << 1;
        QTest::newRow("a header announcing no payload is consumed")
            << header(0x6300, 0) + small << QList<int>{} << false << QList<int>{smallLength} << 0;
        QTest::newRow("a header in 12 and 8 bytes 50 ms apart is read whole")
            << small << QList<int>{12} << false << QList<int>{smallLength} << 0;
        QTest::newRow("a header broken off closes the connection")
            << small.left(12) << QList<int>{} << true << QList<int>{} << 1;
        QTest::newRow("a payload broken off closes the connection")
            << header(0x6300, 100) + QByteArray(50, 'a') << QList<int>{} << true << QList<int>{} << 2;
        const QByteArray hundred = FakeManagementNode::frame(0x6300, QByteArray(100, 'b'));
        const QByteArray big = FakeManagementNode::frame(0x6301, QByteArray(5000, 'c'));
        QTest::newRow("a 5000-byte payload after 100-byte ones comes whole")
            << hundred + hundred + big << QList<int>{} << false << QList<int>{120, 120, 5020} << 0;
    }

    void framesFromTheNode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, pieces);
        QFETCH(bool, closeAfter);
        QFETCH(QList<int>, deliveredLengths);
        QFETCH(int, state);

        TestWorkDir dir;
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNodeIp)));
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        Collector got(&peer);
        peer.startCommandChannel();
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 5000);
        node.sendInPieces(0, bytes, pieces, 50);
        // The 100 ms give the bytes time to reach the peer before the close. The node is the
        // timer's context object, so the call is dropped if the node is gone by then.
        if (closeAfter)
            QTimer::singleShot(100, &node, [&node] { node.closeConnection(0); });
        if (state != 0) {
            QTRY_COMPARE_WITH_TIMEOUT(got.states, QList<int>{state}, 5000);
            // The channel connects again.
            QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 2, 6000);
            QVERIFY(got.frames.isEmpty());
            return;
        }
        // Waiting for the count first and comparing the lists afterwards makes a wrong length fail
        // at once with its values, not after the full timeout.
        QTRY_COMPARE_WITH_TIMEOUT(got.lengths.size(), deliveredLengths.size(), 10000);
        QCOMPARE(got.lengths, deliveredLengths);
        for (int i = 0; i < got.frames.size(); ++i) {
            QCOMPARE(got.frames.at(i).size(), deliveredLengths.at(i));
            QCOMPARE(got.ips.at(i), QString());
        }
        // In each row that delivers, the last frame is the tail of the bytes sent, so its length
        // is enough to cut out the expected content.
        QCOMPARE(got.frames.last(), bytes.right(deliveredLengths.last()));
        QVERIFY(got.states.isEmpty());
        QCOMPARE(node.connectionCount(), 1);
        QVERIFY(peer.receiveBufferCapacity() >= deliveredLengths.last());
        QCOMPARE(peer.receiveBufferCapacity() % 1024, 0);
    }

    // A node that closes every connection at once, or answers garbage (also
    // in whole frames), is retried after 0.5 s, 1 s, 2 s... not thousands of
    // times a second: only a whole, valid command resets the wait.
    void aNodeThatClosesAtOnceIsRetriedWithBackOff_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("closes at once") << QByteArray();
        // With every byte 0xff the length field reads 4294967295, so this answer is refused at its
        // header, unlike the whole frames below, which pass the framing and fail on their content.
        QTest::newRow("garbage") << QByteArray(64, '\xff');
        QTest::newRow("a whole frame of junk") << FakeManagementNode::frame(0x6300, "junk");
        QTest::newRow("a whole frame without a command") << FakeManagementNode::frame(0x6300, "{\"x\":1}");
        QTest::newRow("a command in a frame of another type")
            << FakeManagementNode::frame(0x6302, "{\"cmd\":\"keepalive\"}");
    }

    void aNodeThatClosesAtOnceIsRetriedWithBackOff()
    {
        QFETCH(QByteArray, answer);
        TestWorkDir dir;
        QTcpServer node;
        QVERIFY(node.listen(QHostAddress(kNodeIp), FakeManagementNode::kPort));
        int accepted = 0;
        connect(&node, &QTcpServer::newConnection, &node, [&] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied here; otherwise the count could lag behind.
            while (QTcpSocket *s = node.nextPendingConnection()) {
                ++accepted;
                if (!answer.isEmpty())
                    s->write(answer);
                // disconnectFromHost() lets pending data go out before it closes, so the answer
                // written above still reaches the peer.
                s->disconnectFromHost();
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        QCOMPARE(peer.reconnectDelayMs(), 500);
        peer.startCommandChannel();
        // Three connections, 0.5 s and 1 s apart, and the next waits 4 s.
        QTRY_VERIFY_WITH_TIMEOUT(peer.reconnectDelayMs() >= 4000, 10000);
        // Doubling from 500 gives 1000, 2000 and 4000 after three closed connections. A higher
        // count would mean that some answer had reset the delay or that an attempt did not wait.
        QCOMPARE(accepted, 3);
    }

    void aGoodExchangeResetsTheBackOff()
    {
        TestWorkDir dir;
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNodeIp)));
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        Collector got(&peer);
        peer.startCommandChannel();
        // Two connections closed without a frame: the wait has grown.
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 5000);
        node.closeConnection(0);
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 2, 5000);
        node.closeConnection(1);
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 3, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(peer.reconnectDelayMs() >= 2000, 5000);
        // A whole frame: back to the first wait.
        node.sendCommand(2, command(QStringLiteral("hello"), 1));
        QTRY_COMPARE_WITH_TIMEOUT(got.frames.size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(peer.reconnectDelayMs(), 500, 5000);
        QElapsedTimer since;
        since.start();
        node.closeConnection(2);
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 4, 5000);
        // A fresh wait is 500 ms, while the grown one would be at least 2000 ms; 1500 tells them
        // apart and leaves room for a slow machine.
        QVERIFY2(since.elapsed() < 1500, qPrintable(QString::number(since.elapsed())));
    }

    // A frame that is not whole in time (10 s from its first byte, here
    // 300 ms) closes the connection, however its bytes trickle.
    void aFrameNotWholeInTimeIsClosed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("pieces");
        QTest::addColumn<int>("state");
        QTest::newRow("stalled in the header") << header(0x6300, 100).left(10) << QList<int>{} << 1;
        QTest::newRow("stalled in the payload") << header(0x6300, 100) + QByteArray(50, 'a') << QList<int>{} << 2;
        const QByteArray frame = FakeManagementNode::commandFrame(command(QStringLiteral("slow"), 1));
        // The header goes out in one piece and the payload byte by byte. The JSON has at least 20
        // bytes, so at 50 ms each it takes about a second, well past the 300 ms deadline. No
        // single gap comes near 300 ms, so a deadline restarted by each byte would not fire.
        QList<int> trickle{SyncFrame::kHeaderSize};
        for (int i = SyncFrame::kHeaderSize; i < frame.size(); ++i)
            trickle << 1;
        QTest::newRow("a byte every 50 ms") << frame << trickle << 2;
    }

    void aFrameNotWholeInTimeIsClosed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, pieces);
        QFETCH(int, state);
        TestWorkDir dir;
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNodeIp)));
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        peer.setFrameDeadlineMs(300);
        Collector got(&peer);
        peer.startCommandChannel();
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 5000);
        node.sendInPieces(0, bytes, pieces, 50);
        // The whole list is compared, so a second report for the same broken frame would fail the
        // test.
        QTRY_COMPARE_WITH_TIMEOUT(got.states, QList<int>{state}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!node.isOpen(0), 5000);
        // And it connects again, after the first wait.
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 2, 5000);
        QVERIFY(got.frames.isEmpty());
    }

    // The channel is not started, so nothing drains the queue and the counts are exact.
    void aFullQueueDropsTheNextFrame()
    {
        TestWorkDir dir;
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        QSignalSpy full(&peer, &SyncTcpJsonDataProc::signalBufferFull);
        for (int i = 0; i < 201; ++i)
            QVERIFY(peer.sendCmd(command(QStringLiteral("queued"), i)));
        QCOMPARE(peer.queuedFrames(), 201);
        QCOMPARE(full.count(), 0);
        // The 202nd command finds 201 waiting and is dropped, yet sendCmd() still returns true. A
        // caller learns of the loss from signalBufferFull, not from the return value.
        QVERIFY(peer.sendCmd(command(QStringLiteral("dropped"), 201)));
        QCOMPARE(peer.queuedFrames(), 201);
        QCOMPARE(full.count(), 1);
    }

    void aWriteFailingMidFrameResendsTheFrameWhole()
    {
        TestWorkDir dir;
        FakeManagementNode node;
        // Set before listening, so that the first connection is not read from its very start and
        // the peer's write gets stuck.
        node.setReading(false);
        QVERIFY(node.listen(QHostAddress(kNodeIp)));
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        peer.startCommandChannel();
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 1, 5000);
        // Larger than what the two socket buffers can hold, so the write is
        // still going on when the node resets the connection.
        const QJsonObject big{{QStringLiteral("cmd"), QStringLiteral("big")},
                              {QStringLiteral("data"), QString(16 * 1024 * 1024, QLatin1Char('x'))}};
        // The payload is above the 10 MiB accepted from the node; that limit does not apply to
        // what the peer sends.
        peer.sendCmd(big);
        // A keep-alive frame has 51 bytes, so this many waiting bytes show that the big frame is
        // under way and the reset will hit it in the middle.
        QTRY_VERIFY_WITH_TIMEOUT(node.bytesWaiting(0) >= 60000, 5000);
        node.resetConnection(0);
        // Reading is turned on after the reset, so the node does not take in the rest of the first
        // attempt, and the second connection can be read to its end.
        node.setReading(true);
        QTRY_COMPARE_WITH_TIMEOUT(node.connectionCount(), 2, 6000);
        QTRY_VERIFY_WITH_TIMEOUT(!node.commands(1).isEmpty(), 20000);
        QCOMPARE(node.commands(1).first(), big);
        // The exact size shows that the frame was sent again from its header and not continued
        // from where the first write broke off.
        QCOMPARE(node.frames(1).first().payload.size(),
                 QJsonDocument(big).toJson(QJsonDocument::Compact).size());
    }

    void teardownWhileConnectedClosesAndDropsLaterCommands()
    {
        TestWorkDir dir;
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(kNodeIp)));
        SyncTcpJsonDataProc peer;
        peer.setAddress(kNodeIp);
        peer.startCommandChannel();
        // The peer's own state is awaited, not the node's count, because the two ends may notice
        // the connection at different moments.
        QTRY_VERIFY_WITH_TIMEOUT(peer.isConnected(), 5000);
        peer.shutdown();
        QTRY_VERIFY_WITH_TIMEOUT(!node.isOpen(0), 5000);
        QVERIFY(!peer.isConnected());
        // After shutdown() a command is still answered with true but is not queued, and the
        // channel cannot be started again, so a shut-down peer is finished for good.
        QVERIFY(peer.sendCmd(command(QStringLiteral("late"), 1)));
        peer.sendKeepAlive();
        QCOMPARE(peer.queuedFrames(), 0);
        QVERIFY(!peer.startCommandChannel());
        QCOMPARE(node.connectionCount(), 1);
    }
};

// Sockets and timers need an event loop but no display, which is what the guiless main provides.
QTEST_GUILESS_MAIN(TestSyncTcpJsonDataProc)
#include "tst_synctcpjsondataproc.moc"
