/*
 * Checks the arithmetic that maps between an output's pixels and a view widget, and that cuts an
 * output into cells and grid lines. Each test gives a fresh geometry object an output size and a
 * view size first, since the mapping needs both. Expected values are literal numbers, so a change
 * in rounding shows up as a failure.
 */
#include <QtTest>

#include "matrix/matrixscreengeometry.h"

class TstMatrixScreenGeometry : public QObject
{
    Q_OBJECT
private slots:
    void mapping();
    void cells_data();
    void cells();
    void gridLines();
    void noSize();
};

void TstMatrixScreenGeometry::mapping()
{
    MatrixScreenGeometry g;
    g.setOutputSize(1920, 1080);
    g.setViewSize(480, 270);
    QCOMPARE(g.outputToWidget(QRect(960, 540, 960, 540)), QRect(240, 135, 240, 135));
    QCOMPARE(g.widgetToOutput(100, 50), QPoint(400, 200));
    // Truncated, x and y apart.
    g.setViewSize(1000, 333);
    // 1919 * 1000 / 1920 is 999.48 and 1079 * 333 / 1080 is 332.69, both cut down; the origin's
    // 0.52 and 0.31 become 0.
    QCOMPARE(g.outputToWidget(QRect(1, 1, 1919, 1079)), QRect(0, 0, 999, 332));
    // The border is outside.
    const QRect r(0, 0, 960, 540);
    QVERIFY(!MatrixScreenGeometry::pointInRect(QPoint(0, 10), r));
    QVERIFY(!MatrixScreenGeometry::pointInRect(QPoint(959, 10), r));
    QVERIFY(MatrixScreenGeometry::pointInRect(QPoint(958, 538), r));
    // 960 + 960 ends exactly on 1920 and still fits; 962 would end at 1922.
    QVERIFY(g.cellInsideOutput(QRect(960, 540, 960, 540)));
    QVERIFY(!g.cellInsideOutput(QRect(962, 540, 960, 540)));
    QVERIFY(!g.cellInsideOutput(QRect(-2, 0, 960, 540)));
}

void TstMatrixScreenGeometry::cells_data()
{
    QTest::addColumn<QSize>("output");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QVector<QRect>>("custom");
    QTest::addColumn<QVector<QRect>>("cells");
    // The edges are multiples of 455 (1366 / 3, cut) taken down to an even number: 454, 910, 1364.
    // So the middle cell is two wider and the last two pixels stay uncovered.
    QTest::newRow("1366 x 768 in 1 x 3") << QSize(1366, 768) << 1 << 1 << 3 << QVector<QRect>()
                                         << QVector<QRect>{QRect(0, 0, 454, 768), QRect(454, 0, 456, 768),
                                                           QRect(910, 0, 454, 768)};
    QTest::newRow("2 x 2") << QSize(1920, 1080) << 1 << 2 << 2 << QVector<QRect>()
                           << QVector<QRect>{QRect(0, 0, 960, 540), QRect(960, 0, 960, 540), QRect(0, 540, 960, 540),
                                             QRect(960, 540, 960, 540)};
    QTest::newRow("no rows or columns: one cell") << QSize(1920, 1080) << 1 << 0 << 0 << QVector<QRect>()
                                                  << QVector<QRect>{QRect(0, 0, 1920, 1080)};
    // The first rectangle is kept with each value lowered to even; the others have a negative x,
    // no width or a negative height.
    QTest::newRow("custom cells on the step, bad ones skipped")
        << QSize(1920, 1080) << 0 << 0 << 0
        << QVector<QRect>{QRect(3, 5, 101, 99), QRect(-1, 0, 100, 100), QRect(0, 0, 0, 100), QRect(10, 10, 50, -4)}
        << QVector<QRect>{QRect(2, 4, 100, 98)};
}

void TstMatrixScreenGeometry::cells()
{
    QFETCH(QSize, output);
    QFETCH(int, standard);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QVector<QRect>, custom);
    QFETCH(QVector<QRect>, cells);
    MatrixScreenGeometry g;
    g.setOutputSize(output.width(), output.height());
    g.setViewSize(480, 270);
    QCOMPARE(g.buildCells(standard, rows, cols, custom, MatrixScreenGeometry::kDefaultStep), cells);
}

void TstMatrixScreenGeometry::gridLines()
{
    MatrixScreenGeometry g;
    g.setOutputSize(1920, 1080);
    g.setViewSize(480, 270);
    const QVector<QRect> cells = g.buildCells(1, 2, 2, {}, 2);
    const QVector<QLine> lines = g.buildGridLines(cells);
    // Two lines per cell, bottom then right. The first cell is 240 x 135 in the view, so its last
    // row is 134 and its last column 239.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.first(), QLine(0, 134, 239, 134));
    QCOMPARE(lines.at(1), QLine(239, 0, 239, 134));
    // A cell listed twice adds nothing.
    QCOMPARE(g.buildGridLines(cells + cells), lines);
    QRect cell;
    QVERIFY(MatrixScreenGeometry::cellAt(cells, QPoint(1000, 600), &cell));
    QCOMPARE(cell, QRect(960, 540, 960, 540));
    // x = 960 is the last cell's left border and lies past its neighbour's last column, 959, so no
    // cell has it.
    QVERIFY(!MatrixScreenGeometry::cellAt(cells, QPoint(960, 600), &cell));
}

void TstMatrixScreenGeometry::noSize()
{
    MatrixScreenGeometry g;
    g.setOutputSize(0, 0);
    g.setViewSize(480, 270);
    QVERIFY(!g.isMappable());
    QCOMPARE(g.outputToWidget(QRect(0, 0, 100, 100)), QRect());
    QCOMPARE(g.widgetToOutput(10, 10), QPoint());
    QVERIFY(g.buildCells(1, 2, 2, {}, 2).isEmpty());
    g.setOutputSize(1920, 1080);
    // Without a view width there is nothing to divide by, so a null point is expected.
    g.setViewSize(0, 270);
    QCOMPARE(g.widgetToOutput(10, 10), QPoint());
}

QTEST_MAIN(TstMatrixScreenGeometry)
#include "tst_matrixscreengeometry.moc"
