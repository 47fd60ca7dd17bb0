/*
 * Runs the online controller against a farm of fake devices on the device port and checks whom it
 * probes, how long an answer counts, and how its timer behaves. The farm records the destination
 * of each datagram and can answer for a chosen address through a handler. A reply only raises a
 * signal; the test then notes the answer itself, and the next round of probes clears it.
 */
#include <QtTest>

#include <QTimer>

#include <memory>

#include "db/uidata.h"
#include "net/devicemessagecodec.h"
#include "tests/support/fakedevice.h"
#include "tests/support/fakedevicefarm.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"
#include "wallnodes/nodeonlinecontroller.h"

class TstNodeOnlineController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void probesEachUnicastNodeOnce();
    void answersCountUntilTheNextRefresh();
    void timerRunsAtItsInterval();

private:
    std::unique_ptr<TestWorkDir> m_work;
    // Rebuilt for each test, so received datagrams and handlers do not carry over and counts start
    // at zero.
    std::unique_ptr<FakeDeviceFarm> m_farm;
};

void TstNodeOnlineController::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    UIData::getInstance()->m_vlanMode = 0;
}

void TstNodeOnlineController::init()
{
    m_farm.reset(new FakeDeviceFarm(DeviceMsg::kDevicePort));
    QString why;
    QVERIFY2(m_farm->start(&why), qPrintable(why));
}

void TstNodeOnlineController::cleanup()
{
    m_farm.reset();
}

void TstNodeOnlineController::probesEachUnicastNodeOnce()
{
    NodeOnlineController online;
    // Has to exist before the probes go out, since the last check requires that skipping unusable
    // addresses logs no warning.
    LogCapture log;
    // Stored addresses that would reach every device, or none, are listed
    // but never asked.
    for (const QString &ip : QStringList{"127.0.0.3", "127.0.0.2", "127.0.0.3", "255.255.255.255", "239.1.1.1", "", "127.0.0.300"})
        online.addProbe(ip);
    QCOMPARE(online.probes(),
             (QStringList{"127.0.0.3", "127.0.0.2", "255.255.255.255", "239.1.1.1", "", "127.0.0.300"}));
    online.sendProbes();
    online.sendProbes();
    QTRY_COMPARE(m_farm->count(), 4);
    const QList<FakeDeviceFarm::Datagram> got = m_farm->received();
    QStringList order;
    for (const FakeDeviceFarm::Datagram &d : got) {
        order << d.destination.toString();
        QCOMPARE(d.data.size(), 36);
        QCOMPARE(DeviceMessageCodec::messageCode(d.data), DeviceMsg::kSearch);
    }
    QCOMPARE(order, (QStringList{"127.0.0.3", "127.0.0.2", "127.0.0.3", "127.0.0.2"}));
    QVERIFY2(log.warnings().isEmpty(), qPrintable(log.warnings().join('\n')));
}

void TstNodeOnlineController::answersCountUntilTheNextRefresh()
{
    SearchNode node;
    qstrncpy(node.ip, "127.0.0.2", sizeof node.ip);
    qstrncpy(node.mac, "02:00:00:00:00:02", sizeof node.mac);
    node.devType = 2;
    node.devModel = 53;
    const QByteArray reply = FakeDevice::encodeSearchReply(node, true);
    // The lambda holds its own copy of the reply because the farm, which keeps the handler,
    // outlives this function's local variables.
    m_farm->setHandler(QHostAddress("127.0.0.2"), [reply](const FakeDeviceFarm::Datagram &) {
        return QList<QByteArray>{reply};
    });
    NodeOnlineController online;
    // Connected before the probe is sent, so the reply cannot be missed. Its arguments are the
    // address, the MAC, then devType 2 and devModel 53 from the node above.
    QSignalSpy replies(&online, &NodeOnlineController::signalGetNode);
    online.addProbe("127.0.0.2");
    online.sendProbes();
    QVERIFY(replies.wait());
    QCOMPARE(replies.at(0), (QVariantList{"127.0.0.2", "02:00:00:00:00:02", 2, 53}));
    // Noting is the owner's, on the reply.
    QVERIFY(!online.isAnswered("127.0.0.2"));
    online.noteAnswer("127.0.0.2");
    QVERIFY(online.isAnswered("127.0.0.2"));
    // With the handler gone no new reply can arrive, so the answer can only have been cleared by
    // sendProbes() itself.
    m_farm->removeHandler(QHostAddress("127.0.0.2"));
    online.sendProbes();
    QVERIFY(!online.isAnswered("127.0.0.2"));
}

void TstNodeOnlineController::timerRunsAtItsInterval()
{
    auto online = std::make_unique<NodeOnlineController>();
    QCOMPARE(online->interval(), 3000);
    QVERIFY(!online->isRunning());
    // Set while stopped, the interval must be picked up by start(); the later change to 3000 must
    // reach the timer while it is running.
    online->setInterval(10);
    online->start();
    QVERIFY(online->isRunning());
    QCOMPARE(online->findChild<QTimer *>()->interval(), 10);
    QSignalSpy ticks(online.get(), &NodeOnlineController::signalTimeOut);
    // Two ticks show that the timer repeats rather than firing once. The check is "at least"
    // because several 10 ms ticks can pass between two polls.
    QTRY_VERIFY(ticks.count() >= 2);
    online->setInterval(3000);
    QCOMPARE(online->findChild<QTimer *>()->interval(), 3000);
}

QTEST_GUILESS_MAIN(TstNodeOnlineController)
#include "tst_nodeonlinecontroller.moc"
