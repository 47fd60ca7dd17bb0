/*
 * Checks which part of the wall a window is zoomed to. The target is the smallest block of grid
 * cells around the window, or the whole wall if the window already fills its cells or no such part
 * exists. One test uses the regular grid, where neighbouring cells can be joined, and the other a
 * grid of unequal cells, where a single cell has to hold the window. Both hand compute() a
 * prepared geometry and read back a state and a rectangle.
 */
#include <QtTest>

#include <cstring>

#include "walleditor/wallcanvasgeometry.h"
#include "walleditor/zoomtarget.h"

namespace {

// A 2 x 2 wall of 1920 x 1080 nodes (3840 x 2160); standard grid of 2 x 2
// cells per node (lines every 960 and 540 wall pixels) or a user grid.
WallCanvasGeometry wall(bool standard, const QVector<QRect> &cells = {})
{
    SQLiteDB::WallInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = 1;
    w.rows = 2;
    w.cols = 2;
    w.unitw = 1920;
    w.unith = 1080;
    w.ledw = 3840;
    w.ledh = 2160;
    w.grid_standard = standard ? 1 : 0;
    w.grid_mode = 1;
    w.grid_row = 2;
    w.grid_col = 2;
    WallCanvasGeometry g;
    g.setWall(w);
    if (!standard)
        g.applyGrid(0, 0, 1, 1, 3840, 2160, cells);
    g.setCanvasSize(960, 540);
    g.rebuild();
    return g;
}

} // namespace

class TstZoomTarget : public QObject
{
    Q_OBJECT
private slots:
    void standardGrid_data();
    void standardGrid();
    void userGrid_data();
    void userGrid();
};

void TstZoomTarget::standardGrid_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("state");
    QTest::addColumn<QRect>("target");
    // State 99 goes with this rectangle in the rows below, and state 1 with a smaller target.
    const QRect whole(0, 0, 3840, 2160);
    QTest::newRow("exactly one cell: the whole wall") << QRect(960, 540, 960, 540) << 99 << whole;
    QTest::newRow("inside one cell: that cell") << QRect(1000, 600, 200, 100) << 1 << QRect(960, 540, 960, 540);
    // y runs from 400 to 699 across the line at 540, so both rows are taken: height 1080. x stays
    // below 960, so one column is enough.
    QTest::newRow("across two rows: both rows") << QRect(100, 400, 300, 300) << 1 << QRect(0, 0, 960, 1080);
    // The top edge at 540 belongs to the second row, so the first row is not taken. x runs from
    // 900 to 1099 across the line at 960, which gives two columns.
    QTest::newRow("across two columns, on a top line") << QRect(900, 540, 200, 100) << 1
                                                      << QRect(0, 540, 1920, 540);
    QTest::newRow("spanning nearly all: the whole wall") << QRect(10, 10, 3820, 2140) << 99 << whole;
    QTest::newRow("exactly several cells: the whole wall") << QRect(0, 0, 1920, 1080) << 99 << whole;
}

void TstZoomTarget::standardGrid()
{
    QFETCH(QRect, rect);
    QFETCH(int, state);
    QFETCH(QRect, target);
    const WallCanvasGeometry g = wall(true);
    // Two nodes of two cells each make four rows, and so five lines with both borders.
    QCOMPARE(g.gridRowLines().size(), 5);
    // -1 is neither of the expected states, so a state that was not written shows up.
    int gotState = -1;
    QRect got;
    ZoomTarget::compute(g, rect, &gotState, &got);
    QCOMPARE(gotState, state);
    QCOMPARE(got, target);
}

void TstZoomTarget::userGrid_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("state");
    QTest::addColumn<QRect>("target");
    const QRect whole(0, 0, 3840, 2160);
    QTest::newRow("inside the first cell: that cell") << QRect(100, 100, 200, 200) << 1 << QRect(0, 0, 2560, 2160);
    // The window shares three edges with the cell and still counts as inside; only an equal
    // rectangle goes to the whole wall.
    QTest::newRow("on its edges, inclusive") << QRect(0, 0, 2560, 1000) << 1 << QRect(0, 0, 2560, 2160);
    QTest::newRow("equal to a cell: the whole wall") << QRect(2560, 0, 1280, 1080) << 99 << whole;
    // x runs from 2500 to 2699 across the border at 2560. Cells of a user grid are not joined, so
    // none holds the window.
    QTest::newRow("in no cell: the whole wall") << QRect(2500, 100, 200, 200) << 99 << whole;
}

void TstZoomTarget::userGrid()
{
    QFETCH(QRect, rect);
    QFETCH(int, state);
    QFETCH(QRect, target);
    // One cell fills the left part over the full height, and two are stacked to the right of it.
    const WallCanvasGeometry g = wall(false, {QRect(0, 0, 2560, 2160), QRect(2560, 0, 1280, 1080),
                                              QRect(2560, 1080, 1280, 1080)});
    QCOMPARE(g.gridCellRects().size(), 3);
    int gotState = -1;
    QRect got;
    ZoomTarget::compute(g, rect, &gotState, &got);
    QCOMPARE(gotState, state);
    QCOMPARE(got, target);
}

QTEST_GUILESS_MAIN(TstZoomTarget)
#include "tst_zoomtarget.moc"
