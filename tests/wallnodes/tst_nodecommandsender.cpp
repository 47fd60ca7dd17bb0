#include <QtTest>

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "tests/support/descriptors.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"
#include "wallnodes/nodecommandsender.h"

namespace {
const QString kNode = QStringLiteral("127.0.0.2");

// Delivery on loopback happens inside the sending call, so once a datagram
// sent afterwards has arrived, anything sent before it has arrived too.
void sendMarker(FakeJsonDevice &device, const QString &to)
{
    QVERIFY(sendUdpJsonMessage(to, QJsonObject{{"cmd", "marker"}}));
    QTRY_VERIFY(!device.commands().isEmpty() && device.commands().last() == QStringLiteral("marker"));
}
} // namespace

class TstNodeCommandSender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void compactSortedPayload_data();
    void compactSortedPayload();
    void oneDatagramPerCallInOrder();
    void refusedDestinations_data();
    void refusedDestinations();
    void payloadMustFitOneDatagram();
    void manyNodesFromOneSocket();
    void sourceAddressFollowsMultiNicSetting_data();
    void sourceAddressFollowsMultiNicSetting();

private:
    // Owned per test row: init() creates it, refusedDestinations() swaps it for a wider listener,
    // and cleanup() destroys it to release the port.
    std::unique_ptr<FakeJsonDevice> m_node;
};

void TstNodeCommandSender::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstNodeCommandSender::init()
{
    // Both settings live in process-wide singletons and can change the source address, so they are
    // set back before the row as well as after it.
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp.clear();
    m_node.reset(new FakeJsonDevice(QHostAddress(kNode), kNodeCommandPort));
    QString why;
    QVERIFY2(m_node->start(&why), qPrintable(why));
}

void TstNodeCommandSender::cleanup()
{
    m_node.reset();
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_localCommIp.clear();
}

void TstNodeCommandSender::compactSortedPayload_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("empty object") << QJsonObject() << QByteArray("{}");
    // "protocol" goes in first, yet "cmd" must come out first, because QJsonObject keeps its keys
    // sorted.
    QJsonObject inserted;
    inserted.insert("protocol", 1);
    inserted.insert("cmd", "setprotocol");
    QTest::newRow("members in key order, not insertion order")
        << inserted << QByteArray(R"({"cmd":"setprotocol","protocol":1})");
    QTest::newRow("nested values, UTF-8 text")
        << QJsonObject{{"cmd", "x"}, {"list", QJsonArray{1, QJsonObject{{"b", 2}, {"a", "屏组"}}}}}
        << QByteArray(R"({"cmd":"x","list":[1,{"a":"屏组","b":2}]})");
}

void TstNodeCommandSender::compactSortedPayload()
{
    QFETCH(QJsonObject, object);
    QFETCH(QByteArray, payload);
    const QJsonObject before = object;
    QVERIFY(sendUdpJsonMessage(kNode, object));
    QTRY_COMPARE(m_node->count(), 1);
    QCOMPARE(m_node->received().at(0).data, payload);
    QCOMPARE(object, before);
}

void TstNodeCommandSender::oneDatagramPerCallInOrder()
{
    // The baseline is taken after init(), so the listener's own socket is already counted and only
    // descriptors left open by the sends would show.
    const int descriptors = openDescriptorCount();
    for (int i = 0; i < 4; ++i)
        QVERIFY(sendUdpJsonMessage(kNode, QJsonObject{{"cmd", "n"}, {"i", i}}));
    // Every socket was closed within its call.
    QCOMPARE(openDescriptorCount(), descriptors);
    QTRY_COMPARE(m_node->count(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(m_node->received().at(i).object().value("i").toInt(), i);
        QCOMPARE(m_node->received().at(i).sender, QHostAddress(QHostAddress::LocalHost));
    }
}

void TstNodeCommandSender::refusedDestinations_data()
{
    QTest::addColumn<QString>("ip");
    QTest::newRow("empty") << QString();
    QTest::newRow("no address") << "abc";
    QTest::newRow("null address") << "0.0.0.0";
    QTest::newRow("limited broadcast") << "255.255.255.255";
    QTest::newRow("a wall's stream group") << "239.1.1.1";
    QTest::newRow("lowest group address") << "224.0.0.1";
    QTest::newRow("reserved range") << "240.0.0.1";
    QTest::newRow("leading zero") << "127.0.0.02";
    QTest::newRow("three numbers") << "127.0.2";
    QTest::newRow("trailing blank") << "127.0.0.2 ";
}

void TstNodeCommandSender::refusedDestinations()
{
    QFETCH(QString, ip);
    // A listener on every address of the namespace sees whatever leaves.
    m_node.reset(new FakeJsonDevice(QHostAddress::AnyIPv4, kNodeCommandPort));
    QVERIFY(m_node->start());
    const QJsonObject cmd{{"cmd", "deletewall"}, {"id", 5}};
    QVERIFY(!sendUdpJsonMessage(ip, cmd));
    QVERIFY(!sendNodeDatagram(ip, "{}"));
    // Absence cannot be waited for, so the marker bounds the wait: a command that had slipped out
    // earlier would stand before it in the list, and the list must hold the marker alone.
    sendMarker(*m_node, kNode);
    QCOMPARE(m_node->commands(), QStringList{"marker"});
}

void TstNodeCommandSender::payloadMustFitOneDatagram()
{
    // The JSON around an empty pad takes 22 bytes, and each ASCII x adds exactly one more. A pad
    // of the maximum minus 22 therefore fills the datagram to the last byte.
    const QByteArray frame = R"({"cmd":"big","pad":""})";
    const int padToFit = kMaxNodeDatagramBytes - frame.size();
    const auto withPad = [](int n) { return QJsonObject{{"cmd", "big"}, {"pad", QString(n, QLatin1Char('x'))}}; };
    // The oversized call comes first, so had it sent anything, that would be the first datagram
    // recorded and the size check below would see it.
    QVERIFY(!sendUdpJsonMessage(kNode, withPad(padToFit + 1)));
    QVERIFY(sendUdpJsonMessage(kNode, withPad(padToFit)));
    QTRY_COMPARE(m_node->count(), 1);
    QCOMPARE(m_node->received().at(0).data.size(), kMaxNodeDatagramBytes);
}

void TstNodeCommandSender::manyNodesFromOneSocket()
{
    FakeJsonDevice second(QHostAddress(QStringLiteral("127.0.0.3")), kNodeCommandPort);
    QVERIFY(second.start());
    // Taken once both listeners are open, so their sockets are part of the baseline.
    const int descriptors = openDescriptorCount();
    const QByteArray big(kMaxNodeDatagramBytes + 1, 'x');
    // Seven entries, of which 1, 4 and 5 can be sent. The empty address, the group address (twice)
    // and the oversized payload are skipped without stopping the entries after them, giving a
    // result of 3.
    const int sent = sendNodeDatagramsToEach({{kNode, "{\"n\":1}"},
                                              {QString(), "{\"n\":2}"},
                                              {QStringLiteral("239.1.1.1"), "{\"n\":3}"},
                                              {QStringLiteral("127.0.0.3"), "{\"n\":4}"},
                                              {kNode, big},
                                              {kNode, "{\"n\":5}"},
                                              // Refused again when it comes back.
                                              {QStringLiteral("239.1.1.1"), "{\"n\":6}"}});
    QCOMPARE(sent, 3);
    QCOMPARE(openDescriptorCount(), descriptors);
    QTRY_COMPARE(m_node->count(), 2);
    QTRY_COMPARE(second.count(), 1);
    QCOMPARE(m_node->texts(), (QList<QByteArray>{"{\"n\":1}", "{\"n\":5}"}));
    QCOMPARE(second.texts(), QList<QByteArray>{"{\"n\":4}"});
    // One socket for the whole call.
    QCOMPARE(second.received().at(0).senderPort, m_node->received().at(0).senderPort);
    QCOMPARE(m_node->received().at(1).senderPort, m_node->received().at(0).senderPort);
    QCOMPARE(sendNodeDatagramsToEach({}), 0);
}

void TstNodeCommandSender::sourceAddressFollowsMultiNicSetting_data()
{
    QTest::addColumn<int>("vlanMode");
    QTest::addColumn<QString>("localIp");
    QTest::addColumn<QString>("source");
    // The pair's first address is the one routing picks.
    QTest::newRow("off: the route's address") << 0 << "10.77.0.3" << "10.77.0.1";
    QTest::newRow("on: the local communication address") << 1 << "10.77.0.3" << "10.77.0.3";
    QTest::newRow("on, address on no interface: still sent") << 1 << "10.99.0.1" << "10.77.0.1";
}

void TstNodeCommandSender::sourceAddressFollowsMultiNicSetting()
{
    QFETCH(int, vlanMode);
    QFETCH(QString, localIp);
    QFETCH(QString, source);
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    QVERIFY2(peer.ip({"addr", "add", "10.77.0.3/24", "brd", "+", "dev", peer.localInterface()}, false, &why),
             qPrintable(why));
    FakeJsonDevice node(peer.peerAddress(), kNodeCommandPort);
    bool started = false;
    // A socket belongs to the network namespace it was created in, so the node has to be started
    // inside the peer. The result of start() travels out through started, since runInPeer()
    // reports separately.
    QVERIFY2(peer.runInPeer([&] { started = node.start(&why); }, &why), qPrintable(why));
    QVERIFY2(started, qPrintable(why));

    // Set only after the interface is ready, and before the send that depends on them. cleanup()
    // restores both even if a check below fails.
    UIData::getInstance()->m_vlanMode = vlanMode;
    GlobalData::getInstance()->m_localCommIp = localIp;
    QVERIFY(sendUdpJsonMessage(peer.peerAddress().toString(), QJsonObject{{"cmd", "clearscene"}}));
    QTRY_COMPARE(node.count(), 1);
    QCOMPARE(node.received().at(0).data, QByteArray(R"({"cmd":"clearscene"})"));
    QCOMPARE(node.received().at(0).sender.toString(), source);
}

QTEST_GUILESS_MAIN(TstNodeCommandSender)
#include "tst_nodecommandsender.moc"
