/*
 * Drives the batch-add dialog through its line edits and buttons and checks what comes out: the
 * address list, the texts kept in GlobalData and the message box that a refusal raises. A test
 * builds a dialog, fills the two fields, confirms or cancels, and then looks at those results.
 * Where messages matter, a RecordingNotifier is installed before the click so that it catches the
 * box. GlobalData is a singleton that fills later dialogs, so the kept texts are cleared between
 * tests.
 */
#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>

#include "app/globaldata.h"
#include "net/batchaddipdlg.h"
#include "tests/support/fakedevice.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

class TstBatchAddIpDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void confirm_data();
    void confirm();
    void typedAddressIsKeptAndRefused_data();
    void typedAddressIsKeptAndRefused();
    void keptTextsFillTheForm();
    void cancelRejects();
    void messagesFollowTheLanguage_data();
    void messagesFollowTheLanguage();
    void sendsNothing();

private:
    static void fill(BatchAddIpDlg &dlg, const QString &start, const QString &end);
    static void clickConfirm(BatchAddIpDlg &dlg);
};

void TstBatchAddIpDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstBatchAddIpDlg::init()
{
    // Qt Test calls init() ahead of each test function and each data row. Without the reset, a
    // text accepted by one row would fill the next dialog, and the refusal rows of confirm(),
    // which expect an empty kept start, would fail.
    GlobalData::getInstance()->m_batchAddStartIp.clear();
    GlobalData::getInstance()->m_batchAddEndIp.clear();
}

void TstBatchAddIpDlg::fill(BatchAddIpDlg &dlg, const QString &start, const QString &end)
{
    // Exactly two line edits are expected; a further field on the form stops the fill here, as a
    // reminder that the tests must cover it.
    const auto edits = dlg.findChildren<QLineEdit *>();
    QCOMPARE(edits.size(), 2);
    dlg.findChild<QLineEdit *>(QStringLiteral("lineEditStartIp"))->setText(start);
    dlg.findChild<QLineEdit *>(QStringLiteral("lineEditEndIp"))->setText(end);
}

// Finds the button by its Chinese label, so it works only while no translator is installed;
// messagesFollowTheLanguage() goes by object name instead. With no matching label nothing is
// clicked.
void TstBatchAddIpDlg::clickConfirm(BatchAddIpDlg &dlg)
{
    for (QPushButton *b : dlg.findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("确定"))
            QTest::mouseClick(b, Qt::LeftButton);
    }
}

void TstBatchAddIpDlg::confirm_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("message");

    // An empty end is valid and stands for the start address alone, whereas an empty start is
    // refused even beside a valid end.
    QTest::newRow("one address, no end") << "192.168.1.10" << "" << QStringList{"192.168.1.10"} << "";
    QTest::newRow("start equals end") << "192.168.1.10" << "192.168.1.10" << QStringList{"192.168.1.10"} << "";
    QTest::newRow("a small range in order")
        << "192.168.1.10" << "192.168.1.12" << QStringList{"192.168.1.10", "192.168.1.11", "192.168.1.12"} << "";
    QStringList all;
    // The last octet runs from 1 through 255, so 255 addresses are expected.
    for (int n = 1; n <= 255; ++n)
        all << QStringLiteral("10.0.0.%1").arg(n);
    QTest::newRow("the whole segment, broadcast address included") << "10.0.0.1" << "10.0.0.255" << all << "";
    QTest::newRow("start above end") << "192.168.1.10" << "192.168.1.9" << QStringList() << "起始IP大于结束IP";
    // The end lies above the start here, so a check of the order alone would let this pair
    // through; the third octets, 1 and 2, are what differ.
    QTest::newRow("another segment") << "192.168.1.10" << "192.168.2.20" << QStringList()
                                     << "起始IP和结束IP不在同一网段";
    QTest::newRow("bad start") << "192.168.01.10" << "" << QStringList() << "起始IP不正确，请输入正确的IP地址";
    QTest::newRow("empty start") << "" << "192.168.1.10" << QStringList() << "起始IP不正确，请输入正确的IP地址";
    QTest::newRow("bad end") << "192.168.1.10" << "192.168.1.256" << QStringList()
                             << "结束IP不正确，请输入正确的IP地址";
}

void TstBatchAddIpDlg::confirm()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    RecordingNotifier notifier;
    notifier.install();
    BatchAddIpDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("添加设备"));
    dlg.show();
    fill(dlg, start, end);
    clickConfirm(dlg);
    QCOMPARE(dlg.ipList(), expected);
    GlobalData *g = GlobalData::getInstance();
    // An empty message marks a row that must be accepted; any other row must be refused with
    // exactly that text.
    if (message.isEmpty()) {
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(g->m_batchAddStartIp, start);
        QCOMPARE(g->m_batchAddEndIp, end);
        // Gives a box that was merely queued the chance to appear before the count is compared
        // with zero.
        QCoreApplication::processEvents();
        QCOMPARE(notifier.boxes.size(), 0);
    } else {
        QTRY_COMPARE(notifier.boxes.size(), 1);
        QCOMPARE(notifier.boxes.first().title, QStringLiteral("提示"));
        QCOMPARE(notifier.boxes.first().text, message);
        QVERIFY(dlg.isVisible()); // stays open with its texts
        QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("lineEditStartIp"))->text(), start);
        // A refused start must not reach GlobalData, or the next dialog would open with it.
        QCOMPARE(g->m_batchAddStartIp, QString());
    }
}

void TstBatchAddIpDlg::typedAddressIsKeptAndRefused_data()
{
    QTest::addColumn<QString>("typedStart");
    QTest::addColumn<QString>("typedEnd");
    QTest::addColumn<QString>("message");
    QTest::newRow("start 300.1.1.1") << "300.1.1.1" << "" << "起始IP不正确，请输入正确的IP地址";
    QTest::newRow("end octet 256") << "10.1.1.1" << "10.1.1.256" << "结束IP不正确，请输入正确的IP地址";
    // All four octets are within 0 to 255; the zero in first place is what gets refused.
    QTest::newRow("first octet 0") << "0.1.1.1" << "" << "起始IP不正确，请输入正确的IP地址";
}

void TstBatchAddIpDlg::typedAddressIsKeptAndRefused()
{
    // Typed key by key, as the operator does: nothing is dropped on the way,
    // so the refusal names what was typed instead of accepting a shorter
    // address.
    QFETCH(QString, typedStart);
    QFETCH(QString, typedEnd);
    QFETCH(QString, message);
    RecordingNotifier notifier;
    notifier.install();
    BatchAddIpDlg dlg;
    dlg.show();
    auto *start = dlg.findChild<QLineEdit *>(QStringLiteral("lineEditStartIp"));
    auto *end = dlg.findChild<QLineEdit *>(QStringLiteral("lineEditEndIp"));
    QTest::keyClicks(start, typedStart);
    QTest::keyClicks(end, typedEnd);
    QCOMPARE(start->text(), typedStart);
    QCOMPARE(end->text(), typedEnd);
    clickConfirm(dlg);
    // Comparing the whole list also rules out a second message.
    QTRY_COMPARE(notifier.texts(), QStringList{message});
    QVERIFY(dlg.ipList().isEmpty());
    QCOMPARE(start->text(), typedStart);
    // Letters and blanks are not taken at all.
    start->clear();
    // Of the eight keys the letter and the blank are refused and six remain, giving 10.0.1. The
    // field thus accepts an incomplete address while it is being typed.
    QTest::keyClicks(start, QStringLiteral("10.a0. 1"));
    QCOMPARE(start->text(), QStringLiteral("10.0.1"));
}

void TstBatchAddIpDlg::keptTextsFillTheForm()
{
    {
        // The inner block destroys this dialog, so its texts can reach the next one only from
        // outside the form. The last octets 3 to 9 inclusive give 7 addresses.
        BatchAddIpDlg dlg;
        fill(dlg, QStringLiteral("10.1.2.3"), QStringLiteral("10.1.2.9"));
        dlg.onConfirm();
        QCOMPARE(dlg.ipList().size(), 7);
    }
    BatchAddIpDlg again;
    QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("lineEditStartIp"))->text(), QStringLiteral("10.1.2.3"));
    QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("lineEditEndIp"))->text(), QStringLiteral("10.1.2.9"));
    // The texts carry over but the result does not: the list stays empty until this dialog is
    // confirmed itself.
    QVERIFY(again.ipList().isEmpty());
}

void TstBatchAddIpDlg::cancelRejects()
{
    BatchAddIpDlg dlg;
    dlg.show();
    fill(dlg, QStringLiteral("10.1.2.3"), QString());
    for (QPushButton *b : dlg.findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("取消"))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(dlg.ipList().isEmpty());
    // Cancelling keeps nothing, although the start field held a valid address.
    QCOMPARE(GlobalData::getInstance()->m_batchAddStartIp, QString());
}

void TstBatchAddIpDlg::sendsNothing()
{
    // A device inside the accepted range hears nothing: the opener searches.
    FakeDevice device(QHostAddress(QStringLiteral("127.0.0.1")));
    QString why;
    QVERIFY2(device.start(&why), qPrintable(why));
    BatchAddIpDlg dlg;
    // The range begins at the device's own address, so a dialog that searched by itself would have
    // this device among its targets.
    fill(dlg, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.255"));
    dlg.onConfirm();
    QCOMPARE(dlg.ipList().size(), 255);
    QCoreApplication::processEvents();
    QCOMPARE(device.received().size(), 0);
}

void TstBatchAddIpDlg::messagesFollowTheLanguage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("English, bad start") << "language_en.qm" << "300.1.1.1" << ""
                                        << "The start IP is wrong; enter a valid IP address";
    QTest::newRow("English, two segments") << "language_en.qm" << "10.0.0.1" << "10.0.1.1"
                                           << "The start IP and the end IP are not in the same segment";
    QTest::newRow("Russian, start above end") << "language_ru.qm" << "10.0.0.9" << "10.0.0.1"
                                              << "Начальный IP больше конечного";
}

void TstBatchAddIpDlg::messagesFollowTheLanguage()
{
    QFETCH(QString, file);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    TestWorkDir dir;
    QVERIFY(dir.copyRunFile(QStringLiteral("Resources/assets/lang/") + file));
    QTranslator translator;
    QVERIFY(translator.load(dir.path() + QStringLiteral("/Resources/assets/lang/") + file));
    // Installed before the dialog is built, so that texts set during construction are translated
    // too.
    QCoreApplication::installTranslator(&translator);
    RecordingNotifier notifier;
    notifier.install();
    {
        BatchAddIpDlg dlg;
        dlg.show();
        fill(dlg, start, end);
        for (QPushButton *b : dlg.findChildren<QPushButton *>()) {
            if (b->objectName() == QLatin1String("pushButtonConfirm"))
                QTest::mouseClick(b, Qt::LeftButton);
        }
        QTRY_COMPARE(notifier.boxes.size(), 1);
        QCOMPARE(notifier.boxes.first().text, message);
        // The translated title is not pinned down, only that it is no longer the Chinese one.
        QVERIFY(notifier.boxes.first().title != QStringLiteral("提示"));
    }
    // The other tests look for Chinese labels and messages, so the translation must not outlast
    // this row.
    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TstBatchAddIpDlg)
#include "tst_batchaddipdlg.moc"
