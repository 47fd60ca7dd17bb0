/*
 * Drives the dialog that binds output nodes to a matrix, with a test database, fake command nodes
 * and a fake search farm around it. A case stores the fixture, opens the dialog, ticks rows and
 * clicks a button, then compares four things that must agree: both tables, the database rows, the
 * datagrams sent and the boxes shown. The fixture has to be stored before the dialog opens,
 * because the tables are expected to be filled by then. Refresh rounds are triggered by hand, so
 * the number of search requests is exact.
 */
#include <QtTest>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <atomic>
#include <memory>

#include "matrix/addmatrixnodedlg.h"
#include "net/devicemessagecodec.h"
#include "tests/support/fakedevice.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"

namespace {

using Dlg = AddMatrixNodeDlg;

// Matrix the dialogs are opened for; it matches id 1 in the fixture, whose bound output is
// 127.0.0.4.
constexpr int kMatrix = 1;
// Long enough that only the test's own calls refresh.
constexpr int kNoTimerMs = 3600 * 1000;

// Builds the answer a device gives to a search. Type 2 and model 53 are the same as in the stored
// fixture rows, and the encoded reply is cut to the long reply size.
QByteArray searchReply(const QString &ip)
{
    SearchNode node;
    const QByteArray text = ip.toLatin1();
    // qstrncpy ends the text with a zero within the given size, so a longer address would be cut
    // and not overrun the field.
    qstrncpy(node.ip, text.constData(), sizeof node.ip);
    qstrncpy(node.mac, "02:00:00:00:00:02", sizeof node.mac);
    node.devType = 2;
    node.devModel = 53;
    return FakeDevice::encodeSearchReply(node, true).left(DeviceMsg::kSearchReplyLongSize);
}

// Joins a cell's text with its foreground colour so one comparison covers both, as in "空闲 blue".
// Another colour appears as its #rrggbb name, which makes a failure readable. The cell has to hold
// an item.
QString look(QTableWidget *table, int row, int col)
{
    const QTableWidgetItem *item = table->item(row, col);
    const QColor c = item->foreground().color();
    const QString colour = c == QColor(0, 0, 255) ? "blue" : c == QColor(255, 0, 0) ? "red" : c.name();
    return item->text() + " " + colour;
}

QStringList column(QTableWidget *table, int col)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, col)->text();
    return out;
}

// Finds a row by address, because sorting changes row numbers; gives -1 if the address is not
// listed.
int rowOf(QTableWidget *table, const QString &ip)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, Dlg::IpColumn)->text() == ip)
            return row;
    }
    return -1;
}

void tick(QTableWidget *table, const QString &ip, bool on = true)
{
    const int row = rowOf(table, ip);
    // Records a failure naming the address and leaves the helper before -1 could be used as a row.
    QVERIFY2(row >= 0, qPrintable(ip));
    table->item(row, Dlg::SelectColumn)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Clicks the middle of a header section with a real mouse event. The position comes from the
// header's current layout, so the dialog should be on screen, which openDialog() waits for.
void clickHeader(QTableWidget *table, int col)
{
    QHeaderView *header = table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    // The event goes to the viewport, since that is the widget in which a header view receives its
    // mouse input.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

// Each test gets its own environment and search farm, because the fixture inserts the same fixed
// ids every time. Commands to nodes are recorded through m_env, while search requests are counted
// by m_search.
class TstAddMatrixNodeDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void tables();
    void onlineFollowsTheAnswers();
    void bindSendsTheFourCommands();
    void failedBindSendsNothing();
    void unbindAndBindAgain();
    void refusedUnbindSendsNothing();
    void headers();

private:
    // Outputs .2 (id 10, 1280x720@30) and .3 (id 11, no resolution) free, .4
    // (id 12) an output of this matrix, .5 (id 13) one of matrix 2.
    bool storeFixture();
    // Returns null if the window does not appear in time, so callers check it before use.
    std::unique_ptr<Dlg> openDialog();
    QList<QByteArray> sentTo(const QString &ip);

    WallTestEnv m_env;
    // Plays the searched devices. It is silent unless a test sets a handler, so rows stay offline
    // by default.
    std::unique_ptr<FakeDeviceFarm> m_search;
};

void TstAddMatrixNodeDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// A failed start puts its reason in the test output through why, and the test body is then
// skipped.
void TstAddMatrixNodeDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    m_search.reset(new FakeDeviceFarm(DeviceMsg::kDevicePort));
    QVERIFY2(m_search->start(&why), qPrintable(why));
}

void TstAddMatrixNodeDlg::cleanup()
{
    // Taken down in the reverse order of init().
    m_search.reset();
    m_env.reset();
}

// Stops at the first statement that fails and returns false, so a test never goes on with half a
// fixture. The stored state of .2 and .4 is 1 on purpose, to show that it does not make a row
// online.
bool TstAddMatrixNodeDlg::storeFixture()
{
    return m_env.db->exec("INSERT INTO dp_output_id (id, ip, name, dev_type, dev_model, width, height, hz, state) VALUES "
                          "(10, '127.0.0.2', 'a', 2, 53, 1280, 720, 30, 1),"
                          "(11, '127.0.0.3', 'b', 2, 53, 0, 0, 0, 0),"
                          "(12, '127.0.0.4', 'c', 2, 53, 1920, 1080, 60, 1),"
                          "(13, '127.0.0.5', 'd', 2, 53, 1920, 1080, 60, 0)")
        && m_env.db->exec("INSERT INTO dp_matrix (id, name) VALUES (1, 'M1'), (2, 'M2')")
        && m_env.db->exec("INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '127.0.0.4'), (2, '127.0.0.5')");
}

std::unique_ptr<Dlg> TstAddMatrixNodeDlg::openDialog()
{
    std::unique_ptr<Dlg> dlg(new Dlg(kMatrix, 1));
    // Set before the dialog is shown: at one hour per round, no timer tick can add search requests
    // or change an online state during a test.
    dlg->setRefreshInterval(kNoTimerMs);
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get()))
        return nullptr;
    return dlg;
}

// Lists the datagrams recorded for one address since the last clearReceived(). The list is not
// used up by reading: asking again after a click that sent nothing gives the same four commands.
QList<QByteArray> TstAddMatrixNodeDlg::sentTo(const QString &ip)
{
    // Called ahead of the lookup, with its own result dropped.
    m_env.nodes->commands();
    return m_env.nodes->datagramsTo(ip);
}

// Checks the fixed look without any stored data. The dialog is built directly and not through
// openDialog(), so the timer still has its default interval of 3000 ms.
void TstAddMatrixNodeDlg::form()
{
    Dlg dlg(kMatrix, 0);
    QCOMPARE(dlg.objectName(), QStringLiteral("AddMatrixNodeDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("绑定节点"));
    QCOMPARE(dlg.size(), QSize(1300, 629));
    QCOMPARE(dlg.findChild<QLabel *>("label")->text(), QStringLiteral("输出节点"));
    QVERIFY(dlg.findChild<QLabel *>("matrixName")->text().isEmpty());
    dlg.setMatrixName("Hall");
    QCOMPARE(dlg.findChild<QLabel *>("matrixName")->text(), QStringLiteral("矩阵名称: Hall"));
    QCOMPARE(dlg.findChild<QPushButton *>("addBtn")->text(), QStringLiteral("添加 >>"));
    QCOMPARE(dlg.findChild<QPushButton *>("deleteBtn")->text(), QStringLiteral("<< 删除"));
    for (const char *name : {"addBtn", "deleteBtn"})
        QCOMPARE(dlg.findChild<QPushButton *>(name)->minimumSize(), QSize(93, 28));
    QCOMPARE(dlg.findChild<QTableWidget *>("tableWidget"), dlg.outputTable());
    QCOMPARE(dlg.findChild<QTableWidget *>("tableWidget_2"), dlg.boundTable());
    const QStringList headers{"全选", "ID", "IP地址", "状态", "输出分辨率", "绑定状态"};
    const QList<int> widths{50, 60, 140, 108, 180};
    for (QTableWidget *table : {dlg.outputTable(), dlg.boundTable()}) {
        // The bound table has no bind state column, as all of its rows are bound.
        const int columns = table == dlg.outputTable() ? 6 : 5;
        QCOMPARE(table->columnCount(), columns);
        for (int col = 0; col < columns; ++col) {
            QCOMPARE(table->horizontalHeaderItem(col)->text(), headers.at(col));
            // The last column is stretched, so its width depends on the window and is left out.
            // For the output table widths 0 to 4 are compared, for the bound table only 0 to 3.
            if (col < columns - 1)
                QCOMPARE(table->columnWidth(col), widths.at(col));
        }
        QVERIFY(table->verticalHeader()->isHidden());
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    auto *timer = dlg.findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 3000);
}

void TstAddMatrixNodeDlg::tables()
{
    QVERIFY(storeFixture());
    auto dlg = openDialog();
    QVERIFY(dlg);
    QTableWidget *outputs = dlg->outputTable();
    QTableWidget *bound = dlg->boundTable();
    // Free ones first, then those bound anywhere.
    QCOMPARE(column(outputs, Dlg::IpColumn), (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}));
    QCOMPARE(column(outputs, Dlg::IdColumn), (QStringList{"10", "11", "12", "13"}));
    QCOMPARE(column(outputs, Dlg::ResolutionColumn),
             (QStringList{"1280x720@30", "0x0@0", "1920x1080@60", "1920x1080@60"}));
    QCOMPARE(look(outputs, 0, Dlg::BindColumn), QStringLiteral("空闲 blue"));
    QCOMPARE(look(outputs, 2, Dlg::BindColumn), QStringLiteral("已绑定 red"));
    QCOMPARE(look(outputs, 3, Dlg::BindColumn), QStringLiteral("已绑定 red"));
    // The stored state is no answer: every row starts offline.
    for (int row = 0; row < outputs->rowCount(); ++row)
        QCOMPARE(look(outputs, row, Dlg::OnlineColumn), QStringLiteral("离线 red"));
    QCOMPARE(column(bound, Dlg::IpColumn), QStringList{"127.0.0.4"});
    QCOMPARE(column(bound, Dlg::IdColumn), QStringList{"12"});
    QCOMPARE(look(bound, 0, Dlg::OnlineColumn), QStringLiteral("离线 red"));
    // The select cell also carries the row's values as item data, so width, height and rate can be
    // read as numbers without parsing "1280x720@30".
    const QTableWidgetItem *select = outputs->item(0, Dlg::SelectColumn);
    QCOMPARE(select->data(Dlg::kWidthRole).toInt(), 1280);
    QCOMPARE(select->data(Dlg::kHeightRole).toInt(), 720);
    QCOMPARE(select->data(Dlg::kHzRole).toInt(), 30);
    QCOMPARE(select->data(Dlg::kIpRole).toString(), QStringLiteral("127.0.0.2"));
    // One search request to each known device.
    QTRY_COMPARE(m_search->count(), 4);
}

// Shows that a row turns online in both tables when its device answers, and offline only after a
// refresh round has gone unanswered.
void TstAddMatrixNodeDlg::onlineFollowsTheAnswers()
{
    QVERIFY(storeFixture());
    // Atomic because the handler may run outside the test's thread, and shared because the farm
    // keeps the handler until cleanup(), after this function's locals are gone.
    auto answering = std::make_shared<std::atomic<bool>>(true);
    m_search->setHandler(QHostAddress("127.0.0.4"), [answering](const FakeDeviceFarm::Datagram &) {
        // Returning an empty list means the device stays silent.
        return *answering ? QList<QByteArray>{searchReply("127.0.0.4")} : QList<QByteArray>();
    });
    auto dlg = openDialog();
    QVERIFY(dlg);
    QTableWidget *outputs = dlg->outputTable();
    QTableWidget *bound = dlg->boundTable();
    QTRY_COMPARE(look(outputs, rowOf(outputs, "127.0.0.4"), Dlg::OnlineColumn), QStringLiteral("在线 blue"));
    QTRY_COMPARE(look(bound, 0, Dlg::OnlineColumn), QStringLiteral("在线 blue"));
    QCOMPARE(bound->item(0, Dlg::SelectColumn)->data(Dlg::kOnlineRole).toInt(), 1);
    QCOMPARE(look(outputs, rowOf(outputs, "127.0.0.2"), Dlg::OnlineColumn), QStringLiteral("离线 red"));

    *answering = false;
    dlg->onTimeOut();
    // The first round after the device falls silent still shows it online; the second turns it
    // offline.
    QCOMPARE(look(bound, 0, Dlg::OnlineColumn), QStringLiteral("在线 blue"));
    dlg->onTimeOut();
    QCOMPARE(look(bound, 0, Dlg::OnlineColumn), QStringLiteral("离线 red"));
    QCOMPARE(look(outputs, rowOf(outputs, "127.0.0.4"), Dlg::OnlineColumn), QStringLiteral("离线 red"));
    // Three rounds of four requests: one on opening and one for each of the two calls above.
    QTRY_COMPARE(m_search->count(), 12);
}

// Follows a bind from the click to the commands, both tables, the database and the notices, then
// tries the cases with nothing to bind, and last a dialog that was given no protocol.
void TstAddMatrixNodeDlg::bindSendsTheFourCommands()
{
    QVERIFY(storeFixture());
    auto dlg = openDialog();
    QVERIFY(dlg);
    dlg->setProtocol(255);
    QSignalSpy changes(dlg.get(), &Dlg::signalDataChange);
    QTableWidget *outputs = dlg->outputTable();
    QTableWidget *bound = dlg->boundTable();
    tick(outputs, "127.0.0.2");
    tick(outputs, "127.0.0.4"); // bound already: skipped
    QTest::mouseClick(dlg->findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    // Compared byte for byte and in order. The attribute values 1280, 720 and 30 are the
    // resolution stored for this output.
    QCOMPARE(sentTo("127.0.0.2"), (QList<QByteArray>{R"({"cmd":"newmatrix"})",
                                                     R"({"cmd":"setprotocol","protocol":255})",
                                                     R"({"chn":0,"cmd":"setvoattr","height":720,"hz":30,"width":1280})",
                                                     R"({"cmd":"setkeylock","lock":1})"}));
    QVERIFY(sentTo("127.0.0.4").isEmpty());
    QCOMPARE(look(outputs, 0, Dlg::BindColumn), QStringLiteral("已绑定 red"));
    // The tick on the left survives the bind, which the second click below depends on; the new row
    // on the right starts unticked.
    QCOMPARE(outputs->item(0, Dlg::SelectColumn)->checkState(), Qt::Checked);
    QCOMPARE(column(bound, Dlg::IpColumn), (QStringList{"127.0.0.4", "127.0.0.2"}));
    QCOMPARE(bound->item(1, Dlg::SelectColumn)->checkState(), Qt::Unchecked);
    QCOMPARE(bound->item(1, Dlg::ResolutionColumn)->text(), QStringLiteral("1280x720@30"));
    // One signal for the whole pass.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(m_env.db->rows("SELECT wall_id, audio_mode, protocol FROM dp_matrix_outputs WHERE ip = '127.0.0.2'"),
             (QList<QStringList>{{"1", "1", "255"}}));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_audiostate WHERE ip = '127.0.0.2'"),
             QStringLiteral("1"));
    // The one ticked but bound already is named, not passed over in silence.
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"已绑定到矩阵，不能再次绑定: 127.0.0.4"});

    // Nothing ticked and free: nothing is sent, and the dialog says why.
    QTest::mouseClick(dlg->findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    // Both ticked outputs are bound by now, so the change count stays at 1, the command list stays
    // at four and the notice names both addresses.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(sentTo("127.0.0.2").size(), 4);
    QTRY_COMPARE(m_env.notifier->texts().size(), 2);
    QCOMPARE(m_env.notifier->texts().last(), QStringLiteral("已绑定到矩阵，不能再次绑定: 127.0.0.2, 127.0.0.4"));
    // With no tick at all the dialog gives a different notice, asking for a selection first.
    for (int row = 0; row < outputs->rowCount(); ++row)
        outputs->item(row, Dlg::SelectColumn)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(dlg->findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    QTRY_COMPARE(m_env.notifier->texts().size(), 3);
    QCOMPARE(m_env.notifier->texts().last(), QStringLiteral("请先勾选要绑定的输出节点"));
    m_env.notifier->boxes.clear();

    // Before a protocol is given, 0 goes out; no resolution sends zeros.
    auto second = openDialog();
    QVERIFY(second);
    tick(second->outputTable(), "127.0.0.3");
    QTest::mouseClick(second->findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    // Protocol 0 and the zero resolution are sent as they are; neither value causes a command to
    // be left out.
    QCOMPARE(sentTo("127.0.0.3"), (QList<QByteArray>{R"({"cmd":"newmatrix"})", R"({"cmd":"setprotocol","protocol":0})",
                                                     R"({"chn":0,"cmd":"setvoattr","height":0,"hz":0,"width":0})",
                                                     R"({"cmd":"setkeylock","lock":1})"}));
}

// The database decides: if the binding cannot be stored, the device gets no command, both tables
// stay as they were and no change is signalled.
void TstAddMatrixNodeDlg::failedBindSendsNothing()
{
    QVERIFY(storeFixture());
    auto dlg = openDialog();
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &Dlg::signalDataChange);
    // Another installation bound .3 to matrix 2 meanwhile.
    QVERIFY(m_env.db->exec("INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (2, '127.0.0.3')"));
    QTableWidget *outputs = dlg->outputTable();
    tick(outputs, "127.0.0.3");
    QTest::mouseClick(dlg->findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    QVERIFY(sentTo("127.0.0.3").isEmpty());
    QCOMPARE(look(outputs, rowOf(outputs, "127.0.0.3"), Dlg::BindColumn), QStringLiteral("空闲 blue"));
    QCOMPARE(dlg->boundTable()->rowCount(), 1);
    QCOMPARE(changes.count(), 0);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"绑定失败: 127.0.0.3"});
    // Exactly one row, still with matrix 2, so the failed bind neither took the output over nor
    // added a second binding.
    QCOMPARE(m_env.db->column("SELECT wall_id FROM dp_matrix_outputs WHERE ip = '127.0.0.3'"), QStringList{"2"});
}

// Unbinds two outputs in one pass, checks that their devices are reset and their stored rows are
// gone, then binds both again in the same dialog.
void TstAddMatrixNodeDlg::unbindAndBindAgain()
{
    QVERIFY(storeFixture());
    // A window on .4, to show that unbinding removes what the matrix displayed on the output as
    // well as the binding.
    QVERIFY(m_env.db->exec("INSERT INTO dp_matrix_window (id, wall_id, ip) VALUES (1, 1, '127.0.0.4')"));
    auto dlg = openDialog();
    QVERIFY(dlg);
    QTableWidget *outputs = dlg->outputTable();
    QTableWidget *bound = dlg->boundTable();
    tick(outputs, "127.0.0.2");
    QTest::mouseClick(dlg->findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    // The bind's commands are read and then cleared, so the exact lists below hold only what
    // unbinding sends.
    sentTo("127.0.0.2");
    m_env.nodes->farm().clearReceived();
    // Created after the bind, so its count starts at 0 for the unbind.
    QSignalSpy changes(dlg.get(), &Dlg::signalDataChange);
    // Two adjacent ticked rows: each handled once.
    tick(bound, "127.0.0.4");
    tick(bound, "127.0.0.2");
    QTest::mouseClick(dlg->findChild<QPushButton *>("deleteBtn"), Qt::LeftButton);
    const QList<QByteArray> reset{R"({"cmd":"deletewall"})", R"({"cmd":"clearwindows"})", R"({"cmd":"closeaudio"})"};
    QCOMPARE(sentTo("127.0.0.4"), reset);
    QCOMPARE(sentTo("127.0.0.2"), reset);
    QCOMPARE(bound->rowCount(), 0);
    // Two outputs were unbound, yet the signal comes once: it belongs to the pass and not to the
    // row.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(look(outputs, rowOf(outputs, "127.0.0.4"), Dlg::BindColumn), QStringLiteral("空闲 blue"));
    QCOMPARE(look(outputs, rowOf(outputs, "127.0.0.2"), Dlg::BindColumn), QStringLiteral("空闲 blue"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_outputs WHERE wall_id = 1"), QStringLiteral("0"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_window"), QStringLiteral("0"));

    // Nothing ticked: nothing happens.
    QTest::mouseClick(dlg->findChild<QPushButton *>("deleteBtn"), Qt::LeftButton);
    QCOMPARE(changes.count(), 1);

    // Bound again in the same run (.2 is still ticked on the left).
    m_env.nodes->farm().clearReceived();
    tick(outputs, "127.0.0.4");
    QTest::mouseClick(dlg->findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    QCOMPARE(sentTo("127.0.0.4").size(), 4);
    QCOMPARE(sentTo("127.0.0.2").size(), 4);
    // The order is now that of the output table, .2 before .4, whereas before the unbind .4 came
    // first because it was bound already.
    QCOMPARE(column(bound, Dlg::IpColumn), (QStringList{"127.0.0.2", "127.0.0.4"}));
    QCOMPARE(changes.count(), 2);
}

// The tables first: an output they keep stays bound, its device is not
// reset, and the dialog says so.
void TstAddMatrixNodeDlg::refusedUnbindSendsNothing()
{
    QVERIFY(storeFixture());
    // Makes SQLite abort the delete for this one address, which stands in for a database that
    // refuses the change.
    QVERIFY(m_env.db->exec("CREATE TRIGGER refuse BEFORE DELETE ON dp_matrix_outputs WHEN old.ip = '127.0.0.4' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    auto dlg = openDialog();
    QVERIFY(dlg);
    // What the opening asked the devices is not of interest here.
    sentTo("127.0.0.4");
    // Emptied so that a reset command, if one were sent, would be the only datagram in the list
    // checked after the click.
    m_env.nodes->farm().clearReceived();
    QSignalSpy changes(dlg.get(), &Dlg::signalDataChange);
    QTableWidget *bound = dlg->boundTable();
    tick(bound, "127.0.0.4");
    QTest::mouseClick(dlg->findChild<QPushButton *>("deleteBtn"), Qt::LeftButton);
    QVERIFY(sentTo("127.0.0.4").isEmpty());
    QCOMPARE(column(bound, Dlg::IpColumn), QStringList{"127.0.0.4"});
    QCOMPARE(changes.count(), 0);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{QString::fromUtf8("删除失败：127.0.0.4")});
    QCOMPARE(m_env.db->column("SELECT wall_id FROM dp_matrix_outputs WHERE ip = '127.0.0.4'"), QStringList{"1"});
}

// Covers the clickable headers: the first column ticks or unticks all rows of its own table, while
// the ID and IP columns sort.
void TstAddMatrixNodeDlg::headers()
{
    QVERIFY(storeFixture());
    auto dlg = openDialog();
    QVERIFY(dlg);
    QTableWidget *outputs = dlg->outputTable();
    QTableWidget *bound = dlg->boundTable();
    const auto checked = [](QTableWidget *t) {
        int n = 0;
        for (int row = 0; row < t->rowCount(); ++row)
            n += t->item(row, Dlg::SelectColumn)->checkState() == Qt::Checked ? 1 : 0;
        return n;
    };
    clickHeader(outputs, Dlg::SelectColumn);
    // All four rows, including the two already bound; those are sorted out only when the add
    // button is clicked.
    QCOMPARE(checked(outputs), 4);
    QCOMPARE(checked(bound), 0);
    clickHeader(outputs, Dlg::SelectColumn);
    QCOMPARE(checked(outputs), 0);
    // Sorting alternates, whatever the column, and leaves the other table.
    clickHeader(outputs, Dlg::IdColumn);
    QCOMPARE(column(outputs, Dlg::IdColumn), (QStringList{"10", "11", "12", "13"}));
    clickHeader(outputs, Dlg::IpColumn);
    QCOMPARE(column(outputs, Dlg::IpColumn), (QStringList{"127.0.0.5", "127.0.0.4", "127.0.0.3", "127.0.0.2"}));
    clickHeader(outputs, Dlg::IdColumn);
    QCOMPARE(column(outputs, Dlg::IdColumn), (QStringList{"10", "11", "12", "13"}));
    QCOMPARE(column(bound, Dlg::IpColumn), QStringList{"127.0.0.4"});
    // After a bind pass the bound table's select-all starts over.
    clickHeader(bound, Dlg::SelectColumn);
    tick(outputs, "127.0.0.2");
    QTest::mouseClick(dlg->findChild<QPushButton *>("addBtn"), Qt::LeftButton);
    // The old tick on .4 remains and the added .2 is unticked, which gives one.
    QCOMPARE(checked(bound), 1);
    clickHeader(bound, Dlg::SelectColumn);
    // Two means the click selected everything; a header still in its ticked state would have left
    // 0.
    QCOMPARE(checked(bound), 2);
}

QTEST_MAIN(TstAddMatrixNodeDlg)
#include "tst_addmatrixnodedlg.moc"
