/*
 * Drives a GridLayoutEditor through dividing, merging, selecting and marking, and checks the cells
 * and marks that result. Two coordinate systems meet here: cells, marks and merge drags are in the
 * grid's own units (3840 x 2160 at the start), while the selection is in view pixels and is scaled
 * by the size given to setViewSize(). Tests that select a cell therefore set the view size first.
 */
#include <QtTest>

#include "app/utf8text.h"
#include "walleditor/gridlayouteditor.h"

namespace {

MarkInfo markAt(int left, int top, const char *text)
{
    MarkInfo m;
    m.left = left;
    m.top = top;
    copyUtf8Field(m.text, QByteArray(text));
    return m;
}

// A copy, so that a test can hold the cells from before a change; comparing the lists checks the
// order of the cells too.
QList<QRect> cellsOf(const GridLayoutEditor &e)
{
    return QList<QRect>(e.cells().begin(), e.cells().end());
}

} // namespace

class TstGridLayoutEditor : public QObject
{
    Q_OBJECT
private slots:
    void overlap_data();
    void overlap();
    void startsAsTwoByTwo();
    void equalDivisionOfRowsAndColumns();
    void mergeTakesTheBoundingBox_data();
    void mergeTakesTheBoundingBox();
    void resizeKeepsMergedCells();
    void pickedCellAndItsMark();
    void removeMarksOnlyInThePickedCell();
};

void TstGridLayoutEditor::overlap_data()
{
    QTest::addColumn<QRect>("a");
    QTest::addColumn<QRect>("b");
    QTest::addColumn<bool>("overlaps");
    QTest::newRow("inside") << QRect(0, 0, 100, 100) << QRect(10, 10, 5, 5) << true;
    // A QRect of width 100 at 0 covers pixels 0 to 99, so one starting at 100 shares none with it.
    QTest::newRow("touching right edge") << QRect(0, 0, 100, 100) << QRect(100, 0, 50, 50) << false;
    QTest::newRow("touching bottom edge") << QRect(0, 0, 100, 100) << QRect(0, 100, 50, 50) << false;
    // Pixel (99, 99) is the single one both rectangles hold.
    QTest::newRow("one pixel in") << QRect(0, 0, 100, 100) << QRect(99, 99, 50, 50) << true;
    QTest::newRow("apart") << QRect(0, 0, 10, 10) << QRect(20, 20, 10, 10) << false;
}

void TstGridLayoutEditor::overlap()
{
    QFETCH(QRect, a);
    QFETCH(QRect, b);
    QFETCH(bool, overlaps);
    QCOMPARE(GridLayoutEditor::overlaps(a, b), overlaps);
    // The answer must not depend on which rectangle comes first.
    QCOMPARE(GridLayoutEditor::overlaps(b, a), overlaps);
}

void TstGridLayoutEditor::startsAsTwoByTwo()
{
    GridLayoutEditor e;
    QCOMPARE(e.grid().grid_standard, 1);
    QCOMPARE(e.grid().grid_row, 2);
    QCOMPARE(e.grid().grid_col, 2);
    QCOMPARE(e.grid().grid_tw, 3840);
    QCOMPARE(e.grid().grid_th, 2160);
    QVERIFY(!e.hasSelection());
    // A tenth of the grid in each direction; the cells below stay in grid units all the same.
    e.setViewSize(QSize(384, 216));
    QCOMPARE(cellsOf(e), (QList<QRect>{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {0, 1080, 1920, 1080},
                                       {1920, 1080, 1920, 1080}}));
}

void TstGridLayoutEditor::equalDivisionOfRowsAndColumns()
{
    GridLayoutEditor e;
    e.addMark(markAt(5, 5, "kept"));
    // Set up for the checks after the division: the mark must survive it, the selection must not.
    e.setSelection(QRect(1, 1, 1, 1));
    // The manager's rows x columns: rows x 1920 by columns x 1080.
    e.setRowCol(3, 2, 3 * 1920, 2 * 1080);
    QCOMPARE(e.grid().grid_tw, 5760);
    QCOMPARE(e.grid().grid_th, 2160);
    QCOMPARE(e.grid().grid_row, 3);
    QCOMPARE(e.grid().grid_col, 2);
    QCOMPARE(int(e.cells().size()), 6);
    for (const QRect &c : e.cells())
        QCOMPARE(c.size(), QSize(2880, 720));
    // Each cell is 5760 / 2 = 2880 wide and 2160 / 3 = 720 high; the last, in row 2 and column 1,
    // starts at 1 x 2880, 2 x 720.
    QCOMPARE(e.cells().back(), QRect(2880, 1440, 2880, 720));
    QVERIFY(!e.hasSelection());
    QCOMPARE(int(e.marks().size()), 1);

    // A total size of zero or less falls back to 3840 x 2160.
    e.setRowCol(1, 1, 0, -5);
    QCOMPARE(e.grid().grid_tw, 3840);
    QCOMPARE(e.grid().grid_th, 2160);
}

void TstGridLayoutEditor::mergeTakesTheBoundingBox_data()
{
    QTest::addColumn<QRect>("drag");
    QTest::addColumn<QList<QRect>>("cells");
    // The drag covers x 1000 to 2499 and so touches both upper cells. They leave the list, and
    // their bounding box is added at its end.
    QTest::newRow("two cells of the top row")
        << QRect(1000, 500, 1500, 10)
        << QList<QRect>{{0, 1080, 1920, 1080}, {1920, 1080, 1920, 1080}, {0, 0, 3840, 1080}};
    // The one cell touched is taken out and added again, so its place in the list changes though
    // its size does not.
    QTest::newRow("inside one cell")
        << QRect(100, 100, 50, 50)
        << QList<QRect>{{1920, 0, 1920, 1080}, {0, 1080, 1920, 1080}, {1920, 1080, 1920, 1080}, {0, 0, 1920, 1080}};
    // The drag crosses both inner borders, x 1920 and y 1080, and so touches all four cells.
    QTest::newRow("all four") << QRect(1900, 1000, 100, 100) << QList<QRect>{{0, 0, 3840, 2160}};
}

void TstGridLayoutEditor::mergeTakesTheBoundingBox()
{
    QFETCH(QRect, drag);
    QFETCH(QList<QRect>, cells);
    GridLayoutEditor e;
    e.setRowCol(2, 2, 3840, 2160);
    QVERIFY(e.merge(drag));
    QCOMPARE(cellsOf(e), cells);
    // Even a drag inside one cell makes the layout custom.
    QCOMPARE(e.grid().grid_standard, 0);
}

void TstGridLayoutEditor::resizeKeepsMergedCells()
{
    GridLayoutEditor e;
    e.setRowCol(2, 2, 3840, 2160);
    e.setViewSize(QSize(400, 300));
    QVERIFY(e.merge(QRect(1000, 500, 1500, 10)));
    const QList<QRect> merged = cellsOf(e);
    QCOMPARE(merged.size(), 3);
    e.setViewSize(QSize(800, 600));
    QCOMPARE(cellsOf(e), merged);
    // The scale is 800 / 3840 across and 600 / 2160 down, so a height of 1080 becomes 300.
    QCOMPARE(e.toView(QRect(0, 0, 3840, 1080)), QRect(0, 0, 800, 300));
    // No view size: the old one stays, nothing divides by zero.
    e.setViewSize(QSize(0, 0));
    QCOMPARE(e.viewSize(), QSize(800, 600));
    // The drag lies beyond the 3840 x 2160 grid and touches no cell, so there is nothing to merge.
    QVERIFY(!e.merge(QRect(5000, 5000, 10, 10)));
}

void TstGridLayoutEditor::pickedCellAndItsMark()
{
    GridLayoutEditor e;
    e.setViewSize(QSize(384, 216));
    QRect cell;
    QVERIFY(!e.getSelectedCell(&cell));
    // One view pixel is ten grid units here: (200, 20) becomes (2000, 200), right of the border at
    // 1920.
    e.setSelection(QRect(200, 20, 1, 1)); // top-right cell
    QVERIFY(e.getSelectedCell(&cell));
    QCOMPARE(cell, QRect(1920, 0, 1920, 1080));
    MarkInfo found;
    QVERIFY(!e.getMarkInSelectedCell(&found));
    e.addMark(markAt(1000, 10, "left cell"));
    // The cell spans x 1920 to 3839. Its left and top edges count as inside, its last column does
    // not, so "corner" is found although this mark was added before it.
    e.addMark(markAt(3839, 10, "right edge is outside"));
    e.addMark(markAt(1920, 0, "corner"));
    QVERIFY(e.getMarkInSelectedCell(&found));
    QCOMPARE(fieldText(found.text), QStringLiteral("corner"));
}

void TstGridLayoutEditor::removeMarksOnlyInThePickedCell()
{
    GridLayoutEditor e;
    e.setViewSize(QSize(384, 216));
    e.addMark(markAt(1920, 0, "a"));
    e.addMark(markAt(10, 10, "b"));
    e.addMark(markAt(2000, 500, "c"));
    // With no cell picked nothing is removed, and the result is false.
    QVERIFY(!e.removeMarksInSelectedCell());
    e.setSelection(QRect(200, 20, 1, 1));
    QVERIFY(e.removeMarksInSelectedCell());
    QCOMPARE(int(e.marks().size()), 1);
    QCOMPARE(fieldText(e.marks().front().text), QStringLiteral("b"));
    // The cell is still picked but holds no more marks: true means that something was removed.
    QVERIFY(!e.removeMarksInSelectedCell());
}

QTEST_GUILESS_MAIN(TstGridLayoutEditor)
#include "tst_gridlayouteditor.moc"
