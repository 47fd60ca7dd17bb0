/*
 * Drives the welcome dialog as a user would: by its two closing buttons, by the node check that
 * starts on its own, and by the button for the configuration dialog. The node check runs from a
 * timer to a signal to a worker thread, whose progress text appears in a busy dialog. Settings and
 * results pass through the UIData and GlobalData singletons, so they are put back before each
 * test; a node address has to be set before the timer fires.
 */
#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include "app/getnodedatathread.h"
#include "app/globaldata.h"
#include "app/progressdialog.h"
#include "db/uidata.h"
#include "client/configdlg.h"
#include "client/welcomedlg.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

class TstWelcomeDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enterOrLeave_data();
    void enterOrLeave();
    void busyWhileTheNodesAreChecked();
    void noNodeNoBusyDialog();
    void configurationDialogSize_data();
    void configurationDialogSize();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstWelcomeDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance();
}

// Runs before every data row as well. The singletons outlive the tests, so an address or a
// finished flag from one test would otherwise decide the next.
void TstWelcomeDlg::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    UIData::getInstance()->m_managerIp.clear();
    UIData::getInstance()->m_currentUserId = -1;
    GlobalData::getInstance()->m_loadFinished = 0;
}

void TstWelcomeDlg::cleanup()
{
    // The notifier goes first, in the reverse of the order in init().
    m_notifier.reset();
    m_db.reset();
}

void TstWelcomeDlg::enterOrLeave_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("flag");
    QTest::newRow("enter") << "enterBtn" << 1;
    QTest::newRow("leave") << "exitBtn" << 0;
}

void TstWelcomeDlg::enterOrLeave()
{
    QFETCH(QString, button);
    QFETCH(int, flag);
    WelcomeDlg dlg;
    dlg.show();
    // The spy must exist before the click, which is handled before mouseClick returns.
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    // Both buttons accept the dialog, so result() is the same for them and only the flag tells
    // enter (1) from leave (0).
    QCOMPARE(dlg.resultFlag(), flag);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TstWelcomeDlg::busyWhileTheNodesAreChecked()
{
    QTcpServer node;
    // Listening is enough for the node to count as online; the test sends no reply.
    QVERIFY(node.listen(QHostAddress("127.0.0.5"), GetNodeDataThread::kDefaultPort));
    UIData::getInstance()->m_managerIp = QStringLiteral("127.0.0.5");
    WelcomeDlg dlg;
    // The timer is already running when the constructor returns, before the dialog is shown.
    QVERIFY(dlg.checkTimer()->isActive());
    QVERIFY(dlg.checkTimer()->isSingleShot());
    QCOMPARE(dlg.checkTimer()->interval(), 500);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // What the busy dialog shows while the node is looked at.
    bool busyShown = false;
    QString busyText;
    // With this as context the lambda runs on the main thread, where widgets may be read, even if
    // the worker emits the signal. It notes the state now because the busy dialog is hidden again
    // by the time the checks below run.
    connect(dlg.nodeDataThread(), &GetNodeDataThread::loadDataProcess, this, [&] {
        busyShown = dlg.busyDialog()->isVisible();
        busyText = dlg.busyDialog()->textLabel()->text();
    });
    QSignalSpy check(&dlg, &WelcomeDlg::signalCheckNodeData);
    QVERIFY(check.wait(5000));
    QVERIFY(dlg.checkStarted());
    QVERIFY(!dlg.checkTimer()->isActive());
    // Keeps the event loop going while it waits, so signals from the worker can arrive.
    QTRY_COMPARE(GlobalData::getInstance()->m_loadFinished, 1);
    QVERIFY(busyShown);
    QVERIFY2(busyText.startsWith(QStringLiteral("正在同步节点数据，请稍后！")), qPrintable(busyText));
    QVERIFY2(busyText.contains("127.0.0.5 online"), qPrintable(busyText));
    QVERIFY(!dlg.busyDialog()->isVisible());
    QVERIFY(!dlg.busyDialog()->cancelButton()->isVisible());
    // The check runs once.
    dlg.onStartCheckNodeData();
    QCOMPARE(check.count(), 1);
}

void TstWelcomeDlg::noNodeNoBusyDialog()
{
    WelcomeDlg dlg;
    dlg.show();
    QSignalSpy check(&dlg, &WelcomeDlg::signalCheckNodeData);
    // The signal comes even without an address; what must not follow is the thread, the busy
    // dialog or the finished flag.
    QVERIFY(check.wait(5000));
    QVERIFY(!dlg.nodeDataThread()->isRunning());
    QVERIFY(!dlg.busyDialog()->isVisible());
    QCOMPARE(GlobalData::getInstance()->m_loadFinished, 0);
}

void TstWelcomeDlg::configurationDialogSize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("dialog");
    // Four fifths of 1920 x 1080 is 1536 x 864, as in the second row. Here that would be 1280 x
    // 720, and the larger 1366 x 740 is expected instead.
    QTest::newRow("1600 x 900") << QSize(1600, 900) << QSize(1366, 740);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1536, 864);
}

void TstWelcomeDlg::configurationDialogSize()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, dialog);
    WelcomeDlg dlg;
    // Makes the result independent of the display the test runs on.
    dlg.setScreenSize(screen);
    dlg.show();
    QSize seen;
    // The modal dialog blocks inside the click, so its size has to be read in the callback while
    // it is open.
    const bool opened = withModal<ConfigDlg>([&] { QTest::mouseClick(dlg.findChild<QPushButton *>("configBtn"), Qt::LeftButton); },
                                             [&](ConfigDlg *config) { seen = config->size(); });
    QVERIFY(opened);
    QCOMPARE(seen, dialog);
    QVERIFY(dlg.isVisible());
}

QTEST_MAIN(TstWelcomeDlg)
#include "tst_welcomedlg.moc"
