/*
 * Packs a name, an id and a list of byte arrays into a packet, passes such packets through a
 * bounded queue, and turns button items into message nodes, checking the result of each step. The
 * packing cases are table rows run by one body, which checks the filled packet on success and its
 * untouched state on refusal. The queue is tested first on one thread, for its limit, order and
 * warnings, and then with a taker waiting on a second thread.
 */
#include <QtTest>

#include <cstring>
#include <thread>

#include "panel/commands/cmdcommonstatuspacket.h"
#include "panel/commands/cmdpacketqueue.h"
#include "panel/commands/morecmditem.h"
#include "tests/support/logcapture.h"

namespace {
MoreCmdItem item(int protocol, const QString &ip, int port, const QByteArray &data, int pause = 0)
{
    MoreCmdItem i;
    i.protocol = protocol;
    i.ip = ip;
    i.port = port;
    i.data = data;
    i.pause = pause;
    return i;
}
} // namespace

// The packets of common-status buttons, their queue, and the list a
// multi-command button makes of its items.
class TstCmdCommonStatusPacket : public QObject
{
    Q_OBJECT
private slots:
    void pack_data();
    void pack();
    void queueIsBoundedAndWarnsOnce();
    void takerWakesForAPacket();
    void moreCmdItems();
};

// A refused row breaks a single rule and keeps its other inputs valid, so a failing row points at
// the rule that was lost.
void TstCmdCommonStatusPacket::pack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("packed");

    // A name of 32 bytes is accepted although it leaves no room for a closing zero.
    QTest::newRow("32 bytes fill the field") << QString(32, 'n') << 7 << 2 << true;
    QTest::newRow("short name") << "projector" << 1 << 1 << true;
    QTest::newRow("33 bytes") << QString(33, 'n') << 7 << 2 << false;
    // 11 characters of three bytes each: 33 bytes in UTF-8.
    QTest::newRow("33 UTF-8 bytes") << QString(11, QChar(0x6295)) << 7 << 2 << false;
    QTest::newRow("empty name") << "" << 7 << 2 << false;
    QTest::newRow("id 0") << "projector" << 0 << 2 << false;
    QTest::newRow("negative id") << "projector" << -3 << 2 << false;
    QTest::newRow("empty list") << "projector" << 7 << 0 << false;
}

void TstCmdCommonStatusPacket::pack()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(int, items);
    QFETCH(bool, packed);

    // The second array is empty, so rows with two items also prove that an empty payload is packed
    // as an entry of length 0.
    const QVector<QByteArray> all {QByteArray("\x01\x02", 2), QByteArray(), QByteArray("abc")};
    const QVector<QByteArray> list = all.mid(0, items);
    CmdCommonStatusPacket packet;
    // The mark differs from the header value passed below, so a refused call that had already
    // written the header would show.
    packet.headerValue = -1;
    QCOMPARE(CmdCommonStatusPacket::pack(0x55AA, name, id, 9, list, &packet), packed);
    if (!packed) {
        QCOMPARE(packet.headerValue, -1); // untouched
        return;
    }
    QCOMPARE(packet.headerValue, 0x55AA);
    QCOMPARE(packet.id, id);
    const QByteArray nameBytes = name.toUtf8();
    // Compared by explicit length, because a name that fills the field has no zero to stop at.
    QCOMPARE(QByteArray(packet.name, nameBytes.size()), nameBytes);
    // The rest of the field must be zero: for "projector", 9 bytes long, that is index 9 up to
    // kNameSize - 1.
    for (int i = nameBytes.size(); i < CmdCommonStatusPacket::kNameSize; ++i)
        QCOMPARE(packet.name[i], '\0');
    QCOMPARE(packet.count, list.size());
    QCOMPARE(packet.items.size(), list.size());
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(packet.items.at(i).length, list.at(i).size());
        // The 9 is given once for the whole call and has to reach every item.
        QCOMPARE(packet.items.at(i).param, 9);
        QCOMPARE(packet.items.at(i).data, list.at(i));
    }
}

void TstCmdCommonStatusPacket::queueIsBoundedAndWarnsOnce()
{
    LogCapture log;
    CmdPacketQueue queue;
    CmdCommonStatusPacket packet;
    for (int i = 0; i < CmdPacketQueue::kMaxPackets; ++i) {
        // The id records the order of adding, which the take further down relies on.
        packet.id = i;
        QVERIFY(queue.addPacket(packet));
    }
    packet.id = 1000;
    QVERIFY(!queue.addPacket(packet));
    // This second refusal in a row must stay silent: the count of one warning covers both.
    QVERIFY(!queue.addPacket(packet));
    QCOMPARE(queue.size(), CmdPacketQueue::kMaxPackets);
    QCOMPARE(log.warnings().size(), 1);

    // Oldest first, and room again after a take.
    CmdCommonStatusPacket taken;
    QVERIFY(queue.takePacket(&taken, 0));
    QCOMPARE(taken.id, 0);
    // The take freed one slot, so this add fits and the next does not. That refusal starts a new
    // overflow and warns again, which brings the total to 2.
    QVERIFY(queue.addPacket(packet));
    QVERIFY(!queue.addPacket(packet));
    QCOMPARE(log.warnings().size(), 2);
}

void TstCmdCommonStatusPacket::takerWakesForAPacket()
{
    CmdPacketQueue queue;
    CmdCommonStatusPacket taken;
    // Nothing is queued yet, so the take has to give up after its short wait and return false.
    QVERIFY(!queue.takePacket(&taken, 10));
    bool got = false;
    // The packet may be added before or after this thread starts to wait, and the take must
    // succeed both ways. The long limit matters only if the wake-up is lost.
    std::thread taker([&] { got = queue.takePacket(&taken, 20000); });
    CmdCommonStatusPacket packet;
    QVERIFY(CmdCommonStatusPacket::pack(1, "x", 2, 0, {QByteArray("on")}, &packet));
    queue.addPacket(packet);
    taker.join();
    // The taker writes got and taken without a lock; reading them is sound because join() comes
    // first.
    QVERIFY(got);
    QCOMPARE(taken.items.first().data, QByteArray("on"));
}

void TstCmdCommonStatusPacket::moreCmdItems()
{
    const QVector<CmdMessageNode> list = moreCmdItemsToList({
        item(1, "127.0.0.2", 5000, "a", 3001),
        item(0, "localhost", 5000, "skipped: host name"),
        item(0, "", 5000, "skipped: no address"),
        item(0, "127.0.0.2", 0, "skipped: port 0"),
        item(0, "127.0.0.2", 5000, ""),
        item(2, "127.0.0.2", 5000, "protocol passed on"),
    });
    // Four of the six items drop out, for a host name, a missing address, port 0 and empty data.
    // The first and the last remain, in their order.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).protocol, 1);
    QCOMPARE(list.at(0).ipText(), QString("127.0.0.2"));
    QCOMPARE(list.at(0).port, 5000);
    QCOMPARE(list.at(0).pauseMs, 3001);
    QCOMPARE(list.at(0).data, QByteArray("a"));
    QCOMPARE(list.at(0).dataLen, 1);
    QCOMPARE(list.at(0).httpUrlText(), QString());
    // The conversion keeps an item whose protocol is 2 although it has no URL; judging that is
    // left to the sender.
    QCOMPARE(list.at(1).protocol, 2);
    QVERIFY(moreCmdItemsToList({}).isEmpty());
}

QTEST_GUILESS_MAIN(TstCmdCommonStatusPacket)
#include "tst_cmdcommonstatuspacket.moc"
