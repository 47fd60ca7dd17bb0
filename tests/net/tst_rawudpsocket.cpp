/*
 * Exercises RawUdpSocket over loopback: sending, receiving, cutting long datagrams, waiting,
 * binding and closing. The constructor opens and binds the socket, so a test sets the UIData and
 * GlobalData singletons before it creates one, and cleanup() puts them back. Results are checked
 * from outside the class too, by asking the kernel for the bound address and by counting the open
 * descriptors of the process.
 */
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "net/rawudpsocket.h"
#include "tests/support/descriptors.h"
#include "tests/support/outputcapture.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {
sockaddr_in localOf(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    return a;
}

QString localIpOf(int fd)
{
    const sockaddr_in a = localOf(fd);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

int localPortOf(int fd)
{
    return ntohs(localOf(fd).sin_port);
}
} // namespace

class TstRawUdpSocket : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void roundTrip();
    void longDatagramIsCut();
    void nothingWaiting();
    void bindsChosenInterface_data();
    void bindsChosenInterface();
    void failedBindLeavesNoSocket();
    void destructorCloses();
    void highDescriptorsWait();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstRawUdpSocket::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_work.reset(new TestWorkDir);
    GlobalData::getInstance();
}

// Runs after each test function and each data row, also a failed one, so no binding choice reaches
// the next test.
void TstRawUdpSocket::cleanup()
{
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp.clear();
}

void TstRawUdpSocket::roundTrip()
{
    RawUdpSocket a;
    RawUdpSocket b;
    QVERIFY(a.descriptor() >= 0 && b.descriptor() >= 0);
    QCOMPARE(a.sendTo("ping", 4, QStringLiteral("127.0.0.1"), localPortOf(b.descriptor())), 4);
    QVERIFY(b.waitReadable(2000));
    // recvFrom appends to the array it is given: the 4 received bytes follow the 4 already there,
    // and the return value counts only the new ones.
    QByteArray data("old:");
    QString ip;
    int port = 0;
    QCOMPARE(b.recvFrom(data, ip, port), 4);
    QCOMPARE(data, QByteArray("old:ping"));
    QCOMPARE(ip, QStringLiteral("127.0.0.1"));
    QCOMPARE(port, localPortOf(a.descriptor()));
    QCOMPARE(a.sendTo("x", 1, QStringLiteral("no address"), 7000), -1);
}

void TstRawUdpSocket::longDatagramIsCut()
{
    RawUdpSocket a;
    RawUdpSocket b;
    QByteArray big(1500, 'a');
    // 251 is prime and below 256, so the pattern does not line up with powers of two and a block
    // shifted by 256 bytes would show.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i % 251);
    QCOMPARE(a.sendTo(big.constData(), big.size(), QStringLiteral("127.0.0.1"), localPortOf(b.descriptor())), 1500);
    QVERIFY(b.waitReadable(2000));
    QByteArray data;
    QString ip;
    int port = 0;
    QCOMPARE(b.recvFrom(data, ip, port), RawUdpSocket::kMaxDatagram);
    QCOMPARE(data, big.left(RawUdpSocket::kMaxDatagram));

    // A caller with a larger buffer gets the whole datagram, and one with a
    // smaller buffer never more than it holds.
    QByteArray buffer(4096, '\0');
    // The rest of the cut datagram is gone, as UDP drops what a read does not take, so the next
    // read starts at a new datagram.
    QCOMPARE(a.sendTo(big.constData(), big.size(), QStringLiteral("127.0.0.1"), localPortOf(b.descriptor())), 1500);
    QVERIFY(b.waitReadable(2000));
    QCOMPARE(b.recvFrom(buffer.data(), buffer.size(), ip, port), 1500);
    QCOMPARE(buffer.left(1500), big);
    QCOMPARE(ip, QStringLiteral("127.0.0.1"));
    QCOMPARE(port, localPortOf(a.descriptor()));
    QCOMPARE(a.sendTo(big.constData(), big.size(), QStringLiteral("127.0.0.1"), localPortOf(b.descriptor())), 1500);
    QVERIFY(b.waitReadable(2000));
    char small[16] = {};
    QCOMPARE(b.recvFrom(small, int(sizeof small), ip, port), 16);
    QCOMPARE(QByteArray(small, 16), big.left(16));
}

void TstRawUdpSocket::nothingWaiting()
{
    RawUdpSocket s;
    QVERIFY(!s.waitReadable(50));
    QByteArray data("keep");
    QString ip(QStringLiteral("keep"));
    int port = 5;
    // With nothing queued the read must return 0 instead of blocking, and must leave all three
    // output arguments as they were.
    QCOMPARE(s.recvFrom(data, ip, port), 0);
    QCOMPARE(data, QByteArray("keep"));
    QCOMPARE(ip, QStringLiteral("keep"));
    QCOMPARE(port, 5);
}

void TstRawUdpSocket::bindsChosenInterface_data()
{
    QTest::addColumn<int>("vlanMode");
    QTest::addColumn<QString>("localIp");
    QTest::addColumn<QString>("expected");
    QTest::newRow("vlan mode off binds any address") << 0 << "127.0.0.2" << "0.0.0.0";
    QTest::newRow("vlan mode on without an address binds any address") << 1 << "" << "0.0.0.0";
    QTest::newRow("vlan mode on binds the chosen address") << 1 << "127.0.0.2" << "127.0.0.2";
}

void TstRawUdpSocket::bindsChosenInterface()
{
    QFETCH(int, vlanMode);
    QFETCH(QString, localIp);
    QFETCH(QString, expected);
    UIData::getInstance()->m_vlanMode = vlanMode;
    GlobalData::getInstance()->m_localCommIp = localIp;
    OutputCapture err(2);
    RawUdpSocket s;
    const QByteArray printed = err.stop();
    QVERIFY(s.descriptor() >= 0);
    QCOMPARE(localIpOf(s.descriptor()), expected);
    QCOMPARE(printed, QByteArray());
}

void TstRawUdpSocket::failedBindLeavesNoSocket()
{
    UIData::getInstance()->m_vlanMode = 1;
    // Not an address of this namespace.
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("10.99.0.1");
    // Counted before the capture starts and again after it stops, so that only the socket can make
    // a difference.
    const int before = openDescriptorCount();
    OutputCapture err(2);
    RawUdpSocket s;
    const QByteArray printed = err.stop();
    QCOMPARE(s.descriptor(), -1);
    QVERIFY2(printed.startsWith("Bind()error.: "), printed.constData());
    QCOMPARE(openDescriptorCount(), before);
    QVERIFY(!s.waitReadable(10));
}

void TstRawUdpSocket::destructorCloses()
{
    const int before = openDescriptorCount();
    {
        RawUdpSocket s;
        QCOMPARE(openDescriptorCount(), before + 1);
    }
    QCOMPARE(openDescriptorCount(), before);
}

void TstRawUdpSocket::highDescriptorsWait()
{
    // New descriptors take the lowest free number, so the hog must come before the sockets. Above
    // 1023 an fd_set has no room for them, and a wait built on select() would fail here.
    DescriptorHog hog(2000);
    QVERIFY(hog.isValid());
    RawUdpSocket a;
    RawUdpSocket b;
    QVERIFY(b.descriptor() > 2000);
    QVERIFY(!b.waitReadable(50));
    QCOMPARE(a.sendTo("hi", 2, QStringLiteral("127.0.0.1"), localPortOf(b.descriptor())), 2);
    QVERIFY(b.waitReadable(2000));
}

QTEST_GUILESS_MAIN(TstRawUdpSocket)
#include "tst_rawudpsocket.moc"
