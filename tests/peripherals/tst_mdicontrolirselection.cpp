/*
 * Checks the small dialog that offers infrared outputs in a combo box and returns the port chosen.
 * Each data row fills the list, optionally moves the selection, presses the accept button and
 * compares the port handed back.
 */
#include <QtTest>

#include <QComboBox>
#include <QPushButton>

#include "peripherals/mdicontrolirselection.h"

class TstMdiControlIRSelection : public QObject
{
    Q_OBJECT
private slots:
    void listsAndChoosesPorts_data();
    void listsAndChoosesPorts();
};

void TstMdiControlIRSelection::listsAndChoosesPorts_data()
{
    QTest::addColumn<QVector<int>>("ports");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("choose"); // entry index, -1 leaves the first
    QTest::addColumn<int>("port");
    // Labels count from one and ports from zero, so port 3 is shown as IR_4. The third entry must
    // give 3, not its index 2.
    QTest::newRow("0, 1, 3: IR_4 gives 3") << QVector<int>{0, 1, 3} << QStringList{"IR_1", "IR_2", "IR_4"} << 2 << 3;
    QTest::newRow("the first is current") << QVector<int>{4, 0} << QStringList{"IR_5", "IR_1"} << -1 << 4;
    // With nothing to choose the dialog is still accepted, and -1 stands for no port.
    QTest::newRow("no outputs") << QVector<int>{} << QStringList{} << -1 << -1;
}

void TstMdiControlIRSelection::listsAndChoosesPorts()
{
    QFETCH(QVector<int>, ports);
    QFETCH(QStringList, entries);
    QFETCH(int, choose);
    QFETCH(int, port);
    MdiControlIRSelection dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(dlg.size(), QSize(339, 94));
    // Seeds the list so that a second call that appended would leave two IR_10 entries in front.
    dlg.setPortList({9, 9});
    dlg.setPortList(ports); // replaces what was listed
    auto *list = dlg.findChild<QComboBox *>("hwvenderBox");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    QCOMPARE(shown, entries);
    if (choose >= 0)
        list->setCurrentIndex(choose);
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.currentPort(), port);
}

QTEST_MAIN(TstMdiControlIRSelection)
#include "tst_mdicontrolirselection.moc"
