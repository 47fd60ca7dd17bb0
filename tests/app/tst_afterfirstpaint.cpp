/*
 * Checks when AfterFirstPaint calls the function given to it: once after its window's first paint,
 * not at all while the window stays unseen, or at a latest time if one was passed.
 * CountingWindow's paint count tells the callback's moment, and the waits give a wrong second call
 * time to turn up.
 */
#include <QtTest>

#include <QWidget>

#include "app/afterfirstpaint.h"

namespace {
// Counts its paints.
class CountingWindow : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};
} // namespace

class TstAfterFirstPaint : public QObject
{
    Q_OBJECT
private slots:
    void runsOnceAfterThePaint();
    void nothingWhileUnseen();
    void atTheLatestAlsoUnseen();
};

void TstAfterFirstPaint::runsOnceAfterThePaint()
{
    CountingWindow window;
    window.resize(200, 100);
    int runs = 0;
    int paintsSeen = -1;
    // The guarded pointer turns null when the hook is deleted, which is awaited below without a
    // delete here.
    QPointer<AfterFirstPaint> hook = new AfterFirstPaint(&window, [&]() {
        ++runs;
        paintsSeen = window.paints;
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(runs, 1);
    // One paint seen means the call came after the first paint and before a second.
    QCOMPARE(paintsSeen, 1);
    QTRY_VERIFY(hook.isNull());
    window.repaint();
    window.hide();
    window.show();
    window.repaint();
    QTest::qWait(50);
    QCOMPARE(runs, 1);
}

void TstAfterFirstPaint::nothingWhileUnseen()
{
    // Declared outside the block, as the callback refers to it and it is read after the window is
    // gone.
    int runs = 0;
    {
        CountingWindow window;
        new AfterFirstPaint(&window, [&]() { ++runs; });
        QTest::qWait(50);
        QCOMPARE(runs, 0);
    }
    QTest::qWait(20);
    QCOMPARE(runs, 0);
}

// With a latest time the function runs once: after the first paint when
// that comes first, else at that time, and never again.
void TstAfterFirstPaint::atTheLatestAlsoUnseen()
{
    CountingWindow unseen;
    int unseenRuns = 0;
    new AfterFirstPaint(&unseen, [&]() { ++unseenRuns; }, 30);
    QTRY_COMPARE(unseenRuns, 1);
    unseen.resize(200, 100);
    unseen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&unseen));
    QTRY_VERIFY(unseen.paints > 0);
    QTest::qWait(50);
    QCOMPARE(unseenRuns, 1);

    CountingWindow seen;
    seen.resize(200, 100);
    int seenRuns = 0;
    new AfterFirstPaint(&seen, [&]() { ++seenRuns; }, 300);
    seen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&seen));
    QTRY_COMPARE(seenRuns, 1);
    // Waits past the 300 ms latest time, which must not cause a second call.
    QTest::qWait(400);
    QCOMPARE(seenRuns, 1);
}

QTEST_MAIN(TstAfterFirstPaint)
#include "tst_afterfirstpaint.moc"
