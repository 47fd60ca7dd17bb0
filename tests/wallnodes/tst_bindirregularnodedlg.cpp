/*
 * Drives the irregular wall's binding dialog with simulated mouse input and checks the outcome in
 * the widgets, in the dp_wall_node table and in the commands the nodes received. init() starts a
 * new environment for each test and cleanup() resets it. Where a test needs a wall, storeWall8()
 * has to fill the database before openDialog() loads it, because the dialog is built from the
 * stored cells.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>

#include <memory>

#include "app/draglistwidget.h"
#include "tests/support/testenv.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/bindirregularnodedlg.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/virwall2.h"

using namespace WallFixture;

class TstBindIrregularNodeDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void dropBindsTheCellsRectangle();
    void clearAllReturnsNodesInListOrder();

private:
    // Wall 8, 3840 x 1080: three cells of 1280 x 1080 side by side, the
    // given nodes bound (empty: free); free outputs .2 and .3 of model 53.
    bool storeWall8(const QStringList &ips);
    std::unique_ptr<BindIrregularNodeDlg> openDialog();

    WallTestEnv m_env;
};

void TstBindIrregularNodeDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstBindIrregularNodeDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
}

void TstBindIrregularNodeDlg::cleanup()
{
    m_env.reset();
}

bool TstBindIrregularNodeDlg::storeWall8(const QStringList &ips)
{
    // The cells tile the wall exactly only when three addresses are given: 3 x 1280 = 3840.
    SQLiteDB::WallInfo wall = irregularWall(8, 3840, 1080);
    wall.rows = 1;
    wall.cols = ips.size();
    wall.unitw = 1280;
    // The DELETE has no condition: it empties the table for every wall, so that the cells inserted
    // below are the only ones.
    if (!storeWall(wall) || !m_env.db->exec("DELETE FROM dp_wall_node"))
        return false;
    // Cell i starts at i * 1280, so the lefts are 0, 1280 and 2560. All cells share row 0, which
    // is why ordering by col is enough in the queries of the tests.
    for (int i = 0; i < ips.size(); ++i) {
        if (!m_env.db->exec("INSERT INTO dp_wall_node (ip, wall_id, row, col, left, top, width, height, unit_w, unit_h) "
                        "VALUES (?1, 8, 0, ?2, ?3, 0, 1280, 1080, 1280, 1080)",
                        {ips.at(i), i, i * 1280}))
            return false;
    }
    return m_env.db->exec("INSERT INTO dp_output_id (id, ip, dev_model) VALUES (2, '127.0.0.2', 53), (3, '127.0.0.3', 53)");
}

std::unique_ptr<BindIrregularNodeDlg> TstBindIrregularNodeDlg::openDialog()
{
    std::unique_ptr<BindIrregularNodeDlg> dlg(new BindIrregularNodeDlg);
    // One hour, so no timed refresh falls into a test.
    dlg->setRefreshInterval(3600 * 1000);
    dlg->loadWall(8, 53);
    dlg->show();
    // Gives null when the window is not shown in time, so callers check the pointer before they
    // send mouse events to it.
    if (!QTest::qWaitForWindowExposed(dlg.get()))
        return nullptr;
    return dlg;
}

void TstBindIrregularNodeDlg::form()
{
    BindIrregularNodeDlg dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("BindIrregularNodeDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("绑定节点"));
    QCOMPARE(dlg.size(), QSize(1167, 716));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dlg.findChild<VirWall2 *>("frame"), dlg.wallFrame());
    QVERIFY(dlg.findChild<DragListWidget *>("listWidget"));
    QVERIFY(dlg.findChild<QPushButton *>("pushButton")->isHidden());
}

void TstBindIrregularNodeDlg::dropBindsTheCellsRectangle()
{
    QVERIFY(storeWall8({"", "", "127.0.0.9"}));
    auto dlg = openDialog();
    QVERIFY(dlg);
    // Binding shows no selection.
    QVERIFY(!dlg->wallFrame()->cellAt(0)->isSelectEnabled());
    auto *list = dlg->findChild<DragListWidget *>("listWidget");
    QCOMPARE(list->count(), 2);
    QWidget *target = dlg->wallFrame()->cellAt(1)->findChild<CellLabel *>("label");
    dragItem(list, 1, target);

    QCOMPARE(list->count(), 1);
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_wall_node WHERE wall_id = 8 ORDER BY col"),
             (QStringList{"", "127.0.0.3", "127.0.0.9"}));
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.3", QStringList{"select", "select", "bindaudio"} + kPush));
    const QJsonObject newWall = m_env.nodes->sentTo("127.0.0.3", "newwall").value(0);
    QCOMPARE(newWall.value("row").toInt(), 0);
    QCOMPARE(newWall.value("col").toInt(), 1);
    QCOMPARE(newWall.value("allres").toArray().size(), 3);
    // Entry 1 is the cell in column 1, whose stored left is 1 * 1280.
    QCOMPARE(newWall.value("allres").toArray().at(1).toObject().value("x").toInt(), 1280);
}

void TstBindIrregularNodeDlg::clearAllReturnsNodesInListOrder()
{
    QVERIFY(storeWall8({"127.0.0.7", "", "127.0.0.5"}));
    auto dlg = openDialog();
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &NodeBindingDlg::signalDataChange);
    // Queued before the click, because the click itself raises the question.
    m_env.notifier->answerNext(Notifier::Yes);
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
    auto *list = dlg->findChild<DragListWidget *>("listWidget");
    QStringList ips;
    for (int i = 0; i < list->count(); ++i)
        ips << list->item(i)->text();
    // Released nodes go behind the free ones in cell order, not sorted by address: .7 from column
    // 0 comes before .5 from column 2.
    QCOMPARE(ips, (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.7", "127.0.0.5"}));
    QCOMPARE(changes.count(), 1);
    // The empty middle cell causes no command.
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.7", {"unbindaudio", "deletewall"})
                                      + withIp("127.0.0.5", {"unbindaudio", "deletewall"}));
    // The cells stay; only their nodes go.
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_wall_node WHERE wall_id = 8 ORDER BY col"), (QStringList{"", "", ""}));
}

QTEST_MAIN(TstBindIrregularNodeDlg)
#include "tst_bindirregularnodedlg.moc"
