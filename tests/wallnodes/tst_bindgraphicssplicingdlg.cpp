/*
 * Drives the graphics splicing dialog from its widgets down to the database and the network. Each
 * test starts with a 2x2 splicing source and two free encoders in a fresh environment, then opens
 * the dialog, which lists the free encoders and shows the grid cells. Dragging, unbinding,
 * clearing and editing are checked on several sides: the list and cells, the stored rows, the
 * datagrams sent to the encoders, the notices and the change signal. Whatever a test needs in the
 * database beforehand is written before the dialog opens, because the dialog loads its state then.
 */
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "app/draglistwidget.h"
#include "net/devicemessagecodec.h"
#include "tests/support/fakedevice.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/bindgraphicssplicingdlg.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/nodeonlinecontroller.h"
#include "wallnodes/splicingnode.h"
#include "wallnodes/splicingsourcecontroller.h"

using namespace WallFixture;

namespace {
// Long enough that only the test's own calls refresh.
constexpr int kNoTimerMs = 3600 * 1000;
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QString kEnc2 = QStringLiteral("127.0.0.2");
const QString kEnc3 = QStringLiteral("127.0.0.3");
// The expected datagrams are compared byte for byte, so key order and spacing count. The multicast
// address in the join and leave texts is the one init() checks on the new source.
const QByteArray kSelect1 = R"({"cmd":"select","flag":1})";
const QByteArray kSelect0 = R"({"cmd":"select","flag":0})";
const QByteArray kJoin = R"({"castaddr":"239.221.0.1","cmd":"setvencsplice","enable":1})";
const QByteArray kLeave = R"({"castaddr":"239.221.0.1","cmd":"setvencsplice","enable":0})";

QByteArray searchReply(const QString &ip)
{
    SearchNode node;
    const QByteArray text = ip.toLatin1();
    // qstrncpy cuts to the size of the field and ends it with a zero byte.
    qstrncpy(node.ip, text.constData(), sizeof node.ip);
    qstrncpy(node.mac, "02:00:00:00:00:02", sizeof node.mac);
    node.devType = 1;
    node.devModel = 1;
    return FakeDevice::encodeSearchReply(node, true).left(DeviceMsg::kSearchReplyLongSize);
}

DragListWidget *nodeList(QDialog &dlg)
{
    return dlg.findChild<DragListWidget *>("listWidget");
}

// The addresses in list order, so comparisons also check where an encoder was put back.
QStringList listed(QDialog &dlg)
{
    QStringList out;
    DragListWidget *list = nodeList(dlg);
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->data(DragListWidget::kIpRole).toString();
    return out;
}

// "green" or "red" per listed encoder, with the online role agreeing.
QStringList colours(QDialog &dlg)
{
    QStringList out;
    DragListWidget *list = nodeList(dlg);
    for (int i = 0; i < list->count(); ++i) {
        const QColor c = list->item(i)->foreground().color();
        const int online = list->item(i)->data(NodeBindingDlg::kOnlineRole).toInt();
        // An entry whose colour and online role disagree becomes "mixed", which matches no
        // expected list.
        out << (c == kGreen && online == 1 ? "green" : c == kRed && online == 0 ? "red" : "mixed");
    }
    return out;
}

QWidget *dropTarget(CellFrame *cell)
{
    return cell->findChild<CellLabel *>("label_2");
}
} // namespace

class TstBindGraphicsSplicingDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void listsTheFreeEncodersAndTheirState();
    void dropBindsAndTellsTheEncoder();
    void failedStoreFreesTheCell();
    void unbindButtonPutsTheEncoderBack();
    void clearAllBindings_data();
    void clearAllBindings();
    void editorSetsColumnAndRow();
    void editorRefusals_data();
    void editorRefusals();

private:
    bool addEncoder(const QString &id, const QString &ip);
    bool bindStored(const QString &encoderId, int row, int col);
    std::unique_ptr<BindGraphicsSplicingDlg> openDialog();
    QString cellSource(int row, int col);

    WallTestEnv m_env;
    std::unique_ptr<FakeDeviceFarm> m_search;
    QString m_source;
};

void TstBindGraphicsSplicingDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// Runs before each test function and again for each data row, so no row sees the bindings or
// notices of another. The order matters: the source and the encoders are stored through the
// database that m_env has started.
void TstBindGraphicsSplicingDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    m_search.reset(new FakeDeviceFarm(DeviceMsg::kDevicePort));
    QVERIFY2(m_search->start(&why), qPrintable(why));
    DataSSV_Source_DevInfo record;
    QCOMPARE(SplicingSourceController().add("S", 2, 2, &record), SplicingSourceController::AddResult::Added);
    m_source = QString::fromUtf8(record.id);
    QCOMPARE(QByteArray(record.m_multicast_ip), QByteArray("239.221.0.1"));
    QVERIFY(addEncoder("enc2", kEnc2));
    QVERIFY(addEncoder("enc3", kEnc3));
}

// Runs after a failed test too. The fakes are taken down in the reverse of the order in which
// init() set them up.
void TstBindGraphicsSplicingDlg::cleanup()
{
    m_search.reset();
    m_env.reset();
}

// ?1 is used four times: the id also serves as name, media URL and multicast address. The fixed
// type 1 makes the row an encoder; listsTheFreeEncodersAndTheirState() adds a type 2 row that must
// stay out of the list.
bool TstBindGraphicsSplicingDlg::addEncoder(const QString &id, const QString &ip)
{
    return m_env.db->exec("INSERT INTO dp_source (id, name, type, ip, media_url, m_multicast_ip) VALUES (?1, ?1, 1, "
                          "?2, ?1, ?1)",
                          {id, ip});
}

// Binds in the database only, going round the dialog, so no datagram is sent and no signal raised.
// Call it before openDialog() for the binding to be seen.
bool TstBindGraphicsSplicingDlg::bindStored(const QString &encoderId, int row, int col)
{
    return m_env.db->exec("UPDATE dp_source_splicing SET sub_source_id = ?1 WHERE source_id = ?2 AND row = ?3 AND "
                          "col = ?4",
                          {encoderId, m_source, row, col});
}

// The id of the source bound to the cell, which compares equal to an empty string when the cell is
// free.
QString TstBindGraphicsSplicingDlg::cellSource(int row, int col)
{
    return m_env.db->value("SELECT sub_source_id FROM dp_source_splicing WHERE source_id = ?1 AND row = ?2 AND "
                           "col = ?3",
                           {m_source, row, col});
}

// The interval is set before the source id, so the timer runs at one hour from the start and
// cannot add probes during a test. Returns null if the window is not exposed in time; callers must
// check that before using the dialog.
std::unique_ptr<BindGraphicsSplicingDlg> TstBindGraphicsSplicingDlg::openDialog()
{
    std::unique_ptr<BindGraphicsSplicingDlg> dlg(new BindGraphicsSplicingDlg);
    dlg->setRefreshInterval(kNoTimerMs);
    dlg->setSourceId(m_source);
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get()))
        return nullptr;
    return dlg;
}

// No source id is set here, so the list must be empty.
void TstBindGraphicsSplicingDlg::form()
{
    BindGraphicsSplicingDlg dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("BindGraphicsSplicingDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("显卡拼接"));
    QCOMPARE(dlg.size(), QSize(1167, 716));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    DragListWidget *list = nodeList(dlg);
    QCOMPARE(list->maximumWidth(), 200);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->count(), 0);
    auto *frame = dlg.findChild<SplicingNode *>("frame");
    QCOMPARE(frame, dlg.gridFrame());
    QCOMPARE(frame->frameShape(), QFrame::StyledPanel);
    auto *group = dlg.findChild<QGroupBox *>("groupBox");
    QCOMPARE(group->title(), QStringLiteral("节点位置属性"));
    QCOMPARE(group->maximumWidth(), 300);
    QStringList captions;
    // The first four captions, width, height, row and column, are in the same order as lineEdit to
    // lineEdit_4, which the editor tests rely on.
    for (const char *name : {"label", "label_2", "label_3", "label_4", "label_5"})
        captions << dlg.findChild<QLabel *>(name)->text();
    QCOMPARE(captions, QStringList({"宽度", "高度", "行号", "列号", "请点击左侧节点进行设置"}));
    // Row and column are typed as well as filled by a click.
    QVERIFY(!lineEdit(dlg, "lineEdit_3")->isReadOnly());
    QVERIFY(!lineEdit(dlg, "lineEdit_4")->isReadOnly());
    QVERIFY(dlg.findChild<QPushButton *>("pushButton")->isHidden());
    QCOMPARE(dlg.findChild<QPushButton *>("pushButton_2")->text(), QStringLiteral("清除"));
    QCOMPARE(dlg.findChild<QPushButton *>("pushButton_3")->text(), QStringLiteral("设置"));
}

void TstBindGraphicsSplicingDlg::listsTheFreeEncodersAndTheirState()
{
    // .4 fills a cell of another splicing source; .5 is no encoder.
    DataSSV_Source_DevInfo other;
    QCOMPARE(SplicingSourceController().add("T", 1, 1, &other), SplicingSourceController::AddResult::Added);
    QVERIFY(addEncoder("enc4", "127.0.0.4"));
    QVERIFY(m_env.db->exec("UPDATE dp_source_splicing SET sub_source_id = 'enc4' WHERE source_id = ?1",
                           {QString::fromUtf8(other.id)}));
    QVERIFY(m_env.db->exec("INSERT INTO dp_source (id, name, type, ip, media_url) VALUES ('cam', 'c', 2, "
                           "'127.0.0.5', 'x');"));
    // Only .3 gets a reply handler. That is why .2 stays red in the comparison below while .3
    // turns green.
    m_search->setHandler(QHostAddress(kEnc3), [](const FakeDeviceFarm::Datagram &) {
        return QList<QByteArray>{searchReply(kEnc3)};
    });
    auto dlg = openDialog();
    QVERIFY(dlg);
    QCOMPARE(listed(*dlg), QStringList({kEnc2, kEnc3}));
    QCOMPARE(nodeList(*dlg)->item(0)->text(), kEnc2);
    // The name role holds the address as well, not the name "enc2" stored in dp_source.
    QCOMPARE(nodeList(*dlg)->item(0)->data(DragListWidget::kNameRole).toString(), kEnc2);
    auto *timer = dlg->findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    // Red until .3 answers the first probe.
    QTRY_COMPARE(m_search->count(), 2);
    QTRY_COMPARE(colours(*dlg), QStringList({"red", "green"}));
    // Together with the total of 2 above, this shows that only listed encoders are probed, not one
    // already bound elsewhere.
    QCOMPARE(m_search->countFor(QHostAddress("127.0.0.4")), 0);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            QVERIFY(!dlg->gridFrame()->cellAt(r, c)->isBound());
    }
}

void TstBindGraphicsSplicingDlg::dropBindsAndTellsTheEncoder()
{
    {
        // The inner block destroys this dialog before the next one opens, so the second can know
        // of the binding only from the database.
        auto dlg = openDialog();
        QVERIFY(dlg);
        QSignalSpy changes(dlg.get(), &NodeBindingDlg::signalDataChange);
        dragItem(nodeList(*dlg), 0, dropTarget(dlg->gridFrame()->cellAt(1, 0)));
        m_env.nodes->commands();
        // The two select commands belong to the drag and the join to the binding:
        // failedStoreFreesTheCell() sees the same selects without a join.
        QCOMPARE(m_env.nodes->datagramsTo(kEnc2), QList<QByteArray>({kSelect1, kSelect0, kJoin}));
        // Polled, because the entry may leave the list only after the drop has been handled and
        // the event loop runs again.
        QTRY_COMPARE(listed(*dlg), QStringList{kEnc3});
        QCOMPARE(changes.count(), 1);
        QCOMPARE(dlg->gridFrame()->cellAt(1, 0)->getNodeIp(), kEnc2);
        // The encoder's own source id, not one made from its address.
        QCOMPARE(cellSource(1, 0), QStringLiteral("enc2"));
        QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_source_splicing WHERE sub_source_id != ''"),
                 QStringLiteral("1"));
    }
    auto again = openDialog();
    QVERIFY(again);
    QCOMPARE(again->gridFrame()->cellAt(1, 0)->getNodeIp(), kEnc2);
    QCOMPARE(listed(*again), QStringList{kEnc3});
}

void TstBindGraphicsSplicingDlg::failedStoreFreesTheCell()
{
    // The trigger aborts each UPDATE of the cell table, so the drop itself works and only storing
    // the binding fails.
    QVERIFY(m_env.db->exec("CREATE TRIGGER t BEFORE UPDATE ON dp_source_splicing BEGIN SELECT RAISE(ABORT, "
                           "'refused'); END;"));
    auto dlg = openDialog();
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &NodeBindingDlg::signalDataChange);
    dragItem(nodeList(*dlg), 0, dropTarget(dlg->gridFrame()->cellAt(1, 0)));
    m_env.nodes->commands();
    // No join was sent: an encoder must not start splicing for a binding that was not stored.
    QCOMPARE(m_env.nodes->datagramsTo(kEnc2), QList<QByteArray>({kSelect1, kSelect0}));
    QVERIFY(!dlg->gridFrame()->cellAt(1, 0)->isBound());
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"节点绑定保存失败!"});
    // Still free: back in the list.
    QTRY_COMPARE(listed(*dlg), QStringList({kEnc3, kEnc2}));
    // Nothing was stored, so listeners must not be told of a change.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(cellSource(1, 0), QString());
}

void TstBindGraphicsSplicingDlg::unbindButtonPutsTheEncoderBack()
{
    QVERIFY(bindStored("enc2", 1, 0));
    auto dlg = openDialog();
    QVERIFY(dlg);
    QCOMPARE(listed(*dlg), QStringList{kEnc3});
    QSignalSpy changes(dlg.get(), &NodeBindingDlg::signalDataChange);
    // Looked up inside the cell, since the dialog has a hidden button of its own that is also
    // named pushButton.
    QTest::mouseClick(dlg->gridFrame()->cellAt(1, 0)->findChild<QPushButton *>("pushButton"), Qt::LeftButton);

    m_env.nodes->commands();
    QCOMPARE(m_env.nodes->datagramsTo(kEnc2), QList<QByteArray>{kLeave});
    QCOMPARE(cellSource(1, 0), QString());
    QVERIFY(!dlg->gridFrame()->cellAt(1, 0)->isBound());
    // The freed encoder is appended, not put back at its old place: enc2 came first when both were
    // free and now comes last.
    QCOMPARE(listed(*dlg), QStringList({kEnc3, kEnc2}));
    // No reply handler is set in this test, so the returned encoder has not answered a probe and
    // is listed as offline.
    QCOMPARE(colours(*dlg).last(), QStringLiteral("red"));
    QCOMPARE(changes.count(), 1);
    // The unbind button of a free cell is never shown; pressed anyway it
    // changes nothing.
    QMetaObject::invokeMethod(dlg->gridFrame()->cellAt(0, 0), "signalUnbindClicked");
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"IP为空，解绑失败!"});
    QCOMPARE(changes.count(), 1);
}

// enc9 is free in each row, so it is listed first when the others are bound. After clearing, enc3
// from cell (0, 1) follows and then enc2 from cell (1, 0). With nothing bound, the question is
// still asked, but confirming it reports no change.
void TstBindGraphicsSplicingDlg::clearAllBindings_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("listedAfter");
    QTest::addColumn<int>("dataChanges");
    QTest::newRow("two bound, confirmed") << true << int(Notifier::Yes)
                                          << QStringList{"127.0.0.9", kEnc3, kEnc2} << 1;
    QTest::newRow("two bound, declined") << true << int(Notifier::No) << QStringList{"127.0.0.9"} << 0;
    // The question's default, what Enter gives.
    QTest::newRow("two bound, unanswered") << true << int(Notifier::NoButton) << QStringList{"127.0.0.9"} << 0;
    QTest::newRow("none bound, confirmed") << false << int(Notifier::Yes) << QStringList{kEnc2, kEnc3, "127.0.0.9"}
                                           << 0;
}

void TstBindGraphicsSplicingDlg::clearAllBindings()
{
    QFETCH(bool, bound);
    QFETCH(int, answer);
    QFETCH(QStringList, listedAfter);
    QFETCH(int, dataChanges);
    QVERIFY(addEncoder("enc9", "127.0.0.9"));
    if (bound) {
        // Stored out of cell order: they come back in cell order.
        QVERIFY(bindStored("enc2", 1, 0));
        QVERIFY(bindStored("enc3", 0, 1));
    }
    auto dlg = openDialog();
    QVERIFY(dlg);
    QSignalSpy changes(dlg.get(), &NodeBindingDlg::signalDataChange);
    // The answer has to be queued before the click, because the click asks the question.
    m_env.notifier->answerNext(answer);
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);

    QCOMPARE(m_env.notifier->boxes.size(), 1);
    QCOMPARE(m_env.notifier->boxes.at(0).title, QStringLiteral("取消绑定"));
    QCOMPARE(m_env.notifier->boxes.at(0).text, QStringLiteral("是否取消该屏组的所有绑定的节点？"));
    QCOMPARE(listed(*dlg), listedAfter);
    QCOMPARE(changes.count(), dataChanges);
    // Only the row that is both bound and confirmed expects a change, so that count also tells
    // whether the clearing took place.
    const bool cleared = dataChanges == 1;
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_source_splicing WHERE sub_source_id != ''"),
             bound && !cleared ? QStringLiteral("2") : QStringLiteral("0"));
    // Keeps the first word of each command, the encoder's address, to check who was told and in
    // which order.
    QStringList sent;
    for (const QString &cmd : m_env.nodes->commands())
        sent << cmd.section(' ', 0, 0);
    QCOMPARE(sent, cleared ? QStringList({kEnc3, kEnc2}) : QStringList());
    if (cleared) {
        QCOMPARE(m_env.nodes->datagramsTo(kEnc3), QList<QByteArray>{kLeave});
        QCOMPARE(m_env.nodes->datagramsTo(kEnc2), QList<QByteArray>{kLeave});
    }
}

void TstBindGraphicsSplicingDlg::editorSetsColumnAndRow()
{
    auto dlg = openDialog();
    QVERIFY(dlg);
    QTest::mouseClick(dlg->gridFrame()->cellAt(1, 0), Qt::LeftButton);
    QStringList fields;
    for (const char *name : {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_4"})
        fields << lineEdit(*dlg, name)->text();
    QCOMPARE(fields, QStringList({"1920", "1080", "1", "0"}));
    lineEdit(*dlg, "lineEdit")->setText("1280");
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton_3"), Qt::LeftButton);
    // The width applies to the whole column and the height to the whole row of the chosen cell.
    // Column 0 shrinks from 1920 to 1280 in both rows, so the left edge of column 1 moves from
    // 1920 to 1280. The second row keeps its top of 1080 because no height changed.
    QCOMPARE(m_env.db->rows("SELECT row, col, left, top, width, height FROM dp_source_splicing WHERE source_id = "
                            "?1 ORDER BY row, col",
                            {m_source}),
             QList<QStringList>({{"0", "0", "0", "0", "1280", "1080"},
                                 {"0", "1", "1280", "0", "1920", "1080"},
                                 {"1", "0", "0", "1080", "1280", "1080"},
                                 {"1", "1", "1280", "1080", "1920", "1080"}}));
    // Cell (1, 0) was clicked, yet its neighbour in the same column must show the new width too.
    QCOMPARE(dlg->gridFrame()->cellAt(0, 0)->sizeText(), QStringLiteral("1280x1080"));
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{"修改成功!"});

    // Typed without a click: column 1 and row 0.
    lineEdit(*dlg, "lineEdit")->setText("640");
    lineEdit(*dlg, "lineEdit_2")->setText("720");
    lineEdit(*dlg, "lineEdit_3")->setText("0");
    lineEdit(*dlg, "lineEdit_4")->setText("1");
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton_3"), Qt::LeftButton);
    // Now column 1 becomes 640 wide and row 0 becomes 720 high. The tops in row 1 move from 1080
    // to 720, while column 0 keeps its 1280 and row 1 its height of 1080.
    QCOMPARE(m_env.db->rows("SELECT row, col, left, top, width, height FROM dp_source_splicing WHERE source_id = "
                            "?1 ORDER BY row, col",
                            {m_source}),
             QList<QStringList>({{"0", "0", "0", "0", "1280", "720"},
                                 {"0", "1", "1280", "0", "640", "720"},
                                 {"1", "0", "0", "720", "1280", "1080"},
                                 {"1", "1", "1280", "720", "640", "1080"}}));
    // The notifier collects its texts, so the first success is still in the list.
    QTRY_COMPARE(m_env.notifier->texts(), (QStringList{"修改成功!", "修改成功!"}));
}

void TstBindGraphicsSplicingDlg::editorRefusals_data()
{
    QTest::addColumn<bool>("clickFirst");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("row"); // typed over the clicked cell's unless "-"
    QTest::addColumn<QString>("col");
    QTest::addColumn<QString>("notice");
    const QString widthRange = QStringLiteral("宽度必须是1到1280000000之间的整数!");
    const QString heightRange = QStringLiteral("高度必须是1到1280000000之间的整数!");
    // Row and column are both empty here and the notice names the row, so the row is checked
    // first. The range ends at 1 because the grid is 2x2 and counts from 0.
    QTest::newRow("no cell clicked, row empty") << false << "1280" << "720" << "-" << "-" << "行号必须是0到1之间的整数!";
    QTest::newRow("no cell clicked, column empty") << false << "1280" << "720" << "1" << "-"
                                                   << "列号必须是0到1之间的整数!";
    QTest::newRow("row past the grid") << true << "1280" << "720" << "2" << "-" << "行号必须是0到1之间的整数!";
    QTest::newRow("row negative") << true << "1280" << "720" << "-1" << "-" << "行号必须是0到1之间的整数!";
    QTest::newRow("column not a number") << true << "1280" << "720" << "-" << "x" << "列号必须是0到1之间的整数!";
    QTest::newRow("width not a number") << true << "12a0" << "720" << "-" << "-" << widthRange;
    QTest::newRow("width empty") << true << "" << "720" << "-" << "-" << widthRange;
    QTest::newRow("width 0") << true << "0" << "720" << "-" << "-" << widthRange;
    QTest::newRow("width negative") << true << "-1280" << "720" << "-" << "-" << widthRange;
    QTest::newRow("width with a fraction") << true << "1280.5" << "720" << "-" << "-" << widthRange;
    // One more than the largest accepted width.
    QTest::newRow("width past the largest") << true << "1280000001" << "720" << "-" << "-" << widthRange;
    QTest::newRow("height not a number") << true << "1280" << "x" << "-" << "-" << heightRange;
    // Larger than 2147483647, the most a 32-bit integer holds, so it must be refused rather than
    // wrap round to some accepted number.
    QTest::newRow("height past what an integer holds") << true << "1280" << "99999999999" << "-" << "-" << heightRange;
}

void TstBindGraphicsSplicingDlg::editorRefusals()
{
    QFETCH(bool, clickFirst);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, row);
    QFETCH(QString, col);
    QFETCH(QString, notice);
    auto dlg = openDialog();
    QVERIFY(dlg);
    // Taken once the dialog is open, so a different hash afterwards could come only from the click
    // or the refused edit.
    const QByteArray hash = m_env.db->fileHash();
    if (clickFirst)
        QTest::mouseClick(dlg->gridFrame()->cellAt(1, 0), Qt::LeftButton);
    // Filled in after the click, which would otherwise overwrite these fields with the size of the
    // cell.
    lineEdit(*dlg, "lineEdit")->setText(width);
    lineEdit(*dlg, "lineEdit_2")->setText(height);
    if (row != "-")
        lineEdit(*dlg, "lineEdit_3")->setText(row);
    if (col != "-")
        lineEdit(*dlg, "lineEdit_4")->setText(col);
    QTest::mouseClick(dlg->findChild<QPushButton *>("pushButton_3"), Qt::LeftButton);
    QTRY_COMPARE(m_env.notifier->texts(), QStringList{notice});
    QCOMPARE(m_env.db->fileHash(), hash);
    // A refusal must leave the displayed sizes alone as well as the database, and the commands
    // checked last show that no encoder was told anything.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            QCOMPARE(dlg->gridFrame()->cellAt(r, c)->sizeText(), QStringLiteral("1920x1080"));
    }
    QCOMPARE(m_env.nodes->commands(), QStringList());
}

// Supplies main() with an application object and runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstBindGraphicsSplicingDlg)
#include "tst_bindgraphicssplicingdlg.moc"
