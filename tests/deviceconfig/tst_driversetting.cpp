/*
 * Drives a DriverSetting dialog against two fake JSON devices on loopback addresses, one the
 * dialog is pointed at and one it never queried. Each test row gets a new dialog and new devices,
 * so no row sees another's lists or messages. Setting the IP makes the dialog send three queries,
 * whose arrival tells the fake device where to send replies. Replies are then pushed in and the
 * combo boxes checked, or the apply button is clicked and the text reaching the device is
 * compared. Reply delivery depends on the queries having arrived first.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "db/uidata.h"
#include "deviceconfig/driversetting.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/testenv.h"

namespace {
const quint16 kPort = 6004;
// Order matters: the received texts are compared with this list as a whole.
const QList<QByteArray> kQueries {R"({"cmd":"getdrivers"})", R"({"cmd":"getcurdriver"})",
                                  R"({"cmd":"getboardinfo"})"};
// The lists differ in length and names, so filling the wrong combo box would fail the item checks.
const QByteArray kLists = R"({"cmd":"getdrivers","dac":[{"ic":"DA1"},{"ic":"DA2"}],)"
                          R"("miniscreen":[{"ic":"MS1"},{"ic":"MS2"},{"ic":"MS3"}]})";

QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
} // namespace

class TstDriverSetting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openingAndRefreshSendTheThreeQueries();
    // Qt Test pairs a slot with its _data slot by name and runs it once per row, with init() and
    // cleanup() around each row.
    void repliesFillAndSelect_data();
    void repliesFillAndSelect();
    void applySendsTheChosenIcs_data();
    void applySendsTheChosenIcs();
    void replyFromAnotherAddressChangesNothing();

private:
    // Looked up by object name, so renaming the widget in the dialog makes this return null.
    QComboBox *dac() { return m_dlg->findChild<QComboBox *>("comboBox"); }
    QComboBox *mini() { return m_dlg->findChild<QComboBox *>("comboBox_2"); }
    void openWithLists();
    // Sends `reply` from the device, then a marker reply, and waits for the
    // marker's effect (a vendor selection), so `reply` has been handled.
    void deliver(FakeJsonDevice *from, const QByteArray &reply);

    FakeJsonDevice *m_device = nullptr;
    // Same port as m_device but another address, so only the sender's IP tells their replies
    // apart.
    FakeJsonDevice *m_stranger = nullptr;
    DriverSetting *m_dlg = nullptr;
};

void TstDriverSetting::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance()->m_vlanMode = 0;
}

void TstDriverSetting::init()
{
    m_device = new FakeJsonDevice(QHostAddress("127.0.0.2"), kPort, this);
    m_stranger = new FakeJsonDevice(QHostAddress("127.0.0.3"), kPort, this);
    QVERIFY(m_device->start());
    QVERIFY(m_stranger->start());
    m_dlg = new DriverSetting;
}

void TstDriverSetting::cleanup()
{
    // The dialog has no parent, so nothing else frees it. The devices are deleted here too,
    // because their parent is the test object, which outlives every row.
    delete m_dlg;
    delete m_device;
    delete m_stranger;
}

void TstDriverSetting::deliver(FakeJsonDevice *from, const QByteArray &reply)
{
    // The target is taken from m_device even when the stranger sends, since only m_device has
    // heard from the dialog. At least one query must have arrived before this call.
    QVERIFY(from->sendTo(reply, m_device->lastSender(), m_device->lastSenderPort()));
    QComboBox *vendorBox = m_dlg->findChild<QComboBox *>("hwvenderBox");
    // The marker alternates with the current selection. With a fixed vendor, a second call would
    // find the text already matching and return before the reply was handled.
    const QString vendor = vendorBox->currentIndex() == 0 ? "PM286S-QA" : "PL286S-QA";
    QVERIFY(m_device->replyToLast(QStringLiteral(R"({"cmd":"getboardinfo","vendor":"%1"})").arg(vendor).toUtf8()));
    QTRY_COMPARE(vendorBox->currentText(), vendor);
}

void TstDriverSetting::openWithLists()
{
    m_dlg->setIp(m_device->ip());
    // Waiting for all three queries ensures the dialog's address and port are known before
    // deliver() uses them.
    QTRY_COMPARE(m_device->count(), 3);
    deliver(m_device, kLists);
    QCOMPARE(dac()->count(), 2);
}

void TstDriverSetting::openingAndRefreshSendTheThreeQueries()
{
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("驱动设置"));
    // The dialog is never shown, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the widget would appear if the dialog did.
    for (const char *name : {"label_4", "hwvenderBox", "label_3", "hwversionBox"})
        QVERIFY2(!m_dlg->findChild<QWidget *>(name)->isVisibleTo(m_dlg), name);
    QCOMPARE(items(m_dlg->findChild<QComboBox *>("hwversionBox")), (QStringList {"PL250SQ-11B", "PM250SQ-73B"}));
    m_dlg->setIp(m_device->ip());
    QTRY_COMPARE(m_device->texts(), kQueries);
    QTest::mouseClick(m_dlg->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    // Texts accumulate, so after the refresh the device holds six: the opening three, then the
    // same three again.
    QTRY_COMPARE(m_device->texts(), kQueries + kQueries);
    QCOMPARE(m_stranger->count(), 0);
}

void TstDriverSetting::repliesFillAndSelect_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("dacItems");
    QTest::addColumn<QString>("dacCurrent");
    QTest::addColumn<QStringList>("miniItems");
    QTest::addColumn<QString>("miniCurrent");
    const QStringList dac0 {"DA1", "DA2"};
    const QStringList mini0 {"MS1", "MS2", "MS3"};
    QTest::newRow("current ICs selected") << QByteArray(R"({"cmd":"getcurdriver","dac":"DA2","miniscreen":"MS3"})")
                                          << dac0 << "DA2" << mini0 << "MS3";
    // DA9 is not in the list, so the DAC box stays on DA1, while MS2 in the same reply is still
    // selected.
    QTest::newRow("unknown current IC leaves the selection")
        << QByteArray(R"({"cmd":"getcurdriver","dac":"DA9","miniscreen":"MS2"})") << dac0 << "DA1" << mini0 << "MS2";
    // Of the four entries only X1 survives: 5 is no object, {} has no ic, and 3 is not a string.
    // The miniscreen key is absent, so that box keeps its three items.
    QTest::newRow("non-objects and objects without ic skipped, other list untouched")
        << QByteArray(R"({"cmd":"getdrivers","dac":[{"ic":"X1"},5,{},{"ic":3}]})") << QStringList {"X1"} << "X1"
        << mini0 << "MS1";
    // An empty array, unlike a value of the wrong type, does replace the list: the second box ends
    // up empty with no current text.
    QTest::newRow("list that is not an array leaves it")
        << QByteArray(R"({"cmd":"getdrivers","dac":"DA","miniscreen":[]})") << dac0 << "DA1" << QStringList() << "";
    QTest::newRow("answer to the apply command only logged")
        << QByteArray(R"({"cmd":"setcurdriver","code":0,"dac":[{"ic":"Z"}]})") << dac0 << "DA1" << mini0 << "MS1";
    QTest::newRow("no cmd") << QByteArray(R"({"dac":[{"ic":"Z"}]})") << dac0 << "DA1" << mini0 << "MS1";
    // The explicit length 8 covers the zero byte plus seven letters. Without it the QByteArray
    // constructor would stop at the zero and append nothing.
    QTest::newRow("text cut at a zero byte")
        << QByteArray(R"({"cmd":"getcurdriver","dac":"DA2"})") + QByteArray("\0garbage", 8)
        << dac0 << "DA2" << mini0 << "MS1";
}

void TstDriverSetting::repliesFillAndSelect()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, dacItems);
    QFETCH(QString, dacCurrent);
    QFETCH(QStringList, miniItems);
    QFETCH(QString, miniCurrent);
    openWithLists();
    deliver(m_device, reply);
    QCOMPARE(items(dac()), dacItems);
    QCOMPARE(dac()->currentText(), dacCurrent);
    QCOMPARE(items(mini()), miniItems);
    QCOMPARE(mini()->currentText(), miniCurrent);
}

void TstDriverSetting::applySendsTheChosenIcs_data()
{
    QTest::addColumn<QByteArray>("lists");
    QTest::addColumn<QByteArray>("expected"); // empty: nothing is sent
    QTest::newRow("both chosen") << kLists << QByteArray(R"({"cmd":"setcurdriver","dac":"DA1","miniscreen":"MS1"})");
    // The two names hold 8 characters but 18 UTF-8 bytes, so a length counted in characters would
    // cut off the last 10 bytes of the command.
    QTest::newRow("non-ASCII names travel whole")
        << QByteArray(R"({"cmd":"getdrivers","dac":[{"ic":"驱动芯片A"}],"miniscreen":[{"ic":"Ünï"}]})")
        << QByteArray(R"({"cmd":"setcurdriver","dac":"驱动芯片A","miniscreen":"Ünï"})");
    // With the DAC box empty nothing may be sent, even though a miniscreen IC is selected.
    QTest::newRow("no DAC list yet") << QByteArray(R"({"cmd":"getdrivers","miniscreen":[{"ic":"MS1"}]})")
                                     << QByteArray();
    const QByteArray longName(500, 'L');
    QTest::newRow("too long for the device's buffer")
        << QByteArray(R"({"cmd":"getdrivers","dac":[{"ic":")" + longName + R"("}],"miniscreen":[{"ic":"M"}]})")
        << QByteArray();
}

void TstDriverSetting::applySendsTheChosenIcs()
{
    QFETCH(QByteArray, lists);
    QFETCH(QByteArray, expected);
    m_dlg->setIp(m_device->ip());
    QTRY_COMPARE(m_device->count(), 3);
    deliver(m_device, lists);
    // Drops the opening queries, so the counts below start at zero and an apply command is the
    // first text.
    m_device->clear();
    QTest::mouseClick(m_dlg->findChild<QPushButton *>("pushButton_2"), Qt::LeftButton);
    // Refresh afterwards: whatever apply sent arrives before it.
    m_dlg->onReflesh();
    // Three is the refresh queries alone; four is the apply command followed by them.
    QTRY_COMPARE(m_device->count(), expected.isEmpty() ? 3 : 4);
    if (!expected.isEmpty()) {
        QCOMPARE(m_device->texts().first(), expected);
        QCOMPARE(m_device->texts().first().size(), expected.size()); // UTF-8 bytes, not characters
    }
}

void TstDriverSetting::replyFromAnotherAddressChangesNothing()
{
    openWithLists();
    deliver(m_stranger, R"({"cmd":"getdrivers","dac":[{"ic":"EVIL"}],"miniscreen":[{"ic":"EVIL"}]})");
    // DA2 is a real entry of the list, so accepting this reply would visibly move the selection
    // away from DA1.
    deliver(m_stranger, R"({"cmd":"getcurdriver","dac":"DA2"})");
    QCOMPARE(items(dac()), (QStringList {"DA1", "DA2"}));
    QCOMPARE(dac()->currentText(), QString("DA1"));
    QCOMPARE(items(mini()), (QStringList {"MS1", "MS2", "MS3"}));
}

QTEST_MAIN(TstDriverSetting)
#include "tst_driversetting.moc"
