/*
 * Checks the tile that draws a small picture of a scene, both by the rectangles it computes and by
 * the pixels it paints. init() fills a fresh database and reads the wall record and the matrix
 * outputs from it. A test then feeds a tile with setWallInfo() for a wall (type 1) or setOutputs()
 * for a matrix (type 0), names the scene with setScene(), and gives it a size. paintOver() renders
 * the tile on a green ground, and over() and near() work out and compare the blended colours
 * expected there.
 */
#include <QtTest>

#include <QImage>

#include "db/matrixoutputtable.h"
#include "db/walltable.h"
#include "scenes/mysceneitemwidget.h"
#include "tests/support/testdatabase.h"

namespace {

// Wall 1 (1920 x 1080): scene 2 holds two overlapping windows, level 1 on
// the left half, level 2 over the middle; scene 3 holds none. Matrix 4 has
// three outputs; its scene 5 a window filling the third output.
const QByteArray kFixture(
    "INSERT INTO dp_wall (id, name, rows, cols, ledw, ledh) VALUES (1, 'wall', 1, 2, 1920, 1080);"
    "INSERT INTO dp_wall_scene (id, name, user_id, wall_id, sort) VALUES (2, 'two', 0, 1, 1), (3, 'empty', 0, 1, 2);"
    "INSERT INTO dp_wall_scene_window (id, wall_id, user_id, scene_id, left, top, width, height, level) VALUES"
    " (2, 1, 0, 2, 480, 270, 960, 540, 2), (1, 1, 0, 2, 0, 0, 960, 1080, 1);"
    "INSERT INTO dp_matrix (id, name, col) VALUES (4, 'matrix', 0);"
    "INSERT INTO dp_output_id (ip, width, height) VALUES ('10.0.0.1', 1920, 1080), ('10.0.0.2', 1920, 1080),"
    " ('10.0.0.3', 1280, 720);"
    "INSERT INTO dp_matrix_outputs (wall_id, ip, sort) VALUES (4, '10.0.0.1', 1), (4, '10.0.0.2', 2), (4, '10.0.0.3', 3);"
    "INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (5, 'five', 0, 4, 1);"
    "INSERT INTO dp_matrix_scene_window (id, wall_id, scene_id, ip, user_id, left, top, width, height, level) VALUES"
    " (1, 4, 5, '10.0.0.3', 0, 0, 0, 1280, 720, 1);");

// A green that no tile in these tests is told to draw, so finding it in the image means the tile
// painted nothing at that pixel.
const QColor kBehind(0x20, 0xa0, 0x20);

// The tile drawn over an opaque colour: what it leaves transparent shows it.
QImage paintOver(QWidget &tile, const QColor &behind = kBehind)
{
    QImage image(tile.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(behind);
    // The empty flags matter: the default ones include DrawWindowBackground, which would fill the
    // tile's area first and hide what it leaves transparent.
    tile.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // Format_RGB32 has no alpha, so each pixel reads back opaque and can be compared directly with
    // a plain QColor.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Blends top over below with an alpha from 0 to 255, channel by channel. For the window fill (0,
// 110, 255) at alpha 80 on black this gives (0, 34, 80): 110 * 80 / 255 is 34 after the integer
// division.
QColor over(const QColor &top, int alpha, const QColor &below)
{
    auto mix = [alpha](int a, int b) { return (a * alpha + b * (255 - alpha)) / 255; };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()), mix(top.blue(), below.blue()));
}

// The tolerance is per channel and absorbs the different rounding of the painter and over().
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TstMySceneItemWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wallSceneIsReadAndPainted();
    void laterWindowOverEarlier();
    void matrixCellsAndWindows();
    void backgroundColourAndPicture_data();
    void backgroundColourAndPicture();
    void unreadableOrEmptySceneShowsBackgroundOnly_data();
    void unreadableOrEmptySceneShowsBackgroundOnly();
    void reFeedingReplacesEverything();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Handed to the tiles by address. As members, the record and the list below outlive the tiles,
    // which are locals of the test functions.
    SQLiteDB::WallInfo m_wall;
    QVector<SQLiteDB::MatrixOutputInfo> m_outputs;
};

void TstMySceneItemWidget::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(kFixture));
    QCOMPARE(SQLiteDB::WallTable().getOne(1, &m_wall), 0);
    // The test object lives on from one test to the next, so the outputs of the previous one are
    // removed before reading.
    m_outputs.clear();
    QCOMPARE(SQLiteDB::MatrixOutputTable().getList(4, m_outputs), 0);
}

void TstMySceneItemWidget::cleanup()
{
    m_db.reset();
}

void TstMySceneItemWidget::wallSceneIsReadAndPainted()
{
    MySceneItemWidget tile;
    QCOMPARE(tile.objectName(), QString("MySceneItemWidget"));
    tile.setWallInfo(1, &m_wall);
    tile.setScene(1, 1, 2);
    tile.setBgStyle("#000000", "#ffffff", "", "");
    // Tiles of 195 x 109 draw on 192 x 108: a tenth of the wall. The
    // rectangles follow the size the shown tile gets.
    tile.resize(195, 109);
    tile.show();
    QCOMPARE(tile.sceneWindows().size(), 2);
    // The scale is 192 / 1920, so the window at 480, 270 of 960 x 540 becomes 48, 27 of 96 x 54.
    // The fixture inserts the level 2 window first, yet the level 1 window leads the list.
    QCOMPARE(tile.windowRects(), (QVector<QRect>{QRect(0, 0, 96, 108), QRect(48, 27, 96, 54)}));
    QVERIFY(tile.outputCells().isEmpty());

    const QImage image = paintOver(tile);
    // About (0, 34, 80). The pixel 20, 60 lies in the left window only, as the other one starts at
    // x = 48.
    const QColor fill = over(QColor(0, 110, 255), 80, Qt::black);
    QVERIFY2(near(image.pixelColor(20, 60), fill), qPrintable(image.pixelColor(20, 60).name()));
    QCOMPARE(image.pixelColor(0, 60).name(), QString("#ff0000"));
    QCOMPARE(image.pixelColor(20, 0).name(), QString("#ff0000"));
    // Beside the windows: the background colour.
    QCOMPARE(image.pixelColor(180, 60).name(), QString("#000000"));
}

void TstMySceneItemWidget::laterWindowOverEarlier()
{
    MySceneItemWidget tile;
    tile.setWallInfo(1, &m_wall);
    tile.setScene(1, 1, 2);
    tile.setBgStyle("#000000", "", "", "");
    tile.resize(195, 109);
    const QImage image = paintOver(tile);
    // The later window's left edge inside the earlier window stays red; the
    // earlier window's right edge inside the later one is tinted by its fill.
    QCOMPARE(image.pixelColor(48, 60).name(), QString("#ff0000"));
    // The earlier window starts at 0 and is 96 wide; a one-pixel outline has its right edge at 0 +
    // 96 = 96. The fill of the later window turns that red into about (175, 34, 80).
    const QColor covered = image.pixelColor(96, 60);
    QVERIFY2(near(covered, over(QColor(0, 110, 255), 80, Qt::red)), qPrintable(covered.name()));
    // Where both overlap, both fills show.
    const QColor twice = over(QColor(0, 110, 255), 80, over(QColor(0, 110, 255), 80, Qt::black));
    // The pixel 70, 60 is inside both windows. The second fill goes over (0, 34, 80) and gives
    // about (0, 57, 134).
    QVERIFY2(near(image.pixelColor(70, 60), twice), qPrintable(image.pixelColor(70, 60).name()));
}

void TstMySceneItemWidget::matrixCellsAndWindows()
{
    MySceneItemWidget tile;
    tile.setOutputs(4, &m_outputs);
    tile.setScene(0, 4, 5);
    // As with 195 x 109 above, 3 pixels of width and 1 of height are not used, which leaves 200 x
    // 100 for the cells.
    tile.resize(203, 101);
    tile.show();
    // 3 outputs: 2 x 2 cells of 100 x 50, the fourth quarter empty; the
    // window fills the third output at that output's own size.
    QCOMPARE(tile.outputCells(),
             (QVector<QRect>{QRect(0, 0, 100, 50), QRect(100, 0, 100, 50), QRect(0, 50, 100, 50)}));
    // The third output is 1280 x 720, the others 1920 x 1080. Scaled by the size of the others,
    // the window would be just 66 pixels wide instead of 100.
    QCOMPARE(tile.windowRects(), (QVector<QRect>{QRect(0, 50, 100, 50)}));

    const QImage image = paintOver(tile);
    // The three points lie on outlines: the corner of the first cell, the edge it shares with the
    // second, and the bottom edge of the second.
    QCOMPARE(image.pixelColor(0, 0).name(), QString("#ffffff"));
    QCOMPARE(image.pixelColor(100, 25).name(), QString("#ffffff"));
    QCOMPARE(image.pixelColor(150, 50).name(), QString("#ffffff"));
    // Cells are outlined only, and the tile without colour is transparent.
    QCOMPARE(image.pixelColor(50, 25), kBehind);
    QCOMPARE(image.pixelColor(150, 75), kBehind);
    // The window has the same rectangle as its cell. Red here means that windows are drawn after
    // the cells.
    QCOMPARE(image.pixelColor(0, 50).name(), QString("#ff0000"));
    QVERIFY(near(image.pixelColor(50, 75), over(QColor(0, 110, 255), 80, kBehind)));
}

void TstMySceneItemWidget::backgroundColourAndPicture_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("picture");
    // Despite its name the value is used for both picture arguments of setBgStyle(), unless the
    // test saves a picture of its own.
    QTest::addColumn<QString>("pressedPicture");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("no colour, no picture: transparent") << "" << false << "" << kBehind;
    QTest::newRow("colour") << "#123456" << false << "" << QColor("#123456");
    QTest::newRow("picture over the colour, stretched") << "#123456" << true << "" << QColor("#ff8800");
    QTest::newRow("unreadable picture: the colour") << "#123456" << false << "/no/such.png" << QColor("#123456");
}

void TstMySceneItemWidget::backgroundColourAndPicture()
{
    QFETCH(QString, colour);
    QFETCH(bool, picture);
    QFETCH(QString, pressedPicture);
    QFETCH(QColor, shown);
    QString path = pressedPicture;
    if (picture) {
        // A picture of 4 x 4 on a tile of 120 x 60: the colour can reach the far corner only if
        // the picture is stretched.
        QImage orange(4, 4, QImage::Format_RGB32);
        orange.fill(QColor("#ff8800"));
        path = m_db->dir().filePath("bg.png");
        QVERIFY(orange.save(path));
    }
    MySceneItemWidget tile;
    tile.setWallInfo(1, &m_wall);
    // Scene 3 has no windows, so no outline or fill lies over the background.
    tile.setScene(1, 1, 3);
    // The pressed values are never drawn.
    tile.setBgStyle(colour, "#ff00ff", path, path.isEmpty() ? QString() : path);
    tile.resize(120, 60);
    const QImage image = paintOver(tile);
    // The last point is the bottom right pixel of the widget, so the background has to cover the
    // whole tile and not just the smaller area used for the windows.
    for (const QPoint &p : {QPoint(0, 0), QPoint(60, 30), QPoint(119, 59)})
        QCOMPARE(image.pixelColor(p), shown);
}

void TstMySceneItemWidget::unreadableOrEmptySceneShowsBackgroundOnly_data()
{
    QTest::addColumn<int>("wallType");
    QTest::addColumn<int>("wallId");
    QTest::addColumn<int>("sceneId");
    QTest::addColumn<QByteArray>("sql");
    QTest::newRow("wall scene without windows") << 1 << 1 << 3 << QByteArray();
    // The record of wall 1 is passed under the id 9. The windows of scene 2 belong to wall 1, so
    // none is found for wall 9.
    QTest::newRow("wall scene of another wall") << 1 << 9 << 2 << QByteArray();
    QTest::newRow("wall window table unreadable") << 1 << 1 << 2 << QByteArray("DROP TABLE dp_wall_scene_window;");
    QTest::newRow("matrix window table unreadable")
        << 0 << 4 << 5 << QByteArray("DROP TABLE dp_matrix_scene_window;");
    // The window row can be read, but its address matches none of the three outputs, so there is
    // no cell to place it in.
    QTest::newRow("matrix window on no output")
        << 0 << 4 << 5 << QByteArray("UPDATE dp_matrix_scene_window SET ip = '10.0.0.9';");
}

void TstMySceneItemWidget::unreadableOrEmptySceneShowsBackgroundOnly()
{
    QFETCH(int, wallType);
    QFETCH(int, wallId);
    QFETCH(int, sceneId);
    QFETCH(QByteArray, sql);
    // The database is changed before the tile is created, so the tile never sees the intact
    // tables.
    if (!sql.isEmpty())
        QVERIFY(m_db->exec(sql));
    MySceneItemWidget tile;
    if (wallType == 1)
        tile.setWallInfo(wallId, &m_wall);
    else
        tile.setOutputs(wallId, &m_outputs);
    tile.setScene(wallType, wallId, sceneId);
    tile.setBgStyle("#000000", "", "", "");
    tile.resize(203, 101);
    QVERIFY(tile.windowRects().isEmpty());
    const QImage image = paintOver(tile);
    // Window outlines are pure red and opaque, as the other tests show, so a single red pixel
    // would betray a drawn window. The white cell outlines of a matrix do not count.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == Qt::red ? 1 : 0;
    QCOMPARE(red, 0);
}

// A page turn gives a tile another wall's data and scene.
void TstMySceneItemWidget::reFeedingReplacesEverything()
{
    MySceneItemWidget tile;
    tile.resize(203, 101);
    tile.setOutputs(4, &m_outputs);
    tile.setScene(0, 4, 5);
    // This test neither shows nor renders the tile, so the rectangles are brought up to date by
    // hand before they are read.
    tile.updateRects();
    QCOMPARE(tile.outputCells().size(), 3);

    tile.setWallInfo(1, &m_wall);
    tile.setScene(1, 1, 2);
    QCOMPARE(tile.wallType(), 1);
    QCOMPARE(tile.wallId(), 1);
    QCOMPARE(tile.sceneId(), 2);
    tile.updateRects();
    QVERIFY(tile.outputCells().isEmpty());
    QCOMPARE(tile.windowRects().size(), 2);

    // Back to the matrix: the wall record is forgotten.
    tile.setOutputs(4, &m_outputs);
    tile.setScene(1, 1, 2);
    tile.updateRects();
    QVERIFY(tile.windowRects().isEmpty());
}

QTEST_MAIN(TstMySceneItemWidget)
#include "tst_mysceneitemwidget.moc"
