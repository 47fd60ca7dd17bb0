// Opening a window with the sub-stream fallback among 511 others on an 8 x 8
// wall of nodes that each decode eight 1080p60 pictures, every node full.
//   - Top left: the new window's area covers the whole wall, so all 511
//     windows move to their sub streams (the most the check can do).
//   - Bottom right: the area holds the last node's eight windows.
// Baseline: the loads of the 511 windows added plainly into a load map, one
// rectangle each (what rebuilding the wall's loads costs). Target: at most 3
// times, for the top-left case. Medians of several rounds, check and
// baseline in turn.
#include <QtTest>

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>

#include "walleditor/nodecapacitycheck.h"
#include "walleditor/wallcanvasgeometry.h"
#include "walleditor/wallnodeprofile.h"

namespace {

constexpr int kSide = 8;
constexpr int kOthers = 511;
constexpr int kRounds = 15;
constexpr int kRepeats = 20;
constexpr double kTarget = 3.0;

qint64 median(QVector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

SourceInfo hd60()
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    s.width = 1920;
    s.height = 1080;
    s.fps = 60;
    s.sub_width = 640;
    s.sub_height = 360;
    return s;
}

// Window i: an eighth of node i / 8, in two rows of four.
QRect windowRect(int i)
{
    const int node = i / 8;
    const int k = i % 8;
    return QRect((node % kSide) * 1920 + (k % 4) * 480, (node / kSide) * 1080 + (k / 4) * 540, 480, 540);
}

} // namespace

class BenchNodeCapacityCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openingWithFallback();

private:
    // The ns of kRepeats checks for a window at the rectangle, each on a
    // fresh copy of the loads; every check must move `expectedMoves`.
    qint64 checks(const QRect &rect, int expectedMoves);
    qint64 plainAdditions();

    WallCanvasGeometry m_geometry;
    QVector<SQLiteDB::WallNodeInfo> m_nodes;
    NodeLoadMap m_loads;
    QVector<CapacityWindow> m_windows;
    qint64 m_capacity = 8 * WallNodeProfile::k1080p60;
};

void BenchNodeCapacityCheck::initTestCase()
{
    SQLiteDB::WallInfo info;
    std::memset(&info, 0, sizeof info);
    info.rows = kSide;
    info.cols = kSide;
    info.ledw = kSide * 1920;
    info.ledh = kSide * 1080;
    QVector<SQLiteDB::WallNodeInfo> nodes;
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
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
    m_geometry.setWall(info);
    m_geometry.setNodes(nodes);
    QVERIFY(m_geometry.setCanvasSize(1280, 720));
    m_geometry.rebuild();
    m_loads.initNodes(nodes);
    m_nodes = nodes;
    // 511 windows; the first node's eighth place is taken by the extra load.
    for (int i = 1; i <= kOthers; ++i) {
        m_windows.append(CapacityWindow::of(i, windowRect(i), hd60()));
        m_loads.addForRect(m_geometry.cellList(), windowRect(i), NodeLoadMap::mainCost(hd60()));
    }
    m_loads.add(QStringLiteral("0_0"), WallNodeProfile::k1080p60);
}

qint64 BenchNodeCapacityCheck::checks(const QRect &rect, int expectedMoves)
{
    QVector<NodeLoadMap> copies(kRepeats, m_loads);
    for (NodeLoadMap &copy : copies)
        copy.add(QStringLiteral("0_0"), 0); // its own map, outside the timing
    QVector<QVector<StreamSwitch>> moves(kRepeats);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRepeats; ++i) {
        SourceInfo source = hd60();
        NodeCapacityCheck check(copies[i], m_geometry, m_capacity);
        if (check.checkNodeCapacityWithFallback(&source, rect, m_windows, &moves[i]) != NodeCapacityCheck::kFits)
            qFatal("the window did not open");
    }
    const qint64 ns = timer.nsecsElapsed();
    if (moves.first().size() != expectedMoves)
        qFatal("%d windows moved, %d expected", moves.first().size(), expectedMoves);
    return ns;
}

qint64 BenchNodeCapacityCheck::plainAdditions()
{
    QVector<NodeLoadMap> maps(kRepeats);
    for (NodeLoadMap &map : maps)
        map.initNodes(m_nodes);
    const qint64 cost = NodeLoadMap::mainCost(hd60());
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < kRepeats; ++r) {
        for (const CapacityWindow &w : qAsConst(m_windows))
            maps[r].addForRect(m_geometry.cellList(), w.wallRect, cost);
    }
    const qint64 ns = timer.nsecsElapsed();
    if (maps.first().load(QStringLiteral("7_7")) != 8 * cost)
        qFatal("loads not added");
    return ns;
}

void BenchNodeCapacityCheck::openingWithFallback()
{
    // Both new windows sit on a full node.
    const QRect topLeft = windowRect(0);
    const QRect bottomRight(7 * 1920 + 100, 7 * 1080 + 100, 300, 300);
    QVector<qint64> whole, corner, base, wholeRatios, cornerRatios;
    for (int round = 0; round < kRounds; ++round) {
        whole << checks(topLeft, kOthers);
        base << plainAdditions();
        corner << checks(bottomRight, 8);
        wholeRatios << qint64(1000.0 * whole.last() / base.last());
        cornerRatios << qint64(1000.0 * corner.last() / base.last());
    }
    const double ratio = median(wholeRatios) / 1000.0;
    qInfo("opening with fallback among %d windows, every one moved: %.1f us, %d plain load additions %.1f us: "
          "%.2f x (target %.1f); with 8 windows moved %.1f us: %.2f x",
          kOthers, median(whole) / 1e3 / kRepeats, kOthers, median(base) / 1e3 / kRepeats, ratio, kTarget,
          median(corner) / 1e3 / kRepeats, median(cornerRatios) / 1000.0);
    QVERIFY(ratio <= kTarget);
}

QTEST_GUILESS_MAIN(BenchNodeCapacityCheck)
#include "bench_nodecapacitycheck.moc"
