/*
 * Drives a UDP server on loopback purely through its signals: bind, unbind, send and refuse go in
 * as emitted signals, while datagrams and bind failures come out as signals that a QSignalSpy
 * records. A typical test queues the bind, starts the thread, opens a client on a port the kernel
 * picks, and calls waitUntilListening before attaching its own spy, so that the pings of the
 * handshake are not counted. The tests share one fixed port, so the server is a local object of
 * each test that needs one. The check of which senders may be answered needs no server and calls
 * the worker's function directly.
 */
#include <QtTest>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "net/myudpserverthread.h"
#include "net/myudpserverworker.h"
#include "tests/support/testenv.h"

// Lets the address travel in a QVariant, which is how a spy stores signal arguments;
// value<QHostAddress>() on them depends on it.
Q_DECLARE_METATYPE(QHostAddress)

namespace {
const quint16 kPort = 6104;
const QByteArray kError = "{\"cmd\": 1, \"msg\": \"error msg\"}";

// The bind request is queued to the worker: ping until a datagram comes back
// through the server, then send a marker and wait for it, so that no ping is
// still on its way when the test starts.
bool waitUntilListening(MyUDPServerThread &server, QUdpSocket &client, quint16 port = kPort,
                        const QHostAddress &to = QHostAddress(QHostAddress::LocalHost))
{
    // This spy ends with the function, so pings and marker stay out of the spies that tests create
    // afterwards.
    QSignalSpy spy(&server, &MyUDPServerThread::sigReceiveData);
    // At most 100 rounds of 50 ms, about five seconds, before giving up.
    for (int i = 0; i < 100 && spy.isEmpty(); ++i) {
        // A datagram sent before the port is bound is lost and UDP does not repeat it, hence a new
        // ping in each round.
        client.writeDatagram("{\"ping\":1}", to, port);
        spy.wait(50);
    }
    if (spy.isEmpty())
        return false;
    // The marker must start as an object like the pings, or the server would answer it instead of
    // passing it on, and it must differ from them to be recognised.
    const QByteArray marker = "{\"listening\":1}";
    client.writeDatagram(marker, to, port);
    for (int i = 0; i < 100; ++i) {
        // The spy is not empty here, so last() is valid. The marker was sent after every ping, so
        // once it is the newest entry no ping is left behind it.
        if (spy.last().at(0).toByteArray() == marker)
            return true;
        // Returns early when a late ping arrives, so one round may be used up by each ping that
        // was still queued.
        spy.wait(50);
    }
    return false;
}

// Sends a malformed datagram until its answer comes back (answers are
// rate-limited: one refused is never sent later), which shows the worker has
// read everything sent before it.
bool syncThroughErrorReply(QUdpSocket &client)
{
    // An answer left over from an earlier call would otherwise end this one before the worker had
    // read the latest datagrams.
    while (client.hasPendingDatagrams())
        client.receiveDatagram();
    // Up to 100 attempts of 300 ms each. An attempt whose answer was withheld by the rate limit
    // simply times out, and the next one asks again.
    for (int i = 0; i < 100; ++i) {
        client.writeDatagram("x", QHostAddress::LocalHost, kPort);
        if (client.waitForReadyRead(300))
            return client.receiveDatagram().data() == kError;
    }
    // Reached only when no attempt was answered; an answer with any other text has already
    // returned false above.
    return false;
}
} // namespace

class TstMyUDPServerThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void passesObjectsUnchanged();
    void answersNonObjects_data();
    void answersNonObjects();
    void keepsArrivalOrder();
    void sendsFromItsPort();
    void bindsToOneAddress();
    void unbindFreesThePort();
    void portInUseIsReported();
    void boundsWhatWaitsForTheOwner_data();
    void boundsWhatWaitsForTheOwner();
    void answerableSender_data();
    void answerableSender();
    void neverStartedIsDeletedCleanly();
};

// The literal has 30 characters, and sizeof also counts the terminating zero, hence the minus 1.
// The second comparison stops at the first zero byte, so the two together show that the text is
// the expected one over its whole length.
void TstMyUDPServerThread::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QCOMPARE(int(sizeof(MyUDPServerWorker::kErrorReply) - 1), 30);
    QCOMPARE(QByteArray(MyUDPServerWorker::kErrorReply), kError);
}

// Follows one object through both receive signals, the plain one and the one carrying the sender,
// then uses that recorded sender to send a refusal back.
void TstMyUDPServerThread::passesObjectsUnchanged()
{
    MyUDPServerThread server;
    // Emitted before start() on purpose: the request has to wait in the queue until the worker's
    // thread runs. The other tests rely on the same order.
    emit server.sigBind(kPort);
    server.start();
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(waitUntilListening(server, client));
    QSignalSpy spy(&server, &MyUDPServerThread::sigReceiveData);
    QSignalSpy withSender(&server, &MyUDPServerThread::sigReceiveDatagram);
    // Seven bytes of object, a zero byte and four more, 12 in all. Treating the data as a C string
    // would cut it to 7, and parsing and rewriting it would lose the tail.
    const QByteArray payload = QByteArray("{\"a\":1}") + '\0' + "tail";
    client.writeDatagram(payload, QHostAddress::LocalHost, kPort);
    QVERIFY(spy.wait());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), payload);
    // An object that is passed on must not also be answered with the error text.
    QVERIFY(!client.hasPendingDatagrams());
    QCOMPARE(withSender.count(), 1);
    QCOMPARE(withSender.at(0).at(0).toByteArray(), payload);
    // Bound to every address, the socket reports IPv4 senders in their mapped form.
    QVERIFY(withSender.at(0).at(1).value<QHostAddress>().isEqual(QHostAddress(QHostAddress::LocalHost),
                                                                   QHostAddress::ConvertV4MappedToIPv4));
    QCOMPARE(withSender.at(0).at(2).value<quint16>(), client.localPort());

    // The owner refuses the object: its sender gets the error text from the
    // server's port.
    emit server.sigAnswerError(withSender.at(0).at(1).value<QHostAddress>(), withSender.at(0).at(2).value<quint16>());
    QVERIFY(client.waitForReadyRead(5000) || client.hasPendingDatagrams());
    const QNetworkDatagram reply = client.receiveDatagram();
    QCOMPARE(reply.data(), kError);
    // senderPort() is an int, hence the cast. A reply sent from a separate, unbound socket would
    // carry some other port.
    QCOMPARE(reply.senderPort(), int(kPort));
}

// Each row must be answered with the error text and must not reach the owner.
void TstMyUDPServerThread::answersNonObjects_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("hello") << QByteArray("hello");
    // A UDP datagram without any payload is legal: writeDatagram returns 0 for it, which equals
    // its size.
    QTest::newRow("empty") << QByteArray();
    // Valid JSON, yet refused: a single blank ahead of the brace is enough.
    QTest::newRow("object after a blank") << QByteArray(" {\"a\":1}");
    QTest::newRow("array") << QByteArray("[1]");
    // The most an IPv4 datagram can carry: 65535 less 20 bytes of IP header and 8 of UDP header.
    QTest::newRow("largest datagram") << QByteArray(65507, 'x');
}

void TstMyUDPServerThread::answersNonObjects()
{
    QFETCH(QByteArray, datagram);
    MyUDPServerThread server;
    emit server.sigBind(kPort);
    server.start();
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(waitUntilListening(server, client));
    QSignalSpy spy(&server, &MyUDPServerThread::sigReceiveData);
    QCOMPARE(client.writeDatagram(datagram, QHostAddress::LocalHost, kPort), qint64(datagram.size()));
    QVERIFY(client.waitForReadyRead(5000));
    const QNetworkDatagram reply = client.receiveDatagram();
    QCOMPARE(reply.data(), kError);
    QCOMPARE(reply.senderPort(), int(kPort));
    // A datagram wrongly passed on could still be queued for this thread; without this pass the
    // zero below would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

// Sends 40 numbered objects without a pause, so several can be waiting at once, and checks that
// entry i carries number i.
void TstMyUDPServerThread::keepsArrivalOrder()
{
    MyUDPServerThread server;
    emit server.sigBind(kPort);
    server.start();
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(waitUntilListening(server, client));
    QSignalSpy spy(&server, &MyUDPServerThread::sigReceiveData);
    for (int i = 0; i < 40; ++i)
        client.writeDatagram("{\"n\":" + QByteArray::number(i) + "}", QHostAddress::LocalHost, kPort);
    // Keeps the event loop running while it waits, which the delivery to this thread needs.
    QTRY_COMPARE(spy.count(), 40);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(spy.at(i).at(0).toByteArray(), "{\"n\":" + QByteArray::number(i) + "}");
}

void TstMyUDPServerThread::sendsFromItsPort()
{
    MyUDPServerThread server;
    emit server.sigBind(kPort);
    server.start();
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(waitUntilListening(server, peer));
    // The send request is also queued to the worker, so the peer has to wait for the datagram
    // rather than look for it at once.
    emit server.sigSendDatagram("answer", QHostAddress(QHostAddress::LocalHost), peer.localPort());
    QVERIFY(peer.waitForReadyRead(5000));
    const QNetworkDatagram d = peer.receiveDatagram();
    QCOMPARE(d.data(), QByteArray("answer"));
    QCOMPARE(d.senderPort(), int(kPort));
}

void TstMyUDPServerThread::bindsToOneAddress()
{
    MyUDPServerThread server;
    emit server.sigBind(QStringLiteral("127.0.0.2"), kPort);
    server.start();
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(waitUntilListening(server, client, kPort, QHostAddress("127.0.0.2")));
    // 127.0.0.1 is another address: nothing listens there.
    QSignalSpy spy(&server, &MyUDPServerThread::sigReceiveData);
    // The datagram that must not arrive goes first. When the second one is reported, the first
    // would have been reported too, so a count of 1 is conclusive.
    client.writeDatagram("{\"x\":1}", QHostAddress::LocalHost, kPort);
    client.writeDatagram("{\"x\":2}", QHostAddress("127.0.0.2"), kPort);
    QVERIFY(spy.wait());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("{\"x\":2}"));
}

void TstMyUDPServerThread::unbindFreesThePort()
{
    MyUDPServerThread server;
    emit server.sigBind(kPort);
    server.start();
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(waitUntilListening(server, client));
    emit server.sigUnBind();
    QUdpSocket other;
    // abort() returns the socket to the unconnected state so that bind() can be tried again after
    // a failure. DontShareAddress makes the bind fail for as long as the server holds the port.
    const auto bindOther = [&other]() {
        other.abort();
        return other.bind(QHostAddress::Any, kPort, QAbstractSocket::DontShareAddress);
    };
    // The unbind happens on the worker's thread at some later moment, so the bind is retried until
    // it succeeds.
    QTRY_VERIFY(bindOther());
    QSignalSpy spy(&server, &MyUDPServerThread::sigReceiveData);
    // Now lands in the other socket; the server's spy must stay empty.
    client.writeDatagram("{\"a\":1}", QHostAddress::LocalHost, kPort);
    QVERIFY(other.waitForReadyRead(5000));
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

// Another program holds the port: the owner hears which port and why.
void TstMyUDPServerThread::portInUseIsReported()
{
    QUdpSocket holder;
    QVERIFY(holder.bind(QHostAddress::Any, kPort, QAbstractSocket::DontShareAddress));
    MyUDPServerThread server;
    // Attached before the bind is requested, since the failure is reported once and could not be
    // caught afterwards.
    QSignalSpy failed(&server, &MyUDPServerThread::sigBindFailed);
    emit server.sigBind(kPort);
    server.start();
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).value<quint16>(), kPort);
    // The arguments are the port, the socket error code and a readable text, in that order.
    QCOMPARE(failed.at(0).at(1).toInt(), int(QAbstractSocket::AddressInUseError));
    QVERIFY(!failed.at(0).at(2).toString().isEmpty());
}

void TstMyUDPServerThread::boundsWhatWaitsForTheOwner_data()
{
    // The owner's thread does not run while datagrams arrive; bursts small
    // enough for the kernel's buffer, each ended by a malformed datagram whose
    // answer shows the worker has read the burst.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("burst");
    QTest::addColumn<int>("bursts");
    QTest::addColumn<int>("expected");
    // 6 bursts of 60 make 360 datagrams but only 5760 bytes, so the number of datagrams is the
    // limit that is reached.
    QTest::newRow("count bound") << 16 << 60 << 6
                                 << MyUDPServerWorker::kMaxQueuedDatagrams;
    // 40 bursts of 2 make 80 datagrams and 4,800,000 bytes. The integer division gives how many
    // whole datagrams fit, since one that would cross the limit is dropped entirely.
    QTest::newRow("byte bound") << 60000 << 2 << 40 << int(MyUDPServerWorker::kMaxQueuedBytes / 60000);
}

// Floods the server while this thread runs no event loop, then lets the loop run once and counts
// what had been kept.
void TstMyUDPServerThread::boundsWhatWaitsForTheOwner()
{
    QFETCH(int, size);
    QFETCH(int, burst);
    QFETCH(int, bursts);
    QFETCH(int, expected);
    MyUDPServerThread server;
    emit server.sigBind(kPort);
    server.start();
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QVERIFY(waitUntilListening(server, client));
    QSignalSpy spy(&server, &MyUDPServerThread::sigReceiveData);

    int sent = 0;
    for (int b = 0; b < bursts; ++b) {
        for (int i = 0; i < burst; ++i, ++sent) {
            // The number identifies the datagram and blanks fill it up to the row's size: with 16
            // bytes, number 0 takes 7 and gets 9 blanks.
            QByteArray d = "{\"n\":" + QByteArray::number(sent) + "}";
            d += QByteArray(size - d.size(), ' ');
            QCOMPARE(client.writeDatagram(d, QHostAddress::LocalHost, kPort), qint64(size));
        }
        // Waits on the client socket alone, without running this thread's event loop, so the
        // objects stay queued while the worker goes on reading.
        QVERIFY(syncThroughErrorReply(client));
    }
    // Guards the test itself: with fewer datagrams than the limit nothing would be dropped and the
    // counts below would pass for the wrong reason.
    QVERIFY(sent > expected);
    // Shows that nothing was delivered during the bursts, so all of them counted against the
    // limit.
    QCOMPARE(spy.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), expected);
    // The first ones were kept, in order.
    for (int i = 0; i < expected; ++i)
        QVERIFY(spy.at(i).at(0).toByteArray().startsWith("{\"n\":" + QByteArray::number(i) + "}"));

    // Once the owner has taken them, there is room again.
    spy.clear();
    client.writeDatagram("{\"after\":1}", QHostAddress::LocalHost, kPort);
    QVERIFY(spy.wait());
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("{\"after\":1}"));
}

// Addresses are given plainly and in IPv4-mapped form, because a socket bound to every address
// reports IPv4 senders as mapped ones.
void TstMyUDPServerThread::answerableSender_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("answerable");
    QTest::newRow("unicast") << "192.168.1.20" << 5000 << true;
    QTest::newRow("loopback") << "127.0.0.1" << 5000 << true;
    QTest::newRow("mapped unicast") << "::ffff:192.168.1.20" << 5000 << true;
    QTest::newRow("port 0") << "192.168.1.20" << 0 << false;
    QTest::newRow("no address") << "" << 5000 << false;
    QTest::newRow("any address") << "0.0.0.0" << 5000 << false;
    QTest::newRow("limited broadcast") << "255.255.255.255" << 5000 << false;
    QTest::newRow("mapped limited broadcast") << "::ffff:255.255.255.255" << 5000 << false;
    QTest::newRow("multicast") << "239.1.0.0" << 5000 << false;
    QTest::newRow("mapped multicast") << "::ffff:224.0.0.1" << 5000 << false;
    QTest::newRow("IPv6 multicast") << "ff02::1" << 5000 << false;
    // Refused only because it is in the broadcast list that the test passes in.
    QTest::newRow("local network broadcast") << "192.168.1.255" << 5000 << false;
    QTest::newRow("mapped local network broadcast") << "::ffff:192.168.1.255" << 5000 << false;
    // Not in that list, so it counts as a host: in a network wider than /24 an address ending in
    // .255 can belong to one.
    QTest::newRow("another network's .255") << "10.1.2.255" << 5000 << true;
}

void TstMyUDPServerThread::answerableSender()
{
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(bool, answerable);
    // A fixed list, so the result does not depend on the interfaces of the machine running the
    // test.
    const QList<QHostAddress> broadcasts = {QHostAddress("192.168.1.255")};
    QCOMPARE(MyUDPServerWorker::isAnswerableSender(QHostAddress(address), quint16(port), broadcasts), answerable);
}

void TstMyUDPServerThread::neverStartedIsDeletedCleanly()
{
    // ASan reports the worker if it leaks.
    MyUDPServerThread server;
    // The server goes out of scope with this request still queued and no thread ever having run to
    // take it.
    emit server.sigBind(kPort);
}

QTEST_GUILESS_MAIN(TstMyUDPServerThread)
#include "tst_myudpserverthread.moc"
