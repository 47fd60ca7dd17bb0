/*
 * Tests the widget that chooses the local network address, and that the choice reaches the code
 * that talks to devices. Two virtual links with a fake device behind each are set up once and
 * shared by all tests. The choice itself is global state, readable both as selectedNicIp and as
 * m_localCommIp in GlobalData, so init() resets it before each test. A test then opens the widget,
 * changes or reads the selection, and compares the two globals or looks at which device received
 * what.
 */
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QUdpSocket>

#include <memory>

#include "app/globaldata.h"
#include "net/networkdevselwidget.h"
#include "net/searchthread.h"
#include "net/selectednicip.h"
#include "net/udpsearchthread.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

// Two veth pairs give the chooser two interfaces besides loopback:
// tvA0 10.77.0.1 (device 10.77.0.2 behind it) and tvA1 10.78.0.1 (10.78.0.2).
class TstNetWorkDevSelWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listsNonLoopbackIpv4();
    void choiceDrivesTheDeviceChannels();
    void secondOpenKeepsChoice();
    void vmwareAdaptersLeftOut();
    void settingsButtonIsQueued();

private:
    static QStringList items(const NetWorkDevSelWidget &w);

    // The devices are started through the peers and declared after them, so they are also
    // destroyed first if cleanupTestCase() does not get to run.
    std::unique_ptr<VethPeer> m_peer0;
    std::unique_ptr<VethPeer> m_peer1;
    std::unique_ptr<FakeDevice> m_device0;
    std::unique_ptr<FakeDevice> m_device1;
};

void TstNetWorkDevSelWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QString why;
    // The default configuration is the tvA0 pair; only the second pair needs its names and
    // addresses spelled out.
    m_peer0.reset(new VethPeer);
    QVERIFY2(m_peer0->start(&why), qPrintable(why));
    VethPeer::Config c;
    c.localInterface = QStringLiteral("tvA1");
    c.peerInterface = QStringLiteral("tvB1");
    c.localCidr = QStringLiteral("10.78.0.1/24");
    c.peerCidr = QStringLiteral("10.78.0.2/24");
    m_peer1.reset(new VethPeer(c));
    QVERIFY2(m_peer1->start(&why), qPrintable(why));
    m_device0.reset(new FakeDevice(m_peer0->peerAddress()));
    m_device1.reset(new FakeDevice(m_peer1->peerAddress()));
    QVERIFY2(m_peer0->startDevice(*m_device0, {}, &why), qPrintable(why));
    QVERIFY2(m_peer1->startDevice(*m_device1, {}, &why), qPrintable(why));
}

// Clears the choice and what the devices have recorded. Without it the counts and the
// first-address default would depend on which tests ran before.
void TstNetWorkDevSelWidget::init()
{
    chooseLocalNic(QString());
    m_device0->clearReceived();
    m_device1->clearReceived();
}

void TstNetWorkDevSelWidget::cleanupTestCase()
{
    // Devices before peers, the reverse of the order in which they were started.
    m_device0.reset();
    m_device1.reset();
    m_peer0.reset();
    m_peer1.reset();
}

QStringList TstNetWorkDevSelWidget::items(const NetWorkDevSelWidget &w)
{
    QStringList out;
    for (int i = 0; i < w.comboBox()->count(); ++i)
        out << w.comboBox()->itemText(i);
    return out;
}

void TstNetWorkDevSelWidget::listsNonLoopbackIpv4()
{
    NetWorkDevSelWidget w;
    QCOMPARE(w.findChild<QLabel *>()->text(), QStringLiteral("选择本地通信网卡："));
    QStringList got = items(w);
    // The order in which the system lists interfaces is not fixed, so only the set of addresses is
    // compared; the default below is read from the box itself.
    got.sort();
    QCOMPARE(got, (QStringList{"10.77.0.1", "10.78.0.1"}));
    // Nothing chosen before: the first listed address becomes the choice.
    QCOMPARE(selectedNicIp, w.comboBox()->itemText(0));
    QCOMPARE(GlobalData::getInstance()->m_localCommIp, selectedNicIp);
}

void TstNetWorkDevSelWidget::choiceDrivesTheDeviceChannels()
{
    NetWorkDevSelWidget w;
    QSignalSpy changed(&w, &NetWorkDevSelWidget::signalCurrentIndexChanged);
    QString seenByReceiver;
    // Reads the global inside the slot, which shows that it is already updated when the signal is
    // emitted and not only after setCurrentIndex() returns.
    connect(&w, &NetWorkDevSelWidget::signalCurrentIndexChanged, this,
            [&seenByReceiver] { seenByReceiver = GlobalData::getInstance()->m_localCommIp; });
    const int index = w.comboBox()->findText(QStringLiteral("10.78.0.1"));
    QVERIFY(index >= 0);
    // Visits the other entry first. The box starts at 0, so if the target is 0 the moves are 1
    // then 0, two changes; if the target is 1, setting 0 changes nothing and only the second call
    // counts.
    w.comboBox()->setCurrentIndex(index == 0 ? 1 : 0);
    w.comboBox()->setCurrentIndex(index);
    QCOMPARE(changed.count(), index == 0 ? 2 : 1);
    QCOMPARE(selectedNicIp, QStringLiteral("10.78.0.1"));
    QCOMPARE(GlobalData::getInstance()->m_localCommIp, QStringLiteral("10.78.0.1"));
    QCOMPARE(seenByReceiver, QStringLiteral("10.78.0.1"));

    // The multicast search leaves through the chosen interface only.
    SearchThread search;
    search.setIdleWait(10, 3);
    QSignalSpy finished(&search, &SearchThread::searchFinish);
    QVERIFY(search.startSearch(1));
    QTRY_COMPARE(m_device1->count(0x6598), 1);
    QCOMPARE(m_device1->received(0x6598).first().destination, QHostAddress(QStringLiteral("239.1.0.0")));
    // The unicast thread speaks from the chosen address.
    UdpSearchThread unicast;
    // Both devices are addressed, so the reply-independent part can be seen on each link: the
    // request to the chosen side shows the sender address, and the one to the other side marks a
    // point in time.
    unicast.selectDevice(m_device0->node.mac, "10.77.0.2", 1);
    unicast.selectDevice(m_device1->node.mac, "10.78.0.2", 1);
    QTRY_COMPARE(m_device1->count(0x67B2), 1);
    QCOMPARE(m_device1->received(0x67B2).first().sender, QHostAddress(QStringLiteral("10.78.0.1")));
    QTRY_COMPARE(m_device0->count(0x67B2), 1);
    // By then the group request would have reached the other device too.
    QCOMPARE(m_device0->count(0x6598), 0);
    // Lets the search end by itself before its object goes out of scope.
    QTRY_COMPARE(finished.count(), 1);
}

void TstNetWorkDevSelWidget::secondOpenKeepsChoice()
{
    // Chosen before the widget exists: on opening, it must select this address and not fall back
    // to the first entry.
    chooseLocalNic(QStringLiteral("10.78.0.1"));
    NetWorkDevSelWidget w;
    QCOMPARE(w.comboBox()->currentText(), QStringLiteral("10.78.0.1"));
    QCOMPARE(selectedNicIp, QStringLiteral("10.78.0.1"));
    QCOMPARE(GlobalData::getInstance()->m_localCommIp, QStringLiteral("10.78.0.1"));
}

void TstNetWorkDevSelWidget::vmwareAdaptersLeftOut()
{
    // The name test is case-sensitive: only "VMware" is left out.
    VethPeer::Config upper;
    upper.localInterface = QStringLiteral("tvVMware0");
    upper.localCidr = QStringLiteral("10.79.0.1/24");
    upper.peerCidr = QStringLiteral("10.79.0.2/24");
    // A copy, so only the name and the two addresses differ between the pairs.
    VethPeer::Config lower = upper;
    lower.localInterface = QStringLiteral("tvvmware1");
    lower.localCidr = QStringLiteral("10.80.0.1/24");
    lower.peerCidr = QStringLiteral("10.80.0.2/24");
    VethPeer a(upper);
    VethPeer b(lower);
    QString why;
    QVERIFY2(a.start(&why), qPrintable(why));
    QVERIFY2(b.start(&why), qPrintable(why));
    NetWorkDevSelWidget w;
    const QStringList got = items(w);
    QVERIFY(!got.contains(QStringLiteral("10.79.0.1")));
    QVERIFY(got.contains(QStringLiteral("10.80.0.1")));
    QCOMPARE(got.size(), 3);
}

void TstNetWorkDevSelWidget::settingsButtonIsQueued()
{
    NetWorkDevSelWidget w;
    QSignalSpy clicked(&w, &NetWorkDevSelWidget::signalBtnClicked);
    QPushButton *button = w.findChild<QPushButton *>();
    QVERIFY(button);
    QVERIFY(button->text().isEmpty());
    QVERIFY(!button->icon().isNull());
    // An icon built from a file that cannot be loaded may still not be null, so a pixmap is
    // actually requested.
    QVERIFY(!button->icon().pixmap(30, 30).isNull());
    button->click();
    // click() runs directly connected slots before it returns. A count of 0 here and 1 after the
    // event loop has run shows that the signal is queued, so a receiver never runs inside the
    // click.
    QCOMPARE(clicked.count(), 0);
    QTRY_COMPARE(clicked.count(), 1);
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TstNetWorkDevSelWidget)
#include "tst_networkdevselwidget.moc"
