/*
 * Opens three kinds of parameter dialog against a fake device on a loopback address and checks
 * that giving a dialog its address, not building it, sets off its queries. The fake device is made
 * anew for each test row, so its list of received texts starts empty and can be compared exactly.
 * The last test fills the table of the mid-control IR dialog and looks at nothing the device
 * received.
 */
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

#include "db/uidata.h"
#include "peripherals/midcontrolirdlg.h"
#include "peripherals/peripheralcommandcodec.h"
#include "peripherals/q3devparamdlg.h"
#include "peripherals/q448devparamdlg.h"
#include "peripherals/q815devparamdlg.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/testenv.h"

namespace {
const QString kIp = QStringLiteral("127.0.0.2");
} // namespace

class TstModelParamDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void queriesOnSetIp_data();
    void queriesOnSetIp();
    void midControlIrDialogTable();

private:
    std::unique_ptr<FakeJsonDevice> m_device;
};

void TstModelParamDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstModelParamDlg::init()
{
    // UIData is a singleton that outlives each row, so the mode is put back before every one.
    UIData::getInstance()->m_vlanMode = 0;
    m_device = std::make_unique<FakeJsonDevice>(QHostAddress(kIp), 6004);
    QVERIFY(m_device->start());
}

void TstModelParamDlg::cleanup()
{
    m_device.reset();
}

void TstModelParamDlg::queriesOnSetIp_data()
{
    QTest::addColumn<int>("kind"); // 0 Q3, 1 Q448, 2 Q815
    QTest::addColumn<QList<QByteArray>>("queries");
    QTest::newRow("full") << 0 << PeripheralCommandCodec::queryTexts();
    QTest::newRow("reduced") << 1 << PeripheralCommandCodec::reducedQueryTexts();
    QTest::newRow("RS232/RS485") << 2 << PeripheralCommandCodec::queryTexts();
}

void TstModelParamDlg::queriesOnSetIp()
{
    QFETCH(int, kind);
    QFETCH(QList<QByteArray>, queries);
    std::unique_ptr<ModelParamDlg> dlg;
    if (kind == 0)
        dlg = std::make_unique<Q3DevParamDlg>(7, 1);
    else if (kind == 1)
        dlg = std::make_unique<Q448DevParamDlg>(55, 0);
    else
        dlg = std::make_unique<Q815DevParamDlg>(64, 3);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("外设控制设置"));
    QCOMPARE(m_device->count(), 0);
    dlg->setIp(kIp);
    // The datagrams arrive through the event loop, hence the retry; comparing whole lists checks
    // the order as well.
    QTRY_COMPARE(m_device->texts(), queries);
    // The length of the last query tells the two lists apart: 18 bytes in the reduced list, 32 in
    // the full one.
    QCOMPARE(queries.last().size(), kind == 1 ? 18 : 32);
    QCOMPARE(dlg->modelCode(), kind == 0 ? 7 : kind == 1 ? 55 : 64);
    QCOMPARE(dlg->variantFlag(), kind == 0 ? 1 : kind == 1 ? 0 : 3);
    QTest::mouseClick(dlg->findChild<QPushButton *>("closeBtn"), Qt::LeftButton);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
}

void TstModelParamDlg::midControlIrDialogTable()
{
    MidControlIRDlg dlg;
    dlg.setDeviceList({"127.0.0.5", "127.0.0.6"});
    dlg.setIrPortList({0, 3});
    auto *table = dlg.findChild<QTableWidget *>("tableWidget_2");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("127.0.0.6"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
    QCOMPARE(dlg.checkedIps(), (QStringList{"127.0.0.5", "127.0.0.6"}));
    QCOMPARE(dlg.irPortList(), (QVector<int>{0, 3}));
    // A second list replaces the first: the count is 1, where appending would give 3.
    dlg.setDeviceList({"127.0.0.7"});
    QCOMPARE(table->rowCount(), 1);
}

QTEST_MAIN(TstModelParamDlg)
#include "tst_modelparamdlg.moc"
