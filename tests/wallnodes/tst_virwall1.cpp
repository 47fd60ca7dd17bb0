/*
 * Drives a VirWall1 grid against a wall kept in a test database and checks the result in its
 * cells, the stored rows, the commands recorded per node address and the notices shown to the
 * operator. A test stores the wall and its bindings before it opens the widget, because the grid
 * takes sizes and addresses from those rows. Database failures come from an SQLite trigger that
 * aborts a write, created once the rows the test needs are in place. The environment in m_env is
 * shared by the test functions, but started and reset around every data row.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <cstring>
#include <memory>

#include "db/walltable.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/virwall1.h"

using SQLiteDB::WallInfo;
using namespace WallFixture;

namespace {
WallInfo wallRecord(int id, int rows, int cols)
{
    return regularWall(id, rows, cols);
}
} // namespace

class TstVirWall1 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cellsFollowTheStoredNodes();
    void gridSizesOutsideTheWallRange_data();
    void gridSizesOutsideTheWallRange();
    void setCellSizeResizesColumnAndRow_data();
    void setCellSizeResizesColumnAndRow();
    void saveLayoutStoresThenPushesBoundCells();
    void saveLayoutFailures_data();
    void saveLayoutFailures();
    void bindStoresThenPushes_data();
    void bindStoresThenPushes();
    void refusedBindings_data();
    void refusedBindings();
    void unbindButton();
    void unbindAllNodes();
    void clickSelectsRowAndColumn();

private:
    // insertOne returns 0 for success. The tests count on it to create the wall's dp_wall_node
    // rows as well, one per cell, because bindStored only updates such a row and inserts none.
    bool createWall(const WallInfo &wall) { return SQLiteDB::WallTable().insertOne(&wall) == 0; }
    // Writes the address straight into the node's row, past the widget, so nothing is sent to the
    // node. Call it after createWall and before openWall, or the grid will not show the binding.
    bool bindStored(int wallId, const QString &ip, int row, int col);
    // The wall widget for a stored wall, grid built.
    std::unique_ptr<VirWall1> openWall(int wallId, int rows, int cols, bool selectEnabled = false);
    // Drops a node from a device list onto the cell, as an operator would.
    void dropOn(VirWall1 &wall, int row, int col, const QString &ip);
    QStringList sentCommands() { return m_env.nodes->commands(); }
    QList<QJsonObject> sentTo(const QString &ip, const QString &cmd) { return m_env.nodes->sentTo(ip, cmd); }

    WallTestEnv m_env;
};

void TstVirWall1::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// QtTest calls init and cleanup around every data row, not just around every function. Rows of one
// table store the same wall id and create a trigger of the same name, which needs a database
// without the previous row's leftovers. A failed check here makes QtTest skip the test function.
void TstVirWall1::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
}

void TstVirWall1::cleanup()
{
    m_env.reset();
}

bool TstVirWall1::bindStored(int wallId, const QString &ip, int row, int col)
{
    return m_env.db->exec("UPDATE dp_wall_node SET ip = ?1 WHERE wall_id = ?2 AND row = ?3 AND col = ?4",
                      {ip, wallId, row, col});
}

// The id has to be set before initWall, which looks up the nodes stored under it. The grid takes
// its dimensions from the arguments and not from the record, so refusedBindings can open a 1 x 2
// grid for wall 5 while no such wall is stored. The count that initWall returns is dropped here.
std::unique_ptr<VirWall1> TstVirWall1::openWall(int wallId, int rows, int cols, bool selectEnabled)
{
    std::unique_ptr<VirWall1> w(new VirWall1);
    w->setWallId(wallId);
    w->initWall(rows, cols, 1920, 1080, selectEnabled);
    return w;
}

// A failed QVERIFY returns from this helper only. The calling test is marked as failed but runs
// on, so its later checks may fail as a consequence.
void TstVirWall1::dropOn(VirWall1 &wall, int row, int col, const QString &ip)
{
    QVERIFY(WallFixture::dropOn(wall.cellAt(row, col), ip));
}

void TstVirWall1::cellsFollowTheStoredNodes()
{
    QVERIFY(createWall(wallRecord(7, 2, 2)));
    QVERIFY(bindStored(7, "127.0.0.2", 0, 1));
    // Listed by row, then column: column 0 ends with (1,0)'s width, row 0
    // with (0,1)'s height.
    QVERIFY(m_env.db->exec("UPDATE dp_wall_node SET width = 1000, height = 800, unit_w = 11 WHERE row = 0 AND col = 0;"
                       "UPDATE dp_wall_node SET height = 700, unit_h = 22 WHERE row = 0 AND col = 1;"
                       "UPDATE dp_wall_node SET width = 1500 WHERE row = 1 AND col = 0;"));
    VirWall1 wall;
    wall.setWallId(7);
    QCOMPARE(wall.initWall(2, 2, 0, 0, true), 4);
    QCOMPARE(wall.findChildren<CellFrame *>().size(), 4);
    const QStringList pos{wall.cellAt(0, 0)->posText(), wall.cellAt(0, 1)->posText(), wall.cellAt(1, 0)->posText(),
                          wall.cellAt(1, 1)->posText()};
    QCOMPARE(pos, (QStringList{"0-0", "0-1", "1-0", "1-1"}));
    const QStringList sizes{wall.cellAt(0, 0)->sizeText(), wall.cellAt(0, 1)->sizeText(),
                            wall.cellAt(1, 0)->sizeText(), wall.cellAt(1, 1)->sizeText()};
    // The sizes not overwritten stay at their defaults: column 1 keeps 1920 and row 1 keeps 1080,
    // so (0,1) reads 1920x700 and (1,0) reads 1500x1080.
    QCOMPARE(sizes, (QStringList{"1500x700", "1920x700", "1500x1080", "1920x1080"}));
    QCOMPARE(wall.cellAt(0, 1)->getNodeIp(), QStringLiteral("127.0.0.2"));
    // The wall is never shown in this test, so isVisible would be false for the button in any
    // case. isHidden tells whether the cell itself hid it.
    QVERIFY(!wall.cellAt(0, 1)->findChild<QPushButton *>("pushButton")->isHidden());
    QVERIFY(wall.cellAt(0, 0)->getNodeIp().isEmpty());
    // Unit sizes follow the same rule as sizes: 22 was stored for (0,1) only, but it is the last
    // value listed for row 0 and so applies to (0,0) too.
    QCOMPARE(wall.cellAt(0, 0)->unitH, 22);
    QVERIFY(wall.cellAt(1, 1)->isSelectEnabled());
    // A row past the end gives a null pointer, not a cell.
    QVERIFY(!wall.cellAt(2, 0));

    // Built again, the grid replaces its cells instead of stacking them.
    QCOMPARE(wall.initWall(2, 2, 0, 0, false), 4);
    // No event loop runs between the two builds, so cells merely queued with deleteLater would
    // still be found here and make the count 8.
    QCOMPARE(wall.findChildren<CellFrame *>().size(), 4);
    QVERIFY(!wall.cellAt(1, 1)->isSelectEnabled());
    QVERIFY(sentCommands().isEmpty());
}

// The last column is the number of frames expected: rows times columns, or 0 as soon as one of the
// two leaves the range 1 to 99. The pair of 99 and 100 columns pins the upper limit.
void TstVirWall1::gridSizesOutsideTheWallRange_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("cells");
    QTest::newRow("no rows") << 0 << 2 << 0;
    QTest::newRow("no columns") << 2 << 0 << 0;
    QTest::newRow("negative rows") << -1 << 3 << 0;
    QTest::newRow("100 rows") << 100 << 1 << 0;
    QTest::newRow("100 columns") << 1 << 100 << 0;
    QTest::newRow("99 columns") << 1 << 99 << 99;
}

void TstVirWall1::gridSizesOutsideTheWallRange()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, cells);
    QVERIFY(createWall(wallRecord(3, 1, 2)));
    VirWall1 wall;
    wall.setWallId(3);
    // The return value counts the stored nodes, not the cells built. The record is a 1 x 2 wall,
    // so it is 2 for every data row, whether 99 cells are built or none.
    QCOMPARE(wall.initWall(rows, cols, 1920, 1080, false), 2);
    QCOMPARE(wall.findChildren<CellFrame *>().size(), cells);
    // A refused size must not be kept either: remembering -1 x 3 would give -3 here, and 100 x 1
    // would give 100.
    QCOMPARE(wall.rows() * wall.cols(), cells);
    // The notice may arrive after initWall has returned, so it is polled for. An accepted grid is
    // checked at its far end: 99 columns must end with the cell 0-98.
    if (cells == 0)
        QTRY_COMPARE(m_env.notifier->texts(), QStringList{"屏组行列数必须在1到99之间!"});
    else
        QCOMPARE(wall.cellAt(0, cols - 1)->posText(), QStringLiteral("0-%1").arg(cols - 1));
}

// Sizes are listed as (0,0), (0,1), (1,0), (1,1). Giving cell (0,1) the size 1280x720 narrows
// column 1 and lowers row 0, so (1,1) takes the width alone, (0,0) the height alone, and (1,0)
// neither.
void TstVirWall1::setCellSizeResizesColumnAndRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("sizes");
    const QStringList unchanged{"1920x1080", "1920x1080", "1920x1080", "1920x1080"};
    QTest::newRow("column 1 narrower, row 0 lower") << 0 << 1
                                                    << QStringList{"1920x720", "1280x720", "1920x1080", "1280x1080"};
    // Index 2 is the first one past a grid of two. One bad index voids the whole call: the valid
    // column 0 is not resized when the row is out of range, and the same holds the other way
    // round.
    QTest::newRow("row 2 of 2 rows") << 2 << 0 << unchanged;
    QTest::newRow("column 2 of 2 columns") << 0 << 2 << unchanged;
    QTest::newRow("negative row") << -1 << 0 << unchanged;
}

void TstVirWall1::setCellSizeResizesColumnAndRow()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QStringList, sizes);
    QVERIFY(createWall(wallRecord(5, 2, 2)));
    auto wall = openWall(5, 2, 2);
    wall->setCellSize(row, col, 1280, 720, 1, 2);
    const QStringList got{wall->cellAt(0, 0)->sizeText(), wall->cellAt(0, 1)->sizeText(),
                          wall->cellAt(1, 0)->sizeText(), wall->cellAt(1, 1)->sizeText()};
    QCOMPARE(got, sizes);
    // The last two arguments, 1 and 2, spread like the size: unit width down column 1, unit height
    // along row 0. Cell (1,0) lies in neither and keeps 1920.
    if (row == 0 && col == 1) {
        QCOMPARE(wall->cellAt(1, 1)->unitW, 1);
        QCOMPARE(wall->cellAt(0, 0)->unitH, 2);
        QCOMPARE(wall->cellAt(1, 0)->unitW, 1920);
    }
    // Memory only.
    QCOMPARE(m_env.db->value("SELECT group_concat(width || 'x' || height, ' ') FROM dp_wall_node WHERE wall_id = 5"),
             QStringLiteral("1920x1080 1920x1080 1920x1080 1920x1080"));
}

void TstVirWall1::saveLayoutStoresThenPushesBoundCells()
{
    QVERIFY(createWall(wallRecord(5, 2, 2)));
    QVERIFY(bindStored(5, "127.0.0.2", 0, 1));
    QVERIFY(bindStored(5, "127.0.0.3", 1, 0));
    auto wall = openWall(5, 2, 2, true);
    // Zero for the unit sizes leaves the old ones in place, which is why the rows below still hold
    // 1920 and 1080 as their last two values.
    wall->setCellSize(0, 1, 1280, 720, 0, 0);
    QVERIFY(wall->saveLayout());

    // Left and top are running sums of the columns and rows before the cell. Column 0 is 1920
    // wide, so column 1 starts at 1920; row 0 is now 720 high, so row 1 starts at 720.
    QCOMPARE(m_env.db->rows("SELECT left, top, width, height, unit_w, unit_h FROM dp_wall_node WHERE wall_id = 5 "
                        "ORDER BY row, col"),
             (QList<QStringList>{{"0", "0", "1920", "720", "1920", "1080"},
                                 {"1920", "0", "1280", "720", "1920", "1080"},
                                 {"0", "720", "1920", "1080", "1920", "1080"},
                                 {"1920", "720", "1280", "1080", "1920", "1080"}}));
    // The wall's size is the sum of the same values: 1920 + 1280 = 3200 across and 720 + 1080 =
    // 1800 down.
    QCOMPARE(m_env.db->rows("SELECT ledw, ledh FROM dp_wall WHERE id = 5"), (QList<QStringList>{{"3200", "1800"}}));

    // Bound cells only, row by row, each with the layout just stored.
    QCOMPARE(sentCommands(), withIp("127.0.0.2", kPush) + withIp("127.0.0.3", kPush));
    const QJsonObject toFirst = sentTo("127.0.0.2", "newwall").value(0);
    QCOMPARE(toFirst.value("row").toInt(), 0);
    QCOMPARE(toFirst.value("col").toInt(), 1);
    QCOMPARE(toFirst.value("ledw").toInt(), 3200);
    QCOMPARE(toFirst.value("ledh").toInt(), 1800);
    // QJsonObject writes its keys in sorted order, so the compact text is stable and can be
    // compared whole. It lists all four cells, including the two that have no node.
    QCOMPARE(QJsonDocument(toFirst.value("allres").toArray()).toJson(QJsonDocument::Compact),
             QByteArray(R"([{"col":0,"height":720,"row":0,"width":1920},{"col":1,"height":720,"row":0,"width":1280},)"
                        R"({"col":0,"height":1080,"row":1,"width":1920},{"col":1,"height":1080,"row":1,"width":1280}])"));
    const QJsonObject toSecond = sentTo("127.0.0.3", "newwall").value(0);
    QCOMPARE(toSecond.value("row").toInt(), 1);
    QCOMPARE(toSecond.value("col").toInt(), 0);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"修改位置成功!"});
    QCOMPARE(m_env.notifier->boxes.at(0).title, QStringLiteral("提示"));
}

// The steps of saveLayout fail one at a time, in the order it takes them: cell rows, wall size,
// push to the nodes. The stored column tells whether the new width has reached the database by
// then, since a later failure does not take the cells back. An empty logged text means the log is
// not checked.
void TstVirWall1::saveLayoutFailures_data()
{
    QTest::addColumn<int>("wallId");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("logged");
    QTest::newRow("cells refused") << 5 << 2 << 2 << QByteArray("BEFORE UPDATE ON dp_wall_node") << false
                                   << "修改位置失败" << "";
    // The cells were written before the wall's size was refused.
    QTest::newRow("wall size refused") << 5 << 2 << 2 << QByteArray("BEFORE UPDATE ON dp_wall") << true
                                       << "修改位置失败" << "";
    // The highest id accepted is 65279, so 65280 is the first one refused. The layout is stored
    // all the same, as only the push depends on this limit.
    QTest::newRow("wall id past the stream groups") << 65280 << 2 << 2 << QByteArray() << true
                                                    << "屏组数据无法发送到节点!" << "outside 0 to 65279";
    // 1600 entries of about 47 bytes: "newwall" outgrows one datagram.
    QTest::newRow("newwall larger than a datagram") << 9 << 40 << 40 << QByteArray() << true
                                                    << "屏组数据无法发送到节点!" << "more than one datagram";
}

void TstVirWall1::saveLayoutFailures()
{
    QFETCH(int, wallId);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QByteArray, trigger);
    QFETCH(bool, stored);
    QFETCH(QString, notice);
    QFETCH(QString, logged);
    QVERIFY(createWall(wallRecord(wallId, rows, cols)));
    QVERIFY(bindStored(wallId, "127.0.0.2", 0, 1));
    auto wall = openWall(wallId, rows, cols);
    wall->setCellSize(0, 1, 1280, 720, 0, 0);
    // The trigger has to wait until now. With BEFORE UPDATE ON dp_wall_node in force, the update
    // inside bindStored would be refused and the test would stop before reaching saveLayout.
    if (!trigger.isEmpty())
        QVERIFY(m_env.db->exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    LogCapture log;
    QVERIFY(!wall->saveLayout());
    // A failed save sends nothing at all, not even the commands that come before newwall in a
    // push. For the 40 x 40 wall that means the size, about 1600 x 47 = 75200 bytes against the
    // 65507 a UDP datagram can carry over IPv4, is found out before the first command leaves.
    QVERIFY(sentCommands().isEmpty());
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
    const QString width = m_env.db->value("SELECT width FROM dp_wall_node WHERE wall_id = ?1 AND row = 0 AND col = 1",
                                      {wallId});
    QCOMPARE(width, stored ? QStringLiteral("1280") : QStringLiteral("1920"));
    if (!logged.isEmpty())
        QVERIFY2(log.warnings().join('\n').contains(logged), qPrintable(log.warnings().join('\n')));
}

// A binding also enters the node in dp_wall_audio_node, but only when it is new to audio. A node
// already listed there for wall 8, or one that serves as a matrix output, gets neither the row nor
// the bindaudio command.
void TstVirWall1::bindStoresThenPushes_data()
{
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<bool>("claimsAudio");
    QTest::newRow("a node new to audio") << QByteArray() << true;
    QTest::newRow("audio node of another wall")
        << QByteArray("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.2', 8)") << false;
    QTest::newRow("matrix output") << QByteArray("INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '127.0.0.2')")
                                   << false;
}

void TstVirWall1::bindStoresThenPushes()
{
    QFETCH(QByteArray, fixture);
    QFETCH(bool, claimsAudio);
    QVERIFY(createWall(wallRecord(5, 1, 2)));
    if (!fixture.isEmpty())
        QVERIFY(m_env.db->exec(fixture));
    auto wall = openWall(5, 1, 2);
    // The drop puts the address into the cell, and bindNode then looks for the cell that shows it.
    // Without the drop there would be no cell to bind.
    dropOn(*wall, 0, 1, "127.0.0.2");
    QVERIFY(wall->bindNode("127.0.0.2", "解码器 2"));

    QCOMPARE(m_env.db->column("SELECT ip FROM dp_wall_node WHERE wall_id = 5 ORDER BY col"),
             (QStringList{"", "127.0.0.2"}));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node WHERE wall_id = 5 AND ip = '127.0.0.2'"),
             claimsAudio ? QStringLiteral("1") : QStringLiteral("0"));
    // The audio command goes out ahead of the push, so it shifts every later datagram by one.
    QCOMPARE(sentCommands(), withIp("127.0.0.2", (claimsAudio ? QStringList{"bindaudio"} : QStringList()) + kPush));
    const QList<QByteArray> got = m_env.nodes->datagramsTo("127.0.0.2");
    // In a push, newwall is the fourth command, index 3, or index 4 once bindaudio precedes it.
    // Sorted keys make the bytes comparable, and ledw is the sum of two columns, 2 x 1920 = 3840.
    QCOMPARE(got.at(claimsAudio ? 4 : 3),
             QByteArray(R"({"allres":[{"col":0,"height":1080,"row":0,"width":1920},)"
                        R"({"col":1,"height":1080,"row":0,"width":1920}],"cmd":"newwall","col":1,"cols":2,"h":1080,)"
                        R"("hz":60,"id":5,"ledh":1080,"ledw":3840,"multiaddr":"239.1.1.5","multiport":1100,"row":0,)"
                        R"("rows":1,"timing":0,"type":0,"w":1920})"));
    QCOMPARE(got.last(), QByteArray(R"({"cmd":"setkeylock","lock":1})"));
    QCOMPARE(wall->cellAt(0, 1)->getNodeIp(), QStringLiteral("127.0.0.2"));
    QVERIFY(m_env.notifier->texts().isEmpty());
}

// A storedWall of 0 means that no wall is created. An empty notice marks the one case in which the
// operator is told nothing, because the bound address differs from the dropped one.
void TstVirWall1::refusedBindings_data()
{
    QTest::addColumn<int>("storedWall");
    QTest::addColumn<QString>("boundIp");
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<QString>("notice");
    QTest::newRow("wall record not read") << 0 << "127.0.0.2" << QByteArray() << "屏组数据错误，无法绑定!";
    QTest::newRow("no cell shows the IP") << 5 << "127.0.0.7" << QByteArray() << "";
    QTest::newRow("binding refused by the database") << 5 << "127.0.0.2"
                                                     << QByteArray("BEFORE UPDATE ON dp_wall_node")
                                                     << "节点绑定保存失败!";
}

void TstVirWall1::refusedBindings()
{
    QFETCH(int, storedWall);
    QFETCH(QString, boundIp);
    QFETCH(QByteArray, trigger);
    QFETCH(QString, notice);
    if (storedWall != 0)
        QVERIFY(createWall(wallRecord(storedWall, 1, 2)));
    if (!trigger.isEmpty())
        QVERIFY(m_env.db->exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto wall = openWall(5, 1, 2);
    dropOn(*wall, 0, 1, "127.0.0.2");
    QVERIFY(!wall->bindNode(boundIp, boundIp));
    QVERIFY(sentCommands().isEmpty());
    // The audio table must be empty as well: a refused binding may not leave an audio entry
    // behind.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node"), QStringLiteral("0"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE ip != ''"), QStringLiteral("0"));
    if (notice.isEmpty()) {
        // Nothing was refused: the drop's cell still waits for its binding.
        QCOMPARE(wall->cellAt(0, 1)->getNodeIp(), QStringLiteral("127.0.0.2"));
        // An absent notice cannot be polled for. Running the event loop once gives a queued one
        // the chance to show up before the check.
        QCoreApplication::processEvents();
        QVERIFY(m_env.notifier->texts().isEmpty());
        return;
    }
    // The cell does not show a binding that was not kept.
    QVERIFY(wall->cellAt(0, 1)->getNodeIp().isEmpty());
    // The label takes drops again, so the operator can retry on the same cell.
    QVERIFY(wall->cellAt(0, 1)->findChild<CellLabel *>("label_2")->acceptDrops());
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
}

void TstVirWall1::unbindButton()
{
    QVERIFY(createWall(wallRecord(5, 1, 2)));
    QVERIFY(bindStored(5, "127.0.0.2", 0, 1));
    // The node has an audio entry for wall 6 too, which unbinding it from wall 5 must leave alone.
    QVERIFY(m_env.db->exec("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.2', 5), ('127.0.0.2', 6);"
                       "UPDATE dp_wall_audiostate SET ip = '127.0.0.2'"));
    auto wall = openWall(5, 1, 2);
    wall->show();
    QVERIFY(QTest::qWaitForWindowExposed(wall.get()));
    QSignalSpy unbound(wall.get(), &VirWall1::unBindNode2);
    // Refused by the database: the node stays in its cell, told nothing.
    QVERIFY(m_env.db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON dp_wall_node "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    QTest::mouseClick(wall->cellAt(0, 1)->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QVERIFY(sentCommands().isEmpty());
    QCOMPARE(unbound.count(), 0);
    QCOMPARE(wall->cellAt(0, 1)->getNodeIp(), QStringLiteral("127.0.0.2"));
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"节点解绑保存失败!"});
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node WHERE wall_id = 5"), QStringLiteral("1"));
    QVERIFY(m_env.db->exec("DROP TRIGGER refuse"));
    // Forget the refusal, so that the next comparison of notices sees new ones only.
    m_env.notifier->boxes.clear();

    QTest::mouseClick(wall->cellAt(0, 1)->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QCOMPARE(unbound.count(), 1);
    QCOMPARE(unbound.at(0), (QVariantList{"127.0.0.2", "127.0.0.2"}));
    QVERIFY(wall->cellAt(0, 1)->getNodeIp().isEmpty());
    QCOMPARE(sentCommands(), withIp("127.0.0.2", {"unbindaudio", "deletewall"}));
    // Index 0 is unbindaudio. The deletewall after it carries the wall's id, 5.
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.2").at(1), QByteArray(R"({"cmd":"deletewall","id":5})"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE ip != ''"), QStringLiteral("0"));
    QCOMPARE(m_env.db->column("SELECT wall_id FROM dp_wall_audio_node"), QStringList{"6"});
    QCOMPARE(m_env.db->value("SELECT ip FROM dp_wall_audiostate WHERE wall_id = 5"), QString());

    // A free cell's button (reached by its signal) has nothing to unbind.
    emit wall->cellAt(0, 0)->signalUnbindClicked();
    // The signal is emitted directly to reach the empty case. The counts after it are those of the
    // click above, 1 signal and 2 commands, so this attempt added nothing.
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"IP为空，解绑失败!"});
    QCOMPARE(unbound.count(), 1);
    QCOMPARE(sentCommands().size(), 2);
}

void TstVirWall1::unbindAllNodes()
{
    QVERIFY(createWall(wallRecord(5, 2, 2)));
    // With no node bound the call returns false and leaves the list empty. This widget read the
    // wall before the bindings below were stored, so a second one is opened for them.
    auto empty = openWall(5, 2, 2);
    QList<QStringList> removed;
    QVERIFY(!empty->unbindAllNodes(&removed));
    QVERIFY(removed.isEmpty());
    QVERIFY(sentCommands().isEmpty());

    // Bound in reverse order on purpose: the expected list and commands run by row and column, so
    // (0,1) comes before (1,1).
    QVERIFY(bindStored(5, "127.0.0.3", 1, 1));
    QVERIFY(bindStored(5, "127.0.0.2", 0, 1));
    QVERIFY(m_env.db->exec("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.2', 5), ('127.0.0.3', 5);"
                       "UPDATE dp_wall_audiostate SET ip = '127.0.0.3';"
                       "INSERT INTO dp_wall_scene_audiostate (wall_id, scene_id, ip) VALUES (5, 1, '127.0.0.2')"));
    auto wall = openWall(5, 2, 2);
    QVERIFY(wall->unbindAllNodes(&removed));
    QCOMPARE(removed, (QList<QStringList>{{"127.0.0.2", "127.0.0.2"}, {"127.0.0.3", "127.0.0.3"}}));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            QVERIFY(wall->cellAt(r, c)->getNodeIp().isEmpty());
    QCOMPARE(sentCommands(), withIp("127.0.0.2", {"unbindaudio", "deletewall"})
                                 + withIp("127.0.0.3", {"unbindaudio", "deletewall"}));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE ip != ''"), QStringLiteral("0"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_audio_node"), QStringLiteral("0"));
    // Comparing the column tells more than a single value would: one empty entry shows that the
    // row is still there with its address cleared, while a deleted row would give an empty list.
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_wall_audiostate WHERE wall_id = 5"), QStringList{""});
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_wall_scene_audiostate WHERE wall_id = 5"), QStringList{""});
}

void TstVirWall1::clickSelectsRowAndColumn()
{
    QVERIFY(createWall(wallRecord(4, 3, 3)));
    QVERIFY(bindStored(4, "127.0.0.5", 1, 2));
    QVERIFY(m_env.db->exec("UPDATE dp_wall_node SET width = 1280, unit_w = 1366 WHERE col = 2;"
                       "UPDATE dp_wall_node SET height = 720, unit_h = 768 WHERE row = 1"));
    auto wall = openWall(4, 3, 3, true);
    wall->resize(600, 400);
    wall->show();
    QVERIFY(QTest::qWaitForWindowExposed(wall.get()));
    QSignalSpy clicks(wall.get(), &VirWall1::signalCellClick);
    QTest::mousePress(wall->cellAt(1, 2), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QStringList states;
    for (int r = 0; r < 3; ++r) {
        QString line;
        for (int c = 0; c < 3; ++c)
            line += QString::number(wall->cellAt(r, c)->selectState());
        states << line;
    }
    // The pressed cell is 2, the others in its row or column are 1 and the rest 0. With (1,2)
    // pressed, row 1 reads 112 and the rows around it 001.
    QCOMPARE(states, (QStringList{"001", "112", "001"}));
    QCOMPARE(clicks.count(), 1);
    // The arguments are row, column, width, height, unit width, unit height and address, here as
    // stored for column 2 and row 1.
    QCOMPARE(clicks.at(0), (QVariantList{1, 2, 1280, 720, 1366, 768, "127.0.0.5"}));

    // A click elsewhere moves the cross.
    QTest::mousePress(wall->cellAt(0, 0)->findChild<CellLabel *>("label_3"), Qt::LeftButton);
    // This press lands on a label inside the cell, where the first one went to the frame itself;
    // both select. The old centre (1,2) shares no row or column with (0,0) and drops to 0.
    QCOMPARE(wall->cellAt(0, 0)->selectState(), 2);
    QCOMPARE(wall->cellAt(1, 2)->selectState(), 0);
    QCOMPARE(wall->cellAt(2, 0)->selectState(), 1);
    // A free cell reports an empty address.
    QCOMPARE(clicks.at(1).last().toString(), QString());
}

// The class is defined in a .cpp file, so the moc output has to be included here, after the
// definition.
QTEST_MAIN(TstVirWall1)
#include "tst_virwall1.moc"
