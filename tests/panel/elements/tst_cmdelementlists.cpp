/*
 * Checks the functions that turn an element's command entries into the lists to send, without any
 * widget, page or network. The tests build entries in memory, pass them to CmdElementLists and
 * compare the resulting data. Covered are the filtering of entries that cannot be sent, the
 * slider's choice of entries from a value or a change, the replacing of a target address and the
 * filling of matrix placeholders.
 */
#include <QtTest>

#include "panel/elements/cmdelementlists.h"

namespace {

// The defaults make a sendable entry, so a test spells out only the field it wants to vary.
// dataLen is set to match the data, as the entry carries both.
CmdMessageNode entry(const QByteArray &data, const QByteArray &ip = "127.0.0.2", int port = 5000, int dataType = 1)
{
    CmdMessageNode n;
    n.port = port;
    n.setIp(ip);
    n.data = data;
    n.dataLen = data.size();
    n.dataType = dataType;
    return n;
}

QList<QByteArray> datas(const CmdMessageList &list)
{
    QList<QByteArray> out;
    for (const CmdMessageNode &n : list)
        out << n.data;
    return out;
}

// For results where each list should hold exactly one entry. Any other size turns into a text such
// as "list of 2", which matches no expected data and shows the size in the failure message.
QList<QByteArray> firstDatas(const QVector<CmdMessageList> &lists)
{
    QList<QByteArray> out;
    for (const CmdMessageList &list : lists) {
        if (list.size() != 1)
            out << "list of " + QByteArray::number(list.size());
        else
            out << list.first().data;
    }
    return out;
}

} // namespace

using ByteList = QList<QByteArray>;

class TstCmdElementLists : public QObject
{
    Q_OBJECT
private slots:
    void sliderKeepsOnlySendableEntries();
    void sliderLists_data();
    void sliderLists();
    void retargetedKeepsAllButTheAddress();
    void matrixCommands_data();
    void matrixCommands();
};

// Each unwanted entry has a single defect, so a failure points to one rule. "localhost" drops out
// as well: the address must be numeric.
void TstCmdElementLists::sliderKeepsOnlySendableEntries()
{
    // A bad address, a port 0 and empty data drop out, so later entries move
    // up: the third entry of the file becomes index 1.
    const CmdMessageList kept = CmdElementLists::sendableEntries(
        {entry("a"), entry("b", "10.0.0.300"), entry("c"), entry("d", "127.0.0.2", 0), entry(""),
         entry("e", "localhost"), entry("f")});
    QCOMPARE(datas(kept), ByteList({"a", "c", "f"}));
}

// Mode 0 uses the value and ignores how far it moved: 13 - 10 = 3 sends e3. The other modes use
// the change divided by the step, with the remainder dropped: 12 by 5 sends two lists, from e0 for
// up or e1 for down.
void TstCmdElementLists::sliderLists_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("entries");
    QTest::addColumn<ByteList>("sent");
    // Entries are "e0", "e1"...; the minimum is 10 throughout.
    QTest::newRow("absolute 12 sends the third") << 0 << 12 << 2 << 1 << 4 << ByteList{"e2"};
    QTest::newRow("absolute 13 sends the last") << 0 << 13 << 1 << 1 << 4 << ByteList{"e3"};
    QTest::newRow("absolute 14 is past the list") << 0 << 14 << 1 << 1 << 4 << ByteList{};
    QTest::newRow("absolute below the minimum") << 0 << 9 << -1 << 1 << 4 << ByteList{};
    QTest::newRow("absolute jump of 3 sends the final value only") << 0 << 13 << 3 << 1 << 4 << ByteList{"e3"};
    QTest::newRow("relative +12 by 5: two steps up") << 1 << 40 << 12 << 5 << 2 << ByteList{"e0", "e0"};
    QTest::newRow("relative -3 by 5: less than a step") << 1 << 40 << -3 << 5 << 2 << ByteList{};
    QTest::newRow("relative -10 by 5: two steps down") << 1 << 40 << -10 << 5 << 2 << ByteList{"e1", "e1"};
    QTest::newRow("relative -10 with one entry: no down command") << 1 << 40 << -10 << 5 << 1 << ByteList{};
    QTest::newRow("relative +5 without entries") << 1 << 40 << 5 << 5 << 0 << ByteList{};
    // 10 by -5 gives -2, so two steps down although the value rose.
    QTest::newRow("negative step turns up into down") << 1 << 40 << 10 << -5 << 2 << ByteList{"e1", "e1"};
    QTest::newRow("step 0 counts as 1") << 1 << 40 << 3 << 0 << 2 << ByteList{"e0", "e0", "e0"};
    QTest::newRow("any mode but 0 is relative") << 7 << 40 << -1 << 1 << 2 << ByteList{"e1"};
}

void TstCmdElementLists::sliderLists()
{
    QFETCH(int, mode);
    QFETCH(int, value);
    QFETCH(int, change);
    QFETCH(int, step);
    QFETCH(int, entries);
    QFETCH(ByteList, sent);
    CmdMessageList list;
    for (int i = 0; i < entries; ++i)
        list << entry("e" + QByteArray::number(i));
    // The 10 is the slider's minimum, which matters to the absolute rows only.
    QCOMPARE(firstDatas(CmdElementLists::sliderLists(mode, value, change, 10, step, list)), sent);
}

// The second entry differs from the defaults in port, protocol and pause, so a field lost in the
// copy would show.
void TstCmdElementLists::retargetedKeepsAllButTheAddress()
{
    CmdMessageNode tcp = entry("on", "127.0.0.9", 7000);
    tcp.protocol = CmdMessageNode::Tcp;
    tcp.pauseMs = 300;
    const CmdMessageList moved = CmdElementLists::retargeted({entry("a"), tcp}, QStringLiteral("127.0.0.3"));
    QCOMPARE(moved.size(), 2);
    for (const CmdMessageNode &n : moved)
        QCOMPARE(n.ipText(), QStringLiteral("127.0.0.3"));
    QCOMPARE(moved.at(1).port, 7000);
    QCOMPARE(moved.at(1).protocol, int(CmdMessageNode::Tcp));
    QCOMPARE(moved.at(1).pauseMs, 300);
    QCOMPARE(moved.at(1).data, QByteArray("on"));
    // A longer address than the field is cut and stays terminated.
    const CmdMessageList cut = CmdElementLists::retargeted({entry("a")}, QString(40, QLatin1Char('1')));
    // One byte of the field is left for the terminator, hence kIpSize - 1 characters of the 40.
    QCOMPARE(cut.first().ipText(), QString(CmdMessageNode::kIpSize - 1, QLatin1Char('1')));
    // Without an address there is no target, so the result is empty rather than entries that keep
    // their old one.
    QVERIFY(CmdElementLists::retargeted({entry("a")}, QString()).isEmpty());
}

void TstCmdElementLists::matrixCommands_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<ByteList>("sent");
    QTest::newRow("text") << QByteArray("{IN},{OUT}") << 1 << "3" << "1" << ByteList{"3,1"};
    // {IN} is replaced first, by the text "{OUT}", giving "{OUT}{OUT}-{OUT}"; the second
    // replacement then fills all three with 2.
    QTest::newRow("every occurrence, IN first") << QByteArray("{IN}{IN}-{OUT}") << 1 << "{OUT}" << "2"
                                                << ByteList{"22-2"};
    QTest::newRow("hexadecimal") << QByteArray(" A5 {IN} {OUT} ") << 0 << "01" << "0F"
                                 << ByteList{QByteArray::fromHex("a5010f")};
    // Read as the page's own commands are: a part that is no number adds
    // nothing, a wider one its low byte.
    QTest::newRow("hexadecimal with a bad part") << QByteArray("A5 {IN} {OUT}") << 0 << "01" << "ZZ"
                                                 << ByteList{QByteArray::fromHex("a501")};
    // 10A is 0x10A, of which the low byte 0A remains.
    QTest::newRow("hexadecimal part beyond FF") << QByteArray("A5 {OUT}") << 0 << "01" << "10A"
                                                << ByteList{QByteArray::fromHex("a50a")};
    QTest::newRow("hexadecimal with no number sends nothing") << QByteArray("{IN},{OUT}") << 0 << "01" << "02"
                                                              << ByteList{};
    QTest::newRow("text filled with nothing") << QByteArray("{IN}{OUT}") << 1 << "" << "" << ByteList{};
    QTest::newRow("case matters") << QByteArray("{in}") << 1 << "3" << "1" << ByteList{"{in}"};
}

// Each row passes a single entry. An entry with nothing left to send must be missing from the
// result and be reported in rejected instead.
void TstCmdElementLists::matrixCommands()
{
    QFETCH(QByteArray, data);
    QFETCH(int, dataType);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(ByteList, sent);
    QVector<int> rejected;
    const CmdMessageList list =
        CmdElementLists::matrixCommands({entry(data, "127.0.0.2", 5000, dataType)}, in, out, &rejected);
    QCOMPARE(datas(list), sent);
    QCOMPARE(rejected.size(), sent.isEmpty() ? 1 : 0);
    // Filling in the placeholders changes the length, so dataLen has to be set anew: "{IN},{OUT}"
    // has 10 bytes, "3,1" only 3.
    for (const CmdMessageNode &n : list)
        QCOMPARE(n.dataLen, n.data.size());
}

// No widgets are involved, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstCmdElementLists)
#include "tst_cmdelementlists.moc"
