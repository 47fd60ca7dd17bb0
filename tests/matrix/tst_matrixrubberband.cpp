/*
 * Tests the life of the band through press(), drag() and finish() on a bare canvas widget. press()
 * records the start and whether it hit a window, drag() shows the label and reports whether it
 * drew, and finish() hides it again.
 */
#include <QtTest>

#include <QLabel>
#include <QWidget>

#include "matrix/matrixrubberband.h"

// The rectangle drawn over an output canvas: it starts only away from the
// windows, spans the press and the pointer whichever way it is dragged, and
// never leaves the canvas.
class TstMatrixRubberBand : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void follows_data();
    void follows();
    void pressOnWindowDrawsNothing();
    void finishHidesAndWaitsForPress();

private:
    QWidget *m_canvas = nullptr;
};

void TstMatrixRubberBand::init()
{
    m_canvas = new QWidget;
    // The size matters to the clipping row in follows_data().
    m_canvas->resize(200, 100);
}

void TstMatrixRubberBand::cleanup()
{
    // The band is a local of the test function and is gone by now, so the canvas outlives it.
    delete m_canvas;
    m_canvas = nullptr;
}

void TstMatrixRubberBand::follows_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("band");
    QTest::newRow("down and right") << QPoint(10, 20) << QPoint(60, 50) << QRect(10, 20, 50, 30);
    QTest::newRow("up and left") << QPoint(60, 50) << QPoint(10, 20) << QRect(10, 20, 50, 30);
    // Cut to the 200 x 100 canvas: 200 - 150 leaves a width of 50, 100 - 80 a height of 20.
    QTest::newRow("past the right and bottom edges") << QPoint(150, 80) << QPoint(260, 140)
                                                       << QRect(150, 80, 50, 20);
}

void TstMatrixRubberBand::follows()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, band);
    MatrixRubberBand b(m_canvas);
    QCOMPARE(b.label()->parentWidget(), m_canvas);
    QVERIFY(b.label()->isHidden());
    b.press(press, false);
    // A press alone shows nothing; the first drag does.
    QVERIFY(!b.isDrawn());
    QVERIFY(b.drag(pointer));
    QVERIFY(b.isDrawn());
    QCOMPARE(b.rect(), band);
    QCOMPARE(b.label()->geometry(), band);
    QVERIFY(!b.label()->isHidden());
    // Stays where the press was, even when dragging up and left moves the band's top left corner
    // to the pointer.
    QCOMPARE(b.pressPoint(), press);
}

void TstMatrixRubberBand::pressOnWindowDrawsNothing()
{
    MatrixRubberBand b(m_canvas);
    b.press(QPoint(10, 10), true);
    QVERIFY(!b.drag(QPoint(80, 80)));
    QVERIFY(!b.isDrawn());
    QVERIFY(b.label()->isHidden());
}

void TstMatrixRubberBand::finishHidesAndWaitsForPress()
{
    MatrixRubberBand b(m_canvas);
    b.press(QPoint(10, 10), false);
    QVERIFY(b.drag(QPoint(80, 80)));
    b.finish();
    QVERIFY(b.label()->isHidden());
    QVERIFY(!b.isDrawn());
    // Without a new press the old starting point is not used again.
    QVERIFY(!b.drag(QPoint(90, 90)));
}

// Widgets need a QApplication, which the guiless variant of this macro does not create.
QTEST_MAIN(TstMatrixRubberBand)
#include "tst_matrixrubberband.moc"
