/*
 * Operates WallSyncDlg the way a user does, through its slider and buttons, and checks three
 * places afterwards: the dialog's own level, the level stored for wall 5, and the datagrams its
 * nodes received. init gives each test a fresh environment with two walls, and cleanup takes it
 * down again. OK has to store the level and send the matching delay, Cancel has to do neither, and
 * a failed store must keep the nodes untouched.
 */
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/notifier.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/wallsyncdlg.h"

using namespace WallFixture;

class TstWallSyncDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void okSendsAndStores_data();
    void okSendsAndStores();
    void cancelChangesNothing();
    void refusedStoreSendsNothing();

private:
    // The children are found by object name, so these names are part of what the tests demand of
    // the dialog.
    QSlider *slider(WallSyncDlg &dlg) { return dlg.findChild<QSlider *>("horizontalSlider"); }
    QString shown(WallSyncDlg &dlg) { return dlg.findChild<QLabel *>("label_2")->text(); }
    // Reads the table directly, so the tests do not rely on what the dialog reports about itself.
    QString storedLevel() { return m_env.db->value("SELECT node_r_level FROM dp_wall WHERE id = 5"); }

    WallTestEnv m_env;
};

void TstWallSyncDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstWallSyncDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    SQLiteDB::WallInfo wall = regularWall(5, 2, 2);
    wall.node_r_level = 2;
    QVERIFY(storeWall(wall) && storeWall(regularWall(6, 1, 1)));
    // The list order (row, column), not the address order; cells without a
    // valid address are skipped.
    QVERIFY(m_env.db->exec("UPDATE dp_wall_node SET ip = '127.0.0.3' WHERE wall_id = 5 AND row = 0 AND col = 0;"
                           "UPDATE dp_wall_node SET ip = '127.0.0.300' WHERE wall_id = 5 AND row = 1 AND col = 0;"
                           "UPDATE dp_wall_node SET ip = '127.0.0.2' WHERE wall_id = 5 AND row = 1 AND col = 1;"
                           "UPDATE dp_wall_node SET ip = '127.0.0.4' WHERE wall_id = 6;"));
}

void TstWallSyncDlg::cleanup()
{
    m_env.reset();
}

void TstWallSyncDlg::form()
{
    WallSyncDlg dlg(5);
    QCOMPARE(dlg.objectName(), QStringLiteral("WallSyncDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("同步级别"));
    QCOMPARE(dlg.size(), QSize(541, 300));
    QCOMPARE(dlg.findChild<QLabel *>("label")->text(), QStringLiteral("同步级别"));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QList<int>{slider(dlg)->minimum(), slider(dlg)->maximum(), slider(dlg)->pageStep(),
                         slider(dlg)->value()}),
             (QList<int>{0, 9, 1, 0}));
    QCOMPARE(shown(dlg), QStringLiteral("0"));
    QCOMPARE(dlg.findChild<QPushButton *>("pushButton")->text(), QStringLiteral("确定"));
    QCOMPARE(dlg.findChild<QPushButton *>("pushButton_2")->text(), QStringLiteral("取消"));
    QCOMPARE(dlg.level(), 0);
    QCOMPARE(dlg.wallId(), 5);
}

// Levels outside 0 to 9 are limited by the slider, so a stored 15 becomes 9 and is sent as 80000 +
// 9 * 10000 = 170000. Moving from 2 to 6 gives 140000.
void TstWallSyncDlg::okSendsAndStores_data()
{
    QTest::addColumn<int>("stored");   // given to setLevel
    QTest::addColumn<int>("moved");    // the slider afterwards; -1 untouched
    QTest::addColumn<int>("slider");   // shown by slider and label before OK
    QTest::addColumn<int>("delay");
    QTest::newRow("level 4 as stored") << 4 << -1 << 4 << 120000;
    QTest::newRow("level 0") << 0 << -1 << 0 << 80000;
    QTest::newRow("level 9") << 9 << -1 << 9 << 170000;
    QTest::newRow("stored 15 shows and sends 9") << 15 << -1 << 9 << 170000;
    QTest::newRow("stored -3 shows and sends 0") << -3 << -1 << 0 << 80000;
    QTest::newRow("moved from 2 to 6") << 2 << 6 << 6 << 140000;
}

void TstWallSyncDlg::okSendsAndStores()
{
    QFETCH(int, stored);
    QFETCH(int, moved);
    QFETCH(int, slider);
    QFETCH(int, delay);
    WallSyncDlg dlg(5);
    dlg.setLevel(stored);
    // Setting the level fills the form but must not reach the nodes.
    QVERIFY(m_env.nodes->commands().isEmpty());
    // The local variable slider hides the member function of the same name, hence this->.
    if (moved >= 0)
        this->slider(dlg)->setValue(moved);
    QCOMPARE(this->slider(dlg)->value(), slider);
    QCOMPARE(shown(dlg), QString::number(slider));
    QTest::mouseClick(dlg.findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(m_env.nodes->commands(), (QStringList{"127.0.0.3 setstreamdelay", "127.0.0.2 setstreamdelay"}));
    const QByteArray expected = QByteArray(R"({"cmd":"setstreamdelay","streamdelay":)") + QByteArray::number(delay)
                                + "}";
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.2"), QList<QByteArray>{expected});
    // The limited value is written back: a level given as 15 is stored as 9.
    QCOMPARE(storedLevel(), QString::number(slider));
    QCOMPARE(dlg.level(), slider);
    QVERIFY(m_env.notifier->boxes.isEmpty());
}

// level() keeps the 2 it was given although slider and label already show 8; it follows the slider
// on OK, not during the move.
void TstWallSyncDlg::cancelChangesNothing()
{
    WallSyncDlg dlg(5);
    dlg.setLevel(2);
    slider(dlg)->setValue(8);
    QCOMPARE(shown(dlg), QStringLiteral("8"));
    QTest::mouseClick(dlg.findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.level(), 2);
    QCOMPARE(storedLevel(), QStringLiteral("2"));
    QVERIFY(m_env.nodes->commands().isEmpty());
}

void TstWallSyncDlg::refusedStoreSendsNothing()
{
    // The trigger makes updates of dp_wall fail while reads still work, so storedLevel can confirm
    // the old value. Since no command may go out, the dialog has to store before it sends.
    QVERIFY(m_env.db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON dp_wall BEGIN SELECT RAISE(ABORT, 'x'); END;"));
    WallSyncDlg dlg(5);
    dlg.setLevel(2);
    // Shown here so that isVisible below can tell an open dialog from a closed one.
    dlg.show();
    slider(dlg)->setValue(7);
    QTest::mouseClick(dlg.findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"同步级别保存失败"});
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.level(), 2);
    QCOMPARE(storedLevel(), QStringLiteral("2"));
    QVERIFY(m_env.nodes->commands().isEmpty());
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TstWallSyncDlg)
#include "tst_wallsyncdlg.moc"
