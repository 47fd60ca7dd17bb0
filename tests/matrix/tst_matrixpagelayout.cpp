/*
 * Tests how outputs are split into pages of rows x cols and how window rectangles are scaled
 * between two sizes. Pages and outputs count from 0.
 */
#include <QtTest>

#include "matrix/matrixpagelayout.h"

class TstMatrixPageLayout : public QObject
{
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void scaling();
};

void TstMatrixPageLayout::pages_data()
{
    QTest::addColumn<int>("outputs");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("pageOfFour");
    // Four per page: outputs 0 to 3 are on page 0, output 4 on page 1.
    QTest::newRow("2x2, 5 outputs") << 5 << 2 << 2 << 1 << 1;
    QTest::newRow("2x2, 4 outputs: one page") << 4 << 2 << 2 << 0 << 1;
    QTest::newRow("no outputs") << 0 << 2 << 2 << 0 << 1;
    QTest::newRow("1x3, 6 outputs") << 6 << 1 << 3 << 1 << 1;
    QTest::newRow("stored 0 rows counts as 1") << 5 << 0 << 2 << 2 << 2;
    // One output per page. Output 4 gives page 4 although the last page is 2, so pageOf() does not
    // limit its result.
    QTest::newRow("stored 0 x 0 counts as 1 x 1") << 3 << 0 << 0 << 2 << 4;
    QTest::newRow("negative columns") << 3 << 1 << -2 << 2 << 4;
}

void TstMatrixPageLayout::pages()
{
    QFETCH(int, outputs);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, last);
    QFETCH(int, pageOfFour);
    QCOMPARE(MatrixPageLayout::lastPage(outputs, rows, cols), last);
    QCOMPARE(MatrixPageLayout::pageOf(4, rows, cols), pageOfFour);
    // The first output of a page must not come after the output that led to the page.
    QCOMPARE(MatrixPageLayout::firstOutput(pageOfFour, rows, cols) <= 4, true);
}

void TstMatrixPageLayout::scaling()
{
    // A reference size of 0 is 1920 x 1080.
    QCOMPARE(MatrixPageLayout::scaled({QRect(0, 0, 960, 540)}, 3840, 2160, 0, 0), QVector<QRect>{QRect(0, 0, 1920, 1080)});
    QCOMPARE(MatrixPageLayout::scaled({QRect(0, 0, 3840, 2160), QRect(1920, 1080, 1920, 1080)}, 1920, 1080, 3840, 2160),
             (QVector<QRect>{QRect(0, 0, 1920, 1080), QRect(960, 540, 960, 540)}));
    // Truncated towards zero on each axis.
    QCOMPARE(MatrixPageLayout::scaled({QRect(1, 1, 3, 3)}, 1280, 720, 1920, 1080), QVector<QRect>{QRect(0, 0, 2, 2)});
    // The factor is 2/3, so 1 becomes 0 and 3 becomes 2 above, and -3 becomes -2 here.
    QCOMPARE(MatrixPageLayout::scaled({QRect(-3, 0, 3, 3)}, 1280, 720, 1920, 1080).first().x(), -2);
}

QTEST_GUILESS_MAIN(TstMatrixPageLayout)
#include "tst_matrixpagelayout.moc"
