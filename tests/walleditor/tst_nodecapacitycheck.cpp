/*
 * Exercises the bookkeeping that decides whether a wall node can decode one more picture. A Wall
 * fixture holds the geometry, the load per node and the windows; check() builds a
 * NodeCapacityCheck on them, and the tests compare the verdict, the stream switches and the loads
 * afterwards. Costs are pixels per second of the source, counted in full on each node a window
 * touches. In the fallback tests 0 means accepted and 1 refused, and a refusal has to leave the
 * loads as they were.
 */
#include <QtTest>

#include <cstring>

#include "walleditor/nodecapacitycheck.h"
#include "walleditor/wallcanvasgeometry.h"
#include "walleditor/wallnodeprofile.h"

namespace {

constexpr qint64 kHd60 = WallNodeProfile::k1080p60; // 1920 x 1080 x 60
constexpr qint64 kHd30 = kHd60 / 2;
// 640 x 360 x 30 is 6912000. The LL suffix makes the product 64-bit, like the loads it is added
// to.
constexpr qint64 kSub = 640LL * 360 * 30; // the sub stream of every fixture source

using Loads = QMap<QString, qint64>;
using Switches = QVector<StreamSwitch>;

// The defaults describe a source playing its main stream, with a sub stream that costs kSub. The
// memset gives the fields not set here a known value and is valid only while SourceInfo stays a
// plain struct.
SourceInfo source(int w, int h, int fps, int sw = 640, int sh = 360, int stream = 0)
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

// A wall of rows x cols nodes of 1920 x 1080, its loads and its windows,
// each window's cost on the loads as the canvas keeps them.
struct Wall
{
    // Node r_c lies at (c * 1920, r * 1080), so a 3 x 3 wall spans 5760 x 3240. The same node list
    // feeds the geometry and the load map, which keeps their row_column keys in step. rebuild()
    // runs last, once wall, nodes and canvas size are set.
    Wall(int rows, int cols, qint64 capacity, int screenType = 0) : capacity(capacity)
    {
        SQLiteDB::WallInfo info;
        std::memset(&info, 0, sizeof info);
        info.rows = rows;
        info.cols = cols;
        info.ledw = cols * 1920;
        info.ledh = rows * 1080;
        info.screen_type = screenType;
        QVector<SQLiteDB::WallNodeInfo> nodes;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                SQLiteDB::WallNodeInfo n;
                std::memset(&n, 0, sizeof n);
                n.row = r;
                n.col = c;
                n.left = c * 1920;
                n.top = r * 1080;
                n.width = 1920;
                n.height = 1080;
                nodes.append(n);
            }
        }
        geometry.setWall(info);
        geometry.setNodes(nodes);
        geometry.setCanvasSize(cols * 200, rows * 100);
        geometry.rebuild();
        loads.initNodes(nodes);
    }

    // The checker changes the wall's own loads, so a test can use it as a temporary and read the
    // outcome from wall.loads.
    NodeCapacityCheck check() { return NodeCapacityCheck(loads, geometry, capacity); }

    // Registers a window without asking for capacity, so a fixture may start with an overfull
    // node. The cost lands on the loads at once and follows the stream: sub cost on stream 1, main
    // cost on stream 0. Load that belongs to no window is put in with loads.add instead.
    void add(int id, const QRect &rect, qint64 main, qint64 sub = kSub, int stream = 0)
    {
        CapacityWindow w;
        w.id = id;
        w.wallRect = rect;
        w.mainCost = main;
        w.subCost = sub;
        w.stream = stream;
        windows.append(w);
        loads.addForRect(geometry.cellList(), rect, w.cost());
    }
    // The reference points into the windows vector, so it must not be kept across a later add,
    // which can move the elements. An unknown id aborts the test program in qFatal.
    const CapacityWindow &window(int id) const
    {
        for (const CapacityWindow &w : windows) {
            if (w.id == id)
                return w;
        }
        qFatal("no window %d", id);
        return windows.first();
    }

    WallCanvasGeometry geometry;
    NodeLoadMap loads;
    QVector<CapacityWindow> windows;
    qint64 capacity;
};

// Keys are row_column, so the arguments run left to right along the top row, then along the bottom
// row.
Loads loads2x2(qint64 a, qint64 b, qint64 c, qint64 d)
{
    return Loads{{"0_0", a}, {"0_1", b}, {"1_0", c}, {"1_1", d}};
}

const QRect kNode00(0, 0, 1920, 1080);
const QRect kNode01(1920, 0, 1920, 1080);
const QRect kNode11(1920, 1080, 1920, 1080);

} // namespace

// Qt Test can store a column of this type only when the meta-type system knows it. The macro has
// to stand at global scope, hence outside the anonymous namespace.
Q_DECLARE_METATYPE(Switches)

class TstNodeCapacityCheck : public QObject
{
    Q_OBJECT
private slots:
    void cellsAndArea_data();
    void cellsAndArea();
    void findWindowsInArea();
    void plainOpening_data();
    void plainOpening();
    void openingWithFallback_data();
    void openingWithFallback();
    void moving_data();
    void moving();
    void plainMoveStopsAtCapacity_data();
    void plainMoveStopsAtCapacity();
    void replacing_data();
    void replacing();
    void closing_data();
    void closing();
    void closingTheLastWindow();
};

void TstNodeCapacityCheck::cellsAndArea_data()
{
    QTest::addColumn<int>("screenType");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QRect>("area");
    // The area: from the seam at or before the near edges to one past the
    // far border of a 3 x 3 wall (5760 x 3240).
    QTest::newRow("inside the middle node")
        << 0 << QRect(2000, 1200, 400, 300) << QStringList{"1_1"} << QRect(QPoint(1920, 1080), QPoint(5761, 3241));
    // x runs from 1900 to 1939 and y from 1000 to 1159, so the rect crosses the seams at 1920 and
    // 1080 and the area starts at (0, 0).
    QTest::newRow("touching four nodes")
        << 0 << QRect(1900, 1000, 40, 160) << QStringList{"0_0", "0_1", "1_0", "1_1"}
        << QRect(QPoint(0, 0), QPoint(5761, 3241));
    QTest::newRow("a whole node shares only edges with the next")
        << 0 << kNode11 << QStringList{"1_1"} << QRect(QPoint(1920, 1080), QPoint(5761, 3241));
    // The cells are still found by overlap; the area alone comes back empty.
    QTest::newRow("nodes laid out freely have no area")
        << WallCanvasGeometry::kIrregularScreenType << QRect(2000, 1200, 400, 300) << QStringList{"1_1"}
        << QRect(-1, -1, 0, 0);
}

void TstNodeCapacityCheck::cellsAndArea()
{
    QFETCH(int, screenType);
    QFETCH(QRect, rect);
    QFETCH(QStringList, keys);
    QFETCH(QRect, area);
    Wall wall(3, 3, kHd60, screenType);
    QCOMPARE(wall.check().cellKeysInRect(rect), keys);
    QCOMPARE(wall.check().expandRectToNodes(rect), area);
}

void TstNodeCapacityCheck::findWindowsInArea()
{
    Wall wall(2, 2, 2 * kHd60);
    wall.add(0, QRect(100, 100, 400, 400), kHd30);              // left of the seam at 1920
    wall.add(1, QRect(2000, 100, 400, 400), kHd30, kSub, 1);    // on 0_1, sub stream
    wall.add(2, QRect(1800, 1200, 400, 400), kHd30);            // across the seam, below
    wall.add(3, QRect(3000, 1500, 400, 400), kHd30, kSub, 1);   // far corner
    const NodeCapacityCheck check = wall.check();
    // The area of this rect starts at (1920, 0). Window 0 ends at x 499 and is out; window 2
    // covers 1800 to 2199 and is in, because crossing the seam is enough.
    const QRect r(2100, 200, 100, 100);
    QCOMPARE(check.findWindowsInArea(r, -1, -1, wall.windows, NodeCapacityCheck::kAnyStream), (QVector<int>{1, 2, 3}));
    // The second and third arguments are window ids to leave out, with -1 leaving out none. The
    // last argument picks a stream.
    QCOMPARE(check.findWindowsInArea(r, 1, -1, wall.windows, NodeCapacityCheck::kAnyStream), (QVector<int>{2, 3}));
    QCOMPARE(check.findWindowsInArea(r, 1, 3, wall.windows, NodeCapacityCheck::kAnyStream), (QVector<int>{2}));
    QCOMPARE(check.findWindowsInArea(r, -1, -1, wall.windows, 1), (QVector<int>{1, 3}));
    QCOMPARE(check.findWindowsInArea(r, -1, -1, wall.windows, 0), (QVector<int>{2}));
}

// The cost follows the source and not the size of the window: 960 x 540 on the wall still costs
// 1920 x 1080 x 60 = 124416000.
void TstNodeCapacityCheck::plainOpening_data()
{
    QTest::addColumn<qint64>("existing");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<Loads>("after");
    // One node decodes one 1080p60 picture; node 0_0 already carries `existing`.
    QTest::newRow("a 1080p60 window fills an empty node exactly")
        << Q_INT64_C(0) << QRect(0, 0, 960, 540) << true << loads2x2(kHd60, 0, 0, 0);
    QTest::newRow("a second one on the same node is refused")
        << kHd60 << QRect(100, 100, 960, 540) << false << loads2x2(kHd60, 0, 0, 0);
    // 1 + 124416000 is one above the capacity, while the empty node above passes with a load equal
    // to it.
    QTest::newRow("one pixel per second too many is refused")
        << Q_INT64_C(1) << QRect(0, 0, 960, 540) << false << loads2x2(1, 0, 0, 0);
    QTest::newRow("touching four nodes adds the cost to each")
        << Q_INT64_C(0) << QRect(1900, 1000, 40, 160) << true << loads2x2(kHd60, kHd60, kHd60, kHd60);
    QTest::newRow("an edge shared with the full node does not count")
        << kHd60 << kNode01 << true << loads2x2(kHd60, kHd60, 0, 0);
}

void TstNodeCapacityCheck::plainOpening()
{
    QFETCH(qint64, existing);
    QFETCH(QRect, rect);
    QFETCH(bool, fits);
    QFETCH(Loads, after);
    Wall wall(2, 2, kHd60);
    wall.loads.add("0_0", existing);
    QCOMPARE(wall.check().checkNodeCapacity(source(1920, 1080, 60), rect), fits);
    QCOMPARE(wall.loads.map(), after);
}

void TstNodeCapacityCheck::openingWithFallback_data()
{
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<SourceInfo>("opened");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("stream");
    QTest::addColumn<Switches>("switches");
    QTest::addColumn<Loads>("after");
    // Window 0 (1080p60) fills node 0_0 on a one-picture wall; window 1
    // (1080p30) lies on 0_1. The new window opens at (100, 100, 800, 600).
    const SourceInfo hd60 = source(1920, 1080, 60);
    QTest::newRow("room without moving anyone")
        << 2 * kHd60 << hd60 << 0 << 0 << Switches{} << loads2x2(2 * kHd60, kHd30, 0, 0);
    // With window 0 on its main stream, node 0_0 would need 248832000 against a capacity of
    // 186624000. After the switches it holds 6912000 + 124416000 = 131328000.
    QTest::newRow("the neighbours to their sub streams make room")
        << kHd60 + kHd30 << hd60 << 0 << 0 << Switches{{0, 1}, {1, 1}} << loads2x2(kSub + kHd60, kSub, 0, 0);
    // 131328000 still exceeds this capacity of 124416000, so the new window drops to its sub
    // stream too and node 0_0 ends at 13824000.
    QTest::newRow("the new window on its sub stream as well")
        << kHd60 << hd60 << 0 << 1 << Switches{{0, 1}, {1, 1}} << loads2x2(2 * kSub, kSub, 0, 0);
    // The sub stream alone costs 3840 x 2160 x 30 = 248832000, twice the capacity. No switch may
    // be reported, and the source has to come back on stream 0.
    QTest::newRow("even its sub stream does not fit: nothing changes")
        << kHd60 << source(1920, 1080, 60, 3840, 2160) << 1 << 0 << Switches{} << loads2x2(kHd60, kHd30, 0, 0);
    QTest::newRow("already on its sub stream: refused")
        << kHd60 << source(3840, 2160, 30, 3840, 2160, 1) << 1 << 1 << Switches{} << loads2x2(kHd60, kHd30, 0, 0);
}

void TstNodeCapacityCheck::openingWithFallback()
{
    QFETCH(qint64, capacity);
    QFETCH(SourceInfo, opened);
    QFETCH(int, result);
    QFETCH(int, stream);
    QFETCH(Switches, switches);
    QFETCH(Loads, after);
    Wall wall(2, 2, capacity);
    wall.add(0, kNode00, kHd60);
    wall.add(1, QRect(2000, 100, 400, 400), kHd30);
    Switches done;
    // opened is input and output: its stream_type may be set to 1 here. done receives pairs of
    // window id and new stream for windows already on the wall, which tells a caller what to
    // switch.
    QCOMPARE(wall.check().checkNodeCapacityWithFallback(&opened, QRect(100, 100, 800, 600), wall.windows, &done),
             result);
    QCOMPARE(opened.stream_type, stream);
    // Window 1 lies in the area and moves although its node had room: the
    // area reaches the wall's far borders.
    QCOMPARE(done, switches);
    QCOMPARE(wall.loads.map(), after);
}

void TstNodeCapacityCheck::moving_data()
{
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<int>("stream");
    QTest::addColumn<QRect>("to");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::addColumn<Switches>("switches");
    QTest::addColumn<Loads>("after");
    // Window 5 (1080p30) lies at (100, 100, 400, 400) on node 0_0, on the
    // stream of the row; window 6 (1080p60, main) fills node 0_1.
    const int move = NodeCapacityCheck::kMoveOrResize;
    const int zoom = NodeCapacityCheck::kKeepStream;
    QTest::newRow("within the same node nothing changes")
        << kHd60 << 0 << QRect(900, 500, 400, 400) << move << 0 << Switches{} << loads2x2(kHd30, kHd60, 0, 0);
    QTest::newRow("onto an empty node: the loads move")
        << kHd60 << 0 << QRect(100, 1200, 400, 400) << move << 0 << Switches{} << loads2x2(0, kHd60, kHd30, 0);
    // The main stream costs 62208000 and the target node is empty, so the move also upgrades the
    // window and reports it as {5, 0}.
    QTest::newRow("a sub-stream window moved to an empty node gets its main stream")
        << kHd60 << 1 << QRect(100, 1200, 400, 400) << move << 0 << Switches{{5, 0}} << loads2x2(0, kHd60, kHd30, 0);
    QTest::newRow("a sub-stream window zoomed keeps its stream")
        << kHd60 << 1 << QRect(100, 1200, 400, 400) << zoom << 0 << Switches{} << loads2x2(0, kHd60, kSub, 0);
    // x runs from 1800 to 2199, so window 5 stays on 0_0 and also reaches 0_1. There 124416000 +
    // 62208000 is too much; with window 6 on its sub stream the sum is 69120000.
    QTest::newRow("onto the full node: the neighbour to its sub stream")
        << kHd60 << 0 << QRect(1800, 100, 400, 400) << move << 0 << Switches{{6, 1}}
        << loads2x2(kHd30, kSub + kHd30, 0, 0);
    // 69120000 is above this row's capacity of 62208000, so the moved window goes to its sub
    // stream as well. The neighbour is listed before the moved window, and the comparison is
    // sensitive to that order.
    QTest::newRow("both to their sub streams")
        << kHd30 << 0 << QRect(1800, 100, 400, 400) << move << 0 << Switches{{6, 1}, {5, 1}}
        << loads2x2(kSub, 2 * kSub, 0, 0);
    QTest::newRow("main stream back with the neighbour on its sub stream")
        << kHd60 << 1 << QRect(1800, 100, 400, 400) << move << 0 << Switches{{6, 1}, {5, 0}}
        << loads2x2(kHd30, kSub + kHd30, 0, 0);
    // Window 5 was on stream 1 already and stays there, so it gets no entry: the list holds
    // changes, not final states.
    QTest::newRow("main stream does not fit: stays on sub, the neighbour to sub")
        << kHd30 << 1 << QRect(1800, 100, 400, 400) << move << 0 << Switches{{6, 1}} << loads2x2(kSub, 2 * kSub, 0, 0);
    // Even two sub streams need 13824000 on 0_1, while the capacity here is 6912000.
    QTest::newRow("nothing fits: refused, nothing changes")
        << kSub << 1 << QRect(1800, 100, 400, 400) << move << 1 << Switches{} << loads2x2(kSub, kHd60, 0, 0);
}

void TstNodeCapacityCheck::moving()
{
    QFETCH(qint64, capacity);
    QFETCH(int, stream);
    QFETCH(QRect, to);
    QFETCH(int, mode);
    QFETCH(int, result);
    QFETCH(Switches, switches);
    QFETCH(Loads, after);
    Wall wall(2, 2, capacity);
    wall.add(5, QRect(100, 100, 400, 400), kHd30, kSub, stream);
    wall.add(6, kNode01, kHd60);
    Switches done;
    QCOMPARE(wall.check().checkMoveCapacityWithFallback(to, wall.window(5), mode, wall.windows, &done), result);
    QCOMPARE(done, switches);
    QCOMPARE(wall.loads.map(), after);
}

void TstNodeCapacityCheck::plainMoveStopsAtCapacity_data()
{
    QTest::addColumn<qint64>("onTarget");
    QTest::addColumn<bool>("fits");
    QTest::newRow("load + cost equals the capacity") << kHd30 << true;
    QTest::newRow("one pixel per second more") << kHd30 + 1 << false;
}

void TstNodeCapacityCheck::plainMoveStopsAtCapacity()
{
    QFETCH(qint64, onTarget);
    QFETCH(bool, fits);
    Wall wall(2, 2, kHd60);
    wall.add(5, QRect(100, 100, 400, 400), kHd30);
    wall.loads.add("0_1", onTarget);
    // A copy, so that a refused move can be compared with the loads as they were before the call.
    const Loads before = wall.loads.map();
    QCOMPARE(wall.check().checkMoveCapacity(QRect(2000, 100, 400, 400), wall.window(5)), fits);
    QCOMPARE(wall.loads.map(), fits ? loads2x2(0, onTarget + kHd30, 0, 0) : before);
}

void TstNodeCapacityCheck::replacing_data()
{
    QTest::addColumn<int>("stream");
    QTest::addColumn<SourceInfo>("next");
    QTest::addColumn<bool>("sameSource");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("nextStream");
    QTest::addColumn<Switches>("switches");
    QTest::addColumn<Loads>("after");
    // Window 5 (1080p30, on the stream of the row) on node 0_0, window 6
    // (1080p30 main) beside it on the same node; one 1080p60 picture per node.
    QTest::newRow("a cheaper source: the loads fall by the difference")
        << 0 << source(1280, 720, 30) << false << 0 << 0 << Switches{} << loads2x2(kHd30 + 1280 * 720 * 30, 0, 0, 0);
    // 1920 x 1080 x 50 = 103680000 beside 62208000 makes 165888000, over the limit of 124416000.
    // Window 6 on its sub stream brings the node down to 110592000.
    QTest::newRow("the neighbour to its sub stream makes room")
        << 0 << source(1920, 1080, 50) << false << 0 << 0 << Switches{{6, 1}}
        << loads2x2(kSub + 1920 * 1080 * 50, 0, 0, 0);
    // The main stream costs 248832000 and would not fit even on an empty node, so moving the
    // neighbour is not enough.
    QTest::newRow("the new source on its sub stream")
        << 0 << source(3840, 2160, 30) << false << 0 << 1 << Switches{{6, 1}} << loads2x2(2 * kSub, 0, 0, 0);
    // next arrives on stream 0 and leaves on stream 1, the one window 5 plays. Its costly main
    // stream is therefore never counted against the node.
    QTest::newRow("the same source on the sub stream it plays: nothing changes")
        << 1 << source(3840, 2160, 30) << true << 0 << 1 << Switches{} << loads2x2(kSub + kHd30, 0, 0, 0);
    // Unlike a refused opening, the stream flag comes back as 1. The result, not the flag, tells
    // whether the source was accepted.
    QTest::newRow("refused: the new source keeps the sub stream flag, loads stay")
        << 0 << source(3840, 2160, 30, 3840, 2160) << false << 1 << 1 << Switches{} << loads2x2(2 * kHd30, 0, 0, 0);
}

void TstNodeCapacityCheck::replacing()
{
    QFETCH(int, stream);
    QFETCH(SourceInfo, next);
    QFETCH(bool, sameSource);
    QFETCH(int, result);
    QFETCH(int, nextStream);
    QFETCH(Switches, switches);
    QFETCH(Loads, after);
    Wall wall(2, 2, kHd60);
    wall.add(5, QRect(100, 100, 400, 400), kHd30, kSub, stream);
    wall.add(6, QRect(600, 100, 400, 400), kHd30);
    Switches done;
    QCOMPARE(wall.check().checkReplaceCapacityWithFallback(&next, wall.window(5), sameSource, wall.windows, &done),
             result);
    QCOMPARE(next.stream_type, nextStream);
    QCOMPARE(done, switches);
    QCOMPARE(wall.loads.map(), after);
}

void TstNodeCapacityCheck::closing_data()
{
    QTest::addColumn<bool>("withNeighbour");
    QTest::addColumn<qint64>("otherLoad");
    QTest::addColumn<Switches>("switches");
    QTest::addColumn<Loads>("after");
    // Window 1 (1080p60 main) on node 0_0 closes. Window 2 (on its sub
    // stream, 1080p60 main) lies on node 1_1; window 3 (when there) beside it.
    // Node 1_1 also carries `otherLoad` from something the windows do not
    // account for.
    QTest::newRow("the lone sub-stream window gets its main stream")
        << false << Q_INT64_C(0) << Switches{{2, 0}} << loads2x2(0, 0, 0, kHd60);
    // Trading sub for main would give 1 + 124416000, one over the capacity, so window 2 stays on
    // its sub stream.
    QTest::newRow("not when the main stream would overload its node")
        << false << Q_INT64_C(1) << Switches{} << loads2x2(0, 0, 0, kSub + 1);
    QTest::newRow("not when another window is near it")
        << true << Q_INT64_C(0) << Switches{} << loads2x2(0, 0, 0, kSub + kSub);
}

void TstNodeCapacityCheck::closing()
{
    QFETCH(bool, withNeighbour);
    QFETCH(qint64, otherLoad);
    QFETCH(Switches, switches);
    QFETCH(Loads, after);
    Wall wall(2, 2, kHd60);
    wall.add(1, QRect(100, 100, 400, 400), kHd60);
    wall.add(2, QRect(2000, 1200, 400, 400), kHd60, kSub, 1);
    if (withNeighbour)
        wall.add(3, QRect(2600, 1200, 400, 400), kHd60, kSub, 1);
    wall.loads.add("1_1", otherLoad);
    Switches done;
    // The closing window is still in the list at this point, and its load on 0_0 goes in the same
    // call.
    wall.check().restoreStreamsOnClose(wall.window(1), wall.windows, &done);
    QCOMPARE(done, switches);
    QCOMPARE(wall.loads.map(), after);

    // Without fallback only the window's own cost goes, and nobody moves.
    Wall plain(2, 2, kHd60);
    plain.add(4, QRect(100, 100, 400, 400), kHd60);
    plain.add(7, QRect(1800, 100, 400, 400), kHd30);
    // Window 7 covers 1800 to 2199, so its 62208000 leaves both top nodes, while window 4 keeps
    // its 124416000 on 0_0.
    plain.check().releaseWindowLoad(plain.window(7));
    QCOMPARE(plain.loads.map(), loads2x2(kHd60, 0, 0, 0));
}

void TstNodeCapacityCheck::closingTheLastWindow()
{
    // Every node back to 0, whatever was counted.
    Wall wall(2, 2, kHd60);
    wall.add(4, QRect(100, 100, 400, 400), kHd60);
    // A load that no window explains. Taking off the cost of window 4 alone would leave it behind,
    // so the zeros expected below show a full reset when the closing window is the last one in the
    // list.
    wall.loads.add("1_1", 12345);
    Switches done;
    wall.check().restoreStreamsOnClose(wall.window(4), wall.windows, &done);
    QCOMPARE(wall.loads.map(), loads2x2(0, 0, 0, 0));
    QVERIFY(done.isEmpty());
}

QTEST_GUILESS_MAIN(TstNodeCapacityCheck)
#include "tst_nodecapacitycheck.moc"
