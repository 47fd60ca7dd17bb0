/*
 * Checks the load accounting that decides whether a wall's nodes can take another window. A
 * PreLayoutCapacity is built on a geometry and given a budget per node; opening, moving, replacing
 * and releasing windows then change the usage, which is read back by a "row_col" key. A window
 * costs its pixels per second on each node it covers, and the refused requests tested here leave
 * the usage as it was. When the main stream does not fit, the WithSubStream calls try again with
 * neighbours switched to their cheaper sub streams and report the ids they switched.
 */
#include <QtTest>

#include <cstring>
#include <limits>

#include "scenes/prelayoutcapacity.h"
#include "scenes/prelayoutgeometry.h"

namespace {

// The LL suffix makes the whole product 64 bit. The result is 124416000 pixels per second, the
// unit in which the budgets below are given.
constexpr qint64 k1080p60 = 1920LL * 1080 * 60;
// 6912000, so eighteen sub streams cost as much as one 1080p60 main stream.
constexpr qint64 kSub = 640LL * 360 * 30;

// Lays nodes of 1920 x 1080 edge to edge, so the seams lie at multiples of 1920 across and 1080
// down. Test rectangles are in these wall pixels.
PreLayoutGeometry makeGeometry(int rows, int cols)
{
    SQLiteDB::WallInfo wall;
    // Zeroes the fields that are not set below, which would otherwise hold indeterminate values.
    std::memset(&wall, 0, sizeof wall);
    wall.id = 1;
    wall.rows = rows;
    wall.cols = cols;
    wall.ledw = cols * 1920;
    wall.ledh = rows * 1080;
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
            nodes << n;
        }
    }
    PreLayoutGeometry g;
    g.setWall(wall, nodes);
    g.setView(0, 0, wall.ledw / 2, wall.ledh / 2);
    return g;
}

// Stream type 0 stands for the main stream with the given size and rate, 1 for the 640 x 360 sub
// stream. Tests that need a costly sub stream overwrite its size afterwards.
SourceInfo source(int width, int height, int fps, int streamType = 0)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    s.width = width;
    s.height = height;
    s.fps = fps;
    s.sub_width = 640;
    s.sub_height = 360;
    s.stream_type = streamType;
    return s;
}

// The id is what the fallback calls report in their switched list.
PreLayoutCapacity::Window window(int id, const QRect &rect, const SourceInfo &s)
{
    PreLayoutCapacity::Window w;
    w.id = id;
    w.rect = rect;
    w.source = s;
    return w;
}

} // namespace

class TstPreLayoutCapacity : public QObject
{
    Q_OBJECT
private slots:
    void costs_data();
    void costs();
    void twoFitAndTheThirdIsRefused();
    void fallbackSwitchesBothNeighboursOnce();
    void fallbackRefusesWhenSubStreamsDoNotHelp();
    void aStraddlingCandidateSwitchesOnce();
    void straddlingWindowCountsOnBothNodes();
    void movesReleasesAndReplacesNeverGoBelowZero();
    void moveWithinItsNodesNeverFails();
    void moveFallbackTakesTheWindowAtItsSubStream();
    void replaceFallbackLeavesTheWindowItselfOut();
    void twentyUltraHdWindowsDoNotWrap();
};

void TstPreLayoutCapacity::costs_data()
{
    QTest::addColumn<int>("streamType");
    QTest::addColumn<int>("fps");
    QTest::addColumn<qint64>("cost");
    QTest::newRow("main 1080p60") << 0 << 60 << qint64(124416000);
    QTest::newRow("sub 640x360 at 30 whatever the rate") << 1 << 60 << qint64(6912000);
    // The same cost as the row at 60: the sub stream is counted at a fixed 30 frames, and the
    // source's own rate plays no part.
    QTest::newRow("sub at 25") << 1 << 25 << qint64(6912000);
}

void TstPreLayoutCapacity::costs()
{
    QFETCH(int, streamType);
    QFETCH(int, fps);
    QFETCH(qint64, cost);
    QCOMPARE(NodeLoadMap::windowCost(source(1920, 1080, fps, streamType)), cost);
}

void TstPreLayoutCapacity::twoFitAndTheThirdIsRefused()
{
    const PreLayoutGeometry g = makeGeometry(1, 1);
    PreLayoutCapacity c(g);
    // Two windows fill this budget exactly and are accepted, so the limit itself still counts as
    // fitting.
    c.setCapacity(2 * k1080p60);
    const SourceInfo s = source(1920, 1080, 60);
    QVERIFY(c.checkOpen(s, QRect(0, 0, 400, 400)));
    QVERIFY(c.checkOpen(s, QRect(500, 0, 400, 400)));
    QCOMPARE(c.usage("0_0"), 2 * k1080p60);
    QVERIFY(!c.checkOpen(s, QRect(1000, 0, 400, 400)));
    // The refused window must not leave its cost behind, or later windows would be turned away for
    // load that isn't there.
    QCOMPARE(c.usage("0_0"), 2 * k1080p60);
}

void TstPreLayoutCapacity::fallbackSwitchesBothNeighboursOnce()
{
    const PreLayoutGeometry g = makeGeometry(1, 1);
    PreLayoutCapacity c(g);
    c.setCapacity(2 * k1080p60);
    const SourceInfo s = source(1920, 1080, 60);
    const QVector<PreLayoutCapacity::Window> windows = {window(0, QRect(0, 0, 400, 400), s),
                                                        window(1, QRect(500, 0, 400, 400), s)};
    for (const auto &w : windows)
        QVERIFY(c.checkOpen(w.source, w.rect));
    SourceInfo third = s;
    QVERIFY(!c.checkOpen(third, QRect(1000, 0, 400, 400)));
    // The caller marks the new window as sub stream itself; the call then deals with the
    // neighbours.
    third.stream_type = 1;
    QVector<int> switched;
    QVERIFY(c.openWithSubStream(third, QRect(1000, 0, 400, 400), windows, &switched));
    // The new sub stream on top of two main streams is 6912000 over the budget. Switching one
    // neighbour would bring the node down to 138240000, well inside 248832000, but both are
    // switched.
    QCOMPARE(switched, QVector<int>({0, 1}));
    QCOMPARE(c.usage("0_0"), 3 * kSub);
    QCOMPARE(c.usage("0_0"), qint64(20736000));
}

void TstPreLayoutCapacity::fallbackRefusesWhenSubStreamsDoNotHelp()
{
    const PreLayoutGeometry g = makeGeometry(1, 1);
    PreLayoutCapacity c(g);
    c.setCapacity(2 * k1080p60);
    SourceInfo main = source(1920, 1080, 60);
    const QVector<PreLayoutCapacity::Window> windows = {window(0, QRect(0, 0, 400, 400), main)};
    // Unlike checkOpen, add returns no verdict here; it just puts the cost on the node.
    c.add(main, windows.at(0).rect);
    c.add(main, QRect(500, 0, 400, 400)); // a window the list leaves out: not a candidate
    SourceInfo costly = source(1920, 1080, 60, 1);
    // At 3840 x 2160 and 30 frames this sub stream costs 248832000, the whole budget, so it can't
    // fit beside the unlisted main stream even with window 0 switched.
    costly.sub_width = 3840;
    costly.sub_height = 2160;
    const qint64 before = c.usage("0_0");
    QVector<int> switched;
    QVERIFY(!c.openWithSubStream(costly, QRect(1000, 0, 400, 400), windows, &switched));
    // A failed fallback reports no switches and leaves the usage alone, so the caller has nothing
    // to undo.
    QVERIFY(switched.isEmpty());
    QCOMPARE(c.usage("0_0"), before);
}

void TstPreLayoutCapacity::aStraddlingCandidateSwitchesOnce()
{
    const PreLayoutGeometry g = makeGeometry(1, 2);
    PreLayoutCapacity c(g);
    c.setCapacity(2 * k1080p60);
    const SourceInfo s = source(1920, 1080, 60);
    // Two windows across the seam fill both nodes.
    const QVector<PreLayoutCapacity::Window> windows = {window(4, QRect(1800, 0, 400, 400), s),
                                                        window(6, QRect(1800, 500, 400, 400), s)};
    for (const auto &w : windows)
        QVERIFY(c.checkOpen(w.source, w.rect));
    SourceInfo third = s;
    third.stream_type = 1;
    QVector<int> switched;
    QVERIFY(c.openWithSubStream(third, QRect(1700, 950, 400, 100), windows, &switched));
    // Both candidates are found on two nodes, yet each id is listed once and its saving is taken
    // once per node.
    QCOMPARE(switched, QVector<int>({4, 6}));
    QCOMPARE(c.usage("0_0"), 3 * kSub);
    QCOMPARE(c.usage("0_1"), 3 * kSub);
}

void TstPreLayoutCapacity::straddlingWindowCountsOnBothNodes()
{
    const PreLayoutGeometry g = makeGeometry(1, 2);
    PreLayoutCapacity c(g);
    c.setCapacity(4 * k1080p60);
    // Covers x = 1900 to 1999, and the full cost goes to both nodes; it isn't shared out by area.
    QVERIFY(c.checkOpen(source(1920, 1080, 60), QRect(1900, 0, 100, 100)));
    QCOMPARE(c.usage("0_0"), k1080p60);
    QCOMPARE(c.usage("0_1"), k1080p60);
    // Touching the seam is not covering the next node.
    QVERIFY(c.checkOpen(source(1920, 1080, 60), QRect(1820, 200, 100, 100)));
    QCOMPARE(c.usage("0_1"), k1080p60);
}

void TstPreLayoutCapacity::movesReleasesAndReplacesNeverGoBelowZero()
{
    const PreLayoutGeometry g = makeGeometry(1, 2);
    PreLayoutCapacity c(g);
    c.setCapacity(4 * k1080p60);
    const SourceInfo s = source(1920, 1080, 60);
    auto w = window(0, QRect(0, 0, 400, 400), s);
    QVERIFY(c.checkOpen(s, w.rect));
    // To the other node and back: the left node loses, the right gains.
    QVERIFY(c.checkMove(QRect(2000, 0, 400, 400), w));
    QCOMPARE(c.usage("0_0"), 0);
    QCOMPARE(c.usage("0_1"), k1080p60);
    // The window is the caller's record. It has to follow a successful move or replace, because
    // the next call uses it to find which nodes to relieve and by how much.
    w.rect = QRect(2000, 0, 400, 400);
    // A cheaper source.
    QVERIFY(c.checkReplace(source(1280, 720, 30), w));
    QCOMPARE(c.usage("0_1"), 1280LL * 720 * 30);
    w.source = source(1280, 720, 30);
    c.release(w);
    QCOMPARE(c.usage("0_1"), 0);
    // A second release (or a move of a window never counted) stays at 0.
    c.release(w);
    QVERIFY(c.checkMove(QRect(0, 0, 400, 400), w));
    QCOMPARE(c.usage("0_1"), 0);
    c.reset();
    QCOMPARE(c.usage("0_0"), 0);
}

void TstPreLayoutCapacity::moveWithinItsNodesNeverFails()
{
    const PreLayoutGeometry g = makeGeometry(1, 1);
    PreLayoutCapacity c(g);
    // Half of what the one window costs, so the node is at twice its budget once the window is
    // added.
    c.setCapacity(k1080p60 / 2);
    // Over the budget already (a loaded layout): no node is entering.
    const auto w = window(0, QRect(0, 0, 400, 400), source(1920, 1080, 60));
    c.add(w.source, w.rect);
    QVERIFY(c.checkMove(QRect(800, 600, 400, 400), w));
    QCOMPARE(c.usage("0_0"), k1080p60);
}

void TstPreLayoutCapacity::moveFallbackTakesTheWindowAtItsSubStream()
{
    const PreLayoutGeometry g = makeGeometry(1, 2);
    PreLayoutCapacity c(g);
    c.setCapacity(2 * k1080p60);
    const SourceInfo s = source(1920, 1080, 60);
    const QVector<PreLayoutCapacity::Window> windows = {window(0, QRect(0, 0, 400, 400), s),
                                                        window(1, QRect(2000, 0, 400, 400), s),
                                                        window(2, QRect(2500, 0, 400, 400), s)};
    for (const auto &w : windows)
        QVERIFY(c.checkOpen(w.source, w.rect));
    // Window 0 onto the full right node.
    const QRect to(3000, 0, 400, 400);
    // The right node already holds two main streams, so a third is refused.
    QVERIFY(!c.checkMove(to, windows.at(0)));
    QVector<int> switched;
    bool self = false;
    QVERIFY(c.moveWithSubStream(to, windows.at(0), windows, &switched, &self));
    // The moved window's own switch comes back through this flag, and its id 0 stays out of the
    // switched list although it is among the windows passed in.
    QVERIFY(self);
    QCOMPARE(switched, QVector<int>({1, 2}));
    QCOMPARE(c.usage("0_0"), 0);
    QCOMPARE(c.usage("0_1"), 3 * kSub);
}

void TstPreLayoutCapacity::replaceFallbackLeavesTheWindowItselfOut()
{
    const PreLayoutGeometry g = makeGeometry(1, 1);
    PreLayoutCapacity c(g);
    // The two windows cost one and four units of 1080p60, which fills the budget of five.
    c.setCapacity(5 * k1080p60);
    const QVector<PreLayoutCapacity::Window> windows = {window(0, QRect(0, 0, 400, 400), source(1920, 1080, 60)),
                                                        window(1, QRect(500, 0, 400, 400), source(3840, 2160, 60))};
    for (const auto &w : windows)
        QVERIFY(c.checkOpen(w.source, w.rect));
    SourceInfo big = source(3840, 2160, 60, 0);
    big.sub_width = 3840;
    big.sub_height = 2160;
    QVERIFY(!c.checkReplace(big, windows.at(0)));
    // At 3840 x 2160 and 30 frames the new source costs two units. With the neighbour's four that
    // makes six, still over five, so the neighbour must switch as well.
    big.stream_type = 1;
    QVector<int> switched;
    QVERIFY(c.replaceWithSubStream(big, windows.at(0), windows, &switched));
    // Only the neighbour goes to its sub stream; the replaced window takes
    // the new source's cost.
    QCOMPARE(switched, QVector<int>({1}));
    QCOMPARE(c.usage("0_0"), 2 * k1080p60 + kSub);
}

void TstPreLayoutCapacity::twentyUltraHdWindowsDoNotWrap()
{
    const PreLayoutGeometry g = makeGeometry(1, 1);
    PreLayoutCapacity c(g);
    const qint64 uhd = 3840LL * 2160 * 60;
    // One window costs 497664000, so a 32-bit sum would overflow at the fifth; twenty come to
    // 9953280000.
    c.setCapacity(20 * uhd);
    // Strips 80 wide at a pitch of 90 end at x = 1790, so all twenty lie apart on the single node.
    for (int i = 0; i < 20; ++i)
        QVERIFY(c.checkOpen(source(3840, 2160, 60), QRect(i * 90, 0, 80, 80)));
    QCOMPARE(c.usage("0_0"), 20 * uhd);
    QVERIFY(c.usage("0_0") > std::numeric_limits<int>::max());
    // The budget is used up to the last unit, so the twenty-first window is refused.
    QVERIFY(!c.checkOpen(source(3840, 2160, 60), QRect(1800, 0, 80, 80)));
}

QTEST_GUILESS_MAIN(TstPreLayoutCapacity)
#include "tst_prelayoutcapacity.moc"
