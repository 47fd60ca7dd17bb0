/*
 * Exercises the blocking send and receive helpers against a scripted node on a loopback address. A
 * script is set on the node first, connectTo() then listens, connects and prepares the socket, and
 * the test checks how the transfer ends and how many bytes it got. The outcomes covered are
 * complete, closed, failed, timed out and stopped.
 */
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "deviceconfig/transferio.h"
#include "net/tcpclient.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/testenv.h"

using Script = QVector<FakeTcpNode::Step>;
// Lets the outcome serve as a test data column and be fetched again by type.
Q_DECLARE_METATYPE(TransferIo::Recv)

class TstTransferIo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exactReceive_data();
    void exactReceive();
    void sendAfterAResetFails();
    void stopEndsAWaitWithinASlice();

private:
    bool connectTo(FakeTcpNode &node, TcpClient &client);
};

void TstTransferIo::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

bool TstTransferIo::connectTo(FakeTcpNode &node, TcpClient &client)
{
    if (!node.listen(QStringLiteral("127.0.0.2")))
        return false;
    if (!client.create(node.address(), node.port()) || !client.connectWithTimeout(1000))
        return false;
    // Prepared once the connection is up and before any transfer helper uses the socket.
    TransferIo::prepare(client);
    return true;
}

void TstTransferIo::exactReceive_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<TransferIo::Recv>("outcome");
    QTest::addColumn<int>("got");
    const QByteArray twenty("abcdefghijklmnopqrst");
    QTest::newRow("whole") << Script{FakeTcpNode::send(twenty)} << TransferIo::Recv::Complete << 20;
    QTest::newRow("two pieces")
        << Script{FakeTcpNode::send(twenty.left(7)), FakeTcpNode::delay(50), FakeTcpNode::send(twenty.mid(7))}
        << TransferIo::Recv::Complete << 20;
    QTest::newRow("part, then close") << Script{FakeTcpNode::send(twenty.left(7)), FakeTcpNode::close()}
                                      << TransferIo::Recv::Closed << 7;
    // The 50 ms pause lets the seven bytes be read before the reset, since a reset may discard
    // data still waiting in the socket.
    QTest::newRow("part, then reset") << Script{FakeTcpNode::send(twenty.left(7)), FakeTcpNode::delay(50),
                                                FakeTcpNode::reset()}
                                      << TransferIo::Recv::Failed << 7;
    QTest::newRow("part, then silence") << Script{FakeTcpNode::send(twenty.left(7))} << TransferIo::Recv::Timeout << 7;
}

void TstTransferIo::exactReceive()
{
    QFETCH(Script, script);
    QFETCH(TransferIo::Recv, outcome);
    QFETCH(int, got);
    FakeTcpNode node;
    node.setScript(script);
    TcpClient client;
    QVERIFY(connectTo(node, client));
    char buffer[20] = {0};
    // Starts at -1, a value no receive can report, so a count that was not written shows up.
    int have = -1;
    QCOMPARE(TransferIo::recvExactly(client, buffer, 20, 400, nullptr, &have), outcome);
    QCOMPARE(have, got);
    QCOMPARE(QByteArray(buffer, have), QByteArray("abcdefghijklmnopqrst").left(got));
}

void TstTransferIo::sendAfterAResetFails()
{
    FakeTcpNode node;
    // Reset once the first byte is in, so the connect itself always succeeds.
    node.setScript({FakeTcpNode::expect(1), FakeTcpNode::reset()});
    TcpClient client;
    QVERIFY(connectTo(node, client));
    QCOMPARE(TransferIo::sendAll(client, "x", 1, 1000, nullptr), 1);
    // A reset makes the socket readable. Waiting for that ensures the reset has arrived before the
    // next send, which could otherwise still be accepted by the local buffer.
    QCOMPARE(TransferIo::waitReadable(client, 2000, nullptr), TransferIo::Wait::Ready);
    const QByteArray data(1 << 20, 'x');
    // Never a byte count: a failed send is never taken for progress.
    QCOMPARE(TransferIo::sendAll(client, data.constData(), data.size(), 1000, nullptr), -1);
}

void TstTransferIo::stopEndsAWaitWithinASlice()
{
    FakeTcpNode node; // silent
    TcpClient client;
    QVERIFY(connectTo(node, client));
    std::atomic<bool> stop{false};
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    QElapsedTimer clock;
    clock.start();
    // The limit of -1 sets no time-out, so on this silent node the stop flag is what ends the
    // wait.
    const TransferIo::Wait w = TransferIo::waitReadable(client, -1, [&stop] { return stop.load(); });
    const qint64 elapsed = clock.elapsed();
    // Joined before the checks: a failing QCOMPARE returns at once, and destroying a thread that
    // is still joinable terminates the program.
    stopper.join();
    QCOMPARE(w, TransferIo::Wait::Stopped);
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    char b[4];
    // The stop condition holds from the start, so the call must return without waiting for data
    // that will not come.
    QCOMPARE(TransferIo::recvExactly(client, b, 4, -1, [] { return true; }), TransferIo::Recv::Stopped);
}

QTEST_GUILESS_MAIN(TstTransferIo)
#include "tst_transferio.moc"
