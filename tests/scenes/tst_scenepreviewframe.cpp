/*
 * Exercises ScenePreviewFrame, the overlay that shows one scene as a miniature with a tile per
 * window and lets the user call it. open() sizes a new frame, hands it a wall type, wall id and
 * scene id and shows it; the tests then check the panel, the grid and the tiles, or close the
 * frame and watch its signals. Two singletons are shared by the tests: UIData, whose flag turns
 * scene video on or off and must be set before open(), and VideoClientManager, whose sink counts
 * reveal which tiles are subscribed. cleanup() requires both counts to be back at 0.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QLabel>
#include <QPushButton>

#include "db/uidata.h"
#include "scenes/scenegeometry.h"
#include "scenes/scenepreviewframe.h"
#include "scenes/scenepreviewvirscreen.h"
#include "scenes/sceneslayout.h"
#include "tests/support/testdatabase.h"
#include "video/previewitemwidget.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"

namespace {

// Sources: s1 a network stream, s2 an encoder (URLs the stream manager
// refuses, so that no client starts), s3 a splicing encoder (never listed).
// Wall 1 (2 x 3 screens, 3840 x 2160): scene 4 with a window of s1 on the
// top left quarter, one of s2 on the bottom right quarter and one of a source
// that no longer exists; scene 5 without windows. Wall 2 has ledw 0.
// Matrix 3 (col 0) has five outputs, matrix 6 two, matrix 7 (col 2) four.
const QByteArray kFixture(
    "INSERT INTO dp_source (id, name, type, ip, media_url) VALUES"
    " ('s1', 'Lobby', 5, '10.0.0.11', 'file:///dev/null'), ('s2', 'Stage', 1, '10.0.0.12', 'file:///dev/null'),"
    " ('s3', 'Splice', 93, '10.0.0.13', 'file:///dev/null');"
    "INSERT INTO dp_wall (id, name, rows, cols, ledw, ledh) VALUES (1, 'wall', 2, 3, 3840, 2160),"
    " (2, 'flat', 2, 2, 0, 1080);"
    "INSERT INTO dp_wall_scene (id, name, user_id, wall_id, sort) VALUES (4, '早会', 0, 1, 1), (5, 'empty', 0, 1, 2),"
    " (1, 'flat scene', 0, 2, 1);"
    "INSERT INTO dp_wall_scene_window (id, wall_id, user_id, scene_id, left, top, width, height, level, source_id)"
    " VALUES (1, 1, 0, 4, 0, 0, 1920, 1080, 1, 's1'), (2, 1, 0, 4, 1920, 1080, 1920, 1080, 2, 's2'),"
    " (3, 1, 0, 4, 960, 540, 960, 540, 3, 'gone'), (4, 1, 0, 4, 0, 1080, 960, 540, 4, 's3'),"
    " (1, 2, 0, 1, 0, 0, 100, 100, 1, 's1');"
    "INSERT INTO dp_matrix (id, name, col) VALUES (3, 'five', 0), (6, 'two', 4), (7, 'four', 2);"
    "INSERT INTO dp_output_id (ip, width, height) VALUES ('10.0.1.1', 1920, 1080), ('10.0.1.2', 1280, 720),"
    " ('10.0.1.3', 1920, 1080), ('10.0.1.4', 1920, 1080), ('10.0.1.5', 1920, 1080), ('10.0.2.1', 1920, 1080),"
    " ('10.0.2.2', 3840, 2160), ('10.0.3.1', 1280, 720), ('10.0.3.2', 1920, 1080), ('10.0.3.3', 1920, 1080),"
    " ('10.0.3.4', 1920, 1080);"
    "INSERT INTO dp_matrix_outputs (wall_id, ip, sort) VALUES (3, '10.0.1.1', 1), (3, '10.0.1.2', 2),"
    " (3, '10.0.1.3', 3), (3, '10.0.1.4', 4), (3, '10.0.1.5', 5), (6, '10.0.2.1', 1), (6, '10.0.2.2', 2),"
    " (7, '10.0.3.1', 1), (7, '10.0.3.2', 2), (7, '10.0.3.3', 3), (7, '10.0.3.4', 4);"
    "INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (1, 'm five', 0, 3, 1),"
    " (1, 'm two', 0, 6, 1), (1, 'm four', 0, 7, 1);"
    "INSERT INTO dp_matrix_scene_window (id, wall_id, scene_id, ip, user_id, left, top, width, height, level,"
    " source_id) VALUES (1, 3, 1, '10.0.1.5', 0, 0, 0, 1920, 1080, 1, 's1'),"
    " (2, 3, 1, '10.0.1.2', 0, 640, 360, 640, 360, 2, 's2'),"
    " (1, 6, 1, '10.0.2.2', 0, 0, 0, 1920, 2160, 1, 's1'),"
    " (1, 7, 1, '10.0.3.1', 0, 0, 360, 640, 360, 1, 's1'), (2, 7, 1, '10.0.3.9', 0, 0, 0, 10, 10, 2, 's2');");

const QColor kBackground(210, 226, 241);
// The manager's keys join the source id and the stream number, so a tile that chose another stream
// would not be counted here.
const QString kS1 = QStringLiteral("s1_1");
const QString kS2 = QStringLiteral("s2_2");

// Scene 4 of wall 1 gives 2 while both its tiles play, and 0 once they are released.
int subscribed()
{
    return VideoClientManager::getInstance()->sinkCount(kS1) + VideoClientManager::getInstance()->sinkCount(kS2);
}

void flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        // Deferred deletes are requested by type, because a plain sendPostedEvents() outside an
        // event loop leaves them pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Runs of non-background pixels along a line of the picture.
int runs(const QImage &image, bool horizontal, int at)
{
    int count = 0;
    bool inside = false;
    const int length = horizontal ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        const QColor c = horizontal ? image.pixelColor(i, at) : image.pixelColor(at, i);
        // Any colour other than the exact background counts as a line, tiles included, so callers
        // scan where no tile lies or hide the tiles first.
        const bool line = c != kBackground;
        if (line && !inside)
            ++count;
        // Only the step from background to line is counted, so thickness does not matter:
        // background, line, line, background, line gives 2.
        inside = line;
    }
    return count;
}

} // namespace

class TstScenePreviewFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wallSceneTitleAndTiles();
    void gridLines();
    void matrixGrids_data();
    void matrixGrids();
    void matrixWindowsAtTheirOutputs();
    void withoutSceneVideoTheTilesShowNames();
    void closingUnsubscribesEveryTile_data();
    void closingUnsubscribesEveryTile();
    void pressBesideThePanelCloses();
    void resizingRescalesTheHolders();
    void wallWithoutExtentShowsAnEmptyMiniature();
    void unreadableWallStillCalls();

private:
    void open(int wallType, int wallId, int sceneId, const QSize &size = QSize(1000, 700));
    // Fetched from the current frame each time, since a test may call open() twice and replace the
    // frame and its panel.
    ScenesLayout *panel() const { return m_frame->panel(); }
    ScenePreviewVirScreen *mini() const { return m_frame->panel()->miniature(); }
    QList<QRect> holderGeometries() const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScenePreviewFrame> m_frame;
};

void TstScenePreviewFrame::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(kFixture));
    // The flag lives in a singleton and outlasts a test, so it is set here for every row. With 1
    // the tiles play video, with 0 they show names.
    UIData::getInstance()->m_scenePreviewVal = 1;
}

void TstScenePreviewFrame::cleanup()
{
    m_frame.reset();
    // Tiles may be waiting for deferred deletion, so the events are delivered before the
    // subscriptions are counted.
    flush();
    QCOMPARE(subscribed(), 0);
    UIData::getInstance()->m_scenePreviewVal = 1;
    m_db.reset();
}

// As a page does: sized, shown a scene, then shown.
void TstScenePreviewFrame::open(int wallType, int wallId, int sceneId, const QSize &size)
{
    // The new frame is constructed before the assignment destroys the old one, so on a second
    // open() both exist for a moment, but the new one has no scene yet.
    m_frame = std::make_unique<ScenePreviewFrame>();
    m_frame->setFixedSize(size);
    m_frame->showScene(wallType, wallId, sceneId);
    m_frame->show();
    // A failed check leaves open() only; the calling test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    flush();
}

QList<QRect> TstScenePreviewFrame::holderGeometries() const
{
    QList<QRect> out;
    // A tile fills its holder, and the holder is what is placed on the miniature, so the parent's
    // geometry gives the window's position. The order is that of tiles().
    for (PreviewItemWidget *tile : panel()->tiles())
        out << tile->parentWidget()->geometry();
    return out;
}

void TstScenePreviewFrame::wallSceneTitleAndTiles()
{
    open(1, 1, 4);
    QCOMPARE(m_frame->objectName(), QString("ScenePreviewFrame"));
    QCOMPARE(panel()->objectName(), QString("PopWidget"));
    QCOMPARE(mini()->objectName(), QString("scenePreviewWidget"));
    // Nine tenths of the frame, centred.
    QCOMPARE(panel()->geometry(), QRect(50, 35, 900, 630));
    QCOMPARE(panel()->findChild<QLabel *>("label")->text(), QString("调用场景: 早会"));
    QCOMPARE(mini()->rows(), 2);
    QCOMPARE(mini()->cols(), 3);
    QCOMPARE(mini()->wallSize(), QSize(3840, 2160));

    // The window of an unknown source and that of a splicing encoder get none.
    QCOMPARE(panel()->tiles().size(), 2);
    const QSize m = mini()->size();
    // On a wall of 3840 x 2160, the windows at (0, 0) and (1920, 1080), each 1920 x 1080, become
    // opposite quarters. The expected values use the measured miniature size, as the panel decides
    // it.
    QCOMPARE(holderGeometries(),
             (QList<QRect>{QRect(0, 0, m.width() / 2, m.height() / 2),
                           QRect(m.width() / 2, m.height() / 2, m.width() / 2, m.height() / 2)}));
    const QStringList ids{"s1", "s2"};
    for (int i = 0; i < 2; ++i) {
        PreviewItemWidget *tile = panel()->tiles().at(i);
        QCOMPARE(tile->objectName(), QString("SignalPreview"));
        // The nesting is miniature, holder, tile; holderGeometries() and the closing test depend
        // on it.
        QCOMPARE(tile->parentWidget()->objectName(), QString("SceneWin"));
        QCOMPARE(tile->parentWidget()->parentWidget(), mini());
        QCOMPARE(QString(tile->sourceInfo().id), ids.at(i));
        QVERIFY(tile->isSelected());
        QVERIFY(tile->isSubscribed());
        QCOMPARE(tile->displayMode(), 2);
        QCOMPARE(tile->videoWidget()->displayMode(), 2);
        QVERIFY(tile->videoWidget()->isVisible());
        // The tile leaves one pixel of its holder free on each side.
        QCOMPARE(tile->geometry(), tile->parentWidget()->rect().adjusted(1, 1, -1, -1));
    }
    // Stream 1 of the network source, stream 2 of the encoder.
    QCOMPARE(VideoClientManager::getInstance()->sinkCount(kS1), 1);
    QCOMPARE(VideoClientManager::getInstance()->sinkCount(kS2), 1);
    QCOMPARE(panel()->tiles().at(0)->name(), QString("Lobby"));
}

void TstScenePreviewFrame::gridLines()
{
    // Scene 5 has no windows, so no tile covers the lines that are scanned below.
    open(1, 1, 5);
    QVERIFY(panel()->tiles().isEmpty());
    const QImage image = mini()->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    // Columns are w / 3 wide and rows h / 2 high, so this is the middle of the first cell. Scans
    // through it cross the lines at right angles and do not run along one.
    QCOMPARE(image.pixelColor(w / 6, h / 4), kBackground);
    // 2 rows: one horizontal line; 3 columns: two vertical lines.
    QCOMPARE(runs(image, false, w / 6), 1);
    QCOMPARE(runs(image, true, h / 4), 2);
    QCOMPARE(image.pixelColor(w / 6, h / 2), QColor(170, 255, 255));
    QCOMPARE(image.pixelColor(w / 3, h / 4), QColor(170, 255, 255));
    // The column width is rounded down before it is doubled: a width of 500 puts the second line
    // at 2 * 166 = 332, not at 1000 / 3 = 333.
    QCOMPARE(image.pixelColor(2 * (w / 3), h / 4), QColor(170, 255, 255));
}

void TstScenePreviewFrame::matrixGrids_data()
{
    QTest::addColumn<int>("matrix");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("horizontalLines");
    QTest::addColumn<int>("verticalLines");
    // The fixture gives this matrix col 4, yet two outputs are expected side by side in 2 columns.
    QTest::newRow("2 outputs: side by side") << 6 << 1 << 2 << 0 << 1;
    // Five outputs in 3 columns round up to 2 rows, with one cell left over. The line counts are
    // rows - 1 and cols - 1.
    QTest::newRow("5 outputs, col 0: 3 columns, 2 rows") << 3 << 2 << 3 << 1 << 2;
    QTest::newRow("4 outputs, col 2: 2 x 2") << 7 << 2 << 2 << 1 << 1;
}

void TstScenePreviewFrame::matrixGrids()
{
    QFETCH(int, matrix);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, horizontalLines);
    QFETCH(int, verticalLines);
    UIData::getInstance()->m_scenePreviewVal = 0;
    open(0, matrix, 1);
    QCOMPARE(mini()->rows(), rows);
    QCOMPARE(mini()->cols(), cols);
    // A cell counts as 1920 x 1080 whatever its output's size: matrix 6 has an output of 3840 x
    // 2160 and still yields 3840 x 1080.
    QCOMPARE(mini()->wallSize(), QSize(cols * 1920, rows * 1080));
    // Probed beside the tiles: on the right of the last column's first cell.
    for (PreviewItemWidget *tile : panel()->tiles())
        tile->parentWidget()->hide();
    // Hidden widgets are not part of the grab, so the picture holds the grid without the holders.
    const QImage image = mini()->grab().toImage();
    // Scanned close to the right edge and, below, close to the top edge, away from the inner lines
    // parallel to the scan.
    QCOMPARE(runs(image, false, image.width() - 2), horizontalLines);
    QCOMPARE(runs(image, true, 2), verticalLines);
}

void TstScenePreviewFrame::matrixWindowsAtTheirOutputs()
{
    // 4 outputs in 2 rows: a window on row 0 whose top is half its output's
    // height starts at a quarter of the miniature; a window on no output has
    // no tile.
    open(0, 7, 1);
    QCOMPARE(panel()->tiles().size(), 1);
    const QSize m = mini()->size();
    // The output is 1280 x 720, so a window of 640 x 360 at top 360 takes half its cell each way.
    // The cell is half the miniature, which makes every quarter above.
    QCOMPARE(holderGeometries().at(0), QRect(0, m.height() / 4, m.width() / 4, m.height() / 4));

    // Five outputs, 3 columns: the second output's window at its own scale,
    // the fifth output's window on row 1, column 1.
    open(0, 3, 1);
    QCOMPARE(panel()->tiles().size(), 2);
    const QSize n = mini()->size();
    // The second output is 1280 x 720, scaled by 1.5 to its cell: (640, 360) becomes (960, 540),
    // plus 1920 for column 1. The fifth has index 4, hence row 1, column 1.
    const QList<QRect> expected{
        SceneGeometry::scaleRect(QRect(1920 + 960, 540, 960, 540), 5760, 2160, n),
        SceneGeometry::scaleRect(QRect(1920, 1080, 1920, 1080), 5760, 2160, n),
    };
    QCOMPARE(holderGeometries(), expected);
    // The tile on the second output comes first, although its window has the higher id and level
    // of the two.
    QCOMPARE(QString(panel()->tiles().at(0)->sourceInfo().id), QString("s2"));
}

void TstScenePreviewFrame::withoutSceneVideoTheTilesShowNames()
{
    // init() has set the flag to 1, so it must be changed before open() creates the tiles.
    UIData::getInstance()->m_scenePreviewVal = 0;
    open(1, 1, 4);
    QCOMPARE(panel()->tiles().size(), 2);
    for (PreviewItemWidget *tile : panel()->tiles()) {
        QVERIFY(tile->videoWidget()->isHidden());
        QVERIFY(!tile->isSubscribed());
        QVERIFY(tile->isVisible());
    }
    QCOMPARE(panel()->tiles().at(1)->findChild<QLabel *>("titleLabel")->text(), QString("Stage"));
    QCOMPARE(subscribed(), 0);
}

void TstScenePreviewFrame::closingUnsubscribesEveryTile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("press beside the panel") << "press";
    QTest::newRow("destroyed without hiding") << "destroy";
}

void TstScenePreviewFrame::closingUnsubscribesEveryTile()
{
    QFETCH(QString, how);
    open(1, 1, 4);
    // Makes sure that there is something to release; without it the final count of 0 would prove
    // nothing.
    QCOMPARE(subscribed(), 2);
    // Records both signals in one list, because their order matters as well as their number.
    QStringList order;
    connect(m_frame.get(), &ScenePreviewFrame::callScene, this, [&](int type, int wall, int scene) {
        order << QStringLiteral("call %1 %2 %3").arg(type).arg(wall).arg(scene);
    });
    // The page hides the frame on signalHide and destroys it.
    connect(m_frame.get(), &ScenePreviewFrame::signalHide, this, [&]() {
        // Hiding inside the handler means that the frame is hidden while it is still emitting the
        // signal.
        order << "hide";
        m_frame->hide();
    });
    if (how == "ok")
        QTest::mouseClick(panel()->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
    else if (how == "cancel")
        QTest::mouseClick(panel()->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    else if (how == "press")
        QTest::mousePress(m_frame.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    else
        m_frame.reset();
    // The call must come before the hide, since the receiver closes the frame on signalHide. A
    // destroyed frame gets no order check.
    if (how == "ok")
        QCOMPARE(order, (QStringList{"call 1 1 4", "hide"}));
    else if (how != "destroy")
        QCOMPARE(order, QStringList{"hide"});
    // Counted without a flush, so the tiles must unsubscribe at once and not when their deferred
    // deletion runs.
    QCOMPARE(subscribed(), 0);
    if (m_frame) {
        // The list must be empty immediately, whereas the widgets may last until the flush that
        // follows.
        QVERIFY(panel()->tiles().isEmpty());
        flush();
        QVERIFY(mini()->findChildren<PreviewItemWidget *>().isEmpty());
        QVERIFY(mini()->findChildren<QWidget *>("SceneWin").isEmpty());
        // The records outlive their holders; resizing must not reach them.
        m_frame->setFixedSize(800, 600);
        mini()->resize(300, 200);
    }
}

void TstScenePreviewFrame::pressBesideThePanelCloses()
{
    open(1, 1, 4);
    // Nothing is connected to hide the frame here, so it stays open and can take several presses
    // in one test.
    QSignalSpy hidden(m_frame.get(), &ScenePreviewFrame::signalHide);
    QSignalSpy called(m_frame.get(), &ScenePreviewFrame::callScene);
    // Inside the panel's rectangle, its edge included, a press keeps it open.
    QTest::mousePress(m_frame.get(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 350));
    QTest::mousePress(m_frame.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 35));
    QCOMPARE(hidden.count(), 0);
    // The panel covers x from 50 to 949 and y from 35 to 664, so x = 49 is the first pixel beside
    // it.
    QTest::mousePress(m_frame.get(), Qt::LeftButton, Qt::NoModifier, QPoint(49, 350));
    QCOMPARE(hidden.count(), 1);
    QTest::mousePress(m_frame.get(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 699));
    QCOMPARE(hidden.count(), 2);
    QCOMPARE(called.count(), 0);
    // Emitting signalHide does not release the tiles by itself; the frame was neither hidden nor
    // destroyed, so both still play.
    QCOMPARE(subscribed(), 2);
}

void TstScenePreviewFrame::resizingRescalesTheHolders()
{
    open(1, 1, 4);
    m_frame->setFixedSize(1400, 900);
    flush();
    // Nine tenths of 1400 x 900 is 1260 x 810, which leaves margins of 70 and 45.
    QTRY_COMPARE(panel()->geometry(), QRect(70, 45, 1260, 810));
    const QSize m = mini()->size();
    QCOMPARE(holderGeometries(),
             (QList<QRect>{QRect(0, 0, m.width() / 2, m.height() / 2),
                           QRect(m.width() / 2, m.height() / 2, m.width() / 2, m.height() / 2)}));
    // Odd sizes show the rounding: half of 401 x 301 becomes 200 x 150 for both offset and size,
    // leaving one pixel free at the right and bottom.
    mini()->resize(401, 301);
    QCOMPARE(holderGeometries(),
             (QList<QRect>{QRect(0, 0, 200, 150), QRect(200, 150, 200, 150)}));
}

void TstScenePreviewFrame::wallWithoutExtentShowsAnEmptyMiniature()
{
    open(1, 2, 1);
    QCOMPARE(panel()->findChild<QLabel *>("label")->text(), QString("调用场景: flat scene"));
    // The scene has a window of the listed source s1, but a wall width of 0 gives no scale to
    // place it with, so no tile is made.
    QVERIFY(panel()->tiles().isEmpty());
    QCOMPARE(subscribed(), 0);
    QCOMPARE(mini()->rows(), 2);
    m_frame->setFixedSize(640, 480);
    // Rescaling with a wall width of 0 must not divide by it. At 200 x 100 with 2 x 2 cells, the
    // pixel probed below lies inside the first cell.
    mini()->resize(200, 100);
    const QImage image = mini()->grab().toImage();
    QCOMPARE(image.pixelColor(10, 10), kBackground);
}

void TstScenePreviewFrame::unreadableWallStillCalls()
{
    // The fixture has no wall 99, so the title label keeps its initial text and the grid has no
    // rows.
    open(1, 99, 4);
    QCOMPARE(panel()->findChild<QLabel *>("label")->text(), QString("TextLabel"));
    QVERIFY(panel()->tiles().isEmpty());
    QCOMPARE(mini()->rows(), 0);
    QSignalSpy called(m_frame.get(), &ScenePreviewFrame::callScene);
    QTest::mouseClick(panel()->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
    QCOMPARE(called.count(), 1);
    // The call carries the three ids given to showScene(), so it works even though nothing could
    // be read for them.
    QCOMPARE(called.at(0), (QVariantList{1, 99, 4}));
    // A matrix without outputs: its name, nothing more.
    open(0, 42, 1);
    // Unlike the unknown wall, an unknown matrix does set the title, with an empty scene name
    // after the prefix.
    QCOMPARE(panel()->findChild<QLabel *>("label")->text(), QString("调用场景: "));
    QCOMPARE(mini()->rows(), 0);
}

QTEST_MAIN(TstScenePreviewFrame)
#include "tst_scenepreviewframe.moc"
