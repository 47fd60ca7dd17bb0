/*
 * Checks how a status button turns a change of selection into a packet on its queue. The test sets
 * the queue, the header value, the name with its id, the item parameter and the two data lists,
 * then calls onStatusChange and takes the packet back to compare it field by field. Selecting
 * sends the first list and deselecting the second. A name that is too long, an id of 0 or an empty
 * list yields no packet.
 */
#include <QtTest>

#include <cstring>

#include "panel/commands/cmdcommonstatusbutton.h"
#include "panel/commands/cmdpacketqueue.h"

class TstCmdCommonStatusButton : public QObject
{
    Q_OBJECT
private slots:
    void statusChange_data();
    void statusChange();
    void noQueueSendsNothing();
};

void TstCmdCommonStatusButton::statusChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVector<QByteArray>>("onList");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QVector<QByteArray>>("sent"); // empty: no packet

    // The lists differ in length and content, so sending the wrong one cannot pass.
    const QVector<QByteArray> on {"on1", "on2"};
    const QVector<QByteArray> off {"off"};
    QTest::newRow("select sends the on list") << "power" << 3 << on << true << on;
    QTest::newRow("deselect sends the off list") << "power" << 3 << on << false << off;
    QTest::newRow("32-byte name") << QString(32, 'n') << 3 << on << true << on;
    // One byte more than the 32 the name field holds: nothing is sent, not even a shortened name.
    QTest::newRow("33-byte name") << QString(33, 'n') << 3 << on << true << QVector<QByteArray>();
    QTest::newRow("id 0") << "power" << 0 << on << true << QVector<QByteArray>();
    QTest::newRow("select with an empty on list") << "power" << 3 << QVector<QByteArray>() << true
                                                   << QVector<QByteArray>();
}

void TstCmdCommonStatusButton::statusChange()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(QVector<QByteArray>, onList);
    QFETCH(bool, selected);
    QFETCH(QVector<QByteArray>, sent);

    CmdPacketQueue queue;
    CmdCommonStatusButton button;
    button.setPacketQueue(&queue);
    button.setHeaderValue(0x1234);
    button.setStatus(name, id);
    button.setItemParam(5);
    button.setDataLists(onList, {"off"});
    const bool wasSelected = button.isSelected();
    button.onStatusChange(selected);
    QCOMPARE(button.isSelected(), wasSelected); // the look is not the button's to change here

    if (sent.isEmpty()) {
        QCOMPARE(queue.size(), 0);
        return;
    }
    CmdCommonStatusPacket packet;
    QVERIFY(queue.takePacket(&packet, 0));
    QCOMPARE(packet.headerValue, 0x1234);
    QCOMPARE(packet.id, id);
    const QByteArray nameBytes = name.toUtf8();
    // A 32-byte name fills the field: no terminator.
    QCOMPARE(QByteArray(packet.name, int(strnlen(packet.name, sizeof packet.name))), nameBytes);
    QCOMPARE(packet.count, sent.size());
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(packet.items.at(i).data, sent.at(i));
        QCOMPARE(packet.items.at(i).length, sent.at(i).size());
        QCOMPARE(packet.items.at(i).param, 5);
    }
    // Empty after one take, so the change produced exactly one packet.
    QCOMPARE(queue.size(), 0);
}

void TstCmdCommonStatusButton::noQueueSendsNothing()
{
    CmdCommonStatusButton button;
    button.setStatus("power", 1);
    button.setDataLists({"on"}, {"off"});
    button.onStatusChange(true); // no queue: nothing to reach, nothing to crash on
    CmdPacketQueue queue;
    button.setPacketQueue(&queue);
    button.onStatusChange(true);
    // One packet, not two: the change made without a queue was dropped, not held until a queue was
    // set.
    QCOMPARE(queue.size(), 1);
}

QTEST_MAIN(TstCmdCommonStatusButton)
#include "tst_cmdcommonstatusbutton.moc"
