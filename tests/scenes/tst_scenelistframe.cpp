/*
 * Exercises SceneListFrame against a small scene database: paging, reloading, sizing, layout,
 * clicks and the name filter. Before each test row init() fills a new TestDatabase from fixture();
 * build(), or the test itself, then creates and configures the frame, and naming a wall loads its
 * first page at once. The tests drive the frame through its slots or simulated mouse clicks and
 * read the result back from the QListWidget, whose items carry a scene id, a label and a tile
 * under custom roles. cleanup() destroys the frame before the database, since a page turn reads
 * from the database.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QBoxLayout>
#include <QListWidget>

#include "app/myqbutton.h"
#include "app/myqlabel.h"
#include "scenes/mysceneitemwidget.h"
#include "scenes/scenelistframe.h"
#include "tests/support/testdatabase.h"

namespace {

// Wall 7 (1920 x 1080) with 12 scenes, ids 0 to 11 in sort order; scene i
// holds i % 3 windows. Matrix 8 with two outputs and two scenes.
QByteArray fixture()
{
    // The mixed letter case serves the filter tests: "ALPHA" has to find ids 0 and 1, "elt" has to
    // find DELTA, and "ETA" has to find Zeta, Eta and Theta, ids 6 to 8.
    static const char *const names[] = {"Alpha", "alphabet", "Beta", "Gamma", "DELTA", "epsilon",
                                        "Zeta",  "Eta",      "Theta", "Iota", "Kappa", "Lambda"};
    QByteArray sql("INSERT INTO dp_wall (id, name, rows, cols, ledw, ledh) VALUES (7, 'wall', 1, 1, 1920, 1080);");
    for (int i = 0; i < 12; ++i) {
        // The sort value rises with the id, so with n rows a page, row r of page p holds scene p *
        // n + r. At 5 a page, row 2 of page 1 is scene 7.
        sql += QByteArray("INSERT INTO dp_wall_scene (id, name, user_id, wall_id, sort) VALUES (") + QByteArray::number(i)
            + ", '" + names[i] + "', 0, 7, " + QByteArray::number(i + 1) + ");";
        // Scenes 0, 1 and 2 get no, one and two windows, and the cycle repeats, so scene 7 has
        // one. Window ids restart at 0 in each scene and double as the level.
        for (int w = 0; w < i % 3; ++w)
            sql += "INSERT INTO dp_wall_scene_window (id, wall_id, user_id, scene_id, left, top, width, height, level)"
                   " VALUES (" + QByteArray::number(w) + ", 7, 0, " + QByteArray::number(i) + ", 0, 0, 960, 540, "
                + QByteArray::number(w) + ");";
    }
    sql += "INSERT INTO dp_matrix (id, name) VALUES (8, 'matrix');"
           "INSERT INTO dp_output_id (ip, width, height) VALUES ('10.0.0.1', 1920, 1080), ('10.0.0.2', 1920, 1080);"
           "INSERT INTO dp_matrix_outputs (wall_id, ip, sort) VALUES (8, '10.0.0.1', 1), (8, '10.0.0.2', 2);"
           "INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (1, 'm1', 0, 8, 1), (2, 'm2', 0, 8, 2);"
           "INSERT INTO dp_matrix_scene_window (id, wall_id, scene_id, ip, user_id, width, height) VALUES"
           " (1, 8, 2, '10.0.0.2', 0, 1920, 1080);";
    return sql;
}

// Whether the widget paints anything at its centre.
bool paints(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    // The image must start fully transparent: an alpha of 0 at the centre afterwards means that
    // nothing was drawn there.
    image.fill(Qt::transparent);
    // With empty render flags, child widgets and the default window background are left out, so
    // what reaches the image is the widget's own painting.
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return qAlpha(image.pixel(w->width() / 2, w->height() / 2)) != 0;
}

// Delivers pending events in three rounds, because handling one event may post another that is
// delivered in the next round.
void flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class TstSceneListFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pages_data();
    void pages();
    void pagingAtEitherEndDoesNothing();
    void pageTurnReadsTheWindowsAgain();
    void matrixScenes();
    void reloadReturnsToTheFirstPage();
    void unreadableOrUnsetWallGivesNoItems_data();
    void unreadableOrUnsetWallGivesNoItems();
    void sizeRule_data();
    void sizeRule();
    void resizeItemsReadsNothing();
    void directionLaysTheFrameOut();
    void clickAnnouncesTheSceneQueued();
    void filterActsOnThePageShown_data();
    void filterActsOnThePageShown();

private:
    // The setters in the order a page calls them, then the wall.
    void build(int direction = 1, const QSize &size = QSize(200, 600), int num = 5, int wallType = 1,
               int wallId = 7);
    // Looked up by object name on every call, as m_frame is replaced from test to test. The result
    // is null if the frame has no child of that name.
    QListWidget *list() const { return m_frame->findChild<QListWidget *>("listWidget"); }
    MyQButton *button(const char *name) const { return m_frame->findChild<MyQButton *>(name); }
    QList<int> sceneIds() const;
    QList<int> visibleSceneIds() const;
    QStringList labels() const;
    MySceneItemWidget *tile(int row) const;

    // Declared before m_frame so that the frame is destroyed first even when cleanup() has not
    // reset either member.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<SceneListFrame> m_frame;
};

void TstSceneListFrame::init()
{
    // A new database for each row matters because several tests delete scenes or drop whole
    // tables.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // If a check in init() fails, QtTest skips the test function for that row.
    QVERIFY(m_db->exec(fixture()));
}

void TstSceneListFrame::cleanup()
{
    // Frame first, then the events it left pending, then the database: nothing of the frame may
    // still run once the database object is gone.
    m_frame.reset();
    flush();
    m_db.reset();
}

void TstSceneListFrame::build(int direction, const QSize &size, int num, int wallType, int wallId)
{
    m_frame = std::make_unique<SceneListFrame>();
    // This 30 is the button extent in the expected sizes of sizeRule_data() and
    // directionLaysTheFrameOut(). Changing it here changes both.
    m_frame->setPageTurnHeight(30);
    m_frame->setItemStyle("#ffffff", "#ff0000", "#203040", "#405060", "", "", 12, 0);
    m_frame->setFixedSize(size.width(), size.height());
    m_frame->setDirection(direction);
    m_frame->setShowItemNum(num);
    m_frame->setPrevButtonText("上一页", "#ffffff", "#000000");
    m_frame->setPrevButtonBackground("#3366ff", "#112233", "", "");
    m_frame->setNextButtonText("下一页", "#ffffff", "#000000");
    m_frame->setNextButtonBackground("#3366ff", "#112233", "", "");
    // The wall comes last because this call loads the scenes with the page size and item style set
    // above. The tests read the list right after build(), so loading must not wait for the event
    // loop.
    m_frame->onScreenChange(wallType, wallId);
}

// Covers hidden rows too, so the empty slots of a short last page appear as -1. visibleSceneIds()
// leaves them out.
QList<int> TstSceneListFrame::sceneIds() const
{
    QList<int> out;
    for (int row = 0; row < list()->count(); ++row)
        out << list()->item(row)->data(SceneListFrame::SceneIdRole).toInt();
    return out;
}

QList<int> TstSceneListFrame::visibleSceneIds() const
{
    QList<int> out;
    for (int row = 0; row < list()->count(); ++row) {
        // A row may be hidden for two reasons, as an empty slot or by the filter, and both drop
        // out here.
        if (!list()->item(row)->isHidden())
            out << list()->item(row)->data(SceneListFrame::SceneIdRole).toInt();
    }
    return out;
}

QStringList TstSceneListFrame::labels() const
{
    QStringList out;
    for (int row = 0; row < list()->count(); ++row) {
        // The role holds a plain QObject pointer, so it is cast back to the label type. A missing
        // label yields "?", which keeps it distinct from the empty name of an unused slot.
        auto *label = qobject_cast<MyQLabel *>(list()->item(row)->data(SceneListFrame::LabelRole).value<QObject *>());
        out << (label ? label->currentText() : QStringLiteral("?"));
    }
    return out;
}

MySceneItemWidget *TstSceneListFrame::tile(int row) const
{
    // The row must exist, since QListWidget::item() returns null outside its range. The result is
    // null if the role holds no scene tile.
    return qobject_cast<MySceneItemWidget *>(list()->item(row)->data(SceneListFrame::TileRole).value<QObject *>());
}

void TstSceneListFrame::pages_data()
{
    QTest::addColumn<int>("scenes");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("pageCount");
    // Per page: the scene ids of the rows shown.
    QTest::addColumn<QList<QList<int>>>("shown");

    // 12 scenes at 5 a page round up to 3 pages, the last with 2 scenes and 3 empty slots.
    QTest::newRow("12 scenes, 5 a page: 3 pages")
        << 12 << 5 << 3 << QList<QList<int>>{{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11}};
    QTest::newRow("3 scenes, 5 a page: 3 items, 1 page") << 3 << 5 << 1 << QList<QList<int>>{{0, 1, 2}};
    QTest::newRow("5 scenes, 5 a page") << 5 << 5 << 1 << QList<QList<int>>{{0, 1, 2, 3, 4}};
    QTest::newRow("6 scenes, 5 a page") << 6 << 5 << 2 << QList<QList<int>>{{0, 1, 2, 3, 4}, {5}};
    QTest::newRow("12 scenes, 1 a page, first and last")
        << 12 << 1 << 12 << QList<QList<int>>{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}};
    // The page count is 0, yet "shown" has one empty entry, so the loop in pages() still runs once
    // and checks that neither button is painted.
    QTest::newRow("no scenes") << 0 << 5 << 0 << QList<QList<int>>{{}};
}

void TstSceneListFrame::pages()
{
    QFETCH(int, scenes);
    QFETCH(int, num);
    QFETCH(int, pageCount);
    QFETCH(QList<QList<int>>, shown);
    // Ids run from 0, so deleting from id "scenes" upwards leaves exactly that many. With 12
    // nothing is deleted.
    QVERIFY(m_db->exec("DELETE FROM dp_wall_scene WHERE id >= ?1", {scenes}));
    build(1, QSize(200, 600), num);
    QCOMPARE(m_frame->pageCount(), pageCount);
    // The first page decides the number of items: 3 scenes at 5 a page give 3 items, not 5.
    QCOMPARE(list()->count(), qMin(num, scenes));
    QCOMPARE(m_frame->currentPage(), 0);

    // The tiles of the first load serve every page.
    QList<MySceneItemWidget *> tiles;
    for (int row = 0; row < list()->count(); ++row)
        tiles << tile(row);

    for (int page = 0; page < shown.size(); ++page) {
        // Page 0 is checked as loaded; later pages are reached by one click each, so the loop has
        // to go through them in order.
        if (page > 0)
            QTest::mouseClick(button("nextBtn"), Qt::LeftButton);
        QCOMPARE(m_frame->currentPage(), page);
        QCOMPARE(visibleSceneIds(), shown.at(page));
        for (int row = 0; row < list()->count(); ++row) {
            QCOMPARE(tile(row), tiles.at(row));
            const bool used = row < shown.at(page).size();
            QCOMPARE(list()->item(row)->isHidden(), !used);
            // A slot past the last scene holds no scene and no name.
            QCOMPARE(sceneIds().at(row), used ? shown.at(page).at(row) : -1);
            QCOMPARE(labels().at(row).isEmpty(), !used);
            if (used)
                QCOMPARE(tile(row)->sceneId(), shown.at(page).at(row));
        }
        // A button paints only while there is a page on its side. With 12 pages, "next" goes blank
        // on page 11, as 11 < 11 is false.
        QCOMPARE(paints(button("prevBtn")), page > 0);
        QCOMPARE(paints(button("nextBtn")), page < pageCount - 1);
    }
}

void TstSceneListFrame::pagingAtEitherEndDoesNothing()
{
    build();
    MyQButton *prev = button("prevBtn");
    MyQButton *next = button("nextBtn");
    const QStringList first = labels();
    // The button stays enabled although it paints nothing, so the click does reach it and the
    // paging code itself has to stop at the end.
    QVERIFY(prev->isEnabled());
    QTest::mouseClick(prev, Qt::LeftButton);
    QCOMPARE(m_frame->currentPage(), 0);
    QCOMPARE(labels(), first);
    QVERIFY(!paints(prev));

    // Two turns lead from page 0 to page 2, the last, where scenes 10 and 11 are followed by three
    // empty slots.
    m_frame->onNextBtnClicked();
    m_frame->onNextBtnClicked();
    const QStringList last = labels();
    QCOMPARE(last, (QStringList{"Kappa", "Lambda", "", "", ""}));
    QVERIFY(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(m_frame->currentPage(), 2);
    QCOMPARE(labels(), last);
    QVERIFY(!paints(next));

    m_frame->onPrevBtnClicked();
    QCOMPARE(labels(), (QStringList{"epsilon", "Zeta", "Eta", "Theta", "Iota"}));
    QVERIFY(paints(prev));
    QVERIFY(paints(next));
    // The three rows hidden on the last page must be shown again on the full page before it.
    QCOMPARE(visibleSceneIds(), (QList<int>{5, 6, 7, 8, 9}));
}

void TstSceneListFrame::pageTurnReadsTheWindowsAgain()
{
    build();
    QCOMPARE(tile(2)->sceneWindows().size(), 2);
    // Scene 7 gains windows after the load; scene 2 loses its own.
    QVERIFY(m_db->exec("INSERT INTO dp_wall_scene_window (id, wall_id, user_id, scene_id, width, height) VALUES"
                       " (9, 7, 0, 7, 10, 10), (10, 7, 0, 7, 10, 10), (11, 7, 0, 7, 10, 10);"
                       "DELETE FROM dp_wall_scene_window WHERE scene_id = 2;"));
    m_frame->onNextBtnClicked();
    QCOMPARE(tile(2)->sceneId(), 7);
    // Scene 7 began with one window (7 % 3) and gained three. The count of 4 shows that the page
    // turn read the database and not a copy from the first load.
    QCOMPARE(tile(2)->sceneWindows().size(), 4);
    m_frame->onPrevBtnClicked();
    QCOMPARE(tile(2)->sceneId(), 2);
    // The same tile showed two windows before, so going back must replace its old windows even
    // with an empty result.
    QCOMPARE(tile(2)->sceneWindows().size(), 0);
}

void TstSceneListFrame::matrixScenes()
{
    // Wall type 0 with id 8 selects the matrix of the fixture, while type 1 selects a splicing
    // wall.
    build(1, QSize(200, 600), 5, 0, 8);
    QCOMPARE(labels(), (QStringList{"m1", "m2"}));
    QCOMPARE(tile(1)->wallType(), 0);
    // Row 1 is matrix scene 2, the one with a window in the fixture.
    QCOMPARE(tile(1)->sceneWindows().size(), 1);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // The cells are waited for after the frame is exposed, one for each of the two outputs of the
    // matrix.
    QTRY_COMPARE(tile(1)->outputCells().size(), 2);
    QCOMPARE(tile(1)->windowRects().size(), 1);

    // Another wall type and id: the splicing wall's scenes.
    m_frame->onScreenChange(1, 7);
    // The same frame grows from 2 items to 5, so a change of wall must rebuild the rows rather
    // than refill them.
    QCOMPARE(list()->count(), 5);
    QCOMPARE(m_frame->wallType(), 1);
    QCOMPARE(m_frame->wallId(), 7);
}

void TstSceneListFrame::reloadReturnsToTheFirstPage()
{
    build();
    m_frame->onNextBtnClicked();
    QCOMPARE(m_frame->currentPage(), 1);
    QVERIFY(m_db->exec("DELETE FROM dp_wall_scene WHERE id = 0;"));
    m_frame->onUpdateScene();
    QCOMPARE(m_frame->currentPage(), 0);
    // 11 scenes remain, which still make 3 pages of 5, 5 and 1. The ids on the first page move up
    // by one.
    QCOMPARE(m_frame->pageCount(), 3);
    QCOMPARE(sceneIds(), (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(!paints(button("prevBtn")));
    QVERIFY(paints(button("nextBtn")));
}

void TstSceneListFrame::unreadableOrUnsetWallGivesNoItems_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<int>("wallId");
    QTest::newRow("scene table unreadable") << QByteArray("DROP TABLE dp_wall_scene;") << 7;
    // The id -1 tells the test not to call onScreenChange() at all.
    QTest::newRow("wall never named") << QByteArray() << -1;
}

void TstSceneListFrame::unreadableOrUnsetWallGivesNoItems()
{
    QFETCH(QByteArray, sql);
    QFETCH(int, wallId);
    if (!sql.isEmpty())
        QVERIFY(m_db->exec(sql));
    // Set up by hand because build() always names a wall, and one row needs a frame that never had
    // one.
    m_frame = std::make_unique<SceneListFrame>();
    m_frame->setFixedSize(200, 600);
    m_frame->setDirection(1);
    m_frame->setShowItemNum(5);
    if (wallId >= 0)
        m_frame->onScreenChange(1, wallId);
    QCOMPARE(list()->count(), 0);
    QCOMPARE(m_frame->pageCount(), 0);
    QVERIFY(!paints(button("prevBtn")));
    QVERIFY(!paints(button("nextBtn")));
    // With a page count of 0, neither direction may move the current page off 0.
    m_frame->onNextBtnClicked();
    m_frame->onPrevBtnClicked();
    QCOMPARE(m_frame->currentPage(), 0);
}

void TstSceneListFrame::sizeRule_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("num");
    QTest::addColumn<QSize>("item");
    QTest::addColumn<QSize>("listSize");
    // Vertical: (H + 2 - 2 (30 + 5 + 5)) / n - 1 high, the frame less the
    // margins wide.
    QTest::newRow("vertical 600 high, 5") << 1 << QSize(200, 600) << 5 << QSize(190, 103) << QSize(190, 522);
    QTest::newRow("vertical 578 high, 4") << 1 << QSize(200, 578) << 4 << QSize(190, 124) << QSize(190, 500);
    QTest::newRow("vertical 100 high, 1") << 1 << QSize(300, 100) << 1 << QSize(290, 21) << QSize(290, 22);
    // The axes swap: 800 + 2 - 80 = 722 wide, 722 / 5 - 1 = 143 for an item, and 150 - 10 = 140
    // high.
    QTest::newRow("horizontal 800 wide, 5") << 0 << QSize(800, 150) << 5 << QSize(143, 140) << QSize(722, 140);
    // 50 + 2 - 80 is -28, so both the list height and the item height must be held at 0.
    QTest::newRow("too small: nothing negative") << 1 << QSize(40, 50) << 5 << QSize(30, 0) << QSize(30, 0);
}

void TstSceneListFrame::sizeRule()
{
    QFETCH(int, direction);
    QFETCH(QSize, frame);
    QFETCH(int, num);
    QFETCH(QSize, item);
    QFETCH(QSize, listSize);
    build(direction, frame, num);
    QCOMPARE(QSize(m_frame->itemWidth(), m_frame->itemHeight()), item);
    // The frame is not shown in this test, so the list must have its final size as soon as build()
    // returns.
    QCOMPARE(list()->size(), listSize);
    for (int row = 0; row < list()->count(); ++row)
        QCOMPARE(list()->item(row)->sizeHint(), item);
}

void TstSceneListFrame::resizeItemsReadsNothing()
{
    build();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // Taken before the tables are dropped, for comparison after the resize: scenes 0, 1 and 2 have
    // 0, 1 and 2 windows.
    const QList<int> windows{tile(0)->sceneWindows().size(), tile(1)->sceneWindows().size(),
                             tile(2)->sceneWindows().size()};
    // Were anything read, these would now come back empty.
    QVERIFY(m_db->exec("DROP TABLE dp_wall_scene_window; DROP TABLE dp_wall_scene; DROP TABLE dp_wall;"));
    m_frame->setFixedSize(300, 478);
    m_frame->resizeItems();
    // 478 + 2 - 80 = 400, and 400 / 5 - 1 = 79.
    QCOMPARE(m_frame->itemHeight(), (478 - 78) / 5 - 1);
    QCOMPARE(m_frame->itemWidth(), 290);
    QCOMPARE(list()->count(), 5);
    QCOMPARE(labels(), (QStringList{"Alpha", "alphabet", "Beta", "Gamma", "DELTA"}));
    QCOMPARE((QList<int>{tile(0)->sceneWindows().size(), tile(1)->sceneWindows().size(),
                         tile(2)->sceneWindows().size()}),
             windows);
    for (int row = 0; row < list()->count(); ++row) {
        QCOMPARE(list()->item(row)->sizeHint(), QSize(290, 79));
        // The tile widget is measured as well as the size hint, since both must follow the new
        // item size.
        QCOMPARE(list()->itemWidget(list()->item(row))->size(), QSize(290, 79));
    }
    QTRY_COMPARE(tile(2)->windowRects().size(), 2);
}

void TstSceneListFrame::directionLaysTheFrameOut()
{
    build(1, QSize(200, 600));
    auto *vertical = qobject_cast<QVBoxLayout *>(m_frame->layout());
    QVERIFY(vertical);
    QCOMPARE(vertical->objectName(), QString("verticalLayout"));
    QCOMPARE(vertical->indexOf(button("prevBtn")), 0);
    QCOMPARE(vertical->indexOf(list()), 1);
    QCOMPARE(vertical->indexOf(button("nextBtn")), 2);
    QCOMPARE(list()->spacing(), 2);
    QCOMPARE(list()->flow(), QListView::TopToBottom);
    QCOMPARE(list()->isWrapping(), false);
    QCOMPARE(list()->movement(), QListView::Static);
    QCOMPARE(button("prevBtn")->maximumHeight(), 30);
    // The paging buttons show pictures, never the text they are given.
    QCOMPARE(button("prevBtn")->currentText(), QString());
    QCOMPARE(button("nextBtn")->currentText(), QString());
    QVERIFY(!button("prevBtn")->fillStretch());

    m_frame->setPageTurnHeight(44);
    m_frame->setDirection(0);
    // A widget has one layout at a time, so this cast also shows that the vertical one was
    // replaced. The pointer "vertical" must not be used from here on.
    auto *horizontal = qobject_cast<QHBoxLayout *>(m_frame->layout());
    QVERIFY(horizontal);
    QCOMPARE(horizontal->objectName(), QString("horizontalLayout"));
    QCOMPARE(list()->flow(), QListView::LeftToRight);
    // In a horizontal frame the page turn height becomes the fixed width of the buttons.
    QCOMPARE(button("nextBtn")->minimumWidth(), 44);
    QCOMPARE(button("nextBtn")->maximumWidth(), 44);
}

void TstSceneListFrame::clickAnnouncesTheSceneQueued()
{
    build();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QSignalSpy spy(m_frame.get(), &SceneListFrame::signalScenePrevewShow);
    // The row has no valid rectangle until the view has laid out its items, and the click position
    // is taken from it.
    QTRY_VERIFY(list()->visualItemRect(list()->item(3)).isValid());
    const QPoint centre = list()->visualItemRect(list()->item(3)).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // Nothing may arrive before the event loop runs; the next line then waits for the queued
    // signal with the wall id and scene id.
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    QCOMPARE(spy.at(0).at(1).toInt(), 3);

    // A reload between the click and the announcement: the scene clicked.
    m_frame->onNextBtnClicked();
    const QPoint second = list()->visualItemRect(list()->item(1)).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    // Row 1 was scene 6 when clicked, but the reload returns to page 0, where row 1 is scene 1.
    // Expecting 6 proves that the id is taken at the click.
    m_frame->onUpdateScene();
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).toInt(), 6);

    // The slot itself announces at once; an empty slot announces nothing.
    m_frame->onNextBtnClicked();
    // The reload left the frame on page 0, so two turns reach the last page: row 1 is scene 11 and
    // row 4 is empty.
    m_frame->onNextBtnClicked();
    m_frame->onItemClicked(list()->item(1));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(1).toInt(), 11);
    m_frame->onItemClicked(list()->item(4));
    QCOMPARE(spy.count(), 3);
}

void TstSceneListFrame::filterActsOnThePageShown_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("visible");
    QTest::newRow("other letter case, part of the name") << 0 << "ALPHA" << QList<int>{0, 1};
    QTest::newRow("lower case of upper-case name") << 0 << "elt" << QList<int>{4};
    QTest::newRow("found in no name") << 0 << "zzz" << QList<int>();
    QTest::newRow("empty: every row") << 0 << "" << QList<int>{0, 1, 2, 3, 4};
    // Alpha and alphabet are on page 0. The filter must neither find them from page 1 nor turn the
    // page.
    QTest::newRow("only the page shown") << 1 << "alpha" << QList<int>();
    QTest::newRow("page 2") << 1 << "ETA" << QList<int>{6, 7, 8};
    // An empty text matches every name, so the empty slots need their own test to stay hidden.
    QTest::newRow("empty on the last page: the scenes, not the empty slots") << 2 << "" << QList<int>{10, 11};
    QTest::newRow("last page") << 2 << "a" << QList<int>{10, 11};
}

void TstSceneListFrame::filterActsOnThePageShown()
{
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(QList<int>, visible);
    build();
    for (int i = 0; i < page; ++i)
        m_frame->onNextBtnClicked();
    // The slot only keeps the text.
    m_frame->onSearch("zzz");
    QCOMPARE(m_frame->lastSearch(), QString("zzz"));
    // Still a full page of 5, or the 2 scenes of the last page, although "zzz" matches no name.
    QCOMPARE(visibleSceneIds().size(), page == 2 ? 2 : 5);

    // Hides every row first, so the second search must bring matching rows back instead of
    // narrowing what is still visible.
    m_frame->searchText("zzz");
    m_frame->searchText(text);
    QCOMPARE(visibleSceneIds(), visible);
}

// Creates the application object and runs the private slots. The moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstSceneListFrame)
#include "tst_scenelistframe.moc"
