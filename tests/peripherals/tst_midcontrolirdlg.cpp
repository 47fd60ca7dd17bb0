/*
 * Drives the infrared code dialog through its widgets and checks three outcomes: the rows in the
 * test database, the packets that reach fake boxes on loopback addresses, and the message texts
 * shown to the user. Each test starts from a fresh database, message recorder and set of fake
 * boxes, usually stores some codes, opens the dialog, ticks rows and clicks a button. Rows have to
 * be stored before the dialog is opened, because its table is expected to show them straight away.
 * Where a button opens a second dialog, the test registers a handler beforehand, since the click
 * does not return until that dialog has closed.
 */
#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolTip>

#include <cstring>
#include <memory>

#include "app/qprogressindicator.h"
#include "db/uidata.h"
#include "db/irtable.h"
#include "peripherals/irlearncontroller.h"
#include "peripherals/irlearnformdlg.h"
#include "peripherals/irlibrarycontroller.h"
#include "peripherals/mdicontrolirformdlg.h"
#include "peripherals/mdicontrolirselection.h"
#include "peripherals/midcontrolirdlg.h"
#include "peripherals/pacedsendcontroller.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
// Code datagrams are expected on this port and JSON commands on the next one, so a test can tell
// from the receiving node which kind of packet went out.
const quint16 kCodePort = 16480;
const quint16 kCommandPort = 16500;
// Separate loopback addresses let both fake boxes listen on the same port numbers at once.
const QStringList kBoxes = {"127.0.0.2", "127.0.0.3"};

// Spaces serve only to group the bytes for the reader; "70 94 00 00" gives four bytes. fromHex
// also skips characters that are not hex digits, so a typing slip here shortens the result instead
// of failing.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Builds a record for the store. `data` is the hex text as stored, such as "01 02", not the raw
// bytes.
IrCodeInfo code(int id, const QByteArray &name, int carrier, const QByteArray &data, int sort = 0)
{
    IrCodeInfo info;
    // The copies below bring no terminator with them, so the zeroes set here are what end the name
    // and data strings. Fields not assigned below stay zero as well.
    std::memset(&info, 0, sizeof info);
    info.id = id;
    // Longer input is cut at 255 bytes here and at 1023 for the data, without any error. The count
    // is in bytes, so a Chinese name uses three per character in UTF-8.
    std::memcpy(info.name, name.constData(), size_t(qMin(name.size(), 255)));
    info.carrierfrequency = carrier;
    std::memcpy(info.data, data.constData(), size_t(qMin(data.size(), 1023)));
    info.sort = sort;
    return info;
}

// Fills the code form and saves it.
void fillForm(QWidget *form, const QString &name, const QString &carrier, int sort, const QString *data)
{
    form->findChild<QLineEdit *>("lineEdit_2")->setText(name);
    form->findChild<QLineEdit *>("lineEdit_3")->setText(carrier);
    form->findChild<QSpinBox *>("spinBox_2")->setValue(sort);
    // A null pointer leaves the data box as the form set it up. The edit tests depend on this,
    // because the box is read-only there.
    if (data)
        form->findChild<QTextEdit *>("textEdit_2")->setPlainText(*data);
    // Object names are reused between dialogs: this pushButton_4 saves the form, while the one in
    // the main dialog fires a test. The lookup therefore has to start from the form.
    form->findChild<QPushButton *>("pushButton_4")->click();
}

} // namespace

class TstMidControlIRDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithTheLibrary();
    void downloadDatagramLayout();
    void applyPacesTheCodes();
    void applyThatSendsNothingSaysSo();
    void refusals_data();
    void refusals();
    void testFiresOnTheChosenOutput();
    void clearSendsItsCommand();
    void addStoresTheCodeByteExact();
    void editStoresNameCarrierAndSort();
    void deleteKeepsWhatTheStoreKeeps();
    void formRefusesBadFields_data();
    void formRefusesBadFields();
    void learningStoresTheCode();
    void learnedCodeOverTheFieldIsRefused();
    void learningWithoutACodeSaysSo();
    void tickAllHeaders();

private:
    // Looked up on every call rather than kept, because open() may replace the dialog in the
    // middle of a test and a stored pointer would then dangle.
    QTableWidget *codes() const { return m_dlg->findChild<QTableWidget *>("tableWidget"); }
    QTableWidget *boxes() const { return m_dlg->findChild<QTableWidget *>("tableWidget_2"); }
    QPushButton *button(const char *name) const { return m_dlg->findChild<QPushButton *>(name); }
    // Takes the object name, not the caption. findChild gives null for an unknown name, so the
    // button must exist. QAbstractButton::click() has no effect on a disabled button but does work
    // on a hidden one.
    void click(const char *name) { button(name)->click(); }
    // Column 0 carries the check box. The row is the position in the table, not the id of the
    // code.
    void tickCode(int row, bool on = true) { codes()->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    void tickBox(int row, bool on = true) { boxes()->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    void store(const QList<IrCodeInfo> &list);
    void open(const QStringList &ips = kBoxes, const QVector<int> &ports = {0, 2, 5});
    QList<QStringList> stored();
    QStringList rowTexts(int row) const;
    bool waitForBox(const QString &text);
    // Runs a learning session against a fake box that reports `report`.
    void learn(const QByteArray &report);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    QList<FakeJsonDevice *> m_codeNodes;
    QList<FakeJsonDevice *> m_commandNodes;
    std::unique_ptr<MidControlIRDlg> m_dlg;
};

void TstMidControlIRDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstMidControlIRDlg::init()
{
    // UIData is reached through a shared instance that outlives a single test, so the mode is set
    // anew each time.
    UIData::getInstance()->m_vlanMode = 0;
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
    for (const QString &ip : kBoxes) {
        // The nodes have this object as parent, so one whose start() fails is still owned even
        // though QVERIFY returns before it gets into a list.
        auto *c = new FakeJsonDevice(QHostAddress(ip), kCodePort, this);
        auto *j = new FakeJsonDevice(QHostAddress(ip), kCommandPort, this);
        QVERIFY(c->start());
        QVERIFY(j->start());
        m_codeNodes << c;
        m_commandNodes << j;
    }
}

void TstMidControlIRDlg::cleanup()
{
    // The dialog goes first, while the database, the notifier and the fake boxes it works with
    // still exist.
    m_dlg.reset();
    // Deleted here rather than left to the parent, because the next init() binds the same
    // addresses and ports again.
    qDeleteAll(m_codeNodes);
    qDeleteAll(m_commandNodes);
    // qDeleteAll leaves the pointers in the lists; without clearing, the next test would find
    // deleted nodes at index 0 and 1.
    m_codeNodes.clear();
    m_commandNodes.clear();
    m_notifier.reset();
    m_db.reset();
}

void TstMidControlIRDlg::store(const QList<IrCodeInfo> &list)
{
    SQLiteDB::IrTable table;
    // A QCOMPARE that fails returns from this helper only: the test is marked as failed, but its
    // caller carries on.
    for (const IrCodeInfo &c : list)
        QCOMPARE(table.insertOne(&c), 0);
}

// Can be called more than once in a test. The new dialog is built before the assignment destroys
// the old one, and it starts with the codes unticked and the boxes ticked.
void TstMidControlIRDlg::open(const QStringList &ips, const QVector<int> &ports)
{
    m_dlg = std::make_unique<MidControlIRDlg>();
    m_dlg->setDeviceList(ips);
    m_dlg->setIrPortList(ports);
}

// Gives each row as text in the order id, name, carrier, sort, data. The sort value has no column
// in the dialog's table, so it can only be checked here.
QList<QStringList> TstMidControlIRDlg::stored()
{
    return m_db->rows("SELECT id, name, carrierfrequency, sort, data FROM dp_ir ORDER BY id");
}

// Starts at column 1 to skip the check box, giving ID, name, carrier and data.
QStringList TstMidControlIRDlg::rowTexts(int row) const
{
    QStringList out;
    for (int c = 1; c < codes()->columnCount(); ++c)
        out << codes()->item(row, c)->text();
    return out;
}

// Keeps the event loop running for up to 5 seconds, which lets paced sends finish. The text must
// match exactly, and one recorded earlier in the test counts at once.
bool TstMidControlIRDlg::waitForBox(const QString &text)
{
    return QTest::qWaitFor([&] { return m_notifier->texts().contains(text); }, 5000);
}

void TstMidControlIRDlg::opensWithTheLibrary()
{
    // The higher id goes in first while the rows are expected with id 1 on top, so the order of
    // insertion cannot be what decides.
    store({code(2, "电视", 36000, "01 02"), code(1, "power", 38000, "0A")});
    open();
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("IR设置"));
    QCOMPARE(m_dlg->size(), QSize(1329, 674));
    QStringList headers;
    for (int c = 0; c < codes()->columnCount(); ++c)
        headers << codes()->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"全选", "ID", "名称", "载波", "数据"}));
    QCOMPARE(boxes()->horizontalHeaderItem(1)->text(), QStringLiteral("IP"));
    const QList<int> widths{codes()->columnWidth(0), codes()->columnWidth(1), codes()->columnWidth(2),
                            codes()->columnWidth(3), boxes()->columnWidth(0)};
    QCOMPARE(widths, (QList<int>{50, 50, 148, 88, 50}));
    QVERIFY(codes()->verticalHeader()->isHidden());
    QVERIFY(boxes()->verticalHeader()->isHidden());
    // In the order read, unticked; the boxes ticked.
    QCOMPARE(rowTexts(0), (QStringList{"1", "power", "38000", "0A"}));
    QCOMPARE(rowTexts(1), (QStringList{"2", "电视", "36000", "01 02"}));
    QCOMPARE(codes()->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(m_dlg->checkedIps(), kBoxes);
    // The dialog has not been shown yet, so isVisible() would be false for every button.
    // isHidden() tells which ones were hidden explicitly.
    QVERIFY(button("pushButton_2")->isHidden());
    for (const char *name : {"addButton", "editButton", "deleteButton", "pushButton_3", "pushButton", "pushButton_4"})
        QVERIFY2(!button(name)->isHidden(), name);
    // A second list replaces the first instead of adding to it, and the new box comes up ticked.
    m_dlg->setDeviceList({"127.0.0.9"});
    QCOMPARE(m_dlg->checkedIps(), QStringList{"127.0.0.9"});
    QCOMPARE(m_dlg->deviceList(), QStringList{"127.0.0.9"});

    // The data column tells its whole text at the pointer.
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    // Calling the slot directly avoids having to move a real pointer over the cell.
    m_dlg->onItemEntered(codes()->item(1, 4));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("01 02"));
}

void TstMidControlIRDlg::downloadDatagramLayout()
{
    store({code(7, "tv", 38000, "01 02 0A")});
    // No infrared outputs are passed: downloading a code does not depend on them.
    open(kBoxes, {});
    tickCode(0);
    tickBox(1, false);
    click("pushButton");
    QVERIFY(waitForBox("发送成功"));
    // The header is three 32-bit little-endian numbers: id 7, data length 3, and carrier 38000,
    // which is 0x9470 and so goes out as 70 94 00 00. The hex text follows as raw bytes.
    QTRY_COMPARE(m_codeNodes.at(0)->texts(), QList<QByteArray>{hex("07 00 00 00 03 00 00 00 70 94 00 00 01 02 0A")});
    // The unticked box gets nothing, and the ticked one gets nothing on its command port.
    QCOMPARE(m_codeNodes.at(1)->count(), 0);
    QCOMPARE(m_commandNodes.at(0)->count(), 0);
}

void TstMidControlIRDlg::applyPacesTheCodes()
{
    store({code(1, "a", 38000, "01"), code(2, "empty", 38000, ""), code(3, "c", 36000, "0C 0D")});
    open();
    tickCode(0);
    tickCode(1);
    tickCode(2);
    // The spy's arguments are used below as address, port, packet and time of sending.
    QSignalSpy sent(m_dlg->controller()->sender(), &PacedSendController::signalSent);
    m_dlg->onApply();
    // The first code has gone to both boxes; the next waits on the timer,
    // with the buttons disabled and the wheel turning meanwhile.
    QCOMPARE(sent.count(), 2);
    QVERIFY(!button("pushButton")->isEnabled());
    QVERIFY(!button("addButton")->isEnabled());
    QVERIFY(m_dlg->busyIndicator()->isAnimated());
    QVERIFY(m_notifier->boxes.isEmpty());
    QVERIFY(waitForBox("发送成功"));
    QCOMPARE(m_notifier->texts(), QStringList{"发送成功"});
    QCOMPARE(sent.count(), 4);
    // The length field follows the data: 1 byte here, 2 in the next packet. There the carrier
    // 36000 is 0x8CA0, sent as A0 8C 00 00.
    const QByteArray first = hex("01000000 01000000 70940000 01");
    const QByteArray third = hex("03000000 02000000 A08C0000 0C0D");
    // Sending goes code by code and, within a code, box by box: i % 2 picks the box, and i < 2 the
    // first code. The empty code adds no entry, so two codes for two boxes make four sends.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(sent.at(i).at(0).toString(), kBoxes.at(i % 2));
        QCOMPARE(sent.at(i).at(1).toInt(), int(kCodePort));
        QCOMPARE(sent.at(i).at(2).toByteArray(), i < 2 ? first : third);
    }
    // A pause follows every code, the empty one too.
    QVERIFY(sent.at(2).at(3).toLongLong() - sent.at(1).at(3).toLongLong() >= 20 * 1000000LL);
    for (FakeJsonDevice *node : m_codeNodes)
        QTRY_COMPARE(node->texts(), (QList<QByteArray>{first, third}));
    QVERIFY(button("pushButton")->isEnabled());
    QVERIFY(button("addButton")->isEnabled());
    QVERIFY(!m_dlg->busyIndicator()->isAnimated());
}

void TstMidControlIRDlg::applyThatSendsNothingSaysSo()
{
    // One code has no text and the other has text without a single hex digit; both count as having
    // no data.
    store({code(1, "a", 38000, ""), code(2, "b", 38000, "zz yy")});
    open();
    tickCode(0);
    tickCode(1);
    click("pushButton");
    const QString nothing = QStringLiteral("勾选的红外配置都没有数据，未发送任何内容");
    QVERIFY(waitForBox(nothing));
    QCOMPARE(m_notifier->texts(), QStringList{nothing});
    QCOMPARE(m_codeNodes.at(0)->count() + m_codeNodes.at(1)->count(), 0);

    // A packet the system refuses is no success either.
    m_notifier->boxes.clear();
    store({code(3, "c", 38000, "01")});
    open({"127.0.0.2", "::1"});
    // The new dialog lists all three stored codes, so row 2 is the one with id 3. Sent to two
    // boxes it makes two packets, of which only the one to ::1 fails; hence the 1 in the message.
    tickCode(2);
    click("pushButton");
    QVERIFY(waitForBox("发送失败：1个数据包未能发出"));
    QCOMPARE(m_notifier->texts(), QStringList{"发送失败：1个数据包未能发出"});
}

void TstMidControlIRDlg::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("codesTicked");
    // Both counts tick from the top: 1 means row 0 only, 2 means rows 0 and 1.
    QTest::addColumn<int>("boxesTicked");
    QTest::addColumn<QString>("message");
    const QString noBox = QStringLiteral("请至少勾选一个设备");
    const QString oneCode = QStringLiteral("请勾选一个红外配置");
    const QString learn = QStringLiteral("请勾选一个设备和一个红外配置");
    // With both missing, the message about the box wins, which fixes the order of the two checks.
    QTest::newRow("apply, no box, no code") << "pushButton" << 0 << 0 << noBox;
    QTest::newRow("apply, no box") << "pushButton" << 2 << 0 << noBox;
    QTest::newRow("apply, no code") << "pushButton" << 0 << 1 << "请至少勾选一个红外配置";
    QTest::newRow("edit, no code") << "editButton" << 0 << 1 << oneCode;
    QTest::newRow("edit, two codes") << "editButton" << 2 << 1 << oneCode;
    QTest::newRow("test, no code") << "pushButton_4" << 0 << 1 << oneCode;
    QTest::newRow("test, two codes") << "pushButton_4" << 2 << 2 << oneCode;
    QTest::newRow("test, no box") << "pushButton_4" << 1 << 0 << noBox;
    QTest::newRow("learn, no box") << "pushButton_3" << 1 << 0 << learn;
    // Learning needs exactly one box and one code, so too many is refused with the same text as
    // too few.
    QTest::newRow("learn, two boxes") << "pushButton_3" << 1 << 2 << learn;
    QTest::newRow("learn, no code") << "pushButton_3" << 0 << 1 << learn;
    QTest::newRow("learn, two codes") << "pushButton_3" << 2 << 1 << learn;
    QTest::newRow("clear, no box") << "pushButton_2" << 1 << 0 << noBox;
}

void TstMidControlIRDlg::refusals()
{
    // This local hides the member function button(), so the click below goes through click().
    QFETCH(QString, button);
    QFETCH(int, codesTicked);
    QFETCH(int, boxesTicked);
    QFETCH(QString, message);
    store({code(1, "a", 38000, "01"), code(2, "b", 38000, "02")});
    open();
    for (int i = 0; i < codesTicked; ++i)
        tickCode(i);
    // Boxes start ticked, so the ones beyond the count have to be unticked explicitly.
    for (int i = 0; i < 2; ++i)
        tickBox(i, i < boxesTicked);
    QSignalSpy sent(m_dlg->controller()->sender(), &PacedSendController::signalSent);
    // The temporary from toLatin1() lives until the end of the statement, so the pointer stays
    // valid throughout the click.
    click(button.toLatin1().constData());
    QVERIFY(waitForBox(message));
    QCOMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    // Everything goes out through the paced sender: nothing went, nothing waits.
    QVERIFY(m_dlg->controller()->sender()->isIdle());
    QCOMPARE(sent.count(), 0);
    QCOMPARE(stored().size(), 2);
}

void TstMidControlIRDlg::testFiresOnTheChosenOutput()
{
    store({code(7, "tv", 38000, "01")});
    open({"127.0.0.2"}, {0, 2, 5});
    tickCode(0);
    QStringList entries;
    QString title;
    // The handler has run by the time click() returns, so the locals it fills by reference can be
    // checked directly afterwards.
    onNextModal([&](QWidget *modal) {
        auto *choice = qobject_cast<MdiControlIRSelection *>(modal);
        QVERIFY(choice);
        title = choice->windowTitle();
        auto *list = choice->findChild<QComboBox *>("hwvenderBox");
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        // Labels count from 1 and port numbers from 0: ports 0, 2 and 5 read IR_1, IR_3 and IR_6.
        // Choosing IR_3 must therefore send id 2, while irnumber carries the id of the code, 7.
        list->setCurrentText(QStringLiteral("IR_3"));
        choice->findChild<QPushButton *>("pushButton_2")->click();
    });
    click("pushButton_4");
    QCOMPARE(title, QStringLiteral("Form"));
    QCOMPARE(entries, (QStringList{"IR_1", "IR_3", "IR_6"}));
    QTRY_COMPARE(m_commandNodes.at(0)->texts(), QList<QByteArray>{R"({"cmd":"call_ct_ir_number","id":2,"irnumber":7})"});
    // Unlike a download or a clear, a test that was sent raises no message box.
    QVERIFY(m_notifier->boxes.isEmpty());

    // Cancelled, or a box without infrared outputs: nothing goes out.
    onNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    click("pushButton_4");
    m_dlg->setIrPortList({});
    onNextModal([](QWidget *modal) { modal->findChild<QPushButton *>("pushButton_2")->click(); });
    click("pushButton_4");
    click("pushButton_2"); // the hidden "清空" still works from code: a marker
    // Two packets are the first test and the marker. Had the cancelled choice or the empty list
    // sent anything, it would be counted here as well.
    QTRY_COMPARE(m_commandNodes.at(0)->count(), 2);
    QCOMPARE(m_commandNodes.at(0)->texts().last(), QByteArray(R"({"cmd":"clearctirnumber"})"));
}

void TstMidControlIRDlg::clearSendsItsCommand()
{
    open();
    // Only the second box stays ticked, and no code is: the command concerns the box as a whole.
    tickBox(0, false);
    click("pushButton_2");
    QVERIFY(waitForBox("发送成功"));
    QTRY_COMPARE(m_commandNodes.at(1)->texts(), QList<QByteArray>{R"({"cmd":"clearctirnumber"})"});
    QCOMPARE(m_commandNodes.at(0)->count(), 0);
    QCOMPARE(m_notifier->texts(), QStringList{"发送成功"});
}

void TstMidControlIRDlg::addStoresTheCodeByteExact()
{
    open();
    // These start at the opposite of what is expected, so a handler that never ran cannot let the
    // checks pass.
    bool idShown = true;
    bool dataReadOnly = true;
    QString carrier;
    QString title;
    QString formClass;
    const QString data = QStringLiteral("AA BB");
    onNextModal([&](QWidget *modal) {
        formClass = QString::fromLatin1(modal->metaObject()->className());
        title = modal->windowTitle();
        idShown = !modal->findChild<QSpinBox *>("spinBox")->isHidden();
        dataReadOnly = modal->findChild<QTextEdit *>("textEdit_2")->isReadOnly();
        carrier = modal->findChild<QLineEdit *>("lineEdit_3")->text();
        // The apostrophe in the name must reach the database unchanged and not end an SQL string
        // early.
        fillForm(modal, QStringLiteral("Lobby's TV"), QStringLiteral("36000"), 3, &data);
    });
    click("addButton");
    QCOMPARE(formClass, QStringLiteral("MdiControlIrFormDlg"));
    QCOMPARE(title, QStringLiteral("红外码"));
    QVERIFY(!idShown);
    QVERIFY(!dataReadOnly);
    QCOMPARE(carrier, QStringLiteral("38000"));
    QCOMPARE(stored(), QList<QStringList>{QStringList({"1", "Lobby's TV", "36000", "3", "AA BB"})});
    QCOMPARE(rowTexts(0), (QStringList{"1", "Lobby's TV", "36000", "AA BB"}));
    QCOMPARE(codes()->item(0, 0)->checkState(), Qt::Unchecked);

    // The largest id, once deleted, is the next one's again.
    store({code(2, "b", 38000, "02"), code(3, "c", 38000, "03")});
    open();
    // Rows now hold ids 1, 2 and 3, so this ticks id 3, the largest.
    tickCode(2);
    click("deleteButton");
    QCOMPARE(m_db->column("SELECT id FROM dp_ir ORDER BY id"), (QStringList{"1", "2"}));
    onNextModal([&](QWidget *modal) { fillForm(modal, "new", "38000", 0, nullptr); });
    click("addButton");
    // The new id is one above the largest left: 2 remains, so 3 is given out again. A counter that
    // remembers used ids would give 4.
    QCOMPARE(m_db->rows("SELECT id, name FROM dp_ir WHERE id = 3"), QList<QStringList>{QStringList({"3", "new"})});
    QCOMPARE(rowTexts(2).mid(0, 2), (QStringList{"3", "new"}));
}

void TstMidControlIRDlg::editStoresNameCarrierAndSort()
{
    // A QSpinBox stops at 99 unless its range is widened, so an id of 150 shows whether the form
    // can display ids beyond that default.
    store({code(150, "old", 38000, "01 02", 7), code(151, "other", 38000, "03")});
    open();
    tickCode(0);
    // All three must turn true inside the handler, hence the false start.
    bool idReadOnly = false;
    bool idShown = false;
    bool dataReadOnly = false;
    int shownId = 0;
    int shownSort = 0;
    QString shownData;
    onNextModal([&](QWidget *modal) {
        auto *id = modal->findChild<QSpinBox *>("spinBox");
        idShown = !id->isHidden();
        idReadOnly = id->isReadOnly();
        shownId = id->value();
        shownSort = modal->findChild<QSpinBox *>("spinBox_2")->value();
        dataReadOnly = modal->findChild<QTextEdit *>("textEdit_2")->isReadOnly();
        shownData = modal->findChild<QTextEdit *>("textEdit_2")->toPlainText();
        fillForm(modal, QStringLiteral("renamed"), QStringLiteral("40000"), 9, nullptr);
    });
    click("editButton");
    QVERIFY(idShown);
    QVERIFY(idReadOnly);
    QVERIFY(dataReadOnly);
    QCOMPARE(shownId, 150);
    QCOMPARE(shownSort, 7);
    QCOMPARE(shownData, QStringLiteral("01 02"));
    // Name, carrier and sort change; the id and the data stay as they were, and the second code
    // below is untouched.
    QCOMPARE(stored().first(), (QStringList{"150", "renamed", "40000", "9", "01 02"}));
    QCOMPARE(stored().last(), (QStringList{"151", "other", "38000", "0", "03"}));
    QCOMPARE(rowTexts(0), (QStringList{"150", "renamed", "40000", "01 02"}));
    QCOMPARE(codes()->item(0, 0)->checkState(), Qt::Unchecked);
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstMidControlIRDlg::deleteKeepsWhatTheStoreKeeps()
{
    store({code(1, "a", 38000, "01"), code(2, "b", 38000, "02"), code(3, "c", 38000, "03"), code(4, "d", 38000, "04")});
    open();
    // Two neighbours go together.
    tickCode(1);
    tickCode(2);
    // Removing row 1 moves the next row up into its place, so a loop that simply counted upwards
    // would skip the second ticked one.
    click("deleteButton");
    QCOMPARE(m_db->column("SELECT id FROM dp_ir ORDER BY id"), (QStringList{"1", "4"}));
    QCOMPARE(codes()->rowCount(), 2);
    QCOMPARE(rowTexts(1).first(), QStringLiteral("4"));
    QVERIFY(m_notifier->boxes.isEmpty());

    // A delete the store refuses keeps its row and says so.
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE DELETE ON dp_ir "
                       "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;"));
    // The trigger makes SQLite abort every delete on this table from here on. It disappears with
    // the test's own database. Row 0 is id 1, which survived the first delete.
    tickCode(0);
    click("deleteButton");
    QVERIFY(waitForBox("1个红外配置未能删除"));
    QCOMPARE(codes()->rowCount(), 2);
    QCOMPARE(rowTexts(0).first(), QStringLiteral("1"));
    QCOMPARE(m_db->column("SELECT id FROM dp_ir ORDER BY id"), (QStringList{"1", "4"}));
}

void TstMidControlIRDlg::formRefusesBadFields_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("carrier");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("message");
    const QString range = QStringLiteral("载波频率必须是1000到1000000之间的整数");
    const QString notHex = QStringLiteral("数据(HEX)只能是以空格分隔的十六进制字节，例如 01 A2 FF");
    const QString tv = QStringLiteral("tv");
    QTest::newRow("carrier of letters") << false << tv << "abc" << "01" << range;
    // Too large for a 32-bit int, so the conversion has to be refused like letters are, not
    // wrapped into some number within the range.
    QTest::newRow("carrier beyond any integer") << false << tv << "99999999999999999" << "01" << range;
    QTest::newRow("name over 255 bytes") << false << QString(256, 'n') << "38000" << "01" << "名称过长，最多255字节";
    QTest::newRow("data with a word") << false << tv << "38000" << "01 xyz 02" << notHex;
    // Valid hex digits alone are not enough: each byte must be its own two-digit token, so this
    // would have to read "01 02".
    QTest::newRow("data of one long token") << false << tv << "38000" << "0102" << notHex;
    QTest::newRow("edit: carrier of letters") << true << tv << "abc" << QString() << range;
    // The limit counts UTF-8 bytes, not characters: 86 characters of 3 bytes each make 258, over
    // 255. Editing rows carry no data, since the form's data box is read-only then.
    QTest::newRow("edit: name over 255 bytes") << true << QString(86, QChar(0x7535)) << "38000" << QString()
                                               << "名称过长，最多255字节";
}

void TstMidControlIRDlg::formRefusesBadFields()
{
    QFETCH(bool, edit);
    QFETCH(QString, name);
    QFETCH(QString, carrier);
    QFETCH(QString, data);
    QFETCH(QString, message);
    if (edit)
        store({code(3, "kept", 36000, "0A", 4)});
    open();
    if (edit)
        tickCode(0);
    bool stillOpen = false;
    QString typedCarrier;
    onNextModal([&](QWidget *modal) {
        fillForm(modal, name, carrier, 1, edit ? nullptr : &data);
        // Read before the reject below, to prove that it was the refused save that left the form
        // open, with the typed text still in it.
        stillOpen = modal->isVisible();
        typedCarrier = modal->findChild<QLineEdit *>("lineEdit_3")->text();
        // The form stays open after a refusal, so it must be closed here or the click that opened
        // it would never return.
        static_cast<QDialog *>(modal)->reject();
    });
    click(edit ? "editButton" : "addButton");
    QVERIFY(stillOpen);
    QCOMPARE(typedCarrier, carrier);
    QVERIFY(waitForBox(message));
    QCOMPARE(m_notifier->texts(), QStringList{message});
    if (edit) {
        QCOMPARE(stored(), QList<QStringList>{QStringList({"3", "kept", "36000", "4", "0A"})});
        QCOMPARE(rowTexts(0), (QStringList{"3", "kept", "36000", "0A"}));
    } else {
        QVERIFY(stored().isEmpty());
        QCOMPARE(codes()->rowCount(), 0);
    }
}

// Expects the dialog to be open with both boxes ticked, and learns into the code in row 0.
void TstMidControlIRDlg::learn(const QByteArray &report)
{
    FakeTcpNode node;
    node.setScript({FakeTcpNode::send(report)});
    // The node has to be listening before the learning dialog is started, since that is what it
    // connects to.
    QVERIFY(node.listen(kBoxes.at(0), quint16(MidControlIRDlg::kLearnPort)));
    // Leaves one box and one code ticked, the only combination the learn button accepts.
    tickBox(1, false);
    tickCode(0);
    QString shownIp;
    onNextModal([&](QWidget *modal) {
        auto *learn = qobject_cast<IrLearnFormDlg *>(modal);
        QVERIFY(learn);
        shownIp = learn->findChild<QLineEdit *>("lineEdit")->text();
        learn->controller()->setGatherInterval(500);
        learn->findChild<QPushButton *>("pushButton")->click();
        // Only a warning on timeout: returning early would leave the modal dialog open and the
        // test stuck. The caller's checks on the stored row then show the failure.
        if (!QTest::qWaitFor([&] { return learn->hasReport(); }, 5000))
            qWarning("no report arrived");
        learn->findChild<QPushButton *>("pushButton_4")->click();
    });
    click("pushButton_3");
    QCOMPARE(shownIp, kBoxes.at(0));
}

void TstMidControlIRDlg::learningStoresTheCode()
{
    store({code(3, "tv", 36000, "0A 0B", 5), code(4, "other", 36000, "0C")});
    open();
    learn(hex("70 94 00 00 01 A2 FF"));
    // The report opens with the carrier in little-endian order, 70 94 00 00 for 38000, and the
    // code bytes follow. Both replace the stored values, while name and sort are kept.
    QCOMPARE(stored().first(), (QStringList{"3", "tv", "38000", "5", "01 A2 FF"}));
    QCOMPARE(rowTexts(0), (QStringList{"3", "tv", "38000", "01 A2 FF"}));
    QCOMPARE(codes()->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(stored().last(), (QStringList{"4", "other", "36000", "0", "0C"}));
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstMidControlIRDlg::learnedCodeOverTheFieldIsRefused()
{
    store({code(3, "tv", 36000, "0A 0B")});
    open();
    // 342 bytes read as 1025 characters of text.
    learn(hex("70 94 00 00") + QByteArray(342, '\x5A'));
    // Each byte takes two digits plus a space between neighbours: 342 * 3 - 1 = 1025. With 341
    // bytes it would be 1022 and fit, so this is the shortest code over the limit.
    const QString tooLong = QStringLiteral("学习到的红外码过长（最多1023个字符），未保存");
    QVERIFY(waitForBox(tooLong));
    QCOMPARE(stored(), QList<QStringList>{QStringList({"3", "tv", "36000", "0", "0A 0B"})});
    QCOMPARE(rowTexts(0), (QStringList{"3", "tv", "36000", "0A 0B"}));
}

void TstMidControlIRDlg::learningWithoutACodeSaysSo()
{
    store({code(3, "tv", 36000, "0A 0B")});
    open();
    // Only a carrier: the key-code box stays empty and the dialog is saved.
    learn(hex("70 94 00 00"));
    QVERIFY(waitForBox(QStringLiteral("未学习到红外码，未保存")));
    QCOMPARE(m_notifier->boxes.size(), 1);
    // The learned carrier of 38000 is dropped too: without a code nothing of the report is stored.
    QCOMPARE(stored(), QList<QStringList>{QStringList({"3", "tv", "36000", "0", "0A 0B"})});
    QCOMPARE(rowTexts(0), (QStringList{"3", "tv", "36000", "0A 0B"}));
}

void TstMidControlIRDlg::tickAllHeaders()
{
    store({code(1, "a", 38000, "01"), code(2, "b", 38000, "02")});
    open({"127.0.0.2"});
    // Emits the header's signal directly, which stands in for a mouse click on that section.
    auto header = [](QTableWidget *t, int section) { emit t->horizontalHeader()->sectionClicked(section); };
    // The box is ticked from the start: the first click ticks it again.
    header(boxes(), 0);
    QCOMPARE(m_dlg->checkedIps(), QStringList{"127.0.0.2"});
    header(boxes(), 0);
    QCOMPARE(m_dlg->checkedIps(), QStringList());
    // Only column 0 toggles the ticks; a click on any other heading, here ID, must leave them
    // alone.
    header(codes(), 1);
    QCOMPARE(m_dlg->checkedCodes().size(), 0);
    header(codes(), 0);
    QCOMPARE(m_dlg->checkedCodes().size(), 2);
    header(codes(), 0);
    QCOMPARE(m_dlg->checkedCodes().size(), 0);
    // An empty table has nothing to tick and keeps its flag.
    open({});
    header(boxes(), 0);
    m_dlg->setDeviceList({"127.0.0.2"});
    tickBox(0, false);
    // Had the click on the empty table flipped the flag, this one would untick the box and the
    // list would be empty. Unticking it first makes the tick visible.
    header(boxes(), 0);
    QCOMPARE(m_dlg->checkedIps(), QStringList{"127.0.0.2"});
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc output for the Q_OBJECT class declared in this source file.
QTEST_MAIN(TstMidControlIRDlg)
#include "tst_midcontrolirdlg.moc"
