/*
 * Checks the pixel arithmetic that relates the wall, its picture in the view, the nodes and the
 * layout grid. makeGeometry gives a test its own wall with steps and view set, and a test adds a
 * grid with setGrid where it needs one. Rectangles are then mapped, snapped, fitted to the node
 * seams or maximised, and compared with exact expected values, since an error of one pixel would
 * make neighbouring windows overlap or spill onto another node. Most tables give the input and the
 * result for one rule at a time.
 */
#include <QtTest>

#include <cstring>

#include "scenes/prelayoutgeometry.h"

namespace {

// A wall of rows x cols nodes of nodeW x nodeH, its picture shown at
// `scale` of its size at the view offset.
PreLayoutGeometry makeGeometry(int rows, int cols, int nodeW = 1920, int nodeH = 1080, int step = 2,
                               double scale = 0.5, int offsetX = 0, int offsetY = 0)
{
    SQLiteDB::WallInfo wall;
    std::memset(&wall, 0, sizeof wall);
    wall.id = 3;
    wall.rows = rows;
    wall.cols = cols;
    wall.ledw = cols * nodeW;
    wall.ledh = rows * nodeH;
    QVector<SQLiteDB::WallNodeInfo> nodes;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            SQLiteDB::WallNodeInfo n;
            std::memset(&n, 0, sizeof n);
            n.wall_id = 3;
            n.row = r;
            n.col = c;
            // Nodes adjoin without a gap: one ends at the coordinate where the next begins, and
            // this seam is what the slice and key tests turn on.
            n.left = c * nodeW;
            n.top = r * nodeH;
            n.width = nodeW;
            n.height = nodeH;
            nodes << n;
        }
    }
    PreLayoutGeometry g;
    g.setWall(wall, nodes);
    g.setSteps(step, step);
    // The view size is cut to whole pixels. With the default scale of 0.5 a view pixel stands for
    // two wall pixels.
    g.setView(offsetX, offsetY, int(wall.ledw * scale), int(wall.ledh * scale));
    return g;
}

// The source width is what matters to fitNodeSlices, which weighs a window's slices in source
// pixels; a width of 0 is used to test its refusal.
SourceInfo source(int width, int height, int streamType = 0)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    s.width = width;
    s.height = height;
    s.fps = 60;
    s.sub_width = 640;
    s.sub_height = 360;
    s.stream_type = streamType;
    return s;
}

// A row line has one y and a column line one x along its whole length, so the first end point is
// enough.
QVector<int> lineValues(const QVector<QLine> &lines, bool horizontal)
{
    QVector<int> v;
    for (const QLine &l : lines)
        v << (horizontal ? l.y1() : l.x1());
    return v;
}

} // namespace

class TstPreLayoutGeometry : public QObject
{
    Q_OBJECT
private slots:
    void viewToWallKeepsTheRectangleInsideTheWall_data();
    void viewToWallKeepsTheRectangleInsideTheWall();
    void wallToViewAddsTheOffset();
    void snapToStepRoundsHalfUp();
    void standardGridLinesAndHalfOpenCells();
    void freeGridCellsFromTheReferenceSpace();
    void nodeCellsAndSeams();
    void fitNodeSlices_data();
    void fitNodeSlices();
    void nodeSpanReachesTheWallEdges();
    void cellKeysSkipTouchingCells();
    void maximiseTarget_data();
    void maximiseTarget();
    void maximiseTargetOnAFreeGrid();
    void nextWindowId_data();
    void nextWindowId();
};

void TstPreLayoutGeometry::viewToWallKeepsTheRectangleInsideTheWall_data()
{
    QTest::addColumn<QRect>("view");
    QTest::addColumn<QRect>("wall");
    // 1920 x 1080 shown at half size at (10, 20), step 2.
    QTest::newRow("left of and above the view clamps to 0") << QRect(0, 0, 100, 100) << QRect(0, 0, 200, 200);
    // Maps to (1800, 1000) with size 200 x 200, which would end at 2000 and 1200; shifting back
    // gives 1920 - 200 = 1720 and 1080 - 200 = 880.
    QTest::newRow("past the wall shifts back inside") << QRect(910, 520, 100, 100) << QRect(1720, 880, 200, 200);
    QTest::newRow("inside maps by the scale") << QRect(110, 70, 50, 25) << QRect(200, 100, 100, 50);
    QTest::newRow("larger than the wall is the wall") << QRect(0, 0, 5000, 5000) << QRect(0, 0, 1920, 1080);
}

void TstPreLayoutGeometry::viewToWallKeepsTheRectangleInsideTheWall()
{
    QFETCH(QRect, view);
    QFETCH(QRect, wall);
    const PreLayoutGeometry g = makeGeometry(1, 1, 1920, 1080, 2, 0.5, 10, 20);
    QCOMPARE(g.viewToWall(view), wall);
}

void TstPreLayoutGeometry::wallToViewAddsTheOffset()
{
    const PreLayoutGeometry g = makeGeometry(1, 1, 1920, 1080, 2, 0.5, 10, 20);
    // The width of 101 halves to 50.5 and rounds up to 51, while the position becomes 100 + 10 and
    // 50 + 20.
    QCOMPARE(g.wallToView(QRect(200, 100, 101, 50)), QRect(110, 70, 51, 25));
    // Even wall values survive the round trip at half size. An odd one would not: 101 becomes 51
    // in the view and 102 on the way back.
    QCOMPARE(g.viewToWall(g.wallToView(QRect(400, 200, 600, 300))), QRect(400, 200, 600, 300));
}

void TstPreLayoutGeometry::snapToStepRoundsHalfUp()
{
    const PreLayoutGeometry g = makeGeometry(1, 1);
    QCOMPARE(g.snapToStep(QRect(3, 5, 101, 99)), QRect(4, 6, 102, 100));
    // A half goes up towards larger values and not away from zero: -3 lies midway between -4 and
    // -2 and becomes -2.
    QCOMPARE(g.snapToStep(QRect(-3, 0, 100, 100)), QRect(-2, 0, 100, 100));
}

void TstPreLayoutGeometry::standardGridLinesAndHalfOpenCells()
{
    PreLayoutGeometry g = makeGeometry(1, 1, 1920, 1080, 1);
    // The leading 1 chooses the regular grid, here with 2 rows and 2 columns; the free grid tests
    // pass 0 and a list of rectangles.
    g.setGrid(1, 0, 2, 2, 0, 0, {});
    QCOMPARE(lineValues(g.gridRowLines(), true), QVector<int>({0, 540, 1080}));
    QCOMPARE(lineValues(g.gridColLines(), false), QVector<int>({0, 960, 1920}));
    QCOMPARE(lineValues(g.viewGridRowLines(), true), QVector<int>({0, 270, 540}));

    // Built from two corners, which QRect takes as inclusive, so this one is 491 pixels wide and
    // lies well within the first cell.
    const QRect first = g.snapToGrid(QRect(QPoint(10, 10), QPoint(500, 500)));
    QCOMPARE(first, QRect(0, 0, 960, 540));
    // The neighbour's window fills its own cell and does not overlap.
    const QRect second = g.snapToGrid(QRect(970, 10, 100, 100));
    QCOMPARE(second, QRect(960, 0, 960, 540));
    QVERIFY(!WallCanvasGeometry::overlaps(first, second));
    // A window on a line starts in the cell after it; one crossing a line
    // gets both cells.
    QCOMPARE(g.snapToGrid(QRect(960, 540, 10, 10)), QRect(960, 540, 960, 540));
    QCOMPARE(g.snapToGrid(QRect(900, 500, 100, 100)), QRect(0, 0, 1920, 1080));

    // Lines floor to the step and appear once.
    PreLayoutGeometry odd = makeGeometry(1, 1, 1920, 1080, 4);
    odd.setGrid(1, 0, 7, 1, 0, 0, {});
    // The values follow a whole-pixel row height of 1080 / 7 = 154: multiples of it are floored to
    // the step of 4, so 154 gives 152 and 462 gives 460. The last, 1078, gives 1076, short of the
    // wall's bottom at 1080.
    QCOMPARE(lineValues(odd.gridRowLines(), true), QVector<int>({0, 152, 308, 460, 616, 768, 924, 1076}));
    QCOMPARE(lineValues(odd.gridColLines(), false), QVector<int>({0, 1920}));
}

void TstPreLayoutGeometry::freeGridCellsFromTheReferenceSpace()
{
    PreLayoutGeometry g = makeGeometry(2, 2);
    // Reference 1920 x 1080 on a 3840 x 2160 wall; invalid rectangles drop.
    g.setGrid(0, 0, 0, 0, 0, 0,
              {QRect(0, 0, 960, 540), QRect(961, 0, 959, 541), QRect(-1, 0, 10, 10), QRect(0, 0, 0, 5)});
    // The wall is twice the reference in both directions, so 961 becomes 1922 and 541 becomes
    // 1082. The rectangle with a negative x and the one with no width are gone.
    QCOMPARE(g.gridRects(), QVector<QRect>({QRect(0, 0, 1920, 1080), QRect(1922, 0, 1918, 1082)}));
    QCOMPARE(g.gridCells(), g.gridRects());
    QVERIFY(!g.viewGridCellLines().isEmpty());
    // Snap: the first cell holding the rectangle; none keeps it.
    QCOMPARE(g.snapToGrid(QRect(100, 100, 200, 200)), QRect(0, 0, 1920, 1080));
    // Runs from x = 1800 to 1999, past the first cell's end at 1920, so neither cell holds it and
    // it comes back unchanged.
    QCOMPARE(g.snapToGrid(QRect(1800, 100, 200, 200)), QRect(1800, 100, 200, 200));
}

void TstPreLayoutGeometry::nodeCellsAndSeams()
{
    const PreLayoutGeometry g = makeGeometry(2, 2);
    QCOMPARE(lineValues(g.nodeColLines(), false), QVector<int>({0, 1920, 3840}));
    QCOMPARE(lineValues(g.nodeRowLines(), true), QVector<int>({0, 1080, 2160}));
    QCOMPARE(int(g.cells().size()), 4);
    // Cells are stored row by row, so index 3 of a 2 x 2 wall is row 1, column 1.
    QCOMPARE(g.cells().at(3).cellKey(), QStringLiteral("1_1"));
    QCOMPARE(g.cells().at(3).wallRect(), QRect(1920, 1080, 1920, 1080));
    QCOMPARE(g.cells().at(3).canvasRect(), QRect(960, 540, 960, 540));
}

void TstPreLayoutGeometry::fitNodeSlices_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRect>("in");
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QRect>("out");
    // Two nodes side by side, the seam at 1920.
    const QRect past(1000, 100, 930, 500);
    QTest::newRow("open cuts the right edge back to the seam") << 0 << past << 1920 << true << QRect(1000, 100, 920, 500);
    QTest::newRow("resize cuts like open") << 2 << past << 1920 << true << QRect(1000, 100, 920, 500);
    // A move keeps the size, so the window slides left by 10 and 990 + 930 meets the seam.
    QTest::newRow("move ends the window on the seam") << 1 << past << 1920 << true << QRect(990, 100, 930, 500);
    QTest::newRow("check reports the thin slice") << 3 << past << 1920 << false << past;
    // The slices of 920 and 880 window pixels are each more than 900 source pixels wide, so
    // nothing has to change.
    QTest::newRow("check passes wide slices") << 3 << QRect(1000, 100, 1800, 500) << 1920 << true
                                              << QRect(1000, 100, 1800, 500);
    QTest::newRow("zero source size changes nothing") << 0 << past << 0 << false << past;
    // Without a window width there is no ratio between source and window pixels, so the call
    // reports false and hands the input back.
    QTest::newRow("zero window width changes nothing") << 0 << QRect(1000, 100, 0, 500) << 1920 << false
                                                       << QRect(1000, 100, 0, 500);
    // A left slice of 20 px before the seam: the left edge goes to where the
    // slice is 64 source pixels (1920 - 600 * 64 / 1920 = 1900).
    QTest::newRow("open moves a thin left slice") << 0 << QRect(1900, 0, 600, 500) << 1920 << true
                                                  << QRect(1900, 0, 600, 500);
    // Here 64 source pixels take 64 * 600 / 640 = 60 window pixels, so the left edge goes to 1920
    // - 60 = 1860. The right edge stays at 2500, which makes the width 640.
    QTest::newRow("open of a small source widens the left slice")
        << 0 << QRect(1900, 0, 600, 500) << 640 << true << QRect(1860, 0, 640, 500);
}

void TstPreLayoutGeometry::fitNodeSlices()
{
    QFETCH(int, mode);
    QFETCH(QRect, in);
    QFETCH(int, sourceWidth);
    QFETCH(bool, result);
    QFETCH(QRect, out);
    const PreLayoutGeometry g = makeGeometry(1, 2);
    // Starts with a value no row expects, which shows that the output is written even when the
    // call returns false.
    QRect got(-7, -7, 1, 1);
    QCOMPARE(g.fitNodeSlices(in, &got, source(sourceWidth, 1080), mode), result);
    QCOMPARE(got, out);
}

void TstPreLayoutGeometry::nodeSpanReachesTheWallEdges()
{
    const PreLayoutGeometry g = makeGeometry(2, 2);
    // The right and bottom edges (QRect's, inclusive) one past the wall's.
    QCOMPARE(g.nodeSpanOf(QRect(100, 100, 200, 200)), QRect(QPoint(0, 0), QPoint(3841, 2161)));
    QCOMPARE(g.nodeSpanOf(QRect(2000, 1100, 200, 200)), QRect(QPoint(1920, 1080), QPoint(3841, 2161)));
}

void TstPreLayoutGeometry::cellKeysSkipTouchingCells()
{
    const PreLayoutGeometry g = makeGeometry(2, 2);
    // This window ends exactly on both seams, so the neighbours it touches are not listed.
    QCOMPARE(g.cellKeysOf(QRect(0, 0, 1920, 1080)), QStringList({"0_0"}));
    // Reaches 2000 and 1100, across both seams, and so takes in the four nodes, listed row by row.
    QCOMPARE(g.cellKeysOf(QRect(1900, 1000, 100, 100)), QStringList({"0_0", "0_1", "1_0", "1_1"}));
}

void TstPreLayoutGeometry::maximiseTarget_data()
{
    QTest::addColumn<QRect>("current");
    QTest::addColumn<int>("state");
    QTest::addColumn<QRect>("target");
    // A 2 x 2 grid on a 1920 x 1080 wall.
    const QRect wall(0, 0, 1920, 1080);
    // A window that already fills its cell goes on to the wall. Together with the inside row this
    // gives two stages: 200 x 200 grows to its cell with state 1, and from there to the wall with
    // state 99.
    QTest::newRow("one whole cell goes to the wall") << QRect(0, 0, 960, 540) << 99 << wall;
    QTest::newRow("two whole cells go to the wall") << QRect(0, 0, 1920, 540) << 99 << wall;
    QTest::newRow("inside a cell gets the cell") << QRect(100, 100, 200, 200) << 1 << QRect(0, 0, 960, 540);
    // Spans y = 400 to 699 across the line at 540 but stays left of 960, so the target is the left
    // column at full height.
    QTest::newRow("straddling two cells of a column gets both")
        << QRect(100, 400, 200, 300) << 1 << QRect(0, 0, 960, 1080);
    // The cells touched add up to the whole wall, and the state is then 99, not 1.
    QTest::newRow("straddling all four gets the wall") << QRect(900, 500, 100, 100) << 99 << wall;
}

void TstPreLayoutGeometry::maximiseTarget()
{
    QFETCH(QRect, current);
    QFETCH(int, state);
    QFETCH(QRect, target);
    PreLayoutGeometry g = makeGeometry(1, 1);
    g.setGrid(1, 0, 2, 2, 0, 0, {});
    QRect out;
    QCOMPARE(g.maximiseTarget(current, &out), state);
    QCOMPARE(out, target);
}

void TstPreLayoutGeometry::maximiseTargetOnAFreeGrid()
{
    PreLayoutGeometry g = makeGeometry(1, 1);
    // The reference given equals the wall, so the two cells are used unscaled as its left and
    // right halves.
    g.setGrid(0, 0, 0, 0, 1920, 1080, {QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080)});
    QRect out;
    QCOMPARE(g.maximiseTarget(QRect(100, 100, 200, 200), &out), 1);
    QCOMPARE(out, QRect(0, 0, 960, 1080));
    QCOMPARE(g.maximiseTarget(QRect(960, 0, 960, 1080), &out), 99);
    QCOMPARE(out, QRect(0, 0, 1920, 1080));
    // Crosses the line at 960, so no single cell holds it and the target is the wall.
    QCOMPARE(g.maximiseTarget(QRect(900, 100, 200, 200), &out), 99);
    QCOMPARE(out, QRect(0, 0, 1920, 1080));
}

void TstPreLayoutGeometry::nextWindowId_data()
{
    QTest::addColumn<QVector<int>>("ids");
    QTest::addColumn<int>("next");
    // The lowest unused id from 0 up is taken, whatever the order of the list; with 0, 1 and 3 in
    // use that is 2.
    QTest::newRow("a gap") << QVector<int>({3, 0, 1}) << 2;
    QTest::newRow("none") << QVector<int>() << 0;
    QTest::newRow("0 free") << QVector<int>({1, 2}) << 0;
    QTest::newRow("dense") << QVector<int>({0, 1, 2}) << 3;
}

void TstPreLayoutGeometry::nextWindowId()
{
    QFETCH(QVector<int>, ids);
    QFETCH(int, next);
    QCOMPARE(PreLayoutGeometry::nextWindowId(ids), next);
}

// Needs a core application but no display, as rectangles and lines are plain values.
QTEST_GUILESS_MAIN(TstPreLayoutGeometry)
#include "tst_prelayoutgeometry.moc"
