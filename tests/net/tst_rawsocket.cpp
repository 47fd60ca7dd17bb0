/*
 * Exercises a thin wrapper around socket descriptors over real loopback connections: reading and
 * sending whole buffers, timeouts, accepting, and closing. The far end is either a node that plays
 * a script of sends, delays and closes, or a second wrapper object. Return values carry much of
 * the contract, so the tests pin down the exact number for success, timeout, failure and a missing
 * descriptor.
 */
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/rawsocket.h"
#include "tests/support/descriptors.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/outputcapture.h"
#include "tests/support/testenv.h"

namespace {
// Tests bind to port 0 and let the kernel pick, so the real port has to be asked for afterwards.
// It comes in network byte order.
quint16 localPortOf(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    return ntohs(a.sin_port);
}

// A connected RawSocket towards the node.
bool connectTo(RawSocket &s, quint16 port)
{
    if (s.create(RawSocket::Tcp) < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Connects with the plain system call on the wrapper's descriptor. On failure the descriptor
    // stays with the wrapper.
    return ::connect(s.descriptor(), reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
}
} // namespace

class TstRawSocket : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void recvAll_data();
    void recvAll();
    void withoutDescriptor();
    void listenAcceptAndServe();
    void sendToClosedPeerFails();
    void udpBindRecordsAddress();
    void destructorAndCreateCloseDescriptors();
    void highDescriptorsWait();
};

void TstRawSocket::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstRawSocket::recvAll_data()
{
    QTest::addColumn<QVector<FakeTcpNode::Step>>("script");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("got");
    QTest::addColumn<QByteArray>("printed");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    // 3 + 4 + 3 bytes with 40 ms between them, each gap shorter than one 100 ms wait, so the read
    // completes without printing anything.
    QTest::newRow("ten bytes in three segments")
        << QVector<FakeTcpNode::Step>{FakeTcpNode::send("abc"), FakeTcpNode::delay(40), FakeTcpNode::send("defg"),
                                      FakeTcpNode::delay(40), FakeTcpNode::send("hij")}
        << 10 << QByteArray("abcdefghij") << QByteArray() << 0 << 2000;
    // Two empty 100 ms waits, then what has come.
    QTest::newRow("peer sends four and stalls")
        << QVector<FakeTcpNode::Step>{FakeTcpNode::send("abcd")} << 4 << QByteArray("abcd")
        << QByteArray("wait reed error!!!! \n") << 190 << 800;
    // A close gives -1 rather than a short count, but the four bytes already read remain in the
    // buffer and in the count. The printed text is compared byte for byte, spelling and trailing
    // blank included.
    QTest::newRow("peer sends four and closes")
        << QVector<FakeTcpNode::Step>{FakeTcpNode::send("abcd"), FakeTcpNode::close()} << -1 << QByteArray("abcd")
        << QByteArray("read error:0,connection closed by peer \n") << 0 << 800;
}

void TstRawSocket::recvAll()
{
    QFETCH(QVector<FakeTcpNode::Step>, script);
    QFETCH(int, result);
    QFETCH(QByteArray, got);
    QFETCH(QByteArray, printed);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    FakeTcpNode node;
    node.setScript(script);
    QVERIFY(node.listen());
    RawSocket s;
    QVERIFY(connectTo(s, node.port()));
    // Let the first segment arrive, as it would behind a readiness wait.
    QCOMPARE(s.waitReadable(2000), 1);
    char buf[10] = {};
    // A value the call does not produce, so the comparison below also shows that the count was
    // written.
    int read = -7;
    QElapsedTimer t;
    // Opened just before the call and stopped right after it, so that the output of the test
    // itself is not captured.
    OutputCapture out;
    t.start();
    const int r = s.recvAll(buf, 10, &read);
    const qint64 ms = t.elapsed();
    const QByteArray text = out.stop();
    QCOMPARE(r, result);
    QCOMPARE(QByteArray(buf, read), got);
    QCOMPARE(text, printed);
    // The lower limit for the stalled peer is 190 ms: two waits of 100 ms less a little tolerance.
    QVERIFY2(ms >= minMs && ms < maxMs, qPrintable(QString::number(ms)));
}

// Calls each operation on an object that was never created. Reading, sending and closing give 0
// and set the count to 0, while bind, listen, accept and waiting give -1.
void TstRawSocket::withoutDescriptor()
{
    RawSocket s;
    char buf[4];
    int n = -7;
    char ip[16];
    int port = 0;
    // 0 would read as success (or as descriptor 0 from accept).
    QCOMPARE(s.bind(nullptr, 0), -1);
    QCOMPARE(s.listen(5), -1);
    QCOMPARE(s.accept(ip, &port), -1);
    QCOMPARE(s.recv(buf, 4), 0);
    QCOMPARE(s.recvAll(buf, 4, &n), 0);
    QCOMPARE(n, 0);
    QCOMPARE(s.sendAll("ab", 2, &n), 0);
    QCOMPARE(s.waitReadable(10), -1);
    QCOMPARE(s.shutdown(), 0);
    QCOMPARE(s.close(), 0);
    // An unknown socket type is refused and leaves no descriptor behind.
    QCOMPARE(s.create(7), -1);
    QCOMPARE(s.descriptor(), -1);
}

void TstRawSocket::listenAcceptAndServe()
{
    RawSocket server;
    QVERIFY(server.create(RawSocket::Tcp, "api") >= 0);
    QCOMPARE(server.name(), std::string("api"));
    QCOMPARE(server.bind(nullptr, 0), 0);
    QCOMPARE(server.listen(5), 0);
    const quint16 port = localPortOf(server.descriptor());

    RawSocket client;
    QVERIFY(connectTo(client, port));
    QCOMPARE(server.waitReadable(2000), 1);
    // Room for the longest dotted IPv4 address, 15 characters, and its terminating zero.
    char ip[16] = {};
    int peerPort = 0;
    // accept() returns a bare descriptor, not an object; wrapping it in session below gives it the
    // same read and send calls.
    const int fd = server.accept(ip, &peerPort);
    QVERIFY(fd >= 0);
    QCOMPARE(QByteArray(ip), QByteArray("127.0.0.1"));
    QCOMPARE(peerPort, int(localPortOf(client.descriptor())));

    RawSocket session(fd);
    int sent = 0;
    QCOMPARE(client.sendAll("hello", 5, &sent), 5);
    QCOMPARE(sent, 5);
    char buf[5] = {};
    int read = 0;
    QCOMPARE(session.recvAll(buf, 5, &read), 5);
    QCOMPARE(QByteArray(buf, 5), QByteArray("hello"));
}

void TstRawSocket::sendToClosedPeerFails()
{
    FakeTcpNode node;
    node.setScript({FakeTcpNode::close()});
    QVERIFY(node.listen());
    RawSocket s;
    QVERIFY(connectTo(s, node.port()));
    // A closed connection counts as readable, so this returns once the peer's close has arrived.
    QCOMPARE(s.waitReadable(2000), 1);
    const QByteArray chunk(4096, 'x');
    int r = chunk.size();
    // The first send after the close can still succeed, because the peer rejects it only on
    // receiving it. The pause gives that rejection time to come back, so a later send fails.
    for (int i = 0; i < 50 && r == chunk.size(); ++i) {
        int sent = 0;
        r = s.sendAll(chunk.constData(), chunk.size(), &sent);
        if (r == chunk.size())
            QThread::msleep(10);
    }
    QCOMPARE(r, -1);
    // Which of the two appears depends on whether the reset is seen by this send or an earlier
    // one. Getting here also shows that no SIGPIPE ended the process.
    QVERIFY(s.lastError() == EPIPE || s.lastError() == ECONNRESET);
}

void TstRawSocket::udpBindRecordsAddress()
{
    RawSocket s;
    QVERIFY(s.create(RawSocket::Udp) >= 0);
    QCOMPARE(s.bind("127.0.0.1", 0), 0);
    QCOMPARE(s.boundAddress(), std::string("127.0.0.1"));
    RawSocket bad;
    QVERIFY(bad.create(RawSocket::Udp) >= 0);
    QCOMPARE(bad.bind("not an address", 0), -1);
}

void TstRawSocket::destructorAndCreateCloseDescriptors()
{
    const int before = openDescriptorCount();
    {
        RawSocket s;
        QVERIFY(s.create(RawSocket::Tcp) >= 0);
        // A second create() on the same object must close the first descriptor, so the total rises
        // by one and not by two.
        QVERIFY(s.create(RawSocket::Udp) >= 0);
        QCOMPARE(openDescriptorCount(), before + 1);
    }
    QCOMPARE(openDescriptorCount(), before);
}

void TstRawSocket::highDescriptorsWait()
{
    // Occupies the low numbers so that new sockets get descriptors above 2000. select() handles
    // only those below FD_SETSIZE, 1024 on Linux, so a wait built on it would fail here.
    DescriptorHog hog(2000);
    QVERIFY(hog.isValid());
    FakeTcpNode node;
    // The node stays silent until it has received two bytes, which is why the first wait has to
    // run into its timeout and return 0.
    node.setScript({FakeTcpNode::expect(2), FakeTcpNode::send("0123456789")});
    QVERIFY(node.listen());
    RawSocket s;
    QVERIFY(connectTo(s, node.port()));
    QVERIFY(s.descriptor() > 2000);
    QElapsedTimer t;
    t.start();
    QCOMPARE(s.waitReadable(100), 0);
    QVERIFY(t.elapsed() >= 90);
    int sent = 0;
    QCOMPARE(s.sendAll("go", 2, &sent), 2);
    char buf[10] = {};
    int read = 0;
    QCOMPARE(s.recvAll(buf, 10, &read), 10);
    QCOMPARE(QByteArray(buf, 10), QByteArray("0123456789"));
}

QTEST_GUILESS_MAIN(TstRawSocket)
#include "tst_rawsocket.moc"
