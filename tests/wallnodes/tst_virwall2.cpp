/*
 * Drives a VirWall2 canvas, whose cells stand at free rectangles on an irregular wall, and checks
 * frames, stored rows, recorded node commands and notices together. A test stores the wall with
 * its cells, opens the canvas on it, and then adds, moves, deletes, binds or unbinds. A cell's
 * place in the stored list is its column in row 0 and also its index on the canvas, and the checks
 * rely on that throughout. Editing a rectangle changes the database at once, while nodes hear of
 * it when the layout is applied or a node is bound.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <memory>

#include "tests/support/testenv.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/virwall2.h"

using namespace WallFixture;

namespace {
// An aggregate, filled in member order. The unit sizes come last so that a test can leave them out
// and get 1920 x 1080.
struct Cell
{
    int left, top, width, height;
    QString ip;
    int unitW = 1920;
    int unitH = 1080;
};
} // namespace

class TstVirWall2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void toFrameRect_data();
    void toFrameRect();
    void cellsStandAtTheirRectangles();
    void addCell_data();
    void addCell();
    void clickAndModifySelectedCell();
    void deleteSelectedCell();
    void applyLayoutPushesTheMovedLayout();
    void bindingPushesTheWallAsStored();
    void refusedBindings_data();
    void refusedBindings();
    void unbindButton();
    void refusedWritesAreNotShown_data();
    void refusedWritesAreNotShown();

private:
    // An irregular wall holding the cells, in this order (rows 1, columns as
    // many as there are cells; none: rows and columns 0).
    bool storeIrregular(int wallId, int ledw, int ledh, const QList<Cell> &cells);
    std::unique_ptr<VirWall2> openCanvas(int wallId);
    void click(VirWall2 &canvas, int index);
    QList<QStringList> storedCells(int wallId);

    WallTestEnv m_env;
};

void TstVirWall2::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// Runs before every data row, so a table can store the same wall id again and again. If the
// environment does not start, QtTest skips the test function.
void TstVirWall2::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
}

void TstVirWall2::cleanup()
{
    m_env.reset();
}

// The position in the list becomes the column, with row 0 throughout. The wall itself is stored
// without rows or columns and gets 1 x n once the cells are in; with no cells it stays at 0 x 0,
// the state from which a first cell is added. Nothing is checked for overlap here, so the
// rectangles must be valid as given.
bool TstVirWall2::storeIrregular(int wallId, int ledw, int ledh, const QList<Cell> &cells)
{
    if (!storeWall(irregularWall(wallId, ledw, ledh)))
        return false;
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &c = cells.at(i);
        if (!m_env.db->exec("INSERT INTO dp_wall_node (ip, wall_id, row, col, left, top, width, height, unit_w, unit_h) "
                        "VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                        {c.ip, wallId, i, c.left, c.top, c.width, c.height, c.unitW, c.unitH}))
            return false;
    }
    return cells.isEmpty()
           || m_env.db->exec("UPDATE dp_wall SET rows = 1, cols = ?1 WHERE id = ?2", {cells.size(), wallId});
}

// The cells are on the canvas as soon as this returns, with no separate build step, so the wall
// has to be stored beforehand. Rows changed later in the database by hand are not what the canvas
// was opened with.
std::unique_ptr<VirWall2> TstVirWall2::openCanvas(int wallId)
{
    std::unique_ptr<VirWall2> canvas(new VirWall2);
    canvas->setWallId(wallId);
    canvas->setSelectEnabled(true);
    return canvas;
}

// Shows the canvas on first use, then presses on a label inside the cell, which selects it. A
// failed QVERIFY leaves only this helper, not the calling test.
void TstVirWall2::click(VirWall2 &canvas, int index)
{
    if (!canvas.isVisible()) {
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    }
    QTest::mousePress(canvas.cellAt(index)->findChild<CellLabel *>("label_3"), Qt::LeftButton);
}

// Sorted by column, so entry i belongs to the canvas's cell i. In an entry, index 2 is left, 4 the
// width and 8 the address.
QList<QStringList> TstVirWall2::storedCells(int wallId)
{
    return m_env.db->rows("SELECT row, col, left, top, width, height, unit_w, unit_h, ip FROM dp_wall_node "
                      "WHERE wall_id = ?1 ORDER BY row, col",
                      {wallId});
}

// Expected values are for a canvas of 508 x 383 and are rounded down. On the 3840 x 2160 wall, 508
// x 1920 / 3840 = 254, and 383 x 1080 / 2160 = 191.5 becomes 191.
void TstVirWall2::toFrameRect_data()
{
    QTest::addColumn<int>("ledw");
    QTest::addColumn<int>("ledh");
    QTest::addColumn<QRect>("wallRect");
    QTest::addColumn<QRect>("frameRect");
    QTest::newRow("right half of a 4K wall's top") << 3840 << 2160 << QRect(1920, 0, 1920, 1080)
                                                   << QRect(254, 0, 254, 191);
    // 383 x 960000000 needs more than 32 bits.
    QTest::newRow("wall of 1.28e9 pixels") << 1280000000 << 1280000000 << QRect(640000000, 320000000, 640000000, 960000000)
                                           << QRect(254, 95, 254, 287);
    // A wall with a zero side has no scale to divide by, and the result is a null rectangle.
    QTest::newRow("wall without a width") << 0 << 1080 << QRect(0, 0, 1920, 1080) << QRect();
    QTest::newRow("wall without a height") << 3840 << 0 << QRect(0, 0, 1920, 1080) << QRect();
}

void TstVirWall2::toFrameRect()
{
    QFETCH(int, ledw);
    QFETCH(int, ledh);
    QFETCH(QRect, wallRect);
    QFETCH(QRect, frameRect);
    QVERIFY(storeIrregular(4, ledw, ledh, {{0, 0, 1920, 1080, "127.0.0.2"}}));
    auto canvas = openCanvas(4);
    // The canvas size that the expected rectangles are worked out from.
    QCOMPARE(canvas->size(), QSize(508, 383));
    QCOMPARE(canvas->toFrameRect(wallRect), frameRect);
    // Only the two walls with a zero side go on from here.
    if (!frameRect.isNull())
        return;
    // Nothing can be shown on, or added to, a wall that has no pixels.
    QCOMPARE(canvas->cellCount(), 0);
    QVERIFY(canvas->findChildren<CellFrame *>().isEmpty());
    // The second check shows that the refusal kept the database as it was: the one cell stored by
    // the test is still the only one, though the canvas shows none.
    QCOMPARE(canvas->setCellRect(false, 0, 0, 10, 10, 0, 0), VirWall2::CellEdit::Refused);
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE wall_id = 4"), QStringLiteral("1"));
    // A resize places the cells anew, and must not bring any up on a wall without pixels.
    canvas->resize(600, 400);
    QCOMPARE(canvas->cellCount(), 0);
}

void TstVirWall2::cellsStandAtTheirRectangles()
{
    QVERIFY(storeIrregular(4, 3840, 2160,
                           {{0, 0, 1920, 1080, "127.0.0.2", 1366, 768}, {1920, 1080, 1920, 1080, "", 0, 0}}));
    auto canvas = openCanvas(4);
    QCOMPARE(canvas->cellCount(), 2);
    const CellFrame *bound = canvas->cellAt(0);
    const CellFrame *free = canvas->cellAt(1);
    QCOMPARE(bound->posText(), QStringLiteral("0,0,1920,1080"));
    // The text gives left, top, right and bottom, where right is left + width: 1920 + 1920 = 3840.
    // QRect::right() would be one less.
    QCOMPARE(free->posText(), QStringLiteral("1920,1080,3840,2160"));
    QCOMPARE(bound->sizeText(), QStringLiteral("1920x1080"));
    QCOMPARE(bound->getNodeIp(), QStringLiteral("127.0.0.2"));
    QVERIFY(free->getNodeIp().isEmpty());
    QCOMPARE(bound->unitW, 1366);
    QCOMPARE(bound->unitH, 768);
    QVERIFY(bound->isSelectEnabled());
    QCOMPARE(bound->geometry(), QRect(0, 0, 254, 191));
    // Left is 508 x 1920 / 3840 = 254 and top 383 x 1080 / 2160 = 191, rounded down.
    QCOMPARE(free->geometry(), QRect(254, 191, 254, 191));

    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    // Twice the width and twice the height, so the free cell moves to 508 x 2 / 2 = 508 and 766 /
    // 2 = 383. The canvas is shown first because Qt holds back the resize event of a hidden widget
    // until it is shown.
    canvas->resize(1016, 766);
    QCOMPARE(free->geometry(), QRect(508, 383, 508, 383));
    QVERIFY(m_env.nodes->commands().isEmpty());
}

// The limits are tested to the pixel. A cell may start at 1920 where its neighbour ends, but not
// at 1919; and 1920 + 1921 = 3841 is one too many for a wall 3840 wide. Negative positions and
// empty sizes are refused too, even when no other cell is there.
void TstVirWall2::addCell_data()
{
    QTest::addColumn<int>("existing"); // cells of 1920 x 1080 from the left edge
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("refused");
    // A 3840 x 1080 wall.
    QTest::newRow("beside a cell, edges touching") << 1 << QRect(1920, 0, 1920, 1080) << false;
    QTest::newRow("overlapping a cell by one pixel") << 1 << QRect(1919, 0, 1920, 1080) << true;
    QTest::newRow("one pixel past the wall's width") << 1 << QRect(1920, 0, 1921, 1080) << true;
    QTest::newRow("first cell filling the wall") << 0 << QRect(0, 0, 3840, 1080) << false;
    QTest::newRow("first cell outside the wall") << 0 << QRect(3000, 0, 1920, 1080) << true;
    QTest::newRow("first cell below the wall") << 0 << QRect(0, 1, 1920, 1080) << true;
    QTest::newRow("first cell left of the wall") << 0 << QRect(-1, 0, 100, 100) << true;
    QTest::newRow("first cell above the wall") << 0 << QRect(0, -5, 100, 100) << true;
    QTest::newRow("first cell without a width") << 0 << QRect(0, 0, 0, 100) << true;
    QTest::newRow("first cell without a height") << 0 << QRect(0, 0, 100, 0) << true;
    QTest::newRow("third cell, between two") << 2 << QRect(960, 0, 960, 1080) << false;
}

void TstVirWall2::addCell()
{
    QFETCH(int, existing);
    QFETCH(QRect, rect);
    QFETCH(bool, refused);
    QList<Cell> cells;
    // With two cells, each is 960 wide and they start at 0 and 1920, which leaves 960 to 1920 free
    // for the third one.
    for (int i = 0; i < existing; ++i)
        cells << Cell{i * 1920, 0, existing == 2 ? 960 : 1920, 1080, ""};
    QVERIFY(storeIrregular(3, 3840, 1080, cells));
    const QList<QStringList> before = storedCells(3);
    const QList<QStringList> wallBefore = m_env.db->rows("SELECT rows, cols FROM dp_wall WHERE id = 3");
    auto canvas = openCanvas(3);
    // A child created under a parent that is already visible stays hidden until it is shown
    // itself. Showing the canvas before the add makes the isVisible check below meaningful.
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));

    // The first argument chooses the mode: false adds a cell, true changes the selected one.
    QCOMPARE(canvas->setCellRect(false, rect.x(), rect.y(), rect.width(), rect.height(), 1366, 768),
             refused ? VirWall2::CellEdit::Refused : VirWall2::CellEdit::Done);
    // After a refusal neither the cells nor the wall's row and column counts may differ from what
    // was read before.
    if (refused) {
        QCOMPARE(canvas->cellCount(), existing);
        QCOMPARE(storedCells(3), before);
        QCOMPARE(m_env.db->rows("SELECT rows, cols FROM dp_wall WHERE id = 3"), wallBefore);
        return;
    }
    QCOMPARE(canvas->cellCount(), existing + 1);
    const CellFrame *added = canvas->cellAt(existing);
    QVERIFY(added->isVisible());
    QVERIFY(!added->isBound());
    QCOMPARE(added->geometry(), canvas->toFrameRect(rect));
    QCOMPARE(added->sizeText(), QStringLiteral("%1x%2").arg(rect.width()).arg(rect.height()));
    // The new cell takes the next column, even when it lies between two others on the wall: the
    // third cell gets column 2 although its left is 960.
    const QStringList row = storedCells(3).value(existing);
    QCOMPARE(row, (QStringList{"0", QString::number(existing), QString::number(rect.x()), QString::number(rect.y()),
                               QString::number(rect.width()), QString::number(rect.height()), "1366", "768", ""}));
    // The wall's column count follows the number of cells. A first cell also takes the rows from 0
    // to 1.
    QCOMPARE(m_env.db->rows("SELECT rows, cols FROM dp_wall WHERE id = 3"),
             (QList<QStringList>{{"1", QString::number(existing + 1)}}));
    // An added cell has no node, and the nodes of other cells are not told of it.
    QVERIFY(m_env.nodes->commands().isEmpty());
}

void TstVirWall2::clickAndModifySelectedCell()
{
    QVERIFY(storeIrregular(3, 3840, 1080, {{0, 0, 1920, 1080, "127.0.0.2", 1920, 1080}, {1920, 0, 1920, 1080, ""}}));
    auto canvas = openCanvas(3);
    const QList<QStringList> before = storedCells(3);
    // Nothing selected: nothing to modify, and nothing refused.
    QCOMPARE(canvas->setCellRect(true, 5, 0, 100, 100, 0, 0), VirWall2::CellEdit::Done);
    QCOMPARE(storedCells(3), before);

    QSignalSpy clicks(canvas.get(), &VirWall2::signalCellClick);
    // Two presses in a row, to show that selecting cell 0 releases cell 1. There are no shared
    // rows or columns to highlight, so the state is just 1 or 0.
    click(*canvas, 1);
    click(*canvas, 0);
    QCOMPARE(canvas->cellAt(0)->selectState(), 1);
    QCOMPARE(canvas->cellAt(1)->selectState(), 0);
    QCOMPARE(clicks.count(), 2);
    // The arguments are left, top, width, height, unit width, unit height and address, the last
    // one empty for a free cell.
    QCOMPARE(clicks.at(0), (QVariantList{1920, 0, 1920, 1080, 1920, 1080, ""}));
    QCOMPARE(clicks.at(1), (QVariantList{0, 0, 1920, 1080, 1920, 1080, "127.0.0.2"}));

    // Its own old place does not count against the selected cell.
    QCOMPARE(canvas->setCellRect(true, 10, 0, 1900, 1080, 1280, 720), VirWall2::CellEdit::Done);
    QCOMPARE(canvas->cellAt(0)->posText(), QStringLiteral("10,0,1910,1080"));
    QCOMPARE(canvas->cellAt(0)->geometry(), canvas->toFrameRect(QRect(10, 0, 1900, 1080)));
    QCOMPARE(storedCells(3).at(0),
             (QStringList{"0", "0", "10", "0", "1900", "1080", "1280", "720", "127.0.0.2"}));
    // Another cell's does.
    QCOMPARE(canvas->setCellRect(true, 100, 0, 1900, 1080, 0, 0), VirWall2::CellEdit::Refused);
    // Index 2 is left. It still holds 10 from the accepted move, so the refused one wrote nothing.
    QCOMPARE(storedCells(3).at(0).at(2), QStringLiteral("10"));
    QCOMPARE(storedCells(3).at(1), before.at(1));
    QVERIFY(m_env.nodes->commands().isEmpty());
}

void TstVirWall2::deleteSelectedCell()
{
    QVERIFY(storeIrregular(3, 3840, 1080,
                           {{0, 0, 1280, 1080, "127.0.0.2"},
                            {1280, 0, 1280, 1080, "127.0.0.3"},
                            {2560, 0, 1280, 1080, "127.0.0.4"}}));
    QVERIFY(m_env.db->exec("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.2', 3), ('127.0.0.3', 3);"
                       "UPDATE dp_wall_audiostate SET ip = '127.0.0.2' WHERE wall_id = 3"));
    auto canvas = openCanvas(3);
    const QList<QStringList> before = storedCells(3);
    // With nothing selected there is nothing to delete, and that counts as success: true, with the
    // cells, rows and nodes untouched.
    QVERIFY(canvas->deleteSelectedCell());
    QCOMPARE(canvas->cellCount(), 3);
    QCOMPARE(storedCells(3), before);
    QVERIFY(m_env.nodes->commands().isEmpty());

    click(*canvas, 0);
    // QPointer turns null once the frame is destroyed. The frame leaves the canvas's list at once,
    // but its destruction may wait for the event loop, hence the polling further down.
    QPointer<CellFrame> gone = canvas->cellAt(0);
    QVERIFY(canvas->deleteSelectedCell());
    // The node of the deleted cell is released like an unbound one: first from audio, then from
    // the wall.
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.2", {"unbindaudio", "deletewall"}));
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.2").at(1), QByteArray(R"({"cmd":"deletewall","id":3})"));
    QCOMPARE(canvas->cellCount(), 2);
    QCOMPARE(canvas->cellAt(0)->getNodeIp(), QStringLiteral("127.0.0.3"));
    QTRY_VERIFY(gone.isNull());
    // The columns close up: 1 and 2 become 0 and 1, while the rectangles stay, so the cell now in
    // column 0 still starts at 1280. Without this, column and canvas index would drift apart.
    QCOMPARE(storedCells(3), (QList<QStringList>{{"0", "0", "1280", "0", "1280", "1080", "1920", "1080", "127.0.0.3"},
                                                 {"0", "1", "2560", "0", "1280", "1080", "1920", "1080", "127.0.0.4"}}));
    QCOMPARE(m_env.db->rows("SELECT rows, cols FROM dp_wall WHERE id = 3"), (QList<QStringList>{{"1", "2"}}));
    // Only the deleted cell's node loses its audio entry. It was also the wall's chosen audio
    // source, and that is cleared.
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_wall_audio_node"), QStringList{"127.0.0.3"});
    QCOMPARE(m_env.db->value("SELECT ip FROM dp_wall_audiostate WHERE wall_id = 3"), QString());
}

void TstVirWall2::applyLayoutPushesTheMovedLayout()
{
    QVERIFY(storeIrregular(6, 3840, 1080, {{0, 0, 1920, 1080, "127.0.0.2"}, {1920, 0, 1920, 1080, "127.0.0.3"}}));
    auto canvas = openCanvas(6);
    click(*canvas, 1);
    QCOMPARE(canvas->setCellRect(true, 1920, 0, 1000, 540, 1920, 1080), VirWall2::CellEdit::Done);
    // Stored at once; the nodes hear of it only when the layout is applied.
    QVERIFY(m_env.nodes->commands().isEmpty());

    QVERIFY(canvas->applyLayout());
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.2", kPush) + withIp("127.0.0.3", kPush));
    // Both nodes get the same list, with the new 1000 x 540 for cell 1. Here an entry also carries
    // x and y, because positions on an irregular wall do not follow from the sizes.
    const QByteArray allres = R"([{"col":0,"height":1080,"row":0,"width":1920,"x":0,"y":0},)"
                              R"({"col":1,"height":540,"row":0,"width":1000,"x":1920,"y":0}])";
    for (int i = 0; i < 2; ++i) {
        const QJsonObject newWall = m_env.nodes->sentTo(i == 0 ? "127.0.0.2" : "127.0.0.3", "newwall").value(0);
        QCOMPARE(newWall.value("row").toInt(), 0);
        // The column tells a node which entry of the list is its own.
        QCOMPARE(newWall.value("col").toInt(), i);
        QCOMPARE(newWall.value("rows").toInt(), 1);
        QCOMPARE(newWall.value("cols").toInt(), 2);
        QCOMPARE(newWall.value("type").toInt(), 2);
        QCOMPARE(QJsonDocument(newWall.value("allres").toArray()).toJson(QJsonDocument::Compact), allres);
    }
    // Applying reports no success to the operator. The event loop runs once so that a queued
    // notice would be seen.
    QCoreApplication::processEvents();
    QVERIFY(m_env.notifier->texts().isEmpty());
}

void TstVirWall2::bindingPushesTheWallAsStored()
{
    QVERIFY(storeIrregular(6, 3840, 1080, {{0, 0, 1920, 1080, "127.0.0.2"}}));
    auto canvas = openCanvas(6);
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    // Added after the canvas was opened with a single cell. The push must therefore be built from
    // the wall as stored now, with 2 columns, and not from what was read at the start.
    QCOMPARE(canvas->setCellRect(false, 1920, 0, 1920, 1080, 1920, 1080), VirWall2::CellEdit::Done);
    // bindNode works on the cell that shows the address, so the drop has to come first.
    QVERIFY(dropOn(canvas->cellAt(1), "127.0.0.3"));
    QVERIFY(canvas->bindNode("127.0.0.3", "127.0.0.3"));

    QCOMPARE(m_env.db->column("SELECT ip FROM dp_wall_node WHERE wall_id = 6 ORDER BY col"),
             (QStringList{"127.0.0.2", "127.0.0.3"}));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node WHERE wall_id = 6 AND ip = '127.0.0.3'"),
             QStringLiteral("1"));
    // Bound here is the second cell alone, and the first cell's node is sent nothing, though the
    // wall it belongs to has grown.
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.3", QStringList{"bindaudio"} + kPush));
    // The cell added since the wall was read is in the push.
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.3").at(4),
             QByteArray(R"({"allres":[{"col":0,"height":1080,"row":0,"width":1920,"x":0,"y":0},)"
                        R"({"col":1,"height":1080,"row":0,"width":1920,"x":1920,"y":0}],"cmd":"newwall","col":1,)"
                        R"("cols":2,"h":1080,"hz":60,"id":6,"ledh":1080,"ledw":3840,"multiaddr":"239.1.1.6",)"
                        R"("multiport":1100,"row":0,"rows":1,"timing":0,"type":2,"w":1920})"));
}

void TstVirWall2::refusedBindings_data()
{
    QTest::addColumn<bool>("wallHasRows");
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<QString>("notice");
    // The cell row exists and is shown, but a wall record with 0 rows and 0 columns is taken as
    // faulty, so the binding is turned down before it is written.
    QTest::newRow("wall without rows") << false << QByteArray() << "屏组数据错误，无法绑定!";
    QTest::newRow("binding refused by the database") << true << QByteArray("BEFORE UPDATE ON dp_wall_node")
                                                     << "节点绑定保存失败!";
}

void TstVirWall2::refusedBindings()
{
    QFETCH(bool, wallHasRows);
    QFETCH(QByteArray, trigger);
    QFETCH(QString, notice);
    QVERIFY(storeIrregular(6, 3840, 1080, {{0, 0, 1920, 1080, ""}}));
    if (!wallHasRows)
        QVERIFY(m_env.db->exec("UPDATE dp_wall SET rows = 0, cols = 0"));
    // Created after storeIrregular, as a rule for all triggers here, so that the fixture's own
    // writes are not hit.
    if (!trigger.isEmpty())
        QVERIFY(m_env.db->exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto canvas = openCanvas(6);
    QVERIFY(dropOn(canvas->cellAt(0), "127.0.0.3"));
    QVERIFY(!canvas->bindNode("127.0.0.3", "127.0.0.3"));
    // The dropped address is taken off the cell again and the label accepts drops, leaving the
    // cell ready for another try.
    QVERIFY(!canvas->cellAt(0)->isBound());
    QVERIFY(canvas->cellAt(0)->findChild<CellLabel *>("label_2")->acceptDrops());
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
    QVERIFY(m_env.nodes->commands().isEmpty());
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE ip != ''"), QStringLiteral("0"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node"), QStringLiteral("0"));
}

void TstVirWall2::unbindButton()
{
    QVERIFY(storeIrregular(6, 3840, 1080, {{0, 0, 1920, 1080, ""}, {1920, 0, 1920, 1080, "127.0.0.3"}}));
    QVERIFY(m_env.db->exec("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.3', 6)"));
    auto canvas = openCanvas(6);
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    QSignalSpy unbound(canvas.get(), &VirWall2::unBindNode2);
    QTest::mouseClick(canvas->cellAt(1)->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QCOMPARE(unbound.count(), 1);
    QCOMPARE(unbound.at(0), (QVariantList{"127.0.0.3", "127.0.0.3"}));
    QVERIFY(!canvas->cellAt(1)->isBound());
    // Unbinding sends the same two commands, in the same order, as deleting a bound cell.
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.3", {"unbindaudio", "deletewall"}));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE ip != ''"), QStringLiteral("0"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node"), QStringLiteral("0"));
    // The cell stays where it was.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE wall_id = 6"), QStringLiteral("2"));
}

// A write the database refuses (a trigger here) leaves the canvas as it was:
// no cell shown that is not stored, none moved or removed, and no node told.
void TstVirWall2::refusedWritesAreNotShown_data()
{
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<QString>("edit");
    QTest::newRow("add: the cell row refused") << QByteArray("BEFORE INSERT ON dp_wall_node") << "add";
    // By now the cell's own row has been inserted. For the stored cells to match the earlier ones,
    // that insert has to be undone along with the refused update.
    QTest::newRow("add: the wall's columns refused") << QByteArray("BEFORE UPDATE OF cols ON dp_wall") << "add";
    QTest::newRow("move refused") << QByteArray("BEFORE UPDATE OF left ON dp_wall_node") << "move";
    QTest::newRow("delete refused") << QByteArray("BEFORE DELETE ON dp_wall_node") << "delete";
    // Renumbering follows the delete, so the deleted row has to come back when it fails.
    QTest::newRow("delete: the renumbering refused") << QByteArray("BEFORE UPDATE OF col ON dp_wall_node")
                                                     << "delete";
}

void TstVirWall2::refusedWritesAreNotShown()
{
    QFETCH(QByteArray, trigger);
    QFETCH(QString, edit);
    QVERIFY(storeIrregular(3, 3840, 1080, {{0, 0, 1280, 1080, "127.0.0.2"}, {1280, 0, 1280, 1080, "127.0.0.3"}}));
    // The fixture inserts cells and updates the wall's columns itself, so the trigger can only be
    // created after it.
    QVERIFY(m_env.db->exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    auto canvas = openCanvas(3);
    const QList<QStringList> before = storedCells(3);
    const QList<QStringList> wallBefore = m_env.db->rows("SELECT rows, cols FROM dp_wall WHERE id = 3");
    // Move and delete act on the selected cell. It has to be the first of the two: deleting the
    // last one would leave nothing to renumber, and that trigger would never fire.
    click(*canvas, 0);
    const QRect shownBefore = canvas->cellAt(0)->geometry();
    if (edit == "add") {
        // The place from 2560 to 3840 is free and inside the wall, so the rectangle passes and the
        // failure is NotStored instead of Refused.
        QCOMPARE(canvas->setCellRect(false, 2560, 0, 1280, 1080, 1920, 1080), VirWall2::CellEdit::NotStored);
    } else if (edit == "move") {
        QCOMPARE(canvas->setCellRect(true, 0, 0, 1000, 1080, 1920, 1080), VirWall2::CellEdit::NotStored);
    } else {
        QVERIFY(!canvas->deleteSelectedCell());
    }
    QCOMPARE(canvas->cellCount(), 2);
    QCOMPARE(canvas->cellAt(0)->geometry(), shownBefore);
    QCOMPARE(canvas->cellAt(0)->getNodeIp(), QStringLiteral("127.0.0.2"));
    QCOMPARE(storedCells(3), before);
    QCOMPARE(m_env.db->rows("SELECT rows, cols FROM dp_wall WHERE id = 3"), wallBefore);
    // The selected cell has a node, yet it is told nothing: the commands for a delete must wait
    // until the database has accepted it.
    QVERIFY(m_env.nodes->commands().isEmpty());
}

// The class is defined in a .cpp file, so its moc output is included after it.
QTEST_MAIN(TstVirWall2)
#include "tst_virwall2.moc"
