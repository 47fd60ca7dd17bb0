/*
 * Works ChangeIrregularWallLayoutDlg as an operator would, typing rectangles, clicking cells and
 * pressing buttons, and then compares the stored rows, the canvas, the notices and the commands
 * sent to nodes. Each test gets a freshly started environment from init() and opens the same wall
 * with one bound cell through openWall(). Setting a rectangle writes to the database at once but
 * tells no node; applying sends the layout, and deleting a bound cell both stores and informs its
 * node. Refused input or a refused write has to leave rows and canvas as they were.
 */
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "tests/support/testenv.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/changeirregularwalllayoutdlg.h"
#include "wallnodes/virwall2.h"

using namespace WallFixture;

namespace {

// Left, top, width and height as the operator types them.
void typeRect(QDialog &dlg, const QString &left, const QString &top, const QString &width, const QString &height)
{
    // The object names do not follow the reading order: _4 is left, _3 top, the plain one width
    // and _2 height. The output size in _5 and _6 is untouched, so it keeps what was typed before
    // or what a clicked cell filled in.
    lineEdit(dlg, "lineEdit_4")->setText(left);
    lineEdit(dlg, "lineEdit_3")->setText(top);
    lineEdit(dlg, "lineEdit")->setText(width);
    lineEdit(dlg, "lineEdit_2")->setText(height);
}
} // namespace

class TstChangeIrregularWallLayoutDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void addThenModifyStoreAtOnce();
    void typedValuesRefused_data();
    void typedValuesRefused();
    void deleteStoresAtOnce();
    void applyPushes();
    void refusedWritesSayNotStored_data();
    void refusedWritesSayNotStored();

private:
    // Wall 7, 3840 x 1080, one cell (0, 0, 1920, 1080) of unit 1366 x 768
    // bound to .2.
    std::unique_ptr<ChangeIrregularWallLayoutDlg> openWall();
    QList<QStringList> storedCells();
    void clickCell(ChangeIrregularWallLayoutDlg &dlg, int index);

    // Owns the database, notifier and node recorder used by the tests. Dialogs are locals of the
    // test functions, so they are gone before cleanup() resets it.
    WallTestEnv m_env;
};

void TstChangeIrregularWallLayoutDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstChangeIrregularWallLayoutDlg::init()
{
    // Runs before every data row too, so notices, commands and rows from one case cannot reach the
    // next.
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
}

void TstChangeIrregularWallLayoutDlg::cleanup()
{
    m_env.reset();
}

// Returns null on failure because QVERIFY cannot be used in a function that returns a value; each
// caller verifies the pointer before using it.
std::unique_ptr<ChangeIrregularWallLayoutDlg> TstChangeIrregularWallLayoutDlg::openWall()
{
    // The wall is stored as one row with one column, and its node row then gets its rectangle,
    // unit size and IP by direct SQL. Both must be done before setWallId(), so that the dialog
    // shows the finished cell.
    SQLiteDB::WallInfo wall = irregularWall(7, 3840, 1080);
    wall.rows = 1;
    wall.cols = 1;
    if (!storeWall(wall)
        || !m_env.db->exec("UPDATE dp_wall_node SET ip = '127.0.0.2', left = 0, top = 0, width = 1920, height = 1080, "
                       "unit_w = 1366, unit_h = 768 WHERE wall_id = 7"))
        return nullptr;
    std::unique_ptr<ChangeIrregularWallLayoutDlg> dlg(new ChangeIrregularWallLayoutDlg);
    dlg->setWallId(7);
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get()))
        return nullptr;
    return dlg;
}

QList<QStringList> TstChangeIrregularWallLayoutDlg::storedCells()
{
    // Ordered by col, so that the position in the list matches the cell index used with cellAt()
    // and clickCell().
    return m_env.db->rows("SELECT col, left, top, width, height, unit_w, unit_h, ip FROM dp_wall_node WHERE wall_id = 7 "
                      "ORDER BY col");
}

void TstChangeIrregularWallLayoutDlg::clickCell(ChangeIrregularWallLayoutDlg &dlg, int index)
{
    // Presses the IP label inside the cell, not the frame, so the click takes the way from label
    // to cell to canvas to dialog. It puts the dialog in modify mode and overwrites the typed
    // fields, so values have to be typed after it.
    QTest::mousePress(dlg.wallFrame()->cellAt(index)->findChild<CellLabel *>("label_2"), Qt::LeftButton);
}

void TstChangeIrregularWallLayoutDlg::form()
{
    ChangeIrregularWallLayoutDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("设置位置"));
    QCOMPARE(dlg.size(), QSize(1104, 723));
    QCOMPARE(dlg.findChild<VirWall2 *>("frame"), dlg.wallFrame());
    QCOMPARE(dlg.findChild<QGroupBox *>("groupBox")->title(), QStringLiteral("节点位置属性"));
    // Adding is the starting mode, which lets other tests add a rectangle without touching the
    // radio buttons.
    QVERIFY(dlg.findChild<QRadioButton *>("radioButton")->isChecked());
    QCOMPARE(dlg.findChild<QRadioButton *>("radioButton")->text(), QStringLiteral("新增"));
    QCOMPARE(dlg.findChild<QRadioButton *>("radioButton_2")->text(), QStringLiteral("修改"));
    QCOMPARE(dlg.mode(), int(ChangeIrregularWallLayoutDlg::kAddMode));
    QCOMPARE(dlg.findChild<QLabel *>("label_4")->text(), QStringLiteral("左边"));
    QCOMPARE(dlg.findChild<QLabel *>("label_3")->text(), QStringLiteral("上边"));
    QCOMPARE(dlg.findChild<QCheckBox *>("checkBox")->text(), QStringLiteral("输出宽度"));
    // The output size is typed for a new rectangle only.
    QVERIFY(lineEdit(dlg, "lineEdit_5")->isEnabled());
    QVERIFY(lineEdit(dlg, "lineEdit_6")->isEnabled());
    // Switched there and back, as the output fields have to follow the mode in both directions.
    dlg.findChild<QRadioButton *>("radioButton_2")->setChecked(true);
    QVERIFY(!lineEdit(dlg, "lineEdit_5")->isEnabled());
    QVERIFY(!lineEdit(dlg, "lineEdit_6")->isEnabled());
    dlg.findChild<QRadioButton *>("radioButton")->setChecked(true);
    QVERIFY(lineEdit(dlg, "lineEdit_5")->isEnabled());
    for (const QString &text : QStringList{"设置", "删除", "应用"})
        QVERIFY2(button(dlg, text), qPrintable(text));
    QVERIFY(!dlg.findChild<QLabel *>("label_5"));
}

void TstChangeIrregularWallLayoutDlg::addThenModifyStoreAtOnce()
{
    auto dlg = openWall();
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &ChangeIrregularWallLayoutDlg::signalDataChange);
    // Before any click the output size is typed.
    typeRect(*dlg, "1920", "0", "1920", "1080");
    lineEdit(*dlg, "lineEdit_5")->setText("1280");
    lineEdit(*dlg, "lineEdit_6")->setText("720");
    // The new rectangle covers x from 1920 to 3840: it touches the first cell and ends exactly at
    // the wall's width, and neither counts as a conflict.
    QTest::mouseClick(button(*dlg, "设置"), Qt::LeftButton);
    QCOMPARE(dlg->wallFrame()->cellCount(), 2);
    // The added cell takes the next col and has no IP, while the bound one is unchanged.
    QCOMPARE(storedCells(), (QList<QStringList>{{"0", "0", "0", "1920", "1080", "1366", "768", "127.0.0.2"},
                                                {"1", "1920", "0", "1920", "1080", "1280", "720", ""}}));

    clickCell(*dlg, 0);
    QCOMPARE(dlg->mode(), int(ChangeIrregularWallLayoutDlg::kModifyMode));
    QStringList shown;
    for (const char *name : {"lineEdit_4", "lineEdit_3", "lineEdit", "lineEdit_2", "lineEdit_5", "lineEdit_6"})
        shown << lineEdit(*dlg, name)->text();
    QCOMPARE(shown, (QStringList{"0", "0", "1920", "1080", "1366", "768"}));

    // Moved a little: it overlaps only where it stood.
    typeRect(*dlg, "0", "10", "1900", "1000");
    // The new place lies within the cell's old one, so the overlap check has to leave out the cell
    // being modified.
    QTest::mouseClick(button(*dlg, "设置"), Qt::LeftButton);
    QCOMPARE(storedCells().at(0), (QStringList{"0", "0", "10", "1900", "1000", "1366", "768", "127.0.0.2"}));
    // The text gives left, top, right and bottom: 0 + 1900 = 1900 and 10 + 1000 = 1010.
    QCOMPARE(dlg->wallFrame()->cellAt(0)->posText(), QStringLiteral("0,10,1900,1010"));

    // Back to adding, starting from the clicked cell's values.
    dlg->findChild<QRadioButton *>("radioButton")->setChecked(true);
    typeRect(*dlg, "1900", "0", "20", "1080");
    // The first cell now ends at 1900 and the second starts at 1920, so a width of 20 fills the
    // gap exactly. The output size was not typed again and is still the clicked cell's 1366 x 768.
    QTest::mouseClick(button(*dlg, "设置"), Qt::LeftButton);
    QCOMPARE(storedCells().size(), 3);
    QCOMPARE(storedCells().at(2), (QStringList{"2", "1900", "0", "20", "1080", "1366", "768", ""}));
    // The cells of this wall form a single row, so cols grows with each added cell: one plus two
    // makes 3.
    QCOMPARE(m_env.db->rows("SELECT rows, cols FROM dp_wall WHERE id = 7"), (QList<QStringList>{{"1", "3"}}));
    // Only "应用" tells the nodes; refusals aside, nothing was said.
    QVERIFY(m_env.nodes->commands().isEmpty());
    QCOMPARE(changes.count(), 0);
    // Notices may arrive through the event loop, so it has to run before their absence means
    // anything.
    QCoreApplication::processEvents();
    QVERIFY(m_env.notifier->texts().isEmpty());
}

void TstChangeIrregularWallLayoutDlg::typedValuesRefused_data()
{
    QTest::addColumn<QStringList>("rect"); // left, top, width, height, output width, output height
    QTest::addColumn<QString>("notice");
    // 100 x 100 near the origin would also overlap the bound cell. The notice names the field,
    // which shows that the numbers are checked before the placement.
    QTest::newRow("left negative") << QStringList{"-1", "0", "100", "100", "1920", "1080"}
                                   << "左边必须是0到1280000000之间的整数!";
    QTest::newRow("top not a number") << QStringList{"0", "top", "100", "100", "1920", "1080"}
                                      << "上边必须是0到1280000000之间的整数!";
    QTest::newRow("width empty") << QStringList{"0", "0", "", "100", "1920", "1080"} << "宽度必须是1到1280000000之间的整数!";
    QTest::newRow("height 0") << QStringList{"0", "0", "100", "0", "1920", "1080"} << "高度必须是1到1280000000之间的整数!";
    // 1919 + 1921 = 3840 still fits the wall, but the column at x = 1919 belongs to the bound
    // cell.
    QTest::newRow("overlapping the cell") << QStringList{"1919", "0", "1921", "1080", "1920", "1080"}
                                          << "该位置超出屏组范围或与其他节点重叠!";
    // 1920 + 1921 = 3841, one pixel more than the wall has.
    QTest::newRow("past the wall's width") << QStringList{"1920", "0", "1921", "1080", "1920", "1080"}
                                           << "该位置超出屏组范围或与其他节点重叠!";
    // From here on the rectangle itself is valid, which leaves the output size as the only ground
    // for refusal.
    QTest::newRow("output width empty") << QStringList{"1920", "0", "1920", "1080", "", "1080"}
                                        << "输出宽度必须是1到1280000000之间的整数!";
    QTest::newRow("output height 0") << QStringList{"1920", "0", "1920", "1080", "1920", "0"}
                                     << "输出高度必须是1到1280000000之间的整数!";
    QTest::newRow("output width not a number") << QStringList{"1920", "0", "1920", "1080", "wide", "1080"}
                                               << "输出宽度必须是1到1280000000之间的整数!";
}

void TstChangeIrregularWallLayoutDlg::typedValuesRefused()
{
    QFETCH(QStringList, rect);
    QFETCH(QString, notice);
    auto dlg = openWall();
    QVERIFY(dlg);
    const QList<QStringList> before = storedCells();
    typeRect(*dlg, rect.at(0), rect.at(1), rect.at(2), rect.at(3));
    lineEdit(*dlg, "lineEdit_5")->setText(rect.at(4));
    lineEdit(*dlg, "lineEdit_6")->setText(rect.at(5));
    QTest::mouseClick(button(*dlg, "设置"), Qt::LeftButton);
    // Compares the whole list, so a second notice would fail the test as well.
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
    QCOMPARE(storedCells(), before);
    QCOMPARE(dlg->wallFrame()->cellCount(), 1);
}

void TstChangeIrregularWallLayoutDlg::deleteStoresAtOnce()
{
    auto dlg = openWall();
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &ChangeIrregularWallLayoutDlg::signalDataChange);
    // No cell has been clicked yet: the signal is still sent, but no row is removed and no node
    // hears of it.
    QTest::mouseClick(button(*dlg, "删除"), Qt::LeftButton);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(storedCells().size(), 1);
    QVERIFY(m_env.nodes->commands().isEmpty());

    clickCell(*dlg, 0);
    QTest::mouseClick(button(*dlg, "删除"), Qt::LeftButton);
    QCOMPARE(changes.count(), 2);
    QVERIFY(storedCells().isEmpty());
    QCOMPARE(dlg->wallFrame()->cellCount(), 0);
    // The removed cell was bound, so its node is told to drop audio first and then the wall.
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.2", {"unbindaudio", "deletewall"}));
}

void TstChangeIrregularWallLayoutDlg::applyPushes()
{
    auto dlg = openWall();
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &ChangeIrregularWallLayoutDlg::signalDataChange);
    clickCell(*dlg, 0);
    // Typed after the click, which would otherwise put the stored values back. The cell now spans
    // x from 100 to 2020, inside the 3840 of the wall.
    typeRect(*dlg, "100", "0", "1920", "1080");
    QTest::mouseClick(button(*dlg, "设置"), Qt::LeftButton);
    QTest::mouseClick(button(*dlg, "应用"), Qt::LeftButton);
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.2", kPush));
    const QJsonObject newWall = m_env.nodes->sentTo("127.0.0.2", "newwall").value(0);
    // The node must receive the moved left edge of 100, not the 0 the wall was opened with.
    QCOMPARE(newWall.value("allres").toArray().at(0).toObject().value("x").toInt(), 100);
    QCOMPARE(newWall.value("w").toInt(), 1920);
    QCOMPARE(changes.count(), 0);
}

// The database refuses (a trigger): the operator is told, the canvas keeps
// what is stored, and a refused delete announces no change.
void TstChangeIrregularWallLayoutDlg::refusedWritesSayNotStored_data()
{
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("notice");
    QTest::newRow("add") << QByteArray("BEFORE INSERT ON dp_wall_node") << false << "设置" << "设置失败";
    QTest::newRow("modify") << QByteArray("BEFORE UPDATE ON dp_wall_node") << true << "设置" << "设置失败";
    QTest::newRow("delete") << QByteArray("BEFORE DELETE ON dp_wall_node") << true << "删除" << "删除失败";
}

void TstChangeIrregularWallLayoutDlg::refusedWritesSayNotStored()
{
    QFETCH(QByteArray, trigger);
    QFETCH(bool, modify);
    QFETCH(QString, buttonText);
    QFETCH(QString, notice);
    auto dlg = openWall();
    QVERIFY(dlg);
    // Created only after openWall(), whose own insert and update the trigger would refuse. ABORT
    // undoes the failing statement and reports an error to the dialog.
    QVERIFY(m_env.db->exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    QSignalSpy changes(dlg.get(), &ChangeIrregularWallLayoutDlg::signalDataChange);
    const QList<QStringList> before = storedCells();
    const QString posBefore = dlg->wallFrame()->cellAt(0)->posText();
    // Modifying and deleting act on the clicked cell, whereas adding needs no selection.
    if (modify)
        clickCell(*dlg, 0);
    // Both rectangles are valid, 1920 + 1000 = 2920 being free space and 0 to 1000 lying in the
    // cell's own place, so only the database can refuse.
    typeRect(*dlg, modify ? "0" : "1920", "0", "1000", "1080");
    if (!modify) {
        lineEdit(*dlg, "lineEdit_5")->setText("1920");
        lineEdit(*dlg, "lineEdit_6")->setText("1080");
    }
    QTest::mouseClick(button(*dlg, buttonText), Qt::LeftButton);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
    QCOMPARE(storedCells(), before);
    QCOMPARE(dlg->wallFrame()->cellCount(), 1);
    // The canvas must not show a rectangle that was never stored.
    QCOMPARE(dlg->wallFrame()->cellAt(0)->posText(), posBefore);
    QCOMPARE(changes.count(), 0);
    QVERIFY(m_env.nodes->commands().isEmpty());
}

QTEST_MAIN(TstChangeIrregularWallLayoutDlg)
#include "tst_changeirregularwalllayoutdlg.moc"
