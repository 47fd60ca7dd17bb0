/*
 * Tests how WallTilePlanner divides one picture among the nodes of a wall. Small helpers build
 * wall and node records in memory, plan() turns them and the picture's size into tiles, and
 * render() makes the image for one tile. Two tests are driven by tables of rows, while the
 * rendering tests pass a planned tile on and compare pixels. No test leaves state for another, so
 * they can run alone or in any order.
 */
#include <QtTest>

#include <cstring>

#include <QImage>

#include "walleditor/walltileplanner.h"

using SQLiteDB::WallInfo;
using SQLiteDB::WallNodeInfo;

namespace {

// With timing left at 0 a piece is laid on a canvas of unitw x unith; 1 keeps the cell's own size.
WallInfo wall(int id, int ledw, int ledh, int unitw, int unith, int timing = 0)
{
    WallInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = id;
    w.ledw = ledw;
    w.ledh = ledh;
    w.unitw = unitw;
    w.unith = unith;
    w.timing = timing;
    return w;
}

WallNodeInfo node(const char *ip, int row, int col, int width, int height)
{
    WallNodeInfo n;
    // Zeroing also ends the address: strncpy writes at most sizeof n.ip - 1 bytes, so the last one
    // stays 0 even for an overlong text.
    std::memset(&n, 0, sizeof n);
    std::strncpy(n.ip, ip, sizeof n.ip - 1);
    n.row = row;
    n.col = col;
    n.width = width;
    n.height = height;
    return n;
}

// Listed row by row, the order in which the tests expect the tiles back. Together the cells fill
// 3840 x 2160.
QVector<WallNodeInfo> twoByTwo()
{
    return {node("127.0.0.21", 0, 0, 1920, 1080), node("127.0.0.22", 0, 1, 1920, 1080),
            node("127.0.0.23", 1, 0, 1920, 1080), node("127.0.0.24", 1, 1, 1920, 1080)};
}

// Four quarters of distinct colours, so a wrong cut shows.
QImage quarters(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x < w / 2 ? 200 : 20, y < h / 2 ? 200 : 20, (x + y) % 256));
    return image;
}

} // namespace

// QtTest keeps column values by metatype, so this must stand at global scope and ahead of the
// first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(QVector<SQLiteDB::WallNodeInfo>)

class TstWallTilePlanner : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs a slot with its _data namesake by name and runs the test once per row; renaming
    // only one of them breaks the pair.
    void cutsFollowTheCells_data();
    void cutsFollowTheCells();
    void wallsThatCannotBeCut_data();
    void wallsThatCannotBeCut();
    void renderedPieceMatchesTheCut();
    void smallerCellLiesOnABlackUnit();
    void fileName();
};

void TstWallTilePlanner::cutsFollowTheCells_data()
{
    QTest::addColumn<QVector<WallNodeInfo>>("nodes");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("led");
    QTest::addColumn<QVector<QRect>>("cuts");
    QTest::addColumn<int>("skipped");
    // The picture is half the wall's size, so wall x 1920 becomes picture x 1920 * 1920 / 3840 =
    // 960.
    QTest::newRow("2 x 2 wall, half-size picture")
        << twoByTwo() << QSize(1920, 1080) << QSize(3840, 2160)
        << QVector<QRect>{{0, 0, 960, 540}, {960, 0, 960, 540}, {0, 540, 960, 540}, {960, 540, 960, 540}} << 0;
    QTest::newRow("columns of different widths")
        << QVector<WallNodeInfo>{node("127.0.0.21", 0, 0, 1280, 1080), node("127.0.0.22", 0, 1, 2560, 1080)}
        << QSize(3840, 1080) << QSize(3840, 1080) << QVector<QRect>{{0, 0, 1280, 1080}, {1280, 0, 2560, 1080}} << 0;
    QTest::newRow("nodes without a valid address get no piece and are no fault")
        << QVector<WallNodeInfo>{node("", 0, 0, 1920, 1080), node("300.1.1.1", 0, 1, 1920, 1080),
                                 node("239.1.1.1", 1, 0, 1920, 1080), node("127.0.0.24", 1, 1, 1920, 1080)}
        << QSize(3840, 2160) << QSize(3840, 2160) << QVector<QRect>{{1920, 1080, 1920, 1080}} << 0;
    QTest::newRow("a column the walk never met is skipped")
        << QVector<WallNodeInfo>{node("127.0.0.21", 0, 0, 1920, 1080), node("127.0.0.22", 0, 5, 1920, 1080)}
        << QSize(3840, 1080) << QSize(3840, 1080) << QVector<QRect>{{0, 0, 1920, 1080}} << 1;
    // The second cell would end at 1920 + 3840 = 5760, beyond the wall's 3840.
    QTest::newRow("a cell reaching past the picture is skipped")
        << QVector<WallNodeInfo>{node("127.0.0.21", 0, 0, 1920, 1080), node("127.0.0.22", 0, 1, 3840, 1080)}
        << QSize(3840, 2160) << QSize(3840, 2160) << QVector<QRect>{{0, 0, 1920, 1080}} << 1;
    // Even with no tile left, plan() has to return true; skipped cells are counted, not treated as
    // failure.
    QTest::newRow("empty and absurd cells are skipped")
        << QVector<WallNodeInfo>{node("127.0.0.21", 0, 0, 0, 1080), node("127.0.0.22", 0, 1, 1920, -4),
                                 node("127.0.0.23", 1, 0, 100000, 1080)}
        << QSize(3840, 2160) << QSize(3840, 2160) << QVector<QRect>{} << 3;
}

void TstWallTilePlanner::cutsFollowTheCells()
{
    QFETCH(QVector<WallNodeInfo>, nodes);
    QFETCH(QSize, picture);
    QFETCH(QSize, led);
    QFETCH(QVector<QRect>, cuts);
    QVector<WallTile> tiles;
    int skipped = 0;
    QVERIFY(WallTilePlanner::plan(wall(7, led.width(), led.height(), 1920, 1080), nodes, picture, &tiles, &skipped));
    QVector<QRect> got;
    for (const WallTile &t : qAsConst(tiles))
        got << t.cut;
    // Compares order as well as geometry, so tiles must come in node order.
    QCOMPARE(got, cuts);
    // QTEST fetches the expected value itself; a QFETCH here would clash with the local of the
    // same name.
    QTEST(skipped, "skipped");
}

void TstWallTilePlanner::wallsThatCannotBeCut_data()
{
    QTest::addColumn<int>("ledw");
    QTest::addColumn<int>("ledh");
    QTest::addColumn<QSize>("picture");
    // Each row spoils one input and keeps the others usable, so a failure points to a single
    // check.
    QTest::newRow("ledw 0") << 0 << 2160 << QSize(1920, 1080);
    QTest::newRow("ledh 0") << 3840 << 0 << QSize(1920, 1080);
    QTest::newRow("negative ledw") << -3840 << 2160 << QSize(1920, 1080);
    QTest::newRow("picture without size") << 3840 << 2160 << QSize(0, 0);
}

void TstWallTilePlanner::wallsThatCannotBeCut()
{
    QFETCH(int, ledw);
    QFETCH(int, ledh);
    QFETCH(QSize, picture);
    // Starts with one stale tile, so the isEmpty check proves that a failed plan() clears the
    // list.
    QVector<WallTile> tiles{WallTile()};
    int skipped = 0;
    QString error;
    QVERIFY(!WallTilePlanner::plan(wall(7, ledw, ledh, 1920, 1080), twoByTwo(), picture, &tiles, &skipped, &error));
    QVERIFY(tiles.isEmpty());
    QVERIFY(!error.isEmpty());
}

void TstWallTilePlanner::renderedPieceMatchesTheCut()
{
    const QImage picture = quarters(1920, 1080);
    QVector<WallTile> tiles;
    int skipped = 0;
    QVERIFY(WallTilePlanner::plan(wall(7, 3840, 2160, 1920, 1080), twoByTwo(), picture.size(), &tiles, &skipped));
    const WallTile &last = tiles.last();
    QCOMPARE(last.row, 1);
    QCOMPARE(last.col, 1);
    QCOMPARE(last.cut, QRect(960, 540, 960, 540));
    const QImage piece = WallTilePlanner::render(picture, last);
    QCOMPARE(piece.size(), QSize(1920, 1080));
    // Doubled: the piece's pixel (2x, 2y) is the picture's (960 + x, 540 + y).
    for (const QPoint p : {QPoint(0, 0), QPoint(100, 40), QPoint(959, 539)}) {
        QCOMPARE(piece.pixel(2 * p.x(), 2 * p.y()), picture.pixel(960 + p.x(), 540 + p.y()));
    }
}

void TstWallTilePlanner::smallerCellLiesOnABlackUnit()
{
    const QImage picture = quarters(1920, 1080);
    QVector<WallTile> tiles;
    int skipped = 0;
    const QVector<WallNodeInfo> one{node("127.0.0.21", 0, 0, 1920, 1080)};
    // The cell is 1080 high and the unit 1200, which leaves rows 1080 to 1199 uncovered.
    QVERIFY(WallTilePlanner::plan(wall(7, 1920, 1080, 1920, 1200), one, picture.size(), &tiles, &skipped));
    QCOMPARE(tiles.size(), 1);
    QCOMPARE(tiles.first().canvas, QSize(1920, 1200));
    const QImage canvas = WallTilePlanner::render(picture, tiles.first());
    QCOMPARE(canvas.size(), QSize(1920, 1200));
    QCOMPARE(canvas.format(), QImage::Format_BGR888);
    QCOMPARE(canvas.pixelColor(10, 10), picture.pixelColor(10, 10));
    // Row 1079 is the picture's last and 1080 the first below it, so these checks pin the edge
    // exactly.
    QCOMPARE(canvas.pixelColor(1000, 1079), picture.pixelColor(1000, 1079));
    QCOMPARE(canvas.pixelColor(10, 1080), QColor(0, 0, 0));
    QCOMPARE(canvas.pixelColor(1919, 1199), QColor(0, 0, 0));

    // With the wall's own timing the piece keeps the cell's size.
    QVERIFY(WallTilePlanner::plan(wall(7, 1920, 1080, 1920, 1200, 1), one, picture.size(), &tiles, &skipped));
    // The list still held the earlier tile, so plan() must replace it: were the new one appended,
    // first() would render at 1920 x 1200.
    QCOMPARE(WallTilePlanner::render(picture, tiles.first()).size(), QSize(1920, 1080));
}

void TstWallTilePlanner::fileName()
{
    // Three different numbers make swapped arguments show.
    QCOMPARE(WallTilePlanner::fileName(7, 1, 2), QStringLiteral("wall_bk_7_1_2_.jpg"));
}

QTEST_MAIN(TstWallTilePlanner)
#include "tst_walltileplanner.moc"
