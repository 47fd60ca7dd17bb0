/*
 * Drives TcpClient against loopback peers in the same process, mostly a FakeTcpNode that plays a
 * script of sends, delays, expected reads and closes. A client goes through create() and
 * connectWithTimeout(), then waits, sends and receives, and ends with close() or its destructor; a
 * failed connect already closes the socket. The choice of local address sits in the UIData and
 * GlobalData singletons, which cleanup() resets after each test. Leaks are found by comparing
 * descriptor counts, so the node's own sockets have to be kept out of the difference.
 */
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "net/tcpclient.h"
#include "tests/support/descriptors.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/outputcapture.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {
// A loopback port where nothing listens: bound once, then released.
quint16 closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind() picks a free one and getsockname() reads it back. As listen() is
    // never called on it, a connect there is refused at once.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// For a socket that was not bound, the kernel fills in the local address on connect, so the call
// belongs after connectWithTimeout().
QString localAddressOf(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

int intOption(int fd, int level, int name)
{
    // Neither -1 nor -2 is a value the tests expect, so a failed query cannot pass for a setting.
    int v = -1;
    socklen_t len = sizeof v;
    if (::getsockopt(fd, level, name, &v, &len) != 0)
        return -2;
    return v;
}
} // namespace

class TstTcpClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void connectRefusedFailsFastAndLeaksNothing();
    void connectToSilentBacklogTimesOut();
    void createTwiceLeaksNothing();
    void connectSucceeds();
    void bindsChosenInterface_data();
    void bindsChosenInterface();
    void keepAliveFigures();
    void recvAll_data();
    void recvAll();
    void sendToClosedPeerFails();
    void sendAllWaitWithoutSocket();
    void highDescriptorsWait();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstTcpClient::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    GlobalData::getInstance();
}

void TstTcpClient::cleanup()
{
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp.clear();
}

void TstTcpClient::connectRefusedFailsFastAndLeaksNothing()
{
    const quint16 port = closedPort();
    const int before = openDescriptorCount();
    {
        TcpClient c;
        QVERIFY(c.create(QStringLiteral("127.0.0.1"), port));
        QElapsedTimer t;
        t.start();
        QVERIFY(!c.connectWithTimeout(500));
        QVERIFY2(t.elapsed() < 600, qPrintable(QString::number(t.elapsed())));
        // The failed connect has to close the socket itself: the count is back while the client
        // still exists, and must not change again when it is destroyed.
        QVERIFY(!c.isConnected());
        QCOMPARE(c.descriptor(), -1);
        QCOMPARE(openDescriptorCount(), before);
    }
    QCOMPARE(openDescriptorCount(), before);
}

void TstTcpClient::connectToSilentBacklogTimesOut()
{
    // A listener whose accept queue is full drops further handshakes, so the
    // connect can only end by its time-out.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    // On Linux a backlog of 0 still leaves room for one connection, so the first connects may
    // succeed; the loop goes on until one times out, at most 8 times.
    QCOMPARE(::listen(listener, 0), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len);
    const quint16 port = ntohs(a.sin_port);

    std::vector<std::unique_ptr<TcpClient>> filling;
    TcpClient late;
    bool timedOut = false;
    for (int i = 0; i < 8 && !timedOut; ++i) {
        auto c = std::make_unique<TcpClient>();
        QVERIFY(c->create(QStringLiteral("127.0.0.1"), port));
        QElapsedTimer t;
        t.start();
        const bool ok = c->connectWithTimeout(300);
        if (!ok) {
            // The lower limit tells a time-out from a quick refusal, the upper one allows a slow
            // machine 400 ms over the 300 asked for.
            QVERIFY2(t.elapsed() >= 250 && t.elapsed() < 700, qPrintable(QString::number(t.elapsed())));
            QCOMPARE(c->descriptor(), -1);
            timedOut = true;
        }
        // Connected clients are kept, so their connections stay open while the next one tries.
        filling.push_back(std::move(c));
    }
    ::close(listener);
    QVERIFY(timedOut);
}

void TstTcpClient::createTwiceLeaksNothing()
{
    FakeTcpNode node;
    QVERIFY(node.listen());
    // Taken after listen(), so the node's listener is already part of the count.
    const int before = openDescriptorCount();
    {
        TcpClient c;
        QVERIFY(c.create(QStringLiteral("127.0.0.1"), node.port()));
        QVERIFY(c.create(QStringLiteral("127.0.0.1"), node.port()));
        // Two calls, one more descriptor: the second create() has closed the first socket.
        QCOMPARE(openDescriptorCount(), before + 1);
        QVERIFY(c.connectWithTimeout(500));
        // The accept has to come first; a connection accepted after closeConnections() would add a
        // descriptor to the count.
        QVERIFY(node.waitForConnections(1, 2000));
        // The node's end lives in this process too.
        node.closeConnections();
        // On a connected client create() must drop the old connection and start unconnected.
        QVERIFY(c.create(QStringLiteral("127.0.0.1"), node.port()));
        QVERIFY(!c.isConnected());
        QCOMPARE(openDescriptorCount(), before + 1);
    }
    // The destructor closes what the owner forgot.
    QCOMPARE(openDescriptorCount(), before);
}

void TstTcpClient::connectSucceeds()
{
    FakeTcpNode node;
    QVERIFY(node.listen());
    TcpClient c;
    QVERIFY(c.create(QStringLiteral("127.0.0.1"), node.port()));
    QVERIFY(c.connectWithTimeout(500));
    QVERIFY(c.isConnected());
    // connectWithTimeout() has to leave the socket blocking. If fcntl() failed, its -1 would have
    // all bits set and fail the check too.
    QVERIFY(!(::fcntl(c.descriptor(), F_GETFL) & O_NONBLOCK));
    // Linux reports twice the size asked for (its bookkeeping share).
    QVERIFY(intOption(c.descriptor(), SOL_SOCKET, SO_RCVBUF) >= TcpClient::kDefaultRecvBufSize);
    QVERIFY(node.waitForConnections(1, 2000));
    QCOMPARE(c.close(), 0);
    QVERIFY(!c.isConnected());
    QCOMPARE(c.close(), 0);
}

void TstTcpClient::bindsChosenInterface_data()
{
    QTest::addColumn<int>("vlanMode");
    QTest::addColumn<QString>("localIp");
    QTest::addColumn<QString>("expected");
    QTest::newRow("vlan mode off ignores the address") << 0 << "127.0.0.2" << "127.0.0.1";
    QTest::newRow("vlan mode on without an address binds nothing") << 1 << "" << "127.0.0.1";
    QTest::newRow("vlan mode on binds the chosen address") << 1 << "127.0.0.2" << "127.0.0.2";
}

void TstTcpClient::bindsChosenInterface()
{
    QFETCH(int, vlanMode);
    QFETCH(QString, localIp);
    QFETCH(QString, expected);
    UIData::getInstance()->m_vlanMode = vlanMode;
    GlobalData::getInstance()->m_localCommIp = localIp;
    FakeTcpNode node;
    QVERIFY(node.listen());
    TcpClient c;
    QVERIFY(c.create(QStringLiteral("127.0.0.1"), node.port()));
    QVERIFY(c.connectWithTimeout(500));
    QCOMPARE(localAddressOf(c.descriptor()), expected);
}

void TstTcpClient::keepAliveFigures()
{
    FakeTcpNode node;
    QVERIFY(node.listen());
    TcpClient c;
    QCOMPARE(c.setKeepAlive(true), -1); // no socket yet
    QVERIFY(c.create(QStringLiteral("127.0.0.1"), node.port()));
    QVERIFY(c.connectWithTimeout(500));
    QCOMPARE(c.setKeepAlive(true), 0);
    const int fd = c.descriptor();
    QCOMPARE(intOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    // A silent peer is probed after 3 s and then every second, and given up after 3 unanswered
    // probes, about 6 s in all.
    QCOMPARE(intOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), 3);
    QCOMPARE(intOption(fd, IPPROTO_TCP, TCP_KEEPINTVL), 1);
    QCOMPARE(intOption(fd, IPPROTO_TCP, TCP_KEEPCNT), 3);
    QCOMPARE(c.setKeepAlive(false), 0);
    QCOMPARE(intOption(fd, SOL_SOCKET, SO_KEEPALIVE), 0);
}

void TstTcpClient::recvAll_data()
{
    QTest::addColumn<QVector<FakeTcpNode::Step>>("script");
    QTest::addColumn<int>("recvTimeoutUs");
    // recvAll() returns how many bytes are still missing: with 4 of 10 received that is 6, and the
    // 4 are in the buffer.
    QTest::addColumn<int>("missing");
    QTest::addColumn<QByteArray>("got");
    QTest::addColumn<int>("maxMs");
    // The delay splits the data, so recvAll() has to go on reading after a short first read.
    QTest::newRow("all ten bytes in two segments")
        << QVector<FakeTcpNode::Step>{FakeTcpNode::send("abcd"), FakeTcpNode::delay(50), FakeTcpNode::send("efghij")}
        << 0 << 0 << QByteArray("abcdefghij") << 2000;
    QTest::newRow("peer closes after four")
        << QVector<FakeTcpNode::Step>{FakeTcpNode::send("abcd"), FakeTcpNode::close()} << 0 << 6 << QByteArray("abcd")
        << 2000;
    QTest::newRow("peer stalls after four, receive time-out 300 ms")
        << QVector<FakeTcpNode::Step>{FakeTcpNode::send("abcd")} << 300000 << 6 << QByteArray("abcd") << 1500;
    // With no time-out on the socket, recvAll() still has to give up by itself within 5 s.
    QTest::newRow("peer stalls after four, no receive time-out")
        << QVector<FakeTcpNode::Step>{FakeTcpNode::send("abcd")} << 0 << 6 << QByteArray("abcd") << 5000;
}

void TstTcpClient::recvAll()
{
    QFETCH(QVector<FakeTcpNode::Step>, script);
    QFETCH(int, recvTimeoutUs);
    QFETCH(int, missing);
    QFETCH(QByteArray, got);
    QFETCH(int, maxMs);
    FakeTcpNode node;
    node.setScript(script);
    QVERIFY(node.listen());
    TcpClient c;
    QVERIFY(c.create(QStringLiteral("127.0.0.1"), node.port()));
    QVERIFY(c.connectWithTimeout(500));
    // The value is in microseconds: 300000 is the 300 ms of the row's name. With 0 the socket's
    // setting is left alone.
    if (recvTimeoutUs > 0)
        QCOMPARE(c.setRecvTimeout(recvTimeoutUs), 0);
    // The node's first bytes are there before the time-out runs: its thread
    // may answer late.
    QVERIFY(c.waitReadable(5000));
    char buf[10] = {};
    QElapsedTimer t;
    t.start();
    QCOMPARE(c.recvAll(buf, 10), missing);
    QVERIFY2(t.elapsed() < maxMs, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(QByteArray(buf, 10 - missing), got);
}

void TstTcpClient::sendToClosedPeerFails()
{
    FakeTcpNode node;
    node.setScript({FakeTcpNode::close()});
    QVERIFY(node.listen());
    TcpClient c;
    QVERIFY(c.create(QStringLiteral("127.0.0.1"), node.port()));
    QVERIFY(c.connectWithTimeout(500));
    char probe = 0;
    // The peer's close shows as end of stream.
    QVERIFY(c.waitReadable(2000));
    QCOMPARE(c.recv(&probe, 1), 0);

    const QByteArray chunk(4096, 'x');
    // Starts equal to the chunk size so that the loop runs at least once; it ends at the first
    // short or failed send.
    int result = chunk.size();
    // The first sends may still be taken by the kernel; the peer's reset then
    // fails the next ones. Without MSG_NOSIGNAL SIGPIPE would end the test here.
    for (int i = 0; i < 50 && result == chunk.size(); ++i) {
        result = c.sendAll(chunk.constData(), chunk.size());
        if (result == chunk.size())
            QThread::msleep(10);
    }
    QVERIFY2(result < 0, qPrintable(QString::number(result)));
    // sendAll() returns the negative errno. Either code is possible, depending on how far the
    // peer's reset has got.
    QVERIFY(result == -EPIPE || result == -ECONNRESET);

    int notSent = 0;
    OutputCapture out;
    // sendAllWait() reports failure in another way: 0 sent, the whole 4096 in notSent, an error
    // line printed and the client disconnected.
    const int sent = c.sendAllWait(chunk.constData(), chunk.size(), &notSent);
    const QByteArray printed = out.stop();
    QCOMPARE(sent, 0);
    QCOMPARE(notSent, chunk.size());
    QVERIFY(!c.isConnected());
    QVERIFY2(printed.startsWith("send error: "), printed.constData());
}

void TstTcpClient::sendAllWaitWithoutSocket()
{
    TcpClient c;
    int notSent = 0;
    OutputCapture out;
    // Without a socket notSent still gets the full length, while sendAll() signals the same case
    // by a negative result.
    QCOMPARE(c.sendAllWait("abc", 3, &notSent), 0);
    const QByteArray printed = out.stop();
    QCOMPARE(notSent, 3);
    QCOMPARE(printed, QByteArray("send error: 9\n"));
    QVERIFY(c.sendAll("abc", 3) < 0);
}

void TstTcpClient::highDescriptorsWait()
{
    // The hog comes first so that the sockets get numbers above 1023, which an fd_set cannot hold;
    // a wait built on select() would fail on them.
    DescriptorHog hog(2000);
    QVERIFY(hog.isValid());
    QVERIFY(hog.highest() > 2000);
    FakeTcpNode node;
    // "late" only once the client asks again: nothing can come during the
    // wait that must time out.
    node.setScript({FakeTcpNode::expect(4), FakeTcpNode::send("pong"), FakeTcpNode::expect(4),
                    FakeTcpNode::send("late")});
    QVERIFY(node.listen());
    TcpClient c;
    QVERIFY(c.create(QStringLiteral("127.0.0.1"), node.port()));
    QVERIFY(c.descriptor() > 1024);
    QVERIFY(c.connectWithTimeout(500));
    QVERIFY(c.waitWritable(500));
    QCOMPARE(c.sendAll("ping", 4), 4);
    QVERIFY(c.waitReadable(2000));
    char buf[4] = {};
    QCOMPARE(c.recvAll(buf, 4), 0);
    QCOMPARE(QByteArray(buf, 4), QByteArray("pong"));
    // A wait that times out on a high descriptor returns in time.
    QElapsedTimer t;
    t.start();
    QVERIFY(!c.waitReadable(100));
    QVERIFY(t.elapsed() >= 90);
    QVERIFY(c.isConnected());
    // These 4 bytes meet the node's second expect(4) and release "late", whose 4 bytes are then
    // waiting to be read.
    QCOMPARE(c.sendAll("more", 4), 4);
    QVERIFY(c.waitReadable(2000));
    QCOMPARE(c.bytesAvailable(), 4);
}

QTEST_GUILESS_MAIN(TstTcpClient)
#include "tst_tcpclient.moc"
