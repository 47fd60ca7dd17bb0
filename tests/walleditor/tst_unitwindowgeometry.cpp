/*
 * Checks the arithmetic that places and sizes a window on a view showing a wall of screens scaled
 * down. The tests pass plain rectangles, sizes and points to static functions of
 * UnitWindowGeometry and compare the results, mostly from tables of rows. realRectByScale() and
 * fitResize() take view pixels and return the fitted window twice, in wall pixels and in view
 * pixels. For a resize, proposedResize() first turns a pointer position into a rectangle, and
 * fitResize() then settles it against the seams between screens. No test leaves state behind for
 * another.
 */
#include <QtTest>

#include "walleditor/unitwindowgeometry.h"

class TstUnitWindowGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its table by name alone: fitToTheScreens_data() fills the rows,
    // then fitToTheScreens() runs once per row. Rename both together, or the test loses its data.
    void fitToTheScreens_data();
    void fitToTheScreens();
    void nothingWithoutSizes_data();
    void nothingWithoutSizes();
    void scaledAboutTheCentre_data();
    void scaledAboutTheCentre();
    void resizeFitsTheScreens_data();
    void resizeFitsTheScreens();
    void pointerBelowTheViewStopsAtItsHeight();
    void handleWidth_data();
    void handleWidth();
    void hoverZones_data();
    void hoverZones();
    void moveStaysOnTheViewOrCloses_data();
    void moveStaysOnTheViewOrCloses();
};

void TstUnitWindowGeometry::fitToTheScreens_data()
{
    // viewRect goes in as view pixels. wallRect and shown are the same fitted window in wall and
    // in view pixels, so at the factor of 2 used here shown is wallRect halved in each row.
    QTest::addColumn<QRect>("viewRect");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("wall");
    QTest::addColumn<QRect>("wallRect");
    QTest::addColumn<QRect>("shown");
    // One output of 1920 x 1080 at half size.
    const QSize half(960, 540);
    const QSize output(1920, 1080);
    QTest::newRow("inside one screen: only scaled") << QRect(100, 50, 200, 100) << half << output
                                                     << QRect(200, 100, 400, 200) << QRect(100, 50, 200, 100);
    // A wall of 2 x 2 such screens at half size.
    const QSize view(1920, 1080);
    const QSize wall(3840, 2160);
    QTest::newRow("edges far from the seam stay") << QRect(900, 100, 100, 100) << view << wall
                                                  << QRect(1800, 200, 200, 200) << QRect(900, 100, 100, 100);
    // 950 doubles to 1900, 20 short of the seam at 1920. The window moves and keeps its width of
    // 200, so its end goes from 2100 to 2120.
    QTest::newRow("left edge 20 before the seam moves onto it")
        << QRect(950, 100, 100, 100) << view << wall << QRect(1920, 200, 200, 200) << QRect(960, 100, 100, 100);
    // 940 doubles to 1880, which would leave a strip of 40 on the first screen. The strip is
    // widened to 64 by moving the window to 1920 - 64 = 1856, with the width of 600 unchanged.
    QTest::newRow("left edge 40 before the seam leaves 64")
        << QRect(940, 0, 300, 100) << view << wall << QRect(1856, 0, 600, 200) << QRect(928, 0, 300, 100);
    // The window covers 1700 to 1940 on the wall. Moving it back by 20 makes it end on the seam:
    // 1920 - 240 = 1680.
    QTest::newRow("right edge 20 past the seam comes back")
        << QRect(850, 0, 120, 100) << view << wall << QRect(1680, 0, 240, 200) << QRect(840, 0, 120, 100);
    // Here the end is 1700 + 260 = 1960. It moves on to 1920 + 64 = 1984, so the start becomes
    // 1724.
    QTest::newRow("right edge 40 past the seam goes to 64")
        << QRect(850, 0, 130, 100) << view << wall << QRect(1724, 0, 260, 200) << QRect(862, 0, 130, 100);
    QTest::newRow("top edge 20 before the seam moves onto it")
        << QRect(0, 530, 100, 100) << view << wall << QRect(0, 1080, 200, 200) << QRect(0, 540, 100, 100);
    // 3600 + 400 would end at 4000 on a wall 3840 wide, so the window is moved to 3840 - 400 =
    // 3440 and not cut.
    QTest::newRow("kept inside the wall") << QRect(1800, 0, 200, 100) << view << wall << QRect(3440, 0, 400, 200)
                                          << QRect(1720, 0, 200, 100);
}

void TstUnitWindowGeometry::fitToTheScreens()
{
    QFETCH(QRect, viewRect);
    QFETCH(QSize, view);
    QFETCH(QSize, wall);
    QFETCH(QRect, wallRect);
    QFETCH(QRect, shown);
    QRect outWall;
    QRect outView;
    QVERIFY(UnitWindowGeometry::realRectByScale(viewRect, view, wall, QSize(1920, 1080), "remainder", &outWall,
                                                &outView));
    QCOMPARE(outWall, wallRect);
    QCOMPARE(outView, shown);
}

void TstUnitWindowGeometry::nothingWithoutSizes_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("wall");
    QTest::addColumn<QSize>("screen");
    // One dimension is 0 in each row and the other sizes are usable, so a row shows that this one
    // value is enough to refuse the call.
    QTest::newRow("view without width") << QSize(0, 540) << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("wall without height") << QSize(960, 540) << QSize(1920, 0) << QSize(1920, 1080);
    QTest::newRow("screen without width") << QSize(960, 540) << QSize(1920, 1080) << QSize(0, 1080);
    QTest::newRow("screen without height") << QSize(960, 540) << QSize(1920, 1080) << QSize(1920, 0);
}

void TstUnitWindowGeometry::nothingWithoutSizes()
{
    QFETCH(QSize, view);
    QFETCH(QSize, wall);
    QFETCH(QSize, screen);
    // Recognisable values rather than empty rectangles: a refused call must leave both outputs as
    // they were, and a write of QRect() would go unnoticed if they started out empty.
    QRect outWall(1, 2, 3, 4);
    QRect outView(5, 6, 7, 8);
    QVERIFY(!UnitWindowGeometry::realRectByScale(QRect(10, 10, 500, 300), view, wall, screen, "remainder",
                                                 &outWall, &outView));
    QCOMPARE(outWall, QRect(1, 2, 3, 4));
    QCOMPARE(outView, QRect(5, 6, 7, 8));
}

void TstUnitWindowGeometry::scaledAboutTheCentre_data()
{
    QTest::addColumn<QRect>("current");
    QTest::addColumn<float>("sx");
    QTest::addColumn<float>("sy");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QRect>("scaled");
    // The centre is (200, 150), so a width of 400 starts at 200 - 200 = 0 and a height of 200 at
    // 150 - 100 = 50.
    QTest::newRow("doubled, left edge stops at 0") << QRect(100, 100, 200, 100) << 2.0f << 2.0f << QSize(1000, 1000)
                                                   << QRect(0, 50, 400, 200);
    // About the centre (900, 50) the doubled window would span 700 to 1100 and start at -50. The
    // right side is cut at 1000, which leaves a width of 300, while the top moves to 0 and the
    // height stays 200.
    QTest::newRow("cut at the view's right edge") << QRect(800, 0, 200, 100) << 2.0f << 2.0f << QSize(1000, 500)
                                                  << QRect(700, 0, 300, 200);
    QTest::newRow("halved") << QRect(100, 100, 200, 100) << 0.5f << 0.5f << QSize(1000, 1000)
                            << QRect(150, 125, 100, 50);
}

void TstUnitWindowGeometry::scaledAboutTheCentre()
{
    QFETCH(QRect, current);
    QFETCH(float, sx);
    QFETCH(float, sy);
    QFETCH(QSize, view);
    QFETCH(QRect, scaled);
    QCOMPARE(UnitWindowGeometry::scaledRect(current, sx, sy, view), scaled);
}

using G = UnitWindowGeometry;

// A wall of 2 x 2 screens of 1920 x 1080 shown at half size.
static const QSize kView(1920, 1080);
static const QSize kWall(3840, 2160);
// Seams fall on multiples of this size: x = 1920 and y = 1080 on the wall, which is x = 960 and y
// = 540 on the view.
static const QSize kScreen(1920, 1080);

void TstUnitWindowGeometry::resizeFitsTheScreens_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QRect>("proposed");
    QTest::addColumn<QRect>("wallRect");
    QTest::addColumn<QRect>("viewRect");
    // Unlike a move, a resize changes the size: the dragged edge goes from 1940 back to 1920 and
    // the left edge stays at 0.
    QTest::newRow("right edge 20 past the seam goes back to it")
        << int(G::Right) << QRect(0, 0, 970, 270) << QRect(0, 0, 1920, 540) << QRect(0, 0, 960, 270);
    QTest::newRow("right edge 40 past the seam leaves 64 on the next screen")
        << int(G::Right) << QRect(0, 0, 980, 270) << QRect(0, 0, 1984, 540) << QRect(0, 0, 992, 270);
    // 1000 to 1040 on the wall is too narrow, so the wall rectangle becomes the 64 pixels before
    // the seam, 1856 to 1920. The view rectangle is not that one scaled down: it keeps its left at
    // 500 and takes the matching width of 32.
    QTest::newRow("40 wide in the first column: its last 64 pixels")
        << int(G::Right) << QRect(500, 0, 20, 270) << QRect(1856, 0, 64, 540) << QRect(500, 0, 32, 270);
    QTest::newRow("bottom drag leaving 40 high at top 100")
        << int(G::Bottom) << QRect(0, 50, 960, 20) << QRect(0, 100, 1920, 64) << QRect(0, 50, 960, 32);
    // Growing down from 1040 would end at 1104, across the seam at 1080, so the 64 rows end on the
    // seam and start at 1016. At top 100, in the row before, there is room and the top stays.
    QTest::newRow("bottom drag leaving 40 high at top 1040")
        << int(G::Bottom) << QRect(0, 520, 960, 20) << QRect(0, 1016, 1920, 64) << QRect(0, 520, 960, 32);
    QTest::newRow("top edge 40 high: 64 ending at the same bottom")
        << int(G::Top) << QRect(0, 100, 960, 20) << QRect(0, 176, 1920, 64) << QRect(0, 88, 960, 32);
    // The right edge is the fixed one: 1900 to 2900 becomes 1920 to 2900, hence the width of 980.
    QTest::newRow("left edge close before a seam snaps onto it")
        << int(G::Left) << QRect(950, 0, 500, 270) << QRect(1920, 0, 980, 540) << QRect(960, 0, 490, 270);
    QTest::newRow("left edge 40 before a seam leaves 64")
        << int(G::Left) << QRect(940, 0, 500, 270) << QRect(1856, 0, 1024, 540) << QRect(928, 0, 512, 270);
    // The wall span is 10 to 30. Keeping the end at 30 would put the start at 30 - 64 = -34, so
    // the span becomes 0 to 64 and the right edge gives way.
    QTest::newRow("single-screen left rule below 0 gives 0 to 64")
        << int(G::Left) << QRect(5, 0, 10, 270) << QRect(0, 0, 64, 540) << QRect(0, 0, 32, 270);
    QTest::newRow("single-screen top rule below 0 gives 0 to 64")
        << int(G::Top) << QRect(0, 2, 960, 10) << QRect(0, 0, 1920, 64) << QRect(0, 0, 960, 32);
    // Each axis follows its own dragged edge: the left edge moves to 220 - 64 = 156 with the right
    // edge held, and the bottom moves down from the fixed top at 100.
    QTest::newRow("bottom-left on one screen grows downwards")
        << int(G::Bottom | G::Left) << QRect(100, 50, 10, 20) << QRect(156, 100, 64, 64)
        << QRect(78, 50, 32, 32);
    QTest::newRow("top-right on one screen grows to the right")
        << int(G::Top | G::Right) << QRect(100, 100, 10, 20) << QRect(200, 176, 64, 64)
        << QRect(100, 88, 32, 32);
    // 2000 + 2000 and 1200 + 1200 pass the wall's 3840 x 2160, so the size is cut to 1840 x 960
    // and the fixed corner stays.
    QTest::newRow("bottom-right past the wall is clamped")
        << int(G::Bottom | G::Right) << QRect(1000, 600, 1000, 600) << QRect(2000, 1200, 1840, 960)
        << QRect(1000, 600, 920, 480);
}

void TstUnitWindowGeometry::resizeFitsTheScreens()
{
    QFETCH(int, direction);
    QFETCH(QRect, proposed);
    QRect wallRect;
    QRect viewRect;
    QVERIFY(G::fitResize(direction, proposed, kView, kWall, kScreen, &wallRect, &viewRect));
    // QTEST fetches the expected value from the named column itself, so these two columns need no
    // QFETCH and the names stay free for the outputs.
    QTEST(wallRect, "wallRect");
    QTEST(viewRect, "viewRect");
}

void TstUnitWindowGeometry::pointerBelowTheViewStopsAtItsHeight()
{
    const QRect r = G::proposedResize(G::Bottom, QPoint(100, 1500), QRect(0, 0, 960, 540), kView, QSize(16, 16));
    QCOMPARE(r.top(), 0);
    // The pointer at 1500 counts as 1080, the view's height. QRect::bottom() is the last row
    // inside, so this rectangle is 1081 high, and fitResize() below brings it back to the wall's
    // 2160 rows.
    QCOMPARE(r.bottom(), 1080);
    QRect wallRect;
    QRect viewRect;
    QVERIFY(G::fitResize(G::Bottom, r, kView, kWall, kScreen, &wallRect, &viewRect));
    QCOMPARE(wallRect, QRect(0, 0, 1920, 2160));
    QCOMPARE(viewRect, QRect(0, 0, 960, 1080));

    // Never narrower than the minimum: the left edge dragged past the right.
    const QRect narrow = G::proposedResize(G::Left, QPoint(900, 10), QRect(100, 0, 200, 100), kView, QSize(16, 16));
    // The start rectangle covers columns 100 to 299. The right edge stays at 299 and the left one
    // stops 16 before it, although the pointer is at 900.
    QCOMPARE(narrow.right(), 299);
    QCOMPARE(narrow.left(), 299 - 16);
    // Pointers left of or above the view count from 0.
    const QRect corner = G::proposedResize(G::Top | G::Left, QPoint(-50, -50), QRect(100, 100, 200, 100), kView,
                                           QSize(16, 16));
    QCOMPARE(corner.topLeft(), QPoint(0, 0));
    QCOMPARE(corner.bottomRight(), QPoint(299, 199));
    QRect unused;
    // Direction 0 is what resizeDirection() gives for the middle of a window. No edge is dragged
    // then, so there is nothing to fit and the call reports false.
    QVERIFY(!G::fitResize(0, corner, kView, kWall, kScreen, &unused, &unused));
    QVERIFY(!G::fitResize(G::Top, corner, kView, QSize(0, 2160), kScreen, &unused, &unused));
}

void TstUnitWindowGeometry::handleWidth_data()
{
    QTest::addColumn<bool>("touching");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("handle");
    // A touch gets a quarter of the width, at most 40 and at least 10: 300 / 4 = 75 gives 40, 100
    // / 4 = 25 stays, and 16 / 4 = 4 gives 10.
    QTest::newRow("pointer") << false << 300 << 10;
    QTest::newRow("finger") << true << 300 << 40;
    QTest::newRow("finger on a narrow window: a quarter") << true << 100 << 25;
    QTest::newRow("never below 10") << false << 20 << 10;
    QTest::newRow("finger on a tiny window") << true << 16 << 10;
}

void TstUnitWindowGeometry::handleWidth()
{
    QFETCH(bool, touching);
    QFETCH(int, width);
    QTEST(G::handleWidth(touching, width), "handle");
}

void TstUnitWindowGeometry::hoverZones_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("cursor");
    // Directions are sums of bits: 1 top, 2 bottom, 4 left, 8 right. Top-left is 1 + 4 = 5, and
    // opposite corners share a diagonal cursor.
    QTest::newRow("top-left") << QPoint(5, 5) << 5 << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right") << QPoint(295, 5) << 9 << int(Qt::SizeBDiagCursor);
    QTest::newRow("top") << QPoint(150, 5) << 1 << int(Qt::SizeVerCursor);
    QTest::newRow("bottom-left") << QPoint(5, 145) << 6 << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-right") << QPoint(295, 145) << 10 << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom") << QPoint(150, 145) << 2 << int(Qt::SizeVerCursor);
    QTest::newRow("left") << QPoint(5, 75) << 4 << int(Qt::SizeHorCursor);
    QTest::newRow("right") << QPoint(295, 75) << 8 << int(Qt::SizeHorCursor);
    QTest::newRow("middle") << QPoint(150, 75) << 0 << int(Qt::ArrowCursor);
    QTest::newRow("just inside the right zone") << QPoint(291, 75) << 8 << int(Qt::SizeHorCursor);
    // With a width of 300 and a handle of 10 the zone begins after 290, so x = 290 still belongs
    // to the middle and 291 is the first column of the handle.
    QTest::newRow("just outside the right zone") << QPoint(290, 75) << 0 << int(Qt::ArrowCursor);
}

void TstUnitWindowGeometry::hoverZones()
{
    QFETCH(QPoint, point);
    // Starts as a shape that no row expects, so the middle rows also prove that the cursor is
    // written when the direction is 0.
    Qt::CursorShape shape = Qt::BlankCursor;
    QTEST(G::resizeDirection(point, QSize(300, 150), 10, &shape), "direction");
    // QTEST needs the value to have the column's type, and the cursor column holds int.
    QTEST(int(shape), "cursor");
}

void TstUnitWindowGeometry::moveStaysOnTheViewOrCloses_data()
{
    // delta is the distance dragged, not a position. A window may hang over an edge by up to a
    // third of its size, here 100 across and 50 down, and is then pulled back; beyond that the
    // drag closes it.
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QPoint>("target");
    // A 300 x 150 window starting at (100, 100) on a 1920 x 1080 view.
    QTest::newRow("left edge to -99 stays at 0") << QPoint(-199, 0) << true << QPoint(0, 100);
    QTest::newRow("left edge to -101 closes") << QPoint(-201, 0) << false << QPoint();
    QTest::newRow("top 50 above stays at 0") << QPoint(0, -150) << true << QPoint(100, 0);
    QTest::newRow("top 51 above closes") << QPoint(0, -151) << false << QPoint();
    // The left edge lands on 1700 and the right one on 2000, 80 past the view, so the target is
    // 1920 - 300 = 1620. In the next row the overhang is 1721 + 300 - 1920 = 101, over a third.
    QTest::newRow("past the right edge: flush with it") << QPoint(1600, 0) << true << QPoint(1620, 100);
    QTest::newRow("a third past the right edge closes") << QPoint(1621, 0) << false << QPoint();
    QTest::newRow("onto the bottom: flush with it") << QPoint(0, 870) << true << QPoint(100, 930);
    QTest::newRow("inside: where it was let go") << QPoint(40, 20) << true << QPoint(140, 120);
}

void TstUnitWindowGeometry::moveStaysOnTheViewOrCloses()
{
    QFETCH(QPoint, delta);
    QPoint target;
    QTEST(G::moveTarget(QPoint(100, 100), delta, QSize(300, 150), kView, &target), "stays");
    QTEST(target, "target");
}

// A QCoreApplication is enough for rectangles and points, so the test runs without a display. The
// .moc include after it is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TstUnitWindowGeometry)
#include "tst_unitwindowgeometry.moc"
