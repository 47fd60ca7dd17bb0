/*
 * Checks which dialog class a model code leads to and that the opener functions run their dialogs
 * modally. The first test reads what a newly created dialog sends to a fake device on a loopback
 * address. The openers block until their dialog closes, so the test queues its work beforehand,
 * and that work runs inside the open dialog and rejects it.
 */
#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QTableWidget>

#include <functional>

#include "app/uidata.h"
#include "peripherals/devparamdlg.h"
#include "peripherals/irdlg.h"
#include "peripherals/midcontroldevparamdlg.h"
#include "peripherals/midcontrolirdlg.h"
#include "peripherals/peripheralcommandcodec.h"
#include "peripherals/peripheraldialogs.h"
#include "peripherals/q3devparamdlg.h"
#include "peripherals/q448devparamdlg.h"
#include "peripherals/q815devparamdlg.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
const QString kIp = QStringLiteral("127.0.0.2");

// Has to be called before the opener. The zero timer fires once the dialog's own event loop runs,
// and by then the dialog is the active modal widget. The work must close it, or the opener does
// not return. Without a modal widget the work is skipped and not tried again, so callers check a
// value that the work sets.
void onNextModal(std::function<void(QWidget *)> work)
{
    QTimer::singleShot(0, [work] {
        if (QWidget *modal = QApplication::activeModalWidget())
            work(modal);
    });
}
} // namespace

class TstPeripheralDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dialogByModelCode_data();
    void dialogByModelCode();
    void openersRunTheDialogsModally();
    void midControlIrDialogTable();

private:
    std::unique_ptr<FakeJsonDevice> m_device;
};

void TstPeripheralDialogs::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstPeripheralDialogs::init()
{
    UIData::getInstance()->m_vlanMode = 0;
    m_device = std::make_unique<FakeJsonDevice>(QHostAddress(kIp), 6004);
    QVERIFY(m_device->start());
}

void TstPeripheralDialogs::cleanup()
{
    m_device.reset();
}

void TstPeripheralDialogs::dialogByModelCode_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QList<QByteArray>>("first");
    const QList<QByteArray> all = PeripheralCommandCodec::queryTexts();
    const QList<QByteArray> reduced = PeripheralCommandCodec::reducedQueryTexts();
    // Models 48 and 49 get a dialog that sends raw bytes instead of JSON, so their first datagram
    // is compared as five bytes.
    QTest::newRow("48") << 48 << "DevParamDlg" << QList<QByteArray>{QByteArray::fromHex("f50310005f")};
    QTest::newRow("49") << 49 << "DevParamDlg" << QList<QByteArray>{QByteArray::fromHex("f50310005f")};
    QTest::newRow("55") << 55 << "Q448DevParamDlg" << reduced;
    QTest::newRow("56") << 56 << "Q448DevParamDlg" << reduced;
    QTest::newRow("57") << 57 << "Q815DevParamDlg" << all;
    QTest::newRow("64") << 64 << "Q815DevParamDlg" << all;
    // 4 and 0 belong to none of the groups above and end up with Q3DevParamDlg.
    QTest::newRow("4") << 4 << "Q3DevParamDlg" << all;
    QTest::newRow("0") << 0 << "Q3DevParamDlg" << all;
}

void TstPeripheralDialogs::dialogByModelCode()
{
    QFETCH(int, model);
    QFETCH(QString, cls);
    QFETCH(QList<QByteArray>, first);
    const std::unique_ptr<QDialog> dlg = PeripheralDialogs::createPeripheralDialog(model, 1, kIp);
    QCOMPARE(QString::fromLatin1(dlg->metaObject()->className()), cls);
    // Without a parent the unique_ptr is the one owner; a parent would delete the dialog as well.
    QVERIFY(dlg->parent() == nullptr);
    // At least, not exactly: DevParamDlg may go on sending after its first datagram. For the JSON
    // dialogs the exact count is checked further down.
    QTRY_VERIFY(m_device->count() >= first.size());
    QCOMPARE(m_device->texts().mid(0, first.size()), first);
    // The cast gives null for DevParamDlg, which is no ModelParamDlg and has its own window title.
    if (auto *m = qobject_cast<ModelParamDlg *>(dlg.get())) {
        QCOMPARE(m->modelCode(), model);
        QCOMPARE(m->variantFlag(), 1);
        QCOMPARE(m->ip(), kIp);
        QCOMPARE(m->windowTitle(), QStringLiteral("外设控制设置"));
        QCOMPARE(m_device->count(), first.size());
    } else {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("中控设置"));
    }
}

void TstPeripheralDialogs::openersRunTheDialogsModally()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QString seen;
    QStringList ips;
    onNextModal([&](QWidget *modal) {
        seen = QString::fromLatin1(modal->metaObject()->className());
        // The list is read while the dialog is open, since the opener gives the test no pointer to
        // it.
        if (auto *ir = qobject_cast<IRDlg *>(modal))
            ips = ir->ipList();
        static_cast<QDialog *>(modal)->reject();
    });
    PeripheralDialogs::openIrSettings({"127.0.0.2", "127.0.0.3"});
    QCOMPARE(seen, QStringLiteral("IRDlg"));
    QCOMPARE(ips, (QStringList{"127.0.0.2", "127.0.0.3"}));

    onNextModal([&](QWidget *modal) {
        seen = QString::fromLatin1(modal->metaObject()->className());
        static_cast<QDialog *>(modal)->reject();
    });
    PeripheralDialogs::openMidControlSettings(kIp);
    QCOMPARE(seen, QStringLiteral("MidControlDevParamDlg"));

    onNextModal([&](QWidget *modal) {
        seen = QString::fromLatin1(modal->metaObject()->className());
        static_cast<QDialog *>(modal)->reject();
    });
    // Model 55 must lead to the same class here as in the table for createPeripheralDialog().
    PeripheralDialogs::openPeripheralSettings(55, 0, kIp);
    QCOMPARE(seen, QStringLiteral("Q448DevParamDlg"));
}

void TstPeripheralDialogs::midControlIrDialogTable()
{
    MidControlIRDlg dlg;
    dlg.setIpList({"127.0.0.5", "127.0.0.6"});
    dlg.setIrPortList({0, 3});
    auto *table = dlg.findChild<QTableWidget *>("tableWidget_2");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("127.0.0.6"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
    QCOMPARE(dlg.checkedIps(), (QVector<QString>{"127.0.0.5", "127.0.0.6"}));
    QCOMPARE(dlg.irPortList(), (QVector<int>{0, 3}));
    // Setting a new list drops the old rows, so one row is left and not three.
    dlg.setIpList({"127.0.0.7"});
    QCOMPARE(table->rowCount(), 1);
}

QTEST_MAIN(TstPeripheralDialogs)
#include "tst_peripheraldialogs.moc"
