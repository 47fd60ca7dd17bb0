/*
 * Checks the network namespace that other tests rely on: it must hold loopback interfaces only and
 * carry multicast and broadcast datagrams back to sockets on the same machine. The two sending
 * tests bind the receiver first, send one datagram from a second socket and read it back.
 */
#include <QtTest>

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include "tests/support/testenv.h"

// The test wrapper's namespace: only lo, with multicast and broadcast routed
// over it, so the protocol's group and broadcast sends stay on this machine.
class TstNetns : public QObject
{
    Q_OBJECT
private slots:
    void onlyLoopback();
    void multicastOnLoopback();
    void broadcastOnLoopback();
};

void TstNetns::onlyLoopback()
{
    TRIVANE_REQUIRE_NETNS();
    // The interface's name goes into the failure message, so a stray one can be identified.
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        QVERIFY2(i.flags() & QNetworkInterface::IsLoopBack, qPrintable(i.name()));
}

void TstNetns::multicastOnLoopback()
{
    TRIVANE_REQUIRE_NETNS();
    const QHostAddress group(QStringLiteral("239.1.0.0"));
    QUdpSocket rx;
    QVERIFY(rx.bind(QHostAddress::AnyIPv4, 8803, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    // Joined explicitly on loopback, so that the membership does not depend on which interface the
    // system would choose.
    QNetworkInterface lo;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        if (i.flags() & QNetworkInterface::IsLoopBack)
            lo = i;
    QVERIFY(rx.joinMulticastGroup(group, lo));
    QUdpSocket tx;
    QVERIFY(tx.bind(QHostAddress(QHostAddress::AnyIPv4), 0));
    QCOMPARE(tx.writeDatagram("mc", group, 8803), qint64(2));
    QTRY_VERIFY(rx.hasPendingDatagrams());
    const QNetworkDatagram d = rx.receiveDatagram();
    QCOMPARE(d.data(), QByteArray("mc"));
    QCOMPARE(d.senderAddress(), QHostAddress(QHostAddress::LocalHost));
}

void TstNetns::broadcastOnLoopback()
{
    TRIVANE_REQUIRE_NETNS();
    QUdpSocket rx;
    QVERIFY(rx.bind(QHostAddress::AnyIPv4, 8805, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    QUdpSocket tx;
    QVERIFY(tx.bind(QHostAddress(QHostAddress::AnyIPv4), 0));
    QCOMPARE(tx.writeDatagram("bc", QHostAddress::Broadcast, 8805), qint64(2));
    QTRY_VERIFY(rx.hasPendingDatagrams());
    const QNetworkDatagram d = rx.receiveDatagram();
    QCOMPARE(d.data(), QByteArray("bc"));
    // Still the broadcast address as sent, which tells it apart from a datagram addressed to this
    // host.
    QCOMPARE(d.destinationAddress(), QHostAddress(QHostAddress::Broadcast));
}

QTEST_GUILESS_MAIN(TstNetns)
#include "tst_netns.moc"
