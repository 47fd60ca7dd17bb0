/*
 * Tests the dialog that makes devices audio nodes of a wall, working on its two tables: all
 * devices on one side and the wall's audio nodes on the other. storeFixture() must run before
 * openDialog(), since the tables are filled from the database. Tests then tick rows, press the add
 * or delete button and compare the tables with dp_wall_audio_node, the datagrams the nodes
 * received and the change signal. Online state is separate from the stored state and depends on
 * replies from m_search. Rows are looked up by address again after each change, because sorting
 * and deleting move them.
 */
#include <QtTest>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <memory>

#include "net/devicemessagecodec.h"
#include "tests/support/fakedevice.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/bindwallaudionodedlg.h"

using namespace WallFixture;

namespace {

using Dlg = BindWallAudioNodeDlg;

// Long enough that only the test's own calls refresh.
constexpr int kNoTimerMs = 3600 * 1000;
// These commands are compared byte for byte with the received datagrams, so the spacing matters
// too.
const QByteArray kDeleteWall = R"({"cmd":"deletewall"})";
const QByteArray kBindAudio = R"({"cmd":"bindaudio"})";
const QByteArray kUnbindAudio = R"({"cmd":"unbindaudio"})";
// fromHex() skips the space, which leaves six bytes.
const QByteArray kAudioFrame = QByteArray::fromHex("F503070101 5F");

// Encodes a complete long reply and keeps only the first bytes of it, so that a test can send one
// that is a single byte too short.
QByteArray searchReply(const QString &ip, int bytes)
{
    SearchNode node;
    const QByteArray text = ip.toLatin1();
    qstrncpy(node.ip, text.constData(), sizeof node.ip);
    qstrncpy(node.mac, "02:00:00:00:00:02", sizeof node.mac);
    node.devType = 2;
    node.devModel = 53;
    return FakeDevice::encodeSearchReply(node, true).left(bytes);
}

// "text colour" of a cell: colour "blue", "red" or its name.
QString look(QTableWidget *table, int row, int col)
{
    const QTableWidgetItem *item = table->item(row, col);
    const QColor c = item->foreground().color();
    // Any other colour appears as its #rrggbb name, so a failed comparison shows what was found.
    const QString colour = c == QColor(0, 0, 255) ? "blue" : c == QColor(255, 0, 0) ? "red" : c.name();
    return item->text() + " " + colour;
}

// Reads from the top row down, so the comparison covers the row order as well.
QStringList column(QTableWidget *table, int col)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, col)->text();
    return out;
}

// Searches by the address role of the select cell, so the result is right after sorting too. It is
// -1 when the address is not in the table, and only valid until rows move.
int rowOf(QTableWidget *table, const QString &ip)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, Dlg::SelectColumn)->data(Dlg::kIpRole).toString() == ip)
            return row;
    }
    return -1;
}

void tick(QTableWidget *table, const QString &ip, bool on = true)
{
    const int row = rowOf(table, ip);
    // On failure this leaves only tick(): the test is marked as failed, but its body runs on.
    QVERIFY2(row >= 0, qPrintable(ip));
    table->item(row, Dlg::SelectColumn)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void clickHeader(QTableWidget *table, int col)
{
    QHeaderView *header = table->horizontalHeader();
    // The middle of the column's header: with widths 50 and 60, column 1 starts at 50 and is
    // clicked at x = 80. The point is relative to the viewport, which is the widget that takes the
    // click.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

class TstBindWallAudioNodeDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void listsEveryDeviceOffline();
    void onlineFollowsTheAnswers();
    void addBindsTheTickedFreeDevices();
    void deleteUnbindsTheTickedNodes();
    void failedStoreIsNotShownAsDone_data();
    void failedStoreIsNotShownAsDone();
    void headers();

private:
    // Outputs .2 to .6 (ids 10, 9, 4, 5, 6): .3 a cell node of wall 5, .4 one
    // of wall 6, .5 a matrix output, .6 the audio node of wall 7.
    bool storeFixture();
    std::unique_ptr<Dlg> openDialog(int wallId = 5);
    QList<QByteArray> sentTo(const QString &ip);

    WallTestEnv m_env;
    // Receives the search requests and sends the handlers' replies; devices without a handler
    // remain silent.
    std::unique_ptr<FakeDeviceFarm> m_search;
};

void TstBindWallAudioNodeDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstBindWallAudioNodeDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    // Has to listen before a dialog exists, because opening one already sends a round of search
    // requests.
    m_search.reset(new FakeDeviceFarm(DeviceMsg::kDevicePort));
    QVERIFY2(m_search->start(&why), qPrintable(why));
}

void TstBindWallAudioNodeDlg::cleanup()
{
    m_search.reset();
    m_env.reset();
}

bool TstBindWallAudioNodeDlg::storeFixture()
{
    // Each entry is id, address and stored state. The ids do not follow the addresses, so sorting
    // by one column cannot pass for sorting by the other.
    const QList<QVariantList> outputs{{10, "127.0.0.2", 1}, {9, "127.0.0.3", 0}, {4, "127.0.0.4", 1},
                                      {5, "127.0.0.5", 0},  {6, "127.0.0.6", 1}};
    // The walls come first, as the two UPDATE statements need their cells. The chain stops at the
    // first statement that fails.
    return storeWall(regularWall(5, 1, 2)) && storeWall(regularWall(6, 1, 1))
        && m_env.db->execEach("INSERT INTO dp_output_id (id, ip, name, dev_type, dev_model, state) "
                              "VALUES (?1, ?2, ?2, 2, 53, ?3)",
                              outputs)
        && m_env.db->exec("UPDATE dp_wall_node SET ip = '127.0.0.3' WHERE wall_id = 5 AND col = 1")
        && m_env.db->exec("UPDATE dp_wall_node SET ip = '127.0.0.4' WHERE wall_id = 6")
        && m_env.db->exec("INSERT INTO dp_matrix_outputs (wall_id, ip, channel) VALUES (1, '127.0.0.5', 0)")
        && m_env.db->exec("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.6', 7)");
}

std::unique_ptr<Dlg> TstBindWallAudioNodeDlg::openDialog(int wallId)
{
    std::unique_ptr<Dlg> dlg(new Dlg(wallId));
    // The constructor has already started the timer at three seconds; this stretches it to an hour
    // before the event loop gets to run.
    dlg->setRefreshInterval(kNoTimerMs);
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get()))
        return nullptr;
    return dlg;
}

// Returns everything sent to the node since the test began, not just what is new.
// deleteUnbindsTheTickedNodes() therefore skips the part it has already seen.
QList<QByteArray> TstBindWallAudioNodeDlg::sentTo(const QString &ip)
{
    m_env.nodes->commands();
    return m_env.nodes->datagramsTo(ip);
}

void TstBindWallAudioNodeDlg::form()
{
    Dlg dlg(5);
    QCOMPARE(dlg.objectName(), QStringLiteral("BindWallAudioNodeDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("绑定音频节点"));
    QCOMPARE(dlg.size(), QSize(1300, 692));
    QCOMPARE(dlg.findChild<QLabel *>("label")->text(), QStringLiteral("音频节点列表"));
    QVERIFY(dlg.findChild<QLabel *>("label_2")->text().isEmpty());
    for (const char *name : {"pushButton", "pushButton_2"})
        QCOMPARE(dlg.findChild<QPushButton *>(name)->minimumSize(), QSize(80, 28));
    QCOMPARE(dlg.findChild<QPushButton *>("pushButton")->text(), QStringLiteral("添加"));
    QCOMPARE(dlg.findChild<QPushButton *>("pushButton_2")->text(), QStringLiteral("删除"));
    QCOMPARE(dlg.findChild<QTableWidget *>("tableWidget"), dlg.deviceTable());
    QCOMPARE(dlg.findChild<QTableWidget *>("tableWidget_2"), dlg.audioNodeTable());
    const QStringList headers{"全选", "ID", "IP地址", "状态", "绑定状态"};
    for (QTableWidget *table : {dlg.deviceTable(), dlg.audioNodeTable()}) {
        // The audio node table has no binding column: its rows are bound by definition.
        const int columns = table == dlg.deviceTable() ? 5 : 4;
        QCOMPARE(table->columnCount(), columns);
        for (int col = 0; col < columns; ++col) {
            QCOMPARE(table->horizontalHeaderItem(col)->text(), headers.at(col));
            // The last column stretches to fill the table, so its width is not fixed. That leaves
            // columns 0 to 3 to compare in one table and 0 to 2 in the other.
            if (col < 4 && col < columns - 1)
                QCOMPARE(table->columnWidth(col), QList<int>({50, 60, 140, 108}).at(col));
        }
        QVERIFY(table->verticalHeader()->isHidden());
        QVERIFY(table->horizontalHeader()->defaultAlignment() & Qt::AlignLeft);
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        QVERIFY(table->showGrid());
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->rowCount(), 0);
    }
    auto *timer = dlg.findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    // The default period, as no setRefreshInterval() was called here.
    QCOMPARE(timer->interval(), 3000);
}

void TstBindWallAudioNodeDlg::listsEveryDeviceOffline()
{
    QVERIFY(storeFixture());
    auto dlg = openDialog();
    QVERIFY(dlg);
    QTableWidget *devices = dlg->deviceTable();
    // Free ones first, then those in use, each in stored order.
    QCOMPARE(column(devices, Dlg::IpColumn),
             (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"}));
    QCOMPARE(column(devices, Dlg::IdColumn), (QStringList{"10", "9", "4", "5", "6"}));
    // .3 counts as free although it is in a cell, because that cell belongs to this very wall. .4
    // is taken by another wall, .5 by the matrix and .6 by wall 7's audio.
    const QStringList binding{"空闲 blue", "空闲 blue", "已绑定 red", "已绑定 red", "已绑定 red"};
    for (int row = 0; row < devices->rowCount(); ++row) {
        const QTableWidgetItem *select = devices->item(row, Dlg::SelectColumn);
        QCOMPARE(select->checkState(), Qt::Unchecked);
        QCOMPARE(select->data(Dlg::kBindRole).toInt(), row < 2 ? 0 : 1);
        QCOMPARE(select->data(Dlg::kIdRole).toInt(), devices->item(row, Dlg::IdColumn)->text().toInt());
        QCOMPARE(select->data(Dlg::kOnlineRole).toInt(), 0);
        QCOMPARE(look(devices, row, Dlg::BindColumn), binding.at(row));
        // The stored state is no answer: every row is offline until one comes.
        QCOMPARE(look(devices, row, Dlg::OnlineColumn), QStringLiteral("离线 red"));
    }
    // The stored state of .2 is kept in its own role, even though the row is shown as offline.
    QCOMPARE(devices->item(0, Dlg::SelectColumn)->data(Dlg::kStateRole).toInt(), 1);
    QCOMPARE(dlg->audioNodeTable()->rowCount(), 0);
    // One search request to each device.
    QTRY_COMPARE(m_search->count(), 5);
    for (int n = 2; n <= 6; ++n)
        QCOMPARE(m_search->countFor(QHostAddress(QString("127.0.0.%1").arg(n))), 1);
}

void TstBindWallAudioNodeDlg::onlineFollowsTheAnswers()
{
    QVERIFY(storeFixture());
    // .7 is an audio node of this wall already: in both tables.
    QVERIFY(m_env.db->exec("INSERT INTO dp_output_id (id, ip, name, dev_type, dev_model, state) "
                           "VALUES (7, '127.0.0.7', 'n7', 2, 53, 1)"));
    QVERIFY(m_env.db->exec("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.7', 5)"));
    // Shared with the handlers, whose copies keep the flag alive after the test body has ended. It
    // is atomic because it may be read on another thread.
    auto answering = std::make_shared<std::atomic<bool>>(true);
    for (const char *ip : {"127.0.0.2", "127.0.0.7"}) {
        const QString node = QString::fromLatin1(ip);
        // Each handler captures its own address by value, as the loop variable is gone by the time
        // a request arrives.
        m_search->setHandler(QHostAddress(node), [node, answering](const FakeDeviceFarm::Datagram &) {
            return *answering ? QList<QByteArray>{searchReply(node, DeviceMsg::kSearchReplyLongSize)}
                              : QList<QByteArray>();
        });
    }
    // One byte short of the long form: no answer that counts.
    m_search->setHandler(QHostAddress("127.0.0.3"), [](const FakeDeviceFarm::Datagram &) {
        return QList<QByteArray>{searchReply("127.0.0.3", DeviceMsg::kSearchReplyLongSize - 1)};
    });
    auto dlg = openDialog();
    QVERIFY(dlg);
    QTableWidget *devices = dlg->deviceTable();
    QTableWidget *nodes = dlg->audioNodeTable();
    QCOMPARE(column(nodes, Dlg::IpColumn), QStringList{"127.0.0.7"});
    QCOMPARE(column(nodes, Dlg::IdColumn), QStringList{"7"});

    QTRY_COMPARE(look(devices, rowOf(devices, "127.0.0.2"), Dlg::OnlineColumn), QStringLiteral("在线 blue"));
    QTRY_COMPARE(look(devices, rowOf(devices, "127.0.0.7"), Dlg::OnlineColumn), QStringLiteral("在线 blue"));
    QTRY_COMPARE(look(nodes, 0, Dlg::OnlineColumn), QStringLiteral("在线 blue"));
    QCOMPARE(nodes->item(0, Dlg::SelectColumn)->data(Dlg::kOnlineRole).toInt(), 1);
    // Two valid replies and the short one of .3. Only when all three have been sent does .3 being
    // offline prove that its reply was ignored.
    QTRY_COMPARE(m_search->repliesSent(), 3);
    QCoreApplication::processEvents();
    for (const char *ip : {"127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"})
        QCOMPARE(look(devices, rowOf(devices, ip), Dlg::OnlineColumn), QStringLiteral("离线 red"));

    // Silent from now on: online until the refresh after next.
    *answering = false;
    // The colours are settled within onTimeOut(), so no waiting is needed. This call still finds
    // the replies to the first round; the next one finds none.
    dlg->onTimeOut();
    QCOMPARE(look(nodes, 0, Dlg::OnlineColumn), QStringLiteral("在线 blue"));
    dlg->onTimeOut();
    QCOMPARE(look(nodes, 0, Dlg::OnlineColumn), QStringLiteral("离线 red"));
    QCOMPARE(look(devices, rowOf(devices, "127.0.0.2"), Dlg::OnlineColumn), QStringLiteral("离线 red"));
    // Each device asked once a refresh, .7 too, though listed twice.
    QTRY_COMPARE(m_search->count(), 18);
    // The total of 18 is six devices times three rounds: one at opening and two by hand.
    QCOMPARE(m_search->countFor(QHostAddress("127.0.0.7")), 3);
}

void TstBindWallAudioNodeDlg::addBindsTheTickedFreeDevices()
{
    QVERIFY(storeFixture());
    auto dlg = openDialog();
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &Dlg::signalDataChange);
    QTableWidget *devices = dlg->deviceTable();
    QTableWidget *nodes = dlg->audioNodeTable();
    tick(devices, "127.0.0.2");
    // .3 is a node of a cell in wall 5, the wall of this dialog, and may be added all the same.
    tick(devices, "127.0.0.3");
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton"), Qt::LeftButton);

    // .3 is a cell node of this wall and stays in it.
    QCOMPARE(sentTo("127.0.0.2"), (QList<QByteArray>{kDeleteWall, kBindAudio, kAudioFrame}));
    // Without deletewall, which would take away the wall that .3 is showing a cell of.
    QCOMPARE(sentTo("127.0.0.3"), (QList<QByteArray>{kBindAudio, kAudioFrame}));
    QCOMPARE(m_env.db->rows("SELECT ip, wall_id FROM dp_wall_audio_node ORDER BY ip"),
             (QList<QStringList>{{"127.0.0.2", "5"}, {"127.0.0.3", "5"}, {"127.0.0.6", "7"}}));
    for (const char *ip : {"127.0.0.2", "127.0.0.3"}) {
        const int row = rowOf(devices, ip);
        QCOMPARE(look(devices, row, Dlg::BindColumn), QStringLiteral("已绑定 red"));
        QCOMPARE(devices->item(row, Dlg::SelectColumn)->data(Dlg::kBindRole).toInt(), 1);
        // Adding leaves the tick in place, and the later clicks depend on that.
        QCOMPARE(devices->item(row, Dlg::SelectColumn)->checkState(), Qt::Checked);
    }
    QCOMPARE(column(nodes, Dlg::IpColumn), (QStringList{"127.0.0.2", "127.0.0.3"}));
    QCOMPARE(column(nodes, Dlg::IdColumn), (QStringList{"10", "9"}));
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(nodes->item(row, Dlg::SelectColumn)->checkState(), Qt::Unchecked);
        // The copy in the audio node table starts with bind role 0, unlike the device's own row,
        // which now has 1.
        QCOMPARE(nodes->item(row, Dlg::SelectColumn)->data(Dlg::kBindRole).toInt(), 0);
        // Neither answered a search yet.
        QCOMPARE(look(nodes, row, Dlg::OnlineColumn), QStringLiteral("离线 red"));
    }
    // The stored state of .2 is carried over to its new row.
    QCOMPARE(nodes->item(0, Dlg::SelectColumn)->data(Dlg::kStateRole).toInt(), 1);
    // One signal for the whole click, not one for each device.
    QCOMPARE(changes.count(), 1);

    // Devices in use, the two just bound among them, are skipped silently.
    tick(devices, "127.0.0.4");
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    // For the second click .2, .3 and .4 were ticked, all in use. Now only .4 is left, which
    // belongs to wall 6.
    tick(devices, "127.0.0.2", false);
    tick(devices, "127.0.0.3", false);
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    // Still the three commands to .2 and two to .3 from the first click.
    QCOMPARE(m_env.nodes->commands().size(), 5);
    QCOMPARE(nodes->rowCount(), 2);
    QCOMPARE(changes.count(), 1);
    QCoreApplication::processEvents();
    QVERIFY(m_env.notifier->texts().isEmpty());
}

void TstBindWallAudioNodeDlg::deleteUnbindsTheTickedNodes()
{
    QVERIFY(storeFixture());
    auto dlg = openDialog();
    QVERIFY(dlg);
    QTableWidget *devices = dlg->deviceTable();
    QTableWidget *nodes = dlg->audioNodeTable();
    tick(devices, "127.0.0.2");
    tick(devices, "127.0.0.3");
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    // Created after the add, so that only the changes from here on are counted.
    QSignalSpy changes(dlg.get(), &Dlg::signalDataChange);
    // Three so far: deletewall, bindaudio and the audio frame.
    const int before = sentTo("127.0.0.2").size();

    tick(nodes, "127.0.0.2");
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
    QCOMPARE(sentTo("127.0.0.2").mid(before), QList<QByteArray>{kUnbindAudio});
    // The two datagrams .3 got when it was bound; deleting .2 sends it nothing.
    QCOMPARE(sentTo("127.0.0.3").size(), 2);
    QCOMPARE(column(nodes, Dlg::IpColumn), QStringList{"127.0.0.3"});
    QCOMPARE(look(devices, rowOf(devices, "127.0.0.2"), Dlg::BindColumn), QStringLiteral("空闲 blue"));
    QCOMPARE(devices->item(rowOf(devices, "127.0.0.2"), Dlg::SelectColumn)->data(Dlg::kBindRole).toInt(), 0);
    QCOMPARE(look(devices, rowOf(devices, "127.0.0.3"), Dlg::BindColumn), QStringLiteral("已绑定 red"));
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_wall_audio_node WHERE wall_id = 5"), QStringList{"127.0.0.3"});
    QCOMPARE(changes.count(), 1);

    // Unbound, it can be bound again; nothing ticked on the right deletes
    // nothing.
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    // .2 is still ticked on the left from the start of the test and is bound again. .3 is ticked
    // too but in use, so it is skipped. The new row goes to the end.
    QCOMPARE(column(nodes, Dlg::IpColumn), (QStringList{"127.0.0.3", "127.0.0.2"}));
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
    QCOMPARE(nodes->rowCount(), 2);
    // One for the delete and one for the second add; the click with nothing ticked adds none.
    QCOMPARE(changes.count(), 2);
}

void TstBindWallAudioNodeDlg::failedStoreIsNotShownAsDone_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("notice");
    QTest::newRow("add") << true << "以下设备未能保存为音频节点，未绑定：127.0.0.2";
    QTest::newRow("delete") << false << "以下音频节点未能删除，仍然绑定：127.0.0.6";
}

void TstBindWallAudioNodeDlg::failedStoreIsNotShownAsDone()
{
    QFETCH(bool, adding);
    QFETCH(QString, notice);
    QVERIFY(storeFixture());
    // Wall 7's dialog: .6 is its audio node, .2 is free for it.
    auto dlg = openDialog(7);
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &Dlg::signalDataChange);
    QTableWidget *devices = dlg->deviceTable();
    QTableWidget *nodes = dlg->audioNodeTable();
    QCOMPARE(column(nodes, Dlg::IpColumn), QStringList{"127.0.0.6"});
    // RAISE(ABORT) makes the statement fail with an error, so the dialog meets a refused write.
    // Only the operation under test is blocked, and the trigger is created once the dialog has
    // loaded.
    QVERIFY(m_env.db->exec(QByteArray("CREATE TRIGGER refuse BEFORE ") + (adding ? "INSERT" : "DELETE")
                           + " ON dp_wall_audio_node BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString ip = adding ? "127.0.0.2" : "127.0.0.6";
    tick(adding ? devices : nodes, ip);
    QTest::mouseClick(dlg->findChild<QPushButton *>(adding ? "pushButton" : "pushButton_2"), Qt::LeftButton);

    QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
    // The device's row keeps the binding it had before the click: free after a failed add, bound
    // after a failed delete.
    QCOMPARE(look(devices, rowOf(devices, ip), Dlg::BindColumn),
             adding ? QStringLiteral("空闲 blue") : QStringLiteral("已绑定 red"));
    QCOMPARE(column(nodes, Dlg::IpColumn), QStringList{"127.0.0.6"});
    QCOMPARE(m_env.db->rows("SELECT ip, wall_id FROM dp_wall_audio_node"),
             (QList<QStringList>{{"127.0.0.6", "7"}}));
    // No command goes out either, so node and database still agree after the failure.
    QVERIFY(sentTo(ip).isEmpty());
    QCOMPARE(changes.count(), 0);
}

void TstBindWallAudioNodeDlg::headers()
{
    QVERIFY(storeFixture());
    QVERIFY(m_env.db->exec("INSERT INTO dp_output_id (id, ip, name, dev_type, dev_model, state) "
                           "VALUES (1, '127.0.0.10', 'n10', 2, 53, 0)"));
    auto dlg = openDialog();
    QVERIFY(dlg);
    QTableWidget *devices = dlg->deviceTable();
    const QStringList byAddress{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.10"};

    // Numbers, not texts: 9 before 10.
    clickHeader(devices, Dlg::IdColumn);
    // As texts the ids would begin with 1, 10, 4.
    QCOMPARE(column(devices, Dlg::IdColumn), (QStringList{"1", "4", "5", "6", "9", "10"}));
    clickHeader(devices, Dlg::IdColumn);
    QCOMPARE(column(devices, Dlg::IdColumn), (QStringList{"10", "9", "6", "5", "4", "1"}));
    // Two clicks brought the order back to ascending, whichever column.
    clickHeader(devices, Dlg::IpColumn);
    QStringList descending = byAddress;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(column(devices, Dlg::IpColumn), byAddress);
    clickHeader(devices, Dlg::IpColumn);
    QCOMPARE(column(devices, Dlg::IpColumn), descending);
    // Rows move whole.
    const int row = rowOf(devices, "127.0.0.3");
    // .3 was stored with id 9, so the id and the binding text must have moved along with the
    // address.
    QCOMPARE(devices->item(row, Dlg::IdColumn)->text(), QStringLiteral("9"));
    QCOMPARE(look(devices, row, Dlg::BindColumn), QStringLiteral("空闲 blue"));

    clickHeader(devices, Dlg::SelectColumn);
    // The header ticks each row, including the devices that are in use.
    for (int r = 0; r < devices->rowCount(); ++r)
        QCOMPARE(devices->item(r, Dlg::SelectColumn)->checkState(), Qt::Checked);
    clickHeader(devices, Dlg::SelectColumn);
    for (int r = 0; r < devices->rowCount(); ++r)
        QCOMPARE(devices->item(r, Dlg::SelectColumn)->checkState(), Qt::Unchecked);

    // The audio node table has its own state.
    tick(devices, "127.0.0.2");
    tick(devices, "127.0.0.10");
    // Both ticked devices are free and enter the audio node table, .2 with id 10 and .10 with id
    // 1.
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QTableWidget *nodes = dlg->audioNodeTable();
    clickHeader(nodes, Dlg::IpColumn);
    QCOMPARE(column(nodes, Dlg::IpColumn), (QStringList{"127.0.0.2", "127.0.0.10"}));
    // One order per table, whichever column: this click sorts descending.
    clickHeader(nodes, Dlg::IdColumn);
    // Ascending order would give 1 before 10, so this shows that the direction switched although
    // another column was clicked.
    QCOMPARE(column(nodes, Dlg::IdColumn), (QStringList{"10", "1"}));
    clickHeader(nodes, Dlg::SelectColumn);
    QCOMPARE(nodes->item(0, Dlg::SelectColumn)->checkState(), Qt::Checked);
    QCOMPARE(nodes->item(1, Dlg::SelectColumn)->checkState(), Qt::Checked);
    // .4 has been unticked since the second header click on the devices; ticking all audio nodes
    // must not reach across to it.
    QCOMPARE(devices->item(rowOf(devices, "127.0.0.4"), Dlg::SelectColumn)->checkState(), Qt::Unchecked);
}

QTEST_MAIN(TstBindWallAudioNodeDlg)
#include "tst_bindwallaudionodedlg.moc"
