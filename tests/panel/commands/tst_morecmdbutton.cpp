/*
 * Clicks a multi-command button and checks at a TCP node how its items are spread over
 * connections, which shows whether they reached the sender as one list. A second button on the
 * same client then sends a marker datagram; once it arrives, the first button's list is finished
 * and the node's bytes can be compared.
 */
#include <QtTest>

#include "db/uidata.h"
#include "panel/commands/cmdmessageclient.h"
#include "panel/commands/morecmdbutton.h"
#include "tests/support/datagramrecorder.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/testenv.h"

namespace {
const char kNode[] = "127.0.0.2";
constexpr int kPort = 5000;

MoreCmdItem item(int protocol, const QByteArray &data, int pause = 0, const QString &ip = kNode, int port = kPort)
{
    MoreCmdItem i;
    i.protocol = protocol;
    i.ip = ip;
    i.port = port;
    i.pause = pause;
    i.data = data;
    return i;
}
} // namespace

class TstMoreCmdButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clickSendsItemsAsOneList_data();
    void clickSendsItemsAsOneList();
};

void TstMoreCmdButton::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance()->m_vlanMode = 0;
}

void TstMoreCmdButton::clickSendsItemsAsOneList_data()
{
    QTest::addColumn<QVector<MoreCmdItem>>("items");
    QTest::addColumn<QList<QByteArray>>("connections"); // bytes per connection

    // The sender closes its connection when a list ends, so items queued as separate lists would
    // show up as "on" and "in2".
    QTest::newRow("two items to one target, one connection")
        << QVector<MoreCmdItem> {item(1, "on"), item(1, "in2")} << QList<QByteArray> {"onin2"};
    QTest::newRow("a pause over 3000 ms, two")
        << QVector<MoreCmdItem> {item(1, "on", 3001), item(1, "in2")} << QList<QByteArray> {"on", "in2"};
    // An HTTP item passes the button but has no URL: the sender drops it,
    // and it still ends the connection before it.
    QTest::newRow("protocol 2 dropped")
        << QVector<MoreCmdItem> {item(1, "on"), item(2, "http"), item(1, "in2")} << QList<QByteArray> {"on", "in2"};
    // The three items in between lack a numeric address, a port or data. They must drop out
    // without ending the connection around them.
    QTest::newRow("unsendable items skipped")
        << QVector<MoreCmdItem> {item(1, "on"), item(1, "x", 0, "localhost"), item(1, "y", 0, kNode, 0),
                                 item(1, ""), item(1, "in2")}
        << QList<QByteArray> {"onin2"};
}

void TstMoreCmdButton::clickSendsItemsAsOneList()
{
    QFETCH(QVector<MoreCmdItem>, items);
    QFETCH(QList<QByteArray>, connections);

    FakeTcpNode node;
    QVERIFY(node.listen(kNode, kPort));
    DatagramRecorder marker;
    QVERIFY(marker.start(QStringLiteral("127.0.0.5"), 6000));
    CmdMessageClient client;
    MoreCmdButton button(nullptr, &client);
    // mouseClick() without a position aims at the widget's centre, so the button gets a definite
    // size although it is never shown.
    button.resize(120, 40);
    button.setCmdItems(items);
    QTest::mouseClick(&button, Qt::LeftButton);

    // Uses the same client, so its list queues behind the clicked one.
    MoreCmdButton markerButton(nullptr, &client);
    markerButton.setCmdItems({item(0, "end", 0, QStringLiteral("127.0.0.5"), 6000)});
    markerButton.click();
    QVERIFY(marker.waitForCount(1, 20000));
    // The marker can arrive before the node has read everything, hence the retries.
    QTRY_COMPARE(node.received(), connections);
}

// A widget needs a full QApplication, which the guiless main does not create.
QTEST_MAIN(TstMoreCmdButton)
#include "tst_morecmdbutton.moc"
