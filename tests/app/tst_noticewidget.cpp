/*
 * Checks how tall a notice box gets for its text, and how it appears, fades and hides. The height
 * calculation is a static function fed from a data table. The box itself runs twice: once with its
 * ticks called by hand, once on its own timer, and the tick count passed to showNotice decides how
 * long it stays.
 */
#include <QtTest>

#include "app/noticewidget.h"

class TstNoticeWidget : public QObject
{
    Q_OBJECT
private slots:
    void heightFor_data();
    void heightFor();
    void showsCentredAndFades();
    void withoutParent();
};

void TstNoticeWidget::heightFor_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<int>("expected");
    // Line height 20, extra height 20.
    QTest::newRow("short text: one line plus the extra height") << 400.0 << 100 << QList<int>{100} << 40;
    // The text needs 2000 * 20 / 400 = 100 px when wrapped; 10 px and the extra 20 px bring the
    // box to 130.
    QTest::newRow("long text wraps") << 400.0 << 2000 << QList<int>{2000} << 2000 * 20 / 400 + 10 + 20;
    QTest::newRow("two lines, one too wide") << 400.0 << 1800 << QList<int>{1200, 600} << 1800 * 20 / 400 + 10 + 40;
    // A width of 0 must not reach the division by the width; the result is the plain one-line
    // height.
    QTest::newRow("no width") << 0.0 << 500 << QList<int>{500} << 40;
}

void TstNoticeWidget::heightFor()
{
    QFETCH(double, width);
    QFETCH(int, textWidth);
    QFETCH(QList<int>, lines);
    QFETCH(int, expected);
    QCOMPARE(NoticeWidget::heightFor(width, textWidth, 20, 20, lines), expected);
}

void TstNoticeWidget::showsCentredAndFades()
{
    QWidget page;
    page.resize(500, 300);
    page.show();
    NoticeWidget notice(&page);
    QVERIFY(notice.isHidden());
    notice.setTickInterval(1000000); // ticks driven by hand below
    notice.showNotice("保存成功", 25);
    QVERIFY(notice.isVisible());
    QVERIFY(notice.isRunning());
    QCOMPARE(notice.width(), 400);
    notice.OnTimerTimeout();
    QCOMPARE(notice.pos(), QPoint(50, (300 - notice.height()) / 2));
    QCOMPARE(notice.alpha(), 255);
    for (int i = 0; i < 4; ++i)
        notice.OnTimerTimeout();
    // Twenty ticks remain: the fade begins.
    QCOMPARE(notice.remainingTicks(), 20);
    QCOMPARE(notice.alpha(), 255 - 13);
    QVERIFY(notice.styleSheet().contains("rgba(80, 80, 80, 242)"));
    while (notice.remainingTicks() > 1)
        notice.OnTimerTimeout();
    // At 13 per tick the twenty fading ticks would take 260 off 255, so the opacity has to stop at
    // 0 instead of going negative.
    QCOMPARE(notice.alpha(), 0);
    QVERIFY(notice.isVisible());
    notice.OnTimerTimeout();
    QVERIFY(notice.isHidden());
    QVERIFY(!notice.isRunning());
}

void TstNoticeWidget::withoutParent()
{
    NoticeWidget notice;
    notice.setTickInterval(1);
    notice.showNotice("x", 3);
    // QTRY_VERIFY keeps the event loop running, which the timer needs to deliver its three ticks.
    QTRY_VERIFY(!notice.isRunning());
    QVERIFY(notice.isHidden());
}

QTEST_MAIN(TstNoticeWidget)
#include "tst_noticewidget.moc"
