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
};

void TstAfterFirstPaint::runsOnceAfterThePaint()
{
    CountingWindow window;
    window.resize(200, 100);
    int runs = 0;
    int paintsSeen = -1;
    QPointer<AfterFirstPaint> hook = new AfterFirstPaint(&window, [&]() {
        ++runs;
        paintsSeen = window.paints;
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(runs, 1);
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

QTEST_MAIN(TstAfterFirstPaint)
#include "tst_afterfirstpaint.moc"
