/*
 * Checks the arithmetic that places notification windows and shortens their text, using plain
 * numbers and no window. A corner and its margins first give an anchor point; the anchor, the
 * window size and the spacing then give the position of each numbered slot. The body text is cut
 * by an estimate of how many characters the label can take.
 */
#include <QtTest>

#include "app/notifylayout.h"

class TstNotifyLayout : public QObject
{
    Q_OBJECT
private slots:
    void cornerPoint_data();
    void cornerPoint();
    void slotPositions_data();
    void slotPositions();
    void elide_data();
    void elide();
};

void TstNotifyLayout::cornerPoint_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QPoint>("expected");
    // Area (100, 50) to (899, 649): right and bottom are the last pixels.
    QTest::newRow("top-left") << 0 << true << QPoint(110, 60);
    // QRect::right() is 100 + 800 - 1 = 899, so a margin of 10 gives 889; in the bottom rows 50 +
    // 600 - 1 - 10 gives 639.
    QTest::newRow("top-right") << 1 << true << QPoint(889, 60);
    QTest::newRow("bottom-left") << 2 << true << QPoint(110, 639);
    QTest::newRow("bottom-right") << 3 << true << QPoint(889, 639);
    // The function reports false and leaves the caller's point alone, which is why the test starts
    // it at (-1, -1).
    QTest::newRow("unknown corner keeps the point") << 7 << false << QPoint(-1, -1);
}

void TstNotifyLayout::cornerPoint()
{
    QFETCH(int, corner);
    QFETCH(bool, known);
    QFETCH(QPoint, expected);
    QPoint point(-1, -1);
    QCOMPARE(NotifyLayout::cornerPoint(corner, QRect(100, 50, 800, 600), 10, 10, &point), known);
    QCOMPARE(point, expected);
}

void TstNotifyLayout::slotPositions_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPoint>("slot1");
    QTest::addColumn<QPoint>("slot2");
    // 320 x 80 windows, spacing 10, screen area from (0, 0) with right edge 1919.
    QTest::newRow("top-right, margins 10") << 1 << QPoint(1909, 10) << QPoint(1919 - 330, 0)
                                           << QPoint(1919 - 330, 90);
    // In the top corners slot 1 sits one spacing above the anchor, 10 - 10 = 0, and slot 2 follows
    // one window and one spacing lower, at 0 + 80 + 10 = 90.
    QTest::newRow("top-left, margins 10") << 0 << QPoint(10, 10) << QPoint(10, 0) << QPoint(10, 90);
    QTest::newRow("bottom-left: lower edge on the anchor")
        << 2 << QPoint(10, 1069) << QPoint(10, 1069 - 80) << QPoint(10, 1069 - 170);
    // Right corners subtract the window width from the anchor, 1909 - 320 = 1589. Bottom corners
    // stack upwards: 1069 - 80 = 989, then 90 less for slot 2, 899.
    QTest::newRow("bottom-right: lower edge on the anchor")
        << 3 << QPoint(1909, 1069) << QPoint(1909 - 320, 989) << QPoint(1909 - 320, 899);
    QTest::newRow("unknown corner stacks like bottom-right")
        << 9 << QPoint(1909, 1069) << QPoint(1909 - 320, 989) << QPoint(1909 - 320, 899);
}

void TstNotifyLayout::slotPositions()
{
    QFETCH(int, corner);
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, slot1);
    QFETCH(QPoint, slot2);
    QCOMPARE(NotifyLayout::slotPosition(corner, anchor, QSize(320, 80), 10, 1), slot1);
    QCOMPARE(NotifyLayout::slotPosition(corner, anchor, QSize(320, 80), 10, 2), slot2);
}

void TstNotifyLayout::elide_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("labelW");
    QTest::addColumn<int>("labelH");
    QTest::addColumn<int>("textW");
    QTest::addColumn<int>("textH");
    QTest::addColumn<QString>("shown");
    // 10 characters 100 px wide: 10 px each; a 50 x 40 label with 20 px lines
    // takes 5 * 2 = 10 characters.
    QTest::newRow("fits: fewer characters than the capacity") << "abcdefghi" << 50 << 40 << 90 << 20 << "abcdefghi";
    // Text is shown whole only while it is shorter than the capacity. Ten characters against a
    // capacity of 10 are cut to nine plus the ellipsis.
    QTest::newRow("exactly the capacity is cut") << "abcdefghij" << 50 << 40 << 100 << 20
                                                 << QString("abcdefghi…");
    QTest::newRow("long body keeps capacity less one")
        << QString(40, 'x') << 50 << 40 << 400 << 20 << QString(9, 'x') + QString("…");
    QTest::newRow("empty body") << "" << 50 << 40 << 0 << 20 << "";
    // Zero-width characters measure 0 px, so there is no character width to divide by and the text
    // is left as it is.
    QTest::newRow("unmeasurable text shown whole") << "\u200b\u200b" << 50 << 40 << 0 << 20 << "\u200b\u200b";
    // Only whole lines count: 10 / 20 is 0 lines, hence capacity 0, and nothing but the ellipsis
    // is left.
    QTest::newRow("label lower than a line") << "abcdef" << 50 << 10 << 60 << 20 << QString("…");
    QTest::newRow("no label yet") << "abcdef" << 0 << 0 << 60 << 20 << QString("…");
}

void TstNotifyLayout::elide()
{
    QFETCH(QString, body);
    QFETCH(int, labelW);
    QFETCH(int, labelH);
    QFETCH(int, textW);
    QFETCH(int, textH);
    QFETCH(QString, shown);
    QCOMPARE(NotifyLayout::elideBody(body, labelW, labelH, textW, textH), shown);
}

QTEST_GUILESS_MAIN(TstNotifyLayout)
#include "tst_notifylayout.moc"
