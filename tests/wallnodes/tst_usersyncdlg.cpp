/*
 * Drives the two output timing dialogs, one for regular and one for irregular walls, against
 * simulated nodes. open() stores a wall and shows the dialog, clickNode() presses the bound cell
 * and learns from the request where the dialog's socket is, and sendFrom() then sends further
 * datagrams there. The tests compare the shown fields, the raw requests, the log and the notices.
 * The order matters: sendFrom() has no target until clickNode() has run. Most cases run for both
 * forms, since both dialogs share UserSyncDlg.
 */
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "app/replywaitlabel.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"
#include "wallnodes/changeirregularwallusersyncdlg.h"
#include "wallnodes/changewallusersyncdlg.h"
#include "wallnodes/usersyncdlg.h"
#include "wallnodes/virwall1.h"
#include "wallnodes/virwall2.h"

using namespace WallFixture;

namespace {

// Selects the dialog class and the matching stored wall in open(). Test columns carry it as an
// int.
enum class Form { Regular, Irregular };

const QString kNode = QStringLiteral("127.0.0.2");
const QString kOtherNode = QStringLiteral("127.0.0.3");
// Compared byte for byte with what the node received.
const QByteArray kReadRequest = R"({"cmd":"getvouersync"})";
// Ignored by the dialog but logged: once it is in the log, so is everything
// the same node sent before it.
const QByteArray kMarker = R"({"cmd":"marker"})";

// Takes the members as text, so a test can drop or change one with a simple replace.
QByteArray report(const QByteArray &members, const QByteArray &code = "0")
{
    return R"({"cmd":"getvouersync","code":)" + code + R"(,"data":{"vo_user_sync":{)" + members + "}}}";
}

// The clock that goes with it is 60 x (1920 + 88 + 192) x (1080 + 4 + 41) = 148500000.
const QByteArray kHd = R"("hact":1920,"hfb":88,"hbb":192,"vact":1080,"vfb":4,"vbb":41,"hpw":44,"vpw":5,"local":0)";
// Fields top to bottom: widths, porches, frame rate, sync widths, clock.
const QStringList kHdFields{"1920", "1080", "88", "192", "4", "41", "60", "44", "5", "148500000"};
// Differs from kHd in its sizes and in most porches, so the tests can tell which of the two
// reports is on display.
const QByteArray kSmall = R"("hact":1280,"hfb":110,"hbb":220,"vact":720,"vfb":5,"vbb":20,"hpw":40,"vpw":5)";
const QStringList kSmallFields{"1280", "720", "110", "220", "5", "20", "60", "40", "5", "74250000"};

} // namespace

class TstUserSyncDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form_data();
    void form();
    void clickAsksTheCellsNode_data();
    void clickAsksTheCellsNode();
    void replies_data();
    void replies();
    void setWritesWhatIsShown_data();
    void setWritesWhatIsShown();
    void setRefused_data();
    void setRefused();
    void silentNodeIsTold();

private:
    void addForms();
    // Wall 5 (regular, 1 x 2) or 6 (irregular, two 1920 x 1080 screens side
    // by side), each with .2 on its first cell and the second free.
    std::unique_ptr<UserSyncDlg> open(Form form, int frameRate = 60);
    void clickCell(UserSyncDlg &dlg, int index);
    // Clicks .2's cell and waits until its answer (when it gives one) is shown.
    bool clickNode(UserSyncDlg &dlg, const QByteArray &answer);
    QStringList fields(UserSyncDlg &dlg);
    // A datagram from a node to the dialog's socket, then a marker from the
    // same node; returns once the marker was handled.
    bool sendFrom(const QString &node, const QByteArray &datagram);
    QList<QByteArray> sentTo(const QString &ip);

    WallTestEnv m_env;
    // Records the dialog's log lines, which sendFrom() uses to find out that a datagram was
    // handled.
    std::unique_ptr<LogCapture> m_log;
    // Address and port of the dialog's socket, taken by clickNode() from the sender of the latest
    // request.
    QHostAddress m_dialogAddress;
    quint16 m_dialogPort = 0;
};

void TstUserSyncDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstUserSyncDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    m_log.reset(new LogCapture);
    // Forgets the port of the previous test's dialog, which no longer exists.
    m_dialogPort = 0;
}

void TstUserSyncDlg::cleanup()
{
    m_log.reset();
    m_env.reset();
}

// Shared by the data functions that need nothing but the form. The column has to be called "form",
// as the tests fetch it by that name.
void TstUserSyncDlg::addForms()
{
    QTest::addColumn<int>("form");
    QTest::newRow("regular") << int(Form::Regular);
    QTest::newRow("irregular") << int(Form::Irregular);
}

// Gives null when storing the wall or showing the dialog fails, because QVERIFY cannot be used in
// a function that returns a value. Callers check the result.
std::unique_ptr<UserSyncDlg> TstUserSyncDlg::open(Form form, int frameRate)
{
    std::unique_ptr<UserSyncDlg> dlg;
    if (form == Form::Regular) {
        // The node's address goes into the table before the dialog is filled, because the cell
        // gets its node from there. The cell in column 1 is given none.
        if (!storeWall(regularWall(5, 1, 2))
            || !m_env.db->exec("UPDATE dp_wall_node SET ip = ?1, width = 1920, height = 1080 WHERE wall_id = 5 "
                               "AND col = 0",
                               {kNode}))
            return nullptr;
        auto *regular = new ChangeWallUserSyncDlg;
        // The pointer is owned from here on, so an early return also deletes the dialog.
        dlg.reset(regular);
        regular->setWallId(5);
        regular->setFrameRate(frameRate);
        regular->initWall(1, 2, 1920, 1080);
    } else {
        SQLiteDB::WallInfo wall = irregularWall(6, 3840, 1080);
        wall.rows = 1;
        wall.cols = 2;
        // Places the screens at left = 0 x 1920 = 0 and 1 x 1920 = 1920, which fills the wall's
        // width of 3840.
        if (!storeWall(wall)
            || !m_env.db->exec("UPDATE dp_wall_node SET left = col * 1920, top = 0, width = 1920, height = 1080 "
                               "WHERE wall_id = 6")
            || !m_env.db->exec("UPDATE dp_wall_node SET ip = ?1 WHERE wall_id = 6 AND col = 0", {kNode}))
            return nullptr;
        auto *irregular = new ChangeIrregularWallUserSyncDlg;
        dlg.reset(irregular);
        irregular->setWallId(6);
        irregular->setFrameRate(frameRate);
    }
    // The dialog must really be on screen, because isVisible() on its status label is true only
    // when the parents are shown too.
    dlg->show();
    if (!QTest::qWaitForWindowExposed(dlg.get()))
        return nullptr;
    return dlg;
}

// The regular wall finds a cell by row and column, here in row 0, the irregular one by a running
// index. A failed check leaves just this helper, so clickNode() asks afterwards whether the test
// has failed.
void TstUserSyncDlg::clickCell(UserSyncDlg &dlg, int index)
{
    CellFrame *cell = nullptr;
    if (auto *regular = qobject_cast<ChangeWallUserSyncDlg *>(&dlg))
        cell = regular->wallFrame()->cellAt(0, index);
    else
        cell = static_cast<ChangeIrregularWallUserSyncDlg &>(dlg).wallFrame()->cellAt(index);
    QVERIFY(cell);
    // The press goes to a label inside the cell, not to the cell itself, and comes without a
    // release, so the press alone has to select the node.
    QTest::mousePress(cell->findChild<CellLabel *>("label_2"), Qt::LeftButton);
}

bool TstUserSyncDlg::clickNode(UserSyncDlg &dlg, const QByteArray &answer)
{
    // Set before the click, so the answer is ready when the request comes in. The answer is
    // captured by value because the handler outlives this call. An empty answer makes the node
    // stay silent, and commands other than getvouersync get none either.
    m_env.nodes->farm().setHandler(QHostAddress(kNode), [answer](const FakeDeviceFarm::Datagram &request) {
        if (cmdOf(request.data) != QLatin1String("getvouersync") || answer.isEmpty())
            return QList<QByteArray>();
        return QList<QByteArray>{answer};
    });
    // The count runs on across requests, so the wait below looks for one more than before.
    const int before = m_env.nodes->farm().countFor(QHostAddress(kNode));
    clickCell(dlg, 0);
    if (QTest::currentTestFailed())
        return false;
    bool arrived = false;
    // The QTRY macros return from the function around them when they fail. Inside a void lambda
    // they can be used here, and the flag tells whether the end was reached.
    [&] {
        QTRY_COMPARE(m_env.nodes->farm().countFor(QHostAddress(kNode)), before + 1);
        arrived = true;
    }();
    if (!arrived)
        return false;
    // The sender of the request is the dialog's own socket, the place where later datagrams have
    // to go.
    const FakeDeviceFarm::Datagram request = m_env.nodes->farm().receivedBy(QHostAddress(kNode)).last();
    m_dialogAddress = request.sender;
    m_dialogPort = request.senderPort;
    if (answer.isEmpty())
        return true;
    bool shown = false;
    [&] {
        // Waiting for the dialog and not for the farm makes sure the answer has been decoded
        // before a test reads the fields.
        QTRY_VERIFY(dlg.hasTiming());
        shown = true;
    }();
    return shown;
}

// The list follows the order of UserSyncDlg::Row, the same as in kHdFields and kSmallFields.
QStringList TstUserSyncDlg::fields(UserSyncDlg &dlg)
{
    QStringList out;
    for (int row = 0; row < UserSyncDlg::kRowCount; ++row)
        out << dlg.field(UserSyncDlg::Row(row))->text();
    return out;
}

// Needs an earlier clickNode() in the same test for the address and port. It returns true once the
// marker is logged, which also covers datagrams that leave no trace of their own, such as one with
// a leading blank.
bool TstUserSyncDlg::sendFrom(const QString &node, const QByteArray &datagram)
{
    FakeDeviceFarm &farm = m_env.nodes->farm();
    // Earlier calls left markers in the log, so the wait is for one more, not for the first.
    const int markers = m_log->starting("onReturnData " + QString::fromLatin1(kMarker)).size();
    if (!farm.sendFrom(QHostAddress(node), datagram, m_dialogAddress, m_dialogPort)
        || !farm.sendFrom(QHostAddress(node), kMarker, m_dialogAddress, m_dialogPort))
        return false;
    bool handled = false;
    [&] {
        QTRY_COMPARE(m_log->starting("onReturnData " + QString::fromLatin1(kMarker)).size(), markers + 1);
        handled = true;
    }();
    return handled;
}

QList<QByteArray> TstUserSyncDlg::sentTo(const QString &ip)
{
    m_env.nodes->commands();
    return m_env.nodes->datagramsTo(ip);
}

void TstUserSyncDlg::form_data()
{
    addForms();
}

void TstUserSyncDlg::form()
{
    QFETCH(int, form);
    std::unique_ptr<UserSyncDlg> dlg;
    if (Form(form) == Form::Regular) {
        auto *regular = new ChangeWallUserSyncDlg;
        dlg.reset(regular);
        QCOMPARE(regular->objectName(), QStringLiteral("ChangeWallUserSyncDlg"));
        QCOMPARE(dlg->findChild<VirWall1 *>("frame"), regular->wallFrame());
    } else {
        auto *irregular = new ChangeIrregularWallUserSyncDlg;
        dlg.reset(irregular);
        QCOMPARE(irregular->objectName(), QStringLiteral("ChangeIrregularWallUserSyncDlg"));
        QCOMPARE(dlg->findChild<VirWall2 *>("frame"), irregular->wallFrame());
    }
    QCOMPARE(dlg->windowTitle(), QStringLiteral("设置输出"));
    QCOMPARE(dlg->size(), QSize(1200, 636));
    auto *group = dlg->findChild<QGroupBox *>("groupBox");
    QCOMPARE(group->title(), QStringLiteral("节点输出属性"));
    QCOMPARE(group->maximumWidth(), 300);
    // Listed in the order of UserSyncDlg::Row. The numbers jump because the sync widths come after
    // the frame rate there: lineEdit_4 and lineEdit_7 are rows 7 and 8.
    const char *const names[] = {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_5", "lineEdit_6",
                                 "lineEdit_8", "lineEdit_9", "lineEdit_4", "lineEdit_7", "lineEdit_10"};
    const QStringList captions{"有效宽度", "有效高度", "行前沿", "行后沿", "场前沿",
                               "场后沿",   "帧率",     "行同步", "场同步", "时钟"};
    QStringList shownCaptions;
    // Gets one letter per row. The expected text means that width, height, frame rate and clock
    // cannot be edited, while porches and sync widths can.
    QString readOnly;
    for (int row = 0; row < UserSyncDlg::kRowCount; ++row) {
        QLineEdit *edit = lineEdit(*dlg, names[row]);
        QCOMPARE(dlg->field(UserSyncDlg::Row(row)), edit);
        readOnly += edit->isReadOnly() ? 'r' : 'w';
        QVERIFY(edit->text().isEmpty());
    }
    // The first label has no number in its name; the others run from label_2 to label_10.
    for (int i = 1; i <= 10; ++i)
        shownCaptions << dlg->findChild<QLabel *>(i == 1 ? QString("label") : QString("label_%1").arg(i))->text();
    QCOMPARE(shownCaptions, captions);
    QCOMPARE(readOnly, QStringLiteral("rrwwwwrwwr"));
    // isHidden() is true for a widget that was hidden explicitly, so it works here although the
    // dialog itself was never shown.
    QVERIFY(button(*dlg, "读取")->isHidden());
    QPushButton *set = button(*dlg, "设置");
    QCOMPARE(set->minimumSize(), QSize(120, 28));
    QCOMPARE(set->maximumSize(), QSize(200, 80));
    QVERIFY(!set->isEnabled());
    QCOMPARE(dlg->findChild<QLabel *>("label_11")->text(), QStringLiteral("请点击左侧节点进行设置"));
    QVERIFY(dlg->findChild<ReplyWaitLabel *>()->isHidden());

    // The rate comes from the caller and not from a node, so it appears before any cell was
    // clicked.
    dlg->setFrameRate(50);
    QCOMPARE(dlg->field(UserSyncDlg::FrameRate)->text(), QStringLiteral("50"));
    QSignalSpy changes(dlg.get(), &UserSyncDlg::signalDataChange);
    // The signal comes once even though no node has been chosen.
    dlg->onRead();
    QCOMPARE(changes.count(), 1);
}

void TstUserSyncDlg::clickAsksTheCellsNode_data()
{
    addForms();
}

void TstUserSyncDlg::clickAsksTheCellsNode()
{
    QFETCH(int, form);
    auto dlg = open(Form(form));
    QVERIFY(dlg);
    // Fills the fields with a value no report here would give, so the click can be seen to empty
    // them. The frame rate is left out because it must survive the click.
    for (int row = 0; row < UserSyncDlg::kRowCount; ++row) {
        if (row != UserSyncDlg::FrameRate)
            dlg->field(UserSyncDlg::Row(row))->setText("7");
    }

    // The silent node keeps the dialog in its waiting state, so that state can be examined.
    QVERIFY(clickNode(*dlg, QByteArray()));
    QCOMPARE(dlg->currentNode(), kNode);
    QCOMPARE(sentTo(kNode), QList<QByteArray>{kReadRequest});
    QCOMPARE(m_env.nodes->commands(), QStringList{kNode + " getvouersync"});
    QCOMPARE(fields(*dlg), (QStringList{"", "", "", "", "", "", "60", "", "", ""}));
    auto *status = dlg->findChild<ReplyWaitLabel *>();
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QStringLiteral("正在等待设备应答…"));
    QVERIFY(!button(*dlg, "设置")->isEnabled());

    // A shown report, then a cell without a node: emptied, and nothing to set.
    QVERIFY(sendFrom(kNode, report(kHd)));
    QCOMPARE(fields(*dlg), kHdFields);
    QVERIFY(status->isHidden());
    // The second cell has no node: its click must clear the current one and send nothing.
    clickCell(*dlg, 1);
    QVERIFY(dlg->currentNode().isEmpty());
    QCOMPARE(fields(*dlg), (QStringList{"", "", "", "", "", "", "60", "", "", ""}));
    QVERIFY(!button(*dlg, "设置")->isEnabled());
    // Called directly, since a click on the disabled button would not reach the slot. Even so, no
    // setvouersync may go out.
    dlg->onSetButonClick();
    QCOMPARE(m_env.nodes->commands(), QStringList{kNode + " getvouersync"});
    QVERIFY(status->isHidden());
    QCoreApplication::processEvents();
    QVERIFY(m_env.notifier->texts().isEmpty());
}

void TstUserSyncDlg::replies_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QStringList>("shown"); // empty: the small report stays
    QTest::addColumn<bool>("logged");

    // The missing member shows as 0, which lowers the clock to 60 x 2200 x 1084 = 143088000.
    QByteArray withoutVbb = kHd;
    withoutVbb.replace(R"("vbb":41,)", "");
    // The same valid data under another command, which must leave the fields as they are.
    QByteArray set = report(kHd);
    set.replace("getvouersync", "setvouersync");
    // 3840 + 176 + 384 = 4400 and 2160 + 8 + 82 = 2250, so at 120 fps the clock is 1188000000.
    QByteArray uhd = R"("hact":3840,"hfb":176,"hbb":384,"vact":2160,"vfb":8,"vbb":82,"hpw":88,"vpw":10)";
    for (Form f : {Form::Regular, Form::Irregular}) {
        const char *const name = f == Form::Regular ? "regular" : "irregular";
        const int fi = int(f);
        QTest::addRow("%s: report", name) << fi << 60 << kNode << report(kHd) << kHdFields << true;
        QTest::addRow("%s: without vbb", name)
            << fi << 60 << kNode << report(withoutVbb)
            << QStringList{"1920", "1080", "88", "192", "4", "0", "60", "44", "5", "143088000"} << true;
        QTest::addRow("%s: 120 fps, 4400 x 2250", name)
            << fi << 120 << kNode << report(uhd)
            << QStringList{"3840", "2160", "176", "384", "8", "82", "120", "88", "10", "1188000000"} << true;
        QTest::addRow("%s: code 1", name) << fi << 60 << kNode << report(kHd, "1") << QStringList() << true;
        QTest::addRow("%s: no data", name)
            << fi << 60 << kNode << QByteArray(R"({"cmd":"getvouersync","code":0})") << QStringList() << true;
        QTest::addRow("%s: answer to setvouersync", name) << fi << 60 << kNode << set << QStringList() << true;
        // A datagram that is dropped does not even reach the log, unlike those that are merely
        // ignored.
        QTest::addRow("%s: leading blank", name) << fi << 60 << kNode << " " + report(kHd) << QStringList() << false;
        // It is logged but not shown, because the sender is not the node that was clicked.
        QTest::addRow("%s: another node's report", name)
            << fi << 60 << kOtherNode << report(kHd) << QStringList() << true;
    }
}

void TstUserSyncDlg::replies()
{
    QFETCH(int, form);
    QFETCH(int, frameRate);
    QFETCH(QString, from);
    QFETCH(QByteArray, datagram);
    QFETCH(QStringList, shown);
    QFETCH(bool, logged);
    auto dlg = open(Form(form), frameRate);
    QVERIFY(dlg);
    // Rate and clock depend on the row's frame rate. At 60 the clock is 60 x 1610 x 745 =
    // 71967000, at 120 it is twice that.
    QStringList small = kSmallFields;
    small[UserSyncDlg::FrameRate] = QString::number(frameRate);
    small[UserSyncDlg::Clock] = QString::number(qint64(frameRate) * (1280 + 110 + 220) * (720 + 5 + 20));
    // Shows a first report, so that an ignored datagram has something it could wrongly replace.
    QVERIFY(clickNode(*dlg, report(kSmall)));
    QCOMPARE(fields(*dlg), small);

    QVERIFY(sendFrom(from, datagram));
    QCOMPARE(fields(*dlg), shown.isEmpty() ? small : shown);
    QCOMPARE(m_log->starting("onReturnData " + QString::fromUtf8(datagram)).size(), logged ? 1 : 0);
    // The unlogged datagram begins with a blank, so a log entry for it would have two blanks after
    // the name. This also catches an entry with shortened text.
    if (!logged)
        QCOMPARE(m_log->starting("onReturnData  ").size(), 0);
    QVERIFY(dlg->hasTiming());
    // Whatever came in, the dialog has asked the node once and sent nothing in return.
    QCOMPARE(sentTo(kNode), QList<QByteArray>{kReadRequest});
}

void TstUserSyncDlg::setWritesWhatIsShown_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("clock");
    // 60 x (1920 + 90 + 192) x (1080 + 4 + 41)
    QTest::newRow("regular: clock of what is sent") << int(Form::Regular) << "148635000";
    // This dialog leaves the clock at 60 x 2200 x 1125, although a front porch of 90 is sent.
    QTest::newRow("irregular: clock of the report") << int(Form::Irregular) << "148500000";
}

void TstUserSyncDlg::setWritesWhatIsShown()
{
    QFETCH(int, form);
    QFETCH(QString, clock);
    auto dlg = open(Form(form));
    QVERIFY(dlg);
    QVERIFY(clickNode(*dlg, report(kHd)));
    QVERIFY(button(*dlg, "设置")->isEnabled());
    // Changes one field of the report, so the request has to take its values from the fields: hfb
    // goes out as 90, not 88.
    dlg->field(UserSyncDlg::LineFront)->setText("90");
    QTest::mouseClick(button(*dlg, "设置"), Qt::LeftButton);
    QCOMPARE(dlg->field(UserSyncDlg::Clock)->text(), clock);
    // Exactly one read and one write, in that order. The write carries neither local nor the frame
    // rate and clock.
    QCOMPARE(sentTo(kNode),
             (QList<QByteArray>{kReadRequest, R"({"cmd":"setvouersync","hact":1920,"hbb":192,"hfb":90,"hpw":44,)"
                                              R"("vact":1080,"vbb":41,"vfb":4,"vpw":5})"}));
    QCoreApplication::processEvents();
    QVERIFY(m_env.notifier->texts().isEmpty());

    // The node's answer to the write changes nothing.
    QVERIFY(sendFrom(kNode, R"({"cmd":"setvouersync","code":0})"));
    QCOMPARE(dlg->field(UserSyncDlg::LineFront)->text(), QStringLiteral("90"));
}

void TstUserSyncDlg::setRefused_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QByteArray>("answer"); // empty: the node does not answer
    QTest::addColumn<int>("row");           // the field typed into; -1: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notice");    // empty: none

    for (Form f : {Form::Regular, Form::Irregular}) {
        const char *const name = f == Form::Regular ? "regular" : "irregular";
        const int fi = int(f);
        // Without a report the call does nothing and says nothing, whatever has been typed.
        QTest::addRow("%s: no report yet", name) << fi << QByteArray() << int(UserSyncDlg::LineFront) << "90" << "";
        QTest::addRow("%s: porch not a number", name) << fi << report(kHd) << int(UserSyncDlg::LineFront) << "abc"
                                                       << "行前沿必须是0到1280000000之间的整数!";
        QTest::addRow("%s: porch negative", name) << fi << report(kHd) << int(UserSyncDlg::FieldBack) << "-1"
                                                   << "场后沿必须是0到1280000000之间的整数!";
        QTest::addRow("%s: sync width emptied", name) << fi << report(kHd) << int(UserSyncDlg::FieldSync) << ""
                                                       << "场同步必须是0到1280000000之间的整数!";
        QTest::addRow("%s: sync width with a fraction", name)
            << fi << report(kHd) << int(UserSyncDlg::LineSync) << "4.5" << "行同步必须是0到1280000000之间的整数!";
        // This is 2 to the power of 32. Cut to 32 bits it would be 0 and pass as a valid porch, so
        // the text must be checked before it is narrowed.
        QTest::addRow("%s: porch past 32 bits", name) << fi << report(kHd) << int(UserSyncDlg::LineBack)
                                                       << "4294967296" << "行后沿必须是0到1280000000之间的整数!";
        // The missing width reads as 0, and the lower limit for width and height is 1, not 0 as
        // for the others. Both fields are read-only, so a bad value can come in only through a
        // report.
        QByteArray noWidth = kHd;
        noWidth.replace(R"("hact":1920,)", "");
        QTest::addRow("%s: report without a width", name)
            << fi << report(noWidth) << -1 << "" << "有效宽度必须是1到1280000000之间的整数!";
        QByteArray noHeight = kHd;
        noHeight.replace(R"("vact":1080,)", R"("vact":0,)");
        QTest::addRow("%s: report with height 0", name)
            << fi << report(noHeight) << -1 << "" << "有效高度必须是1到1280000000之间的整数!";
    }
}

void TstUserSyncDlg::setRefused()
{
    QFETCH(int, form);
    QFETCH(QByteArray, answer);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, notice);
    auto dlg = open(Form(form));
    QVERIFY(dlg);
    QVERIFY(clickNode(*dlg, answer));
    if (answer.isEmpty()) {
        // The same report, but from another node: still nothing to set.
        QVERIFY(sendFrom(kOtherNode, report(kHd)));
        QVERIFY(!button(*dlg, "设置")->isEnabled());
    }
    // A row of -1 leaves the report as it came.
    if (row >= 0)
        dlg->field(UserSyncDlg::Row(row))->setText(typed);
    // Kept to show that a refused write does not recalculate the clock.
    const QString clock = dlg->field(UserSyncDlg::Clock)->text();
    // Called directly, because in the rows without a report the button is disabled and would
    // swallow a click.
    dlg->onSetButonClick();
    // Notices are shown from the event loop.
    if (notice.isEmpty())
        QCoreApplication::processEvents();
    QTRY_COMPARE(m_env.notifier->texts(), notice.isEmpty() ? QStringList() : QStringList{notice});
    // The read request from the click must remain the only datagram; a refused value may not reach
    // the node.
    QCOMPARE(sentTo(kNode), QList<QByteArray>{kReadRequest});
    QCOMPARE(m_env.nodes->commands(), QStringList{kNode + " getvouersync"});
    QCOMPARE(dlg->field(UserSyncDlg::Clock)->text(), clock);
}

void TstUserSyncDlg::silentNodeIsTold()
{
    auto dlg = open(Form::Regular);
    QVERIFY(dlg);
    QVERIFY(clickNode(*dlg, QByteArray()));
    auto *status = dlg->findChild<ReplyWaitLabel *>();
    QCOMPARE(status->text(), QStringLiteral("正在等待设备应答…"));
    // The text changes from waiting for the device to saying that it did not answer. The wait is
    // given 8 seconds because the usual limit of these macros is 5.
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("设备未应答，所示内容并非读自设备"), 8000);
    QCOMPARE(fields(*dlg), (QStringList{"", "", "", "", "", "", "60", "", "", ""}));
    // A late report still counts.
    QVERIFY(sendFrom(kNode, report(kHd)));
    QCOMPARE(fields(*dlg), kHdFields);
    // The late report also takes away the message about the missing answer and makes setting
    // possible.
    QVERIFY(status->isHidden());
    QVERIFY(button(*dlg, "设置")->isEnabled());
}

QTEST_MAIN(TstUserSyncDlg)
#include "tst_usersyncdlg.moc"
