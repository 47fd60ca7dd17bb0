/*
 * Checks, row by row, whether one rectangle lies wholly within another, with shared edges counting
 * as inside and a single pixel over any side counting as outside.
 */
#include <QtTest>

#include "app/recthelpers.h"

class TstRectHelpers : public QObject
{
    Q_OBJECT
private slots:
    void rectContains_data();
    void rectContains();
};

void TstRectHelpers::rectContains_data()
{
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<bool>("contained");
    // Covers x 1920 to 3839 and y 1080 to 2159; a cell away from the origin also catches code that
    // looks at sizes alone.
    const QRect cell(1920, 1080, 1920, 1080);
    QTest::newRow("itself") << cell << cell << true;
    QTest::newRow("touching every edge from inside") << cell << QRect(1920, 1080, 1, 1080) << true;
    QTest::newRow("one pixel wider on the right") << cell << QRect(1920, 1080, 1921, 1080) << false;
    // Starts at 1919 but still ends at 3839, so only the left edge is over.
    QTest::newRow("one pixel wider on the left") << cell << QRect(1919, 1080, 1921, 1080) << false;
    QTest::newRow("one pixel taller below") << cell << QRect(1920, 1080, 1920, 1081) << false;
    QTest::newRow("one pixel taller above") << cell << QRect(1920, 1079, 1920, 1081) << false;
    QTest::newRow("inside") << cell << QRect(2000, 1100, 100, 100) << true;
    QTest::newRow("beside") << cell << QRect(0, 1080, 1920, 1080) << false;
    QTest::newRow("the outer inside the inner") << QRect(2000, 1100, 100, 100) << cell << false;
    // A window reduced to nothing still lies where it lies.
    QTest::newRow("empty inside") << cell << QRect(2000, 1100, 0, 0) << true;
}

void TstRectHelpers::rectContains()
{
    QFETCH(QRect, outer);
    QFETCH(QRect, inner);
    QFETCH(bool, contained);
    // The leading :: is needed because the slot of the same name hides the free function.
    QCOMPARE(::rectContains(outer, inner), contained);
}

QTEST_APPLESS_MAIN(TstRectHelpers)
#include "tst_recthelpers.moc"
