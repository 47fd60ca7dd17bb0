/*
 * Checks the page arithmetic behind a list of places, the picture and tile helpers that go with
 * it, and the two dialog size rules in ShellGeometry. A PlacePaging has to be given its counts
 * with reset() before anything is asked of it; next() and prev() then move the current page, and
 * isShown() and listSize() answer from that state. The picture, tile and dialog size functions are
 * static and depend on their arguments alone. Most expectations sit in tables, so a new edge case
 * usually needs just another row.
 */
#include <QtTest>

#include "client/placepaging.h"
#include "client/shellgeometry.h"

class TstPlacePaging : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs a slot with its _data twin by name and runs it once for each row, so the two
    // have to be renamed together.
    void pages_data();
    void pages();
    void stepping();
    void pictures_data();
    void pictures();
    void sizes();
    void configDialogSizes_data();
    void configDialogSizes();
};

void TstPlacePaging::pages_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("pageCount");
    // The page count is the division rounded up: 7 places at 3 a page fill two pages and leave one
    // place for a third.
    QTest::newRow("7 places, 3 a page") << 7 << 3 << 3 << 3;
    QTest::newRow("6 places, 3 a page") << 6 << 3 << 3 << 2;
    // A page is never larger than the list, so 2 places under a maximum of 4 give 2 a page.
    // Without places both numbers are 0, which a rounded-up division by the page size has to allow
    // for.
    QTest::newRow("fewer places than the maximum") << 2 << 4 << 2 << 1;
    QTest::newRow("no places") << 0 << 4 << 0 << 0;
    QTest::newRow("a maximum below 1 counts as 1") << 3 << 0 << 1 << 3;
}

void TstPlacePaging::pages()
{
    QFETCH(int, places);
    QFETCH(int, maximum);
    QFETCH(int, perPage);
    QFETCH(int, pageCount);
    PlacePaging paging;
    paging.reset(places, maximum);
    QCOMPARE(paging.perPage(), perPage);
    QCOMPARE(paging.pageCount(), pageCount);
    QCOMPARE(paging.currentPage(), 0);
}

void TstPlacePaging::stepping()
{
    PlacePaging paging;
    paging.reset(7, 3);
    // Stepping past either end returns false and leaves the page where it was; there is no
    // wrapping round.
    QVERIFY(!paging.prev());
    QCOMPARE(paging.currentPage(), 0);
    QList<int> shown;
    for (int i = 0; i < 7; ++i) {
        if (paging.isShown(i))
            shown << i;
    }
    QCOMPARE(shown, QList<int>({0, 1, 2}));
    QVERIFY(paging.next());
    QVERIFY(paging.next());
    QCOMPARE(paging.currentPage(), 2);
    QVERIFY(!paging.next());
    QCOMPARE(paging.currentPage(), 2);
    shown.clear();
    for (int i = 0; i < 7; ++i) {
        if (paging.isShown(i))
            shown << i;
    }
    // The last page is cut short: page 2 starts at index 2 * 3 = 6, the last of the seven.
    QCOMPARE(shown, QList<int>({6}));
    QVERIFY(paging.prev());
    QCOMPARE(paging.currentPage(), 1);
    // A new list starts on the first page again.
    paging.reset(7, 3);
    QCOMPARE(paging.currentPage(), 0);
    // Nothing to page through without places.
    paging.reset(0, 3);
    QVERIFY(!paging.next());
    QVERIFY(!paging.prev());
    QVERIFY(!paging.isShown(0));
}

void TstPlacePaging::pictures_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("file");
    QTest::newRow("first") << 0 << "img/room_1.png";
    QTest::newRow("32nd") << 31 << "img/room_32.png";
    // The index counts from 0, the file names from 1, and the pictures repeat after 32: index 65
    // gives 65 % 32 + 1 = 2.
    QTest::newRow("33rd starts again") << 32 << "img/room_1.png";
    QTest::newRow("66th") << 65 << "img/room_2.png";
}

void TstPlacePaging::pictures()
{
    QFETCH(int, index);
    QFETCH(QString, file);
    QCOMPARE(PlacePaging::pictureFile("img", index), file);
}

void TstPlacePaging::sizes()
{
    QCOMPARE(PlacePaging::tileSize(1.0), QSize(400, 255));
    // The width is 400 * 800 / 1920 = 166.67, cut to 166. The height does not follow the same
    // proportion: that would give 106, not 123.
    QCOMPARE(PlacePaging::tileSize(800.0 / 1920), QSize(166, 123));
    PlacePaging paging;
    paging.reset(7, 3);
    // With 3 tiles a page there are 4 gaps of 20, so the list is 80 + 1200 + 3 = 1283 wide and 255
    // + 42 = 297 high.
    QCOMPARE(paging.listSize(QSize(400, 255)), QSize(20 * 4 + 3 * 400 + 3, 255 + 40 + 2));
}

void TstPlacePaging::configDialogSizes_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("fromWelcome");
    QTest::addColumn<QSize>("fromMain");
    // From the welcome screen the dialog takes 80 percent of the screen but at least 1366 x 740;
    // here 1280 x 720 would be too small. From the main window it takes 90 percent with no lower
    // bound, so on 800 x 600 it shrinks to 720 x 540 while the other one outgrows the screen.
    QTest::newRow("1600 x 900") << QSize(1600, 900) << QSize(1366, 740) << QSize(1440, 810);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1536, 864) << QSize(1728, 972);
    QTest::newRow("800 x 600") << QSize(800, 600) << QSize(1366, 740) << QSize(720, 540);
    QTest::newRow("3840 x 2160") << QSize(3840, 2160) << QSize(3072, 1728) << QSize(3456, 1944);
    QTest::newRow("odd sizes are truncated") << QSize(1999, 1099) << QSize(1599, 879) << QSize(1799, 989);
}

void TstPlacePaging::configDialogSizes()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, fromWelcome);
    QFETCH(QSize, fromMain);
    QCOMPARE(ShellGeometry::configSizeFromWelcome(screen), fromWelcome);
    QCOMPARE(ShellGeometry::configSizeFromMain(screen), fromMain);
}

QTEST_GUILESS_MAIN(TstPlacePaging)
#include "tst_placepaging.moc"
