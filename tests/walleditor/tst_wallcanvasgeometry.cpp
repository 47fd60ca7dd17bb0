/*
 * Checks how a wall of screens, its seams and its grid are mapped onto a smaller canvas and back.
 * Helpers build a wall record and its nodes from lists of column widths and row heights, and
 * laidOut() feeds them to a WallCanvasGeometry. The setters supply wall, nodes and canvas size,
 * and rebuild() then works out cells and lines, which the tests read in wall pixels and canvas
 * pixels. The grid is either standard, with lines across the whole wall, or made of stored user
 * cells scaled from a template size. Later tests cover the conversions between the two spaces,
 * snapping to the grid, and layouts that lack a size.
 */
#include <QtTest>

#include <cstring>

#include "walleditor/wallcanvasgeometry.h"

namespace {

using Lines = QList<int>;

SQLiteDB::WallInfo wallOf(int rows, int cols, int ledw, int ledh)
{
    SQLiteDB::WallInfo w;
    // Fields that a test does not set, such as the grid and edge settings, must read as 0, which
    // here means a user grid without cells and no edges.
    std::memset(&w, 0, sizeof w);
    w.id = 1;
    w.rows = rows;
    w.cols = cols;
    w.unitw = 1920;
    w.unith = 1080;
    w.ledw = ledw;
    w.ledh = ledh;
    return w;
}

// Nodes in row, column order with the given column widths and row heights.
QVector<SQLiteDB::WallNodeInfo> nodesOf(const QList<int> &widths, const QList<int> &heights)
{
    QVector<SQLiteDB::WallNodeInfo> nodes;
    int top = 0;
    for (int r = 0; r < heights.size(); ++r) {
        int left = 0;
        for (int c = 0; c < widths.size(); ++c) {
            SQLiteDB::WallNodeInfo n;
            std::memset(&n, 0, sizeof n);
            n.wall_id = 1;
            std::snprintf(n.ip, sizeof n.ip, "127.0.0.%d", 10 + r * widths.size() + c);
            n.row = r;
            n.col = c;
            n.left = left;
            n.top = top;
            n.width = widths.at(c);
            n.height = heights.at(r);
            nodes.append(n);
            left += widths.at(c);
        }
        top += heights.at(r);
    }
    return nodes;
}

// Gives the wall its total size from the same lists that place the nodes, so the two cannot
// disagree.
int sum(const QList<int> &values)
{
    int s = 0;
    for (int v : values)
        s += v;
    return s;
}

// A wall of those columns and rows, laid out on the canvas.
WallCanvasGeometry laidOut(const QList<int> &widths, const QList<int> &heights, QSize canvas,
                           const SQLiteDB::WallInfo *settings = nullptr)
{
    // The caller's settings supply the grid, edge and screen type fields. Rows, columns and size
    // are overwritten from the lists just below, which is why tests can start from wallOf(0, 0, 0,
    // 0).
    SQLiteDB::WallInfo wall = settings ? *settings : wallOf(heights.size(), widths.size(), 0, 0);
    wall.rows = heights.size();
    wall.cols = widths.size();
    wall.ledw = sum(widths);
    wall.ledh = sum(heights);
    WallCanvasGeometry g;
    g.setWall(wall);
    g.setNodes(nodesOf(widths, heights));
    g.setCanvasSize(canvas.width(), canvas.height());
    // Comes after the three setters because the lines and cells depend on what they supplied. A
    // test that changes the stored cells afterwards calls rebuild() again.
    g.rebuild();
    return g;
}

// Reduces horizontal lines to their heights, keeping order and duplicates, so a comparison also
// catches a repeated or misplaced line.
Lines ys(const QVector<QLine> &lines)
{
    Lines out;
    for (const QLine &l : lines)
        out << l.y1();
    return out;
}

Lines xs(const QVector<QLine> &lines)
{
    Lines out;
    for (const QLine &l : lines)
        out << l.x1();
    return out;
}

} // namespace

// Tests that need a layout build their own WallCanvasGeometry, so nothing set in one reaches
// another.
class TstWallCanvasGeometry : public QObject
{
    Q_OBJECT
private slots:
    void regularWallCellsAndSeams();
    void irregularWallHasCellsWithoutSeams();
    void standardGridLines_data();
    void standardGridLines();
    void userGridCells();
    void applyGrid_data();
    void applyGrid();
    void wallToCanvasCoversTheCanvas_data();
    void wallToCanvasCoversTheCanvas();
    void canvasToWall_data();
    void canvasToWall();
    void alignRectToGrid_data();
    void alignRectToGrid();
    void getGridCellRect_data();
    void getGridCellRect();
    void canvasEdges();
    void nothingDividesByZero_data();
    void nothingDividesByZero();
    void overlaps_data();
    void overlaps();
};

void TstWallCanvasGeometry::regularWallCellsAndSeams()
{
    const WallCanvasGeometry g = laidOut({1920, 1920}, {1080, 1080}, QSize(800, 450));
    // Two rows give three lines, because the outer borders count as lines too. The last one lies
    // at the full height, one past the last pixel row.
    QCOMPARE(ys(g.nodeRowLines()), (Lines{0, 1080, 2160}));
    QCOMPARE(ys(g.canvasNodeRowLines()), (Lines{0, 225, 450}));
    QCOMPARE(xs(g.nodeColLines()), (Lines{0, 1920, 3840}));
    QCOMPARE(xs(g.canvasNodeColLines()), (Lines{0, 400, 800}));
    // Lines span their whole space.
    QCOMPARE(g.nodeRowLines().at(1), QLine(0, 1080, 3840, 1080));
    // A line runs to the full canvas height of 450, not to the last pixel at 449.
    QCOMPARE(g.canvasNodeColLines().at(1), QLine(400, 0, 400, 450));

    QCOMPARE(int(g.cellList().size()), 4);
    // Cells come row by row, so index 3 in a 2 x 2 wall is row 1, column 1.
    const ScreenCellInfo &cell = g.cellList().at(3);
    QCOMPARE(cell.cellKey(), QStringLiteral("1_1"));
    QCOMPARE(cell.wallRect(), QRect(1920, 1080, 1920, 1080));
    QCOMPARE(cell.canvasRect(), QRect(400, 225, 400, 225));
    // nodesOf() numbers the nodes from 10: 10 + 1 * 2 + 1 = 13 for this cell, which shows that the
    // cell carries the data of its own node.
    QCOMPARE(QByteArray(cell.ip), QByteArray("127.0.0.13"));

    // Canvas cells are truncated, not rounded: 1920 * 333 / 3840 = 166.5.
    const WallCanvasGeometry odd = laidOut({1920, 1920}, {1080, 1080}, QSize(333, 333));
    // Position and size are cut separately: the cell starts at 166 and is 166 wide, so it ends at
    // 332 while the border line lies at 333.
    QCOMPARE(odd.cellList().at(3).canvasRect(), QRect(166, 166, 166, 166));
    QCOMPARE(xs(odd.canvasNodeColLines()), (Lines{0, 166, 333}));
}

void TstWallCanvasGeometry::irregularWallHasCellsWithoutSeams()
{
    SQLiteDB::WallInfo wall = wallOf(0, 0, 0, 0);
    // The screen type alone makes the difference: the nodes still become cells with canvas
    // rectangles, but all four lists of node lines stay empty.
    wall.screen_type = WallCanvasGeometry::kIrregularScreenType;
    const WallCanvasGeometry g = laidOut({1920, 1920}, {1080}, QSize(800, 225), &wall);
    QCOMPARE(int(g.cellList().size()), 2);
    QCOMPARE(g.cellList().at(1).canvasRect(), QRect(400, 0, 400, 225));
    QVERIFY(g.nodeRowLines().isEmpty());
    QVERIFY(g.nodeColLines().isEmpty());
    QVERIFY(g.canvasNodeRowLines().isEmpty());
    QVERIFY(g.canvasNodeColLines().isEmpty());
}

void TstWallCanvasGeometry::standardGridLines_data()
{
    QTest::addColumn<QList<int>>("rowHeights");
    QTest::addColumn<int>("gridRows");
    QTest::addColumn<int>("gridMode");
    QTest::addColumn<Lines>("wallLines");
    QTest::addColumn<Lines>("canvasLines");
    // Canvas height 450 in every row.
    QTest::newRow("3 rows on 2160: 720 and 1440 are more than 128 from the seam")
        << QList<int>{1080, 1080} << 3 << 0 << Lines{0, 720, 1440, 2160} << Lines{0, 150, 300, 450};
    // 3000 / 3 puts the first line at 1000, 80 from the seam, so it moves. The canvas line follows
    // the moved one: 1080 * 450 / 3000 = 162, not 150.
    QTest::newRow("a line computed at 1000 snaps to the seam at 1080")
        << QList<int>{1080, 1920} << 3 << 0 << Lines{0, 1080, 2000, 3000} << Lines{0, 162, 300, 450};
    // 1000 / 3 gives 333, which goes down to the even 332, while 666 is even already. The third
    // line falls just short of 1000 and is drawn onto the border, so no sliver is left at the
    // bottom.
    QTest::newRow("a step that does not divide the wall: the last line snaps to the bottom")
        << QList<int>{1000} << 3 << 0 << Lines{0, 332, 666, 1000} << Lines{0, 149, 299, 450};
    // 108 and 2052 lie near the border, 972 and 1188 near the seam.
    QTest::newRow("lines near a seam or the border move onto it, each once")
        << QList<int>{1080, 1080} << 20 << 0
        << Lines{0, 216, 324, 432, 540, 648, 756, 864, 1080, 1296, 1404, 1512, 1620, 1728, 1836, 1944, 2160}
        << Lines{0, 45, 67, 90, 112, 135, 157, 180, 225, 270, 292, 315, 337, 360, 382, 405, 450};
    // In mode 1 the row count applies to each node: 2 nodes of 2 rows make 4 rows of 540. 540 *
    // 450 / 2160 = 112.5 is cut to 112.
    QTest::newRow("every node divided in two") << QList<int>{1080, 1080} << 2 << 1
                                               << Lines{0, 540, 1080, 1620, 2160} << Lines{0, 112, 225, 337, 450};
    QTest::newRow("no rows stored: one row") << QList<int>{1080, 1080} << 0 << 0 << Lines{0, 2160} << Lines{0, 450};
}

void TstWallCanvasGeometry::standardGridLines()
{
    QFETCH(QList<int>, rowHeights);
    QFETCH(int, gridRows);
    QFETCH(int, gridMode);
    QFETCH(Lines, wallLines);
    QFETCH(Lines, canvasLines);
    SQLiteDB::WallInfo wall = wallOf(0, 0, 0, 0);
    wall.grid_standard = 1;
    wall.grid_row = gridRows;
    wall.grid_col = 1;
    wall.grid_mode = gridMode;
    const WallCanvasGeometry g = laidOut({1920}, rowHeights, QSize(800, 450), &wall);
    QCOMPARE(ys(g.gridRowLines()), wallLines);
    QCOMPARE(ys(g.canvasGridRowLines()), canvasLines);
    QCOMPARE(g.gridRowLines().first(), QLine(0, 0, 1920, 0));
    // One grid column on a wall one node wide leaves just the two borders, so the rows of this
    // table vary the horizontal lines alone.
    QCOMPARE(xs(g.gridColLines()), (Lines{0, 1920}));
    // Outlines of single cells belong to the user grid. A standard grid is drawn by its row and
    // column lines.
    QVERIFY(g.canvasGridCellLines().isEmpty());
}

void TstWallCanvasGeometry::userGridCells()
{
    SQLiteDB::WallInfo wall = wallOf(0, 0, 0, 0);
    // A template size of 0 must not become a divisor when the cells are scaled, so a default
    // stands in for it.
    wall.grid_tw = 0; // the template is then 1920 x 1080
    wall.grid_th = 0;
    WallCanvasGeometry g;
    wall.rows = 2;
    wall.cols = 2;
    wall.ledw = 3840;
    wall.ledh = 2160;
    g.setWall(wall);
    g.setNodes(nodesOf({1920, 1920}, {1080, 1080}));
    QCOMPARE(g.gridTotalWidth(), 1920);
    QCOMPARE(g.gridTotalHeight(), 1080);
    // Each entry is wall id, left, top, width, height in template pixels. The wall is twice the
    // template in both directions, so accepted values double.
    g.setStoredGridCells({
        {1, 0, 0, 960, 540},      // top left quarter
        {1, 960, 0, 960, 540},    // beside it: shares its right edge
        {1, 0, 0, 960, 540},      // stored twice
        {1, 0, 540, 1920, 540},   // the bottom half
        {1, 1, 1, 301, 301},      // scaled to 2, 2, 602, 602: already on the step
        {1, 0, 0, 0, 540},        // empty: dropped
        {1, -10, 0, 100, 100},    // outside: dropped
    });
    // Read before a canvas size is set: these rectangles depend on the wall and the template
    // alone. Five of the seven entries remain, in stored order, and the duplicate is kept.
    QCOMPARE(g.gridRects(), (QVector<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080),
                                            QRect(0, 0, 1920, 1080), QRect(0, 1080, 3840, 1080),
                                            QRect(2, 2, 602, 602)}));
    g.setCanvasSize(800, 450);
    g.rebuild();
    QCOMPARE(g.gridCellRects().size(), 5);
    // Right and bottom edges only, each line once: the left cell's right edge
    // is the border the two share.
    const QVector<QLine> lines = g.canvasGridCellLines();
    // Edges are drawn on the last pixel inside a cell: the left cell covers columns 0 to 399 and
    // rows 0 to 224. The duplicate adds no line, so these six come from three cells. Those of the
    // small fifth cell follow and are covered by the loop below.
    QCOMPARE(lines.mid(0, 6), (QVector<QLine>{QLine(0, 224, 399, 224), QLine(399, 0, 399, 224),
                                              QLine(400, 224, 799, 224), QLine(799, 0, 799, 224),
                                              QLine(0, 449, 799, 449), QLine(799, 225, 799, 449)}));
    for (const QLine &l : lines)
        QCOMPARE(lines.count(l), 1);
    // grid_standard is 0 here, so there are no lines across the whole wall.
    QVERIFY(g.gridRowLines().isEmpty());
}

void TstWallCanvasGeometry::applyGrid_data()
{
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("mode");
    // A QSize serves as a pair: width is the number of columns and height the number of rows.
    // lineCounts differs, with horizontal lines first, so 3 rows and 4 columns appear there as
    // QSize(4, 5).
    QTest::addColumn<QSize>("grid");
    QTest::addColumn<QSize>("templateSize");
    QTest::addColumn<QVector<QRect>>("cells");
    QTest::addColumn<QList<int>>("settings"); // standard, rows, cols, mode
    QTest::addColumn<QSize>("lineCounts");    // horizontal, vertical
    QTest::addColumn<QVector<QRect>>("gridRects");
    QTest::addColumn<QSize>("total");
    // A 2 x 3 wall of 7680 x 4320 (nodes of 2560 x 2160).
    QTest::newRow("every node divided 2 x 2: a standard 4 x 6 grid, the cells unused")
        << 0 << 1 << QSize(2, 2) << QSize(3840, 2160) << QVector<QRect>{QRect(0, 0, 100, 100)}
        << QList<int>{1, 4, 6, 0} << QSize(5, 7) << QVector<QRect>{} << QSize(3840, 2160);
    // The wall is 7680 x 4320, twice the template, so 1920 x 1080 becomes 3840 x 2160. A negative
    // size or a negative position drops the cell.
    QTest::newRow("user cells scaled from 3840 x 2160, invalid ones dropped")
        << 0 << 0 << QSize(2, 2) << QSize(3840, 2160)
        << QVector<QRect>{QRect(0, 0, 1920, 1080), QRect(0, 0, -1, 5), QRect(-2, 0, 10, 10)}
        << QList<int>{0, 2, 2, 0} << QSize(0, 0) << QVector<QRect>{QRect(0, 0, 3840, 2160)} << QSize(3840, 2160);
    // The default of 1920 x 1080 makes the factor 4: 960 x 540 becomes 3840 x 2160. The default is
    // also what the total size reports afterwards.
    QTest::newRow("no template size: 1920 x 1080")
        << 0 << 0 << QSize(2, 2) << QSize(0, 0) << QVector<QRect>{QRect(0, 0, 960, 540)}
        << QList<int>{0, 2, 2, 0} << QSize(0, 0) << QVector<QRect>{QRect(0, 0, 3840, 2160)} << QSize(1920, 1080);
    QTest::newRow("a standard grid taken as it comes")
        << 1 << 0 << QSize(4, 3) << QSize(1920, 1080) << QVector<QRect>{} << QList<int>{1, 3, 4, 0} << QSize(4, 5)
        << QVector<QRect>{} << QSize(1920, 1080);
}

void TstWallCanvasGeometry::applyGrid()
{
    QFETCH(int, standard);
    QFETCH(int, mode);
    QFETCH(QSize, grid);
    QFETCH(QSize, templateSize);
    QFETCH(QVector<QRect>, cells);
    QFETCH(QList<int>, settings);
    QFETCH(QSize, lineCounts);
    QFETCH(QVector<QRect>, gridRects);
    QFETCH(QSize, total);
    WallCanvasGeometry g = laidOut({2560, 2560, 2560}, {2160, 2160}, QSize(960, 540));
    // Rows go before columns, but the template's width before its height. No rebuild() follows:
    // the lines checked below must already be up to date when applyGrid() returns.
    g.applyGrid(standard, mode, grid.height(), grid.width(), templateSize.width(), templateSize.height(), cells);
    QCOMPARE((QList<int>{g.gridStandard(), g.gridRow(), g.gridCol(), g.gridMode()}), settings);
    QCOMPARE(QSize(g.gridRowLines().size(), g.gridColLines().size()), lineCounts);
    // The canvas lists are refreshed along with the wall lists, so both hold the same number of
    // horizontal lines.
    QCOMPARE(g.canvasGridRowLines().size(), lineCounts.width());
    QCOMPARE(g.gridRects(), gridRects);
    QCOMPARE(QSize(g.gridTotalWidth(), g.gridTotalHeight()), total);
}

void TstWallCanvasGeometry::wallToCanvasCoversTheCanvas_data()
{
    QTest::addColumn<QSize>("canvas");
    // The canvas sizes include ones that do not divide the wall evenly and one larger than the
    // wall. The whole wall must fill each exactly, since a result cut one pixel short would leave
    // an uncovered strip.
    QTest::newRow("800 x 450") << QSize(800, 450);
    QTest::newRow("odd sizes") << QSize(333, 171);
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("larger than the wall") << QSize(9000, 5000);
}

void TstWallCanvasGeometry::wallToCanvasCoversTheCanvas()
{
    QFETCH(QSize, canvas);
    const WallCanvasGeometry g = laidOut({1920, 1920}, {1080, 1080}, canvas);
    QCOMPARE(g.wallToCanvas(QRect(0, 0, 3840, 2160)), QRect(QPoint(0, 0), canvas));
}

void TstWallCanvasGeometry::canvasToWall_data()
{
    QTest::addColumn<QRect>("canvasRect");
    QTest::addColumn<QRect>("wallRect");
    // 3840 x 2160 on 800 x 450: 4.8 wall pixels per canvas pixel.
    QTest::newRow("inside") << QRect(100, 50, 200, 100) << QRect(480, 240, 960, 480);
    // 1 * 4.8 = 4.8 becomes 4 and 11 * 4.8 = 52.8 becomes 52, so both position and size go down
    // here.
    QTest::newRow("rounded to the step") << QRect(1, 1, 11, 11) << QRect(4, 4, 52, 52);
    // 700 * 4.8 = 3360 plus a width of 960 would end at 4320. The size is kept and the rectangle
    // moves back to 3840 - 960 = 2880.
    QTest::newRow("dragged past the right edge ends at the wall's width")
        << QRect(700, 0, 200, 100) << QRect(2880, 0, 960, 480);
    QTest::newRow("dragged past the bottom") << QRect(0, 400, 100, 100) << QRect(0, 1680, 480, 480);
    // 2000 * 4.8 = 9600 cannot fit, so the width is cut to 3840 and that leaves 0 as the one
    // possible left edge.
    QTest::newRow("wider than the canvas: the whole width") << QRect(50, 0, 2000, 100) << QRect(0, 0, 3840, 480);
    // Negative positions become 0 without taking anything off the size: 100 pixels still give 480.
    QTest::newRow("left of the canvas starts at 0") << QRect(-30, -5, 100, 100) << QRect(0, 0, 480, 480);
    QTest::newRow("a negative width is no width") << QRect(100, 100, -50, 10) << QRect(480, 480, 0, 48);
    // 2147483000 * 4.8 is far above the largest int, so the product has to be formed in a wider
    // type before it is limited. An overflow could turn up as a negative or small size.
    QTest::newRow("far beyond the int range") << QRect(0, 0, 2147483000, 2147483000) << QRect(0, 0, 3840, 2160);
}

void TstWallCanvasGeometry::canvasToWall()
{
    QFETCH(QRect, canvasRect);
    QFETCH(QRect, wallRect);
    const WallCanvasGeometry g = laidOut({1920, 1920}, {1080, 1080}, QSize(800, 450));
    QCOMPARE(g.canvasToWall(canvasRect), wallRect);
}

void TstWallCanvasGeometry::alignRectToGrid_data()
{
    QTest::addColumn<int>("standard");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("aligned");
    // A 3 x 3 standard grid on 3840 x 2160: cells of 1280 x 720; user cells
    // (0, 0, 1920, 1080) and (1920, 0, 1920, 2160).
    QTest::newRow("standard: inside one cell") << 1 << QRect(100, 100, 200, 200) << QRect(0, 0, 1280, 720);
    // The rectangle spans 1200 to 1400 and 700 to 900, crossing the lines at 1280 and 720. The
    // result is the union of the touched cells, two by two.
    QTest::newRow("standard: touching four cells")
        << 1 << QRect(1200, 700, 200, 200) << QRect(0, 0, 2560, 1440);
    // The right edge counts as exclusive: columns 0 to 1279 are covered, so the cell that starts
    // at 1280 is not touched. One more pixel, as in the next row, takes it in.
    QTest::newRow("standard: ending on a line stays in its cell")
        << 1 << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720);
    QTest::newRow("standard: one pixel past a line takes the next cell")
        << 1 << QRect(0, 0, 1281, 721) << QRect(0, 0, 2560, 1440);
    QTest::newRow("user: held whole by a cell") << 0 << QRect(100, 100, 300, 300) << QRect(0, 0, 1920, 1080);
    // 1801 to 2102 crosses the border at 1920, so no user cell holds it whole. It keeps its place,
    // and odd values go up to the next even one, 301 to 302.
    QTest::newRow("user: across two cells stays, on the step")
        << 0 << QRect(1801, 101, 301, 301) << QRect(1802, 102, 302, 302);
}

void TstWallCanvasGeometry::alignRectToGrid()
{
    QFETCH(int, standard);
    QFETCH(QRect, rect);
    QFETCH(QRect, aligned);
    SQLiteDB::WallInfo wall = wallOf(0, 0, 0, 0);
    wall.grid_standard = standard;
    wall.grid_row = 3;
    wall.grid_col = 3;
    // The template equals the wall, so the stored cells apply unscaled. The wall has both a 3 x 3
    // grid and stored cells, and grid_standard decides which of them is used.
    wall.grid_tw = 3840;
    wall.grid_th = 2160;
    WallCanvasGeometry g = laidOut({1920, 1920}, {1080, 1080}, QSize(800, 450), &wall);
    g.setStoredGridCells({{1, 0, 0, 1920, 1080}, {1, 1920, 0, 1920, 2160}});
    // laidOut() has already built the layout without these cells, so it has to be built again.
    g.rebuild();
    QCOMPARE(g.alignRectToGrid(rect), aligned);
}

void TstWallCanvasGeometry::getGridCellRect_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("cell");
    QTest::newRow("inside") << QPoint(1300, 100) << QRect(1280, 0, 1280, 720);
    // The axes are answered separately. A point exactly on a line lies in no column, reported as
    // position -1 and size 0, while the row is still found.
    QTest::newRow("on a vertical line") << QPoint(1280, 100) << QRect(-1, 0, 0, 720);
    QTest::newRow("on a horizontal line") << QPoint(100, 720) << QRect(0, -1, 1280, 0);
    // The wall's border counts as a line as well, so the corner has neither a column nor a row. A
    // point outside the wall gives the same answer.
    QTest::newRow("on the outer edge") << QPoint(0, 0) << QRect(-1, -1, 0, 0);
    QTest::newRow("outside the wall") << QPoint(5000, 3000) << QRect(-1, -1, 0, 0);
}

void TstWallCanvasGeometry::getGridCellRect()
{
    QFETCH(QPoint, point);
    QFETCH(QRect, cell);
    SQLiteDB::WallInfo wall = wallOf(0, 0, 0, 0);
    wall.grid_standard = 1;
    wall.grid_row = 3;
    wall.grid_col = 3;
    const WallCanvasGeometry g = laidOut({1920, 1920}, {1080, 1080}, QSize(800, 450), &wall);
    const QRect found = g.getGridCellRect(point.x(), point.y());
    QCOMPARE(QVector<int>({found.x(), found.y(), found.width(), found.height()}),
             QVector<int>({cell.x(), cell.y(), cell.width(), cell.height()}));
}

void TstWallCanvasGeometry::canvasEdges()
{
    SQLiteDB::WallInfo wall = wallOf(0, 0, 0, 0);
    wall.edge_left = 100;
    wall.edge_top = 50;
    wall.edge_right = 481;
    wall.edge_bottom = 7;
    const WallCanvasGeometry g = laidOut({1920, 1920}, {1080, 1080}, QSize(800, 450), &wall);
    // Edges use the same 4.8 wall pixels per canvas pixel and are cut down: 100 / 4.8 = 20.8 gives
    // 20, 481 / 4.8 = 100.2 gives 100, and 7 / 4.8 = 1.5 gives 1.
    QCOMPARE(g.canvasEdgeLeft(), 20);
    QCOMPARE(g.canvasEdgeTop(), 10);
    QCOMPARE(g.canvasEdgeRight(), 100);
    QCOMPARE(g.canvasEdgeBottom(), 1);
}

void TstWallCanvasGeometry::nothingDividesByZero_data()
{
    QTest::addColumn<int>("ledw");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("canvas");
    QTest::newRow("a wall of width 0") << 0 << 2 << QSize(800, 450);
    QTest::newRow("a wall without rows") << 3840 << 0 << QSize(800, 450);
    QTest::newRow("a canvas of size 0") << 3840 << 2 << QSize(0, 0);
    QTest::newRow("a canvas of height 0") << 3840 << 2 << QSize(800, 0);
}

void TstWallCanvasGeometry::nothingDividesByZero()
{
    QFETCH(int, ledw);
    QFETCH(int, rows);
    QFETCH(QSize, canvas);
    // Built by hand because laidOut() would replace the rows and the width with values from its
    // lists. The nodes and the 2 x 2 grid stay usable, so the size under test is what prevents the
    // layout.
    SQLiteDB::WallInfo wall = wallOf(rows, 2, ledw, 2160);
    wall.grid_standard = 1;
    wall.grid_row = 2;
    wall.grid_col = 2;
    WallCanvasGeometry g;
    g.setWall(wall);
    g.setNodes(nodesOf({1920, 1920}, {1080, 1080}));
    QVERIFY(!g.setCanvasSize(canvas.width(), canvas.height()));
    QVERIFY(!g.isLaidOut());
    // Callers may go on after setCanvasSize() has returned false: rebuild() and applyGrid() must
    // then leave the lists empty and not divide.
    g.rebuild();
    g.applyGrid(1, 0, 3, 3, 1920, 1080, {});
    QVERIFY(g.cellList().empty());
    QVERIFY(g.nodeRowLines().isEmpty());
    QVERIFY(g.gridRowLines().isEmpty());
    QCOMPARE(g.canvasToWall(QRect(10, 10, 100, 100)), QRect());
    // Checked just for the wall without width, where the wall's size would be the divisor. In the
    // other rows ledw and ledh are both above 0.
    if (ledw == 0)
        QCOMPARE(g.wallToCanvas(QRect(10, 10, 100, 100)), QRect());
    // Without lines the grid changes nothing but the step.
    QCOMPARE(g.alignRectToGrid(QRect(11, 11, 101, 101)), QRect(12, 12, 102, 102));
    // With no lines there is no cell on either axis, which gives the same answer as a point
    // outside the wall.
    QCOMPARE(g.getGridCellRect(10, 10), QRect(-1, -1, 0, 0));
}

void TstWallCanvasGeometry::overlaps_data()
{
    QTest::addColumn<QRect>("a");
    QTest::addColumn<QRect>("b");
    QTest::addColumn<bool>("overlap");
    // The first rectangle covers pixels 0 to 9 each way, so the two share just the pixel (9, 9).
    // Moved to 10, as in the next two rows, they touch without overlapping.
    QTest::newRow("one pixel in common") << QRect(0, 0, 10, 10) << QRect(9, 9, 10, 10) << true;
    QTest::newRow("sharing an edge") << QRect(0, 0, 10, 10) << QRect(10, 0, 10, 10) << false;
    QTest::newRow("sharing a corner") << QRect(0, 0, 10, 10) << QRect(10, 10, 10, 10) << false;
    QTest::newRow("one inside the other") << QRect(0, 0, 100, 100) << QRect(10, 10, 5, 5) << true;
    // A width of 0 covers no pixels, so its position inside the other rectangle does not count.
    QTest::newRow("an empty rectangle inside") << QRect(0, 0, 100, 100) << QRect(10, 10, 0, 5) << false;
    QTest::newRow("far apart") << QRect(0, 0, 10, 10) << QRect(50, 0, 10, 10) << false;
}

void TstWallCanvasGeometry::overlaps()
{
    QFETCH(QRect, a);
    QFETCH(QRect, b);
    QFETCH(bool, overlap);
    QCOMPARE(WallCanvasGeometry::overlaps(a, b), overlap);
    // Called both ways round because the answer must not depend on the order, for instance with
    // one rectangle inside the other.
    QCOMPARE(WallCanvasGeometry::overlaps(b, a), overlap);
}

// The geometry is plain arithmetic, so no GUI application or display is needed. The .moc include
// stays at the end, after the Q_OBJECT class that its code refers to.
QTEST_GUILESS_MAIN(TstWallCanvasGeometry)
#include "tst_wallcanvasgeometry.moc"
