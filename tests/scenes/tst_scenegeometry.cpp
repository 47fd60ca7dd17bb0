/*
 * Checks the arithmetic that turns stored output and window coordinates into rectangles for a
 * small tile and for a larger preview. Helpers build zeroed records from short text specs, so a
 * table row states its whole input in a line. Each _data() function fills the table for the test
 * of the same name, which runs once per row. The remaining tests cover extents of zero or less and
 * integers near the limit. No widget is created, as the functions under test take and return plain
 * values.
 */
#include <QtTest>

#include <cstring>

#include "app/utf8text.h"
#include "scenes/scenegeometry.h"

using SQLiteDB::MatrixOutputInfo;
using SQLiteDB::SceneWindowInfo;
using SQLiteDB::WallInfo;

namespace {

// "ip WxH"
QVector<MatrixOutputInfo> outputs(const QStringList &specs)
{
    // A "-" as address gives an empty ip. A missing number reads as 0, because value() returns an
    // empty string past the end and toInt() turns that into 0.
    QVector<MatrixOutputInfo> out;
    for (const QString &spec : specs) {
        MatrixOutputInfo o;
        // Fields that the spec does not name must be zero rather than leftover stack bytes, or
        // results could differ between runs.
        std::memset(&o, 0, sizeof(o));
        const QStringList parts = spec.split(' ');
        copyUtf8Field(o.ip, parts.value(0) == "-" ? QString() : parts.value(0));
        const QStringList size = parts.value(1).split('x');
        o.width = size.value(0).toInt();
        o.height = size.value(1).toInt();
        out.append(o);
    }
    return out;
}

// "ip left,top,width,height" (ip "-" for a wall window)
QVector<SceneWindowInfo> windows(const QStringList &specs)
{
    QVector<SceneWindowInfo> out;
    for (const QString &spec : specs) {
        SceneWindowInfo w;
        std::memset(&w, 0, sizeof(w));
        const QStringList parts = spec.split(' ');
        // For "-" the ip keeps the zeros from the memset and so stays an empty string.
        if (parts.value(0) != "-")
            copyUtf8Field(w.ip, parts.value(0));
        const QStringList r = parts.value(1).split(',');
        w.left = r.value(0).toInt();
        w.top = r.value(1).toInt();
        w.width = r.value(2).toInt();
        w.height = r.value(3).toInt();
        out.append(w);
    }
    return out;
}

WallInfo wall(int ledw, int ledh)
{
    WallInfo w;
    std::memset(&w, 0, sizeof(w));
    w.ledw = ledw;
    w.ledh = ledh;
    return w;
}

// Tiles of 103 x 61 pixels draw on 100 x 60.
const QSize kTile(103, 61);

} // namespace

// Qt Test finds the private slots through the meta-object and pairs a test with its table by the
// _data suffix, so the two names must change together.
class TstSceneGeometry : public QObject
{
    Q_OBJECT
private slots:
    void tileRects_data();
    void tileRects();
    void tileGrid_data();
    void tileGrid();
    void previewGrid_data();
    void previewGrid();
    void previewMatrixWindows_data();
    void previewMatrixWindows();
    void previewRowsScaleToTheMiniature_data();
    void previewRowsScaleToTheMiniature();
    void scaleRectOfNoExtent();
    void storedExtremesDoNotOverflow();
};

void TstSceneGeometry::tileRects_data()
{
    // Column names and types must match the QFETCH lines in tileRects(); a mismatch shows up at
    // run time, not when compiling.
    QTest::addColumn<int>("wallType");
    QTest::addColumn<QSize>("led");
    QTest::addColumn<QStringList>("outs");
    QTest::addColumn<QStringList>("wins");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<QVector<QRect>>("cells");
    QTest::addColumn<QVector<QRect>>("rects");

    const QStringList none;
    // On the 100 x 60 drawing area, 960 of 1920 becomes 50 and 540 of 1080 becomes 30.
    QTest::newRow("wall: scaled by ledw and ledh")
        << 1 << QSize(1920, 1080) << none << QStringList{"- 0,0,960,540", "- 960,540,960,540"} << kTile
        << QVector<QRect>() << QVector<QRect>{QRect(0, 0, 50, 30), QRect(50, 30, 50, 30)};
    QTest::newRow("wall: another extent")
        << 1 << QSize(3840, 1080) << none << QStringList{"- 960,270,1920,540"} << kTile << QVector<QRect>()
        << QVector<QRect>{QRect(25, 15, 50, 30)};
    // Left 1920 maps to 100, just past the right edge, and top -540 maps to -30; both are kept as
    // they are.
    QTest::newRow("wall: beyond the wall is not clipped")
        << 1 << QSize(1920, 1080) << none << QStringList{"- 1920,-540,1920,1080"} << kTile << QVector<QRect>()
        << QVector<QRect>{QRect(100, -30, 100, 60)};
    QTest::newRow("wall: no windows") << 1 << QSize(1920, 1080) << none << none << kTile << QVector<QRect>()
                                      << QVector<QRect>();
    QTest::newRow("wall: outputs are ignored")
        << 1 << QSize(1920, 1080) << QStringList{"10.0.0.1 1920x1080"} << QStringList{"- 0,0,1920,1080"} << kTile
        << QVector<QRect>() << QVector<QRect>{QRect(0, 0, 100, 60)};
    QTest::newRow("wall: ledw 0 draws nothing")
        << 1 << QSize(0, 1080) << none << QStringList{"- 0,0,960,540"} << kTile << QVector<QRect>()
        << QVector<QRect>();
    QTest::newRow("wall: ledh 0 draws nothing")
        << 1 << QSize(1920, 0) << none << QStringList{"- 0,0,960,540"} << kTile << QVector<QRect>()
        << QVector<QRect>();
    // A tile of 3 x 1 leaves a drawing area of 0 x 0, since the tile loses 3 pixels in width and 1
    // in height.
    QTest::newRow("wall: a tile too small to draw on")
        << 1 << QSize(1920, 1080) << none << QStringList{"- 0,0,960,540"} << QSize(3, 1) << QVector<QRect>()
        << QVector<QRect>();

    // Matrix rows pass QSize(), which is -1 x -1, as the wall extent. The expected rectangles come
    // from the outputs alone.
    QTest::newRow("matrix: 1 output, 1 x 1")
        << 0 << QSize() << QStringList{"10.0.0.1 1920x1080"} << QStringList{"10.0.0.1 0,0,1920,1080"} << kTile
        << QVector<QRect>{QRect(0, 0, 100, 60)} << QVector<QRect>{QRect(0, 0, 100, 60)};
    QTest::newRow("matrix: 2 outputs, 1 column x 2 rows")
        << 0 << QSize() << QStringList{"10.0.0.1 1920x1080", "10.0.0.2 1920x1080"}
        << QStringList{"10.0.0.2 0,0,1920,1080"} << kTile
        << QVector<QRect>{QRect(0, 0, 100, 30), QRect(0, 30, 100, 30)} << QVector<QRect>{QRect(0, 30, 100, 30)};
    // Output c has index 2, so it takes the cell at 0, 30. Its window starts halfway across the
    // output, which adds 25 of the cell's 50 pixels.
    QTest::newRow("matrix: 3 outputs, 2 x 2 with one empty")
        << 0 << QSize() << QStringList{"a 1920x1080", "b 1920x1080", "c 1920x1080"} << QStringList{"c 960,0,960,1080"}
        << kTile << QVector<QRect>{QRect(0, 0, 50, 30), QRect(50, 0, 50, 30), QRect(0, 30, 50, 30)}
        << QVector<QRect>{QRect(25, 30, 25, 30)};
    QTest::newRow("matrix: 5 outputs, 2 columns x 3 rows")
        << 0 << QSize() << QStringList{"a 100x100", "b 100x100", "c 100x100", "d 100x100", "e 100x100"}
        << QStringList{"e 50,50,50,50"} << kTile
        << QVector<QRect>{QRect(0, 0, 50, 20), QRect(50, 0, 50, 20), QRect(0, 20, 50, 20), QRect(50, 20, 50, 20),
                          QRect(0, 40, 50, 20)}
        << QVector<QRect>{QRect(25, 50, 25, 10)};
    // 100 / 3 is cut to 33, so the columns start at 0, 33 and 66 and the last pixel column stays
    // unused. An output width of 99 then maps to the 33 pixels exactly.
    QTest::newRow("matrix: 7 outputs, 3 x 3")
        << 0 << QSize()
        << QStringList{"a 99x60", "b 99x60", "c 99x60", "d 99x60", "e 99x60", "f 99x60", "g 99x60"}
        << QStringList{"g 0,0,99,60"} << kTile
        << QVector<QRect>{QRect(0, 0, 33, 20),  QRect(33, 0, 33, 20),  QRect(66, 0, 33, 20), QRect(0, 20, 33, 20),
                          QRect(33, 20, 33, 20), QRect(66, 20, 33, 20), QRect(0, 40, 33, 20)}
        << QVector<QRect>{QRect(0, 40, 33, 20)};
    // Equal windows come out different: left 960 is half of a's 1920 but a quarter of b's 3840.
    // For b, 540 of 2160 in a cell 30 high is 7.5, cut to 7, so its top is 30 + 7 = 37.
    QTest::newRow("matrix: each window scaled by its own output")
        << 0 << QSize() << QStringList{"a 1920x1080", "b 3840x2160"}
        << QStringList{"a 960,540,960,540", "b 960,540,960,540"} << kTile
        << QVector<QRect>{QRect(0, 0, 100, 30), QRect(0, 30, 100, 30)}
        << QVector<QRect>{QRect(50, 15, 50, 15), QRect(25, 37, 25, 7)};
    QTest::newRow("matrix: a window of no output is not drawn")
        << 0 << QSize() << QStringList{"10.0.0.1 1920x1080"}
        << QStringList{"10.0.0.9 0,0,1920,1080", "10.0.0.10 0,0,10,10", "10.0.0.1 0,0,960,1080"} << kTile
        << QVector<QRect>{QRect(0, 0, 100, 60)} << QVector<QRect>{QRect(0, 0, 50, 60)};
    // Results are grouped by output order, a before b, although b comes first among the windows.
    // Within b, the two windows keep their list order.
    QTest::newRow("matrix: windows in window order, output by output")
        << 0 << QSize() << QStringList{"a 100x100", "b 100x100"} << QStringList{"b 0,0,100,100", "a 0,0,50,50", "b 0,0,50,50"}
        << kTile << QVector<QRect>{QRect(0, 0, 100, 30), QRect(0, 30, 100, 30)}
        << QVector<QRect>{QRect(0, 0, 50, 15), QRect(0, 30, 100, 30), QRect(0, 30, 50, 15)};
    QTest::newRow("matrix: an output without a size draws nothing")
        << 0 << QSize() << QStringList{"a 0x1080"} << QStringList{"a 0,0,100,100"} << kTile << QVector<QRect>()
        << QVector<QRect>();
    // Output a gets no cell but still counts for the grid: two outputs give 1 x 2, and b stays in
    // the second row at y 30.
    QTest::newRow("matrix: an output of height 0 beside a sized one")
        << 0 << QSize() << QStringList{"a 1920x0", "b 1920x1080"} << QStringList{"a 0,0,100,100", "b 0,0,1920,1080"}
        << kTile << QVector<QRect>{QRect(0, 30, 100, 30)} << QVector<QRect>{QRect(0, 30, 100, 30)};
    QTest::newRow("matrix: no outputs") << 0 << QSize() << none << QStringList{"a 0,0,10,10"} << kTile
                                        << QVector<QRect>() << QVector<QRect>();
    // Type 1 selects the wall calculation; 7 must give the same result as the matrix type 0.
    QTest::newRow("matrix: any type but 1")
        << 7 << QSize() << QStringList{"a 100x100"} << QStringList{"a 0,0,100,100"} << kTile
        << QVector<QRect>{QRect(0, 0, 100, 60)} << QVector<QRect>{QRect(0, 0, 100, 60)};
}

void TstSceneGeometry::tileRects()
{
    QFETCH(int, wallType);
    QFETCH(QSize, led);
    QFETCH(QStringList, outs);
    QFETCH(QStringList, wins);
    QFETCH(QSize, tile);
    QFETCH(QVector<QRect>, cells);
    QFETCH(QVector<QRect>, rects);
    const SceneGeometry::TileRects got =
        SceneGeometry::tileRects(wallType, wall(led.width(), led.height()), outputs(outs), windows(wins), tile);
    QCOMPARE(got.cells, cells);
    QCOMPARE(got.windows, rects);
}

void TstSceneGeometry::tileGrid_data()
{
    QTest::addColumn<int>("n");
    // The expected columns are the square root of n rounded to the nearest integer, and the rows
    // are n / columns rounded up. For 13, 3.606 gives 4 columns and 13 / 4 gives 4 rows.
    QTest::addColumn<QSize>("grid");
    QTest::newRow("0") << 0 << QSize();
    QTest::newRow("1") << 1 << QSize(1, 1);
    QTest::newRow("2") << 2 << QSize(1, 2);
    QTest::newRow("3") << 3 << QSize(2, 2);
    QTest::newRow("5") << 5 << QSize(2, 3);
    QTest::newRow("6: 2.449 rounds down") << 6 << QSize(2, 3);
    QTest::newRow("7: 2.646 rounds up") << 7 << QSize(3, 3);
    QTest::newRow("9") << 9 << QSize(3, 3);
    QTest::newRow("13") << 13 << QSize(4, 4);
}

void TstSceneGeometry::tileGrid()
{
    QFETCH(int, n);
    QFETCH(QSize, grid);
    QCOMPARE(SceneGeometry::tileGrid(n), grid);
}

void TstSceneGeometry::previewGrid_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("matrixCols");
    QTest::addColumn<QSize>("grid");
    // One and two outputs ignore the configured 4 columns. From the other rows, a positive column
    // count is used as given, even when 3 outputs leave a cell empty, while 0 or -1 derives the
    // columns: 5 outputs give 3, unlike the 2 of tileGrid().
    QTest::newRow("none") << 0 << 4 << QSize();
    QTest::newRow("1 output") << 1 << 4 << QSize(1, 1);
    QTest::newRow("2 outputs side by side") << 2 << 4 << QSize(2, 1);
    QTest::newRow("5 outputs, col 0: 3 x 2") << 5 << 0 << QSize(3, 2);
    QTest::newRow("5 outputs, col -1: 3 x 2") << 5 << -1 << QSize(3, 2);
    QTest::newRow("5 outputs, col 2: 2 x 3") << 5 << 2 << QSize(2, 3);
    QTest::newRow("3 outputs, col 4: one row") << 3 << 4 << QSize(4, 1);
}

void TstSceneGeometry::previewGrid()
{
    QFETCH(int, n);
    QFETCH(int, matrixCols);
    QFETCH(QSize, grid);
    QCOMPARE(SceneGeometry::previewGrid(n, matrixCols), grid);
}

void TstSceneGeometry::previewMatrixWindows_data()
{
    QTest::addColumn<QStringList>("outs");
    QTest::addColumn<QStringList>("wins");
    QTest::addColumn<int>("cols");
    // Positions in the input window list, in the order of the results, so a caller can find the
    // window behind each rectangle.
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QVector<QRect>>("rects");

    // Results follow the outputs, hence the indexes 1, 2, 0. Output b is halved to fit its cell:
    // left 1920 becomes 960, plus 1920 for the second column is 2880. Output c grows by 1.5 and
    // sits in the second row: top 360 becomes 540, plus 1080 is 1620.
    QTest::newRow("each output is a 1920 x 1080 cell")
        << QStringList{"a 1920x1080", "b 3840x2160", "c 1280x720"}
        << QStringList{"c 640,360,640,360", "a 0,0,1920,1080", "b 1920,0,1920,2160"} << 2 << QList<int>{1, 2, 0}
        << QVector<QRect>{QRect(0, 0, 1920, 1080), QRect(2880, 0, 960, 1080), QRect(960, 1620, 960, 540)};
    // The three outputs left out keep their places, so d is still the fourth. With 3 columns that
    // is the first cell of the second row, at y 1080.
    QTest::newRow("outputs without address or size are left out")
        << QStringList{"- 1920x1080", "b 0x1080", "c 1920x0", "d 1920x1080"}
        << QStringList{"b 0,0,10,10", "c 0,0,10,10", "d 0,0,1920,1080"} << 3 << QList<int>{2}
        << QVector<QRect>{QRect(0, 1080, 1920, 1080)};
    QTest::newRow("a window of no output") << QStringList{"a 1920x1080"} << QStringList{"z 0,0,10,10"} << 1
                                           << QList<int>() << QVector<QRect>();
}

void TstSceneGeometry::previewMatrixWindows()
{
    QFETCH(QStringList, outs);
    QFETCH(QStringList, wins);
    QFETCH(int, cols);
    QFETCH(QList<int>, indexes);
    QFETCH(QVector<QRect>, rects);
    const QVector<SceneGeometry::PreviewWindow> got =
        SceneGeometry::previewMatrixWindows(outputs(outs), windows(wins), cols);
    QList<int> gotIndexes;
    QVector<QRect> gotRects;
    for (const SceneGeometry::PreviewWindow &p : got) {
        gotIndexes << p.window;
        gotRects << p.wallRect;
    }
    QCOMPARE(gotIndexes, indexes);
    QCOMPARE(gotRects, rects);
}

void TstSceneGeometry::previewRowsScaleToTheMiniature_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("expectedY");
    const int h = 600;
    // Four outputs make two rows, 2160 high in all, so 540 of 2160 on a height of 600 is 150.
    QTest::newRow("2 rows: top at half of row 0's output") << 4 << 0 << 540 << h / 4;
    // Output 6 of seven lies in the third row, so its top is 2160 of 3240, which is 400 on a
    // height of 600.
    QTest::newRow("3 rows: top 0 on row 2") << 7 << 6 << 0 << 2 * h / 3;
}

void TstSceneGeometry::previewRowsScaleToTheMiniature()
{
    QFETCH(int, n);
    QFETCH(int, output);
    QFETCH(int, top);
    QFETCH(int, expectedY);
    QStringList outs;
    for (int i = 0; i < n; ++i)
        outs << QStringLiteral("10.0.0.%1 1920x1080").arg(i + 1);
    const QStringList wins{QStringLiteral("10.0.0.%1 0,%2,100,100").arg(output + 1).arg(top)};
    const QSize grid = SceneGeometry::previewGrid(n, 0);
    const QVector<SceneGeometry::PreviewWindow> placed =
        SceneGeometry::previewMatrixWindows(outputs(outs), windows(wins), grid.width());
    // QCOMPARE leaves the function on failure, so at(0) below is not reached with an empty result.
    QCOMPARE(placed.size(), 1);
    // The extent must come from the same grid that placed the windows, at 1920 x 1080 for each
    // cell, or the rows would not line up with the miniature.
    const QRect view = SceneGeometry::scaleRect(placed.at(0).wallRect, grid.width() * 1920, grid.height() * 1080,
                                                QSize(900, 600));
    QCOMPARE(view.y(), expectedY);
}

void TstSceneGeometry::scaleRectOfNoExtent()
{
    // An extent of 0 or below gives a null rectangle instead of a division by zero or a mirrored
    // result.
    QCOMPARE(SceneGeometry::scaleRect(QRect(10, 10, 10, 10), 0, 100, QSize(50, 50)), QRect());
    QCOMPARE(SceneGeometry::scaleRect(QRect(10, 10, 10, 10), 100, -1, QSize(50, 50)), QRect());
    QCOMPARE(SceneGeometry::scaleRect(QRect(10, 20, 30, 40), 100, 100, QSize(50, 50)), QRect(5, 10, 15, 20));
}

// Stored coordinates are whatever a peer or an old file held.
void TstSceneGeometry::storedExtremesDoNotOverflow()
{
    const int big = std::numeric_limits<int>::max();
    // With a wall of 1 x 1, the largest int is multiplied by nearly 2000, far beyond 32 bits. A
    // wrapped product could turn negative, which the check on x catches.
    const SceneGeometry::TileRects wallRects = SceneGeometry::tileRects(
        1, wall(1, 1), {}, windows({QStringLiteral("- %1,%1,%1,%1").arg(big)}), QSize(2000, 2000));
    QCOMPARE(wallRects.windows.size(), 1);
    QVERIFY(wallRects.windows.at(0).x() > 0);
    // Output b is 1 x 1 in the second column, so the position is multiplied by 1920 and then moved
    // by another 1920. Both steps must stay clear of overflow.
    const QVector<SceneGeometry::PreviewWindow> placed = SceneGeometry::previewMatrixWindows(
        outputs({"a 1x1", "b 1x1"}), windows({QStringLiteral("b %1,%1,%1,%1").arg(big)}), 2);
    QCOMPARE(placed.size(), 1);
    QVERIFY(placed.at(0).wallRect.x() > 0);
    // The column count is capped at 4096, which keeps later products of columns and cell width
    // within an int: 4096 * 1920 is 7864320.
    QCOMPARE(SceneGeometry::previewGrid(3, big).width(), 4096);
}

// QRect and QSize belong to QtCore, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TstSceneGeometry)
#include "tst_scenegeometry.moc"
