/*
 * Tests the dialog that binds nodes to the cells of a regular wall, with a test database below it
 * and two recorders beside it: m_env.nodes collects the commands sent to nodes, while m_search
 * receives the online probes and may answer them. A test stores walls and outputs first, then
 * calls openDialog(), and after that acts through drags, clicks or onTimeOut(). Most tests keep
 * the timer out of the way with kNoTimerMs, so that the number of probes follows from their own
 * calls. The helpers identify a list item by its address role and check its colour together with
 * its online role.
 */
#include <QtTest>

#include <QDrag>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <atomic>
#include <memory>

#include "app/draglistwidget.h"
#include "app/mymimedata.h"
#include "net/devicemessagecodec.h"
#include "tests/support/dropsimulator.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/bindnodedlg.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/nodebindingdlg.h"
#include "wallnodes/nodeonlinecontroller.h"
#include "wallnodes/virwall1.h"

using namespace WallFixture;

namespace {
constexpr int kModel = 53;
// Outputs of this model must stay out of the list of a wall opened with kModel.
constexpr int kOtherModel = 51;
// Long enough that only the test's own calls refresh.
constexpr int kNoTimerMs = 3600 * 1000;
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

// Builds a complete long reply and cuts it to the given number of bytes. Passing
// kSearchReplyLongSize gives a reply that counts, one less gives a reply that must be ignored.
QByteArray searchReply(const QString &ip, int bytes)
{
    SearchNode node;
    const QByteArray text = ip.toLatin1();
    // The copy is bounded by the size of the field and always ends in a zero byte.
    qstrncpy(node.ip, text.constData(), sizeof node.ip);
    qstrncpy(node.mac, "02:00:00:00:00:02", sizeof node.mac);
    node.devType = 2;
    node.devModel = kModel;
    return FakeDevice::encodeSearchReply(node, true).left(bytes);
}

DragListWidget *nodeList(QDialog &dlg)
{
    return dlg.findChild<DragListWidget *>("listWidget");
}

// Returns the addresses in row order, so comparing the result checks the order of the list as well
// as its content.
QStringList listed(QDialog &dlg)
{
    QStringList out;
    DragListWidget *list = nodeList(dlg);
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->data(DragListWidget::kIpRole).toString();
    return out;
}

// Null when the address is not listed. colourOf() turns that into "missing", whereas dragNode()
// relies on the node being in the list.
QListWidgetItem *itemOf(QDialog &dlg, const QString &ip)
{
    DragListWidget *list = nodeList(dlg);
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(DragListWidget::kIpRole).toString() == ip)
            return list->item(i);
    }
    return nullptr;
}

// "green", "red" or "missing", with the online role agreeing with the colour.
QString colourOf(QDialog &dlg, const QString &ip)
{
    QListWidgetItem *item = itemOf(dlg, ip);
    if (!item)
        return QStringLiteral("missing");
    const QColor c = item->foreground().color();
    // A role that was not set also reads as 0, so it is the colour that tells an offline item from
    // an unfinished one.
    const int online = item->data(NodeBindingDlg::kOnlineRole).toInt();
    if (c == kGreen && online == 1)
        return QStringLiteral("green");
    if (c == kRed && online == 0)
        return QStringLiteral("red");
    // Colour and role disagree, or the colour is a third one. The text then shows both in the
    // failure message, for example "colour #00ff00, online 0".
    return QStringLiteral("colour %1, online %2").arg(c.name()).arg(online);
}

// Drags the node's item with the mouse onto `target`.
void dragNode(QDialog &dlg, const QString &ip, QWidget *target)
{
    DragListWidget *list = nodeList(dlg);
    dragItem(list, list->row(itemOf(dlg, ip)), target);
}
} // namespace

class TstBindNodeDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void aTallWallScrollsInsideTheScreen();
    void listsTheFreeNodesOfTheWallsModel();
    void coloursFollowTheAnswers();
    void drags_data();
    void drags();
    void clearAllBindings_data();
    void clearAllBindings();
    void unbindButtonPutsTheNodeBack();
    void nodeDroppedOnTheListIsUnbound();
    void closedDialogProbesNoMore();

private:
    bool addOutput(const QString &ip, int model);
    bool bindStored(int wallId, const QString &ip, int row, int col);
    std::unique_ptr<BindNodeDlg> openDialog(int wallId, int rows, int cols, int intervalMs = kNoTimerMs,
                                            int nodeType = kModel);

    WallTestEnv m_env;
    // Plays the devices' side of the search. A node without a handler here gives no answer and
    // therefore stays red.
    std::unique_ptr<FakeDeviceFarm> m_search;
};

void TstBindNodeDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstBindNodeDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    // The farm has to be listening before a dialog is opened, because the dialog sends its first
    // probes without waiting for the timer.
    m_search.reset(new FakeDeviceFarm(DeviceMsg::kDevicePort));
    QVERIFY2(m_search->start(&why), qPrintable(why));
}

void TstBindNodeDlg::cleanup()
{
    m_search.reset();
    m_env.reset();
}

bool TstBindNodeDlg::addOutput(const QString &ip, int model)
{
    return m_env.db->exec("INSERT INTO dp_output_id (id, ip, name, dev_type, dev_model) VALUES (?1, ?2, ?2, 2, ?3)",
                      {ip.section('.', 3).toInt(), ip, model});
}

// Only updates a cell, so storeWall() must have created it before. The node needs no row in
// dp_output_id to be bound this way.
bool TstBindNodeDlg::bindStored(int wallId, const QString &ip, int row, int col)
{
    return m_env.db->exec("UPDATE dp_wall_node SET ip = ?1 WHERE wall_id = ?2 AND row = ?3 AND col = ?4",
                      {ip, wallId, row, col});
}

// rows and cols set the grid that is drawn, independently of the stored wall; drags() uses this to
// get a cell in a wall stored without rows. The result is null when the window is not shown in
// time.
std::unique_ptr<BindNodeDlg> TstBindNodeDlg::openDialog(int wallId, int rows, int cols, int intervalMs,
                                                        int nodeType)
{
    std::unique_ptr<BindNodeDlg> dlg(new BindNodeDlg);
    dlg->setRefreshInterval(intervalMs);
    dlg->loadWall(wallId, nodeType);
    dlg->initGrid(rows, cols, 1920, 1080);
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get()))
        return nullptr;
    return dlg;
}

void TstBindNodeDlg::form()
{
    BindNodeDlg dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("BindNodeDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("绑定节点"));
    QCOMPARE(dlg.size(), QSize(1167, 716));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    DragListWidget *list = nodeList(dlg);
    QVERIFY(list);
    QCOMPARE(list->maximumWidth(), 200);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->count(), 0);
    auto *frame = dlg.findChild<VirWall1 *>("frame");
    QVERIFY(frame);
    QCOMPARE(frame, dlg.wallFrame());
    QCOMPARE(frame->frameShape(), QFrame::StyledPanel);
    QCOMPARE(frame->frameShadow(), QFrame::Raised);
    // The button exists in the form but must not be visible.
    QVERIFY(dlg.findChild<QPushButton *>("pushButton")->isHidden());
    auto *clear = dlg.findChild<QPushButton *>("pushButton_2");
    QCOMPARE(clear->text(), QStringLiteral("清除"));
    QCOMPARE(clear->minimumSize(), QSize(140, 28));
    QCOMPARE(clear->maximumSize(), QSize(140, 28));
}

void TstBindNodeDlg::aTallWallScrollsInsideTheScreen()
{
    QVERIFY(storeWall(regularWall(5, 99, 2)));
    QVERIFY(addOutput("127.0.0.2", kModel));
    auto dlg = openDialog(5, 99, 2);
    QVERIFY(dlg);
    const QSize screen = dlg->screen()->availableGeometry().size();
    // The window frame may add up to 40 pixels to the screen's height; the dialog without its
    // frame may not exceed it at all.
    QVERIFY2(dlg->frameGeometry().height() <= screen.height() + 40, qPrintable(QString::number(dlg->height())));
    QVERIFY(dlg->height() <= screen.height());
    QVERIFY(dlg->width() <= screen.width());
    QScrollArea *scroll = dlg->wallScrollArea();
    QCOMPARE(scroll->widget(), static_cast<QWidget *>(dlg->wallFrame()));
    // Waits, as the scroll range is only known once the layout has been done.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // The last row can be brought into view and a node dropped on it.
    CellFrame *last = dlg->wallFrame()->cellAt(98, 1);
    scroll->ensureWidgetVisible(last);
    QCoreApplication::processEvents();
    // The cell's rectangle in the coordinates of the viewport. Intersecting is enough: a part of
    // the cell in view can already take a drop.
    const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(scroll->viewport()->rect().intersects(shown));
    dragNode(*dlg, "127.0.0.2", last->findChild<CellLabel *>("label_2"));
    QTRY_COMPARE(last->getNodeIp(), QStringLiteral("127.0.0.2"));
}

void TstBindNodeDlg::listsTheFreeNodesOfTheWallsModel()
{
    QVERIFY(storeWall(regularWall(5, 1, 2)));
    QVERIFY(bindStored(5, "127.0.0.5", 0, 1));
    for (const QString &ip : QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.5"})
        QVERIFY(addOutput(ip, kModel));
    QVERIFY(addOutput("127.0.0.4", kOtherModel));
    // The wall's own three seconds.
    auto dlg = openDialog(5, 1, 2, NodeOnlineController::kRefreshMs);
    QVERIFY(dlg);

    // .5 is left out because it is bound, .4 because its model is 51.
    QCOMPARE(listed(*dlg), (QStringList{"127.0.0.2", "127.0.0.3"}));
    for (const QString &ip : QStringList{"127.0.0.2", "127.0.0.3"}) {
        QListWidgetItem *item = itemOf(*dlg, ip);
        QCOMPARE(colourOf(*dlg, ip), QStringLiteral("red"));
        QCOMPARE(item->text(), ip);
        QCOMPARE(item->data(DragListWidget::kKindRole).toInt(), 0);
        QCOMPARE(item->data(DragListWidget::kNameRole).toString(), ip);
    }
    // The bound node is in its cell.
    QCOMPARE(dlg->wallFrame()->cellAt(0, 1)->getNodeIp(), QStringLiteral("127.0.0.5"));

    // The first probes: one search request to port 7000 of each listed node.
    QTRY_COMPARE(m_search->count(), 2);
    // Exactly one datagram each: with a period of three seconds the first timed refresh is still
    // to come.
    for (const QString &ip : QStringList{"127.0.0.2", "127.0.0.3"}) {
        const QList<FakeDeviceFarm::Datagram> got = m_search->receivedBy(QHostAddress(ip));
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.at(0).data.size(), 36);
        QCOMPARE(DeviceMessageCodec::messageCode(got.at(0).data), DeviceMsg::kSearch);
    }
    auto *timer = dlg->findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // Equals NodeOnlineController::kRefreshMs, the interval given to openDialog() above.
    QCOMPARE(timer->interval(), 3000);
}

void TstBindNodeDlg::coloursFollowTheAnswers()
{
    QVERIFY(storeWall(regularWall(5, 1, 2)));
    QVERIFY(addOutput("127.0.0.2", kModel));
    QVERIFY(addOutput("127.0.0.3", kModel));
    // The handler holds its own share of the flag, so it stays valid after the test body has
    // returned and until cleanup() drops the farm. Being atomic, it can be read from a different
    // thread than the one that sets it.
    auto answers = std::make_shared<std::atomic<bool>>(false);
    m_search->setHandler(QHostAddress("127.0.0.2"), [answers](const FakeDeviceFarm::Datagram &) {
        return *answers ? QList<QByteArray>{searchReply("127.0.0.2", DeviceMsg::kSearchReplyLongSize)}
                        : QList<QByteArray>();
    });
    // One byte short of the long form: no answer that counts.
    m_search->setHandler(QHostAddress("127.0.0.3"), [](const FakeDeviceFarm::Datagram &) {
        return QList<QByteArray>{searchReply("127.0.0.3", DeviceMsg::kSearchReplyLongSize - 1)};
    });
    auto dlg = openDialog(5, 1, 2);
    QVERIFY(dlg);
    // The single reply is the short one of .3, as .2 is still silent. Waiting for it here fixes
    // the order in which the two nodes' replies arrive.
    QTRY_COMPARE(m_search->repliesSent(), 1);

    *answers = true;
    dlg->onTimeOut();
    QTRY_COMPARE(colourOf(*dlg, "127.0.0.2"), QStringLiteral("green"));
    // .3's reply of the first probe reached the same socket before .2's.
    QCOMPARE(colourOf(*dlg, "127.0.0.3"), QStringLiteral("red"));

    // Silent from now on: still green after the next refresh (it answered
    // since the one before), red at the one after.
    *answers = false;
    // Compared without waiting, since onTimeOut() itself settles the colours. At this call .2 has
    // answered since the previous refresh; at the next one it has not.
    dlg->onTimeOut();
    QCOMPARE(colourOf(*dlg, "127.0.0.2"), QStringLiteral("green"));
    dlg->onTimeOut();
    QCOMPARE(colourOf(*dlg, "127.0.0.2"), QStringLiteral("red"));
    // One probe at opening and one for each of the three onTimeOut() calls.
    QTRY_COMPARE(m_search->countFor(QHostAddress("127.0.0.2")), 4);
}

void TstBindNodeDlg::drags_data()
{
    QTest::addColumn<int>("wallRows"); // stored; the grid is 1 x 2 either way
    QTest::addColumn<bool>("ontoCell");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("listedAfter");
    QTest::addColumn<int>("dataChanges");
    QTest::addColumn<QString>("notice");
    // A drag selects the node when it starts and deselects it when it ends, wherever the drop
    // lands, so both commands open each row's expectation.
    const QStringList selects{R"({"cmd":"select","flag":1})", R"({"cmd":"select","flag":0})"};
    QTest::newRow("dropped outside every cell")
        << 1 << false << selects << QStringList{"127.0.0.2", "127.0.0.3"} << 0 << "";
    // The only row that changes data: .2 leaves the list, and the binding commands follow the
    // deselection.
    QTest::newRow("dropped on a free cell")
        << 1 << true << selects + QStringList{R"({"cmd":"bindaudio"})"} + kPush << QStringList{"127.0.0.3"} << 1
        << "";
    // The node is still free: it comes back, at the end.
    QTest::newRow("dropped on a cell of a wall without rows")
        << 0 << true << selects << QStringList{"127.0.0.3", "127.0.0.2"} << 0 << "屏组数据错误，无法绑定!";
}

void TstBindNodeDlg::drags()
{
    QFETCH(int, wallRows);
    QFETCH(bool, ontoCell);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, listedAfter);
    QFETCH(int, dataChanges);
    QFETCH(QString, notice);
    // Stores 1 x 2 cells for wallRows 1 and no cells at all for 0.
    QVERIFY(storeWall(regularWall(5, wallRows, wallRows * 2)));
    QVERIFY(addOutput("127.0.0.2", kModel));
    QVERIFY(addOutput("127.0.0.3", kModel));
    auto dlg = openDialog(5, 1, 2);
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &NodeBindingDlg::signalDataChange);
    CellFrame *cell = dlg->wallFrame()->cellAt(0, 1);
    // The frame itself serves as the place that belongs to no cell.
    QWidget *target = ontoCell ? static_cast<QWidget *>(cell->findChild<CellLabel *>("label_2"))
                               : static_cast<QWidget *>(dlg->wallFrame());
    dragNode(*dlg, "127.0.0.2", target);

    QStringList got;
    m_env.nodes->commands();
    // Push commands are reduced to their names, while the others are compared as full text, which
    // is what checks the select flag.
    for (const QByteArray &d : m_env.nodes->datagramsTo("127.0.0.2"))
        got << (kPush.contains(cmdOf(d)) ? cmdOf(d) : QString::fromUtf8(d));
    QCOMPARE(got, sent);
    QTRY_COMPARE(listed(*dlg), listedAfter);
    QCOMPARE(changes.count(), dataChanges);
    // A change is signalled exactly when the node was bound, so the expected cell and database
    // contents follow from it.
    const bool bound = dataChanges == 1;
    QCOMPARE(cell->getNodeIp(), bound ? QStringLiteral("127.0.0.2") : QString());
    QCOMPARE(m_env.db->value("SELECT ip FROM dp_wall_node WHERE wall_id = 5 AND col = 1"),
             bound ? QStringLiteral("127.0.0.2") : QString());
    if (listedAfter.contains("127.0.0.2"))
        QCOMPARE(colourOf(*dlg, "127.0.0.2"), QStringLiteral("red"));
    if (notice.isEmpty()) {
        // Gives a notice that is still queued the chance to appear before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(m_env.notifier->texts().isEmpty());
    } else {
        QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
    }
}

void TstBindNodeDlg::clearAllBindings_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("listedAfter");
    QTest::addColumn<int>("dataChanges");
    // .2 was free from the start and stays first. Behind it come the released nodes of cells
    // (0,1), (1,0) and (1,1).
    QTest::newRow("three bound, confirmed")
        << true << int(Notifier::Yes) << QStringList{"127.0.0.2", "127.0.0.5", "127.0.0.6", "127.0.0.7"} << 1;
    QTest::newRow("three bound, declined") << true << int(Notifier::No) << QStringList{"127.0.0.2"} << 0;
    // The question's default, what Enter gives.
    QTest::newRow("three bound, unanswered") << true << int(Notifier::NoButton) << QStringList{"127.0.0.2"} << 0;
    QTest::newRow("none bound, confirmed") << false << int(Notifier::Yes) << QStringList{"127.0.0.2"} << 0;
}

void TstBindNodeDlg::clearAllBindings()
{
    QFETCH(bool, bound);
    QFETCH(int, answer);
    QFETCH(QStringList, listedAfter);
    QFETCH(int, dataChanges);
    QVERIFY(storeWall(regularWall(5, 2, 2)));
    QVERIFY(addOutput("127.0.0.2", kModel));
    if (bound) {
        // Stored out of cell order: they come back in cell order.
        QVERIFY(bindStored(5, "127.0.0.7", 1, 1));
        QVERIFY(bindStored(5, "127.0.0.5", 0, 1));
        QVERIFY(bindStored(5, "127.0.0.6", 1, 0));
    }
    auto dlg = openDialog(5, 2, 2);
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &NodeBindingDlg::signalDataChange);
    // Must come before the click, which raises the question and takes this answer.
    m_env.notifier->answerNext(answer);
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);

    // The question is asked once in every case, even when no node is bound.
    QCOMPARE(m_env.notifier->boxes.size(), 1);
    QCOMPARE(m_env.notifier->boxes.at(0).title, QStringLiteral("取消绑定"));
    QCOMPARE(m_env.notifier->boxes.at(0).text, QStringLiteral("是否取消该屏组的所有绑定的节点？"));
    QCOMPARE(m_env.notifier->boxes.at(0).buttons, int(Notifier::Yes | Notifier::No));
    QCOMPARE(listed(*dlg), listedAfter);
    QCOMPARE(changes.count(), dataChanges);
    for (const QString &ip : listedAfter)
        QCOMPARE(colourOf(*dlg, ip), QStringLiteral("red"));
    const QString boundCells = m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE ip != ''");
    // Only a declined or unanswered question leaves the three nodes in their cells.
    QCOMPARE(boundCells, bound && dataChanges == 0 ? QStringLiteral("3") : QStringLiteral("0"));
    // Each of the three released nodes receives two commands, so a confirmed clearing gives 3 x 2
    // = 6 and the other cases give 0.
    QCOMPARE(m_env.nodes->commands().size(), dataChanges * 6);
}

void TstBindNodeDlg::unbindButtonPutsTheNodeBack()
{
    QVERIFY(storeWall(regularWall(5, 1, 2)));
    QVERIFY(addOutput("127.0.0.2", kModel));
    QVERIFY(addOutput("127.0.0.3", kModel));
    QVERIFY(bindStored(5, "127.0.0.5", 0, 0));
    auto dlg = openDialog(5, 1, 2);
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &NodeBindingDlg::signalDataChange);
    QTest::mouseClick(dlg->wallFrame()->cellAt(0, 0)->findChild<QPushButton *>("pushButton"), Qt::LeftButton);

    // .5 has no row in dp_output_id, so its entry comes from the cell that released it. It is
    // added at the end.
    QCOMPARE(listed(*dlg), (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.5"}));
    QCOMPARE(colourOf(*dlg, "127.0.0.5"), QStringLiteral("red"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.5", {"unbindaudio", "deletewall"}));
    // From now on it is probed with the others.
    QTRY_COMPARE(m_search->count(), 2);
    // The first round, awaited above, went to .2 and .3 only; this refresh is the first to include
    // .5.
    dlg->onTimeOut();
    QTRY_COMPARE(m_search->countFor(QHostAddress("127.0.0.5")), 1);
}

void TstBindNodeDlg::nodeDroppedOnTheListIsUnbound()
{
    QVERIFY(storeWall(regularWall(5, 1, 2)));
    QVERIFY(addOutput("127.0.0.2", kModel));
    QVERIFY(bindStored(5, "127.0.0.5", 0, 1));
    auto dlg = openDialog(5, 1, 2);
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &NodeBindingDlg::signalDataChange);
    // Made by hand in place of a drag out of the cell, so only the list's side of the drop is
    // exercised.
    MyMimeData data;
    data.setDevice("127.0.0.5", "127.0.0.5");
    QCOMPARE(simulateDrop(nodeList(*dlg)->viewport(), QPoint(5, 5), &data), Qt::MoveAction);

    QCOMPARE(listed(*dlg), (QStringList{"127.0.0.2", "127.0.0.5"}));
    QCOMPARE(colourOf(*dlg, "127.0.0.5"), QStringLiteral("red"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(m_env.nodes->commands(), withIp("127.0.0.5", {"unbindaudio", "deletewall"}));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_wall_node WHERE ip != ''"), QStringLiteral("0"));
}

void TstBindNodeDlg::closedDialogProbesNoMore()
{
    QVERIFY(storeWall(regularWall(5, 1, 2)));
    QVERIFY(storeWall(regularWall(6, 1, 2)));
    QVERIFY(addOutput("127.0.0.2", kModel));
    QVERIFY(addOutput("127.0.0.4", kOtherModel));
    const QHostAddress first("127.0.0.2");
    const QHostAddress second("127.0.0.4");
    // A period of 20 ms lets the timer itself send several probes within the test.
    auto dlg = openDialog(5, 1, 2, 20);
    QVERIFY(dlg);
    QTRY_VERIFY(m_search->countFor(first) >= 3);
    dlg.reset();
    QCoreApplication::processEvents();
    // The baseline is taken after the dialog is gone and pending events are handled, so that later
    // growth could only come from a timer still running.
    const int probed = m_search->countFor(first);

    // Another dialog's timer measures the time: three of its probes span
    // more than two periods.
    auto other = openDialog(6, 1, 2, 20, kOtherModel);
    QVERIFY(other);
    // The second dialog lists only model 51, so it probes .4 and adds nothing to the count of .2.
    QTRY_VERIFY(m_search->countFor(second) >= 3);
    QCOMPARE(m_search->countFor(first), probed);
}

QTEST_MAIN(TstBindNodeDlg)
#include "tst_bindnodedlg.moc"
