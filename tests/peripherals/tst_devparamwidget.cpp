/*
 * Runs the device parameter dialog against a fake device on the loopback network and checks both
 * ends: the frames that reach the device and what the form shows. Most tests let
 * openAndWaitForQueries() give the dialog its address, collect the opening queries and note the
 * socket they came from. Answers go back to that socket through reply(), and clickApply() starts a
 * send. Because sending and receiving run on the event loop, results are awaited with QTRY macros,
 * signal spies or a marker reply rather than read at once.
 */
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/progressdialog.h"
#include "app/replywaitcontroller.h"
#include "app/replywaitlabel.h"
#include "db/uidata.h"
#include "deviceconfig/controlframecodec.h"
#include "peripherals/devparamcontroller.h"
#include "peripherals/devparamdlg.h"
#include "peripherals/devparamwidget.h"
#include "peripherals/irleanwidget.h"
#include "peripherals/irlearncontroller.h"
#include "peripherals/pacedsendcontroller.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/outputcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

namespace Cf = ControlFrameCodec;

namespace {
const quint16 kPort = 6004;
// The dialog is given this address and the fake device binds to it, so the two must agree.
const QString kDeviceIp = QStringLiteral("127.0.0.2");
// The time stamps carried by signalSent are in nanoseconds; this is one millisecond.
constexpr qint64 kMs = 1000000;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Built from the codec's own subcommand list, so the expected order follows that list. The tests
// separately expect six queries.
QList<QByteArray> queryFrames()
{
    QList<QByteArray> out;
    for (quint8 s : Cf::panelQuerySubcmds())
        out << Cf::buildQuery(s);
    return out;
}

// Hex text makes a failed list comparison readable.
QList<QByteArray> hexList(const QList<QByteArray> &frames)
{
    QList<QByteArray> out;
    for (const QByteArray &f : frames)
        out << f.toHex(' ');
    return out;
}
} // namespace

// QtTest uses one object for the whole run, while init() and cleanup() replace the device, the
// notifier and the dialog around each test. The client address and port belong to the current
// dialog's socket and hold good only after openAndWaitForQueries(). The marker number carries on
// from test to test.
class TstDevParamWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openingQueriesArePacedWithoutBlocking();
    void pinModeReplies_data();
    void pinModeReplies();
    void repliesFillTheForm();
    void foreignAndTruncatedRepliesAreIgnored();
    void applyInIoModeSendsTheFramesPaced();
    void applyWithoutModeSendsSerialAndForwardingOnly();
    void invalidTargetIps_data();
    void invalidTargetIps();
    void portsOutsideTheirRange_data();
    void portsOutsideTheirRange();
    void silentDeviceIsToldNotShownAsRead();
    void partlyAnsweringDeviceNamesWhatWasNotRead();
    void learnButtonTogglesThePanel();

private:
    template <typename T>
    T *child(const char *name) const
    {
        // Looks the widget up by type and object name, so renaming a widget in the form means
        // changing the name here as well.
        T *w = m_dlg->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }
    // Gives the dialog the fake device's address and waits for the six queries.
    bool openAndWaitForQueries();
    bool reply(const QByteArray &frame);
    // A reply that changes nothing the tests look at, to know that the ones
    // sent before it have been handled.
    bool replyAndWaitForMarker();
    void fillTargets(const QString &rs232, const QString &io, const QString &ir);
    void fillPorts(const QString &rs232, const QString &io, const QString &ir);
    ReplyWaitLabel *waitLabel() const { return child<ReplyWaitLabel>("waitLabel"); }
    void clickApply();

    std::unique_ptr<FakeJsonDevice> m_node;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<DevParamDlg> m_dlg;
    QHostAddress m_clientAddress;
    quint16 m_clientPort = 0;
    // Raised before each use, so no two markers are alike and an older number left in the field
    // cannot pass for the new one.
    int m_marker = 10000;
};

void TstDevParamWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstDevParamWidget::init()
{
    // The UIData instance is shared and outlives the dialog, so its mode is set again for each
    // test.
    UIData::getInstance()->m_vlanMode = 0;
    m_node = std::make_unique<FakeJsonDevice>(QHostAddress(kDeviceIp), kPort);
    // The device has to listen before a test calls setIp(), since the first query leaves within
    // that call.
    QVERIFY(m_node->start());
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
    m_dlg = std::make_unique<DevParamDlg>();
}

void TstDevParamWidget::cleanup()
{
    // The reverse of init(): the dialog goes first, while the notifier and the device it works
    // with still exist.
    m_dlg.reset();
    m_notifier.reset();
    m_node.reset();
}

bool TstDevParamWidget::openAndWaitForQueries()
{
    m_dlg->setIp(kDeviceIp);
    // The count must be exactly six. Waiting also runs the event loop, which the paced queries
    // need in order to leave.
    if (!QTest::qWaitFor([&] { return m_node->count() == 6; }, 5000))
        return false;
    // The dialog's own port is known only from the datagrams it sends, so the answers are
    // addressed to the sender of the last query.
    m_clientAddress = m_node->lastSender();
    m_clientPort = m_node->lastSenderPort();
    // From here on the device's count covers only what the test itself causes.
    m_node->clear();
    return m_clientPort != 0;
}

// True only says that the datagram was sent. To know that the dialog has handled it, wait for a
// visible change or use replyAndWaitForMarker().
bool TstDevParamWidget::reply(const QByteArray &frame)
{
    return m_node->sendTo(frame, m_clientAddress, m_clientPort);
}

// Sends a local-ports reply with a fresh number and waits until the form shows it. Replies sent
// earlier to the same socket are queued ahead of it and so are handled by then. This is how a test
// can tell that a reply had no effect. It overwrites the four local port fields.
bool TstDevParamWidget::replyAndWaitForMarker()
{
    ++m_marker;
    QByteArray local = hex("F5 03 16 10");
    for (int i = 0; i < 4; ++i) {
        const quint32 v = quint32(m_marker);
        // The number is copied as it lies in memory, which on a little-endian host is the
        // low-byte-first order of the frame: 10001 becomes 11 27 00 00.
        local.append(reinterpret_cast<const char *>(&v), 4);
    }
    local.append(char(0x5F));
    if (!reply(local))
        return false;
    const QString expected = QString::number(m_marker);
    return QTest::qWaitFor([&] { return child<QLineEdit>("localTcpPort")->text() == expected; }, 5000);
}

// setText() is not held back by a field's validator, so these two helpers can also put in values
// that an operator could not finish typing.
void TstDevParamWidget::fillTargets(const QString &rs232, const QString &io, const QString &ir)
{
    child<QLineEdit>("RS232TargetIP")->setText(rs232);
    child<QLineEdit>("IOTargetIP")->setText(io);
    child<QLineEdit>("IRTargetIP")->setText(ir);
}

void TstDevParamWidget::fillPorts(const QString &rs232, const QString &io, const QString &ir)
{
    child<QLineEdit>("RS232TargetPort")->setText(rs232);
    child<QLineEdit>("IOTargetPort")->setText(io);
    child<QLineEdit>("IRTargetPort")->setText(ir);
}

// The click is delivered before this returns, so callers can check at once what the handler did
// directly. Later frames still need the event loop.
void TstDevParamWidget::clickApply()
{
    QTest::mouseClick(child<QPushButton>("pushButton"), Qt::LeftButton);
}

void TstDevParamWidget::openingQueriesArePacedWithoutBlocking()
{
    // The spy has to exist before setIp(), which emits the first signal itself.
    QSignalSpy sent(m_dlg->paramWidget()->controller()->sender(), &PacedSendController::signalSent);
    m_dlg->setIp(kDeviceIp);
    // setIp hands the first query out and returns; the rest follow on timers.
    QCOMPARE(sent.count(), 1);
    QTRY_COMPARE(m_node->count(), 6);
    QCOMPARE(hexList(m_node->texts()), hexList(queryFrames()));
    QCOMPARE(sent.count(), 6);
    // Only the lower bound is checked: a busy machine may delay a timer, but two queries must not
    // be closer than 50 ms.
    for (int i = 1; i < sent.count(); ++i)
        QVERIFY2(sent.at(i).at(3).toLongLong() - sent.at(i - 1).at(3).toLongLong() >= 50 * kMs,
                 qPrintable(QStringLiteral("query %1 came too soon").arg(i)));
}

// Mode 3 selects IO and 1 selects IR receive; the other values tried, 0, 2 and 7, end up as IR
// send. The output levels are usable only in IO mode and learning only in IR receive.
void TstDevParamWidget::pinModeReplies_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<bool>("levelsEnabled");
    QTest::addColumn<bool>("learnEnabled");
    QTest::newRow("3 is IO") << 3 << "IOSelect" << true << false;
    QTest::newRow("1 is IR receive") << 1 << "IRRecvSelect" << false << true;
    QTest::newRow("2 is IR send") << 2 << "IRSendSelect" << false << false;
    QTest::newRow("0 is IR send") << 0 << "IRSendSelect" << false << false;
    QTest::newRow("7 is IR send") << 7 << "IRSendSelect" << false << false;
}

void TstDevParamWidget::pinModeReplies()
{
    QFETCH(int, mode);
    QFETCH(QString, ticked);
    QFETCH(bool, levelsEnabled);
    QFETCH(bool, learnEnabled);
    QVERIFY(openAndWaitForQueries());
    QVERIFY(reply(Cf::buildFrame(Cf::kIoPinModeSubcmd, QByteArray(1, char(mode)))));
    // Only the tick is awaited. The enabled states are compared without another wait, so they must
    // change together with it.
    QTRY_VERIFY(m_dlg->findChild<QRadioButton *>(ticked)->isChecked());
    QCOMPARE(child<QRadioButton>("outputH")->isEnabled(), levelsEnabled);
    QCOMPARE(child<QRadioButton>("outputL")->isEnabled(), levelsEnabled);
    QCOMPARE(child<QPushButton>("pushButton_2")->isEnabled(), learnEnabled);
}

void TstDevParamWidget::repliesFillTheForm()
{
    QVERIFY(openAndWaitForQueries());
    QVERIFY(reply(hex("F5 03 10 07 00 4B 00 00 07 02 02 5F")));  // 19200, 7 bits, 2 stop bits, even
    QVERIFY(reply(hex("F5 03 0C 01 01 5F")));
    QVERIFY(reply(hex("F5 03 0D 01 00 5F")));
    QVERIFY(reply(hex("F5 03 14 24"
                      "00000000 C0A80164 10270000"
                      "05000000 01020304 11270000"
                      "02000000 0A000002 60EA0000 5F")));
    QVERIFY(reply(hex("F5 03 16 10 11270000 12270000 13270000 214E0000 5F")));
    // The local ports come in the last reply, so once this field is filled the four before it have
    // been handled.
    QTRY_COMPARE(child<QLineEdit>("localTcpPort")->text(), QStringLiteral("20001"));
    QCOMPARE(child<QComboBox>("baudrate")->currentText(), QStringLiteral("19200"));
    QCOMPARE(child<QComboBox>("dataCount")->currentText(), QStringLiteral("7"));
    QCOMPARE(child<QComboBox>("stopbit")->currentText(), QStringLiteral("2"));
    QCOMPARE(child<QComboBox>("parity")->currentText(), QStringLiteral("Even"));
    QVERIFY(child<QRadioButton>("outputH")->isChecked());
    QVERIFY(child<QRadioButton>("inputL")->isChecked());
    // The input level is set on the button even though the button itself is hidden.
    QVERIFY(child<QRadioButton>("inputL")->isHidden());
    QCOMPARE(child<QLineEdit>("RS232TargetIP")->text(), QStringLiteral("192.168.1.100"));
    QCOMPARE(child<QLineEdit>("RS232TargetPort")->text(), QStringLiteral("10000"));
    QCOMPARE(child<QLineEdit>("IOTargetIP")->text(), QString()); // kind 5 skipped
    QCOMPARE(child<QLineEdit>("IRTargetIP")->text(), QStringLiteral("10.0.0.2"));
    QCOMPARE(child<QLineEdit>("IRTargetPort")->text(), QStringLiteral("60000"));
    QCOMPARE(child<QLineEdit>("RS232LocalUdpPort")->text(), QStringLiteral("10001"));
    QCOMPARE(child<QLineEdit>("IOLocalUdpPort")->text(), QStringLiteral("10002"));
    QCOMPARE(child<QLineEdit>("IRLocalUdpPort")->text(), QStringLiteral("10003"));

    // A baud rate the list lacks leaves the list as it was.
    QVERIFY(reply(hex("F5 03 10 07 40 38 00 00 08 01 00 5F")));
    // An unchanged field gives nothing to wait for, so the marker shows that the reply with 14400
    // baud has been handled.
    QVERIFY(replyAndWaitForMarker());
    QCOMPARE(child<QComboBox>("baudrate")->currentText(), QStringLiteral("19200"));
    // Parity went from Even to None, so the reply was taken and only its baud rate was passed
    // over.
    QCOMPARE(child<QComboBox>("parity")->currentText(), QStringLiteral("None"));
}

void TstDevParamWidget::foreignAndTruncatedRepliesAreIgnored()
{
    QVERIFY(openAndWaitForQueries());
    FakeJsonDevice other(QHostAddress(QStringLiteral("127.0.0.3")), kPort);
    QVERIFY(other.start());
    // A well-formed mode reply that would tick IO. It comes from the same port, so only the
    // sender's address tells it apart.
    QVERIFY(other.sendTo(hex("F5 03 0B 01 03 5F"), m_clientAddress, m_clientPort));
    // The length byte promises nine payload bytes; only one arrived.
    QVERIFY(reply(hex("F5 03 0B 09 01 5F")));
    // The length byte states 16 bytes, but a single port of four follows.
    QVERIFY(reply(hex("F5 03 16 10 11270000 5F")));
    QVERIFY(replyAndWaitForMarker());
    // No mode was ticked before, so a tick on one of the three would mean that an ignored reply
    // got through.
    QVERIFY(!child<QRadioButton>("IOSelect")->isChecked());
    QVERIFY(!child<QRadioButton>("IRRecvSelect")->isChecked());
    QVERIFY(!child<QRadioButton>("IRSendSelect")->isChecked());
    QCOMPARE(child<QLineEdit>("RS232LocalUdpPort")->text(), QString::number(m_marker));
}

void TstDevParamWidget::applyInIoModeSendsTheFramesPaced()
{
    QVERIFY(openAndWaitForQueries());
    // The mode has to be ticked first: without one, Apply leaves out the mode and output level
    // frames.
    QVERIFY(reply(hex("F5 03 0B 01 03 5F")));
    QTRY_VERIFY(child<QRadioButton>("IOSelect")->isChecked());
    child<QComboBox>("baudrate")->setCurrentText(QStringLiteral("9600"));
    child<QComboBox>("dataCount")->setCurrentText(QStringLiteral("8"));
    child<QComboBox>("stopbit")->setCurrentText(QStringLiteral("1"));
    child<QComboBox>("parity")->setCurrentIndex(1);
    child<QRadioButton>("outputL")->setChecked(true);
    fillTargets(QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.21"), QStringLiteral("255.255.255.255"));
    child<QLineEdit>("RS232TargetPort")->setText(QStringLiteral("10001"));
    child<QLineEdit>("IOTargetPort")->setText(QStringLiteral("10002"));
    child<QLineEdit>("IRTargetPort")->setText(QStringLiteral("60000"));

    // Created after the opening queries, so it counts only the ten frames of this Apply.
    QSignalSpy sent(m_dlg->paramWidget()->controller()->sender(), &PacedSendController::signalSent);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // The ticks count how often the event loop gets a turn. The pauses add up to 1250 ms, room for
    // about 60 ticks, so the five asked for at the end leave a wide margin while still exposing a
    // blocking sleep.
    ticker.start(20);
    clickApply();
    // Only the serial frame has gone when the click returns.
    QCOMPARE(sent.count(), 1);
    QVERIFY(!m_dlg->paramWidget()->busyDialog()->isHidden());
    // Four frames with settings and then the six queries that read the form again.
    QTRY_COMPARE_WITH_TIMEOUT(m_node->count(), 10, 10000);
    QTRY_VERIFY(m_dlg->paramWidget()->busyDialog()->isHidden());

    QList<QByteArray> expected;
    expected << hex("F5 03 0F 07 80 25 00 00 08 01 01 5F") << hex("F5 03 0B 01 03 5F") << hex("F5 03 0C 01 00 5F")
             << hex("F5 03 13 24"
                    "00000000 C0A80114 11270000"
                    "01000000 C0A80115 12270000"
                    "02000000 FFFFFFFF 60EA0000 5F");
    expected << queryFrames();
    QCOMPARE(hexList(m_node->texts()), hexList(expected));

    // Pauses before each frame: 400 ms after the serial frame, then 200 ms,
    // 200 ms, 200 ms before the first query and 50 ms between queries.
    const qint64 pauses[] = {0, 400, 200, 200, 200, 50, 50, 50, 50, 50};
    QCOMPARE(sent.count(), 10);
    for (int i = 1; i < 10; ++i) {
        // pauses[i] is the least time between frame i - 1 and frame i, so index 0 is never used.
        const qint64 gap = sent.at(i).at(3).toLongLong() - sent.at(i - 1).at(3).toLongLong();
        QVERIFY2(gap >= pauses[i] * kMs, qPrintable(QStringLiteral("frame %1 after %2 ns").arg(i).arg(gap)));
    }
    // The event loop kept running throughout.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

void TstDevParamWidget::applyWithoutModeSendsSerialAndForwardingOnly()
{
    // No mode reply is sent, so none of the three mode buttons is ticked.
    QVERIFY(openAndWaitForQueries());
    fillTargets(QStringLiteral("10.1.1.1"), QStringLiteral("10.1.1.2"), QStringLiteral("10.1.1.3"));
    fillPorts(QStringLiteral("10000"), QStringLiteral("10000"), QStringLiteral("10000"));
    QSignalSpy finished(m_dlg->paramWidget()->controller(), &DevParamController::signalApplyFinished);
    clickApply();
    // The frames are spread over timers, so the signal cannot have come during the click and
    // wait() does not miss it.
    QVERIFY(finished.wait(5000));
    // The last datagram may still be on its way when the signal arrives. Eight is the serial
    // frame, the forwarding frame and six queries.
    QTRY_COMPARE(m_node->count(), 8);
    const QList<QByteArray> got = m_node->texts();
    QCOMPARE(got.size(), 8);
    QCOMPARE(got.at(0), hex("F5 03 0F 07 2C 01 00 00 05 01 00 5F")); // the first items: 300 5 1 None
    // Only the header is compared; the record contents are covered by the test in IO mode.
    QCOMPARE(got.at(1).left(4), hex("F5 03 13 24"));
    QCOMPARE(got.mid(2), queryFrames());
}

// Each row holds the message for the operator and the exact line printed. Code 2 stands for the
// zero address, and code 3 for a text that does not print back as itself, shown with the address
// it was read as. In the last row two fields are bad and only RS232, checked first, is reported.
void TstDevParamWidget::invalidTargetIps_data()
{
    QTest::addColumn<QString>("rs232");
    QTest::addColumn<QString>("io");
    QTest::addColumn<QString>("ir");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("printed");
    const QString ok = QStringLiteral("10.0.0.1");
    QTest::newRow("RS232 empty") << QString() << ok << ok << "RS232目标地址输入的IP不合法!"
                                 << QByteArray("Ip invalid 3,pAddr:,destIP:255.255.255.255\n");
    QTest::newRow("IO zero") << ok << "0.0.0.0" << ok << "IO目标地址输入的IP不合法!" << QByteArray("Ip invalid 2\n");
    QTest::newRow("IR three parts") << ok << ok << "192.168.1" << "IR目标地址输入的IP不合法!"
                                    << QByteArray("Ip invalid 3,pAddr:192.168.1,destIP:192.168.0.1\n");
    QTest::newRow("first bad field wins") << "abc" << "0.0.0.0" << ok << "RS232目标地址输入的IP不合法!"
                                          << QByteArray("Ip invalid 3,pAddr:abc,destIP:255.255.255.255\n");
}

void TstDevParamWidget::invalidTargetIps()
{
    QFETCH(QString, rs232);
    QFETCH(QString, io);
    QFETCH(QString, ir);
    QFETCH(QString, message);
    QFETCH(QByteArray, printed);
    QVERIFY(openAndWaitForQueries());
    fillTargets(rs232, io, ir);
    OutputCapture out;
    clickApply();
    // The capture spans just the click, so the line must be printed while the click is handled,
    // and nothing else may be printed with it.
    const QByteArray text = out.stop();
    QCOMPARE(text, printed);
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QVERIFY(m_dlg->paramWidget()->controller()->sender()->isIdle());
    QVERIFY(m_dlg->paramWidget()->busyDialog()->isHidden());
    // The round trip lets the event loop run, so a frame sent by mistake has a chance to arrive
    // before the count is checked.
    QVERIFY(replyAndWaitForMarker());
    QCOMPARE(m_node->count(), 0);
}

void TstDevParamWidget::portsOutsideTheirRange_data()
{
    // How a port outside the validator's range reaches the field, and the
    // message that names it.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("RS232 typed short") << "typed" << "RS232目标端口必须在10000到60000之间!";
    QTest::newRow("IO left empty") << "empty" << "IO目标端口必须在10000到60000之间!";
    QTest::newRow("IR as the device reported it") << "reply" << "IR目标端口必须在10000到60000之间!";
}

void TstDevParamWidget::portsOutsideTheirRange()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    QVERIFY(openAndWaitForQueries());
    fillTargets(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3"));
    // The other fields stay valid, so the message can only name the one spoiled below. 10000 is
    // the lowest port allowed.
    fillPorts(QStringLiteral("10000"), QStringLiteral("10000"), QStringLiteral("10000"));
    if (how == QLatin1String("typed")) {
        QLineEdit *port = child<QLineEdit>("RS232TargetPort");
        port->clear();
        QTest::keyClicks(port, QStringLiteral("5"));
        QCOMPARE(port->text(), QStringLiteral("5")); // the validator lets it through while typing
    } else if (how == QLatin1String("empty")) {
        child<QLineEdit>("IOTargetPort")->clear();
    } else {
        // 70 11 01 00 is 0x11170, or 70000. The other two records carry port 10000, so IR alone is
        // out of range.
        QVERIFY(reply(hex("F5 03 14 24"
                          "00000000 0A000001 10270000"
                          "01000000 0A000002 10270000"
                          "02000000 0A000003 70110100 5F"))); // 70000
        // Apply must wait for this: before the reply is handled the field still holds the valid
        // 10000 and the frames would be sent.
        QTRY_COMPARE(child<QLineEdit>("IRTargetPort")->text(), QStringLiteral("70000"));
    }
    clickApply();
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    QVERIFY(m_dlg->paramWidget()->controller()->sender()->isIdle());
    QVERIFY(m_dlg->paramWidget()->busyDialog()->isHidden());
    QVERIFY(replyAndWaitForMarker());
    QCOMPARE(m_node->count(), 0);
}

void TstDevParamWidget::silentDeviceIsToldNotShownAsRead()
{
    // The default is fixed here because the 8000 ms wait further down has to outlast it.
    QCOMPARE(m_dlg->paramWidget()->controller()->replyWait()->timeout(), 3000);
    QVERIFY(waitLabel()->isHidden());
    m_dlg->setIp(kDeviceIp);
    // The notice is already up when setIp() returns, before the device could have answered.
    QVERIFY(!waitLabel()->isHidden());
    QCOMPARE(waitLabel()->text(), QStringLiteral("正在等待设备应答…"));
    QTRY_COMPARE(m_node->count(), 6);
    // The fake device records and stays silent.
    QTRY_COMPARE_WITH_TIMEOUT(waitLabel()->text(), QStringLiteral("设备未应答，所示内容并非读自设备"), 8000);
    QVERIFY(!waitLabel()->isHidden());
    // A silent device is reported in the label only, without a message box.
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstDevParamWidget::partlyAnsweringDeviceNamesWhatWasNotRead()
{
    // Shortened before the address is given, so that the opening wait already uses it.
    m_dlg->paramWidget()->controller()->replyWait()->setTimeout(300);
    QVERIFY(openAndWaitForQueries());
    QVERIFY(reply(hex("F5 03 10 07 00 4B 00 00 07 02 02 5F")));
    QVERIFY(reply(hex("F5 03 0C 01 01 5F")));
    QVERIFY(reply(hex("F5 03 16 10 11270000 12270000 13270000 214E0000 5F")));
    // The output level has arrived, but IO/IR is still listed: that part also needs the pin mode
    // and the input level, which follow below.
    QTRY_COMPARE(waitLabel()->text(), QStringLiteral("设备未应答，以下部分并非读自设备：IO/IR、转发地址设置"));
    // Late answers still count; once all are in there is nothing to tell.
    QVERIFY(reply(hex("F5 03 0B 01 03 5F")));
    QVERIFY(reply(hex("F5 03 0D 01 00 5F")));
    QTRY_COMPARE(waitLabel()->text(), QStringLiteral("设备未应答，以下部分并非读自设备：转发地址设置"));
    QVERIFY(reply(hex("F5 03 14 24"
                      "00000000 0A000001 10270000"
                      "01000000 0A000002 10270000"
                      "02000000 0A000003 10270000 5F")));
    // The forwarding records were the last part outstanding, so the label goes away instead of
    // showing an empty list.
    QTRY_VERIFY(waitLabel()->isHidden());

    // Applying asks again, and the wait starts over.
    fillPorts(QStringLiteral("10000"), QStringLiteral("10000"), QStringLiteral("10000"));
    // Short pauses get the ten frames out quickly; this test is about the wait, not the pacing.
    m_dlg->paramWidget()->controller()->setSendPause(1);
    m_dlg->paramWidget()->controller()->setQueryPause(1);
    clickApply();
    QTRY_COMPARE(waitLabel()->text(), QStringLiteral("正在等待设备应答…"));
    // All four parts are listed, so answers from the first round do not count for the second.
    QTRY_COMPARE(waitLabel()->text(), QStringLiteral("设备未应答，以下部分并非读自设备：串口参数、IO/IR、转发地址设置、本地接收端口"));
}

void TstDevParamWidget::learnButtonTogglesThePanel()
{
    m_dlg->show();
    // The window is really shown, so the widths compared below are those of a laid-out dialog.
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    QVERIFY(openAndWaitForQueries());
    QPushButton *learn = child<QPushButton>("pushButton_2");
    // As long as no mode is known, learning stays disabled.
    QVERIFY(!learn->isEnabled());
    // The operator's switch to IR receive enables learning, IO disables it.
    child<QRadioButton>("IRRecvSelect")->click();
    QVERIFY(learn->isEnabled());
    QVERIFY(!child<QRadioButton>("outputH")->isEnabled());
    child<QRadioButton>("IOSelect")->click();
    QVERIFY(!learn->isEnabled());
    QVERIFY(child<QRadioButton>("outputH")->isEnabled());
    child<QRadioButton>("IRRecvSelect")->click();

    // The learning port comes from this reply: the fourth number, 20001, is handed on when the
    // button is pressed.
    QVERIFY(reply(hex("F5 03 16 10 11270000 12270000 13270000 214E0000 5F")));
    QTRY_COMPARE(child<QLineEdit>("localTcpPort")->text(), QStringLiteral("20001"));
    const int w0 = m_dlg->width();
    QVERIFY(m_dlg->learnWidget()->isHidden());
    QSignalSpy learnAsked(m_dlg->paramWidget(), &DevParamWidget::siganlIRLearn);
    QTest::mouseClick(learn, Qt::LeftButton);
    QCOMPARE(learnAsked.count(), 1);
    QCOMPARE(learnAsked.at(0).at(0).toString(), kDeviceIp);
    // The signal carries the device address and the port from the form; the panel must end up with
    // the same two values.
    QCOMPARE(learnAsked.at(0).at(1).toInt(), 20001);
    QVERIFY(!m_dlg->learnWidget()->isHidden());
    // The dialog grows by exactly the panel's width, and the second press has to give back exactly
    // that much.
    QCOMPARE(m_dlg->width(), w0 + DevParamDlg::kLearnPanelWidth);
    QCOMPARE(m_dlg->learnWidget()->findChild<QLineEdit *>("lineEdit")->text(), kDeviceIp);
    QCOMPARE(m_dlg->learnWidget()->controller()->port(), 20001);
    QTest::mouseClick(learn, Qt::LeftButton);
    QVERIFY(m_dlg->learnWidget()->isHidden());
    QCOMPARE(m_dlg->width(), w0);
}

// Widgets need a full application object, unlike in the codec test.
QTEST_MAIN(TstDevParamWidget)
#include "tst_devparamwidget.moc"
