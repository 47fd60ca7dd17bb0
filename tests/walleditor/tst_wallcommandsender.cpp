/*
 * Lets WallCommandSender send through real sockets to receivers on loopback addresses and behind a
 * virtual pair of interfaces, and checks who gets which text. A command can take three paths: to
 * the wall by multicast or node by node, to the audio nodes, and to the peers through the
 * process-wide connection manager. The receivers are set up once and emptied before a test, while
 * commands at the peer are counted instead. flush() sends a marker down the three paths, so that a
 * test can also prove that nothing else was sent. RecordingWallSender adds what separate sockets
 * cannot show: the order of calls across the paths, which the tests of held commands and of the
 * scene push depend on.
 */
#include <algorithm>

#include <QtTest>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>

#include <cstring>
#include <functional>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "db/recordfield.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"
#include "walleditor/wallcommandsender.h"

using SQLiteDB::setField;

namespace {

const QString kPeer = QStringLiteral("127.0.0.3");
const QString kAudioA = QStringLiteral("127.0.0.21");
const QString kAudioB = QStringLiteral("127.0.0.22");
const QString kNodeA = QStringLiteral("127.0.0.23");
const QString kNodeB = QStringLiteral("127.0.0.24");
// No test hands this group to the sender. It has to stay equal to the one the sender uses by
// itself, or the receivers wait in vain.
const QHostAddress kGroup(QStringLiteral("239.1.0.1"));
// The SQL statements and expected texts below spell the 7 out, so changing this constant means
// changing them too.
constexpr int kWall = 7;

using Action = std::function<void(WallCommandSender &)>;

// Keys come out sorted, whatever the order in which they were put in or arrived.
QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Senders mirror through this same instance, so the host added in initTestCase() gets what they
// send without being told to them.
SyncTcpJsonDataProcManager *peers()
{
    return SyncTcpJsonDataProcManager::getInstance();
}

// An empty ip gives a record that belongs to the wall but has no address to send to.
SQLiteDB::WallNodeInfo wallNode(const QByteArray &ip)
{
    SQLiteDB::WallNodeInfo n;
    std::memset(&n, 0, sizeof n);
    n.wall_id = kWall;
    setField(n.ip, ip);
    return n;
}

// The tests put a record with an empty ip between two real ones, which shows that the sender skips
// it and still serves the node after it.
SQLiteDB::WallAudioNodeInfo audioNode(const QByteArray &ip)
{
    SQLiteDB::WallAudioNodeInfo n;
    std::memset(&n, 0, sizeof n);
    n.wall_id = kWall;
    setField(n.ip, ip);
    return n;
}

// b_server and stream_type stay 0 from the clearing. The expected "openwindow" therefore has
// "stream" 0 and "type" 0, and neither "ip" nor "port".
SourceInfo deviceSource()
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    s.dev_id = 12;
    setField(s.id, "src-1");
    s.type = 1;
    setField(s.media_url, "rtsp://10.0.0.5/main");
    setField(s.sub_media_url, "rtsp://10.0.0.5/sub");
    setField(s.m_multicast_ip, "239.9.9.9");
    return s;
}

// Source type, relay flag and both addresses are left at zero or empty, which is why the expected
// texts contain "ip":"" and "mcast_ip":"".
SQLiteDB::AudioStateInfo sceneAudio(int status)
{
    SQLiteDB::AudioStateInfo a;
    std::memset(&a, 0, sizeof a);
    a.wall_id = kWall;
    a.win_id = 3;
    a.volume = 60;
    a.scene_id = 4;
    a.status = status;
    setField(a.source_url, "rtsp://u");
    return a;
}

// In a layout of 1920 x 1080 on a wall of 3840 x 2160 the position 960, 540 doubles to 1920, 1080.
// The lower-case opaque black goes out as 0xff010101.
MarkInfo mark(const QByteArray &text)
{
    MarkInfo m;
    setField(m.text, text);
    m.left = 960;
    m.top = 540;
    m.width = 360;
    m.height = 100;
    m.font = 30;
    setField(m.fcolor, "#FF0000FF");
    setField(m.bcolor, "#ff000000");
    return m;
}

QList<QByteArray> texts(const FakeJsonDevice &device)
{
    return device.texts();
}

// Logs what each receiver is handed, in the order of the calls, and then
// sends it as the canvas's sender does.
class RecordingWallSender : public WallCommandSender
{
public:
    // Logged after the base call, because that call writes the "wallid" into the command it is
    // given. Logging first would miss it.
    void sendToWall(QJsonObject &command) override
    {
        WallCommandSender::sendToWall(command);
        log << "wall " + json(command);
    }
    void sendToAudioNodes(const QJsonObject &command) override
    {
        log << "audio " + json(command);
        WallCommandSender::sendToAudioNodes(command);
    }
    // Logged before the base call, so the "walltype" that the peers receive is not in the log. A
    // "wallid" shows up here when the command has been through sendToWall() before.
    void sendToPeers(QJsonObject &command) override
    {
        log << "peers " + json(command);
        WallCommandSender::sendToPeers(command);
    }
    // Lines have the form "receiver json", with a single space between the two; the tests split
    // them there.
    QList<QByteArray> log;
};

} // namespace

// Needed to use the type as a column of a test table. The macro has to stand outside the unnamed
// namespace, at global scope.
Q_DECLARE_METATYPE(Action)

class TstWallCommandSender : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the first and the last of these four once, and init() and cleanup() around
    // each test, which includes each row of a table.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openWindowGoesToTheGroupByTheChosenInterface_data();
    void openWindowGoesToTheGroupByTheChosenInterface();
    void batchSharesOneBoundSocket();
    void eachReceiverGetsItsForm_data();
    void eachReceiverGetsItsForm();
    void withoutMulticastEveryBoundNodeGetsIt();
    void unicastFollowsMultiNicSetting_data();
    void unicastFollowsMultiNicSetting();
    void switchVideoStoresTheStream();
    void heldCommandsFollowInOrder();
    void scenePushIsPacedInOrder();
    void scenePushOfAWallWithoutScenes();
    void scenePushTellsAFailedRead();

private:
    // Sends a marker to every receiver and waits until each has it; then
    // what arrived before it is all that was sent.
    void flush(WallCommandSender &sender);
    QList<QByteArray> peerTexts() const;

    // Shared by the tests from initTestCase() on, so that sockets are bound and the peer is
    // connected just once.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakeJsonDevice> m_group;
    std::unique_ptr<FakeJsonDevice> m_audioA;
    std::unique_ptr<FakeJsonDevice> m_audioB;
    std::unique_ptr<FakeManagementNode> m_node;
    // Number of commands the peer had received when the current test began; peerTexts() starts
    // reading there.
    int m_peerSeen = 0;
};

// Builds what the tests share. The order matters at the end: the fake node listens before the
// manager starts, so that the first attempt to connect finds it, and the tests begin once the
// connection stands.
void TstWallCommandSender::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    qRegisterMetaType<Action>();
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // A name of 200 bytes in three-byte characters, and a second scene.
    const QString longName = QString(66, QChar(0x754C)) + QStringLiteral("ab");
    // 66 characters of three bytes and two of one byte: 198 + 2 = 200. This is longer than both
    // limits tested below, 127 bytes for a saved scene and 63 in a scene push.
    QCOMPARE(longName.toUtf8().size(), 200);
    QVERIFY(m_db->exec("INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (4, 0, 7, 0, ?1)",
                       {longName}));

    // Takes the wall's place as long as no local communication address is set: the multicast then
    // follows the route to lo.
    m_group.reset(new FakeJsonDevice(kGroup, WallCmd::kWallGroupPort));
    QString why;
    QVERIFY2(m_group->startInGroup(QNetworkInterface::interfaceFromName(QStringLiteral("lo")), &why),
             qPrintable(why));
    m_audioA.reset(new FakeJsonDevice(QHostAddress(kAudioA), 6004));
    m_audioB.reset(new FakeJsonDevice(QHostAddress(kAudioB), 6004));
    QVERIFY(m_audioA->start());
    QVERIFY(m_audioB->start());
    m_node.reset(new FakeManagementNode);
    QVERIFY(m_node->listen(QHostAddress(kPeer)));
    peers()->addHost(kPeer);
    peers()->startWork(0);
    QTRY_COMPARE_WITH_TIMEOUT(m_node->connectionCount(), 1, 5000);
}

// The settings live in singletons and outlast a test. They are reset here, before a test, so that
// one that failed half-way leaves nothing behind for the next.
void TstWallCommandSender::init()
{
    UIData::getInstance()->m_vlanMode = 0;
    UIData::getInstance()->m_streamIp = QStringLiteral("10.0.0.99");
    GlobalData::getInstance()->m_localCommIp.clear();
    m_group->clear();
    m_audioA->clear();
    m_audioB->clear();
    // The node's list is not emptied; its length is remembered instead.
    m_peerSeen = m_node->commands(0).size();
}

// The end command goes out last on the one connection to the peer, so once it has arrived, so has
// whatever the test mirrored. The following init() counts it among the commands already seen.
void TstWallCommandSender::cleanup()
{
    // What a test mirrored without waiting for it must not land in the next.
    static int ends = 0;
    // The number grows with each test, so an end command from an earlier one cannot be taken for
    // this one.
    QJsonObject end{{"cmd", "end"}, {"n", ++ends}};
    peers()->sendWallCmd(end, 0, 1, QString());
    // The list is checked for being empty first, because last() must not be called on an empty
    // list.
    QTRY_VERIFY_WITH_TIMEOUT(!m_node->commands(0).isEmpty() && m_node->commands(0).last().value("n").toInt() == ends,
                             5000);
}

void TstWallCommandSender::cleanupTestCase()
{
    peers()->removeHostsExcept({});
    // Objects released with deleteLater() wait for an event loop, and none runs any more at this
    // point. Sending the events by hand lets them go while the node still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_node.reset();
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp.clear();
}

// The node returns parsed objects. Writing them out again gives sorted keys, so they can be
// compared with literal texts.
QList<QByteArray> TstWallCommandSender::peerTexts() const
{
    QList<QByteArray> out;
    const QList<QJsonObject> all = m_node->commands(0);
    for (int i = m_peerSeen; i < all.size(); ++i)
        out << json(all.at(i));
    return out;
}

// Expects a sender that multicasts to the group on lo and has both audio nodes in its list;
// otherwise the wait for one of the receivers runs out. The marker remains the last entry at the
// receivers, and callers that compare whole lists remove it.
void TstWallCommandSender::flush(WallCommandSender &sender)
{
    static int markers = 0;
    // A number of its own for each call, so that the marker of an earlier flush does not end the
    // wait.
    const int n = ++markers;
    QJsonObject marker{{"cmd", "marker"}, {"n", n}};
    // One object goes down the three paths in turn. It picks up a "wallid" on the way, which does
    // no harm, as the marker is recognised by "n".
    sender.sendToWall(marker);
    sender.sendToAudioNodes(marker);
    sender.sendToPeers(marker);
    const auto endsWithMarker = [n](const QList<FakeJsonDevice::Datagram> &received) {
        return !received.isEmpty() && received.last().object().value("n").toInt() == n;
    };
    QTRY_VERIFY(endsWithMarker(m_group->received()));
    QTRY_VERIFY(endsWithMarker(m_audioA->received()));
    QTRY_VERIFY(endsWithMarker(m_audioB->received()));
    QTRY_VERIFY_WITH_TIMEOUT(!peerTexts().isEmpty()
                                 && QJsonDocument::fromJson(peerTexts().last()).object().value("n").toInt() == n,
                             5000);
}

void TstWallCommandSender::openWindowGoesToTheGroupByTheChosenInterface_data()
{
    QTest::addColumn<int>("winType");
    QTest::newRow("opened by the operator: also mirrored") << 0;
    QTest::newRow("a stored window re-created: the wall only") << 1;
}

// The receiver sits at the far end of the virtual pair and the sender is given the near end's
// address. Two things are shown together: the datagram leaves by that interface, and whether it is
// mirrored depends on winType.
void TstWallCommandSender::openWindowGoesToTheGroupByTheChosenInterface()
{
    QFETCH(int, winType);
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    // Within this function the name hides the helper wallNode().
    FakeJsonDevice wallNode(kGroup, WallCmd::kWallGroupPort);
    bool started = false;
    // The socket has to be created inside the peer's namespace, since it stays in the one it was
    // created in. The call and the start can fail separately, so "started" carries the second
    // result out of the lambda.
    QVERIFY2(peer.runInPeer(
                 [&] { started = wallNode.startInGroup(QNetworkInterface::interfaceFromName(peer.peerInterface()), &why); },
                 &why),
             qPrintable(why));
    QVERIFY2(started, qPrintable(why));
    // The namespace routes groups to lo; only the interface the sender names
    // takes the datagram to the veth pair.
    GlobalData::getInstance()->m_localCommIp = peer.localAddress().toString();

    WallCommandSender sender;
    sender.setWallId(kWall);
    sender.setProtocol(1);
    sender.sendOpenWindow(5, QRect(0, 0, 1920, 1080), deviceSource(), 2, winType);
    sender.sendClearWindows(); // a later command on every path
    // Both commands go to the wall whatever winType is, so the count is 2 in both rows.
    QTRY_COMPARE(wallNode.count(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!peerTexts().isEmpty() && peerTexts().last().contains("clearwindows"), 5000);

    const FakeJsonDevice::Datagram open = wallNode.received().at(0);
    // The source address shows that the socket was bound to the chosen interface, not merely that
    // the datagram found its way.
    QCOMPARE(open.sender, peer.localAddress());
    QCOMPARE(open.data,
             QByteArray(R"({"cmd":"openwindow","devid":12,"height":1080,"id":5,"level":2,"mcast_ip":"239.9.9.9",)"
                        R"("mcast_port":1000,"protocol":1,"scast_ip":"239.9.9.9","scast_port":2000,)"
                        R"("source_id":"src-1","source_type":1,"stream":0,"suburl":"rtsp://10.0.0.5/sub","type":0,)"
                        R"("url":"rtsp://10.0.0.5/main","wallid":7,"width":1920,"wintype":)"
                        + QByteArray::number(winType) + R"(,"x":0,"y":0})"));
    QCOMPARE(wallNode.commands().at(1), QStringLiteral("clearwindows"));
    // Nothing reached the group on lo, so the datagrams were not sent twice.
    QCOMPARE(m_group->count(), 0);

    const QList<QByteArray> mirrored = peerTexts();
    if (winType == 0) {
        QCOMPARE(mirrored.size(), 2);
        const QJsonObject o = QJsonDocument::fromJson(mirrored.at(0)).object();
        QCOMPARE(o.value("cmd").toString(), QStringLiteral("openwindow"));
        QCOMPARE(o.value("wallid").toInt(), 7);
        QCOMPARE(o.value("walltype").toInt(), 1);
        QCOMPARE(o.value("mcast_port").toInt(), 1000);
        // The relay flag goes with it, as with "openaudio".
        QCOMPARE(o.value("b_server").toInt(-1), 0);
    } else {
        // "clearwindows" was sent second but is the first and only command mirrored. The
        // "openwindow" before it would have arrived by now, so it was never sent to the peers.
        QCOMPARE(mirrored, QList<QByteArray>{R"({"cmd":"clearwindows","wallid":7,"walltype":1})"});
    }
}

// The sender's port identifies the socket: datagrams from one socket share a port. The three
// commands sent within the outer batch must therefore agree, although an inner batch begins and
// ends between them.
void TstWallCommandSender::batchSharesOneBoundSocket()
{
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    FakeJsonDevice wallNode(kGroup, WallCmd::kWallGroupPort);
    bool started = false;
    QVERIFY2(peer.runInPeer(
                 [&] { started = wallNode.startInGroup(QNetworkInterface::interfaceFromName(peer.peerInterface()), &why); },
                 &why),
             qPrintable(why));
    QVERIFY2(started, qPrintable(why));
    GlobalData::getInstance()->m_localCommIp = peer.localAddress().toString();

    // Held by pointer so that it can be destroyed before the batch at the end of this test.
    auto sender = std::make_unique<WallCommandSender>();
    sender->setWallId(kWall);
    {
        const WallCommandSender::Batch outer(sender.get());
        sender->sendCheck({});
        {
            const WallCommandSender::Batch inner(sender.get());
            sender->sendOpenWindow(1, QRect(0, 0, 960, 540), deviceSource(), 0, WallCmd::kWinTypeRestore);
        }
        // Still the outer batch's socket after the inner one ends.
        sender->sendOpenWindow(2, QRect(960, 0, 960, 540), deviceSource(), 1, WallCmd::kWinTypeRestore);
    }
    // Sent after the batch has ended. Its port is not compared below, because a fresh socket may
    // be given any free port.
    sender->sendTop(2);
    QTRY_COMPARE(wallNode.count(), 4);
    const QList<FakeJsonDevice::Datagram> got = wallNode.received();
    QCOMPARE(wallNode.commands(), (QStringList{"check", "openwindow", "openwindow", "top"}));
    QCOMPARE(got.at(1).object().value("id").toInt(), 1);
    QCOMPARE(got.at(2).object().value("id").toInt(), 2);
    // Bound like any single send: out of the chosen interface, from its address.
    for (const FakeJsonDevice::Datagram &d : got)
        QCOMPARE(d.sender, peer.localAddress());
    QCOMPARE(got.at(1).senderPort, got.at(0).senderPort);
    QCOMPARE(got.at(2).senderPort, got.at(0).senderPort);
    QCOMPARE(m_group->count(), 0);

    // A batch may outlive its sender.
    auto late = std::make_unique<WallCommandSender::Batch>(sender.get());
    sender->sendTop(1);
    // The sender goes first and the batch second, so the end of a batch must not reach for a
    // sender that no longer exists. The fifth datagram shows that the command sent in between
    // still went out.
    sender.reset();
    late.reset();
    QTRY_COMPARE(wallNode.count(), 5);
}

// A row holds a call and the texts expected at the wall, at both audio nodes and at the peers; an
// empty list means that nothing may arrive there. The wall's texts carry "wallid" and those of the
// peers "wallid" and "walltype".
void TstWallCommandSender::eachReceiverGetsItsForm_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QList<QByteArray>>("wall");
    QTest::addColumn<QList<QByteArray>>("audio");
    QTest::addColumn<QList<QByteArray>>("mirrored");
    using L = QList<QByteArray>;

    // One call gives three forms: "type" 1 for the wall, 2 for the audio nodes and none for the
    // peers.
    QTest::newRow("callscene") << Action([](WallCommandSender &s) { s.sendCallScene(4); })
                               << L{R"({"cmd":"callscene","id":4,"type":1,"wallid":7})"}
                               << L{R"({"cmd":"callscene","id":4,"type":2})"}
                               << L{R"({"cmd":"callscene","id":4,"wallid":7,"walltype":1})"};
    QTest::newRow("deletescene") << Action([](WallCommandSender &s) { s.sendDeleteScene(4); })
                                 << L{R"({"cmd":"deletescene","id":4,"type":1,"wallid":7})"}
                                 << L{R"({"cmd":"deletescene","id":4,"type":2})"}
                                 << L{R"({"cmd":"deletescene","id":4,"wallid":7,"walltype":1})"};
    // 127 bytes at most, cut before the character that would not fit whole.
    const QByteArray name = QString(42, QChar(0x754C)).toUtf8();
    // 42 characters of three bytes take 126 bytes. A 43rd would end at 129, so the last of the 127
    // bytes stays unused.
    QTest::newRow("savescene with a 200-byte name")
        << Action([](WallCommandSender &s) { s.sendSaveScene(7, 4); })
        << L{R"({"cmd":"savescene","id":4,"name":")" + name + R"(","type":1,"wallid":7})"}
        << L{R"({"cmd":"savescene","id":4,"type":2})"}
        << L{R"({"cmd":"savescene","id":4,"name":")" + name + R"(","wallid":7,"walltype":1})"};
    // No scene 99 exists. The name is then empty but the key remains, as the codec drops it just
    // for a null name.
    QTest::newRow("savescene of a scene not stored: empty name")
        << Action([](WallCommandSender &s) { s.sendSaveScene(7, 99); })
        << L{R"({"cmd":"savescene","id":99,"name":"","type":1,"wallid":7})"} << L{R"({"cmd":"savescene","id":99,"type":2})"}
        << L{R"({"cmd":"savescene","id":99,"name":"","wallid":7,"walltype":1})"};
    QTest::newRow("clearscenes: not mirrored") << Action([](WallCommandSender &s) { s.sendClearScenes(); })
                                               << L{R"({"cmd":"clearscenes","type":0,"wallid":7})"}
                                               << L{R"({"cmd":"clearscenes","type":2})"} << L{};
    // Two similar keys stand side by side: "wall_id" belongs to the command itself, "wallid" was
    // added on the way to the wall. The audio nodes get the command with that addition.
    QTest::newRow("syncscene: the audio nodes see the wall id too")
        << Action([](WallCommandSender &s) { s.sendSyncScene(7, 4, "早"); })
        << L{R"({"cmd":"syncscene","id":4,"name":"早","wall_id":7,"wallid":7})"}
        << L{R"({"cmd":"syncscene","id":4,"name":"早","wall_id":7,"wallid":7})"}
        << L{R"({"cmd":"syncscene","id":4,"name":"早","wall_id":7,"wallid":7,"walltype":1})"};
    // The wall gets nothing, the audio nodes are told to drop the scene's sound, and the peers get
    // the full record with its status, so that they can store it.
    QTest::newRow("syncsceneaudio, status 0")
        << Action([](WallCommandSender &s) { s.sendSyncSceneAudio(sceneAudio(0)); }) << L{}
        << L{R"({"cmd":"deletescene","sceneid":4,"type":2})"}
        << L{R"({"b_server":0,"cmd":"syncsceneaudio","id":3,"ip":"","mcast_ip":"","mcast_port":3000,"protocol":0,)"
             R"("sceneid":4,"status":0,"type":0,"url":"rtsp://u","vol":60,"wallid":7,"walltype":1})"};
    QTest::newRow("syncsceneaudio, status 1")
        << Action([](WallCommandSender &s) { s.sendSyncSceneAudio(sceneAudio(1)); }) << L{}
        << L{R"({"b_server":0,"cmd":"syncsceneaudio","id":3,"ip":"","mcast_ip":"","mcast_port":3000,"protocol":0,)"
             R"("sceneid":4,"source_type":0,"type":0,"url":"rtsp://u","vol":60})"}
        << L{R"({"b_server":0,"cmd":"syncsceneaudio","id":3,"ip":"","mcast_ip":"","mcast_port":3000,"protocol":0,)"
             R"("sceneid":4,"status":1,"type":0,"url":"rtsp://u","vol":60,"wallid":7,"walltype":1})"};
    QTest::newRow("closeaudio") << Action([](WallCommandSender &s) { s.sendCloseAudio("rtsp://u", 3); }) << L{}
                                << L{R"({"cmd":"closeaudio","id":3,"url":"rtsp://u"})"}
                                << L{R"({"cmd":"closeaudio","id":3,"url":"rtsp://u","wallid":7,"walltype":1})"};
    // An id of 0 and an empty URL are sent like other values.
    QTest::newRow("adjustaudio") << Action([](WallCommandSender &s) { s.sendAdjustAudio(40, QString(), 0, 0); })
                                 << L{} << L{R"({"cmd":"adjustaudio","id":0,"type":0,"url":"","vol":40})"}
                                 << L{R"({"cmd":"adjustaudio","id":0,"type":0,"url":"","vol":40,"wallid":7,"walltype":1})"};
    QTest::newRow("top: never mirrored") << Action([](WallCommandSender &s) { s.sendTop(5); })
                                         << L{R"({"cmd":"top","id":5,"wallid":7})"} << L{} << L{};
    QTest::newRow("updatewinlevel: peers only")
        << Action([](WallCommandSender &s) { s.sendUpdateWinLevel(false, {{6, 1}, {5, 2}}); }) << L{} << L{}
        << L{R"({"cmd":"updatewinlevel","list":[{"id":6,"level":1},{"id":5,"level":2}],"raise":0,"wallid":7,"walltype":1})"};
    QTest::newRow("check: the wall only") << Action([](WallCommandSender &s) { s.sendCheck({}); })
                                          << L{R"({"cmd":"check","wallid":7})"} << L{} << L{};
    // 960 * 3840 / 1920 = 1920 and 540 * 2160 / 1080 = 1080; the sizes are set in the test
    // function. Width and height stay as stored.
    QTest::newRow("setosdlabel: scaled to the wall, never mirrored")
        << Action([](WallCommandSender &s) { QVERIFY(s.sendSetOsdLabel({mark("大厅")})); })
        << L{R"({"cmd":"setosdlabel","data":[{"bcolor":"0xff010101","fcolor":"0xFF0000FF","fontsize":30,)"
             R"("height":100,"id":0,"status":1,"text":"大厅","type":0,"width":360,"x":1920,"y":1080}],"wallid":7})"}
        << L{} << L{};
    // The call returns false and sends no empty list.
    QTest::newRow("setosdlabel without marks: nothing")
        << Action([](WallCommandSender &s) { QVERIFY(!s.sendSetOsdLabel({})); }) << L{} << L{} << L{};
    QTest::newRow("clearosdlabel") << Action([](WallCommandSender &s) { s.sendClearOsdLabel(); })
                                   << L{R"({"cmd":"clearosdlabel","type":0,"wallid":7})"} << L{} << L{};
}

// The same sender settings serve all rows, though the wall and grid sizes matter just for the
// labels. flush() then fixes the point up to which the received lists are complete.
void TstWallCommandSender::eachReceiverGetsItsForm()
{
    QFETCH(Action, action);
    QFETCH(QList<QByteArray>, wall);
    QFETCH(QList<QByteArray>, audio);
    QFETCH(QList<QByteArray>, mirrored);
    WallCommandSender sender;
    sender.setWallId(kWall);
    sender.setWallSize(3840, 2160);
    sender.setGridTotalSize(1920, 1080);
    // The record without an address stands in the middle, so that giving up at it would leave the
    // second node without its commands.
    sender.setAudioNodeList({audioNode(kAudioA.toLatin1()), audioNode(""), audioNode(kAudioB.toLatin1())});
    action(sender);
    // A QVERIFY inside an action leaves just that lambda. Without this check the test would go on
    // after the failure and report more of them.
    if (QTest::currentTestFailed())
        return;
    flush(sender);
    QList<QByteArray> got = texts(*m_group);
    // Drops the marker from flush(), which is the last entry at each receiver.
    got.removeLast();
    QCOMPARE(got, wall);
    got = texts(*m_audioA);
    got.removeLast();
    QCOMPARE(got, audio);
    got = texts(*m_audioB);
    got.removeLast();
    QCOMPARE(got, audio);
    got = peerTexts();
    got.removeLast();
    QCOMPARE(got, mirrored);
}

// With multicast off, the commands go to the address of each wall node. These copies have no
// "wallid", unlike those sent to the group.
void TstWallCommandSender::withoutMulticastEveryBoundNodeGetsIt()
{
    FakeJsonDevice nodeA(QHostAddress(kNodeA), 6004);
    FakeJsonDevice nodeB(QHostAddress(kNodeB), 6004);
    QVERIFY(nodeA.start());
    QVERIFY(nodeB.start());
    WallCommandSender sender;
    sender.setWallId(kWall);
    sender.setMulticastSend(false);
    // A cell without a node has no address.
    sender.setWallNodeList({wallNode(kNodeA.toLatin1()), wallNode(""), wallNode(kNodeB.toLatin1())});
    sender.sendChangeWindow(5, QRect(10, 20, 300, 400));
    sender.sendTop(5);
    const QList<QByteArray> expected{R"({"cmd":"changewindow","height":400,"id":5,"width":300,"x":10,"y":20})",
                                     R"({"cmd":"top","id":5})"};
    QTRY_COMPARE(nodeA.texts(), expected);
    QTRY_COMPARE(nodeB.texts(), expected);
    QTRY_VERIFY_WITH_TIMEOUT(!peerTexts().isEmpty(), 5000);
    // The peers still learn the wall.
    QCOMPARE(peerTexts(), QList<QByteArray>{R"({"cmd":"changewindow","height":400,"id":5,"wallid":7,"walltype":1,)"
                                             R"("width":300,"x":10,"y":20})"});
    QCOMPARE(m_group->count(), 0);
}

void TstWallCommandSender::unicastFollowsMultiNicSetting_data()
{
    QTest::addColumn<int>("vlanMode");
    QTest::addColumn<QString>("source");
    QTest::newRow("off: the route's address") << 0 << "10.77.0.1";
    QTest::newRow("on: the local communication address") << 1 << "10.77.0.3";
}

// m_localCommIp is set in both rows, so the difference in the source address comes from m_vlanMode
// alone.
void TstWallCommandSender::unicastFollowsMultiNicSetting()
{
    QFETCH(int, vlanMode);
    QFETCH(QString, source);
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    QVERIFY2(peer.ip({"addr", "add", "10.77.0.3/24", "brd", "+", "dev", peer.localInterface()}, false, &why),
             qPrintable(why));
    FakeJsonDevice node(peer.peerAddress(), 6004);
    bool started = false;
    QVERIFY2(peer.runInPeer([&] { started = node.start(&why); }, &why), qPrintable(why));
    QVERIFY2(started, qPrintable(why));
    UIData::getInstance()->m_vlanMode = vlanMode;
    GlobalData::getInstance()->m_localCommIp = QStringLiteral("10.77.0.3");

    WallCommandSender sender;
    sender.setWallId(kWall);
    sender.setAudioNodeList({audioNode(peer.peerAddress().toString().toLatin1())});
    sender.sendCloseAudio(QStringLiteral("rtsp://u"), 3);
    QTRY_COMPARE(node.count(), 1);
    // The source address is read at the receiver, where it shows what really went over the wire.
    QCOMPARE(node.received().at(0).sender.toString(), source);
}

// Switching the stream both sends a command and writes stream_type to the database.
void TstWallCommandSender::switchVideoStoresTheStream()
{
    // Window ids are unique within a wall, not across walls. The second row has the same id in
    // wall 8 and must keep its 0, which shows that the update looks at the wall as well.
    QVERIFY(m_db->exec("INSERT INTO dp_wall_window (id, wall_id, user_id, stream_type) VALUES (5, 7, 0, 0), "
                       "(5, 8, 0, 0)"));
    WallCommandSender sender;
    sender.setWallId(kWall);
    sender.setAudioNodeList({audioNode(kAudioA.toLatin1()), audioNode(kAudioB.toLatin1())});
    sender.sendSwitchVideo(5, 1);
    flush(sender);
    // The first text is the command; the marker from flush() follows it.
    QCOMPARE(m_group->texts().first(), QByteArray(R"({"cmd":"switchvideo","id":5,"stream":1,"wallid":7})"));
    QCOMPARE(peerTexts().first(), QByteArray(R"({"cmd":"switchvideo","id":5,"stream":1,"wallid":7,"walltype":1})"));
    QCOMPARE(m_db->rows("SELECT wall_id, stream_type FROM dp_wall_window WHERE id = 5 ORDER BY wall_id"),
             (QList<QStringList>{{"7", "1"}, {"8", "0"}}));
    // The next test inserts the same window again, so the row has to go.
    QVERIFY(m_db->exec("DELETE FROM dp_wall_window"));
}

// Commands given during a hold are queued and go out when the event loop turns, in the order in
// which they were given. The second part shows what sends the queue early, the third what happens
// to it when the sender is destroyed.
void TstWallCommandSender::heldCommandsFollowInOrder()
{
    QVERIFY(m_db->exec("INSERT INTO dp_wall_window (id, wall_id, user_id, stream_type) VALUES (5, 7, 0, 0)"));
    auto sender = std::make_unique<RecordingWallSender>();
    sender->setWallId(kWall);
    sender->setAudioNodeList({audioNode(kAudioA.toLatin1()), audioNode(kAudioB.toLatin1())});
    {
        const WallCommandSender::Hold hold(sender.get());
        sender->sendCheck({});
        sender->sendOpenWindow(1, QRect(0, 0, 960, 540), deviceSource(), 0, WallCmd::kWinTypeRestore);
    }
    // Given after the hold, before the event loop turned: waits behind.
    sender->sendCloseAudio(QStringLiteral("rtsp://a"), 1);
    QVERIFY(sender->log.isEmpty());
    QVERIFY(sender->holdsCommands());
    // One turn of the event loop is enough to empty the queue.
    QCoreApplication::processEvents();
    QVERIFY(!sender->holdsCommands());
    QStringList order;
    // Reduces a log line to the receiver and the name of the command; the first space separates
    // the receiver from the JSON.
    for (const QByteArray &line : qAsConst(sender->log))
        order << QString::fromUtf8(line.left(line.indexOf(' '))) + ' '
                     + QJsonDocument::fromJson(line.mid(line.indexOf(' ') + 1)).object().value("cmd").toString();
    QCOMPARE(order, (QStringList{"wall check", "wall openwindow", "audio closeaudio", "peers closeaudio"}));
    flush(*sender);
    QCOMPARE(m_group->commands(), (QStringList{"check", "openwindow", "marker"}));
    // Both commands held for the wall left through one socket, as they would in a batch.
    QCOMPARE(m_group->received().at(1).senderPort, m_group->received().at(0).senderPort);

    // What stores as it sends, and a change of the wall, send what is held first.
    sender->log.clear();
    {
        const WallCommandSender::Hold hold(sender.get());
        sender->sendTop(1);
        // Sends the waiting "top" first and then itself at once. Queued behind it, the database
        // would already hold a stream that the wall had not been told about.
        sender->sendSwitchVideo(5, 1);
        sender->sendBottom(1);
        // "bottom" must go out before the id changes, or it would reach the wall with "wallid" 8.
        // The log below has 7, and it is read without the event loop having run.
        sender->setWallId(kWall + 1);
    }
    QCOMPARE(sender->log, (QList<QByteArray>{R"(wall {"cmd":"top","id":1,"wallid":7})",
                                             R"(wall {"cmd":"switchvideo","id":5,"stream":1,"wallid":7})",
                                             R"(peers {"cmd":"switchvideo","id":5,"stream":1,"wallid":7})",
                                             R"(wall {"cmd":"bottom","id":1,"wallid":7})"}));
    QCOMPARE(m_db->value("SELECT stream_type FROM dp_wall_window WHERE id = 5"), QString("1"));

    // A sender that goes sends what it held.
    {
        // The sender now belongs to wall 8, hence the "wallid" expected below.
        const WallCommandSender::Hold hold(sender.get());
        sender->sendTop(3);
    }
    // The log goes away together with the sender, so the proof has to come from the receiver.
    sender.reset();
    QTRY_VERIFY(m_group->texts().contains(QByteArray(R"({"cmd":"top","id":3,"wallid":8})")));
    QVERIFY(m_db->exec("DELETE FROM dp_wall_window"));
}

// Pushes the scenes of wall 7 and checks three things: the order of the commands across the
// receivers, the gap between the steps, and that the caller's event loop runs in between.
void TstWallCommandSender::scenePushIsPacedInOrder()
{
    // Two scenes, two windows and two audio states belong to wall 7 and make the 6 steps of the
    // progress. Scene 9 and window 12 belong to wall 8 and must not appear. Window 11 is inserted
    // before window 10, so the expected order cannot come from the order of insertion.
    QVERIFY(m_db->exec(
        "INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (2, 0, 7, 1, '晚'), (9, 0, 8, 0, 'x');"
        "INSERT INTO dp_wall_scene_window (id, wall_id, user_id, left, level, scene_id) VALUES "
        "  (11, 7, 0, 100, 2, 4), (10, 7, 0, 0, 1, 4), (12, 8, 0, 0, 1, 9);"
        "INSERT INTO dp_wall_scene_audiostate (wall_id, win_id, volume, status, source_url, scene_id) VALUES "
        "  (7, 10, 50, 1, 'rtsp://a', 4), (7, -1, 30, 0, '', 2);"));
    RecordingWallSender sender;
    sender.setWallId(kWall);
    sender.setAudioNodeList({audioNode(kAudioA.toLatin1()), audioNode(kAudioB.toLatin1())});
    QList<qint64> at;
    QElapsedTimer clock;
    clock.start();
    // Progress is written to the same log as the commands, which shows that it is reported after
    // the commands of its step.
    connect(&sender, &WallCommandSender::signalScenePushProgress, this,
            [&](int sent, int total) {
                at << clock.nsecsElapsed();
                sender.log << "progress " + QByteArray::number(sent) + "/" + QByteArray::number(total);
            });
    QSignalSpy finished(&sender, &WallCommandSender::signalScenePushFinished);
    connect(&sender, &WallCommandSender::signalScenePushFinished, this, [&] { at << clock.nsecsElapsed(); });

    QVERIFY(sender.pushAllScenes());
    // The call returns after the first step; the rest runs from the event loop.
    QVERIFY(sender.isPushingScenes());
    // A second push is refused while one is running and leaves the first undisturbed.
    QVERIFY(!sender.pushAllScenes());
    // Runs at the next turn of the event loop. Its line lands between steps 1 and 2, which proves
    // that the push does not block its caller.
    QTimer::singleShot(0, this, [&] { sender.log << "event loop"; });
    QVERIFY(finished.wait(5000));
    QVERIFY(!sender.isPushingScenes());
    QCOMPARE(finished.first(), QList<QVariant>{true});

    // Scene lists hold names of at most 63 bytes.
    const QByteArray longName = QString(21, QChar(0x754C)).toUtf8();
    // Builds the text for one window of scene 4. Columns that the INSERT leaves out come back as 0
    // or as an empty text.
    const auto video = [](int id, int left, int level) {
        return "{\"b_server\":0,\"cmd\":\"syncscenevideo\",\"devid\":0,\"height\":0,\"id\":" + QByteArray::number(id)
            + ",\"ip\":\"\",\"level\":" + QByteArray::number(level)
            + ",\"mcast_ip\":\"\",\"mcast_port\":1000,\"protocol\":0,\"scast_ip\":\"\",\"scast_port\":2000,"
              "\"sceneid\":4,\"source_type\":0,\"stream\":0,\"suburl\":\"\",\"type\":0,\"url\":\"\",\"wallid\":7,"
              "\"width\":0,\"x\":"
            + QByteArray::number(left) + ",\"y\":0}";
    };
    // The old scenes are cleared first, then each scene is followed by its windows and its sound.
    // Scene 4 comes before scene 2 because "sort" decides, not the id. The audio state with win_id
    // -1 has no "id" in the peers' text, and as its status is 0 the audio nodes get a
    // "deletescene".
    const QList<QByteArray> expected{
        R"(peers {"cmd":"clearscenes"})",
        R"(wall {"cmd":"clearscenes","type":0,"wallid":7})",
        R"(audio {"cmd":"clearscenes","type":2})",
        R"(wall {"cmd":"syncscene","id":4,"name":")" + longName + R"(","wall_id":7,"wallid":7})",
        R"(audio {"cmd":"syncscene","id":4,"name":")" + longName + R"(","wall_id":7,"wallid":7})",
        R"(peers {"cmd":"syncscene","id":4,"name":")" + longName + R"(","wall_id":7,"wallid":7})",
        "progress 1/6",
        "event loop",
        "wall " + video(10, 0, 1),
        "peers " + video(10, 0, 1),
        "progress 2/6",
        "wall " + video(11, 100, 2),
        "peers " + video(11, 100, 2),
        "progress 3/6",
        R"(audio {"b_server":0,"cmd":"syncsceneaudio","id":10,"ip":"","mcast_ip":"","mcast_port":3000,)"
        R"("protocol":0,"sceneid":4,"source_type":0,"type":0,"url":"rtsp://a","vol":50})",
        R"(peers {"b_server":0,"cmd":"syncsceneaudio","id":10,"ip":"","mcast_ip":"","mcast_port":3000,)"
        R"("protocol":0,"sceneid":4,"status":1,"type":0,"url":"rtsp://a","vol":50})",
        "progress 4/6",
        R"(wall {"cmd":"syncscene","id":2,"name":"晚","wall_id":7,"wallid":7})",
        R"(audio {"cmd":"syncscene","id":2,"name":"晚","wall_id":7,"wallid":7})",
        R"(peers {"cmd":"syncscene","id":2,"name":"晚","wall_id":7,"wallid":7})",
        "progress 5/6",
        R"(audio {"cmd":"deletescene","sceneid":2,"type":2})",
        R"(peers {"b_server":0,"cmd":"syncsceneaudio","ip":"","mcast_ip":"","mcast_port":3000,"protocol":0,"sceneid":2,)"
        R"("status":0,"type":0,"url":"","vol":30})",
        "progress 6/6",
        R"(peers {"cmd":"syncscenefinish"})",
    };
    QCOMPARE(sender.log, expected);

    // Every paced command, and the finish, a whole gap after the one before.
    QCOMPARE(at.size(), 7);
    for (int i = 1; i < at.size(); ++i)
        QVERIFY2(at.at(i) - at.at(i - 1) >= qint64(WallCommandSender::kScenePushGapMs) * 1000000,
                 qPrintable(QString::number(at.at(i) - at.at(i - 1))));

    // What the wall and the audio node received matches the log.
    flush(sender);
    QList<QByteArray> wall;
    QList<QByteArray> audio;
    for (const QByteArray &line : qAsConst(sender.log)) {
        // The prefixes are 5 and 6 characters long. Lines for the peers are left out, because the
        // log lacks the "walltype" that they receive. The marker from flush() passes through the
        // log as well, so here it stays on both sides.
        if (line.startsWith("wall "))
            wall << line.mid(5);
        else if (line.startsWith("audio "))
            audio << line.mid(6);
    }
    QCOMPARE(m_group->texts(), wall);
    QCOMPARE(m_audioA->texts(), audio);
    // Scene 4 comes from initTestCase() and is still needed by other tests, so it is spared.
    QVERIFY(m_db->exec("DELETE FROM dp_wall_scene WHERE id <> 4; DELETE FROM dp_wall_scene_window; "
                       "DELETE FROM dp_wall_scene_audiostate;"));
}

// Wall 3 has no scenes in the database. The receivers are still told to clear theirs and the peers
// get the closing command, so a push without scenes empties them. With no steps there is no
// progress to report, and the result is true.
void TstWallCommandSender::scenePushOfAWallWithoutScenes()
{
    RecordingWallSender sender;
    sender.setWallId(3);
    sender.setAudioNodeList({audioNode(kAudioA.toLatin1())});
    QSignalSpy progress(&sender, &WallCommandSender::signalScenePushProgress);
    QSignalSpy finished(&sender, &WallCommandSender::signalScenePushFinished);
    QVERIFY(sender.pushAllScenes());
    // Nothing to pace: done within the call.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(progress.count(), 0);
    QCOMPARE(sender.log, (QList<QByteArray>{R"(peers {"cmd":"clearscenes"})",
                                            R"(wall {"cmd":"clearscenes","type":0,"wallid":3})",
                                            R"(audio {"cmd":"clearscenes","type":2})",
                                            R"(peers {"cmd":"syncscenefinish"})"}));
    QCOMPARE(finished.first(), QList<QVariant>{true});
}

// Renaming the table makes the query for the windows fail while the scenes themselves can still be
// read.
void TstWallCommandSender::scenePushTellsAFailedRead()
{
    // The windows of the wall's one scene cannot be read: what was read
    // still goes out, and the end says that something is missing.
    QVERIFY(m_db->exec("ALTER TABLE dp_wall_scene_window RENAME TO gone"));
    RecordingWallSender sender;
    sender.setWallId(kWall);
    QSignalSpy finished(&sender, &WallCommandSender::signalScenePushFinished);
    QVERIFY(sender.pushAllScenes());
    QVERIFY(finished.wait(5000));
    // The table gets its name back before the remaining checks, since a failing check leaves the
    // function at once and would keep the table renamed for whatever runs next.
    QVERIFY(m_db->exec("ALTER TABLE gone RENAME TO dp_wall_scene_window"));
    QCOMPARE(finished.first(), QList<QVariant>{false});
    QVERIFY(sender.log.contains(R"(peers {"cmd":"syncscenefinish"})"));
    // The closing quote after "syncscene" matters: without it "syncscenevideo" and
    // "syncscenefinish" would begin the same way.
    const bool sceneSent = std::any_of(sender.log.cbegin(), sender.log.cend(), [](const QByteArray &line) {
        return line.startsWith("peers ") && line.contains(R"("cmd":"syncscene","id":4)");
    });
    QVERIFY(sceneSent);
}

// The QCoreApplication behind this macro provides the event loop that the timers, the sockets and
// the waiting macros need.
QTEST_GUILESS_MAIN(TstWallCommandSender)
#include "tst_wallcommandsender.moc"
