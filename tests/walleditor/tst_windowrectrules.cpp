/*
 * Checks the arithmetic between a window's rectangle on the canvas and the wall rectangle asked
 * for after a move, a resize, a typed-in position or a drawing gesture. The geometry helper builds
 * one fixed wall at a scale of four, so the expected numbers can be worked out by hand. The data
 * functions hold the cases, and the function of the same name runs each through one rule. Further
 * tests cover fitting a dragged rectangle, finding the window under a point and telling a small
 * slip from a real move.
 */
#include <QtTest>

#include <cstring>

#include "walleditor/wallcanvasgeometry.h"
#include "walleditor/windowrectrules.h"

namespace {

// A 2 x 2 wall of 1920 x 1080 nodes (3840 x 2160) on a 960 x 540 canvas:
// one canvas pixel is four wall pixels.
WallCanvasGeometry wall(int edgeLeft = 0, int edgeTop = 0, int edgeRight = 0, int edgeBottom = 0)
{
    // Zeroed first, so the fields not set below do not hold whatever was on the stack.
    SQLiteDB::WallInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = 1;
    w.rows = 2;
    w.cols = 2;
    w.unitw = 1920;
    w.unith = 1080;
    w.ledw = 3840;
    w.ledh = 2160;
    w.edge_left = edgeLeft;
    w.edge_top = edgeTop;
    w.edge_right = edgeRight;
    w.edge_bottom = edgeBottom;
    // The scale follows from the wall and the canvas size, so both are given before rebuild().
    WallCanvasGeometry g;
    g.setWall(w);
    g.setCanvasSize(960, 540);
    g.rebuild();
    return g;
}

} // namespace

class TstWindowRectRules : public QObject
{
    Q_OBJECT
private slots:
    void move_data();
    void move();
    void resize_data();
    void resize();
    void margins_data();
    void margins();
    void setRect_data();
    void setRect();
    void drawnRectIsTheSameEitherWay_data();
    void drawnRectIsTheSameEitherWay();
    void draggedRectLiesOnTheCanvas_data();
    void draggedRectLiesOnTheCanvas();
    void strictContainment_data();
    void strictContainment();
    void slips();
};

void TstWindowRectRules::move_data()
{
    QTest::addColumn<QRect>("cur");
    QTest::addColumn<QRect>("old");
    QTest::addColumn<QRect>("request");
    // The request takes its corner from the canvas rectangle and its size from this wall
    // rectangle: in the second row 10 x 10 canvas pixels still give 1920 x 1080.
    const QRect old(0, 0, 1920, 1080);
    QTest::newRow("mapped, size kept") << QRect(100, 50, 300, 200) << old << QRect(400, 200, 1920, 1080);
    // 101 * 4 = 404, 51 * 4 = 204: on the step already; 100.5 would round.
    QTest::newRow("odd canvas corner") << QRect(101, 51, 10, 10) << old << QRect(404, 204, 1920, 1080);
    QTest::newRow("past the left and top: 0") << QRect(-30, -7, 480, 270) << old << QRect(0, 0, 1920, 1080);
    // 700 * 4 = 2800, and 2800 + 1920 = 4720 lies past 3840, so the window is moved back to x =
    // 1920 and not cut.
    QTest::newRow("past the right edge: flush with it")
        << QRect(700, 0, 480, 270) << old << QRect(3840 - 1920, 0, 1920, 1080);
    // 400 * 4 = 1600, and 1600 + 1080 = 2680 lies past 2160, so y goes back to 1080.
    QTest::newRow("past the bottom edge: flush with it")
        << QRect(0, 400, 480, 270) << old << QRect(0, 2160 - 1080, 1920, 1080);
}

void TstWindowRectRules::move()
{
    QFETCH(QRect, cur);
    QFETCH(QRect, old);
    QFETCH(QRect, request);
    const WallCanvasGeometry g = wall();
    QCOMPARE(WindowRectRules(g).moveRequest(cur, old), request);
}

void TstWindowRectRules::resize_data()
{
    QTest::addColumn<QRect>("old");
    QTest::addColumn<QRect>("cur");
    QTest::addColumn<QRect>("request");
    // Wall (402, 202, 1000, 602) maps to canvas (101, 51, 250, 151): its
    // wall right edge 1402 is not a multiple of four canvas pixels.
    const QRect old(402, 202, 1000, 602);
    // right() is 51 + 300 - 1 = 350, the same as 101 + 250 - 1 before, so the right edge has not
    // moved and keeps its wall value 1402. Mapping it again would give 350 * 4 = 1400. The moved
    // left edge becomes 51 * 4 = 204.
    QTest::newRow("only the left edge: the right stays exactly")
        << old << QRect(51, 51, 300, 151) << QRect(204, 202, 1402 - 204, 602);
    // The top becomes 11 * 4 = 44, while the bottom stays at 202 + 602 = 804.
    QTest::newRow("only the top edge: the bottom stays exactly")
        << old << QRect(101, 11, 250, 191) << QRect(402, 44, 1000, 804 - 44);
    // The moved right edge maps Qt's inclusive right(): 400 * 4 = 1600.
    QTest::newRow("only the right edge") << old << QRect(101, 51, 300, 151) << QRect(402, 202, 1600 - 402, 602);
    // The left edge maps to -40 and is cut to 0. right() is 989, which maps to 3956 and is cut to
    // 3840; bottom() is 589, which maps to 2356 and is cut to 2160.
    QTest::newRow("every edge past the wall: cut to it")
        << old << QRect(-10, -10, 1000, 600) << QRect(0, 0, 3840, 2160);
}

void TstWindowRectRules::resize()
{
    QFETCH(QRect, old);
    QFETCH(QRect, cur);
    QFETCH(QRect, request);
    const WallCanvasGeometry g = wall();
    // Guards the data: an edge counts as unmoved only against this canvas rectangle, so another
    // rounding of 402 / 4 = 100.5 would make the rows test something else.
    QCOMPARE(g.wallToCanvas(old), QRect(101, 51, 250, 151));
    QCOMPARE(WindowRectRules(g).resizeRequest(cur, old), request);
}

void TstWindowRectRules::margins_data()
{
    // The margins come in the order left, top, right, bottom, as wall() takes them.
    QTest::addColumn<QVector<int>>("edges");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("cut");
    // The corner at -4 stays, so without a margin the rule does not cut at the wall's own border
    // either.
    QTest::newRow("no margin: unchanged") << QVector<int>{0, 0, 0, 0} << QRect(-4, 0, 100, 50) << QRect(-4, 0, 100, 50);
    QTest::newRow("right margin 100: ends 100 before the edge")
        << QVector<int>{0, 0, 100, 0} << QRect(1920, 0, 1920, 1080) << QRect(1920, 0, 1820, 1080);
    // The left edge goes to 50 while the right edge stays at 1920, which leaves 1920 - 50 = 1870;
    // the height is 1080 - 30 = 1050.
    QTest::newRow("left and top margins: shrinks, not shifts")
        << QVector<int>{50, 30, 0, 0} << QRect(0, 0, 1920, 1080) << QRect(50, 30, 1870, 1050);
    // The usable wall ends at 2160 - 60 = 2100, so 2100 - 1080 = 1020 lines remain.
    QTest::newRow("bottom margin") << QVector<int>{0, 0, 0, 60} << QRect(0, 1080, 1920, 1080)
                                   << QRect(0, 1080, 1920, 1020);
}

void TstWindowRectRules::margins()
{
    QFETCH(QVector<int>, edges);
    QFETCH(QRect, rect);
    QFETCH(QRect, cut);
    const WallCanvasGeometry g = wall(edges[0], edges[1], edges[2], edges[3]);
    QCOMPARE(WindowRectRules(g).cutToMargins(rect), cut);
}

void TstWindowRectRules::setRect_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("request");
    QTest::newRow("inside: as given, not aligned") << QRect(3, 5, 101, 99) << QRect(3, 5, 101, 99);
    // The size is kept and the far corner moves along, from (490, 380) to (500, 400).
    QTest::newRow("negative corner: 0, size kept") << QRect(-10, -20, 500, 400) << QRect(0, 0, 500, 400);
    QTest::newRow("reaching the right border: up to it") << QRect(3000, 0, 840, 100) << QRect(3000, 0, 840, 100);
    // 3840 - 3000 = 840 and 2160 - 2000 = 160 are what is left up to the borders.
    QTest::newRow("past the borders: up to them") << QRect(3000, 2000, 5000, 5000) << QRect(3000, 2000, 840, 160);
}

void TstWindowRectRules::setRect()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, request);
    // All four margins are 100, yet the expected rectangles reach the wall's borders: this rule
    // goes by the wall's size and not by its margins.
    const WallCanvasGeometry g = wall(100, 100, 100, 100);
    QCOMPARE(WindowRectRules(g).setRectRequest(rect), request);
}

void TstWindowRectRules::drawnRectIsTheSameEitherWay_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<QRect>("rect");
    // The width is the plain difference 110 - 10 = 100. QRect built from two points would count
    // both ends and give 101.
    QTest::newRow("inside") << QPoint(10, 20) << QPoint(110, 70) << QRect(10, 20, 100, 50);
    // 960 - 900 = 60 and 540 - 500 = 40 remain on the canvas.
    QTest::newRow("past the right and bottom: cut") << QPoint(900, 500) << QPoint(1000, 600)
                                                    << QRect(900, 500, 60, 40);
    QTest::newRow("past the left and top: not cut") << QPoint(-20, -10) << QPoint(30, 40) << QRect(-20, -10, 50, 50);
}

void TstWindowRectRules::drawnRectIsTheSameEitherWay()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(QRect, rect);
    QCOMPARE(WindowRectRules::drawnRect(a, b, 960, 540), rect);
    QCOMPARE(WindowRectRules::drawnRect(b, a, 960, 540), rect);
    // The two corners of the other diagonal span the same rectangle, so the direction of the
    // drawing must not matter on either axis.
    QCOMPARE(WindowRectRules::drawnRect(QPoint(a.x(), b.y()), QPoint(b.x(), a.y()), 960, 540), rect);
}

void TstWindowRectRules::draggedRectLiesOnTheCanvas_data()
{
    QTest::addColumn<QRect>("dragged");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("inside") << QRect(10, 10, 200, 100) << QRect(10, 10, 200, 100);
    QTest::newRow("off the left and top") << QRect(-50, -20, 200, 100) << QRect(0, 0, 200, 100);
    // The size is kept, so the corner moves to 960 - 200 = 760 and 540 - 100 = 440.
    QTest::newRow("off the right and bottom: moved in") << QRect(900, 500, 200, 100) << QRect(760, 440, 200, 100);
    // A rectangle that cannot fit by moving is cut to the canvas size and put at its corner.
    QTest::newRow("larger than the canvas") << QRect(-5, -5, 2000, 2000) << QRect(0, 0, 960, 540);
}

void TstWindowRectRules::draggedRectLiesOnTheCanvas()
{
    QFETCH(QRect, dragged);
    QFETCH(QRect, fitted);
    const WallCanvasGeometry g = wall();
    QCOMPARE(WindowRectRules(g).fitDraggedRect(dragged), fitted);
}

void TstWindowRectRules::strictContainment_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("index");
    // Two windows side by side and a third on top of the first.
    QTest::newRow("inside the lower one only") << QPoint(150, 50) << 1;
    QTest::newRow("inside both: the top one") << QPoint(20, 20) << 2;
    // x = 100 is the left border of the second window and lies just past the first, whose last
    // pixel column is 99.
    QTest::newRow("on the shared border line: none") << QPoint(100, 50) << -1;
    QTest::newRow("on the top border line: none") << QPoint(150, 0) << -1;
    QTest::newRow("outside") << QPoint(500, 500) << -1;
}

void TstWindowRectRules::strictContainment()
{
    QFETCH(QPoint, point);
    QFETCH(int, index);
    // The list runs from the bottom window to the top one, so where several contain the point the
    // highest index wins; -1 stands for none.
    const QVector<QRect> windows{QRect(0, 0, 100, 100), QRect(100, 0, 100, 100), QRect(10, 10, 30, 30)};
    QCOMPARE(WindowRectRules::topmostStrictlyContaining(windows, point), index);
}

void TstWindowRectRules::slips()
{
    // Offsets of 2 and 3 pass although they add up to 5, so each axis is judged on its own. An
    // offset of 4 on one axis is enough, in either direction.
    QVERIFY(!WindowRectRules::isNoticeableSlip(QRect(100, 100, 50, 50), QRect(102, 97, 50, 50)));
    QVERIFY(WindowRectRules::isNoticeableSlip(QRect(100, 100, 50, 50), QRect(104, 100, 50, 50)));
    QVERIFY(WindowRectRules::isNoticeableSlip(QRect(100, 100, 50, 50), QRect(100, 96, 50, 50)));
}

QTEST_GUILESS_MAIN(TstWindowRectRules)
#include "tst_windowrectrules.moc"
