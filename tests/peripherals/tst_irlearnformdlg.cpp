/*
 * Drives the infrared learning dialog, its controller and the learning panel against a fake TCP
 * device on a loopback address. The usual path is a script handed to the node, the node listening,
 * the address passed to setDevInfo, a click on the start button, and then the bytes travelling
 * back through the controller into labels and text. Reports are a four-byte carrier followed by
 * code bytes, and the codec is also checked alone, without a socket. Since reports arrive through
 * the event loop, most checks on received data poll, while the effects of a local click are often
 * checked at once.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTcpSocket>
#include <QTextEdit>

#include "db/uidata.h"
#include "peripherals/irlearncontroller.h"
#include "peripherals/irleanwidget.h"
#include "peripherals/irlearnformdlg.h"
#include "peripherals/irlearnreportcodec.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/testenv.h"

namespace {
const QString kDeviceIp = QStringLiteral("127.0.0.2");
const quint16 kLearnPort = 20001;

// Turns spaced hex text into raw bytes, so "70 94" becomes the two bytes 0x70 and 0x94.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
} // namespace

class TstIrLearnFormDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reportDecoding_data();
    void reportDecoding();
    void reportShowsCarrierAndCode_data();
    void reportShowsCarrierAndCode();
    void startTwiceKeepsOneConnection();
    void endDropsTheConnectionAndEmpties();
    void saveBeforeAnyReport();
    void refusedConnectionLeavesTheStatus();
    void longReportsAreCut();
    void panelAppendsEveryReport();

private:
    // The search goes down through the children of the parent and needs both the object name and
    // the type T to match, so renaming a widget in a form breaks these tests at the assert.
    template <typename T>
    T *child(QObject *parent, const char *name) const
    {
        T *w = parent->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }
    bool listen(const QVector<FakeTcpNode::Step> &script);

    // Built anew by init for each test function and each data row, so connection counts and
    // received bytes start from nothing.
    std::unique_ptr<FakeTcpNode> m_node;
};

void TstIrLearnFormDlg::initTestCase()
{
    // Stands in initTestCase because QtTest runs none of the test functions when this step fails
    // or skips.
    TRIVANE_REQUIRE_NETNS();
}

void TstIrLearnFormDlg::init()
{
    UIData::getInstance()->m_vlanMode = 0;
    m_node = std::make_unique<FakeTcpNode>();
}

void TstIrLearnFormDlg::cleanup()
{
    // The dialogs are locals of the test functions and are already destroyed here, so the client
    // side goes away before the node does.
    m_node.reset();
}

bool TstIrLearnFormDlg::listen(const QVector<FakeTcpNode::Step> &script)
{
    // The script is in place before the port opens, so the first connection already finds it. A
    // false return means the address could not be bound, hence the QVERIFY around each call.
    m_node->setScript(script);
    return m_node->listen(kDeviceIp, kLearnPort);
}

void TstIrLearnFormDlg::reportDecoding_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<bool>("hasCode");
    QTest::addColumn<int>("carrier");
    QTest::addColumn<QByteArray>("code");
    // The carrier is little-endian: 70 94 00 00 is 0x00009470, which is 38000. What follows the
    // fourth byte is the code.
    QTest::newRow("38000 and three bytes") << hex("70 94 00 00 01 A2 FF") << true << 38000 << hex("01 A2 FF");
    // The four bytes are read as a signed number, so all ones give -1 and are not rejected. One
    // byte of code is enough for hasCode.
    QTest::newRow("negative carrier") << hex("FF FF FF FF 00") << true << -1 << hex("00");
    // Without a fifth byte the carrier is reported as 0, although these same bytes gave 38000 in
    // the first row.
    QTest::newRow("four bytes carry no code") << hex("70 94 00 00") << false << 0 << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << 0 << QByteArray();
}

void TstIrLearnFormDlg::reportDecoding()
{
    QFETCH(QByteArray, report);
    QFETCH(bool, hasCode);
    QFETCH(int, carrier);
    QFETCH(QByteArray, code);
    const IrLearnReportCodec::IrLearnReport r = IrLearnReportCodec::decode(report);
    QCOMPARE(r.hasCode, hasCode);
    QCOMPARE(int(r.carrierfrequency), carrier);
    QCOMPARE(r.code, code);
}

void TstIrLearnFormDlg::reportShowsCarrierAndCode_data()
{
    QTest::addColumn<QVector<FakeTcpNode::Step>>("script");
    QTest::addColumn<QString>("carrier");
    QTest::addColumn<QString>("keyCode");
    QTest::addColumn<int>("reports");
    QTest::addColumn<int>("gatherMs");
    using S = FakeTcpNode;
    QTest::newRow("one piece") << QVector<S::Step>{S::send(hex("70 94 00 00 01 A2 FF"))} << "38000" << "01 A2 FF" << 1 << 100;
    // A long gather interval, so that a slow machine cannot split the pieces.
    QTest::newRow("two pieces show as one")
        << QVector<S::Step>{S::send(hex("70 94")), S::delay(20), S::send(hex("00 00 01 A2 FF"))} << "38000"
        << "01 A2 FF" << 1 << 2000;
    // The pause of 1000 ms is ten times the gather interval of 100 ms, so the first report is
    // closed before the second begins.
    QTest::newRow("a later report replaces the first")
        << QVector<S::Step>{S::send(hex("A0 8C 00 00 01 02")), S::delay(1000), S::send(hex("70 94 00 00 0A 0B"))}
        << "38000" << "0A 0B" << 2 << 100;
    // The second report would decode to 38000, but having no code it leaves the 36000 of the first
    // (A0 8C is 0x8CA0) on the form.
    QTest::newRow("four bytes empty the code and keep the carrier")
        << QVector<S::Step>{S::send(hex("A0 8C 00 00 01 02")), S::delay(1000), S::send(hex("70 94 00 00"))} << "36000"
        << "" << 2 << 100;
}

void TstIrLearnFormDlg::reportShowsCarrierAndCode()
{
    QFETCH(QVector<FakeTcpNode::Step>, script);
    QFETCH(QString, carrier);
    QFETCH(QString, keyCode);
    QFETCH(int, reports);
    QFETCH(int, gatherMs);
    QVERIFY(listen(script));
    IrLearnFormDlg dlg;
    // Set before learning starts, so it already governs the first bytes that arrive.
    dlg.controller()->setGatherInterval(gatherMs);
    dlg.setDevInfo(kDeviceIp, kLearnPort);
    QCOMPARE(child<QLineEdit>(&dlg, "lineEdit")->text(), kDeviceIp);
    QCOMPARE(child<QLabel>(&dlg, "label_4")->text(), QStringLiteral("设备离线"));
    // The spy is attached before the click so that no report can slip past the count.
    QSignalSpy spy(dlg.controller(), &IrLearnController::signalReport);
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton"), Qt::LeftButton);
    QTRY_COMPARE(child<QLabel>(&dlg, "label_4")->text(), QStringLiteral("设备已连接"));
    // Five seconds leave room for the 2000 ms gather interval of the two-piece row.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), reports, 5000);
    QCOMPARE(child<QLabel>(&dlg, "label_6")->text(), carrier);
    QCOMPARE(dlg.getKeyCode(), keyCode);
    QCOMPARE(dlg.getCarrier(), carrier.toInt());
    // Nothing is ever sent on the learning connection.
    QCOMPARE(m_node->received(), QList<QByteArray>{QByteArray()});
}

void TstIrLearnFormDlg::startTwiceKeepsOneConnection()
{
    QVERIFY(listen({}));
    IrLearnFormDlg dlg;
    dlg.setDevInfo(kDeviceIp, kLearnPort);
    // The IP typed into the form is not used.
    child<QLineEdit>(&dlg, "lineEdit")->setText(QStringLiteral("127.0.0.9"));
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton"), Qt::LeftButton);
    // The second click comes while the first attempt may still be under way, and the third further
    // down once the status says connected. Neither may open another socket.
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton"), Qt::LeftButton);
    QTRY_COMPARE(child<QLabel>(&dlg, "label_4")->text(), QStringLiteral("设备已连接"));
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton"), Qt::LeftButton);
    QVERIFY(m_node->waitForConnections(1, 5000));
    // A wait that has to run out: 200 ms are given for a surplus connection to show itself.
    QVERIFY(!m_node->waitForConnections(2, 200));
    QCOMPARE(m_node->connectionCount(), 1);
}

void TstIrLearnFormDlg::endDropsTheConnectionAndEmpties()
{
    QVERIFY(listen({FakeTcpNode::send(hex("70 94 00 00 01 A2 FF"))}));
    IrLearnFormDlg dlg;
    dlg.setDevInfo(kDeviceIp, kLearnPort);
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton"), Qt::LeftButton);
    QTRY_COMPARE(dlg.getKeyCode(), QStringLiteral("01 A2 FF"));
    // "清空" empties the code only.
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_3"), Qt::LeftButton);
    QCOMPARE(dlg.getKeyCode(), QString());
    QVERIFY(dlg.controller()->isConnected());
    QCOMPARE(child<QLabel>(&dlg, "label_6")->text(), QStringLiteral("38000"));
    // The code was just emptied, so text is put back by hand. Otherwise the empty result after the
    // end button would prove nothing.
    child<QTextEdit>(&dlg, "textEdit")->setPlainText(QStringLiteral("05 06"));
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_2"), Qt::LeftButton);
    // Compared without polling, so the status and the code must change within the click itself.
    QCOMPARE(child<QLabel>(&dlg, "label_4")->text(), QStringLiteral("设备断开"));
    QCOMPARE(dlg.getKeyCode(), QString());
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton"), Qt::LeftButton);
    QTRY_COMPARE(child<QLabel>(&dlg, "label_4")->text(), QStringLiteral("设备已连接"));
    // Ending must leave the controller able to start again. The node counts both connections, the
    // dropped one included.
    QVERIFY(m_node->waitForConnections(2, 5000));
}

void TstIrLearnFormDlg::saveBeforeAnyReport()
{
    IrLearnFormDlg dlg;
    dlg.setDevInfo(kDeviceIp, kLearnPort);
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton_4"), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // With no report the carrier falls back to 38000, so hasReport is what tells a default from a
    // learned value.
    QCOMPARE(dlg.getCarrier(), 38000);
    QCOMPARE(dlg.getKeyCode(), QString());
    QVERIFY(!dlg.hasReport());
}

void TstIrLearnFormDlg::refusedConnectionLeavesTheStatus()
{
    IrLearnFormDlg dlg;
    dlg.setDevInfo(kDeviceIp, kLearnPort); // nothing listens
    QTest::mouseClick(child<QPushButton>(&dlg, "pushButton"), Qt::LeftButton);
    QTRY_COMPARE(dlg.controller()->socket()->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(child<QLabel>(&dlg, "label_4")->text(), QStringLiteral("设备离线"));
    // A name instead of an address is never looked up.
    dlg.setDevInfo(QStringLiteral("learn.example"), kLearnPort);
    dlg.onStartLearn();
    // Checked straight after the call, because a lookup that had begun would already show in the
    // socket state.
    QCOMPARE(dlg.controller()->socket()->state(), QAbstractSocket::UnconnectedState);
}

void TstIrLearnFormDlg::longReportsAreCut()
{
    const QByteArray big(IrLearnController::kMaxReportBytes + 100, '\x11');
    QVERIFY(listen({FakeTcpNode::send(big)}));
    IrLearnController c(true);
    c.setDevInfo(kDeviceIp, kLearnPort);
    QSignalSpy spy(&c, &IrLearnController::signalReport);
    c.startLearn();
    QTRY_VERIFY(spy.count() >= 1);
    QCOMPARE(spy.at(0).at(0).toByteArray().size(), IrLearnController::kMaxReportBytes);
    // TCP has no message borders, so the 100 surplus bytes may come as a further report. How many
    // there are is left open, and the limit is checked on each.
    for (const QList<QVariant> &r : spy)
        QVERIFY(r.at(0).toByteArray().size() <= IrLearnController::kMaxReportBytes);
}

void TstIrLearnFormDlg::panelAppendsEveryReport()
{
    QVERIFY(listen({FakeTcpNode::send(hex("70 94 00 00 01 A2 FF")), FakeTcpNode::delay(1000),
                    FakeTcpNode::send(hex("70 94 00 00")), FakeTcpNode::close()}));
    IRLeanWidget panel;
    panel.setDevInfo(kDeviceIp, kLearnPort);
    QCOMPARE(child<QLineEdit>(&panel, "lineEdit")->text(), kDeviceIp);
    QCOMPARE(panel.controller()->socket()->proxy().type(), QNetworkProxy::NoProxy);
    QSignalSpy spy(panel.controller(), &IrLearnController::signalReport);
    QTest::mouseClick(child<QPushButton>(&panel, "pushButton"), Qt::LeftButton);
    // The first report has to be seen alone, within the 1000 ms before the second, as the next
    // comparison expects the text of just one.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(panel.text(), QStringLiteral("\n\n70 94 00 00 01 A2 FF "));
    // The second report follows behind its own separator; the device then closes.
    QTRY_COMPARE(child<QLabel>(&panel, "label_4")->text(), QStringLiteral("设备断开"));
    QCOMPARE(panel.text(), QStringLiteral("\n\n70 94 00 00 01 A2 FF \n\n70 94 00 00 "));
    // Each byte gives two upper-case digits and a trailing space, so 0x0F is written "0F " with
    // its leading zero.
    QCOMPARE(IRLeanWidget::toHexString(hex("00 0F")), QStringLiteral("00 0F "));
    // Ending also empties the text when the device has already closed the connection by itself.
    panel.endLearn();
    QCOMPARE(panel.text(), QString());
}

QTEST_MAIN(TstIrLearnFormDlg)
#include "tst_irlearnformdlg.moc"
