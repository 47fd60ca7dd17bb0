/*
 * Checks SplicingNode, the widget grid of a splicing source, against a real test database. Sources
 * are added through SplicingSourceController or plain SQL, the grid loads them in setSourceId(),
 * and setCellSize() writes sizes back to dp_source_splicing. The tests compare three views of the
 * same cells: the stored rows, the values the cell widgets hold and the text they show. Notices
 * reach the recording notifier through the event loop, so tests wait for them or process events
 * before they look.
 */
#include <QtTest>

#include <memory>

#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/splicingnode.h"
#include "wallnodes/splicingsourcecontroller.h"

using namespace WallFixture;

namespace {

// "row col left top width height" per stored cell, by row and column.
QStringList storedCells(TestDatabase &db, const QString &sourceId)
{
    QStringList out;
    // Sorted by row, then column, so the list lines up with the walk through the grid in
    // shownSizes().
    for (const QStringList &r : db.rows("SELECT row, col, left, top, width, height FROM dp_source_splicing WHERE "
                                        "source_id = ?1 ORDER BY row, col",
                                        {sourceId}))
        out << r.join(' ');
    return out;
}

// "widthxheight" of every cell as the grid holds it, and as its text says.
QStringList shownSizes(const SplicingNode &grid)
{
    QStringList out;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            const CellFrame *cell = grid.cellAt(r, c);
            const QString held = QStringLiteral("%1x%2").arg(cell->nodeWidth).arg(cell->nodeHeight);
            // A cell whose text disagrees with its numbers adds both to the entry, so no plain
            // expected size can match it and the failure shows what differs.
            out << (held == cell->sizeText() ? held : held + " shown as " + cell->sizeText());
        }
    }
    return out;
}

} // namespace

class TstSplicingNode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buildsTheSourcesGrid();
    void storedSizesAndBindingsComeBack();
    void noGridForWhatIsNoSplicingGrid_data();
    void noGridForWhatIsNoSplicingGrid();
    void setCellSize_data();
    void setCellSize();
    void failedStoreKeepsTheStoredSizes();
    void clickHighlightsRowAndColumn();

private:
    QString addSource(int rows, int cols);

    WallTestEnv m_env;
};

void TstSplicingNode::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// Qt Test also calls this before each data row, so every row starts with an environment of its
// own.
void TstSplicingNode::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
}

void TstSplicingNode::cleanup()
{
    m_env.reset();
}

// QVERIFY returns without a value and cannot be used in here. A failure therefore gives an empty
// id, which callers have to check before going on.
QString TstSplicingNode::addSource(int rows, int cols)
{
    DataSSV_Source_DevInfo record;
    if (SplicingSourceController().add("S", rows, cols, &record) != SplicingSourceController::AddResult::Added)
        return QString();
    return QString::fromUtf8(record.id);
}

void TstSplicingNode::buildsTheSourcesGrid()
{
    const QString id = addSource(2, 3);
    QVERIFY(!id.isEmpty());
    SplicingNode grid;
    QCOMPARE(grid.objectName(), QStringLiteral("SplicingNode"));
    grid.setSourceId(id);
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.cols(), 3);
    QCOMPARE(grid.findChildren<CellFrame *>().size(), 6);
    QStringList positions;
    // Positions are read row by row and count from 0, so the third cell of the second row is
    // "1-2".
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            const CellFrame *cell = grid.cellAt(r, c);
            positions << cell->posText();
            QVERIFY(!cell->isBound());
            QCOMPARE(cell->sizeText(), QStringLiteral("1920x1080"));
            QVERIFY(cell->isSelectEnabled());
        }
    }
    QCOMPARE(positions, QStringList({"0-0", "0-1", "0-2", "1-0", "1-1", "1-2"}));
    QCOMPARE(grid.grid().castAddressText(), QStringLiteral("239.221.0.1"));
    // A notice would arrive from the event loop, so without this the check for silence could pass
    // too early.
    QCoreApplication::processEvents();
    QVERIFY(m_env.notifier->texts().isEmpty());
}

void TstSplicingNode::storedSizesAndBindingsComeBack()
{
    const QString id = addSource(2, 2);
    QVERIFY(!id.isEmpty());
    // The updates name no source_id and rely on this test having added a single source. Column 0
    // now holds 1280 above 1600 and shows 1600; row 1 holds 720 left of 1080 and shows 1080.
    QVERIFY(m_env.db->exec("INSERT INTO dp_source (id, name, type, ip, media_url) VALUES ('enc', 'e', 1, "
                           "'127.0.0.2', 'x');"
                           "UPDATE dp_source_splicing SET sub_source_id = 'enc' WHERE row = 1 AND col = 0;"
                           "UPDATE dp_source_splicing SET width = 1280 WHERE row = 0 AND col = 0;"
                           "UPDATE dp_source_splicing SET width = 1600, height = 720 WHERE row = 1 AND col = 0;"));
    SplicingNode grid;
    grid.setSourceId(id);
    // A column takes the width of its lowest entry, a row the height of its
    // rightmost one.
    QCOMPARE(shownSizes(grid), QStringList({"1600x1080", "1920x1080", "1600x1080", "1920x1080"}));
    QCOMPARE(grid.cellAt(1, 0)->getNodeIp(), QStringLiteral("127.0.0.2"));
    QVERIFY(!grid.cellAt(0, 0)->isBound());
}

void TstSplicingNode::noGridForWhatIsNoSplicingGrid_data()
{
    // rows and cols go into the width and height columns of dp_source, where a splicing source
    // keeps its grid size. The encoder's 1920 and 1080 are out of range as well, so its row also
    // shows that the type is checked before the range.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("notice");
    const QString range = QStringLiteral("显卡拼接源的行列数必须在1到99之间!");
    // An encoder keeps its picture size there: 1920 x 1080 cells.
    QTest::newRow("an encoder") << 1 << 1920 << 1080 << "src" << "该信号源不是显卡拼接源!";
    QTest::newRow("no rows") << 93 << 0 << 2 << "src" << range;
    QTest::newRow("no columns") << 93 << 2 << 0 << "src" << range;
    // The range ends at 99, so 100 is the first value refused, for rows here and for columns in
    // the next row.
    QTest::newRow("100 rows") << 93 << 100 << 1 << "src" << range;
    QTest::newRow("100 columns") << 93 << 1 << 100 << "src" << range;
    // The stored source has a valid 2 x 2 grid, but the id asked for is another one.
    QTest::newRow("no such source") << 93 << 2 << 2 << "gone" << "显卡拼接源不存在!";
}

void TstSplicingNode::noGridForWhatIsNoSplicingGrid()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QString, id);
    QFETCH(QString, notice);
    QVERIFY(m_env.db->exec("INSERT INTO dp_source (id, name, type, width, height, media_url) VALUES ('src', 's', "
                           "?1, ?2, ?3, 'x')",
                           {type, rows, cols}));
    SplicingNode grid;
    grid.setSourceId(id);
    QCOMPARE(grid.findChildren<CellFrame *>().size(), 0);
    QCOMPARE(grid.rows(), 0);
    // The exact list also proves that the failure is told once, not repeated.
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
    // Nothing to size or store.
    grid.setCellSize(0, 0, 1280, 720, true);
    // Gives a second notice the chance to arrive before the list is compared again.
    QCoreApplication::processEvents();
    QCOMPARE(m_env.notifier->texts(), QStringList{notice});
}

void TstSplicingNode::setCellSize_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("notices");
    const QStringList initial{"0 0 0 0 1920 1080", "0 1 1920 0 1920 1080", "1 0 0 1080 1920 1080",
                              "1 1 1920 1080 1920 1080"};
    // Column 1 becomes 1280 wide and row 0 becomes 720 high, so both cells of each change. Row 1
    // then starts at 720 instead of 1080, while column 1 keeps its left edge of 1920.
    QTest::newRow("column 1, row 0")
        << 0 << 1
        << QStringList{"0 0 0 0 1920 720", "0 1 1920 0 1280 720", "1 0 0 720 1920 1080", "1 1 1920 720 1280 1080"}
        << QStringList{"修改成功!"};
    // Indexes count from 0, so 2 is the first one past a grid of two rows. A position outside the
    // grid changes nothing and gives no notice.
    QTest::newRow("row equal to the rows") << 2 << 0 << initial << QStringList();
    QTest::newRow("negative column") << 0 << -1 << initial << QStringList();
}

void TstSplicingNode::setCellSize()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, notices);
    const QString id = addSource(2, 2);
    QVERIFY(!id.isEmpty());
    SplicingNode grid;
    grid.setSourceId(id);
    grid.setCellSize(row, col, 1280, 720, true);
    QCOMPARE(storedCells(*m_env.db, id), stored);
    // Takes fields 4 and 5 of each stored entry, so "0 1 1920 0 1280 720" becomes "1280x720". What
    // the widgets show must agree with what was stored.
    QStringList sizes;
    for (const QString &cell : stored)
        sizes << cell.section(' ', 4, 4) + "x" + cell.section(' ', 5, 5);
    QCOMPARE(shownSizes(grid), sizes);
    // For rows that expect no notice the comparison below would succeed at once, so pending events
    // are handled first.
    QCoreApplication::processEvents();
    QTRY_COMPARE(m_env.notifier->texts(), notices);
    // Nothing goes to the encoders.
    QCOMPARE(m_env.nodes->commands(), QStringList());
}

void TstSplicingNode::failedStoreKeepsTheStoredSizes()
{
    const QString id = addSource(2, 2);
    QVERIFY(!id.isEmpty());
    // Refuses row 1 alone. ABORT undoes just the failing statement, so changes already made to row
    // 0 must be taken back as well for the table to equal the earlier copy.
    QVERIFY(m_env.db->exec("CREATE TRIGGER t BEFORE UPDATE ON dp_source_splicing WHEN NEW.row = 1 BEGIN SELECT "
                           "RAISE(ABORT, 'refused'); END;"));
    const QStringList before = storedCells(*m_env.db, id);
    SplicingNode grid;
    grid.setSourceId(id);
    grid.setCellSize(0, 1, 1280, 720, true);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"修改失败!"});
    QCOMPARE(storedCells(*m_env.db, id), before);
    // The widgets too must be at the old sizes after the refusal, not at the 1280 and 720 asked
    // for.
    QCOMPARE(shownSizes(grid), QStringList({"1920x1080", "1920x1080", "1920x1080", "1920x1080"}));

    // Edges past what a stored integer holds are refused too.
    const QString wide = addSource(1, 3);
    QVERIFY(!wide.isEmpty());
    // The trigger is still in place, but this grid has just row 0, so it does not fire.
    SplicingNode row;
    row.setSourceId(wide);
    // Moves column 1 to 640000000 and column 2 to 640000000 + 1920 = 640001920.
    row.setCellSize(0, 0, 640000000, 1080, true);
    // Column 2 would have to start at 640000000 + 1280000000 = 1920000000. This is refused, and
    // the result of the first call stays.
    row.setCellSize(0, 1, 1280000000, 1080, true);
    // The notifier keeps collecting, so the first entry belongs to the refused store above.
    QTRY_COMPARE(m_env.notifier->texts(), QStringList({"修改失败!", "修改成功!", "修改失败!"}));
    QCOMPARE(storedCells(*m_env.db, wide),
             QStringList({"0 0 0 0 640000000 1080", "0 1 640000000 0 1920 1080", "0 2 640001920 0 1920 1080"}));
    QCOMPARE(shownSizes(row), QStringList({"640000000x1080", "1920x1080", "1920x1080"}));
}

void TstSplicingNode::clickHighlightsRowAndColumn()
{
    const QString id = addSource(3, 3);
    QVERIFY(!id.isEmpty());
    QVERIFY(m_env.db->exec("INSERT INTO dp_source (id, name, type, ip, media_url) VALUES ('enc', 'e', 1, "
                           "'127.0.0.2', 'x');"
                           "UPDATE dp_source_splicing SET sub_source_id = 'enc' WHERE row = 1 AND col = 1;"
                           "UPDATE dp_source_splicing SET width = 1280 WHERE col = 1;"));
    SplicingNode grid;
    grid.setSourceId(id);
    QSignalSpy clicks(&grid, &SplicingNode::signalCellClick);
    QTest::mouseClick(grid.cellAt(1, 1), Qt::LeftButton);
    // One digit per cell and a blank after each row: 2 is the clicked cell, 1 shares its row or
    // column, 0 is the rest.
    QString states;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            states += QString::number(grid.cellAt(r, c)->selectState());
        states += ' ';
    }
    QCOMPARE(states, QStringLiteral("010 121 010 "));
    QCOMPARE(clicks.count(), 1);
    // The arguments are row, column, width, height and the address of the bound encoder; 1280 is
    // the width stored for column 1.
    QCOMPARE(clicks.at(0), QVariantList({1, 1, 1280, 1080, QStringLiteral("127.0.0.2")}));
    // Another click moves the selection.
    QTest::mouseClick(grid.cellAt(0, 2), Qt::LeftButton);
    QCOMPARE(grid.cellAt(0, 2)->selectState(), 2);
    // The old selection shares neither row 0 nor column 2, so it falls back to 0, while the cell
    // at 2, 2 lies in column 2 and gets 1.
    QCOMPARE(grid.cellAt(1, 1)->selectState(), 0);
    QCOMPARE(grid.cellAt(2, 2)->selectState(), 1);
}

// The grid consists of widgets, so a full QApplication is needed.
QTEST_MAIN(TstSplicingNode)
#include "tst_splicingnode.moc"
