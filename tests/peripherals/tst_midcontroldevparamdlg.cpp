/*
 * Runs the settings dialog of the control box against a fake JSON device that speaks datagrams and
 * records what it receives. Opening the dialog sends eleven queries. Canned replies fill the
 * sections, edits go into the records, and each apply button turns the selected record into set
 * commands. The tests read the result on both sides, from the widgets and from the recorded texts.
 * As datagrams give no sign of arrival, a marker sent last shows that everything before it has
 * been handled.
 */
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/replywaitcontroller.h"
#include "app/replywaitlabel.h"
#include "db/uidata.h"
#include "peripherals/midcontrolcodec.h"
#include "peripherals/midcontroldevparamdlg.h"
#include "peripherals/midcontrolirdlg.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

namespace {
const quint16 kBoxPort = 16500;
const QString kBoxIp = QStringLiteral("127.0.0.2");

// Id 0 is listed twice on purpose, and the values of the third element are the ones that must be
// shown. Id 1 differs in every setting, so switching ports is visible in the form.
const QByteArray kRs232Info = R"({"cmd":"get_ct_rs232_info","uarts":[
    {"id":0,"baudrate":9600,"datawidth":8,"stopbit":1,"parity":0},
    {"id":1,"baudrate":19200,"datawidth":7,"stopbit":2,"parity":1},
    {"id":0,"baudrate":115200,"datawidth":8,"stopbit":2,"parity":2}]})";
const QByteArray kRs232Local = R"({"cmd":"get_ct_rs232_local","RS232":[{"id":0,"ip":"","port":9001},{"id":1,"ip":"","port":9002}]})";
const QByteArray kRs232Remote =
    R"({"cmd":"get_ct_rs232_remote","RS232":[{"id":0,"ip":"192.168.1.50","port":8000},{"id":1,"ip":"192.168.1.51","port":8001}]})";
const QByteArray kIoInfo = R"({"cmd":"get_ct_io_info","ios":[{"id":0,"mode":0,"dir":1,"val":1},{"id":1,"mode":0,"dir":0,"val":0}]})";
const QByteArray kRelayInfo = R"({"cmd":"get_ct_relay_info","relays":[{"id":0,"status":0},{"id":1,"status":1}]})";
// The ids skip 1, which keeps apart the place in the list and the id: the second entry is id 2 and
// is labelled IR_OUT_3.
const QByteArray kIrLocal = R"({"cmd":"get_ct_ir_local","IR":[{"id":0,"ip":"","port":7001},{"id":2,"ip":"","port":7003}]})";
const QByteArray kIrRemote = R"({"cmd":"get_ct_ir_remote","IR":[{"id":0,"ip":"10.0.0.9","port":6000}]})";
const QByteArray kVersion = R"({"cmd":"get_ct_version","hardversion":"H1.0","softversion":"S2.3"})";
} // namespace

class TstMidControlDevParamDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithTheElevenQueries();
    void emptyIpSendsNothing();
    void repliesFillTheForm();
    void applyRs232SendsBothCommands();
    void applyBeforeAnyReplyOrAfterRefreshSendsNothing();
    void badTargetsAreRefused_data();
    void badTargetsAreRefused();
    void ioAndRelay();
    void infraredManagementOpensTheIrDialog();
    void repliesThatChangeNothing();
    void silentBoxIsToldNotShownAsRead();
    void unansweredSectionsAreNamed();

private:
    // Searches below m_dlg, so a test has to create the dialog before its first call.
    template <typename T>
    T *child(const char *name) const
    {
        T *w = m_dlg->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }
    bool openWithReplies(bool replies = true);
    // Sends one more query and waits for it, so that everything sent before
    // it has reached the box.
    bool sync();
    QStringList setCommandsSent() const;
    QStringList itemTexts(const char *combo) const;

    // Members are destroyed in reverse order, so the dialog goes first here too, as in cleanup.
    std::unique_ptr<FakeJsonDevice> m_box;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<MidControlDevParamDlg> m_dlg;
};

void TstMidControlDevParamDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstMidControlDevParamDlg::init()
{
    UIData::getInstance()->m_vlanMode = 0;
    m_box = std::make_unique<FakeJsonDevice>(QHostAddress(kBoxIp), kBoxPort);
    QVERIFY(m_box->start());
    m_notifier = std::make_unique<RecordingNotifier>();
    // Installed before any dialog exists, so a message is recorded and does not wait for a user.
    m_notifier->install();
}

void TstMidControlDevParamDlg::cleanup()
{
    // The dialog goes first because it talks to the other two: while it lives it may still send to
    // the box or raise a message.
    m_dlg.reset();
    m_notifier.reset();
    m_box.reset();
}

// Opens the dialog and returns false when the queries or the final reply do not arrive within five
// seconds. With false as argument the box stays silent, which leaves the form without any data
// from it.
bool TstMidControlDevParamDlg::openWithReplies(bool replies)
{
    if (replies) {
        // Set before the dialog is built, since opening it is what sends the queries. The RS485
        // queries are left without a reply, which unansweredSectionsAreNamed relies on.
        m_box->setReplies({{"get_ct_version", kVersion},
                           {"get_ct_rs232_info", kRs232Info},
                           {"get_ct_rs232_local", kRs232Local},
                           {"get_ct_rs232_remote", kRs232Remote},
                           {"get_ct_io_info", kIoInfo},
                           {"get_ct_relay_info", kRelayInfo},
                           {"get_ct_ir_local", kIrLocal},
                           {"get_ct_ir_remote", kIrRemote}});
    }
    m_dlg = std::make_unique<MidControlDevParamDlg>(kBoxIp);
    if (!QTest::qWaitFor([&] { return m_box->count() == 11; }, 5000))
        return false;
    // The last reply shown means all of them were handled.
    return !replies || QTest::qWaitFor([&] { return child<QComboBox>("ir_in_select")->count() == 1; }, 5000);
}

bool TstMidControlDevParamDlg::sync()
{
    // A query the tests send nowhere else: the box reads datagrams in order.
    m_dlg->controller()->sendMessage(R"({"cmd":"sync"})");
    // The wait looks at the last command only. When syncing twice in a test, clear the box or let
    // other commands arrive in between, or the earlier marker ends the wait at once.
    return QTest::qWaitFor([&] { return !m_box->commands().isEmpty() && m_box->commands().last() == "sync"; }, 5000);
}

QStringList TstMidControlDevParamDlg::setCommandsSent() const
{
    QStringList out;
    for (const QByteArray &t : m_box->texts()) {
        // The opening quote ties the match to the start of a JSON string. Queries and the sync
        // marker are dropped, and the order of arrival is kept.
        if (t.contains("\"set_ct_"))
            out << QString::fromUtf8(t);
    }
    return out;
}

QStringList TstMidControlDevParamDlg::itemTexts(const char *combo) const
{
    QStringList out;
    const QComboBox *box = child<QComboBox>(combo);
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void TstMidControlDevParamDlg::opensWithTheElevenQueries()
{
    QVERIFY(openWithReplies(false));
    QCOMPARE(m_box->commands(), MidControlCodec::queryNames());
    QCOMPARE(m_box->texts().first(), QByteArray(R"({"cmd":"get_ct_version"})"));
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("中控设置"));
    QCOMPARE(child<QLineEdit>("irLearnLocalPort")->text(), QStringLiteral("20002"));
    // isHidden reports an explicit hide, so it works for a dialog that was never shown, where
    // isVisible would be false for every child.
    QVERIFY(child<QPushButton>("refleshBtn_3")->isHidden());
    // The RS485 side offers no rate below 9600.
    QCOMPARE(itemTexts("baudrate_2"), (QStringList{"9600", "19200", "38400", "57600", "115200"}));
    QCOMPARE(itemTexts("baudrate").first(), QStringLiteral("300"));
}

void TstMidControlDevParamDlg::emptyIpSendsNothing()
{
    MidControlDevParamDlg empty(QString{});
    // "红外管理" without a box does not open the infrared dialog (it would
    // block here in its modal loop).
    empty.onMoreSetting();
    empty.onApply232();
    QVERIFY(openWithReplies(false));
    // The eleven are the opening queries of the second dialog, which does have an address.
    QCOMPARE(m_box->count(), 11);
}

void TstMidControlDevParamDlg::repliesFillTheForm()
{
    QVERIFY(openWithReplies());
    QCOMPARE(child<QLineEdit>("hardVersionLineEdit")->text(), QStringLiteral("H1.0"));
    QCOMPARE(child<QLineEdit>("softwareVersionlineEdit")->text(), QStringLiteral("S2.3"));
    // Id 0 came twice: one entry, the later values.
    QCOMPARE(itemTexts("uart_id"), (QStringList{"RS232_1", "RS232_2"}));
    // The first port is selected as soon as the list is filled, so its values are visible without
    // any choice by the user.
    QCOMPARE(m_dlg->selectedRs232Id(), 0);
    QCOMPARE(child<QComboBox>("baudrate")->currentText(), QStringLiteral("115200"));
    QCOMPARE(child<QComboBox>("stopbit")->currentText(), QStringLiteral("2"));
    QCOMPARE(child<QComboBox>("parity")->currentText(), QStringLiteral("Even"));
    QCOMPARE(child<QLineEdit>("rs232LocalUdpPort")->text(), QStringLiteral("9001"));
    // Serial settings, local port and target come in three separate replies and are joined by id,
    // which is why one selection fills all these fields.
    QCOMPARE(child<QLineEdit>("RS232TargetIP")->text(), QStringLiteral("192.168.1.50"));
    QCOMPARE(child<QLineEdit>("RS232TargetPort")->text(), QStringLiteral("8000"));
    QCOMPARE(itemTexts("ir_out_select"), (QStringList{"IR_OUT_1", "IR_OUT_3"}));
    QCOMPARE(child<QLineEdit>("irOutLocalUdpPort")->text(), QStringLiteral("7001"));
    QCOMPARE(m_dlg->selectedIrInId(), 0);
    QCOMPARE(child<QLineEdit>("IRInTargetIP")->text(), QStringLiteral("10.0.0.9"));

    // Choosing the second port shows its values.
    child<QComboBox>("uart_id")->setCurrentIndex(1);
    QCOMPARE(m_dlg->selectedRs232Id(), 1);
    QCOMPARE(child<QComboBox>("baudrate")->currentText(), QStringLiteral("19200"));
    QCOMPARE(child<QComboBox>("parity")->currentText(), QStringLiteral("Odd"));
    QCOMPARE(child<QLineEdit>("RS232TargetIP")->text(), QStringLiteral("192.168.1.51"));
    QCOMPARE(child<QLineEdit>("rs232LocalUdpPort")->text(), QStringLiteral("9002"));

    // A refresh asks again and selects the same port when the box still has it.
    m_box->clear();
    QTest::mouseClick(child<QPushButton>("refleshBtn"), Qt::LeftButton);
    QTRY_COMPARE(m_box->commands(), (QStringList{"get_ct_rs232_info", "get_ct_rs232_local", "get_ct_rs232_remote"}));
    QTRY_COMPARE(child<QComboBox>("uart_id")->count(), 2);
    // Refilling the list would by itself select the first entry. The id selected before has to be
    // found again.
    QCOMPARE(m_dlg->selectedRs232Id(), 1);
    QCOMPARE(child<QComboBox>("uart_id")->currentText(), QStringLiteral("RS232_2"));
}

void TstMidControlDevParamDlg::applyRs232SendsBothCommands()
{
    QVERIFY(openWithReplies());
    // A rate the selector has, chosen by the operator, goes into the record.
    child<QComboBox>("baudrate")->setCurrentText(QStringLiteral("38400"));
    child<QLineEdit>("RS232TargetIP")->setText(QStringLiteral("192.168.1.77"));
    // Setting text from code does not emit editingFinished, so the signal is raised by hand, as
    // leaving the field would do. It is what the tests use to have a typed target taken over.
    QMetaObject::invokeMethod(child<QLineEdit>("RS232TargetIP"), "editingFinished");
    child<QLineEdit>("RS232TargetPort")->setText(QStringLiteral("8123"));
    QMetaObject::invokeMethod(child<QLineEdit>("RS232TargetPort"), "editingFinished");
    m_box->clear();
    QTest::mouseClick(child<QPushButton>("pushButton"), Qt::LeftButton);
    QVERIFY(sync());
    // Two datagrams are expected, the serial settings first and then the target. Data width,
    // parity and stop bits come from the reply for id 0, and only the rate was changed. The local
    // port is not part of either command.
    QCOMPARE(setCommandsSent(),
             (QStringList{R"({"baudrate":38400,"cmd":"set_ct_rs232_info","datawidth":8,"id":0,"parity":2,"stopbit":2})",
                          R"({"cmd":"set_ct_rs232_remote","id":0,"ip":"192.168.1.77","port":8123})"}));
}

void TstMidControlDevParamDlg::applyBeforeAnyReplyOrAfterRefreshSendsNothing()
{
    QVERIFY(openWithReplies(false));
    // These are the five apply buttons. With no reply there is no record to send, so each click
    // has to end quietly.
    for (const char *apply : {"pushButton", "pushButton_6", "pushButton_5", "pushButton_4", "pushButton_2"})
        QTest::mouseClick(child<QPushButton>(apply), Qt::LeftButton);
    QVERIFY(sync());
    QCOMPARE(setCommandsSent(), QStringList());

    // With a port selected earlier, a refresh empties its lists: until the
    // box answers again there is nothing to send, not even a bare "cmd".
    m_box->setReplies({{"get_ct_rs232_info", kRs232Info}, {"get_ct_io_info", kIoInfo}});
    m_dlg->onReflesh();
    // Waits until both lists are filled again, so the second half begins with a real selection
    // that a refresh can take away.
    QTRY_COMPARE(m_dlg->selectedRs232Id(), 0);
    QTRY_COMPARE(m_dlg->selectedIoId(), 0);
    // Silences the box before the refresh. The lists then stay empty, and the clicks below fall
    // into the gap between asking and being answered.
    m_box->setReplies({});
    m_dlg->onReflesh232();
    m_dlg->onRefleshIO();
    QTest::mouseClick(child<QPushButton>("pushButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("pushButton_2"), Qt::LeftButton);
    QVERIFY(sync());
    QCOMPARE(setCommandsSent(), QStringList());
}

void TstMidControlDevParamDlg::badTargetsAreRefused_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("ip abc") << "abc" << "8000" << "转发目标IP不合法!";
    // The number is too large for a 16-bit port and must be caught before it is stored in one.
    QTest::newRow("port 70000") << "192.168.1.9" << "70000" << "转发目标端口不合法!";
}

void TstMidControlDevParamDlg::badTargetsAreRefused()
{
    QFETCH(QString, ip);
    QFETCH(QString, port);
    QFETCH(QString, message);
    QVERIFY(openWithReplies());
    // Both sections get the same bad value, because the serial and the infrared input side each
    // have their own target to check.
    for (const char *section : {"RS232", "IRIn"}) {
        const QByteArray base(section);
        // The object name is put together from the section, for example RS232 and TargetIP. The
        // temporary bytes live until the call has returned, which is long enough for the search.
        QLineEdit *ipEdit = child<QLineEdit>(base + "TargetIP");
        QLineEdit *portEdit = child<QLineEdit>(base + "TargetPort");
        ipEdit->setText(ip);
        QMetaObject::invokeMethod(ipEdit, "editingFinished");
        portEdit->setText(port);
        QMetaObject::invokeMethod(portEdit, "editingFinished");
    }
    m_box->clear();
    QTest::mouseClick(child<QPushButton>("pushButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("pushButton_5"), Qt::LeftButton);
    QVERIFY(sync());
    // The whole apply is dropped, the serial settings included, so a bad target does not lead to
    // half of the commands being sent.
    QCOMPARE(setCommandsSent(), QStringList());
    // One message for each of the two buttons, with the same wording for both sections.
    QTRY_COMPARE(m_notifier->texts(), (QStringList{message, message}));
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
}

void TstMidControlDevParamDlg::ioAndRelay()
{
    QVERIFY(openWithReplies());
    // Pin 0 is an input: its levels cannot be chosen.
    QCOMPARE(itemTexts("ioselect"), (QStringList{"IO_1", "IO_2"}));
    // In the reply pin 0 has dir 1 and val 1, shown as input and high. Pin 1 has dir 0 and val 0,
    // which is output and low.
    QVERIFY(child<QRadioButton>("inputSel")->isChecked());
    QVERIFY(child<QRadioButton>("highSel")->isChecked());
    QVERIFY(!child<QRadioButton>("highSel")->isEnabled());
    QVERIFY(!child<QRadioButton>("lowSel")->isEnabled());
    child<QComboBox>("ioselect")->setCurrentIndex(1);
    QVERIFY(child<QRadioButton>("outputSel")->isChecked());
    QVERIFY(child<QRadioButton>("lowSel")->isChecked());
    QVERIFY(child<QRadioButton>("highSel")->isEnabled());
    // A click writes the level into the selected record straight away, and the apply button sends
    // that record later.
    child<QRadioButton>("highSel")->click();

    QCOMPARE(itemTexts("relay_select"), (QStringList{"Relay_1", "Relay_2"}));
    QVERIFY(child<QRadioButton>("radioButton")->isChecked());
    child<QRadioButton>("radioButton_2")->click(); // "闭合"

    m_box->clear();
    QTest::mouseClick(child<QPushButton>("pushButton_2"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("pushButton_4"), Qt::LeftButton);
    QVERIFY(sync());
    // Each command carries the id of the selected entry: the pin at index 1 has id 1, and the
    // relay still is the first one with id 0. A closed relay is sent as status 1.
    QCOMPARE(setCommandsSent(), (QStringList{R"({"cmd":"set_ct_io_info","dir":0,"id":1,"val":1})",
                                             R"({"cmd":"set_ct_relay_info","id":0,"status":1})"}));

    // "输入" disables the levels and goes into the record.
    child<QRadioButton>("inputSel")->click();
    QVERIFY(!child<QRadioButton>("highSel")->isEnabled());
    m_box->clear();
    QTest::mouseClick(child<QPushButton>("pushButton_2"), Qt::LeftButton);
    QVERIFY(sync());
    // The level chosen earlier stays in the record: val is still 1 although the pin is now an
    // input and its level buttons are disabled.
    QCOMPARE(setCommandsSent(), QStringList{R"({"cmd":"set_ct_io_info","dir":1,"id":1,"val":1})"});
}

void TstMidControlDevParamDlg::infraredManagementOpensTheIrDialog()
{
    QVERIFY(openWithReplies());
    QStringList ips;
    QVector<int> ids;
    QString title;
    // Queued before the click because the click does not return while the modal dialog is open.
    // The lambda runs inside that modal loop, copies what is needed and closes the dialog.
    // Capturing by reference works since the locals outlive the click.
    QTimer::singleShot(0, [&] {
        auto *ir = qobject_cast<MidControlIRDlg *>(QApplication::activeModalWidget());
        // If another window or none is active, the lists stay empty and the comparisons below
        // fail.
        if (!ir)
            return;
        ips = ir->deviceList();
        ids = ir->irPortList();
        title = ir->windowTitle();
        ir->reject();
    });
    QTest::mouseClick(child<QPushButton>("irBtn"), Qt::LeftButton);
    QCOMPARE(ips, QStringList{kBoxIp});
    // The ports handed over are ids from the reply, not positions, so 2 follows 0.
    QCOMPARE(ids, (QVector<int>{0, 2}));
    QCOMPARE(title, QStringLiteral("IR设置"));
}

void TstMidControlDevParamDlg::repliesThatChangeNothing()
{
    QVERIFY(openWithReplies(false));
    LogCapture log;
    // The dialog is reached at the address and port its queries came from, so the box must have
    // received at least one of them before this line.
    const QHostAddress to = m_box->lastSender();
    const quint16 port = m_box->lastSenderPort();
    // A reply to a set command is only written to the log. It must not be read as relay data.
    QVERIFY(m_box->sendTo(R"({"cmd":"set_ct_relay_info","code":0})", to, port));
    // Same port but another address. Its relay list is well formed, so the empty relay selector
    // shows that the sender is compared with the box.
    FakeJsonDevice other(QHostAddress(QStringLiteral("127.0.0.3")), kBoxPort);
    QVERIFY(other.start());
    QVERIFY(other.sendTo(kRelayInfo, to, port));
    // Parsed up to the zero byte: the relays after it are not part of the reply.
    QVERIFY(m_box->sendTo(QByteArray(R"({"cmd":"get_ct_io_info","ios":[]})") + '\0' + "garbage", to, port));
    // Sent last as a marker: once the version is on the form, the replies sent before it have been
    // dealt with and the empty lists mean something.
    QVERIFY(m_box->sendTo(kVersion, to, port));
    QTRY_COMPARE(child<QLineEdit>("hardVersionLineEdit")->text(), QStringLiteral("H1.0"));
    QCOMPARE(child<QComboBox>("relay_select")->count(), 0);
    QCOMPARE(m_dlg->selectedRelayId(), -1);
    QCOMPARE(m_dlg->controller()->ios().size(), 0);
    QStringList debug;
    for (const QString &l : log.lines()) {
        if (l.contains(QStringLiteral("set_ct_relay_info")))
            debug << l;
    }
    // Exactly one line, so the reply is neither passed over in silence nor logged twice.
    QCOMPARE(debug.size(), 1);
}

void TstMidControlDevParamDlg::silentBoxIsToldNotShownAsRead()
{
    // Opened directly and with no replies set, so the label can be looked at before the queries
    // have even arrived.
    m_dlg = std::make_unique<MidControlDevParamDlg>(kBoxIp);
    auto *label = child<ReplyWaitLabel>("waitLabel");
    QCOMPARE(m_dlg->controller()->replyWait()->timeout(), 3000);
    QVERIFY(!label->isHidden());
    QCOMPARE(label->text(), QStringLiteral("正在等待设备应答…"));
    QTRY_COMPARE(m_box->count(), 11);
    // Polls for longer than the default five seconds, to leave ample room after the 3000 ms reply
    // timeout.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("设备未应答，所示内容并非读自设备"), 8000);
    QVERIFY(!label->isHidden());
    // The operator is told through the label alone, without a message box to dismiss.
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstMidControlDevParamDlg::unansweredSectionsAreNamed()
{
    // The box answers everything but the RS485 queries.
    QVERIFY(openWithReplies());
    auto *label = child<ReplyWaitLabel>("waitLabel");
    // Shortens the wait from 3000 ms so that the missing section is reported soon.
    m_dlg->controller()->replyWait()->setTimeout(300);
    // Only the section without an answer is named. The others were answered and count as read from
    // the device.
    QTRY_COMPARE(label->text(), QStringLiteral("设备未应答，以下部分并非读自设备：485"));
    // Refreshing the section asks again; once it is answered nothing is left to tell.
    m_box->setReplies({{"get_ct_rs485_info", R"({"cmd":"get_ct_rs485_info","uarts":[{"id":0,"baudrate":9600,"datawidth":8,"stopbit":1,"parity":0}]})"},
                       {"get_ct_rs485_local", R"({"cmd":"get_ct_rs485_local","RS485":[{"id":0,"ip":"","port":9101}]})"},
                       {"get_ct_rs485_remote", R"({"cmd":"get_ct_rs485_remote","RS485":[{"id":0,"ip":"10.0.0.1","port":8100}]})"}});
    QTest::mouseClick(child<QPushButton>("refleshBtn_6"), Qt::LeftButton);
    // Compared without polling: the click itself has to bring back the waiting text, before any
    // reply can be processed.
    QCOMPARE(label->text(), QStringLiteral("正在等待设备应答…"));
    // Hiding the label takes all three replies of the section, as each query is waited for.
    QTRY_VERIFY(label->isHidden());
    QCOMPARE(child<QLineEdit>("rs485LocalUdpPort")->text(), QStringLiteral("9101"));
}

QTEST_MAIN(TstMidControlDevParamDlg)
#include "tst_midcontroldevparamdlg.moc"
