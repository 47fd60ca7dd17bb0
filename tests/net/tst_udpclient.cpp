#include <QtTest>

#include <QNetworkDatagram>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "net/udpclient.h"
#include "tests/support/testenv.h"

namespace {
const quint16 kJsonPort = 6004;
}

class TstUDPClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void repliesArriveInOrderWithSender();
    void sendData_data();
    void sendData();
    void largeDatagramsWhole_data();
    void largeDatagramsWhole();
    void keepsItsPort();
    void vlanModeWithoutAddressBindsOnFirstSend();

private:
    QUdpSocket *m_device = nullptr;
};

void TstUDPClient::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstUDPClient::init()
{
    UIData::getInstance()->m_vlanMode = 0;
    // A fake device on its own loopback address and the JSON command port.
    m_device = new QUdpSocket(this);
    QVERIFY(m_device->bind(QHostAddress("127.0.0.2"), kJsonPort));
}

void TstUDPClient::cleanup()
{
    delete m_device;
    m_device = nullptr;
    UIData::getInstance()->m_vlanMode = 0;
}

void TstUDPClient::repliesArriveInOrderWithSender()
{
    UDPClient client;
    QSignalSpy spy(&client, &UDPClient::recvData);
    const QByteArray cmd = R"({"cmd":"getdevinfo"})";
    client.sendData(cmd.constData(), cmd.size(), "127.0.0.2", kJsonPort);
    QVERIFY(m_device->waitForReadyRead(5000));
    const QNetworkDatagram request = m_device->receiveDatagram();
    QCOMPARE(request.data(), cmd);
    m_device->writeDatagram(R"({"code":0,"data":1})", request.senderAddress(), quint16(request.senderPort()));
    m_device->writeDatagram(R"({"code":0,"data":2})", request.senderAddress(), quint16(request.senderPort()));
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), QString("127.0.0.2"));
    QCOMPARE(spy.at(0).at(1).toByteArray(), QByteArray(R"({"code":0,"data":1})"));
    QCOMPARE(spy.at(1).at(0).toString(), QString("127.0.0.2"));
    QCOMPARE(spy.at(1).at(1).toByteArray(), QByteArray(R"({"code":0,"data":2})"));
}

void TstUDPClient::sendData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("ip"); // "<null>": a null pointer
    QTest::addColumn<bool>("arrives");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("JSON") << QByteArray("{\"cmd\":1}") << 9 << QByteArray("127.0.0.2") << true
                          << QByteArray("{\"cmd\":1}");
    QTest::newRow("length 0 sends an empty datagram") << QByteArray("abc") << 0 << QByteArray("127.0.0.2") << true
                                                      << QByteArray();
    QTest::newRow("length counts, zero bytes included")
        << QByteArray("a\0b\0c", 5) << 4 << QByteArray("127.0.0.2") << true << QByteArray("a\0b\0", 4);
    QTest::newRow("null address sends nothing") << QByteArray("x") << 1 << QByteArray("<null>") << false
                                                << QByteArray();
    QTest::newRow("empty address sends nothing") << QByteArray("x") << 1 << QByteArray("") << false << QByteArray();
    QTest::newRow("no address text sends nothing") << QByteArray("x") << 1 << QByteArray("device") << false
                                                   << QByteArray();
    QTest::newRow("negative length sends nothing") << QByteArray("x") << -1 << QByteArray("127.0.0.2") << false
                                                   << QByteArray();
    // The largest payload an IPv4 datagram carries is 65 507 bytes.
    QTest::newRow("over the datagram limit sends nothing")
        << QByteArray(65508, 'x') << 65508 << QByteArray("127.0.0.2") << false << QByteArray();
    // An IPv6 address on the IPv4 socket: the system refuses it at once.
    QTest::newRow("refused by the system") << QByteArray("x") << 1 << QByteArray("::1") << false
                                           << QByteArray();
}

void TstUDPClient::sendData()
{
    QFETCH(QByteArray, data);
    QFETCH(int, length);
    QFETCH(QByteArray, ip);
    QFETCH(bool, arrives);
    QFETCH(QByteArray, expected);
    UDPClient client;
    // True exactly when the datagram went out.
    QCOMPARE(client.sendData(data.constData(), length, ip == "<null>" ? nullptr : ip.constData(), kJsonPort), arrives);
    // A marker after it: when the marker is there, the first datagram would be too.
    client.sendData("end", 3, "127.0.0.2", kJsonPort);
    QVERIFY(m_device->waitForReadyRead(5000));
    QNetworkDatagram first = m_device->receiveDatagram();
    if (arrives) {
        QCOMPARE(first.data(), expected);
        QVERIFY(m_device->hasPendingDatagrams() || m_device->waitForReadyRead(5000));
        first = m_device->receiveDatagram();
    }
    QCOMPARE(first.data(), QByteArray("end"));
}

void TstUDPClient::largeDatagramsWhole_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("over an Ethernet path's 1500 bytes") << 4000;
    QTest::newRow("the largest datagram") << 65507;
}

void TstUDPClient::largeDatagramsWhole()
{
    // A device's settings list can outgrow one Ethernet frame: each datagram
    // arrives whole, both ways, never cut at a buffer size.
    QFETCH(int, size);
    QByteArray request(size, Qt::Uninitialized);
    QByteArray reply(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        request[i] = char('a' + i % 26);
        reply[i] = char('A' + (i * 7) % 26);
    }
    UDPClient client;
    QSignalSpy spy(&client, &UDPClient::recvData);
    QVERIFY(client.sendData(request.constData(), request.size(), "127.0.0.2", kJsonPort));
    QVERIFY(m_device->waitForReadyRead(5000));
    const QNetworkDatagram got = m_device->receiveDatagram();
    QCOMPARE(got.data().size(), size);
    QVERIFY(got.data() == request);
    QCOMPARE(m_device->writeDatagram(reply, got.senderAddress(), quint16(got.senderPort())), qint64(size));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toByteArray().size(), size);
    QVERIFY(spy.at(0).at(1).toByteArray() == reply);
}

void TstUDPClient::keepsItsPort()
{
    UDPClient client;
    auto *socket = client.findChild<QUdpSocket *>();
    QVERIFY(socket);
    QCOMPARE(socket->state(), QAbstractSocket::BoundState);
    const quint16 port = socket->localPort();
    QVERIFY(port != 0);
    for (int i = 0; i < 3; ++i) {
        client.sendData("x", 1, "127.0.0.2", kJsonPort);
        QVERIFY(m_device->waitForReadyRead(5000));
        QCOMPARE(m_device->receiveDatagram().senderPort(), int(port));
    }
}

void TstUDPClient::vlanModeWithoutAddressBindsOnFirstSend()
{
    UIData::getInstance()->m_vlanMode = 1;
    GlobalData::getInstance()->m_localCommIp.clear();
    UDPClient client;
    auto *socket = client.findChild<QUdpSocket *>();
    QVERIFY(socket);
    QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);
    QSignalSpy spy(&client, &UDPClient::recvData);
    client.sendData("{}", 2, "127.0.0.2", kJsonPort);
    QCOMPARE(socket->state(), QAbstractSocket::BoundState);
    QVERIFY(m_device->waitForReadyRead(5000));
    const QNetworkDatagram request = m_device->receiveDatagram();
    m_device->writeDatagram("ok", request.senderAddress(), quint16(request.senderPort()));
    QVERIFY(spy.wait());
    QCOMPARE(spy.at(0).at(0).toString(), QString("127.0.0.2"));
}

QTEST_GUILESS_MAIN(TstUDPClient)
#include "tst_udpclient.moc"
