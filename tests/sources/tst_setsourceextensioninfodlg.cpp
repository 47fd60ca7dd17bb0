/*
 * Drives the dialog for a source's related IP through its child widgets, which are found by object
 * name, and checks the outcome in dp_source_extension. init() gives each test a fresh database and
 * an installed notifier. A click on pushButton_3 either stores the typed address and accepts the
 * dialog, or produces a message and leaves the table alone. The tests read the result from the
 * dialog, the table and the notifier together, so a partial success is noticed.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "sources/setsourceextensioninfodlg.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

class TstSetSourceExtensionInfoDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void submit_data();
    void submit();
    void keepsThePositionOfAnExistingRow();

private:
    // Values come back as strings in the order of the SELECT, so expected rows are written as
    // text, such as "0" for a number.
    QList<QStringList> rows() const
    {
        return m_db->rows("SELECT id, rel_pos_x, rel_pos_y, rel_mode, rel_ip FROM dp_source_extension");
    }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstSetSourceExtensionInfoDlg::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
}

void TstSetSourceExtensionInfoDlg::cleanup()
{
    m_notifier.reset();
    m_db.reset();
}

void TstSetSourceExtensionInfoDlg::form()
{
    SetSourceExtensionInfoDlg dialog(QStringLiteral("s"), QStringLiteral("10.1.2.3"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("信号扩展屏设置"));
    QCOMPARE(dialog.size(), QSize(724, 169));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("信源关联属性"));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    QCOMPARE(edit->text(), QStringLiteral("10.1.2.3"));
    // The validator keeps typing within a dotted address.
    edit->clear();
    // The keys arrive one at a time. The leading 0, the dot and the x are refused, 1, 3 and 0 make
    // 130, and the last 0 is refused because 1300 is too large for one part.
    QTest::keyClicks(edit, QStringLiteral("0.1x300"));
    QCOMPARE(edit->text(), QStringLiteral("130"));
}

void TstSetSourceExtensionInfoDlg::submit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("whole address") << "192.168.1.9" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("unfinished") << "192.168." << false;
    QTest::newRow("three numbers") << "192.168.1" << false;
}

void TstSetSourceExtensionInfoDlg::submit()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    SetSourceExtensionInfoDlg dialog(QStringLiteral("s"), QStringLiteral("10.1.2.3"));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    edit->clear();
    QTest::keyClicks(edit, typed);
    // Shows that unfinished text does get into the field, so the refusal below comes from the
    // button and not from the validator.
    QCOMPARE(edit->text(), typed);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
    if (accepted) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.relatedIp(), typed);
        // The table was empty, so a new row is inserted with zero position and mode.
        QCOMPARE(rows(), (QList<QStringList>{{"s", "0", "0", "0", typed}}));
        QVERIFY(m_notifier->boxes.isEmpty());
    } else {
        // Polls, because the message need not be there yet when click() returns.
        QTRY_COMPARE(m_notifier->texts(), QStringList{QStringLiteral("IP地址不合法")});
        QCOMPARE(dialog.result(), 0);
        // A refused address leaves relatedIp() at the value given to the constructor.
        QCOMPARE(dialog.relatedIp(), QStringLiteral("10.1.2.3"));
        QVERIFY(rows().isEmpty());
    }
}

void TstSetSourceExtensionInfoDlg::keepsThePositionOfAnExistingRow()
{
    QVERIFY(m_db->exec("INSERT INTO dp_source_extension (id, rel_pos_x, rel_pos_y, rel_mode, rel_ip) VALUES "
                       "('s', 10, 20, 2, '10.0.0.1')"));
    SetSourceExtensionInfoDlg dialog(QStringLiteral("s"), QStringLiteral("10.0.0.1"));
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("10.0.0.2"));
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
    // One row with 10, 20 and 2 intact means the address was updated in place; a replaced row
    // would have lost them.
    QCOMPARE(rows(), (QList<QStringList>{{"s", "10", "20", "2", "10.0.0.2"}}));
    // This button must leave the stored row as it is.
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton_4"))->click();
    QCOMPARE(rows(), (QList<QStringList>{{"s", "10", "20", "2", "10.0.0.2"}}));
}

QTEST_MAIN(TstSetSourceExtensionInfoDlg)
#include "tst_setsourceextensioninfodlg.moc"
