#include <QtTest>

#include "panel/elements/previewpager.h"

// The sizes of the source preview list for a frame, and which sources its
// rows show while paging and searching.
class TstPreviewPager : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void keyFallbacks_data();
    void keyFallbacks();
    void paging_data();
    void paging();
    void searchKeepsEveryRow();
};

void TstPreviewPager::sizes_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("n");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<QSize>("list");
    QTest::newRow("column") << true << 200 << 600 << 30 << 5 << QSize(190, 103) << QSize(190, 522);
    QTest::newRow("row") << false << 1000 << 160 << 30 << 5 << QSize(183, 150) << QSize(922, 150);
    QTest::newRow("row, thin buttons, 3 tiles") << false << 600 << 100 << 10 << 3 << QSize(186, 90) << QSize(562, 90);
    QTest::newRow("no tiles per page") << true << 200 << 600 << 30 << 0 << QSize(190, 0) << QSize(190, 522);
}

void TstPreviewPager::sizes()
{
    QFETCH(bool, vertical);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, turn);
    QFETCH(int, n);
    QFETCH(QSize, tile);
    QFETCH(QSize, list);
    const PreviewPager::Sizes s = PreviewPager::computeSizes(vertical, w, h, turn, n);
    QCOMPARE(QSize(s.tileWidth, s.tileHeight), tile);
    QCOMPARE(QSize(s.listWidth, s.listHeight), list);
}

void TstPreviewPager::keyFallbacks_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("turn");
    QTest::newRow("zero") << 0 << 5 << 30;
    QTest::newRow("negative") << -3 << 5 << -3;
    QTest::newRow("set") << 7 << 7 << 7;
}

void TstPreviewPager::keyFallbacks()
{
    QFETCH(int, value);
    QFETCH(int, tiles);
    QFETCH(int, turn);
    QCOMPARE(PreviewPager::tilesPerPageFromKey(value), tiles);
    QCOMPARE(PreviewPager::pageTurnSizeFromKey(value), turn);
    QCOMPARE(PreviewPager(value).rowCount(), tiles);
}

// A walk of next (+) and previous (-) clicks; after each, the visible rows,
// the first row's source, and the two buttons' painting ("pn": both, "-n":
// next only, "p-": previous only, "--": neither).
void TstPreviewPager::paging_data()
{
    QTest::addColumn<int>("sources");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QList<int>>("visible");
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("pages");
    QTest::newRow("none: clicks change nothing")
        << 0 << "+-" << QList<int>{0, 0, 0} << QList<int>{-1, -1, -1} << QStringList{"--", "--", "--"} << 0;
    QTest::newRow("exactly one page") << 5 << "+" << QList<int>{5, 5} << QList<int>{0, 0} << QStringList{"--", "--"}
                                      << 1;
    QTest::newRow("six: second page one row, back five")
        << 6 << "++-" << QList<int>{5, 1, 1, 5} << QList<int>{0, 5, 5, 0} << QStringList{"-n", "p-", "p-", "-n"} << 2;
    QTest::newRow("three pages") << 12 << "++--" << QList<int>{5, 5, 2, 5, 5} << QList<int>{0, 5, 10, 5, 0}
                                 << QStringList{"-n", "pn", "p-", "pn", "-n"} << 3;
}

static QString buttonsOf(const PreviewPager &p)
{
    return QString(p.prevPainted() ? "p" : "-") + (p.nextPainted() ? "n" : "-");
}

void TstPreviewPager::paging()
{
    QFETCH(int, sources);
    QFETCH(QString, clicks);
    QFETCH(QList<int>, visible);
    QFETCH(QList<int>, first);
    QFETCH(QStringList, buttons);
    QFETCH(int, pages);
    PreviewPager p(5);
    p.reset(sources);
    QCOMPARE(p.pageCount(), pages);
    for (int step = 0; step <= clicks.size(); ++step) {
        if (step > 0)
            clicks.at(step - 1) == '+' ? p.next() : p.prev();
        QCOMPARE(p.rowCount(), 5);
        QCOMPARE(p.visibleRows(), visible.at(step));
        QCOMPARE(p.sourceIndexOfRow(0), first.at(step));
        QCOMPARE(buttonsOf(p), buttons.at(step));
        for (int row = 0; row < p.rowCount(); ++row)
            QCOMPARE(p.isRowVisible(row), row < visible.at(step));
        QCOMPARE(p.sourceIndexOfRow(visible.at(step)), -1);
    }
}

// Rows stay at the tiles per page whatever the first fill found: a fill of
// two then a search finding four shows four; a search finding nothing hides
// all with no pages; the empty search shows the first page again.
void TstPreviewPager::searchKeepsEveryRow()
{
    PreviewPager p(5);
    p.reset(2);
    QCOMPARE(p.visibleRows(), 2);
    p.reset(4);
    QCOMPARE(p.visibleRows(), 4);
    QCOMPARE(p.sourceIndexOfRow(3), 3);
    p.reset(7);
    QVERIFY(p.next());
    p.reset(0);
    QCOMPARE(p.pageCount(), 0);
    QCOMPARE(p.currentPage(), 0);
    QCOMPARE(p.visibleRows(), 0);
    QCOMPARE(buttonsOf(p), QString("--"));
    QVERIFY(!p.next());
    p.reset(7);
    QCOMPARE(p.visibleRows(), 5);
    QCOMPARE(buttonsOf(p), QString("-n"));
}

QTEST_GUILESS_MAIN(TstPreviewPager)
#include "tst_previewpager.moc"
