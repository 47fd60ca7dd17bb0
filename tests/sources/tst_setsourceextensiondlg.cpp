/*
 * Checks the dialog that edits a source's X and Y offset, with the values passed in and out
 * through pointers to the caller's ints. The tests never run the dialog's own event loop: they
 * fill the spin boxes and click the buttons by object name, then compare the dialog result, the
 * two ints and the rows of dp_source_extension. A submit has to change both the ints and the
 * table, while a refused submit or a quit must change neither.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "sources/setsourceextensiondlg.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

class TstSetSourceExtensionDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void submitStoresAndHandsBack();
    void emptyCoordinateChangesNothing_data();
    void emptyCoordinateChangesNothing();
    void quitChangesNothing();

private:
    // Reads the table without a filter, so an empty list proves that no row was written for any
    // source.
    QList<QStringList> rows() const
    {
        return m_db->rows("SELECT id, rel_pos_x, rel_pos_y, rel_mode, rel_ip FROM dp_source_extension");
    }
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
    // The notifier goes before the database, the reverse of init().
    m_notifier.reset();
    m_db.reset();
}

void TstSetSourceExtensionDlg::form()
{
    // Values other than zero show that the spin boxes are filled from the caller's ints. The
    // dialog writes through these pointers on submit, so the ints must outlive it.
    int x = 120;
    int y = 34;
    SetSourceExtensionDlg dialog(QStringLiteral("s"), &x, &y);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("信号扩展屏设置"));
    QCOMPARE(dialog.size(), QSize(537, 169));
    auto *spinX = dialog.findChild<QSpinBox *>(QStringLiteral("spinBox"));
    auto *spinY = dialog.findChild<QSpinBox *>(QStringLiteral("spinBox_2"));
    QCOMPARE((QList<int>{spinX->minimum(), spinX->maximum(), spinX->value()}), (QList<int>{0, 38400, 120}));
    QCOMPARE((QList<int>{spinY->minimum(), spinY->maximum(), spinY->value()}), (QList<int>{0, 21600, 34}));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("显示偏移位置(扩展屏)"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_3"))->text(), QStringLiteral("确定"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("pushButton_4"))->text(), QStringLiteral("退出"));
}

void TstSetSourceExtensionDlg::submitStoresAndHandsBack()
{
    int x = 0;
    int y = 0;
    SetSourceExtensionDlg dialog(QStringLiteral("s"), &x, &y);
    dialog.findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(1920);
    dialog.findChild<QSpinBox *>(QStringLiteral("spinBox_2"))->setValue(1080);
    // click() runs the connected slots before it returns, so the result, the ints and the row can
    // be checked at once.
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(x, 1920);
    QCOMPARE(y, 1080);
    // The first submit creates the row; its other columns keep their defaults.
    QCOMPARE(rows(), (QList<QStringList>{{"s", "1920", "1080", "0", ""}}));
    QVERIFY(m_notifier->boxes.isEmpty());
}

// Each row names the spin box to be emptied, so each coordinate is tested as the only one missing.
void TstSetSourceExtensionDlg::emptyCoordinateChangesNothing_data()
{
    QTest::addColumn<QString>("spin");
    QTest::newRow("X") << "spinBox";
    QTest::newRow("Y") << "spinBox_2";
}

void TstSetSourceExtensionDlg::emptyCoordinateChangesNothing()
{
    QFETCH(QString, spin);
    int x = 5;
    int y = 6;
    SetSourceExtensionDlg dialog(QStringLiteral("s"), &x, &y);
    // X is moved away from its initial 5 first. In the "Y" row it is then a valid new value that
    // must still not reach the caller or the table.
    dialog.findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(700);
    // A spin box's value is always a number, so a missing coordinate shows only in its text. The
    // test therefore clears the line edit inside the spin box.
    dialog.findChild<QSpinBox *>(spin)->findChild<QLineEdit *>()->clear();
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton_3"))->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{QStringLiteral("坐标X和坐标Y不能为空!")});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    // 0 rules out Accepted, so the refused submit did not close the dialog as a success.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(x, 5);
    QCOMPARE(y, 6);
    QVERIFY(rows().isEmpty());
}

void TstSetSourceExtensionDlg::quitChangesNothing()
{
    int x = 5;
    int y = 6;
    SetSourceExtensionDlg dialog(QStringLiteral("s"), &x, &y);
    // An edit that quitting has to discard: x must still be 5 afterwards.
    dialog.findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(700);
    dialog.findChild<QPushButton *>(QStringLiteral("pushButton_4"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(x, 5);
    QVERIFY(rows().isEmpty());
}

// Widgets need a QApplication, which this macro creates, unlike QTEST_GUILESS_MAIN.
QTEST_MAIN(TstSetSourceExtensionDlg)
#include "tst_setsourceextensiondlg.moc"
