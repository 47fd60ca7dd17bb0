/*
 * Tests the map that sums pixels per second for each wall node under a row_column key. A source is
 * priced with windowCost, and that price is then added, moved or changed by rectangle, with the
 * cells telling which nodes the rectangle touches. A window is named just by its rectangle and
 * cost, so a move or change has to repeat the values used before, or the sums drift. The last test
 * covers the capacity and flags that belong to a node type.
 */
#include <QtTest>

#include <climits>
#include <cstring>

#include "walleditor/nodeloadmap.h"
#include "walleditor/wallnodeprofile.h"

namespace {

// A 2 x 2 wall of 1920 x 1080 nodes.
std::vector<ScreenCellInfo> cells2x2()
{
    std::vector<ScreenCellInfo> cells;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            ScreenCellInfo cell;
            cell.row = r;
            cell.col = c;
            cell.left = c * 1920;
            cell.top = r * 1080;
            cell.width = 1920;
            cell.height = 1080;
            cells.push_back(cell);
        }
    }
    return cells;
}

// Position and size stay zero, as initNodes needs no more than row and column to make its keys.
QVector<SQLiteDB::WallNodeInfo> nodes2x2()
{
    QVector<SQLiteDB::WallNodeInfo> nodes;
    for (const ScreenCellInfo &cell : cells2x2()) {
        SQLiteDB::WallNodeInfo n;
        std::memset(&n, 0, sizeof n);
        n.row = cell.row;
        n.col = cell.col;
        nodes.append(n);
    }
    return nodes;
}

SourceInfo source(int w, int h, int fps, int sw, int sh, int stream)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    s.width = w;
    s.height = h;
    s.fps = fps;
    s.sub_width = sw;
    s.sub_height = sh;
    s.stream_type = stream;
    return s;
}

using Loads = QMap<QString, qint64>;

Loads loads(qint64 a, qint64 b, qint64 c, qint64 d)
{
    return Loads{{"0_0", a}, {"0_1", b}, {"1_0", c}, {"1_1", d}};
}

} // namespace

class TstNodeLoadMap : public QObject
{
    Q_OBJECT
private slots:
    void windowCost_data();
    void windowCost();
    void addForRect_data();
    void addForRect();
    void fiveUltraHdWindowsOnOneNode();
    void moveAndChange();
    void neverBelowZero();
    void resetKeepsKeys();
    void nodeProfile_data();
    void nodeProfile();
};

void TstNodeLoadMap::windowCost_data()
{
    QTest::addColumn<SourceInfo>("source");
    QTest::addColumn<qint64>("cost");
    QTest::newRow("1080p60 main stream") << source(1920, 1080, 60, 640, 360, 0) << Q_INT64_C(124416000);
    // 640 x 360 x 30 = 6912000; the 60 frames of the source play no part.
    QTest::newRow("the sub stream counts 30 frames") << source(1920, 1080, 60, 640, 360, 1) << Q_INT64_C(6912000);
    QTest::newRow("4K60: past the int range in five") << source(3840, 2160, 60, 0, 0, 0) << Q_INT64_C(497664000);
    QTest::newRow("a sub stream without a size") << source(1920, 1080, 25, 0, 0, 1) << Q_INT64_C(0);
    // A negative cost would lower a node's load and feign room for other windows.
    QTest::newRow("a nonsense negative rate costs nothing") << source(1920, 1080, -5, 0, 0, 0) << Q_INT64_C(0);
}

void TstNodeLoadMap::windowCost()
{
    QFETCH(SourceInfo, source);
    QFETCH(qint64, cost);
    QCOMPARE(NodeLoadMap::windowCost(source), cost);
}

void TstNodeLoadMap::addForRect_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<Loads>("expected");
    QTest::addColumn<QStringList>("keys");
    const qint64 c = 124416000;
    QTest::newRow("inside one node") << QRect(100, 100, 200, 200) << loads(c, 0, 0, 0) << QStringList{"0_0"};
    QTest::newRow("touching four nodes: the whole cost on each")
        << QRect(1900, 1000, 40, 160) << loads(c, c, c, c) << QStringList{"0_0", "0_1", "1_0", "1_1"};
    // The rect ends at x 1919 and y 1079, one pixel short of the neighbouring nodes.
    QTest::newRow("sharing only an edge with the next node") << QRect(0, 0, 1920, 1080) << loads(c, 0, 0, 0)
                                                             << QStringList{"0_0"};
    QTest::newRow("outside the wall") << QRect(4000, 0, 100, 100) << loads(0, 0, 0, 0) << QStringList{};
}

void TstNodeLoadMap::addForRect()
{
    QFETCH(QRect, rect);
    QFETCH(Loads, expected);
    QFETCH(QStringList, keys);
    NodeLoadMap map;
    map.initNodes(nodes2x2());
    map.addForRect(cells2x2(), rect, NodeLoadMap::windowCost(source(1920, 1080, 60, 0, 0, 0)));
    QCOMPARE(map.map(), expected);
    QCOMPARE(NodeLoadMap::cellKeysInRect(cells2x2(), rect), keys);
}

void TstNodeLoadMap::fiveUltraHdWindowsOnOneNode()
{
    NodeLoadMap map;
    map.initNodes(nodes2x2());
    const SourceInfo uhd = source(3840, 2160, 60, 0, 0, 0);
    for (int i = 0; i < 5; ++i)
        map.addForRect(cells2x2(), QRect(10 * i, 10 * i, 100, 100), NodeLoadMap::windowCost(uhd));
    // Four windows make 1990656000, which a 32-bit int still holds; the fifth takes the sum above
    // 2147483647. The shift of 10 pixels per window keeps them on node 0_0.
    QCOMPARE(map.load("0_0"), Q_INT64_C(2488320000));
    QVERIFY(map.load("0_0") > INT_MAX);
}

void TstNodeLoadMap::moveAndChange()
{
    NodeLoadMap map;
    map.initNodes(nodes2x2());
    const std::vector<ScreenCellInfo> cells = cells2x2();
    const qint64 c = 1000;
    map.addForRect(cells, QRect(1800, 0, 240, 100), c); // nodes 0_0 and 0_1
    map.addForRect(cells, QRect(0, 1200, 100, 100), 7); // another window on 1_0

    // Within the same nodes nothing changes.
    map.moveForRect(cells, QRect(1800, 0, 240, 100), QRect(1700, 500, 400, 100), c);
    QCOMPARE(map.map(), loads(c, c, 7, 0));
    // Left one node, reached another, kept one.
    map.moveForRect(cells, QRect(1700, 500, 400, 100), QRect(1900, 1000, 100, 200), c);
    // The rect now covers x 1900 to 1999 and y 1000 to 1199. Both top nodes keep their 1000 and
    // both lower ones gain it, 1_0 on top of the 7 it had.
    QCOMPARE(map.map(), loads(c, c, 7 + c, c));
    // A cheaper source where it lies.
    map.changeForRect(cells, QRect(1900, 1000, 100, 200), c, 300);
    // The difference of -700 goes onto each touched node, so 1007 becomes 307 and the other
    // window's 7 survives.
    QCOMPARE(map.map(), loads(300, 300, 307, 300));
}

void TstNodeLoadMap::neverBelowZero()
{
    NodeLoadMap map;
    const std::vector<ScreenCellInfo> cells = cells2x2();
    // initNodes was not called, so the keys come into being as loads are added.
    map.addForRect(cells, QRect(0, 0, 100, 100), 50);
    // On 0_0 the sum 50 - 80 stops at 0, while 0_1 receives the full 80.
    map.moveForRect(cells, QRect(0, 0, 100, 100), QRect(2000, 0, 100, 100), 80);
    // The change is applied as one difference: 80 - 400 stops at 0. Taking off 500 first, stopping
    // at 0 and then adding 100 would leave 100.
    map.changeForRect(cells, QRect(2000, 0, 100, 100), 500, 100);
    map.add(QStringLiteral("9_9"), -1);
    QCOMPARE(map.load("0_0"), 0);
    QCOMPARE(map.load("0_1"), 0);
    // Keys first read by a change start at 0.
    QCOMPARE(map.map().value("9_9", -1), 0);
    // An unknown key reads as 0. The lookup above uses -1 as its default to tell a stored 0 from a
    // missing key.
    QCOMPARE(map.load("5_5"), 0);
}

void TstNodeLoadMap::resetKeepsKeys()
{
    NodeLoadMap map;
    map.initNodes(nodes2x2());
    map.addForRect(cells2x2(), QRect(0, 0, 3840, 2160), 5);
    map.reset();
    // The comparison covers the keys too, so a reset that emptied the map would fail here.
    QCOMPARE(map.map(), loads(0, 0, 0, 0));
}

void TstNodeLoadMap::nodeProfile_data()
{
    QTest::addColumn<int>("nodeType");
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<bool>("overlap");
    QTest::addColumn<bool>("keepsModes");
    // In units of one 1080p60 picture, 124416000, the capacities of the five rows are 2, 4, 8, 1
    // and 2. Types 53 and 51 share a capacity but differ in both flags.
    QTest::newRow("53") << 53 << Q_INT64_C(248832000) << true << true;
    QTest::newRow("57") << 57 << Q_INT64_C(497664000) << true << true;
    QTest::newRow("4") << 4 << Q_INT64_C(995328000) << true << true;
    QTest::newRow("56") << 56 << Q_INT64_C(124416000) << false << false;
    QTest::newRow("51, any other") << 51 << Q_INT64_C(248832000) << false << false;
}

void TstNodeLoadMap::nodeProfile()
{
    QFETCH(int, nodeType);
    QFETCH(qint64, capacity);
    QFETCH(bool, overlap);
    QFETCH(bool, keepsModes);
    const WallNodeProfile p = WallNodeProfile::forNodeType(nodeType);
    QCOMPARE(p.nodeCapacity, capacity);
    QVERIFY(p.checkCapacity);
    QCOMPARE(p.allowOverlap, overlap);
    QCOMPARE(p.keepsOpenModes, keepsModes);
}

QTEST_GUILESS_MAIN(TstNodeLoadMap)
#include "tst_nodeloadmap.moc"
