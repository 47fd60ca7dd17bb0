/*
 * Checks the page arithmetic behind the preview list without any widget. Sources are indexes from
 * 0, items are positions on the current page, and the selection is held as a source index so that
 * it survives paging.
 */
#include <QtTest>

#include "scenes/prelayoutpreviewpager.h"

class TstPreLayoutPreviewPager : public QObject
{
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void selectionFollowsTheSource();
};

void TstPreLayoutPreviewPager::pages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QList<int>>("itemsPerPage");
    QTest::newRow("10 at 4") << 10 << 4 << 3 << QList<int>{4, 4, 2};
    QTest::newRow("8 at 4") << 8 << 4 << 2 << QList<int>{4, 4};
    QTest::newRow("3 at 4") << 3 << 4 << 1 << QList<int>{3};
    // An empty list still has one page, holding no items.
    QTest::newRow("none") << 0 << 4 << 1 << QList<int>{0};
    // A page size of 0 counts as 1, so two sources make two pages.
    QTest::newRow("no page size") << 2 << 0 << 2 << QList<int>{1, 1};
}

void TstPreLayoutPreviewPager::pages()
{
    QFETCH(int, count);
    QFETCH(int, perPage);
    QFETCH(int, pageCount);
    QFETCH(QList<int>, itemsPerPage);
    PreLayoutPreviewPager pager;
    pager.setSources(count, perPage);
    QCOMPARE(pager.pageCount(), pageCount);
    QVERIFY(!pager.previous());
    QList<int> seen{pager.itemsOnPage()};
    while (pager.next())
        seen << pager.itemsOnPage();
    QCOMPARE(seen, itemsPerPage);
    QCOMPARE(pager.page(), pageCount - 1);
    QVERIFY(!pager.next());
    QCOMPARE(pager.page(), pageCount - 1);
    // Steps back until previous() reports false at page 0.
    while (pager.previous()) {
    }
    QCOMPARE(pager.page(), 0);
    QCOMPARE(pager.itemsOnPage(), itemsPerPage.first());
}

void TstPreLayoutPreviewPager::selectionFollowsTheSource()
{
    PreLayoutPreviewPager pager;
    pager.setSources(10, 4);
    QCOMPARE(pager.selected(), -1);
    QVERIFY(!pager.isSelected(0));
    QVERIFY(pager.next());
    pager.select(1);
    // Item 1 of page 1 is source 1 * 4 + 1 = 5.
    QCOMPARE(pager.selected(), 5);
    QVERIFY(pager.isSelected(1));
    QVERIFY(pager.next());
    QCOMPARE(pager.sourceAt(1), 9);
    // The last page holds sources 8 and 9, so item 2 has none.
    QCOMPARE(pager.sourceAt(2), -1);
    QVERIFY(!pager.isSelected(1));
    pager.select(3); // an item without a source
    QCOMPARE(pager.selected(), 5);
    QVERIFY(pager.previous());
    QVERIFY(pager.isSelected(1));
    pager.setSources(3, 4);
    // With three sources index 5 no longer exists.
    QCOMPARE(pager.selected(), -1);
}

QTEST_GUILESS_MAIN(TstPreLayoutPreviewPager)
#include "tst_prelayoutpreviewpager.moc"
