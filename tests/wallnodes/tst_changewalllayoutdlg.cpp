/*
 * Drives the wall layout dialog with simulated mouse presses and clicks and compares the cells it
 * shows with the rows in the test database. A test that needs a wall calls openWall(), which
 * stores the wall first and then opens the dialog on it. sizeTexts() reads the sizes on screen and
 * storedSizes() those in the database, both row by row, so the same list of sizes can be expected
 * from either. m_env is started before and reset after each test function or data row; it supplies
 * the database, the recorded node commands and the notices.
 */
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "tests/support/testenv.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/changewalllayoutdlg.h"
#include "wallnodes/virwall1.h"

using namespace WallFixture;

class TstChangeWallLayoutDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void setChangesColumnAndRowThenSaveStores();
    void typedSizesOutsideTheRange_data();
    void typedSizesOutsideTheRange();

private:
    // A 2 x 3 wall of 1280 x 720 cells, node .2 in (0, 0).
    std::unique_ptr<ChangeWallLayoutDlg> openWall();
    QStringList sizeTexts(ChangeWallLayoutDlg &dlg);
    QString storedSizes();

    WallTestEnv m_env;
};

void TstChangeWallLayoutDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstChangeWallLayoutDlg::init()
{
    // When this check fails, Qt Test does not run the test function, and the log shows the reason
    // that m_env wrote into why.
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
}

void TstChangeWallLayoutDlg::cleanup()
{
    m_env.reset();
}

// Returns null when the wall cannot be stored or the window is not exposed in time, so callers
// check the pointer before using it. The node rows get their 1280 x 720 size after storeWall(),
// and the first cell gets the address that the save test expects its command to go to.
std::unique_ptr<ChangeWallLayoutDlg> TstChangeWallLayoutDlg::openWall()
{
    SQLiteDB::WallInfo wall = regularWall(5, 2, 3);
    wall.ledw = 3 * 1280;
    wall.ledh = 2 * 720;
    if (!storeWall(wall)
        || !m_env.db->exec("UPDATE dp_wall_node SET width = 1280, height = 720, unit_w = 1366, unit_h = 768, "
                       "left = col * 1280, top = row * 720;"
                       "UPDATE dp_wall_node SET ip = '127.0.0.2' WHERE row = 0 AND col = 0"))
        return nullptr;
    std::unique_ptr<ChangeWallLayoutDlg> dlg(new ChangeWallLayoutDlg);
    dlg->setWallId(5);
    // The 1920 x 1080 given here differs from the 1280 x 720 in the node rows. The tests expect
    // the latter in the fields and cells, so the stored node sizes win.
    dlg->initWall(2, 3, 1920, 1080);
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get()))
        return nullptr;
    return dlg;
}

QStringList TstChangeWallLayoutDlg::sizeTexts(ChangeWallLayoutDlg &dlg)
{
    QStringList out;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            out << dlg.wallFrame()->cellAt(r, c)->sizeText();
    return out;
}

QString TstChangeWallLayoutDlg::storedSizes()
{
    // The inner query sorts the cells before group_concat joins them, which gives one string with
    // row 0 first and the columns in order.
    return m_env.db->value("SELECT group_concat(width || 'x' || height, ' ') FROM "
                       "(SELECT width, height FROM dp_wall_node WHERE wall_id = 5 ORDER BY row, col)");
}

void TstChangeWallLayoutDlg::form()
{
    ChangeWallLayoutDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("调整位置"));
    QCOMPARE(dlg.size(), QSize(1104, 723));
    QCOMPARE(dlg.findChild<VirWall1 *>("frame"), dlg.wallFrame());
    QCOMPARE(dlg.wallFrame()->minimumSize(), QSize(200, 350));
    auto *group = dlg.findChild<QGroupBox *>("groupBox");
    QCOMPARE(group->title(), QStringLiteral("节点位置属性"));
    QCOMPARE(group->maximumWidth(), 300);
    QCOMPARE(dlg.findChild<QLabel *>("label")->text(), QStringLiteral("宽度"));
    QCOMPARE(dlg.findChild<QLabel *>("label_4")->text(), QStringLiteral("列号"));
    QCOMPARE(dlg.findChild<QCheckBox *>("checkBox_2")->text(), QStringLiteral("输出高度"));
    QCOMPARE(dlg.findChild<QLabel *>("label_5")->text(), QStringLiteral("请点击左侧节点进行设置"));
    QVERIFY(!lineEdit(dlg, "lineEdit")->isReadOnly());
    QVERIFY(!lineEdit(dlg, "lineEdit_2")->isReadOnly());
    for (const char *name : {"lineEdit_3", "lineEdit_4", "lineEdit_5", "lineEdit_6"})
        QVERIFY2(lineEdit(dlg, name)->isReadOnly(), name);
    QVERIFY(button(dlg, "全部保存"));
    // Nothing to set before a cell was clicked.
    QVERIFY(!button(dlg, "设置")->isEnabled());
}

void TstChangeWallLayoutDlg::setChangesColumnAndRowThenSaveStores()
{
    auto dlg = openWall();
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &ChangeWallLayoutDlg::signalDataChange);
    // The press lands on a label inside the cell and must still select the cell. Its row 1 and
    // column 2, counted from 0, then appear in lineEdit_3 and lineEdit_4.
    QTest::mousePress(dlg->wallFrame()->cellAt(1, 2)->findChild<CellLabel *>("label_2"), Qt::LeftButton);
    QStringList shown;
    for (const char *name : {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4", "lineEdit_5", "lineEdit_6"})
        shown << lineEdit(*dlg, name)->text();
    QCOMPARE(shown, (QStringList{"1280", "720", "1", "2", "1366", "768"}));
    QVERIFY(button(*dlg, "设置")->isEnabled());

    lineEdit(*dlg, "lineEdit")->setText("1920");
    lineEdit(*dlg, "lineEdit_2")->setText("1080");
    QTest::mouseClick(button(*dlg, "设置"), Qt::LeftButton);
    // A width applies to the whole column and a height to the whole row. Setting 1920 x 1080 on
    // cell (1, 2) makes (0, 2) 1920x720 and (1, 0) 1280x1080, while (0, 0) keeps 1280x720.
    QCOMPARE(sizeTexts(*dlg),
             (QStringList{"1280x720", "1280x720", "1920x720", "1280x1080", "1280x1080", "1920x1080"}));
    // Memory only until saved.
    const QString before = QStringLiteral("1280x720 1280x720 1280x720 1280x720 1280x720 1280x720");
    QCOMPARE(storedSizes(), before);
    QVERIFY(m_env.nodes->commands().isEmpty());
    QCOMPARE(changes.count(), 0);

    QTest::mouseClick(button(*dlg, "全部保存"), Qt::LeftButton);
    QCOMPARE(storedSizes(), QStringLiteral("1280x720 1280x720 1920x720 1280x1080 1280x1080 1920x1080"));
    // The stored totals follow from the cells: 1280 + 1280 + 1920 = 4480 wide and 720 + 1080 =
    // 1800 high.
    QCOMPARE(m_env.db->rows("SELECT ledw, ledh FROM dp_wall WHERE id = 5"), (QList<QStringList>{{"4480", "1800"}}));
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.2", kPush));
    QCOMPARE(changes.count(), 1);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"修改位置成功!"});
}

void TstChangeWallLayoutDlg::typedSizesOutsideTheRange_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("notice");
    const QString widthNotice = QStringLiteral("宽度必须是1到1280000000之间的整数!");
    const QString heightNotice = QStringLiteral("高度必须是1到1280000000之间的整数!");
    QTest::newRow("width 0") << "0" << "1080" << widthNotice;
    QTest::newRow("width empty") << "" << "1080" << widthNotice;
    QTest::newRow("width not a number") << "19x20" << "1080" << widthNotice;
    QTest::newRow("width negative") << "-1920" << "1080" << widthNotice;
    QTest::newRow("width past the largest wall") << "1280000001" << "1080" << widthNotice;
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, which is in range, so the check
    // has to see the full number.
    QTest::newRow("width past 32 bits") << "4294967297" << "1080" << widthNotice;
    QTest::newRow("height 0") << "1920" << "0" << heightNotice;
}

void TstChangeWallLayoutDlg::typedSizesOutsideTheRange()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, notice);
    auto dlg = openWall();
    QVERIFY(dlg);
    QTest::mousePress(dlg->wallFrame()->cellAt(1, 2), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    const QStringList before = sizeTexts(*dlg);
    lineEdit(*dlg, "lineEdit")->setText(width);
    lineEdit(*dlg, "lineEdit_2")->setText(height);
    QTest::mouseClick(button(*dlg, "设置"), Qt::LeftButton);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
    // One bad value blocks both: in the width rows the valid height 1080 is not applied either,
    // and in the height row the valid width 1920 is not.
    QCOMPARE(sizeTexts(*dlg), before);
    QCOMPARE(dlg->wallFrame()->cellAt(0, 2)->nodeWidth, 1280);
}

QTEST_MAIN(TstChangeWallLayoutDlg)
#include "tst_changewalllayoutdlg.moc"
