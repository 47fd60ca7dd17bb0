/*
 * Opens the parameter dialog through a harness for a model number and a form variant, feeds it
 * JSON answers as the device would give them, and compares the commands that leave when the
 * settings are applied. Variant 0 is the form with a single port, variant 1 the full form with
 * relay, IO and target fields. The tests share the harness and a notifier that records messages;
 * both are built anew in init() and dropped in cleanup(). A typical path is open(), some reply()
 * calls, sync(), then applyAndCollect() or a look at the widgets.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "db/uidata.h"
#include "peripherals/ioirwidget.h"
#include "peripherals/peripheralcommandcodec.h"
#include "peripherals/q815devparamdlg.h"
#include "peripherals/relaywidget.h"
#include "tests/peripherals/modeldialogharness.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

namespace Pc = PeripheralCommandCodec;

class TstQ815DevParamDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void singlePortForm_data();
    void singlePortForm();
    void fullFormApply();
    void repliesFillBothForms_data();
    void repliesFillBothForms();
    void badTargetsAreRefused();

private:
    template <typename T>
    T *child(const char *name) const { return m_h->child<T>(name); }
    bool open(int model, int variant) { return m_h->open(model, variant); }
    bool reply(const QByteArray &json) { return m_h->reply(json); }
    bool sync() { return m_h->sync(); }
    QList<QByteArray> applyAndCollect() { return m_h->applyAndCollect(); }
    static QStringList commandsOf(const QList<QByteArray> &texts)
    {
        return ModelDialogHarness<Q815DevParamDlg>::commandsOf(texts);
    }

    std::unique_ptr<ModelDialogHarness<Q815DevParamDlg>> m_h;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstQ815DevParamDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstQ815DevParamDlg::init()
{
    // UIData is one object for the whole process, so a value left there would carry over into the
    // next test. It is set before the harness is built.
    UIData::getInstance()->m_vlanMode = 0;
    m_h = std::make_unique<ModelDialogHarness<Q815DevParamDlg>>();
    QVERIFY(m_h->start());
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
}

void TstQ815DevParamDlg::cleanup()
{
    // The harness with its dialog goes first, so the notifier is still there while the dialog is
    // torn down.
    m_h.reset();
    m_notifier.reset();
}

void TstQ815DevParamDlg::singlePortForm_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("57") << 57;
    QTest::newRow("64") << 64;
}

void TstQ815DevParamDlg::singlePortForm()
{
    QFETCH(int, model);
    QVERIFY(open(model, 0));
    m_h->dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_h->dialog.get()));
    QCOMPARE(m_h->dialog->windowTitle(), QStringLiteral("外设控制设置"));
    auto *ports = child<QComboBox>("uart_id");
    QCOMPARE(ports->count(), 1);
    QCOMPARE(ports->itemText(0), QStringLiteral("RS232"));
    QVERIFY(child<QGroupBox>("groupBox_2")->isVisible());
    // isVisible() is also false for a widget inside a hidden parent, which is enough for whole
    // groups. The dialog had to be shown first, or this check would pass for everything.
    for (const char *hidden : {"groupBox_3", "groupBox_4", "RelayGroupBox", "IOIRGroupBox", "groupBox"})
        QVERIFY2(!child<QWidget>(hidden)->isVisible(), hidden);
    // isHidden() looks at the widget's own state and not at its parents, so each row must have
    // been hidden itself.
    for (const char *row : {"RS485TargetIP", "IOTargetIP", "IOTargetIP_2", "RS485LocalUdpPort", "IORelayPort"})
        QVERIFY2(child<QWidget>(row)->isHidden(), row);
    QVERIFY(child<QPushButton>("moreSettingBtn")->isHidden());
    // The lists show the record that goes out.
    QCOMPARE(child<QComboBox>("baudrate")->currentText(), QStringLiteral("115200"));
    // The texts are compared byte by byte. That works because the keys are expected in
    // alphabetical order, the order QJsonObject keeps.
    QCOMPARE(applyAndCollect(),
             QList<QByteArray>{R"({"cmd":"setuart","uarts":[{"baudrate":115200,"datawidth":8,"id":0,"parity":0,"stopbit":1}]})"});
    // Even relay and IO/IR answers leave the single form at one command.
    QVERIFY(reply(R"({"cmd":"getrelay","relays":[{"id":0,"status":1}]})"));
    QVERIFY(reply(R"({"cmd":"getio","ios":[{"id":0,"mode":3,"val":1}]})"));
    QVERIFY(sync());
    QCOMPARE(commandsOf(applyAndCollect()), QStringList{"setuart"});
    // Drops the commands recorded so far, so that the list compared below holds just what the
    // refresh button sends.
    m_h->device.clear();
    QTest::mouseClick(child<QPushButton>("refleshBtn"), Qt::LeftButton);
    QTRY_COMPARE(m_h->device.texts(), Pc::queryTexts());
}

void TstQ815DevParamDlg::fullFormApply()
{
    QVERIFY(open(57, 1));
    QCOMPARE(child<QComboBox>("uart_id")->count(), 2);
    // Unknown pins and relay stay out.
    QCOMPARE(commandsOf(applyAndCollect()), (QStringList{"setuart", "setremote", "setioremote"}));

    // Only ids 0 and 3 are answered here, with different settings, so that the four records sent
    // later show which answer each of them was filled from.
    QVERIFY(reply(R"({"cmd":"getuart","uarts":[{"id":0,"baudrate":9600,"datawidth":7,"stopbit":2,"parity":2},)"
                  R"({"id":3,"baudrate":19200,"datawidth":8,"stopbit":1,"parity":1}]})"));
    QVERIFY(reply(R"({"cmd":"getrelay","relays":[{"id":0,"status":0}]})"));
    QVERIFY(reply(R"({"cmd":"getio","ios":[{"id":0,"mode":2,"val":0},{"id":1,"mode":3,"val":1}]})"));
    QVERIFY(reply(R"({"cmd":"getuartsel","id":2})"));
    QVERIFY(reply(R"({"cmd":"getmouseconfig","mousedevicetype":1})"));
    QVERIFY(sync());
    // Has to exist before the settings are applied, since the line it is asked for is logged while
    // the commands go out.
    LogCapture log;
    const QList<QByteArray> sent = applyAndCollect();
    QCOMPARE(commandsOf(sent), (QStringList{"setuart", "setio", "setremote", "setioremote", "setrelay"}));
    // The %1 takes the record id. Ids 0 and 1 go out with the settings answered for id 0 (9600, 7,
    // 2, 2), ids 2 and 3 with those answered for id 3 (19200, 8, 1, 1).
    const QByteArray rs232 = R"({"baudrate":9600,"datawidth":7,"id":%1,"parity":2,"stopbit":2})";
    const QByteArray rs485 = R"({"baudrate":19200,"datawidth":8,"id":%1,"parity":1,"stopbit":1})";
    QCOMPARE(QString::fromUtf8(sent.at(0)),
             QStringLiteral(R"({"cmd":"setuart","uarts":[%1,%2,%3,%4]})")
                 .arg(QString::fromLatin1(rs232).arg(0), QString::fromLatin1(rs232).arg(1),
                      QString::fromLatin1(rs485).arg(2), QString::fromLatin1(rs485).arg(3)));
    // The answers carried no dir. It follows from the mode: mode 2 goes out with dir 1, mode 3
    // with dir 0.
    QCOMPARE(sent.at(1), QByteArray(R"({"cmd":"setio","ios":[{"dir":1,"id":0,"mode":2,"val":0},{"dir":0,"id":1,"mode":3,"val":1}]})"));
    QCOMPARE(sent.at(4), QByteArray(R"({"cmd":"setrelay","relays":[{"id":0,"status":0}]})"));
    QCOMPARE(log.starting("setIOS: "), QStringList{QString::fromUtf8("setIOS: " + sent.at(1))});
    // The USB answer is taken into the hidden group, never sent back.
    QVERIFY(child<QRadioButton>("usbDeviceRadioButton")->isChecked());

    // The operator's choice on the panel makes the pins known as well.
    m_h->dialog.reset();
    // A new dialog that gets no answers at all, so whatever it knows about pins and relay comes
    // from the two clicks below.
    QVERIFY(open(64, 1));
    child<IOIRWidget>("IOIR00Widget")->findChild<QRadioButton *>("ioOutSel")->click();
    child<RelayWidget>("Relay00Widget")->findChild<QRadioButton *>("radioButton_2")->click();
    const QList<QByteArray> chosen = applyAndCollect();
    QCOMPARE(commandsOf(chosen), (QStringList{"setuart", "setio", "setremote", "setioremote", "setrelay"}));
    // Only the widget of pin 0 was clicked, yet the command carries both pins; the untouched pin 1
    // goes out with mode 3 and val 1.
    QCOMPARE(chosen.at(1), QByteArray(R"({"cmd":"setio","ios":[{"dir":1,"id":0,"mode":2,"val":0},{"dir":0,"id":1,"mode":3,"val":1}]})"));
    QCOMPARE(chosen.at(4), QByteArray(R"({"cmd":"setrelay","relays":[{"id":0,"status":1}]})"));
}

void TstQ815DevParamDlg::repliesFillBothForms_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("single-port form") << 0;
    QTest::newRow("full form") << 1;
}

void TstQ815DevParamDlg::repliesFillBothForms()
{
    QFETCH(int, variant);
    QVERIFY(open(57, variant));
    // The type picks the row: type 1 ends up in the RS485 target, type 2 in the IR target. Each
    // entry has its own address and port, so a mix-up would show.
    QVERIFY(reply(R"({"cmd":"getremote","remote":[{"type":0,"remoteip":"10.0.0.1","port":8000},)"
                  R"({"type":1,"remoteip":"10.0.0.2","port":8001},{"type":2,"remoteip":"10.0.0.3","port":8002}]})"));
    QVERIFY(reply(R"({"cmd":"getioremote","remote":[{"id":0,"type":5,"ip":"10.0.1.1","port":9001},)"
                  R"({"id":1,"type":1,"ip":"10.0.1.2","port":9002}]})"));
    QVERIFY(reply(R"({"cmd":"getlocal","local":[{"type":0,"port":5000},{"type":3,"port":20001},{"type":5,"port":9}]})"));
    // The same answer goes to both forms. The single-port form must take id 0 and ignore id 3.
    QVERIFY(reply(R"({"cmd":"getuart","uarts":[{"id":0,"baudrate":2400,"datawidth":6,"stopbit":2,"parity":1},)"
                  R"({"id":3,"baudrate":4800,"datawidth":5,"stopbit":1,"parity":2}]})"));
    QVERIFY(sync());
    QCOMPARE(child<QLineEdit>("RS485TargetIP")->text(), QStringLiteral("10.0.0.2"));
    QCOMPARE(child<QLineEdit>("IRTargetPort")->text(), QStringLiteral("8002"));
    // Kind 5 fills address and port, not the kind list.
    QCOMPARE(child<QLineEdit>("IOTargetIP")->text(), QStringLiteral("10.0.1.1"));
    QCOMPARE(child<QLineEdit>("IOTargetPort")->text(), QStringLiteral("9001"));
    QCOMPARE(child<QComboBox>("ioType")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>("ioType_2")->currentIndex(), 1);
    QCOMPARE(child<QLineEdit>("IRLocalTcpPort")->text(), QStringLiteral("20001"));
    QCOMPARE(child<QComboBox>("baudrate")->currentText(), QStringLiteral("2400"));
    QCOMPARE(child<QComboBox>("parity")->currentText(), QStringLiteral("Odd"));
    // The RS485 record exists in the full form only.
    QCOMPARE(m_h->dialog->uartRecords().size(), variant ? 2 : 1);
    if (variant)
        QCOMPARE(m_h->dialog->uartRecords().at(1).baudrate, 4800);
}

void TstQ815DevParamDlg::badTargetsAreRefused()
{
    QVERIFY(open(57, 1));
    child<QLineEdit>("IOTargetIP_2")->setText(QStringLiteral("10.0.0"));
    // One bad field stops the whole apply: not even the serial settings, which are valid, are
    // sent.
    QCOMPARE(applyAndCollect(), QList<QByteArray>());
    // QTRY_COMPARE keeps the event loop running until the text is there, so the message may arrive
    // after applyAndCollect() has returned.
    QTRY_COMPARE(m_notifier->texts(), QStringList{"IO2目标IP不是有效的IPv4地址!"});
    // The address is made valid again first; otherwise it would still be a reason to refuse and
    // the port would not be tested on its own.
    child<QLineEdit>("IOTargetIP_2")->setText(QStringLiteral("10.0.0.1"));
    // One more than 65535, the largest value a 16-bit port can have.
    child<QLineEdit>("RS232TargetPort")->setText(QStringLiteral("65536"));
    QCOMPARE(applyAndCollect(), QList<QByteArray>());
    // The notifier still holds the message about the address, so the newest one is compared.
    QTRY_COMPARE(m_notifier->texts().last(), QStringLiteral("RS232目标IP的端口必须是0到65535之间的数字!"));
    // The single-port form sends no target, so none is checked.
    m_h->dialog.reset();
    QVERIFY(open(57, 0));
    child<QLineEdit>("RS232TargetPort")->setText(QStringLiteral("abc"));
    QCOMPARE(commandsOf(applyAndCollect()), QStringList{"setuart"});
}

QTEST_MAIN(TstQ815DevParamDlg)
#include "tst_q815devparamdlg.moc"
