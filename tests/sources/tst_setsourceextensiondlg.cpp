#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "sources/setsourceextensiondlg.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

class TstSetSourceExtensionDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsAtThePointedValues();
    void storesAndWritesBack();
    void refusesBadFields_data();
    void refusesBadFields();
    void quitLeavesEverything();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstSetSourceExtensionDlg::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
}

void TstSetSourceExtensionDlg::cleanup()
{
    m_notifier.reset();
    m_db.reset();
}

void TstSetSourceExtensionDlg::startsAtThePointedValues()
{
    int x = 100, y = -50;
    SetSourceExtensionDlg dlg("src1", &x, &y);
    QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("xEdit"))->text(), QStringLiteral("100"));
    QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("yEdit"))->text(), QStringLiteral("-50"));
}

void TstSetSourceExtensionDlg::storesAndWritesBack()
{
    QVERIFY(m_db->exec("INSERT INTO dp_source_extension (id, rel_pos_x, rel_pos_y, rel_mode, rel_ip)"
                       " VALUES ('src1', 1, 2, 1, '10.0.0.5')"));
    int x = 1, y = 2;
    SetSourceExtensionDlg dlg("src1", &x, &y);
    dlg.findChild<QLineEdit *>(QStringLiteral("xEdit"))->setText(QStringLiteral("1920"));
    dlg.findChild<QLineEdit *>(QStringLiteral("yEdit"))->setText(QStringLiteral("0"));
    dlg.findChild<QPushButton *>(QStringLiteral("submitButton"))->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(x, 1920);
    QCOMPARE(y, 0);
    QCOMPARE(m_db->rows("SELECT rel_pos_x, rel_pos_y, rel_mode, rel_ip FROM dp_source_extension WHERE id = 'src1'"),
             (QList<QStringList>{{"1920", "0", "1", "10.0.0.5"}}));
}

void TstSetSourceExtensionDlg::refusesBadFields_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty x") << "" << "5" << "坐标X和坐标Y不能为空!";
    QTest::newRow("empty y") << "5" << " " << "坐标X和坐标Y不能为空!";
    QTest::newRow("x not a number") << "12a" << "5" << "坐标X须为-65535到65535的整数";
    QTest::newRow("y too large") << "5" << "70000" << "坐标Y须为-65535到65535的整数";
}

void TstSetSourceExtensionDlg::refusesBadFields()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, message);
    int px = 7, py = 8;
    SetSourceExtensionDlg dlg("src2", &px, &py);
    dlg.findChild<QLineEdit *>(QStringLiteral("xEdit"))->setText(x);
    dlg.findChild<QLineEdit *>(QStringLiteral("yEdit"))->setText(y);
    dlg.findChild<QPushButton *>(QStringLiteral("submitButton"))->click();
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.at(0).text, message);
    QVERIFY(dlg.result() != QDialog::Accepted);
    QCOMPARE(px, 7);
    QCOMPARE(py, 8);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source_extension WHERE id = 'src2'"), QStringLiteral("0"));
}

void TstSetSourceExtensionDlg::quitLeavesEverything()
{
    int x = 3, y = 4;
    SetSourceExtensionDlg dlg("src3", &x, &y);
    dlg.findChild<QLineEdit *>(QStringLiteral("xEdit"))->setText(QStringLiteral("10"));
    dlg.findChild<QPushButton *>(QStringLiteral("quitButton"))->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(x, 3);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source_extension"), QStringLiteral("0"));
}

QTEST_MAIN(TstSetSourceExtensionDlg)
#include "tst_setsourceextensiondlg.moc"
