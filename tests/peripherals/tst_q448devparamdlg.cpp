/*
 * Runs the serial and forwarding-address dialog against a harness with a fake device, checking
 * what it shows, what Apply sends and which replies it accepts. A fresh harness and notice
 * recorder are built for every test row; each test then opens the dialog, works its widgets or
 * feeds it a JSON reply, and compares texts, commands or notices. Reply rows compare a snapshot of
 * the form with one taken beforehand, so an unexpected change in another listed widget fails too.
 * Replies are handled asynchronously, so a sync or a retrying check must come before the form is
 * read.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSignalBlocker>

#include <memory>

#include "app/replywaitcontroller.h"
#include "app/replywaitlabel.h"
#include "db/uidata.h"
#include "peripherals/peripheralcommandcodec.h"
#include "peripherals/q448devparamdlg.h"
#include "tests/peripherals/modeldialogharness.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

namespace Pc = PeripheralCommandCodec;

namespace {
// Object names of the lists that shown reads. A name added here is checked by every replies row:
// its text must stay put unless the row names it.
const char *const kSelectors[] = {"uart_id", "baudrate", "dataCount", "stopbit", "parity"};
// The sync field (the IR learning port) is left out: every check fills it.
const char *const kFields[] = {"IRTargetIP", "IRTargetPort", "RS232TargetIP", "RS232TargetPort",
                               "RS232LocalUdpPort", "IRLocalUdpPort"};

QString uartText(const UartInfo &u)
{
    // Each arg call fills the lowest marker left, so the calls must stay in marker order. Parity
    // is written as its number: a record of 9600, 7 data bits, 2 stop bits and odd parity reads "0
    // 9600 7 2 1".
    return QStringLiteral("%1 %2 %3 %4 %5").arg(u.id).arg(u.baudrate).arg(u.datawidth).arg(u.stopbit).arg(u.parity);
}
} // namespace

class TstQ448DevParamDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formAndQueries();
    void applySendsSerialAndTargets();
    void replies_data();
    void replies();
    void badTargetsAreRefused_data();
    void badTargetsAreRefused();
    void waitsForTheDevice();

private:
    template <typename T>
    T *child(const char *name) const { return m_h->child<T>(name); }
    bool open(int variant = 0) { return m_h->open(55, variant); }
    bool reply(const QByteArray &json) { return m_h->reply(json); }
    bool sync() { return m_h->sync(); }
    QList<QByteArray> applyAndCollect() { return m_h->applyAndCollect(); }
    // Every selector's and field's text, by object name.
    QMap<QString, QString> shown() const;

    std::unique_ptr<ModelDialogHarness<Q448DevParamDlg>> m_h;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstQ448DevParamDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstQ448DevParamDlg::init()
{
    // The singleton outlives each test, so its mode is set again for every row.
    UIData::getInstance()->m_vlanMode = 0;
    m_h = std::make_unique<ModelDialogHarness<Q448DevParamDlg>>();
    m_h->queries = Pc::reducedQueryTexts();
    // Must agree with syncField: local port type 3 is the one shown in IRLocalTcpPort. That is why
    // the getlocal row with types 0 to 4 lists no change for port 20002.
    m_h->syncType = 3;
    m_h->syncField = "IRLocalTcpPort";
    // A failure returns before the notifier exists; QtTest then skips the test body, so no test
    // meets a null m_notifier.
    QVERIFY(m_h->start());
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
}

void TstQ448DevParamDlg::cleanup()
{
    // The dialog goes first, while the recording notifier still exists.
    m_h.reset();
    m_notifier.reset();
}

// Reads the live widgets, so calls before and after a reply give comparable snapshots. Map
// equality covers names as well as texts.
QMap<QString, QString> TstQ448DevParamDlg::shown() const
{
    QMap<QString, QString> out;
    for (const char *name : kSelectors)
        out.insert(QString::fromLatin1(name), child<QComboBox>(name)->currentText());
    for (const char *name : kFields)
        out.insert(QString::fromLatin1(name), child<QLineEdit>(name)->text());
    return out;
}

void TstQ448DevParamDlg::formAndQueries()
{
    // The variant flag is kept and changes nothing.
    QVERIFY(open(1));
    Q448DevParamDlg *dlg = m_h->dialog.get();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("外设控制设置"));
    QCOMPARE(dlg->size(), QSize(1113, 794));
    QCOMPARE(dlg->modelCode(), 55);
    QCOMPARE(dlg->variantFlag(), 1);
    // Collects a list's entries in order. Order matters because other tests choose by index, such
    // as baud index 0 for 300.
    auto items = [&](const char *name) {
        QStringList out;
        auto *box = child<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    QCOMPARE(items("uart_id"), QStringList{"RS232"});
    QCOMPARE(items("baudrate"),
             (QStringList{"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    QCOMPARE(items("dataCount"), (QStringList{"5", "6", "7", "8"}));
    QCOMPARE(items("stopbit"), (QStringList{"1", "2"}));
    // The position is also the number sent: index 2, Even, goes out as "parity":2.
    QCOMPARE(items("parity"), (QStringList{"None", "Odd", "Even"}));
    // From the start the lists show the record Apply sends.
    QCOMPARE(shown().value("baudrate") + shown().value("dataCount") + shown().value("stopbit")
                 + shown().value("parity"),
             QStringLiteral("11520081None"));
    // Local ports are filled from getlocal and are in neither command expected from Apply, so they
    // can't be edited. QVERIFY2 gets the name to show which turn of the loop failed.
    for (const char *name : {"RS232LocalUdpPort", "IRLocalUdpPort", "IRLocalTcpPort"})
        QVERIFY2(child<QLineEdit>(name)->isReadOnly(), name);
    for (const char *name : {"IRTargetIP", "IRTargetPort", "RS232TargetIP", "RS232TargetPort"})
        QVERIFY2(!child<QLineEdit>(name)->isReadOnly(), name);
    QCOMPARE(child<QGroupBox>("groupBox_3")->title(), QStringLiteral("转发地址设置"));
    // No IO, relay, RS485, receive choice or USB part.
    for (const char *name : {"RS485TargetIP", "IORelayPort", "IOIR00Widget", "Relay00Widget", "usbHostRadioButton"})
        QVERIFY2(!dlg->findChild<QWidget *>(QString::fromLatin1(name)), name);

    // Drops what was recorded while opening, so the comparison below sees just the queries caused
    // by the button.
    m_h->device.clear();
    QTest::mouseClick(child<QPushButton>("refleshBtn"), Qt::LeftButton);
    QTRY_COMPARE(m_h->device.texts(), Pc::reducedQueryTexts());
    QTest::mouseClick(child<QPushButton>("closeBtn"), Qt::LeftButton);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
}

void TstQ448DevParamDlg::applySendsSerialAndTargets()
{
    QVERIFY(open());
    child<QLineEdit>("RS232TargetIP")->setText(QStringLiteral("127.0.0.9"));
    child<QLineEdit>("IRTargetIP")->setText(QStringLiteral("127.0.0.8"));
    child<QLineEdit>("IRTargetPort")->setText(QStringLiteral("20"));
    // Order counts, setuart before setremote, and so does every byte. The RS232 port was not typed
    // and is expected as 0; type 0 carries the RS232 target and type 2 the IR one.
    QCOMPARE(applyAndCollect(),
             (QList<QByteArray>{
                 R"({"cmd":"setuart","uarts":[{"baudrate":115200,"datawidth":8,"id":0,"parity":0,"stopbit":1}]})",
                 R"({"cmd":"setremote","remote":[{"port":0,"remoteip":"127.0.0.9","type":0},{"port":20,"remoteip":"127.0.0.8","type":2}]})"}));

    // A choice in a list goes into the record and out with the next Apply.
    child<QComboBox>("baudrate")->setCurrentText(QStringLiteral("9600"));
    child<QComboBox>("parity")->setCurrentIndex(2);
    // Baud goes out as the chosen text's number, parity as the index. Data and stop bits keep
    // their starting 8 and 1.
    QCOMPARE(applyAndCollect().first(),
             QByteArray(R"({"cmd":"setuart","uarts":[{"baudrate":9600,"datawidth":8,"id":0,"parity":2,"stopbit":1}]})"));
    QVERIFY(m_notifier->boxes.isEmpty());
}

// The changed column lists only differences from the form just before the reply, so an empty list
// means the reply must alter nothing shown.
void TstQ448DevParamDlg::replies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("fromStranger");
    QTest::addColumn<QStringList>("changed"); // "field=text"
    QTest::addColumn<QString>("record");      // record 0 afterwards
    QTest::addColumn<bool>("disturbed");      // the baud list shows 300 against its record

    const QString fresh = QStringLiteral("0 115200 8 1 0");
    // The id 3 entry comes last with other values, so taking it would show 4800 instead of 9600.
    const QByteArray uarts = R"({"cmd":"getuart","uarts":[{"id":0,"baudrate":9600,"datawidth":7,"stopbit":2,"parity":1},)"
                             R"({"id":3,"baudrate":4800,"datawidth":5,"stopbit":1,"parity":2}]})";
    QTest::newRow("getuart: ids 0 and 3 set the RS232 record")
        << uarts << false << QStringList{"baudrate=9600", "dataCount=7", "stopbit=2", "parity=Odd"}
        << "0 9600 7 2 1" << false;
    // Without parity the whole entry is dropped; even its valid baud rate of 9600 is not taken.
    QTest::newRow("getuart: entry missing a key")
        << QByteArray(R"({"cmd":"getuart","uarts":[{"id":0,"baudrate":9600,"datawidth":7,"stopbit":2}]})") << false
        << QStringList{} << fresh << false;
    QTest::newRow("getremote: types 0, 1 and 2")
        << QByteArray(R"({"cmd":"getremote","remote":[{"type":0,"remoteip":"10.0.0.1","port":8000},)"
                      R"({"type":1,"remoteip":"10.0.0.2","port":8001},{"type":2,"remoteip":"10.0.0.3","port":8002}]})")
        << false
        << QStringList{"RS232TargetIP=10.0.0.1", "RS232TargetPort=8000", "IRTargetIP=10.0.0.3", "IRTargetPort=8002"}
        << fresh << false;
    QTest::newRow("getremote: type 1 alone")
        << QByteArray(R"({"cmd":"getremote","remote":[{"type":1,"remoteip":"10.0.0.2","port":8001}]})") << false
        << QStringList{} << fresh << false;
    QTest::newRow("getlocal: types 0 to 4")
        << QByteArray(R"({"cmd":"getlocal","local":[{"type":0,"port":5000},{"type":1,"port":5001},)"
                      R"({"type":2,"port":5002},{"type":3,"port":20002},{"type":4,"port":5004}]})")
        << false << QStringList{"RS232LocalUdpPort=5000", "IRLocalUdpPort=5002"} << fresh << false;
    QTest::newRow("getlocal: types 1 and 4 alone")
        << QByteArray(R"({"cmd":"getlocal","local":[{"type":1,"port":5001},{"type":4,"port":5004}]})") << false
        << QStringList{} << fresh << false;
    // The list is at 300 while the record holds 115200. Even an empty getuart redraws the lists
    // from the record, so 115200 comes back.
    QTest::newRow("getuart: an empty list shows the record again")
        << QByteArray(R"({"cmd":"getuart","uarts":[]})") << false << QStringList{"baudrate=115200"} << fresh << true;
    // Counterpart of the row above: getremote does not redraw the serial lists, so 300 stays on
    // show.
    QTest::newRow("getremote leaves the lists as they are")
        << QByteArray(R"({"cmd":"getremote","remote":[]})") << false << QStringList{} << fresh << true;
    QTest::newRow("getuartsel") << QByteArray(R"({"cmd":"getuartsel","id":2})") << false << QStringList{} << fresh << false;
    QTest::newRow("an answer to a query never sent")
        << QByteArray(R"({"cmd":"getio","ios":[{"id":0,"dir":1,"val":1}]})") << false << QStringList{} << fresh << false;
    // Same bytes as the first row, so only the sender's address can explain the different result.
    QTest::newRow("getuart from another address") << uarts << true << QStringList{} << fresh << false;
    QTest::newRow("getremote from another address")
        << QByteArray(R"({"cmd":"getremote","remote":[{"type":0,"remoteip":"10.0.0.1","port":8000}]})") << true
        << QStringList{} << fresh << false;
}

void TstQ448DevParamDlg::replies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, fromStranger);
    QFETCH(QStringList, changed);
    QFETCH(QString, record);
    QFETCH(bool, disturbed);
    QVERIFY(open());
    if (disturbed) {
        // Keeps the dialog from hearing of the change; otherwise 300 would go into the record too
        // and the two would agree. The block ends with this scope, before the reply arrives.
        const QSignalBlocker block(child<QComboBox>("baudrate"));
        child<QComboBox>("baudrate")->setCurrentIndex(0);
    }
    QMap<QString, QString> expected = shown();
    // "baudrate=9600" replaces the text under baudrate. A misspelt name would add a key and fail
    // the comparison.
    for (const QString &c : changed)
        expected.insert(c.section('=', 0, 0), c.section('=', 1));
    if (fromStranger) {
        FakeJsonDevice stranger(QHostAddress(QStringLiteral("127.0.0.3")), 6004);
        QVERIFY(stranger.start());
        QVERIFY(stranger.sendTo(reply, m_h->dialogAddress, m_h->dialogPort));
    } else {
        // The fetched variable reply hides the method of that name, hence this->.
        QVERIFY(this->reply(reply));
    }
    // Without this, a row expecting no change could pass before the dialog had read the reply.
    QVERIFY(sync());
    QCOMPARE(shown(), expected);
    QCOMPARE(uartText(m_h->dialog->uartRecords().value(0)), record);
    // Neither id 3 nor a getuartsel for id 2 may add a record.
    QCOMPARE(m_h->dialog->uartRecords().size(), 1);
}

void TstQ448DevParamDlg::badTargetsAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString badIp = QStringLiteral("%1不是有效的IPv4地址!");
    // Port errors are also filled with the address label, such as "IR目标IP".
    const QString badPort = QStringLiteral("%1的端口必须是0到65535之间的数字!");
    QTest::newRow("RS232 address not dotted") << "RS232TargetIP" << "abc" << badIp.arg("RS232目标IP");
    QTest::newRow("IR address of three parts") << "IRTargetIP" << "10.0.0" << badIp.arg("IR目标IP");
    QTest::newRow("IR address octet 300") << "IRTargetIP" << "10.0.0.300" << badIp.arg("IR目标IP");
    QTest::newRow("RS232 port of letters") << "RS232TargetPort" << "abc" << badPort.arg("RS232目标IP");
    // One above the upper bound; the next row is one below the lower.
    QTest::newRow("IR port above 65535") << "IRTargetPort" << "65536" << badPort.arg("IR目标IP");
    QTest::newRow("IR port negative") << "IRTargetPort" << "-1" << badPort.arg("IR目标IP");
}

void TstQ448DevParamDlg::badTargetsAreRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QVERIFY(open());
    m_h->dialog->findChild<QLineEdit *>(field)->setText(text);
    // One bad target stops the whole Apply: even the valid setuart is held back.
    QCOMPARE(applyAndCollect(), QList<QByteArray>());
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    // What was typed stays as typed.
    QCOMPARE(m_h->dialog->findChild<QLineEdit *>(field)->text(), text);
}

void TstQ448DevParamDlg::waitsForTheDevice()
{
    // Built by hand instead of through open, so the timeout can be shortened before setIp starts
    // the wait. The harness owns it, so child and reply work on this dialog.
    m_h->dialog = std::make_unique<Q448DevParamDlg>(56, 0);
    auto *label = child<ReplyWaitLabel>("waitLabel");
    QVERIFY(label->isHidden());
    m_h->dialog->replyWait()->setTimeout(300);
    m_h->dialog->setIp(m_h->ip());
    QCOMPARE(label->text(), QStringLiteral("正在等待设备应答…"));
    QVERIFY(m_h->waitForQueries());
    // Empty lists still count as answers. Only getremote is left unanswered.
    QVERIFY(reply(R"({"cmd":"getuart","uarts":[]})"));
    QVERIFY(reply(R"({"cmd":"getuartsel","id":0})"));
    QVERIFY(reply(R"({"cmd":"getlocal","local":[]})"));
    // The part is named by the title of its group box, the one formAndQueries checks on
    // groupBox_3.
    QTRY_COMPARE(label->text(), QStringLiteral("设备未应答，以下部分并非读自设备：转发地址设置"));
    // A late answer, even an empty one, still clears the notice.
    QVERIFY(reply(R"({"cmd":"getremote","remote":[]})"));
    QTRY_VERIFY(label->isHidden());
}

// Supplies main with a QApplication, which the widgets need. The moc include follows because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstQ448DevParamDlg)
#include "tst_q448devparamdlg.moc"
