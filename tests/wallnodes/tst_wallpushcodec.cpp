/*
 * Pins down, byte for byte, the JSON that WallPushCodec produces for a video wall. The tests fill
 * plain database structs, build a codec from a wall, its node list and a form, and compare the
 * resulting datagrams or objects with literal texts. Two sequences are covered: push, with newwall
 * at index 3, and configurationPush, which has no leading clearscene and so carries newwall at
 * index 2. The static builders for windows, audio and scenes are checked without a codec. No
 * network or database is involved.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>

#include "wallnodes/nodecommandsender.h"
#include "wallnodes/wallpushcodec.h"

using SQLiteDB::WallInfo;
using SQLiteDB::WallNodeInfo;
using Form = WallPushCodec::Form;

namespace {

// QJsonObject keeps its keys sorted, so the same members give the same bytes whatever order they
// were inserted in. That is why the expected texts in this file list their keys alphabetically,
// and why a new key must go in at its sorted place.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Wall 5: one row of two 1920 x 1080 screens.
WallInfo wallFive()
{
    WallInfo w;
    // Zeroing the struct gives the unset fields a known value: timing, protocol, node_r_level and
    // screen_type are 0 unless a test changes them. The expected texts rely on this, for example
    // "timing":0 and "type":0.
    std::memset(&w, 0, sizeof w);
    w.id = 5;
    w.rows = 1;
    w.cols = 2;
    w.ledw = 3840;
    w.ledh = 1080;
    w.unitw = 1920;
    w.unith = 1080;
    w.hz = 60;
    return w;
}

// unitW and unitH stay 0 for tests that do not look at a node's own unit size. width and height
// are the cell's rectangle and may differ from the unit size, which the timing tests make use of.
WallNodeInfo node(int row, int col, int left, int top, int width, int height, int unitW = 0, int unitH = 0)
{
    WallNodeInfo n;
    std::memset(&n, 0, sizeof n);
    n.row = row;
    n.col = col;
    n.left = left;
    n.top = top;
    n.width = width;
    n.height = height;
    n.unit_w = unitW;
    n.unit_h = unitH;
    return n;
}

QVector<WallNodeInfo> twoNodes()
{
    return {node(0, 0, 0, 0, 1920, 1080), node(0, 1, 1920, 0, 1920, 1080)};
}

// Builds the push for one node and parses its fourth datagram, the newwall. A refused push or a
// wrong length yields an empty object, whose values read as 0 or "", so a caller has to compare at
// least one value that is neither to notice the failure.
QJsonObject newWallOf(const WallPushCodec &codec, int row, int col)
{
    QVector<QByteArray> datagrams;
    if (!codec.push(row, col, &datagrams) || datagrams.size() != WallPushCodec::kPushLength)
        return QJsonObject();
    return QJsonDocument::fromJson(datagrams.at(3)).object();
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name once per row.
// The two are tied by name alone, so rename them together.
class TstWallPushCodec : public QObject
{
    Q_OBJECT
private slots:
    void singleCommands_data();
    void singleCommands();
    void streamGroup_data();
    void streamGroup();
    void streamDelayFromLevel_data();
    void streamDelayFromLevel();
    void pushToOneNodeOfARegularWall();
    void newWallTextIsTheWholeObjectsText_data();
    void newWallTextIsTheWholeObjectsText();
    void unitSizeFollowsTiming_data();
    void unitSizeFollowsTiming();
    void irregularWallGivesRectanglesAndIndex();
    void pushesThatCannotBeBuilt_data();
    void pushesThatCannotBeBuilt();
    void configurationNewWallFollowsTiming_data();
    void configurationNewWallFollowsTiming();
    void configurationPushToOneNode();
    void storedWindowReplayed_data();
    void storedWindowReplayed();
    void audioAndScenesReplayed_data();
    void audioAndScenesReplayed();
};

// One row per command that needs no wall data or a single number. The builders run here, while the
// table is filled, and the objects travel to the test as column values.
void TstWallPushCodec::singleCommands_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("clearscene") << WallPushCodec::clearScene() << QByteArray(R"({"cmd":"clearscene"})");
    QTest::newRow("clearwindows") << WallPushCodec::clearWindows() << QByteArray(R"({"cmd":"clearwindows"})");
    QTest::newRow("closeaudio") << WallPushCodec::closeAudio() << QByteArray(R"({"cmd":"closeaudio"})");
    QTest::newRow("bindaudio") << WallPushCodec::bindAudio() << QByteArray(R"({"cmd":"bindaudio"})");
    QTest::newRow("unbindaudio") << WallPushCodec::unbindAudio() << QByteArray(R"({"cmd":"unbindaudio"})");
    QTest::newRow("setkeylock") << WallPushCodec::setKeyLock() << QByteArray(R"({"cmd":"setkeylock","lock":1})");
    QTest::newRow("setprotocol") << WallPushCodec::setProtocol(1)
                                 << QByteArray(R"({"cmd":"setprotocol","protocol":1})");
    QTest::newRow("setstreamdelay") << WallPushCodec::setStreamDelay(80000)
                                    << QByteArray(R"({"cmd":"setstreamdelay","streamdelay":80000})");
    QTest::newRow("deletewall") << WallPushCodec::deleteWall(5) << QByteArray(R"({"cmd":"deletewall","id":5})");
    // Without an argument the id key is left out altogether; it is not sent as 0.
    QTest::newRow("deletewall without id") << WallPushCodec::deleteWall() << QByteArray(R"({"cmd":"deletewall"})");
}

void TstWallPushCodec::singleCommands()
{
    QFETCH(QJsonObject, object);
    QFETCH(QByteArray, text);
    QCOMPARE(compact(object), text);
}

void TstWallPushCodec::streamGroup_data()
{
    QTest::addColumn<int>("wallId");
    QTest::addColumn<QString>("address");
    QTest::newRow("1") << 1 << "239.1.1.1";
    QTest::newRow("300") << 300 << "239.1.2.44";
    QTest::newRow("65279, the last") << 65279 << "239.1.255.255";
    QTest::newRow("0") << 0 << "239.1.1.0";
    QTest::newRow("65280 would pass 239.1.255.255") << 65280 << "";
    QTest::newRow("negative") << -1 << "";
}

void TstWallPushCodec::streamGroup()
{
    QFETCH(int, wallId);
    QFETCH(QString, address);
    QCOMPARE(WallPushCodec::multicastAddress(wallId), address);
    // An id without an address cannot be pushed either, so the check of the newwall object applies
    // to valid ids alone. The refusal itself is tested in pushesThatCannotBeBuilt.
    if (address.isEmpty())
        return;
    WallInfo w = wallFive();
    w.id = wallId;
    const QJsonObject newWall = newWallOf(WallPushCodec(w, twoNodes(), Form::Regular), 0, 0);
    QCOMPARE(newWall.value("multiaddr").toString(), address);
    QCOMPARE(newWall.value("multiport").toInt(), 1100);
}

// The delay starts at 80000 and grows by 10000 per level: level 9 gives 80000 + 9 * 10000 =
// 170000. The two rows are the ends of the slider range in WallSyncDlg.
void TstWallPushCodec::streamDelayFromLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("delay");
    QTest::newRow("0") << 0 << 80000;
    QTest::newRow("9") << 9 << 170000;
}

void TstWallPushCodec::streamDelayFromLevel()
{
    QFETCH(int, level);
    QFETCH(int, delay);
    QCOMPARE(WallPushCodec::streamDelayForLevel(level), delay);
    WallInfo w = wallFive();
    w.node_r_level = level;
    QVector<QByteArray> datagrams;
    QVERIFY(WallPushCodec(w, twoNodes(), Form::Regular).push(0, 0, &datagrams));
    // Index 5 is setstreamdelay in the seven-part push. Comparing it with the output of the static
    // builder shows that push takes node_r_level through the same conversion as
    // streamDelayForLevel.
    QCOMPARE(datagrams.at(5), compact(WallPushCodec::setStreamDelay(delay)));
}

// The one complete literal of a push: it fixes the number of datagrams, their order and their
// exact text. The target is node (0, 1), so "col" at the top level is 1, while allres describes
// both screens whichever node is addressed.
void TstWallPushCodec::pushToOneNodeOfARegularWall()
{
    QVector<QByteArray> datagrams;
    QString error;
    QVERIFY(WallPushCodec(wallFive(), twoNodes(), Form::Regular).push(0, 1, &datagrams, &error));
    QVERIFY(error.isEmpty());
    const QVector<QByteArray> expected{
        R"({"cmd":"clearscene"})",
        R"({"cmd":"clearwindows"})",
        R"({"cmd":"closeaudio"})",
        R"({"allres":[{"col":0,"height":1080,"row":0,"width":1920},{"col":1,"height":1080,"row":0,"width":1920}],)"
        R"("cmd":"newwall","col":1,"cols":2,"h":1080,"hz":60,"id":5,"ledh":1080,"ledw":3840,)"
        R"("multiaddr":"239.1.1.5","multiport":1100,"row":0,"rows":1,"timing":0,"type":0,"w":1920})",
        R"({"cmd":"setprotocol","protocol":0})",
        R"({"cmd":"setstreamdelay","streamdelay":80000})",
        R"({"cmd":"setkeylock","lock":1})",
    };
    QCOMPARE(datagrams, expected);

    // A wall without nodes can still be pushed: allres becomes an empty array and the target
    // position is taken from the arguments, not looked up in the list. The vector still holds the
    // first result here, so index 3 also shows that push replaces old contents.
    QVERIFY(WallPushCodec(wallFive(), {}, Form::Regular).push(0, 1, &datagrams));
    QVERIFY(datagrams.at(3).startsWith(R"({"allres":[],"cmd":"newwall","col":1,)"));
}

// The form is carried as an int, which needs no metatype registration, and is cast back in the
// test. Empty, single and longer lists are included because the separators between allres entries
// depend on the count.
void TstWallPushCodec::newWallTextIsTheWholeObjectsText_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("nodes");
    QTest::newRow("regular, no node") << int(Form::Regular) << 0;
    QTest::newRow("regular, 12 nodes") << int(Form::Regular) << 12;
    QTest::newRow("irregular, 1 node") << int(Form::Irregular) << 1;
    QTest::newRow("irregular, 7 nodes") << int(Form::Irregular) << 7;
}

// The newwall text inside a push has to equal the serialised newWall object byte for byte. Anyone
// changing how push writes that text, or adding a key to newWall, must keep the two in step.
void TstWallPushCodec::newWallTextIsTheWholeObjectsText()
{
    QFETCH(int, form);
    QFETCH(int, nodes);
    QVector<WallNodeInfo> list;
    // Four nodes to a row, each with its own width and height, so swapped or repeated entries
    // would show. For i = 5 this gives row 1, column 1, left 1280, top 720, width 1285 and height
    // 715.
    for (int i = 0; i < nodes; ++i)
        list << node(i / 4, i % 4, (i % 4) * 1280, (i / 4) * 720, 1280 + i, 720 - i, 1920, 1080);
    WallInfo w = wallFive();
    w.timing = 1;
    w.protocol = 1;
    const WallPushCodec codec(w, list, Form(form));
    QVector<QByteArray> datagrams;
    QVERIFY(codec.push(1, 2, &datagrams));
    QCOMPARE(datagrams.at(3), compact(codec.newWall(1, 2)));
    QCOMPARE(datagrams.at(4), QByteArray(R"({"cmd":"setprotocol","protocol":1})"));
}

// With timing 0 the w and h of newwall come from the wall's unitw and unith; with timing 1 they
// come from unit_w and unit_h of the addressed node, falling back to the wall when the list has no
// such node.
void TstWallPushCodec::unitSizeFollowsTiming_data()
{
    QTest::addColumn<int>("timing");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // Node (0,0) has 1280 x 720, node (0,1) is listed twice: the later wins.
    QTest::newRow("standard timing: the wall's") << 0 << 0 << 0 << 1920 << 1080;
    QTest::newRow("own timing: the node's own") << 1 << 0 << 0 << 1280 << 720;
    QTest::newRow("own timing: the later of two entries") << 1 << 0 << 1 << 3840 << 2160;
    QTest::newRow("own timing, no entry: the wall's") << 1 << 1 << 0 << 1920 << 1080;
}

// The cells are 1920 x 1080 throughout, while their unit sizes differ from that. A result of 1280
// x 720 for node (0, 0) can therefore come from unit_w and unit_h alone, not from the cell
// rectangle.
void TstWallPushCodec::unitSizeFollowsTiming()
{
    QFETCH(int, timing);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, w);
    QFETCH(int, h);
    WallInfo wall = wallFive();
    wall.timing = timing;
    const QVector<WallNodeInfo> list{node(0, 0, 0, 0, 1920, 1080, 1280, 720),
                                     node(0, 1, 1920, 0, 1920, 1080, 1024, 768),
                                     node(0, 1, 1920, 0, 1920, 1080, 3840, 2160)};
    const QJsonObject newWall = newWallOf(WallPushCodec(wall, list, Form::Regular), row, col);
    QCOMPARE(newWall.value("timing").toInt(), timing);
    QCOMPARE(newWall.value("w").toInt(), w);
    QCOMPARE(newWall.value("h").toInt(), h);
}

void TstWallPushCodec::irregularWallGivesRectanglesAndIndex()
{
    WallInfo wall = wallFive();
    wall.screen_type = 2;
    wall.cols = 4;
    QVector<WallNodeInfo> list;
    // Corners move by 100 and 50 per column, so the fourth entry must read x 300 and y 150.
    // Unequal steps make an exchange of x and y visible.
    for (int i = 0; i < 4; ++i)
        list << node(0, i, 100 * i, 50 * i, 800, 600);
    const WallPushCodec codec(wall, list, Form::Irregular);
    const QJsonObject newWall = newWallOf(codec, 0, 3);
    QCOMPARE(newWall.value("row").toInt(), 0);
    QCOMPARE(newWall.value("col").toInt(), 3);
    QCOMPARE(newWall.value("type").toInt(), 2);
    QCOMPARE(compact(newWall.value("allres").toArray().at(3).toObject()),
             QByteArray(R"({"col":3,"height":600,"row":0,"width":800,"x":300,"y":150})"));
    // The regular form leaves the corners out.
    const QJsonObject regular = newWallOf(WallPushCodec(wall, list, Form::Regular), 0, 3);
    QCOMPARE(compact(regular.value("allres").toArray().at(3).toObject()),
             QByteArray(R"({"col":3,"height":600,"row":0,"width":800})"));
}

// Two limits make a push fail: a wall id beyond the stream groups, and a newwall text too long for
// a datagram. Each limit has a row on either side of it, and the reason column holds a fragment of
// the error text, not the whole message.
void TstWallPushCodec::pushesThatCannotBeBuilt_data()
{
    QTest::addColumn<int>("wallId");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<bool>("built");
    QTest::addColumn<QString>("reason");
    QTest::newRow("last wall id") << 65279 << 4 << true << "";
    QTest::newRow("wall id past the stream groups") << 65280 << 4 << false << "outside";
    // About 45 bytes per entry: 1500 entries are more than one datagram.
    QTest::newRow("1300 nodes fit") << 7 << 1300 << true << "";
    QTest::newRow("1500 nodes do not") << 7 << 1500 << false << "more than one datagram";
}

void TstWallPushCodec::pushesThatCannotBeBuilt()
{
    QFETCH(int, wallId);
    QFETCH(int, nodes);
    QFETCH(bool, built);
    QFETCH(QString, reason);
    WallInfo wall = wallFive();
    wall.id = wallId;
    QVector<WallNodeInfo> list;
    for (int i = 0; i < nodes; ++i)
        list << node(i / 50, i % 50, (i % 50) * 1920, (i / 50) * 1080, 1920, 1080);
    // The leftover entry proves that the output is overwritten in both outcomes: a successful push
    // has exactly kPushLength datagrams, not one more, and a refused push leaves the vector empty,
    // so a caller cannot send old data by mistake.
    QVector<QByteArray> datagrams{"stale"};
    QString error;
    // The row lies inside the list: nodes are laid out 50 to a row, so 1300 nodes fill rows 0 to
    // 25 and the push goes to row 13.
    QCOMPARE(WallPushCodec(wall, list, Form::Regular).push(nodes / 100, 1, &datagrams, &error), built);
    if (built) {
        QCOMPARE(datagrams.size(), WallPushCodec::kPushLength);
        QVERIFY(datagrams.at(3).size() <= kMaxNodeDatagramBytes);
        return;
    }
    QVERIFY(datagrams.isEmpty());
    QVERIFY2(error.contains(reason), qPrintable(error));
}

// The configuration variant has rules of its own. Its node size comes from the cell's width and
// height, not from unit_w and unit_h as in push, and its rate is 60 at timing 0 even though the
// wall says 50. Timing 1 and 2 both count as own timing.
void TstWallPushCodec::configurationNewWallFollowsTiming_data()
{
    QTest::addColumn<int>("timing");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("hz");
    // The wall's own rate is 50; its unit 1920 x 1080; node (0, 1) has a
    // 1920 x 1200 cell, node (0, 0) a 1920 x 1080 one with unit_w 999.
    QTest::newRow("timing 0: unit size and 60 Hz") << 0 << 0 << 1 << 1920 << 1080 << 60;
    QTest::newRow("own timing: the node's cell and the wall's rate") << 1 << 0 << 1 << 1920 << 1200 << 50;
    QTest::newRow("own timing: the cell size, not unit_w") << 2 << 0 << 0 << 1920 << 1080 << 50;
    QTest::newRow("own timing, no cell there: the unit size") << 1 << 3 << 3 << 1920 << 1080 << 50;
}

void TstWallPushCodec::configurationNewWallFollowsTiming()
{
    QFETCH(int, timing);
    QFETCH(int, row);
    QFETCH(int, col);
    WallInfo w = wallFive();
    w.hz = 50;
    w.timing = timing;
    const WallPushCodec codec(w, {node(0, 0, 0, 0, 1920, 1080, 999, 999), node(0, 1, 1920, 0, 1920, 1200)},
                              Form::Regular);
    const QJsonObject o = codec.configurationNewWall(row, col);
    // QTEST compares with the column of the given name in the current row, which is why w, h and
    // hz are not fetched above.
    QTEST(o.value("w").toInt(), "w");
    QTEST(o.value("h").toInt(), "h");
    QTEST(o.value("hz").toInt(), "hz");
    QCOMPARE(o.value("timing").toInt(), timing);
    // The node list is sent whole, even in the row where the addressed position (3, 3) is not part
    // of it.
    QCOMPARE(o.value("allres").toArray().size(), 2);
}

void TstWallPushCodec::configurationPushToOneNode()
{
    WallInfo w = wallFive();
    w.id = 300;
    w.protocol = 1;
    w.node_r_level = 2;
    w.hz = 30;
    const WallPushCodec codec(w, twoNodes(), Form::Regular);
    QVector<QByteArray> datagrams;
    QVERIFY(codec.configurationPush(0, 1, &datagrams));
    QCOMPARE(datagrams.size(), WallPushCodec::kConfigPushLength);
    // No "clearscene" in front: the scenes of the wall come later, each
    // behind a "clearscene" of its own.
    QCOMPARE(datagrams.at(0), QByteArray(R"({"cmd":"clearwindows"})"));
    QCOMPARE(datagrams.at(1), QByteArray(R"({"cmd":"closeaudio"})"));
    QCOMPARE(datagrams.at(2),
             QByteArray(R"({"allres":[{"col":0,"height":1080,"row":0,"width":1920},)"
                        R"({"col":1,"height":1080,"row":0,"width":1920}],"cmd":"newwall","col":1,"cols":2,)"
                        R"("h":1080,"hz":60,"id":300,"ledh":1080,"ledw":3840,"multiaddr":"239.1.2.44",)"
                        R"("multiport":1100,"row":0,"rows":1,"timing":0,"type":0,"w":1920})"));
    // configurationPush and configurationNewWall must agree on the text, as push and newWall do.
    QCOMPARE(compact(codec.configurationNewWall(0, 1)), datagrams.at(2));
    QCOMPARE(datagrams.at(3), QByteArray(R"({"cmd":"setprotocol","protocol":1})"));
    QCOMPARE(datagrams.at(4), QByteArray(R"({"cmd":"setstreamdelay","streamdelay":100000})"));
    QCOMPARE(datagrams.at(5), QByteArray(R"({"cmd":"setkeylock","lock":1})"));

    // The codec built above keeps giving results for wall 300 only if later edits to w do not
    // matter to a test, so each further case constructs its own codec. Id 0 is the lowest valid id
    // and gets a group too.
    w.id = 0;
    const WallPushCodec zero(w, twoNodes(), Form::Regular);
    QCOMPARE(zero.configurationNewWall(0, 0).value("multiaddr").toString(), QStringLiteral("239.1.1.0"));

    w.id = WallPushCodec::kMaxWallId + 1;
    const WallPushCodec tooLarge(w, twoNodes(), Form::Regular);
    QString error;
    // datagrams still holds the six parts of the successful push, so the next check shows that a
    // refusal empties it. The error names the largest id allowed.
    QVERIFY(!tooLarge.configurationPush(0, 0, &datagrams, &error));
    QVERIFY(datagrams.isEmpty());
    QVERIFY(error.contains("65279"));
}

// The expected texts are put together from pieces in key order. The relayed row cannot reuse tail,
// because "ip" sorts before "mcast_ip" and "port" falls between "mcast_port" and "protocol".
void TstWallPushCodec::storedWindowReplayed_data()
{
    QTest::addColumn<int>("sourceType");
    QTest::addColumn<int>("server");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray head = R"({"cmd":"openwindow","devid":12,"height":540,"id":4,)";
    const QByteArray tail = R"("mcast_ip":"239.2.0.7","mcast_port":1000,"protocol":1,"scast_ip":"239.2.0.7",)"
                            R"("scast_port":2000,"source_id":"src-9","stream":2,"suburl":"rtsp://e/sub",)";
    const QByteArray rest = R"("url":"rtsp://e/main","width":960,"wintype":0,"x":100,"y":50})";
    // Stored source type 1 is sent as 0 and 5 as 2, while 7 passes unchanged. With b_server set,
    // the type becomes 1 regardless of the stored 5, and the server's address and port are added.
    QTest::newRow("encoder") << 1 << 0 << (head + tail + R"("type":0,)" + rest);
    QTest::newRow("rtsp source") << 5 << 0 << (head + tail + R"("type":2,)" + rest);
    QTest::newRow("other source keeps its type") << 7 << 0 << (head + tail + R"("type":7,)" + rest);
    QTest::newRow("relayed source: 1 with the server")
        << 5 << 1
        << (head + R"("ip":"10.0.0.9","mcast_ip":"239.2.0.7","mcast_port":1000,"port":9705,"protocol":1,)"
                   R"("scast_ip":"239.2.0.7","scast_port":2000,"source_id":"src-9","stream":2,"suburl":"rtsp://e/sub",)"
                   R"("type":1,)" + rest);
}

// input_id becomes "devid", and m_multicast_ip fills both mcast_ip and scast_ip. level is set to 3
// but has no key in the expected text, so adding it to openWindow would fail this test.
void TstWallPushCodec::storedWindowReplayed()
{
    QFETCH(int, sourceType);
    QFETCH(int, server);
    SQLiteDB::WindowInfo win;
    std::memset(&win, 0, sizeof win);
    win.id = 4;
    win.left = 100;
    win.top = 50;
    win.width = 960;
    win.height = 540;
    win.input_id = 12;
    win.level = 3;
    win.source_type = sourceType;
    win.b_server = server;
    win.stream_type = 2;
    std::strcpy(win.source_id, "src-9");
    std::strcpy(win.media_url, "rtsp://e/main");
    std::strcpy(win.sub_media_url, "rtsp://e/sub");
    std::strcpy(win.m_multicast_ip, "239.2.0.7");
    QTEST(compact(WallPushCodec::openWindow(win, 1, QStringLiteral("10.0.0.9"))), "expected");
}

// The kind column selects the builder. A win_id of -1 means no window, and then the id key is
// omitted. A status of 0 turns the scene audio into a deletescene of type 2, which names the scene
// but not the window.
void TstWallPushCodec::audioAndScenesReplayed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("winId");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("server");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("openaudio")
        << "open" << 3 << 1 << 0
        << QByteArray(R"({"cmd":"openaudio","id":3,"mcast_ip":"239.3.0.1","mcast_port":3000,"source_type":0,)"
                      R"("type":0,"url":"rtsp://a","vol":80})");
    QTest::newRow("openaudio without a window, relayed")
        << "open" << -1 << 1 << 1
        << QByteArray(R"({"cmd":"openaudio","ip":"10.0.0.9","mcast_ip":"239.3.0.1","mcast_port":3000,)"
                      R"("port":9705,"source_type":0,"type":1,"url":"rtsp://a","vol":80})");
    QTest::newRow("scene audio that plays")
        << "scene" << 3 << 1 << 0
        << QByteArray(R"({"cmd":"syncsceneaudio","id":3,"protocol":2,"sceneid":7,"type":0,"url":"rtsp://a","vol":80})");
    QTest::newRow("scene audio without a window")
        << "scene" << -1 << 1 << 0
        << QByteArray(R"({"cmd":"syncsceneaudio","protocol":2,"sceneid":7,"type":0,"url":"rtsp://a","vol":80})");
    QTest::newRow("scene audio that does not play")
        << "scene" << 3 << 0 << 0 << QByteArray(R"({"cmd":"deletescene","sceneid":7,"type":2})");
}

void TstWallPushCodec::audioAndScenesReplayed()
{
    QFETCH(QString, kind);
    SQLiteDB::AudioStateInfo a;
    std::memset(&a, 0, sizeof a);
    QFETCH(int, winId);
    QFETCH(int, status);
    QFETCH(int, server);
    a.win_id = winId;
    a.status = status;
    a.b_server = server;
    a.volume = 80;
    a.scene_id = 7;
    std::strcpy(a.source_url, "rtsp://a");
    std::strcpy(a.m_multicast_ip, "239.3.0.1");
    const QJsonObject o = kind == "open" ? WallPushCodec::openAudio(a, QStringLiteral("10.0.0.9"))
                                         : WallPushCodec::syncSceneAudio(a, 2);
    QTEST(compact(o), "expected");

    // From here on nothing depends on the row: the remaining scene, output and matrix builders are
    // checked again for each audio row.
    SQLiteDB::SceneWindowInfo sw;
    std::memset(&sw, 0, sizeof sw);
    sw.id = 2;
    sw.scene_id = 7;
    sw.left = 8;
    sw.top = 4;
    sw.width = 64;
    sw.height = 64;
    sw.source_type = 1;
    sw.stream_type = 1;
    sw.b_server = 1;
    std::strcpy(sw.media_url, "u");
    std::strcpy(sw.sub_media_url, "s");
    // The stored type goes as it is, relayed or not.
    QCOMPARE(compact(WallPushCodec::syncSceneVideo(sw, 2)),
             QByteArray(R"({"cmd":"syncscenevideo","height":64,"id":2,"protocol":2,"sceneid":7,"stream":1,)"
                        R"("suburl":"s","type":1,"url":"u","width":64,"x":8,"y":4})"));
    // The name holds a character outside ASCII because compact JSON from Qt is UTF-8 and leaves
    // such characters unescaped.
    QCOMPARE(compact(WallPushCodec::syncScene(7, QStringLiteral("早"))),
             QByteArray(R"({"cmd":"syncscene","id":7,"name":"早"})"));
    QCOMPARE(compact(WallPushCodec::setVoAttr(0, 1920, 1080, 60)),
             QByteArray(R"({"chn":0,"cmd":"setvoattr","height":1080,"hz":60,"width":1920})"));
    QCOMPARE(compact(WallPushCodec::newMatrix()), QByteArray(R"({"cmd":"newmatrix"})"));
}

// No widget is used, so an application object without a GUI is enough. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstWallPushCodec)
#include "tst_wallpushcodec.moc"
