/*
 * Runs the command sender against real sockets on loopback addresses and checks what arrives: the
 * bytes, their order and spacing, the TCP connections they share, the HTTP requests and the logged
 * lines. Lists go out one after another, and drained() builds on that: a marker datagram queued
 * last and received at a second address shows that the lists before it are finished. The recorders
 * for device and marker are made anew for every test row, so their counts start from zero.
 */
#include <QtTest>

#include <QElapsedTimer>

#include <memory>
#include <thread>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "net/httpclientmanager.h"
#include "panel/commands/cmdmessageclient.h"
#include "tests/support/datagramrecorder.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/fixturehttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/stubbornreceiver.h"
#include "tests/support/testenv.h"

namespace {
const char kDevice[] = "127.0.0.2"; // the UDP device and TCP node A
const char kNodeB[] = "127.0.0.4";
// No test listens on this address, so a connection to it is refused at once.
const char kRefusing[] = "127.0.0.3";
// Markers go to an address of their own and so never mix with the payloads compared at the device.
const char kMarkerIp[] = "127.0.0.5";
constexpr int kPort = 5000;
constexpr int kMarkerPort = 6000;

// Takes the protocol as a plain number so that rows can pass one the sender does not know, such as
// 3. The length follows the data; a row that wants them to disagree changes it afterwards.
CmdMessageNode raw(int protocol, const QString &ip, int port, const QByteArray &data, int ms)
{
    CmdMessageNode n;
    n.protocol = protocol;
    n.port = port;
    n.setIp(ip.toUtf8());
    n.data = data;
    n.dataLen = data.size();
    n.pauseMs = ms;
    return n;
}

CmdMessageNode udp(const QByteArray &data, int ms = 0, const QString &ip = kDevice, int port = kPort)
{
    return raw(CmdMessageNode::Udp, ip, port, data, ms);
}

CmdMessageNode tcp(const QString &ip, const QByteArray &data, int ms = 0, int port = kPort)
{
    return raw(CmdMessageNode::Tcp, ip, port, data, ms);
}

CmdMessageNode httpCmd(const QString &url, int method, int contentType, const QByteArray &body, int ms = 0)
{
    // Address and port stay empty because the target of an HTTP command is its URL.
    CmdMessageNode n = raw(CmdMessageNode::Http, QString(), 0, body, ms);
    n.setHttpUrl(url.toUtf8());
    n.httpMethod = method;
    n.httpContentType = contentType;
    return n;
}

qint64 intervalMs(const DatagramRecorder::Datagram &from, const DatagramRecorder::Datagram &to)
{
    // The division rounds down, so 299.9 ms counts as 299 and cannot pass a check for at least
    // 300.
    return (to.receivedNs - from.receivedNs) / 1000000;
}
} // namespace

class TstCmdMessageClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void udpDatagramsInOrderWithPauses();
    void unsendableEntriesSkippedWithoutPause_data();
    void unsendableEntriesSkippedWithoutPause();
    void tcpConnections_data();
    void tcpConnections();
    void tcpCloseDeliversEveryByte();
    void slowDeviceReceivesEveryByte();
    void http_data();
    void http();
    void listsFromTwoThreadsNeverInterleave();
    void listQueuedRightAfterCreationGoesOut();
    void listQueuedDuringPauseGoesAfterIt();
    void destructionEndsAPauseAtOnce();

private:
    // Queues a marker list behind what was queued and waits until it arrives:
    // every list before it has then been sent and closed.
    bool drained(CmdMessageClient &client);

    std::unique_ptr<DatagramRecorder> m_device;
    std::unique_ptr<DatagramRecorder> m_marker;
    // Markers sent so far in this test. It has to match the number of datagrams at m_marker, so
    // init() resets both together.
    int m_markers = 0;
};

void TstCmdMessageClient::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    qRegisterMetaType<CmdMessageList>();
    UIData::getInstance()->m_vlanMode = 0;
}

// Qt Test calls this before every data row, not just once per test function.
void TstCmdMessageClient::init()
{
    QString why;
    m_device.reset(new DatagramRecorder);
    QVERIFY2(m_device->start(kDevice, kPort, 16 << 20, &why), qPrintable(why));
    m_marker.reset(new DatagramRecorder);
    QVERIFY2(m_marker->start(kMarkerIp, kMarkerPort, 1 << 20, &why), qPrintable(why));
    m_markers = 0;
}

void TstCmdMessageClient::cleanup()
{
    // Dropping the recorders ends their hold on the fixed addresses and ports, which the next
    // init() binds again.
    m_device.reset();
    m_marker.reset();
}

bool TstCmdMessageClient::drained(CmdMessageClient &client)
{
    // Counting up first makes the number both the name and the expected total: the first marker is
    // "end1" and waits for one datagram, the second is "end2" and waits for two.
    const QByteArray mark = "end" + QByteArray::number(++m_markers);
    // Queued as a list of its own, so it cannot overtake or split a list that is already waiting.
    client.addCmdList({udp(mark, 0, kMarkerIp, kMarkerPort)});
    // What went to the device before the marker is in its socket by now, not
    // yet necessarily read by its recorder's thread.
    return m_marker->waitForCount(m_markers, 20000) && m_marker->payloads().last() == mark
           && m_device->waitUntilRead(5000);
}

void TstCmdMessageClient::udpDatagramsInOrderWithPauses()
{
    CmdMessageClient client;
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    const QByteArray binary("\x00\x01\xff", 3);
    // A pause is made after its own entry: the 300 ms of the second one separate it from the
    // third.
    client.addCmdList({udp(binary), udp("PWR ON\r\n", 300), udp("x")});
    QTRY_COMPARE(m_device->count(), 3);
    // The extra parentheses keep the macro from splitting its arguments at the commas in the
    // braces.
    QCOMPARE(m_device->payloads(), (QList<QByteArray> {binary, "PWR ON\r\n", "x"}));
    const QList<DatagramRecorder::Datagram> got = m_device->received();
    // There is no upper limit, since a busy machine may stretch the interval but must never
    // shorten it.
    QVERIFY2(intervalMs(got.at(1), got.at(2)) >= 300, qPrintable(QString::number(intervalMs(got.at(1), got.at(2)))));
}

void TstCmdMessageClient::unsendableEntriesSkippedWithoutPause_data()
{
    QTest::addColumn<CmdMessageNode>("bad");
    QTest::addColumn<QString>("warning");
    // Each waits a minute if its pause were made; the test gives the next entry 5 s.
    QTest::newRow("host name") << udp("a", 60000, "localhost") << QString();
    // This and the next row look like IPv4 addresses but are refused, just as silently as the host
    // name.
    QTest::newRow("first octet 0") << udp("a", 60000, "0.1.2.3") << QString();
    QTest::newRow("leading zero") << udp("a", 60000, "127.0.0.02") << QString();
    QTest::newRow("empty data") << udp("", 60000) << QString();
    QTest::newRow("port 0") << udp("a", 60000, kDevice, 0) << QString();
    // The one row that warns. Port 0 above is skipped without a word.
    QTest::newRow("port 70000") << udp("a", 60000, kDevice, 70000) << QStringLiteral("port 70000 is out of range");
    QTest::newRow("TCP to a host name") << tcp("localhost", "a", 60000) << QString();
    QTest::newRow("protocol 3") << raw(3, kDevice, kPort, "a", 60000) << QString();
    // The data is there but the length says 0, and the length decides: the entry is skipped like
    // an empty one.
    CmdMessageNode zeroLength = udp("abc", 60000);
    zeroLength.dataLen = 0;
    QTest::newRow("length 0") << zeroLength << QString();
}

void TstCmdMessageClient::unsendableEntriesSkippedWithoutPause()
{
    QFETCH(CmdMessageNode, bad);
    QFETCH(QString, warning);
    LogCapture log;
    CmdMessageClient client;
    client.addCmdList({bad, udp("good")});
    QTRY_COMPARE(m_device->count(), 1);
    // Waits until the whole list is done before comparing, so that a bad entry sent late would
    // still be noticed.
    QVERIFY(drained(client));
    QCOMPARE(m_device->payloads(), QList<QByteArray> {"good"});
    const QStringList warnings = log.warnings();
    if (warning.isEmpty())
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    else
        QVERIFY2(warnings.size() == 1 && warnings.first().contains(warning), qPrintable(warnings.join('\n')));
}

// A row lists the bytes per connection at each node, so the number of strings is the number of
// connections. The log lines, in order, show every attempt to connect, failed ones included.
void TstCmdMessageClient::tcpConnections_data()
{
    QTest::addColumn<CmdMessageList>("list");
    QTest::addColumn<QList<QByteArray>>("atA"); // bytes per connection, in order
    QTest::addColumn<QList<QByteArray>>("atB");
    QTest::addColumn<QStringList>("lines");

    const QString okA = QStringLiteral("connect:127.0.0.2OK");
    const QString okB = QStringLiteral("connect:127.0.0.4OK");
    QTest::newRow("two entries to one target, one connection")
        << CmdMessageList {tcp(kDevice, "a1"), tcp(kDevice, "a2")} << QList<QByteArray> {"a1a2"}
        << QList<QByteArray>() << QStringList {okA};
    // Turning to B ends the connection to A, so the third entry has to connect again instead of
    // finding the old one open.
    QTest::newRow("A, B, A: three connections")
        << CmdMessageList {tcp(kDevice, "a1"), tcp(kNodeB, "b1"), tcp(kDevice, "a2")}
        << QList<QByteArray> {"a1", "a2"} << QList<QByteArray> {"b1"} << QStringList {okA, okB, okA};
    // Nothing listens on port 5001, so that entry fails. It still ends the first connection,
    // because a target is the address together with its port.
    QTest::newRow("another port is another target")
        << CmdMessageList {tcp(kDevice, "a1"), tcp(kDevice, "x", 0, kPort + 1), tcp(kDevice, "a2")}
        << QList<QByteArray> {"a1", "a2"} << QList<QByteArray>()
        << QStringList {okA, "connect:127.0.0.2:5001 timeout, error:0", okA};
    QTest::newRow("pause of 3001 ms closes")
        << CmdMessageList {tcp(kDevice, "a1", 3001), tcp(kDevice, "a2")} << QList<QByteArray> {"a1", "a2"}
        << QList<QByteArray>() << QStringList {okA, okA};
    // The limit itself still keeps the connection; one millisecond more, in the row above, closes
    // it.
    QTest::newRow("pause of 3000 ms keeps")
        << CmdMessageList {tcp(kDevice, "a1", 3000), tcp(kDevice, "a2")} << QList<QByteArray> {"a1a2"}
        << QList<QByteArray>() << QStringList {okA};
    // An entry that is skipped must not touch the open connection, whether its protocol is
    // unknown, as here, or its address unusable, as in the next row.
    QTest::newRow("protocol 3 between keeps")
        << CmdMessageList {tcp(kDevice, "a1"), raw(3, kDevice, kPort, "z", 0), tcp(kDevice, "a2")}
        << QList<QByteArray> {"a1a2"} << QList<QByteArray>() << QStringList {okA};
    QTest::newRow("skipped TCP entry between keeps")
        << CmdMessageList {tcp(kDevice, "a1"), tcp("0.1.2.3", "z"), tcp(kDevice, "a2")}
        << QList<QByteArray> {"a1a2"} << QList<QByteArray>() << QStringList {okA};
    QTest::newRow("UDP between closes")
        << CmdMessageList {tcp(kDevice, "a1"), udp("u"), tcp(kDevice, "a2")} << QList<QByteArray> {"a1", "a2"}
        << QList<QByteArray>() << QStringList {okA, okA};
    // This URL leads to no request at all, yet the entry closes the connection because its
    // protocol alone decides that.
    QTest::newRow("HTTP between closes")
        << CmdMessageList {tcp(kDevice, "a1"), httpCmd("no-authority", 0, 0, ""), tcp(kDevice, "a2")}
        << QList<QByteArray> {"a1", "a2"} << QList<QByteArray>() << QStringList {okA, okA};
    QTest::newRow("refused target, the next entry still goes")
        << CmdMessageList {tcp(kRefusing, "r1"), tcp(kDevice, "a1")} << QList<QByteArray> {"a1"}
        << QList<QByteArray>() << QStringList {"connect:127.0.0.3:5000 timeout, error:0", okA};
    // A failure is not remembered: the second entry for the same target tries again and logs a
    // line of its own.
    QTest::newRow("refused twice: each entry tries again")
        << CmdMessageList {tcp(kRefusing, "r1"), tcp(kRefusing, "r2")} << QList<QByteArray>()
        << QList<QByteArray>()
        << QStringList {"connect:127.0.0.3:5000 timeout, error:0", "connect:127.0.0.3:5000 timeout, error:0"};
}

void TstCmdMessageClient::tcpConnections()
{
    QFETCH(CmdMessageList, list);
    QFETCH(QList<QByteArray>, atA);
    QFETCH(QList<QByteArray>, atB);
    QFETCH(QStringList, lines);

    // Both nodes listen before anything is queued, so a failed connection in the log comes from
    // the row and not from a late start.
    FakeTcpNode a;
    QVERIFY(a.listen(kDevice, kPort));
    FakeTcpNode b;
    QVERIFY(b.listen(kNodeB, kPort));
    LogCapture log;
    CmdMessageClient client;
    client.addCmdList(list);
    QVERIFY(drained(client));
    // The sender is finished by now, but the nodes may still be reading, hence the retries. The
    // log needs none, as its lines were written before the marker went out.
    QTRY_COMPARE(a.received(), atA);
    QTRY_COMPARE(b.received(), atB);
    QCOMPARE(log.starting(QStringLiteral("connect:")), lines);
}

void TstCmdMessageClient::tcpCloseDeliversEveryByte()
{
    // The node answers every payload; the sender never reads the answers, so
    // they are still unread when the list ends.
    const QByteArray first(4 << 20, 'f');
    // Two payloads of 4 MiB each. Closing a TCP socket that holds unread input can reset the
    // connection and discard bytes still under way, so the sender has to finish delivery before it
    // closes.
    const QByteArray second(4 << 20, 's');
    const QByteArray answer(1024, 'r');
    FakeTcpNode node;
    // The node answers with 1024 bytes after each payload, so the first answer can arrive while
    // the second payload is still being sent.
    node.setScript({FakeTcpNode::expect(first.size()), FakeTcpNode::send(answer), FakeTcpNode::expect(second.size()),
                    FakeTcpNode::send(answer)});
    QVERIFY(node.listen(kDevice, kPort));
    CmdMessageClient client;
    client.addCmdList({tcp(kDevice, first), tcp(kDevice, second)});
    QVERIFY(drained(client));
    QTRY_COMPARE(node.connectionCount(), 1);
    // The size is waited for first, 8 MiB in all, and the content is compared once after that.
    QTRY_COMPARE(node.received().first().size(), first.size() + second.size());
    QVERIFY(node.received().first() == first + second);
}

void TstCmdMessageClient::slowDeviceReceivesEveryByte()
{
    // The device takes about 1.6 MB/s, and the system buffers at most 4 MiB of
    // what is written: the rest waits in the socket long after any 200 ms wait.
    constexpr quint16 kSlowPort = 5600;
    StubbornReceiver device(StubbornReceiver::Slow, kSlowPort);
    QVERIFY(device.isListening());
    // 6 MiB is at least 2 MiB more than the system buffers hold and takes about 4 seconds at the
    // device's pace. A sender that closed early would lose the rest.
    const QByteArray payload(6 << 20, 'p');
    CmdMessageClient client;
    client.addCmdList({tcp(QStringLiteral("127.0.0.1"), payload, 0, kSlowPort)});
    QVERIFY(drained(client));
    QTRY_VERIFY_WITH_TIMEOUT(device.senderClosed(), 20000);
    // The cast gives both sides one type, which QCOMPARE requires.
    QCOMPARE(device.received(), qint64(payload.size()));
    // A second connection would mean that the payload had been started over.
    QCOMPARE(device.connections(), 1);
}

void TstCmdMessageClient::http_data()
{
    QTest::addColumn<CmdMessageNode>("node");
    QTest::addColumn<QByteArray>("method"); // empty: no request
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    // The server's address is filled in by the test ("@" stands for it).
    QTest::newRow("POST with JSON; a pause is not made")
        << httpCmd("@/json", 1, 1, "{\"power\":1}", 60000) << QByteArray("POST") << QByteArray("application/json")
        << QByteArray("{\"power\":1}");
    QTest::newRow("POST with a form")
        << httpCmd("@/form", 1, 0, "a=1&b=2") << QByteArray("POST") << QByteArray("application/x-www-form-urlencoded")
        << QByteArray("a=1&b=2");
    // Five bytes go in and two come out: the body is cut at the zero byte, as a C string would be.
    QTest::newRow("body up to its first zero byte")
        << httpCmd("@/zero", 1, 1, QByteArray("ab\0cd", 5)) << QByteArray("POST") << QByteArray("application/json")
        << QByteArray("ab");
    // The text and the JSON content type given here must both be left out of the request.
    QTest::newRow("GET carries no body") << httpCmd("@/get", 0, 1, "ignored") << QByteArray("GET") << QByteArray()
                                         << QByteArray();
    QTest::newRow("URL without //") << httpCmd("127.0.0.1:@port/x", 0, 0, "") << QByteArray() << QByteArray()
                                    << QByteArray();
    // Here too the server is real and reachable, which leaves the scheme as the reason that
    // nothing is sent.
    QTest::newRow("not http or https") << httpCmd("ftp://127.0.0.1:@port/x", 0, 0, "") << QByteArray() << QByteArray()
                                       << QByteArray();
    QTest::newRow("empty URL") << httpCmd("", 1, 1, "x") << QByteArray() << QByteArray() << QByteArray();
}

void TstCmdMessageClient::http()
{
    QFETCH(CmdMessageNode, node);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    FixtureHttpServer server;
    QVERIFY(server.start());
    QString url = node.httpUrlText();
    url.replace(QLatin1String("@port"), QString::number(server.serverPort()));
    // A leading "@" stands for the server's base address: "@/json" is passed on as "/json" and
    // comes back as a full URL.
    if (url.startsWith(QLatin1Char('@')))
        url = server.url(url.mid(1));
    node.setHttpUrl(url.toUtf8());

    CmdMessageClient client;
    client.addCmdList({node});
    // The first row asks for a pause of 60 s after its request. If the sender made it, the marker
    // would miss its 20 s limit and fail here.
    QVERIFY(drained(client));
    // Every request thread has ended, so whatever was sent has been answered.
    QTRY_COMPARE(HttpClientManager::getInstance()->liveRequestCount(), 0);
    if (method.isEmpty()) {
        // Zero requests is a firm result at this point, because the marker has passed and no
        // request is still running.
        QCOMPARE(server.requests.size(), 0);
        return;
    }
    QCOMPARE(server.requests.size(), 1);
    const FixtureHttpServer::Request request = server.requests.first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, QUrl(url).path().toUtf8());
    QCOMPARE(request.headers.value("content-type"), contentType);
    QCOMPARE(request.body, body);
}

void TstCmdMessageClient::listsFromTwoThreadsNeverInterleave()
{
    constexpr int kLists = 500;
    // One client shared by both producer threads; they are joined before it goes out of scope.
    CmdMessageClient client;
    auto produce = [&client](char producer) {
        for (int i = 0; i < kLists; ++i) {
            const QByteArray id = QByteArray(1, producer) + QByteArray::number(i);
            client.addCmdList({udp(id + ".0"), udp(id + ".1")});
        }
    };
    std::thread one(produce, 'p');
    std::thread two(produce, 'q');
    one.join();
    two.join();
    // Two producers, 500 lists each and two entries per list make 2000 datagrams.
    QTRY_COMPARE_WITH_TIMEOUT(m_device->count(), 4 * kLists, 30000);

    const QList<QByteArray> got = m_device->payloads();
    int next[2] = {0, 0};
    for (int i = 0; i < got.size(); i += 2) {
        // Both entries of a list, side by side, then the producer's next list.
        const QByteArray id = got.at(i).left(got.at(i).size() - 2);
        QCOMPARE(got.at(i), id + ".0");
        QCOMPARE(got.at(i + 1), id + ".1");
        const int producer = id.at(0) == 'p' ? 0 : 1;
        // The lists of the two producers may alternate in any way, but those of one producer must
        // arrive in the order it queued them.
        QCOMPARE(id.mid(1).toInt(), next[producer]++);
    }
    QCOMPARE(next[0], kLists);
    QCOMPARE(next[1], kLists);
}

void TstCmdMessageClient::listQueuedRightAfterCreationGoesOut()
{
    // No other test here uses the shared instance, so this call creates it and queues at once. A
    // list that comes before the sender is fully running must not be lost.
    CmdMessageClient::getInstance()->addCmdList({udp("first")});
    QTRY_COMPARE(m_device->payloads(), QList<QByteArray> {"first"});
}

void TstCmdMessageClient::listQueuedDuringPauseGoesAfterIt()
{
    CmdMessageClient client;
    client.addCmdList({udp("x", 5000), udp("y")});
    QTRY_COMPARE(m_device->count(), 1);
    // "x" has arrived, so the sender is now in its 5 s pause with "y" still to go.
    client.addCmdList({udp("z")});
    // The default limit of 5 s would run out during the pause itself, hence the longer one.
    QTRY_COMPARE_WITH_TIMEOUT(m_device->count(), 3, 15000);
    QCOMPARE(m_device->payloads(), (QList<QByteArray> {"x", "y", "z"}));
    const QList<DatagramRecorder::Datagram> got = m_device->received();
    // Queuing a list must not cut the running pause short, so "z" comes at least 5 s after "x".
    QVERIFY2(intervalMs(got.at(0), got.at(2)) >= 5000, qPrintable(QString::number(intervalMs(got.at(0), got.at(2)))));
}

void TstCmdMessageClient::destructionEndsAPauseAtOnce()
{
    auto client = std::make_unique<CmdMessageClient>();
    // Behind "x" wait a pause of 30 s, the rest of its list and a whole second list. Destroying
    // the client must give up all three.
    client->addCmdList({udp("x", 30000), udp("y")});
    client->addCmdList({udp("later")});
    // Without this wait the client could be destroyed before it had sent anything, and no pause
    // would be tested.
    QTRY_COMPARE(m_device->count(), 1);
    QElapsedTimer t;
    t.start();
    client.reset();
    // Well below the 30 s pause, yet with room for ending the sender on a slow machine.
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    // Whatever the stopped sender had sent would be read before a later marker.
    CmdMessageClient other;
    QVERIFY(drained(other));
    QCOMPARE(m_device->payloads(), QList<QByteArray> {"x"});
}

QTEST_GUILESS_MAIN(TstCmdMessageClient)
#include "tst_cmdmessageclient.moc"
