/*
 * Drives Q3DevParamDlg as an operator and a device would: the harness plays the device, sends
 * replies to the dialog and collects what Apply sends. The tests follow one path in both
 * directions, from reply to form field and from form field to command. The rule behind many of
 * them is that pins, relay and USB mode are sent only once they are known, either from a reply or
 * from the operator's choice. Others cover what model, variant and access level show, which
 * replies and targets are refused, and what the wait label says when answers are missing.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "app/replywaitcontroller.h"
#include "app/replywaitlabel.h"
#include "db/uidata.h"
#include "deviceconfig/driversetting.h"
#include "peripherals/ioirwidget.h"
#include "peripherals/iowidget.h"
#include "peripherals/peripheralcommandcodec.h"
#include "peripherals/q3devparamdlg.h"
#include "peripherals/relaywidget.h"
#include "tests/peripherals/modeldialogharness.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/logcapture.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

namespace Pc = PeripheralCommandCodec;

namespace {
const quint16 kPort = 6004;
const QString kIp = QStringLiteral("127.0.0.2");
const QByteArray kMarker = R"({"cmd":"marker"})";

// Builds the expected setuart text by putting each id into the %1 of the record at the same index.
// Both lists must have the same length. The ids {0, 3} with two records give two entries, joined
// by a comma.
QString setuartText(const QList<int> &ids, const QList<QByteArray> &records)
{
    QStringList entries;
    for (int i = 0; i < ids.size(); ++i)
        entries << QString::fromLatin1(records.at(i)).arg(ids.at(i));
    return QStringLiteral(R"({"cmd":"setuart","uarts":[%1]})").arg(entries.join(','));
}

// The record sent for a port that neither a reply nor the operator has changed; %1 is the place
// for the id.
const QByteArray kNewRecord = R"({"baudrate":115200,"datawidth":8,"id":%1,"parity":0,"stopbit":1})";
} // namespace

class TstQ3DevParamDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void queriesOnOpeningAndRefresh();
    void modelAndVariantRules_data();
    void modelAndVariantRules();
    void moreSettingsByAccessLevel_data();
    void moreSettingsByAccessLevel();
    void untouchedApplySendsWhatTheListsShow();
    void uartRecordsFollowThePortList();
    void repliesFillTheForm();
    void applyAfterRepliesSendsInOrder();
    void inputOnOnePinSpreadsToAll();
    void ioIrVariant();
    void badRepliesChangeNothing();
    void badTargetsAreRefused_data();
    void badTargetsAreRefused();
    void waitsForTheDevice();

private:
    template <typename T>
    T *child(const char *name) const { return m_h->child<T>(name); }
    bool open(int model, int variant) { return m_h->open(model, variant); }
    bool reply(const QByteArray &json) { return m_h->reply(json); }
    // A reply is a datagram and reaches the form through the event loop, so the tests call sync()
    // between reply() and their look at the form.
    bool sync() { return m_h->sync(); }
    QList<QByteArray> applyAndCollect() { return m_h->applyAndCollect(); }

    // Holds the dialog under test and the fake device. init() makes a new one for each test row,
    // so no form state or recorded request is carried over.
    std::unique_ptr<ModelDialogHarness<Q3DevParamDlg>> m_h;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstQ3DevParamDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstQ3DevParamDlg::init()
{
    UIData::getInstance()->m_vlanMode = 0;
    // The singleton keeps its values between tests. moreSettingsByAccessLevel() changes the level,
    // so it is set here and put back in cleanup().
    UIData::getInstance()->m_accessLevel = 0;
    m_h = std::make_unique<ModelDialogHarness<Q3DevParamDlg>>();
    QVERIFY(m_h->start());
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
}

void TstQ3DevParamDlg::cleanup()
{
    // The dialog goes before the notifier, so a message raised while it is being destroyed would
    // still find the recorder in place.
    m_h.reset();
    m_notifier.reset();
    UIData::getInstance()->m_accessLevel = 0;
}

void TstQ3DevParamDlg::queriesOnOpeningAndRefresh()
{
    // Built by hand and not through open(), because the test has to see the device both before
    // setIp() and right after it.
    m_h->dialog = std::make_unique<Q3DevParamDlg>(1, 0);
    QCOMPARE(m_h->dialog->windowTitle(), QStringLiteral("外设控制设置"));
    QCOMPARE(m_h->dialog->size(), QSize(1113, 794));
    QCOMPARE(m_h->device.count(), 0);
    m_h->dialog->setIp(kIp);
    QTRY_COMPARE(m_h->device.texts(), Pc::queryTexts());
    QCOMPARE(m_h->device.texts().last().size(), 32);
    // Without this the second batch would be added to the first, and sixteen texts would be
    // compared with eight.
    m_h->device.clear();
    QTest::mouseClick(child<QPushButton>("refleshBtn"), Qt::LeftButton);
    QTRY_COMPARE(m_h->device.texts(), Pc::queryTexts());
    QTest::mouseClick(child<QPushButton>("closeBtn"), Qt::LeftButton);
    // The close button ends the dialog with Accepted, not Rejected.
    QCOMPARE(m_h->dialog->result(), int(QDialog::Accepted));
}

void TstQ3DevParamDlg::modelAndVariantRules_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("receiveChoices"); // visible, empty: the group is hidden
    QTest::addColumn<bool>("usb");
    QTest::addColumn<bool>("ioPins");
    QTest::newRow("model 52") << 52 << 0 << QStringList{"RS232", "RS485"} << true << true;
    QTest::newRow("model 54") << 54 << 0 << QStringList{"RS232", "RS485"} << true << true;
    QTest::newRow("model 50") << 50 << 0 << QStringList() << false << true;
    QTest::newRow("model 1") << 1 << 0 << QStringList() << true << true;
    // The variant outweighs the model: 52 offers the receive choice with variant 0, but loses it
    // together with the pin rows when the IO/IR panel is shown.
    QTest::newRow("model 52 with the IO/IR panel") << 52 << 1 << QStringList() << true << false;
    QTest::newRow("variant 2 is the IO/IR panel too") << 1 << 2 << QStringList() << true << false;
}

void TstQ3DevParamDlg::modelAndVariantRules()
{
    QFETCH(int, model);
    QFETCH(int, variant);
    QFETCH(QStringList, receiveChoices);
    QFETCH(bool, usb);
    QFETCH(bool, ioPins);
    m_h->dialog = std::make_unique<Q3DevParamDlg>(model, variant);
    m_h->dialog->show();
    // isVisible() is false for every child until the window itself is shown, so the checks below
    // have to wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(m_h->dialog.get()));
    QStringList shown;
    // All four buttons exist in the form. For models 52 and 54 two of them stay visible, and the
    // expected texts follow the order of this list.
    for (const char *name : {"RS23200RecvSelect", "RS23201RecvSelect", "RS23202RecvSelect", "RS485RecvSelect"}) {
        auto *b = child<QRadioButton>(name);
        if (b->isVisible())
            shown << b->text();
        // No button is chosen in advance, hidden ones included. Apply relies on this to tell
        // "nothing chosen" from choice 0.
        QVERIFY(!b->isChecked());
    }
    QCOMPARE(shown, receiveChoices);
    QCOMPARE(child<QGroupBox>("groupBox")->isVisible(), usb);
    if (usb) {
        QCOMPARE(child<QComboBox>("usbSelectComboBox")->count(), 1);
        QCOMPARE(child<QComboBox>("usbSelectComboBox")->itemText(0), QStringLiteral("PC"));
    }
    QCOMPARE(child<QGroupBox>("IOGroupBox")->isVisible(), ioPins);
    // Exactly one of the two panels is visible, whatever the model.
    QCOMPARE(child<QGroupBox>("IOIRGroupBox")->isVisible(), !ioPins);
    if (ioPins) {
        QStringList titles;
        // findChildren() also returns the hidden rows, which the dialog still sets and sends, so
        // they are filtered by visibility here.
        for (IOWidget *row : m_h->dialog->findChildren<IOWidget *>()) {
            if (row->isVisible())
                titles << row->title();
        }
        // The order of findChildren() follows the widget tree, not the titles.
        titles.sort();
        QCOMPARE(titles, (QStringList{"IO01设置", "IO02设置"}));
    }
    QVERIFY(child<QLineEdit>("RS232LocalUdpPort")->isReadOnly());
    QCOMPARE(child<QComboBox>("ioType_2")->itemText(0), QStringLiteral("IO2"));
    QCOMPARE(child<QComboBox>("ioType_2")->itemText(1), QStringLiteral("Relay"));
}

void TstQ3DevParamDlg::moreSettingsByAccessLevel_data()
{
    // The button shows for the levels 1 and 2 alone. Level 3 hides it again, so the rule is not "1
    // and above".
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("shown");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << true;
    QTest::newRow("3") << 3 << false;
}

void TstQ3DevParamDlg::moreSettingsByAccessLevel()
{
    QFETCH(int, level);
    QFETCH(bool, shown);
    // Set before open(), so that the dialog finds the level when it is built.
    UIData::getInstance()->m_accessLevel = level;
    QVERIFY(open(1, 0));
    // isHidden() reads the widget's own flag and works without showing the window; isVisible()
    // would depend on the parent.
    QCOMPARE(!child<QPushButton>("moreSettingBtn")->isHidden(), shown);
    if (!shown)
        return;
    bool opened = false;
    // Queued before the click, because the click does not return until the driver dialog has
    // closed.
    onNextModal([&](QWidget *modal) {
        opened = qobject_cast<DriverSetting *>(modal) && modal->parentWidget() == m_h->dialog.get();
        QTRY_COMPARE(m_h->device.commands(), (QStringList{"getdrivers", "getcurdriver", "getboardinfo"}));
        static_cast<QDialog *>(modal)->reject();
    });
    QTest::mouseClick(child<QPushButton>("moreSettingBtn"), Qt::LeftButton);
    // Fails as well when no modal dialog came up, since the queued work then never sets the flag.
    QVERIFY(opened);
    // Checked again after closing: the device has got these three commands and no more, so closing
    // the driver dialog sends nothing.
    QCOMPARE(m_h->device.commands(), (QStringList{"getdrivers", "getcurdriver", "getboardinfo"}));
}

void TstQ3DevParamDlg::untouchedApplySendsWhatTheListsShow()
{
    QVERIFY(open(1, 0));
    // From the start the lists show the records Apply sends.
    QCOMPARE(child<QComboBox>("uart_id")->currentText(), QStringLiteral("RS232"));
    QCOMPARE(child<QComboBox>("baudrate")->currentText(), QStringLiteral("115200"));
    QCOMPARE(child<QComboBox>("dataCount")->currentText(), QStringLiteral("8"));
    QCOMPARE(child<QComboBox>("stopbit")->currentText(), QStringLiteral("1"));
    QCOMPARE(child<QComboBox>("parity")->currentText(), QStringLiteral("None"));
    // No reply and no choice: neither setio, setrelay nor setmouseconfig.
    const QList<QByteArray> sent = applyAndCollect();
    // The four are setuart, setremote, setioremote and setuartsel. These go out with the form's
    // own values even when the device has not answered.
    QCOMPARE(sent.size(), 4);
    // Four ids are sent although the port list offers two entries, and all of them carry the
    // starting record.
    QCOMPARE(QString::fromUtf8(sent.at(0)), setuartText({0, 1, 2, 3}, {kNewRecord, kNewRecord, kNewRecord, kNewRecord}));
    QCOMPARE(sent.at(1), QByteArray(R"({"cmd":"setremote","remote":[{"port":0,"remoteip":"","type":0},)"
                                    R"({"port":0,"remoteip":"","type":1},{"port":0,"remoteip":"","type":2}]})"));
    QCOMPARE(sent.at(2), QByteArray(R"({"cmd":"setioremote","remote":[{"id":0,"ip":"","port":0,"type":0},)"
                                    R"({"id":1,"ip":"","port":0,"type":0}]})"));
    // A model without receive choice sends choice 0.
    QCOMPARE(sent.at(3), QByteArray(R"({"cmd":"setuartsel","id":0})"));
    // Empty target fields are allowed and must not raise a message.
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstQ3DevParamDlg::uartRecordsFollowThePortList()
{
    QVERIFY(open(1, 0));
    auto *port = child<QComboBox>("uart_id");
    auto *baud = child<QComboBox>("baudrate");
    // Two records stand behind the port list. Reply id 0 fills the first and reply id 3 the
    // second, which uartRecords() then reports with id 1.
    QVERIFY(reply(R"({"cmd":"getuart","uarts":[{"id":0,"baudrate":9600,"datawidth":7,"stopbit":2,"parity":2},)"
                  R"({"id":1,"baudrate":300,"datawidth":5,"stopbit":1,"parity":1},)"
                  R"({"id":3,"baudrate":57600,"datawidth":6,"stopbit":1,"parity":1}]})"));
    QVERIFY(sync());
    // Reads what the five lists show. The helper below reads what is stored, and comparing both
    // tells a display error from a damaged record.
    const auto shown = [&] {
        return QStringList{port->currentText(), baud->currentText(), child<QComboBox>("dataCount")->currentText(),
                           child<QComboBox>("stopbit")->currentText(), child<QComboBox>("parity")->currentText()};
    };
    QCOMPARE(shown(), (QStringList{"RS232", "9600", "7", "2", "Even"}));
    const auto records = [&] {
        QStringList out;
        for (const UartInfo &u : m_h->dialog->uartRecords())
            out << QStringLiteral("%1:%2,%3,%4,%5").arg(u.id).arg(u.baudrate).arg(u.datawidth).arg(u.stopbit).arg(u.parity);
        return out;
    };
    // Id 1 belongs to no record.
    QCOMPARE(records(), (QStringList{"0:9600,7,2,2", "1:57600,6,1,1"}));
    // Choosing another port loads its record into the lists.
    port->setCurrentIndex(1);
    QCOMPARE(shown(), (QStringList{"RS485", "57600", "6", "1", "Odd"}));
    port->setCurrentIndex(0);
    QCOMPARE(shown(), (QStringList{"RS232", "9600", "7", "2", "Even"}));
    // Changing the port fills four lists, and each change looks like an edit. If it were stored as
    // one, a record would take over values of the other port; both must come back unchanged.
    QCOMPARE(records(), (QStringList{"0:9600,7,2,2", "1:57600,6,1,1"}));
    // An edit goes to the record shown, with all four values shown.
    port->setCurrentIndex(1);
    // Changes the list as a choice would. Record 1 goes from 57600 to 1200 and keeps 6, 1 and 1,
    // and record 0 is not touched.
    baud->setCurrentText(QStringLiteral("1200"));
    QCOMPARE(records(), (QStringList{"0:9600,7,2,2", "1:1200,6,1,1"}));
    // An empty list changes no record but shows record 0 again.
    QVERIFY(reply(R"({"cmd":"getuart","uarts":[]})"));
    QVERIFY(sync());
    QCOMPARE(shown(), (QStringList{"RS232", "9600", "7", "2", "Even"}));
    QCOMPARE(records(), (QStringList{"0:9600,7,2,2", "1:1200,6,1,1"}));
    // A value the list lacks leaves the list as it was.
    QVERIFY(reply(R"({"cmd":"getuart","uarts":[{"id":0,"baudrate":14400,"datawidth":8,"stopbit":1,"parity":0}]})"));
    QVERIFY(sync());
    // Each list is set on its own: 14400 is not offered, so the baud rate stays at 9600, while the
    // data width still moves from 7 to 8.
    QCOMPARE(baud->currentText(), QStringLiteral("9600"));
    QCOMPARE(child<QComboBox>("dataCount")->currentText(), QStringLiteral("8"));
}

void TstQ3DevParamDlg::repliesFillTheForm()
{
    // Model 52 with variant 0 offers the receive choice, the USB group and the pin rows, so each
    // of the replies below has a place to show up.
    QVERIFY(open(52, 0));
    // The types 0 to 4 each belong to one port field. Type 9 has none and must not disturb the
    // others.
    QVERIFY(reply(R"({"cmd":"getlocal","local":[{"type":0,"port":5000},{"type":1,"port":5001},{"type":2,"port":5002},)"
                  R"({"type":3,"port":20001},{"type":4,"port":5004},{"type":9,"port":9}]})"));
    QVERIFY(reply(R"({"cmd":"getremote","remote":[{"type":0,"remoteip":"10.0.0.1","port":8000},)"
                  R"({"type":1,"remoteip":"10.0.0.2","port":8001},{"type":2,"remoteip":"10.0.0.3","port":8002}]})"));
    QVERIFY(reply(R"({"cmd":"getioremote","remote":[{"id":0,"type":5,"ip":"10.0.1.1","port":9001},)"
                  R"({"id":1,"type":1,"ip":"10.0.1.2","port":9002}]})"));
    QVERIFY(reply(R"({"cmd":"getuartsel","id":3})"));
    // Every value but 0 chooses the device side, so 4 has to check the device button.
    QVERIFY(reply(R"({"cmd":"getmouseconfig","mousedevicetype":4})"));
    QVERIFY(reply(R"({"cmd":"getrelay","relays":[{"id":0,"status":0}]})"));
    QVERIFY(reply(R"({"cmd":"getio","ios":[{"id":5,"dir":1,"val":0},{"id":0,"dir":0,"val":0}]})"));
    // The replies are separate datagrams. This waits for the first one to show, and sync() then
    // covers the rest before the fields are compared.
    QTRY_COMPARE(child<QLineEdit>("IORelayPort")->text(), QStringLiteral("5004"));
    QVERIFY(sync());
    QCOMPARE(child<QLineEdit>("RS232LocalUdpPort")->text(), QStringLiteral("5000"));
    QCOMPARE(child<QLineEdit>("RS485LocalUdpPort")->text(), QStringLiteral("5001"));
    QCOMPARE(child<QLineEdit>("IRLocalUdpPort")->text(), QStringLiteral("5002"));
    QCOMPARE(child<QLineEdit>("IRLocalTcpPort")->text(), QStringLiteral("20001"));
    QCOMPARE(child<QLineEdit>("RS485TargetIP")->text(), QStringLiteral("10.0.0.2"));
    QCOMPARE(child<QLineEdit>("IRTargetPort")->text(), QStringLiteral("8002"));
    // Kind 5 is no entry of the kind list: address and port only.
    QCOMPARE(child<QLineEdit>("IOTargetIP")->text(), QStringLiteral("10.0.1.1"));
    QCOMPARE(child<QLineEdit>("IOTargetPort")->text(), QStringLiteral("9001"));
    QCOMPARE(child<QComboBox>("ioType")->currentIndex(), 0);
    // Type 1 is an entry of the list and moves it to "Relay", unlike type 5 in the other row.
    QCOMPARE(child<QComboBox>("ioType_2")->currentIndex(), 1);
    QVERIFY(child<QRadioButton>("RS485RecvSelect")->isChecked());
    QVERIFY(child<QRadioButton>("usbDeviceRadioButton")->isChecked());
    // Here isChecked() returns the relay's status as a number, so 0 is a real answer and not
    // "unchecked".
    QCOMPARE(child<RelayWidget>("Relay00Widget")->isChecked(), 0);
    // Pin 5 is hidden and set all the same; pin 1 stays as it was.
    QCOMPARE(child<IOWidget>("IO05Widget")->getIODir(), 1);
    QCOMPARE(child<IOWidget>("IO00Widget")->getIODir(), 0);
    QCOMPARE(child<IOWidget>("IO00Widget")->getIOVal(), 0);
    // Any receive choice but 1, 2 and 3 is choice 0.
    QVERIFY(reply(R"({"cmd":"getuartsel","id":7})"));
    QVERIFY(sync());
    QVERIFY(child<QRadioButton>("RS23200RecvSelect")->isChecked());
}

void TstQ3DevParamDlg::applyAfterRepliesSendsInOrder()
{
    QVERIFY(open(52, 0));
    // Naming two pins is enough to make the pin state known, and Apply then sends setio for all of
    // them.
    QVERIFY(reply(R"({"cmd":"getio","ios":[{"id":0,"dir":1,"val":0},{"id":1,"dir":0,"val":0}]})"));
    QVERIFY(reply(R"({"cmd":"getrelay","relays":[{"id":0,"status":1}]})"));
    QVERIFY(reply(R"({"cmd":"getuart","uarts":[{"id":0,"baudrate":9600,"datawidth":7,"stopbit":2,"parity":2}]})"));
    QVERIFY(sync());
    // click() goes through the same signals as the operator's mouse, which setting the state of
    // the button might not.
    child<QRadioButton>("RS485RecvSelect")->click();
    child<QRadioButton>("usbHostRadioButton")->click();
    child<QLineEdit>("RS232TargetIP")->setText(QStringLiteral("192.168.1.9"));
    child<QLineEdit>("RS232TargetPort")->setText(QStringLiteral("8000"));
    child<QComboBox>("ioType")->setCurrentIndex(1);
    const QList<QByteArray> sent = applyAndCollect();
    QStringList commands;
    for (const QByteArray &t : sent)
        commands << QJsonDocument::fromJson(t).object().value("cmd").toString();
    // The full sequence. setio and setrelay appear because replies made them known, setmouseconfig
    // because a button was clicked; compare the four commands of an untouched form.
    QCOMPARE(commands, (QStringList{"setio", "setuart", "setremote", "setioremote", "setuartsel", "setrelay",
                                    "setmouseconfig"}));
    const QJsonArray ios = QJsonDocument::fromJson(sent.at(0)).object().value("ios").toArray();
    // Eight entries go out although two pins were reported and two rows are visible; the hidden
    // rows are sent too.
    QCOMPARE(ios.size(), 8);
    QCOMPARE(QJsonDocument(ios.at(0).toObject()).toJson(QJsonDocument::Compact), QByteArray(R"({"dir":1,"id":0,"val":0})"));
    QCOMPARE(QJsonDocument(ios.at(1).toObject()).toJson(QJsonDocument::Compact), QByteArray(R"({"dir":0,"id":1,"val":0})"));
    const QByteArray rs232 = R"({"baudrate":9600,"datawidth":7,"id":%1,"parity":2,"stopbit":2})";
    // The first record serves the ids 0, 1 and 2 and the second serves id 3. The reply filled the
    // first one only, so id 3 still carries the starting values.
    QCOMPARE(QString::fromUtf8(sent.at(1)), setuartText({0, 1, 2, 3}, {rs232, rs232, rs232, kNewRecord}));
    QCOMPARE(sent.at(2), QByteArray(R"({"cmd":"setremote","remote":[{"port":8000,"remoteip":"192.168.1.9","type":0},)"
                                    R"({"port":0,"remoteip":"","type":1},{"port":0,"remoteip":"","type":2}]})"));
    QCOMPARE(sent.at(3), QByteArray(R"({"cmd":"setioremote","remote":[{"id":0,"ip":"","port":0,"type":1},)"
                                    R"({"id":1,"ip":"","port":0,"type":0}]})"));
    QCOMPARE(sent.at(4), QByteArray(R"({"cmd":"setuartsel","id":3})"));
    QCOMPARE(sent.at(5), QByteArray(R"({"cmd":"setrelay","relays":[{"id":0,"status":1}]})"));
    QCOMPARE(sent.at(6), QByteArray(R"({"cmd":"setmouseconfig","mousedevicetype":0})"));

    // With the receive choice offered and none chosen, "id" stays out.
    m_h->dialog.reset();
    // A new dialog, so the earlier click on the receive choice is gone. A model without that
    // choice sends "id":0 instead, as the untouched form showed.
    QVERIFY(open(53, 0));
    const QList<QByteArray> bare = applyAndCollect();
    QVERIFY(bare.contains(QByteArray(R"({"cmd":"setuartsel"})")));
}

void TstQ3DevParamDlg::inputOnOnePinSpreadsToAll()
{
    QVERIFY(open(1, 0));
    LogCapture log;
    // The operator's choice makes the pins known: setio goes out.
    child<IOWidget>("IO00Widget")->findChild<QRadioButton *>("inputSel")->click();
    // The choice spreads to every row, hidden ones included, and the level buttons are disabled
    // because a level has no meaning for an input.
    for (IOWidget *row : m_h->dialog->findChildren<IOWidget *>()) {
        QCOMPARE(row->getIODir(), 1);
        QVERIFY(!row->findChild<QRadioButton *>("highSel")->isEnabled());
    }
    const QList<QByteArray> sent = applyAndCollect();
    QCOMPARE(QJsonDocument::fromJson(sent.first()).object().value("cmd").toString(), QStringLiteral("setio"));
    const QJsonArray ios = QJsonDocument::fromJson(sent.first()).object().value("ios").toArray();
    QCOMPARE(ios.size(), 8);
    // The entries come in pin order with the ids 0 to 7, not in the order in which the rows were
    // changed.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(ios.at(i).toObject().value("dir").toInt(), 1);
        QCOMPARE(ios.at(i).toObject().value("id").toInt(), i);
    }
    // One Apply writes one log line for the pins, and the line holds exactly the bytes that were
    // sent.
    QCOMPARE(log.starting("setIOS: ").size(), 1);
    QCOMPARE(log.starting("setIOS: ").first(), QString::fromUtf8("setIOS: " + sent.first()));
    // The relay, once chosen, goes out too.
    child<RelayWidget>("Relay00Widget")->findChild<QRadioButton *>("radioButton")->click();
    QVERIFY(applyAndCollect().contains(QByteArray(R"({"cmd":"setrelay","relays":[{"id":0,"status":0}]})")));
}

void TstQ3DevParamDlg::ioIrVariant()
{
    QVERIFY(open(52, 1));
    // Not known yet: no setio.
    QList<QByteArray> sent = applyAndCollect();
    // The closing quote in setio" matters: without it setioremote, which does go out, would match
    // too. The receive choice is hidden in this variant, so setuartsel stays out.
    for (const QByteArray &t : sent)
        QVERIFY2(!t.contains("setio\"") && !t.contains("setuartsel"), t.constData());
    // Mode 3 is IO on either side: id 0 sets the input, id 1 the output with its level. The panel
    // has no place for id 2.
    QVERIFY(reply(R"({"cmd":"getio","ios":[{"id":0,"mode":3,"val":1},{"id":1,"mode":3,"val":0},{"id":2,"mode":1,"val":1}]})"));
    QVERIFY(sync());
    sent = applyAndCollect();
    // The input was reported with val 1 but goes out with val 0, since the panel's one level
    // belongs to the output.
    QCOMPARE(sent.first(), QByteArray(R"({"cmd":"setio","ios":[{"dir":1,"id":0,"mode":3,"val":0},{"dir":0,"id":1,"mode":3,"val":0}]})"));
    for (const QByteArray &t : sent)
        QVERIFY(!t.contains("setuartsel"));
    // IR on the output side: mode 1, the level buttons unusable.
    QVERIFY(reply(R"({"cmd":"getio","ios":[{"id":1,"mode":0,"val":1}]})"));
    QVERIFY(sync());
    QVERIFY(!child<IOIRWidget>("IOIR00Widget")->findChild<QRadioButton *>("ioOutHigh")->isEnabled());
    QCOMPARE(applyAndCollect().first(),
             QByteArray(R"({"cmd":"setio","ios":[{"dir":1,"id":0,"mode":3,"val":0},{"dir":0,"id":1,"mode":1,"val":1}]})"));
}

void TstQ3DevParamDlg::badRepliesChangeNothing()
{
    QVERIFY(open(52, 0));
    // Same port, other address: the sender's address is the one thing that sets its reply apart
    // from a good one.
    FakeJsonDevice other(QHostAddress(QStringLiteral("127.0.0.3")), kPort);
    QVERIFY(other.start());
    const QByteArray local = R"({"cmd":"getlocal","local":[{"type":0,"port":7777}]})";
    // Find the dialog's socket through a request it sends.
    m_h->dialog->sendMessage(kMarker.constData(), kMarker.size());
    // open() leaves the device with an empty list, so the marker is the first request counted. Its
    // sender address and port tell the second device where to aim.
    QTRY_COMPARE(m_h->device.count(), 1);
    // Sent before the bad replies and the sync() below, so it has had its chance to be handled
    // when the field is checked.
    QVERIFY(other.sendTo(local, m_h->device.lastSender(), m_h->device.lastSenderPort()));
    LogCapture log;
    // The array at the front is valid and would fill the port field with 7777 if the size did not
    // rule the datagram out.
    QByteArray big = R"({"cmd":"getlocal","local":[{"type":0,"port":7777}],"pad":")";
    big += QByteArray(65000, 'x') + "\"}";
    // Each row carries a value that would be seen in the form if it were taken: port 7777, baud
    // rate 300, dir 1 or status 1. The ids 8 and -1 lie just outside the pin range.
    for (const QByteArray &bad : {
             QByteArray("not json"), QByteArray('\0' + local), big,
             QByteArray(R"({"cmd":"getlocal","local":{"type":0,"port":7777}})"),
             QByteArray(R"({"cmd":"getlocal","local":[[0,7777]]})"),
             QByteArray(R"({"cmd":"getuart","uarts":[{"id":8,"baudrate":300,"datawidth":5,"stopbit":2,"parity":1},)"
                        R"({"id":-1,"baudrate":300,"datawidth":5,"stopbit":2,"parity":1}]})"),
             QByteArray(R"({"cmd":"getio","ios":[{"id":8,"dir":1,"val":0},{"id":-1,"dir":1,"val":0}]})"),
             QByteArray(R"({"cmd":"getrelay","relays":{"id":0,"status":1}})"),
             QByteArray(R"({"cmd":"getioremote","remote":[{"id":-1,"type":0,"ip":"1.1.1.1","port":1}]})"),
             QByteArray(R"({"cmd":"setio","code":0})")})
        QVERIFY(reply(bad));
    // One sync() after the whole series is enough, and it is needed: without it the checks could
    // pass because nothing had been handled yet.
    QVERIFY(sync());
    QCOMPARE(child<QLineEdit>("RS232LocalUdpPort")->text(), QString());
    QCOMPARE(child<QLineEdit>("IOTargetIP")->text(), QString());
    // Both records must still hold the starting rate, as neither id 8 nor id -1 belongs to one.
    QCOMPARE(m_h->dialog->uartRecords().at(0).baudrate, 115200);
    QCOMPARE(m_h->dialog->uartRecords().at(1).baudrate, 115200);
    // This button stands for status 1, the value in the refused relay reply.
    QVERIFY(!child<RelayWidget>("Relay00Widget")->findChild<QRadioButton *>("radioButton_2")->isChecked());
    for (IOWidget *row : m_h->dialog->findChildren<IOWidget *>())
        QVERIFY(!row->findChild<QRadioButton *>("inputSel")->isChecked());
    // The answer to a set command is only logged.
    QCOMPARE(log.starting("peripheral reply: {\"cmd\":\"setio\"").size(), 1);
    // Nothing reached the pins or the relay: Apply leaves both out.
    for (const QByteArray &t : applyAndCollect())
        QVERIFY2(!t.contains("\"setio\"") && !t.contains("setrelay"), t.constData());
}

// Each row spoils one field and names the message for it. The message starts with the label of the
// target, so a check that mixes up two fields is noticed.
void TstQ3DevParamDlg::badTargetsAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("RS232 address of three parts") << "RS232TargetIP" << "192.168.1" << "RS232目标IP不是有效的IPv4地址!";
    QTest::newRow("IR address 300.1.1.1") << "IRTargetIP" << "300.1.1.1" << "IR目标IP不是有效的IPv4地址!";
    QTest::newRow("IO2 address abc") << "IOTargetIP_2" << "abc" << "IO2目标IP不是有效的IPv4地址!";
    QTest::newRow("RS485 port abc") << "RS485TargetPort" << "abc" << "RS485目标IP的端口必须是0到65535之间的数字!";
    QTest::newRow("IO1 port 70000") << "IOTargetPort" << "70000" << "IO1目标IP的端口必须是0到65535之间的数字!";
}

void TstQ3DevParamDlg::badTargetsAreRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QVERIFY(open(1, 0));
    // Gives Apply a command that has nothing to do with the targets. One bad target must hold back
    // this one as well, so that the device is not left half configured.
    child<QRadioButton>("usbHostRadioButton")->click();
    m_h->dialog->findChild<QLineEdit *>(field)->setText(text);
    // Nothing at all is sent, not even the commands that come before the targets in the sequence.
    QCOMPARE(applyAndCollect(), QList<QByteArray>());
    // The whole list is compared, so one bad field gives exactly one message.
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
}

void TstQ3DevParamDlg::waitsForTheDevice()
{
    // Built without open(), because the shorter timeout has to be set before setIp() starts the
    // wait.
    m_h->dialog = std::make_unique<Q3DevParamDlg>(1, 0);
    auto *label = child<ReplyWaitLabel>("waitLabel");
    QVERIFY(label->isHidden());
    // 300 ms keep the test short and still leave time to see the first text of the label.
    m_h->dialog->replyWait()->setTimeout(300);
    m_h->dialog->setIp(kIp);
    // Compared without a retry: the label must change within setIp() itself, not at some later
    // event.
    QCOMPARE(label->text(), QStringLiteral("正在等待设备应答…"));
    QVERIFY(!label->isHidden());
    // With no answer at all the text speaks of the whole form; parts are named only after some
    // reply has come in.
    QTRY_COMPARE(label->text(), QStringLiteral("设备未应答，所示内容并非读自设备"));
    // One request for each query: the dialog does not repeat them while it waits or when the time
    // runs out.
    QCOMPARE(m_h->device.count(), 8);
    // open() was not used, so the harness is told here where to send the reply, taken from the
    // dialog's own last query.
    m_h->dialogAddress = m_h->device.lastSender();
    m_h->dialogPort = m_h->device.lastSenderPort();
    // A late answer counts; what is still missing is named.
    QVERIFY(reply(R"({"cmd":"getuart","uarts":[]})"));
    // The UART reply came after the timeout and is still counted, even with an empty array. The
    // label then lists the five parts that are missing and no longer the serial ports.
    QTRY_COMPARE(label->text(),
                 QStringLiteral("设备未应答，以下部分并非读自设备：IO设置、继电器设置、转发地址设置、本地接收端口、USB设置"));
}

// The dialogs are widgets and need a full QApplication, which this macro sets up.
QTEST_MAIN(TstQ3DevParamDlg)
#include "tst_q3devparamdlg.moc"
