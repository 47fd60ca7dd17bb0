#include <QtTest>

#include "walleditor/unitwindowgeometry.h"

class TstUnitWindowGeometry : public QObject
{
    Q_OBJECT
private slots:
    void fitToTheScreens_data();
    void fitToTheScreens();
    void nothingWithoutSizes_data();
    void nothingWithoutSizes();
    void scaledAboutTheCentre_data();
    void scaledAboutTheCentre();
};

void TstUnitWindowGeometry::fitToTheScreens_data()
{
    QTest::addColumn<QRect>("viewRect");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("wall");
    QTest::addColumn<QRect>("wallRect");
    QTest::addColumn<QRect>("shown");
    // One output of 1920 x 1080 at half size.
    const QSize half(960, 540);
    const QSize output(1920, 1080);
    QTest::newRow("inside one screen: only scaled") << QRect(100, 50, 200, 100) << half << output
                                                     << QRect(200, 100, 400, 200) << QRect(100, 50, 200, 100);
    // A wall of 2 x 2 such screens at half size.
    const QSize view(1920, 1080);
    const QSize wall(3840, 2160);
    QTest::newRow("edges far from the seam stay") << QRect(900, 100, 100, 100) << view << wall
                                                  << QRect(1800, 200, 200, 200) << QRect(900, 100, 100, 100);
    QTest::newRow("left edge 20 before the seam moves onto it")
        << QRect(950, 100, 100, 100) << view << wall << QRect(1920, 200, 200, 200) << QRect(960, 100, 100, 100);
    QTest::newRow("left edge 40 before the seam leaves 64")
        << QRect(940, 0, 300, 100) << view << wall << QRect(1856, 0, 600, 200) << QRect(928, 0, 300, 100);
    QTest::newRow("right edge 20 past the seam comes back")
        << QRect(850, 0, 120, 100) << view << wall << QRect(1680, 0, 240, 200) << QRect(840, 0, 120, 100);
    QTest::newRow("right edge 40 past the seam goes to 64")
        << QRect(850, 0, 130, 100) << view << wall << QRect(1724, 0, 260, 200) << QRect(862, 0, 130, 100);
    QTest::newRow("top edge 20 before the seam moves onto it")
        << QRect(0, 530, 100, 100) << view << wall << QRect(0, 1080, 200, 200) << QRect(0, 540, 100, 100);
    QTest::newRow("kept inside the wall") << QRect(1800, 0, 200, 100) << view << wall << QRect(3440, 0, 400, 200)
                                          << QRect(1720, 0, 200, 100);
}

void TstUnitWindowGeometry::fitToTheScreens()
{
    QFETCH(QRect, viewRect);
    QFETCH(QSize, view);
    QFETCH(QSize, wall);
    QFETCH(QRect, wallRect);
    QFETCH(QRect, shown);
    QRect outWall;
    QRect outView;
    QVERIFY(UnitWindowGeometry::realRectByScale(viewRect, view, wall, QSize(1920, 1080), "remainder", &outWall,
                                                &outView));
    QCOMPARE(outWall, wallRect);
    QCOMPARE(outView, shown);
}

void TstUnitWindowGeometry::nothingWithoutSizes_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("wall");
    QTest::addColumn<QSize>("screen");
    QTest::newRow("view without width") << QSize(0, 540) << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("wall without height") << QSize(960, 540) << QSize(1920, 0) << QSize(1920, 1080);
    QTest::newRow("screen without width") << QSize(960, 540) << QSize(1920, 1080) << QSize(0, 1080);
    QTest::newRow("screen without height") << QSize(960, 540) << QSize(1920, 1080) << QSize(1920, 0);
}

void TstUnitWindowGeometry::nothingWithoutSizes()
{
    QFETCH(QSize, view);
    QFETCH(QSize, wall);
    QFETCH(QSize, screen);
    QRect outWall(1, 2, 3, 4);
    QRect outView(5, 6, 7, 8);
    QVERIFY(!UnitWindowGeometry::realRectByScale(QRect(10, 10, 500, 300), view, wall, screen, "remainder",
                                                 &outWall, &outView));
    QCOMPARE(outWall, QRect(1, 2, 3, 4));
    QCOMPARE(outView, QRect(5, 6, 7, 8));
}

void TstUnitWindowGeometry::scaledAboutTheCentre_data()
{
    QTest::addColumn<QRect>("current");
    QTest::addColumn<float>("sx");
    QTest::addColumn<float>("sy");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QRect>("scaled");
    QTest::newRow("doubled, left edge stops at 0") << QRect(100, 100, 200, 100) << 2.0f << 2.0f << QSize(1000, 1000)
                                                   << QRect(0, 50, 400, 200);
    QTest::newRow("cut at the view's right edge") << QRect(800, 0, 200, 100) << 2.0f << 2.0f << QSize(1000, 500)
                                                  << QRect(700, 0, 300, 200);
    QTest::newRow("halved") << QRect(100, 100, 200, 100) << 0.5f << 0.5f << QSize(1000, 1000)
                            << QRect(150, 125, 100, 50);
}

void TstUnitWindowGeometry::scaledAboutTheCentre()
{
    QFETCH(QRect, current);
    QFETCH(float, sx);
    QFETCH(float, sy);
    QFETCH(QSize, view);
    QFETCH(QRect, scaled);
    QCOMPARE(UnitWindowGeometry::scaledRect(current, sx, sy, view), scaled);
}

QTEST_GUILESS_MAIN(TstUnitWindowGeometry)
#include "tst_unitwindowgeometry.moc"
