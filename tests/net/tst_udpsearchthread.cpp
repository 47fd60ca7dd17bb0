/*
 * Runs a UdpSearchThread against FakeDevice objects on loopback addresses and checks both
 * directions: the datagrams the devices record and the signals the thread emits, captured by
 * QSignalSpy. A fresh thread is made before each test and the devices are created through one
 * helper that also registers them for deletion. Spies are attached before the request that should
 * trigger them, because a spy misses whatever was emitted earlier. Where a test must show that
 * nothing happened, it sends one more request and waits for that answer, so that a late signal
 * would already have been counted.
 */
#include <QtTest>

#include <QSet>
#include <QUdpSocket>

#include <functional>
#include <memory>

#include "app/globaldata.h"
#include "net/devicemessagecodec.h"
#include "net/udpsearchthread.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"

using Send = std::function<void(UdpSearchThread &, const char *mac)>;
// A Send travels through a test data column and comes back with QFETCH, which goes through
// QVariant and so needs the type declared as a metatype.
Q_DECLARE_METATYPE(Send)

// The unicast thread against fake devices on 127.0.0.N:7000 in the test's
// own namespace.
class TstUdpSearchThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startExAsksEachAddress_data();
    void startExAsksEachAddress();
    void startExRefusedDuringCycle();
    void requestsGoToPort7000_data();
    void requestsGoToPort7000();
    void bindsToLocalAddress();
    void replyFromUnaskedAddressIgnored_data();
    void replyFromUnaskedAddressIgnored();
    void findDeviceShortFormIsSilent();
    void burstArrivesWhole();

private:
    // Starts a device on 127.0.0.lastOctet and returns a borrowed pointer; cleanup() deletes the
    // object, so a test must not delete it.
    FakeDevice *device(int lastOctet);
    // Sends a 0x5002 to .2 and waits for its answer: everything the thread got
    // before has been handled by then.
    void roundTrip(UdpSearchThread &t, QSignalSpy &users);

    // Owns the devices. The first entry has to be the one at .2, because roundTrip() combines its
    // MAC with the address 127.0.0.2.
    QList<FakeDevice *> m_devices;
    // Replaced by init() before each test function and each data row, so no running cycle or list
    // of asked addresses carries over.
    std::unique_ptr<UdpSearchThread> m_thread;
};

using Node = QOverload<const SearchNode &>;
using Short = QOverload<const QString &, const QString &, int, int>;

void TstUdpSearchThread::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // QSignalSpy stores signal arguments as QVariants, so these types must be registered, under
    // the names used in the signal signatures, before a spy is attached to a signal that carries
    // them.
    qRegisterMetaType<SearchNode>("SearchNode");
    qRegisterMetaType<UserDefInfo>("UserDefInfo");
    qRegisterMetaType<ViAttrNode>("ViAttrNode");
    qRegisterMetaType<VoAttrNode>("VoAttrNode");
    qRegisterMetaType<VencAttrNode>("VencAttrNode");
}

void TstUdpSearchThread::init()
{
    // This field sits in a process-wide object and bindsToLocalAddress() sets it; without the
    // reset, tests that run after it would inherit 127.0.0.5.
    GlobalData::getInstance()->m_localCommIp.clear();
    m_thread.reset(new UdpSearchThread);
    // Small waits suit most tests. The two that act on a cycle while it is still running raise
    // them to 50 and 80.
    m_thread->setIdleWait(10, 10);
}

void TstUdpSearchThread::cleanup()
{
    // The thread goes first, so the devices still exist while it shuts down.
    m_thread.reset();
    qDeleteAll(m_devices);
    // The test object is reused for the next test. Without the clear, m_devices.first() would
    // return a deleted device.
    m_devices.clear();
}

FakeDevice *TstUdpSearchThread::device(int lastOctet)
{
    auto *d = new FakeDevice(QHostAddress(QStringLiteral("127.0.0.%1").arg(lastOctet)));
    FakeDevice::Options o;
    // Both group paths are off because these tests address devices one by one.
    o.multicast = false;
    o.broadcast = false;
    QString why;
    // A failed start is reported as a warning and the device is still returned and owned, so this
    // text is the place to look when a later count stays at 0.
    if (!d->start(o, &why))
        qWarning() << why;
    m_devices << d;
    return d;
}

void TstUdpSearchThread::roundTrip(UdpSearchThread &t, QSignalSpy &users)
{
    // Counting from the current value lets a test reuse its spy. The spy must watch
    // siganleGetUserDefInfo, since that is the answer awaited.
    const int before = users.count();
    t.getUserDefInfo(m_devices.first()->node.mac, "127.0.0.2");
    QTRY_COMPARE(users.count(), before + 1);
}

void TstUdpSearchThread::startExAsksEachAddress_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<int>("toFirst");
    QTest::addColumn<int>("toSecond");
    QTest::newRow("two devices") << QStringList{"127.0.0.2", "127.0.0.3"} << 1 << 1;
    // Duplicates are not merged: .2 is asked twice and answers twice, while .3 gets nothing.
    QTest::newRow("one address twice") << QStringList{"127.0.0.2", "127.0.0.2"} << 2 << 0;
    // Even with nobody to ask, start_ex() must accept the call and searchFinish must follow.
    QTest::newRow("empty list") << QStringList() << 0 << 0;
}

void TstUdpSearchThread::startExAsksEachAddress()
{
    QFETCH(QStringList, addresses);
    QFETCH(int, toFirst);
    QFETCH(int, toSecond);
    FakeDevice *a = device(2);
    // Started in all rows, so that an expected count of 0 shows that an address outside the list
    // is left alone.
    FakeDevice *b = device(3);
    UdpSearchThread &t = *m_thread;
    QSignalSpy nodes(&t, Node::of(&UdpSearchThread::signalGetNode));
    QSignalSpy shortNodes(&t, Short::of(&UdpSearchThread::signalGetNode));
    QSignalSpy finished(&t, &UdpSearchThread::searchFinish);

    // Taken before the cycle starts, as the lower bound for the time carried in the requests.
    const quint32 before = quint32(QDateTime::currentSecsSinceEpoch());
    QVERIFY(t.start_ex(addresses));
    QVERIFY(finished.wait(5000));
    QCOMPARE(a->count(0x6598), toFirst);
    QCOMPARE(b->count(0x6598), toSecond);
    // Inside a cycle an answer raises both overloads of signalGetNode, so two answers give 2 on
    // each spy. Outside a cycle the SearchNode overload stays quiet, as
    // findDeviceShortFormIsSilent() checks.
    QCOMPARE(nodes.count(), toFirst + toSecond);
    QCOMPARE(shortNodes.count(), toFirst + toSecond);
    for (const FakeDevice::Datagram &d : a->received() + b->received()) {
        QCOMPARE(d.data.size(), 36);
        QCOMPARE(d.localPort, quint16(7000));
        // The request carries its send time, in seconds, at byte offset 20. Both bounds are
        // inclusive because the whole exchange can fall within one second.
        const quint32 time = DeviceMessageCodec::readU32(d.data, 20);
        QVERIFY(time >= before && time <= quint32(QDateTime::currentSecsSinceEpoch()));
    }
    QStringList ips;
    for (const QList<QVariant> &args : qAsConst(nodes)) {
        const SearchNode n = args.at(0).value<SearchNode>();
        QCOMPARE(n.viaBroadcast, 0);
        ips << QString::fromLatin1(n.ip);
    }
    // Answers may arrive in any order, so both lists are sorted. Duplicates are kept, so an
    // address asked twice must appear twice.
    ips.sort();
    QStringList expected = addresses;
    expected.sort();
    QCOMPARE(ips, expected);
}

void TstUdpSearchThread::startExRefusedDuringCycle()
{
    FakeDevice *a = device(2);
    UdpSearchThread &t = *m_thread;
    // Longer waits keep the first cycle open while the second start and the round trip take place.
    t.setIdleWait(50, 80);
    QSignalSpy users(&t, &UdpSearchThread::siganleGetUserDefInfo);
    QSignalSpy finished(&t, &UdpSearchThread::searchFinish);
    QVERIFY(t.start_ex({"127.0.0.2"}));
    QVERIFY(!t.start_ex({"127.0.0.2"}));
    // After this round trip a search request sent by the refused call would have reached the
    // device too, so a count of 1 proves that the refusal sent nothing.
    roundTrip(t, users);
    QCOMPARE(a->count(0x6598), 1);
    t.stopSearch();
    // Compared without waiting: searchFinish must already have been emitted, once, when
    // stopSearch() returns.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!t.isSearching());
    // A stopped thread accepts a new cycle; an empty list is enough to show it.
    QVERIFY(t.start_ex({}));
}

void TstUdpSearchThread::requestsGoToPort7000_data()
{
    QTest::addColumn<Send>("send");
    QTest::addColumn<QByteArray>("expected");
    using C = DeviceMessageCodec;
    // Must equal the MAC of the device at .2: the expected bytes are built from this constant,
    // whereas the request is built from a->node.mac.
    const char *mac = "02:00:7F:00:00:02";
    QTest::newRow("device ID") << Send([](UdpSearchThread &t, const char *m) { t.changeDevID(m, "127.0.0.2", 9); })
                               << C::buildChangeDevID(mac, "127.0.0.2", 9);
    QTest::newRow("network parameters to the current address")
        << Send([](UdpSearchThread &t, const char *m) {
               t.changeNetParam("127.0.0.2", m, "10.1.1.9", "255.0.0.0", "10.1.1.1", "10.1.1.2");
           })
        << C::buildChangeNetParam(mac, "10.1.1.9", "255.0.0.0", "10.1.1.1", "10.1.1.2");
    // Captured by value below, because the stored lambda runs after this function has returned.
    UserDefInfo info;
    qstrncpy(info.name, "Lobby", sizeof info.name);
    QTest::newRow("user info") << Send([info](UdpSearchThread &t, const char *m) {
        t.changeUserDefInfo("127.0.0.2", QString::fromLatin1(m), info);
    }) << C::buildChangeUserDefInfo("127.0.0.2", mac, info);
    QTest::newRow("reboot") << Send([](UdpSearchThread &t, const char *m) { t.reboot(m, "127.0.0.2"); })
                            << C::buildReboot(mac);
    QTest::newRow("node type") << Send([](UdpSearchThread &t, const char *m) { t.changeNodeType(m, "127.0.0.2", 1); })
                               << C::buildChangeNodeType(mac, "127.0.0.2", 1);
}

void TstUdpSearchThread::requestsGoToPort7000()
{
    QFETCH(Send, send);
    QFETCH(QByteArray, expected);
    FakeDevice *a = device(2);
    send(*m_thread, a->node.mac);
    QTRY_COMPARE(a->received().size(), 1);
    const FakeDevice::Datagram d = a->received().first();
    QCOMPARE(d.localPort, quint16(7000));
    // The request must leave from the port the thread reports as its own, since devices reply to
    // the sender's port.
    QCOMPARE(d.senderPort, m_thread->localPort());
    QCOMPARE(d.data.toHex(), expected.toHex());
    QVERIFY(!m_thread->isSearching()); // single requests start no cycle
}

void TstUdpSearchThread::bindsToLocalAddress()
{
    FakeDevice *a = device(2);
    // init() has already built the thread, so the address has to be picked up after construction,
    // no later than the first request.
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("127.0.0.5");
    m_thread->selectDevice(a->node.mac, "127.0.0.2", 1);
    QTRY_COMPARE(a->received().size(), 1);
    QCOMPARE(a->received().first().sender, QHostAddress(QStringLiteral("127.0.0.5")));
}

void TstUdpSearchThread::replyFromUnaskedAddressIgnored_data()
{
    QTest::addColumn<quint32>("replyCode");
    QTest::newRow("0x6599 search") << 0x6599u;
    QTest::newRow("0x5003 user info") << 0x5003u;
    QTest::newRow("0x679B video input") << 0x679Bu;
    QTest::newRow("0x679D video output") << 0x679Du;
    QTest::newRow("0x67BB encoder stream") << 0x67BBu;
    QTest::newRow("0x7647 input state") << 0x7647u;
}

void TstUdpSearchThread::replyFromUnaskedAddressIgnored()
{
    QFETCH(quint32, replyCode);
    FakeDevice *asked = device(2);
    FakeDevice *other = device(9); // never asked anything
    UdpSearchThread &t = *m_thread;

    // The same kind of reply, marked 1 from the asked device, 2 from the other.
    auto reply = [replyCode](const FakeDevice &from, int mark) {
        ViAttrNode attr;
        qstrncpy(attr.ip, from.node.ip, sizeof attr.ip);
        attr.channel = mark;
        VencAttrNode venc;
        venc.width = mark;
        SearchNode n = from.node;
        n.devType = mark;
        UserDefInfo u;
        // The name is text, so the mark is stored as a digit: '0' + 2 gives '2'. The other kinds
        // carry it as an integer.
        u.name[0] = char('0' + mark);
        switch (replyCode) {
        case 0x6599: return FakeDevice::encodeSearchReply(n, true);
        case 0x5003: return FakeDevice::encodeUserDefInfoReply(from.node.ip, from.node.mac, u);
        case 0x679B: return FakeDevice::encodeViAttrReply(attr);
        case 0x679D: return FakeDevice::encodeVoAttrReply(attr);
        case 0x67BB: return FakeDevice::encodeVencAttrReply(venc);
        default: return FakeDevice::encodeInputStateReply(from.node.ip, from.node.mac, mark, 1);
        }
    };
    QSignalSpy shortNodes(&t, Short::of(&UdpSearchThread::signalGetNode));
    QSignalSpy users(&t, &UdpSearchThread::siganleGetUserDefInfo);
    QSignalSpy vi(&t, &UdpSearchThread::signalGetViAttr);
    QSignalSpy vo(&t, &UdpSearchThread::signalGetVoAttr);
    QSignalSpy venc(&t, &UdpSearchThread::signalGetVencAttr);
    QSignalSpy state(&t, &UdpSearchThread::signalViStateResp);
    // Picks the spy that belongs to the reply kind of this row. The last branch, like the default
    // cases in the switches, stands for 0x7647.
    QSignalSpy *spy = replyCode == 0x6599 ? &shortNodes
        : replyCode == 0x5003             ? &users
        : replyCode == 0x679B             ? &vi
        : replyCode == 0x679D             ? &vo
        : replyCode == 0x67BB             ? &venc
                                          : &state;

    // Silenced so that the device records the request without answering. Otherwise the 0x679B row
    // would count a real answer besides the hand-made one.
    asked->setSilent(0x679A); // the thread's socket exists and .2 was asked
    t.getViAttr(asked->node.mac, "127.0.0.2");
    QTRY_COMPARE(asked->received().size(), 1);
    const quint16 port = t.localPort();
    // The unasked device first, then the asked one, on the same path.
    QVERIFY(other->sendFromOwnAddress(reply(*other, 2), QHostAddress::LocalHost, port));
    QVERIFY(asked->sendFromOwnAddress(reply(*asked, 1), QHostAddress::LocalHost, port));
    QTRY_COMPARE(spy->count(), 1);
    const QList<QVariant> args = spy->first();
    // The mark tells the senders apart. Had the reply from .9, which was sent first, been let
    // through, the value would be 2.
    switch (replyCode) {
    case 0x6599: QCOMPARE(args.at(2).toInt(), 1); break;
    case 0x5003: QCOMPARE(args.at(2).value<UserDefInfo>().name[0], '1'); break;
    case 0x679B: QCOMPARE(args.at(0).value<ViAttrNode>().channel, 1); break;
    case 0x679D: QCOMPARE(args.at(0).value<VoAttrNode>().channel, 1); break;
    case 0x67BB:
        QCOMPARE(args.at(0).value<VencAttrNode>().width, 1);
        // The sender's address lets the receiver match the record to a row.
        QCOMPARE(QByteArray(args.at(0).value<VencAttrNode>().ip), QByteArray("127.0.0.2"));
        break;
    default: QCOMPARE(args.at(2).toInt(), 1); break;
    }
    // A second exchange with .2 flushes what is still on its way. In the 0x5003 row the spy under
    // test watches this same signal, so it ends at 2: the marked reply plus this answer. The other
    // rows stay at 1.
    QSignalSpy marker(&t, &UdpSearchThread::siganleGetUserDefInfo);
    t.getUserDefInfo(asked->node.mac, "127.0.0.2");
    QTRY_VERIFY(marker.count() >= 1);
    QCOMPARE(spy->count(), replyCode == 0x5003 ? 2 : 1);
}

void TstUdpSearchThread::findDeviceShortFormIsSilent()
{
    FakeDevice *a = device(2);
    a->longForm = false;
    UdpSearchThread &t = *m_thread;
    QSignalSpy nodes(&t, Node::of(&UdpSearchThread::signalGetNode));
    QSignalSpy shortNodes(&t, Short::of(&UdpSearchThread::signalGetNode));
    QSignalSpy users(&t, &UdpSearchThread::siganleGetUserDefInfo);
    t.findDevice("127.0.0.2");
    QTRY_COMPARE(a->count(0x6598), 1);
    // The short answer went out before this exchange, so once it completes the thread has handled
    // that answer and the zero counts are final.
    roundTrip(t, users);
    QCOMPARE(shortNodes.count(), 0);
    QCOMPARE(nodes.count(), 0);

    // The long form outside a cycle: the four-argument signal only.
    a->longForm = true;
    t.findDevice("127.0.0.2");
    QTRY_COMPARE(shortNodes.count(), 1);
    // Argument 0 is the IP and argument 3 the model; replyFromUnaskedAddressIgnored() reads the
    // device type from argument 2.
    QCOMPARE(shortNodes.first().at(0).toString(), QStringLiteral("127.0.0.2"));
    QCOMPARE(shortNodes.first().at(3).toInt(), a->node.devModel);
    QVERIFY(!t.isSearching());
    QCOMPARE(nodes.count(), 0);
}

void TstUdpSearchThread::burstArrivesWhole()
{
    // 1000 devices' replies in one burst, sent back to back before the
    // thread's socket is read at all: the receive buffer must hold them, and
    // the run loop must hand them on without one wait per node.
    FakeDevice *a = device(2);
    const QList<QByteArray> burst = FakeDevice::distinctSearchReplies(a->node, 1000);
    // A single search request is answered with the whole list in place of the usual one reply.
    a->setHandler(0x6598, [burst](const FakeDevice::Datagram &) { return burst; });
    UdpSearchThread &t = *m_thread;
    t.setIdleWait(50, 80);
    QSignalSpy nodes(&t, Node::of(&UdpSearchThread::signalGetNode));
    QVERIFY(t.start_ex({"127.0.0.2"}));
    QTRY_COMPARE_WITH_TIMEOUT(nodes.count(), 1000, 10000);
    // A count of 1000 could also come from repeated nodes; 1000 different MACs show that none was
    // lost and replaced by a repeat.
    QSet<QByteArray> macs;
    for (const QList<QVariant> &args : qAsConst(nodes))
        macs.insert(QByteArray(args.at(0).value<SearchNode>().mac));
    QCOMPARE(macs.size(), 1000);
    t.stopSearch();
    // Stopping must not deliver any node a second time.
    QCOMPARE(nodes.count(), 1000);
}

QTEST_GUILESS_MAIN(TstUdpSearchThread)
#include "tst_udpsearchthread.moc"
