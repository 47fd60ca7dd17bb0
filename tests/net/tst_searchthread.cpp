/*
 * Runs SearchThread against a FakeDevice and checks both ends: the datagrams the device received
 * and the signals the thread emitted for its replies. The veth peer is set up once for the whole
 * run, while init() and cleanup() give each test a new device and each test creates its own
 * thread. startSearch() begins a cycle, replies come back through signalGetNode and searchFinish
 * ends it; requests to one device, such as getUserDefInfo(), need no search. The traffic is
 * asynchronous, so tests wait for a count, and some use a later request as proof that earlier ones
 * have arrived.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QSet>
#include <QUdpSocket>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "net/devicemessagecodec.h"
#include "net/searchthread.h"
#include "net/selectednicip.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

// The multicast and broadcast search leaves loopback out, so the fake device
// sits in a second namespace behind a veth pair: tvA0 10.77.0.1 here, tvB0
// 10.77.0.2 there.
class TstSearchThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void searchFindsDevice_data();
    void searchFindsDevice();
    void secondStartRefused();
    void modeZeroSendsNothing();
    void finishAbout4sAfterLastReply();
    void configurationTravels_data();
    void configurationTravels();
    void repliesBetweenCycles_data();
    void repliesBetweenCycles();
    void perDeviceReplyFromOtherAddressIgnored();
    void burstArrivesWhole();
    void stopSearch();

private:
    std::unique_ptr<VethPeer> m_peer;
    std::unique_ptr<FakeDevice> m_device;
    std::unique_ptr<SearchThread> m_thread;
};

using Node = QOverload<const SearchNode &>;
using Short = QOverload<const QString &, const QString &, int, int>;

namespace {
// A failed QCOMPARE only returns from this helper, and the calling test goes on. Text fields are
// compared as byte arrays up to their terminating zero, so leftover bytes behind it do not count.
void compareNode(const SearchNode &got, const SearchNode &sent, int viaBroadcast)
{
    QCOMPARE(QByteArray(got.ip), QByteArray(sent.ip));
    QCOMPARE(QByteArray(got.mac), QByteArray(sent.mac));
    QCOMPARE(got.devType, sent.devType);
    QCOMPARE(got.devModel, sent.devModel);
    QCOMPARE(got.deviceId, sent.deviceId);
    QCOMPARE(got.linkSpeed, sent.linkSpeed);
    QCOMPARE(QByteArray(got.userName), QByteArray());
    QCOMPARE(QByteArray(got.userModel), QByteArray());
    QCOMPARE(QByteArray(got.boardVersion), QByteArray(sent.boardVersion));
    QCOMPARE(QByteArray(got.softVersion1), QByteArray(sent.softVersion1));
    QCOMPARE(QByteArray(got.softVersion2), QByteArray(sent.softVersion2));
    QCOMPARE(QByteArray(got.softVersion3), QByteArray(sent.softVersion3));
    QCOMPARE(QByteArray(got.netmask), QByteArray(sent.netmask));
    QCOMPARE(QByteArray(got.gateway), QByteArray(sent.gateway));
    QCOMPARE(QByteArray(got.extraText), QByteArray(sent.extraText));
    QCOMPARE(got.viaBroadcast, viaBroadcast);
    QCOMPARE(got.flag, sent.flag);
}
} // namespace

void TstSearchThread::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // QSignalSpy stores signal arguments as QVariant, so the type must be known to the meta-type
    // system under the name the signal uses.
    qRegisterMetaType<UserDefInfo>("UserDefInfo");
    m_peer.reset(new VethPeer);
    QString why;
    QVERIFY2(m_peer->start(&why), qPrintable(why));
    // The second address is for the other device in perDeviceReplyFromOtherAddressIgnored().
    QVERIFY2(m_peer->addPeerAddress(QStringLiteral("10.77.0.3/24"), &why), qPrintable(why));
}

void TstSearchThread::init()
{
    chooseLocalNic(QStringLiteral("10.77.0.1"));
    UIData::getInstance()->m_mcastVersion = 0;
    m_device.reset(new FakeDevice(m_peer->peerAddress()));
    QString why;
    QVERIFY2(m_peer->startDevice(*m_device, {}, &why), qPrintable(why));
}

// The thread goes first, so nothing is searching while the device is taken down.
void TstSearchThread::cleanup()
{
    m_thread.reset();
    m_device.reset();
    UIData::getInstance()->m_mcastVersion = 0;
}

// The port is the one the device receives the request on. viaBroadcast is both the expected field
// in the node and the expected number of short-form signals: 1 for broadcast, 0 for multicast.
void TstSearchThread::searchFindsDevice_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mcastVersion");
    QTest::addColumn<quint16>("port");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("viaBroadcast");
    QTest::newRow("multicast") << 1 << 0 << quint16(8803) << "239.1.0.0" << 0;
    QTest::newRow("multicast, mcast_version set") << 1 << 1 << quint16(8803) << "224.0.1.0" << 0;
    QTest::newRow("broadcast") << 2 << 0 << quint16(8805) << "255.255.255.255" << 1;
}

void TstSearchThread::searchFindsDevice()
{
    QFETCH(int, mode);
    QFETCH(int, mcastVersion);
    QFETCH(quint16, port);
    QFETCH(QString, destination);
    QFETCH(int, viaBroadcast);
    UIData::getInstance()->m_mcastVersion = mcastVersion;
    m_thread.reset(new SearchThread);
    SearchThread &t = *m_thread;
    // Small idle figures let the cycle end soon; finishAbout4sAfterLastReply() keeps the real
    // ones.
    t.setIdleWait(20, 10);
    // signalGetNode is overloaded: Node picks the form carrying a SearchNode, Short the one with
    // two strings and two ints. The spies are connected before the search starts, so no early
    // reply is missed.
    QSignalSpy nodes(&t, Node::of(&SearchThread::signalGetNode));
    QSignalSpy shortNodes(&t, Short::of(&SearchThread::signalGetNode));
    QSignalSpy finished(&t, &SearchThread::searchFinish);

    // The request carries its time in whole seconds at offset 20, so it must lie between the
    // second noted here and the one at the check.
    const quint32 before = quint32(QDateTime::currentSecsSinceEpoch());
    QVERIFY(t.startSearch(mode));
    QVERIFY(finished.wait(5000));
    QCOMPARE(m_device->count(0x6598), 1);
    const FakeDevice::Datagram request = m_device->received(0x6598).first();
    QCOMPARE(request.data.size(), 36);
    QCOMPARE(request.localPort, port);
    QCOMPARE(request.destination, QHostAddress(destination));
    QCOMPARE(request.sender, m_peer->localAddress());
    const quint32 time = DeviceMessageCodec::readU32(request.data, 20);
    QVERIFY(time >= before && time <= quint32(QDateTime::currentSecsSinceEpoch()));

    QCOMPARE(nodes.count(), 1);
    compareNode(nodes.first().at(0).value<SearchNode>(), m_device->node, viaBroadcast);
    // Only the broadcast socket reports long-form replies at once as well.
    QCOMPARE(shortNodes.count(), viaBroadcast);

    // Every later group request goes to the same group.
    if (mode == 1) {
        t.selectDevice(m_device->node.mac, m_device->node.ip, 1, 0);
        QTRY_COMPARE(m_device->count(0x67B2), 1);
        QCOMPARE(m_device->received(0x67B2).first().destination, QHostAddress(destination));
    }
}

void TstSearchThread::secondStartRefused()
{
    m_thread.reset(new SearchThread);
    SearchThread &t = *m_thread;
    // The idle wait is left at its real length, so the first search is still running when the next
    // two are refused. A refused start must send nothing, so the device sees one 0x6598 request in
    // all.
    QVERIFY(t.startSearch(1));
    QVERIFY(t.isSearching());
    QVERIFY(!t.startSearch(1));
    QVERIFY(!t.startSearch(2));
    // Same path as the search requests: once it arrives, they have too.
    t.selectDevice(m_device->node.mac, m_device->node.ip, 1, 0);
    QTRY_COMPARE(m_device->count(0x67B2), 1);
    QCOMPARE(m_device->count(0x6598), 1);
}

void TstSearchThread::modeZeroSendsNothing()
{
    m_thread.reset(new SearchThread);
    SearchThread &t = *m_thread;
    t.setIdleWait(10, 5);
    QSignalSpy finished(&t, &SearchThread::searchFinish);
    QVERIFY(t.startSearch(0));
    QVERIFY(finished.wait(5000));
    // Sent after the finished cycle as a marker: once it has arrived, a search request sent
    // earlier would have arrived too, so the zero below means something.
    t.selectDevice(m_device->node.mac, m_device->node.ip, 1, 0);
    QTRY_COMPARE(m_device->count(0x67B2), 1);
    QCOMPARE(m_device->count(0x6598), 0);
}

void TstSearchThread::finishAbout4sAfterLastReply()
{
    // The real figures: 81 waits of 50 ms that time out on an empty queue.
    m_thread.reset(new SearchThread);
    SearchThread &t = *m_thread;
    QElapsedTimer sinceReply;
    // Each reply restarts the timer, so it measures from the last one. With the test object as
    // context, the lambda runs in the test's thread.
    connect(&t, Node::of(&SearchThread::signalGetNode), this, [&sinceReply] { sinceReply.start(); });
    QSignalSpy finished(&t, &SearchThread::searchFinish);
    QVERIFY(t.startSearch(1));
    QVERIFY(finished.wait(10000));
    QVERIFY(sinceReply.isValid());
    const qint64 ms = sinceReply.elapsed();
    // 81 x 50 ms is 4050 ms; the lower limit allows a little less, the upper one leaves room for a
    // slow machine.
    QVERIFY2(ms >= 4000 && ms < 6500, qPrintable(QString::number(ms)));
    QVERIFY(!t.isSearching());
}

void TstSearchThread::configurationTravels_data()
{
    QTest::addColumn<int>("byBroadcast");
    QTest::addColumn<quint16>("port");
    QTest::addColumn<QString>("destination");
    QTest::newRow("to the group") << 0 << quint16(8803) << "239.1.0.0";
    QTest::newRow("by broadcast") << 1 << quint16(8805) << "255.255.255.255";
}

void TstSearchThread::configurationTravels()
{
    QFETCH(int, byBroadcast);
    QFETCH(quint16, port);
    QFETCH(QString, destination);
    m_thread.reset(new SearchThread);
    SearchThread &t = *m_thread;
    QSignalSpy users(&t, &SearchThread::siganleGetUserDefInfo);
    // Broadcast replies come to 8805 only once that socket exists.
    t.setIdleWait(10, 1);
    m_device->setSilent(0x6598);
    QSignalSpy finished(&t, &SearchThread::searchFinish);
    // Mode 3 sends two search requests and leaves both the 8803 and the 8805 socket ready for the
    // requests below.
    QVERIFY(t.startSearch(3));
    QTRY_COMPARE(m_device->count(0x6598), 2);
    QTRY_COMPARE(finished.count(), 1);
    // Both search requests are in by now, so none can arrive later and disturb the count of 3.
    m_device->clearReceived();

    t.changeDevID(m_device->node.mac, m_device->node.ip, 77, byBroadcast);
    t.changeNetParam(m_device->node.mac, "10.77.0.50", "255.255.255.0", "10.77.0.254", "10.77.0.9", byBroadcast);
    // Asked last: its answer shows that the two changes before it have reached the device, as they
    // take the same path.
    t.getUserDefInfo(m_device->node.mac, m_device->node.ip, byBroadcast);
    QTRY_COMPARE(users.count(), 1);
    QCOMPARE(users.first().at(0).toString(), QString::fromLatin1(m_device->node.ip));
    QCOMPARE(QByteArray(users.first().at(2).value<UserDefInfo>().name), QByteArray(m_device->userDefInfo.name));
    const QList<FakeDevice::Datagram> got = m_device->received();
    QCOMPARE(got.size(), 3);
    // The first is compared byte for byte with what the codec builds, the second only by its
    // length.
    QCOMPARE(got.at(0).data, DeviceMessageCodec::buildChangeDevID(m_device->node.mac, m_device->node.ip, 77));
    QCOMPARE(got.at(1).data.size(), 345);
    for (const FakeDevice::Datagram &d : got) {
        QCOMPARE(d.localPort, port);
        QCOMPARE(d.destination, QHostAddress(destination));
    }
    QCOMPARE(m_device->node.deviceId, 77);
}

void TstSearchThread::repliesBetweenCycles_data()
{
    QTest::addColumn<int>("nextMode");
    QTest::addColumn<QStringList>("expectedIps");
    // Mode 0 hands on what waited in the queue; a real search clears it first.
    QTest::newRow("mode 0 hands on the stray reply") << 0 << QStringList{"10.99.0.9"};
    QTest::newRow("multicast search discards it") << 1 << QStringList{"10.77.0.2"};
}

void TstSearchThread::repliesBetweenCycles()
{
    QFETCH(int, nextMode);
    QFETCH(QStringList, expectedIps);
    m_thread.reset(new SearchThread);
    SearchThread &t = *m_thread;
    t.setIdleWait(10, 3);
    // A silent device leaves the first cycle without nodes. resetHandler() lets it answer again,
    // which the multicast row needs to get the device's own address back.
    m_device->setSilent(0x6598);
    QSignalSpy finished(&t, &SearchThread::searchFinish);
    QVERIFY(t.startSearch(3));
    QTRY_COMPARE(m_device->count(0x6598), 2);
    QTRY_COMPARE(finished.count(), 1);
    m_device->resetHandler(0x6598);
    QSignalSpy nodes(&t, Node::of(&SearchThread::signalGetNode));
    QSignalSpy shortNodes(&t, Short::of(&SearchThread::signalGetNode));

    // Between cycles: one reply to the group socket, one to the broadcast one.
    SearchNode stray = m_device->node;
    // An address the device does not have tells the stray reply from a real one.
    qstrncpy(stray.ip, "10.99.0.9", sizeof stray.ip);
    const QByteArray reply = FakeDevice::encodeSearchReply(stray, true);
    QVERIFY(m_device->sendFromOwnAddress(reply, m_peer->localAddress(), 8803));
    QVERIFY(m_device->sendFromOwnAddress(reply, m_peer->localAddress(), 8805));
    // The broadcast one still reports the device at once, but queues nothing.
    QTRY_COMPARE(shortNodes.count(), 1);

    QVERIFY(t.startSearch(nextMode));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 5000);
    QStringList ips;
    for (const QList<QVariant> &args : qAsConst(nodes))
        ips << QString::fromLatin1(args.at(0).value<SearchNode>().ip);
    QCOMPARE(ips, expectedIps);
}

void TstSearchThread::perDeviceReplyFromOtherAddressIgnored()
{
    // A second device in the peer namespace that was never asked.
    FakeDevice other(QHostAddress(QStringLiteral("10.77.0.3")));
    FakeDevice::Options o;
    o.multicast = false;
    o.broadcast = false;
    QString why;
    QVERIFY2(m_peer->startDevice(other, o, &why), qPrintable(why));

    m_thread.reset(new SearchThread);
    SearchThread &t = *m_thread;
    QSignalSpy users(&t, &SearchThread::siganleGetUserDefInfo);
    QSignalSpy inputs(&t, &SearchThread::signalGetViAttr);
    ViAttrNode input;
    qstrncpy(input.ip, m_device->node.ip, sizeof input.ip);
    input.channel = 1;
    m_device->inputs << input;
    // The device records these requests but does not answer, so the test alone decides which reply
    // comes first.
    m_device->setSilent(0x5002);
    m_device->setSilent(0x679A);
    t.getUserDefInfo(m_device->node.mac, m_device->node.ip, 0);
    t.getViAttr(m_device->node.mac, m_device->node.ip, 0);
    QTRY_COMPARE(m_device->received().size(), 2);

    UserDefInfo forged;
    qstrncpy(forged.name, "forged", sizeof forged.name);
    // The forged replies carry the address of the device that was asked, so only the sender's
    // address gives them away. The name and channel 9 mark them for the checks.
    ViAttrNode forgedInput = input;
    forgedInput.channel = 9;
    const quint16 group = 8803;
    QVERIFY(other.sendFromOwnAddress(FakeDevice::encodeUserDefInfoReply(m_device->node.ip, m_device->node.mac, forged),
                                     m_peer->localAddress(), group));
    QVERIFY(other.sendFromOwnAddress(FakeDevice::encodeViAttrReply(forgedInput), m_peer->localAddress(), group));
    QVERIFY(m_device->sendFromOwnAddress(
        FakeDevice::encodeUserDefInfoReply(m_device->node.ip, m_device->node.mac, m_device->userDefInfo),
        m_peer->localAddress(), group));
    // Sent last and to the same port, so waiting for it covers the three before it. An accepted
    // forgery would have come first and shown up as an extra signal or as the wrong name or
    // channel.
    QVERIFY(m_device->sendFromOwnAddress(FakeDevice::encodeViAttrReply(input), m_peer->localAddress(), group));
    QTRY_COMPARE(inputs.count(), 1);
    QCOMPARE(users.count(), 1);
    QCOMPARE(QByteArray(users.first().at(2).value<UserDefInfo>().name), QByteArray(m_device->userDefInfo.name));
    QCOMPARE(inputs.first().at(0).value<ViAttrNode>().channel, 1);
}

void TstSearchThread::burstArrivesWhole()
{
    const QList<QByteArray> burst = FakeDevice::distinctSearchReplies(m_device->node, 1000);
    // The list is captured by value because the handler stays in m_device until cleanup(), longer
    // than this function's locals live.
    m_device->setHandler(0x6598, [burst](const FakeDevice::Datagram &) { return burst; });
    m_thread.reset(new SearchThread);
    SearchThread &t = *m_thread;
    QSignalSpy nodes(&t, Node::of(&SearchThread::signalGetNode));
    QVERIFY(t.startSearch(1));
    // One 50-ms wait per node would need 50 s.
    QTRY_COMPARE_WITH_TIMEOUT(nodes.count(), 1000, 10000);
    // 1000 signals could still hide a lost reply behind a repeated one; 1000 different MACs
    // cannot.
    QSet<QByteArray> macs;
    for (const QList<QVariant> &args : qAsConst(nodes))
        macs.insert(QByteArray(args.at(0).value<SearchNode>().mac));
    QCOMPARE(macs.size(), 1000);
    t.stopSearch();
    // Stopping must not deliver any node again.
    QCOMPARE(nodes.count(), 1000);
}

void TstSearchThread::stopSearch()
{
    m_thread.reset(new SearchThread);
    SearchThread &t = *m_thread;
    t.stopSearch(); // never started: returns at once
    QSignalSpy finished(&t, &SearchThread::searchFinish);
    QVERIFY(t.startSearch(1));
    t.stopSearch();
    QVERIFY(!t.isSearching());
    // A cycle that was stopped reports searchFinish as well, and only once.
    QTRY_COMPARE(finished.count(), 1);
    // A new cycle can start right away, and closes no socket it still needs.
    QVERIFY(t.startSearch(2));
    t.stopSearch();
    t.closeSocket();
}

QTEST_GUILESS_MAIN(TstSearchThread)
#include "tst_searchthread.moc"
