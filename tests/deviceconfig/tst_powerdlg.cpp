/*
 * Drives the task list dialog and its modal form through their widgets, and checks the outcome in
 * three places: the table on screen, the rows of dp_power and the messages caught by the recording
 * notifier. Most tests seed rows with addRow, build a PowerDlg, tick rows and then call a slot or
 * click a button. Because onAdd and onEdit do not return until the form has closed, the action for
 * the form has to be armed with whenFormOpens beforehand. Results are carried out of that action
 * in captured locals and compared afterwards. The form is also tested alone, without the dialog or
 * a stored row.
 */
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

#include "db/uidata.h"
#include "deviceconfig/powerdlg.h"
#include "deviceconfig/powerformdlg.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {
// Compared with whole datagrams, so spacing counts as well as content.
const QByteArray kReboot = R"({"cmd":"reboot"})";

// Reads the cells from top to bottom, so one comparison checks the order, the texts and the number
// of rows. The column must hold an item in each row, since item() returns null for an empty cell.
QStringList columnTexts(QTableWidget *table, int column)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, column)->text();
    return out;
}

// Sets the state on the item in column 0 directly, without a mouse click, so it works on a dialog
// that is not shown. The row must exist.
void tick(QTableWidget *table, int row, bool on = true)
{
    table->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// A partly checked box would count as false here, because the comparison is with Qt::Checked.
QList<bool> ticks(QTableWidget *table)
{
    QList<bool> out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << (table->item(row, 0)->checkState() == Qt::Checked);
    return out;
}
} // namespace

// QtTest runs init and cleanup around each test, and around each data row of a data-driven test,
// so no database row or recorded message passes from one case to the next.
class TstPowerDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithTheTasksAndDevices();
    void addWritesTheRow();
    void newFormStartsDisabledAtMidnight();
    void addFailureIsReported();
    void editNeedsExactlyOneTickedTask_data();
    void editNeedsExactlyOneTickedTask();
    void editKeepsIdAndLastFiring();
    void deleteRemovesTickedRows();
    void refusedDeleteKeepsTheRows();
    void selectAllHeaders();
    void applyRebootsTheTickedTasksDevices();
    void formLoadsAndSaves_data();
    void formLoadsAndSaves();
    void formCutsTheNameAtACharacter();
    void formRefusesUnusableTasks_data();
    void formRefusesUnusableTasks();

private:
    // Acts on the next modal form as soon as it is up (the form runs inside
    // the dialog's own call).
    void whenFormOpens(std::function<void(PowerFormDlg *)> act);
    // With replaceIps left false the address box keeps what the dialog put there, which lets a
    // test check the prefilled addresses. With it true, an empty ips clears the box.
    static void fillForm(PowerFormDlg *form, const QString &name, const QList<int> &weekdays, int hour, int minute,
                         int status, const QString &ips = QString(), bool replaceIps = false);
    void addRow(int id, const QString &name, int sort, int status, const QString &ip = QString(),
                const QString &stamp = QString());

    // These two are built anew by init and deleted by cleanup.
    TestDatabase *m_db = nullptr;
    RecordingNotifier *m_notifier = nullptr;
    // Has no parent, so whenFormOpens and cleanup delete it by hand.
    QTimer *m_modalWatch = nullptr;
    // Lets a test prove that a form did open, or that none did.
    int m_formsOpened = 0;
};

// Placed in initTestCase so that it runs once, before any test opens a socket.
void TstPowerDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

// The database and the notifier are in place before a test builds its dialog, which reads the
// tasks as it is constructed.
void TstPowerDlg::init()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->isValid());
    // This object is shared by the whole process, so the mode is set again here instead of relying
    // on what an earlier test left.
    UIData::getInstance()->m_vlanMode = 0;
    m_notifier = new RecordingNotifier(this);
    m_notifier->install();
    m_formsOpened = 0;
}

// The watch is set to null because the next whenFormOpens deletes whatever the pointer holds. The
// other two pointers are overwritten by init before they are used again.
void TstPowerDlg::cleanup()
{
    delete m_modalWatch;
    m_modalWatch = nullptr;
    delete m_notifier;
    delete m_db;
}

// Polls every 5 ms from the event loop that the modal form itself runs, so it must be called
// before the slot that opens the form. One call serves one form. The action has to close the form
// by saving or rejecting, otherwise the opening call does not return. Locals the action captures
// by reference must live until then.
void TstPowerDlg::whenFormOpens(std::function<void(PowerFormDlg *)> act)
{
    // Deleting the old timer also drops its connection, so an action armed earlier but not used
    // cannot run on the new form.
    delete m_modalWatch;
    m_modalWatch = new QTimer;
    m_modalWatch->setInterval(5);
    connect(m_modalWatch, &QTimer::timeout, this, [this, act] {
        // The cast gives null both when nothing modal is up and when the modal widget is of
        // another type. In either case the timer keeps polling.
        auto *form = qobject_cast<PowerFormDlg *>(QApplication::activeModalWidget());
        if (!form)
            return;
        // Stopped before the action runs, because an action that lets events through would
        // otherwise be entered again at the next timeout.
        m_modalWatch->stop();
        ++m_formsOpened;
        act(form);
    });
    m_modalWatch->start();
}

// Finds the widgets by object name, so renaming one in the form breaks these tests at run time and
// not at compile time.
void TstPowerDlg::fillForm(PowerFormDlg *form, const QString &name, const QList<int> &weekdays, int hour,
                           int minute, int status, const QString &ips, bool replaceIps)
{
    form->findChild<QLineEdit *>("lineEdit_2")->setText(name);
    const QStringList boxes {"checkBox", "checkBox_2", "checkBox_3", "checkBox_4",
                             "checkBox_5", "checkBox_6", "checkBox_7"};
    // The boxes stand in weekday order with Monday as 1, hence i + 1. Days that are not listed are
    // unticked: {2, 4} leaves just checkBox_2 and checkBox_4 ticked, whatever was set before.
    for (int i = 0; i < boxes.size(); ++i)
        form->findChild<QCheckBox *>(boxes[i])->setChecked(weekdays.contains(i + 1));
    form->findChild<QSpinBox *>("spinBox_3")->setValue(hour);
    form->findChild<QSpinBox *>("spinBox_4")->setValue(minute);
    // The stored status doubles as the index in the combo box: 0 is 禁用 and 1 is 启用.
    form->findChild<QComboBox *>("comboBox")->setCurrentIndex(status);
    if (replaceIps)
        form->findChild<QPlainTextEdit *>("textEdit_2")->setPlainText(ips);
}

// Each row gets Tuesday (",2") at "8:5", since the tests that use it vary other columns. A failing
// QVERIFY leaves this helper but not the test that called it; the failure is still recorded.
void TstPowerDlg::addRow(int id, const QString &name, int sort, int status, const QString &ip, const QString &stamp)
{
    QVERIFY(m_db->exec("INSERT INTO dp_power (id, name, ip, mouth, week, time, sort, status, excute_data_time) "
                       "VALUES (?1, ?2, ?3, '', ',2', '8:5', ?4, ?5, ?6)",
                       {id, name, ip, sort, status, stamp}));
}

// The rows go in as ids 3, 1, 2 with sorts 1, 2, 1, so neither insertion order nor id order alone
// would give the expected 2, 3, 1.
void TstPowerDlg::opensWithTheTasksAndDevices()
{
    addRow(3, "c", 1, 1);
    addRow(1, "a", 2, 0);
    addRow(2, "b", 1, 2);
    PowerDlg dlg({"127.0.0.2", "127.0.0.3"});
    QCOMPARE(dlg.windowTitle(), QString("定时任务"));
    // isVisibleTo tells whether the button would show if the dialog were shown. isVisible would be
    // false for every child here, because the dialog is not.
    QVERIFY(!dlg.findChild<QPushButton *>("pushButton")->isVisibleTo(&dlg));
    auto *tasks = dlg.findChild<QTableWidget *>("tableWidget");
    QCOMPARE(columnTexts(tasks, 1), (QStringList {"2", "3", "1"})); // by sort, then id
    QCOMPARE(columnTexts(tasks, 2), (QStringList {"b", "c", "a"}));
    // Row "b" has status 2 and still reads 启用, so the list shows a status other than 0 or 1 as
    // enabled.
    QCOMPARE(columnTexts(tasks, 3), (QStringList {"启用", "启用", "禁用"}));
    QCOMPARE(ticks(tasks), (QList<bool> {false, false, false}));
    auto *devices = dlg.findChild<QTableWidget *>("tableWidget_2");
    QCOMPARE(columnTexts(devices, 1), (QStringList {"127.0.0.2", "127.0.0.3"}));
    QCOMPARE(devices->horizontalHeaderItem(0)->text(), QString("全选"));
    QCOMPARE(tasks->horizontalHeaderItem(3)->text(), QString("状态"));
    // The new list replaces the old one: one row remains, not three.
    dlg.setDeviceList({"127.0.0.9"});
    QCOMPARE(columnTexts(devices, 1), QStringList {"127.0.0.9"});
}

void TstPowerDlg::addWritesTheRow()
{
    addRow(7, "old", 0, 0);
    PowerDlg dlg({"127.0.0.2", "127.0.0.5", "127.0.0.3"});
    auto *devices = dlg.findChild<QTableWidget *>("tableWidget_2");
    tick(devices, 0);
    tick(devices, 2);
    QString ipBox;
    // Starts as true so that the later check fails if the form did not run the action.
    bool idShown = true;
    whenFormOpens([&](PowerFormDlg *form) {
        ipBox = form->findChild<QPlainTextEdit *>("textEdit_2")->toPlainText();
        idShown = form->findChild<QSpinBox *>("spinBox")->isVisibleTo(form);
        // The apostrophe shows that a quote in the name reaches the database intact instead of
        // ending an SQL string.
        fillForm(form, "it's", {2, 4}, 8, 5, 1);
        QTest::mouseClick(form->findChild<QPushButton *>("pushButton_4"), Qt::LeftButton);
    });
    dlg.onAdd();
    QCOMPARE(m_formsOpened, 1);
    QCOMPARE(ipBox, QString("127.0.0.2,127.0.0.3"));
    QVERIFY(!idShown);
    // The new id is one above the highest stored: 7 gives 8. SELECT * compares the whole row in
    // table order, so adding or moving a column changes the expected list.
    const QList<QStringList> rows = m_db->rows("SELECT * FROM dp_power WHERE id = 8");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0], (QStringList {"8", "it's", "127.0.0.2,127.0.0.3", "", ",2,4", "8:5", "0", "0", "1", "0", ""}));
    // Joins the storage types of the three columns. One number or null among them would break the
    // text; the empty month list must be stored as empty text.
    QCOMPARE(m_db->value("SELECT typeof(time) || typeof(week) || typeof(mouth) FROM dp_power WHERE id = 8"),
             QString("texttexttext"));
    auto *tasks = dlg.findChild<QTableWidget *>("tableWidget");
    QCOMPARE(columnTexts(tasks, 1), (QStringList {"7", "8"}));
    QCOMPARE(tasks->item(1, 2)->text(), QString("it's"));
    QCOMPARE(tasks->item(1, 3)->text(), QString("启用"));
    QVERIFY(m_notifier->boxes.isEmpty());
}

// Checks the defaults inside the action, while the form is still open, and then saves with as
// little filled in as the form accepts.
void TstPowerDlg::newFormStartsDisabledAtMidnight()
{
    PowerDlg dlg; // no device ticked
    whenFormOpens([&](PowerFormDlg *form) {
        QCOMPARE(form->windowTitle(), QStringLiteral("定时任务"));
        QCOMPARE(form->findChild<QPlainTextEdit *>("textEdit_2")->toPlainText(), QString());
        QCOMPARE(form->findChild<QComboBox *>("comboBox")->currentText(), QString("禁用"));
        QVERIFY(!form->findChild<QComboBox *>("comboBox_2")->isVisibleTo(form));
        QVERIFY(!form->findChild<QCheckBox *>("checkBox_19")->isVisibleTo(form));
        QVERIFY(form->findChild<QCheckBox *>("checkBox_7")->isEnabled());
        QCOMPARE(form->findChild<QSpinBox *>("spinBox_2")->maximum(), 99);
        // A name and a weekday are all a task needs; the rest as it opened.
        form->findChild<QLineEdit *>("lineEdit_2")->setText("n");
        form->findChild<QCheckBox *>("checkBox")->setChecked(true);
        form->findChild<QPushButton *>("pushButton_4")->click();
    });
    dlg.onAdd();
    // Monday alone is stored as "1" without a leading comma, and the first task in an empty table
    // gets id 1.
    QCOMPARE(m_db->rows("SELECT id, ip, week, time, status FROM dp_power"),
             (QList<QStringList> {{"1", "", "1", "0:0", "0"}}));
    // Closing the form without saving stores nothing.
    whenFormOpens([](PowerFormDlg *form) { form->reject(); });
    dlg.onAdd();
    // The count is still 1, the task saved in the first half of the test.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_power"), QString("1"));
}

// The trigger makes SQLite refuse the INSERT while reading still works, so the dialog opens as
// usual and the save alone fails.
void TstPowerDlg::addFailureIsReported()
{
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_power "
                       "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;"));
    PowerDlg dlg;
    whenFormOpens([](PowerFormDlg *form) {
        fillForm(form, "n", {1}, 8, 5, 1);
        form->findChild<QPushButton *>("pushButton_4")->click();
    });
    dlg.onAdd();
    // The table has to follow the database and not the form: a refused task must not be listed.
    QCOMPARE(dlg.findChild<QTableWidget *>("tableWidget")->rowCount(), 0);
    // Runs the event loop until the texts match, so the message need not be out yet when onAdd
    // returns. The list must match exactly, which means one message.
    QTRY_COMPARE(m_notifier->texts(), QStringList {"保存失败"});
}

void TstPowerDlg::editNeedsExactlyOneTickedTask_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::newRow("none") << QList<int>();
    // Rows 0 and 2 are not neighbours, so the dialog cannot pass by looking at a single stretch of
    // rows.
    QTest::newRow("two") << QList<int> {0, 2};
}

void TstPowerDlg::editNeedsExactlyOneTickedTask()
{
    QFETCH(QList<int>, ticked);
    addRow(1, "a", 0, 1);
    addRow(2, "b", 0, 1);
    addRow(3, "c", 0, 1);
    PowerDlg dlg;
    for (int row : ticked)
        tick(dlg.findChild<QTableWidget *>("tableWidget"), row);
    // Armed although no form is expected. If one opened, it would be closed and counted, and the
    // test would fail instead of hanging.
    whenFormOpens([](PowerFormDlg *form) { form->reject(); });
    QTest::mouseClick(dlg.findChild<QPushButton *>("editButton"), Qt::LeftButton);
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes[0].title, QString("提示"));
    QCOMPARE(m_notifier->boxes[0].text, QString("请勾选一个配置"));
    QCOMPARE(m_notifier->boxes[0].buttons, int(Notifier::Ok));
    QCOMPARE(m_formsOpened, 0);
}

// Edits the middle of three tasks, so an edit written to the first or last row would show up in
// the comparisons.
void TstPowerDlg::editKeepsIdAndLastFiring()
{
    addRow(5, "first", 0, 1, "127.0.0.2");
    // Id 150 is above 99, the default maximum of a QSpinBox, which would cap the displayed id if
    // the form did not raise it. The sort of 1 puts this task in row 1.
    addRow(150, "big id", 1, 0, "127.0.0.3", "2024-05-07 08:05:03");
    addRow(200, "last", 2, 1);
    PowerDlg dlg;
    auto *tasks = dlg.findChild<QTableWidget *>("tableWidget");
    tick(tasks, 1);
    int shownId = 0;
    bool readOnly = false;
    whenFormOpens([&](PowerFormDlg *form) {
        auto *id = form->findChild<QSpinBox *>("spinBox");
        shownId = id->value();
        // The add form hides this field; the edit form shows it but does not let it be changed.
        readOnly = id->isReadOnly() && id->isVisibleTo(form);
        QCOMPARE(form->findChild<QCheckBox *>("checkBox_2")->isChecked(), true);
        fillForm(form, "renamed", {1, 7}, 23, 59, 1, " 127.0.0.3 ,\n127.0.0.4,,", true);
        form->findChild<QPushButton *>("pushButton_4")->click();
    });
    dlg.onEdit();
    QCOMPARE(shownId, 150);
    QVERIFY(readOnly);
    // The time of the last firing is not filled in by this test's form action, so it must come
    // through the edit unchanged.
    QCOMPARE(m_db->rows("SELECT id, name, ip, week, time, status, excute_data_time FROM dp_power WHERE id = 150"),
             (QList<QStringList> {{"150", "renamed", "127.0.0.3,127.0.0.4", "1,7", "23:59", "1",
                                   "2024-05-07 08:05:03"}}));
    QCOMPARE(columnTexts(tasks, 1), (QStringList {"5", "150", "200"}));
    QCOMPARE(tasks->item(1, 2)->text(), QString("renamed"));
    QCOMPARE(tasks->item(1, 3)->text(), QString("启用"));
    // The tick set on row 1 is gone once the edit has been saved.
    QCOMPARE(ticks(tasks), (QList<bool> {false, false, false}));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_power"), QString("3"));
}

// Ticks three neighbouring rows on purpose. Removing row 1 moves the next row up into its place,
// so a loop that walked upwards while removing would miss ids. Ids 2, 3 and 4 must go, leaving 1
// and 5.
void TstPowerDlg::deleteRemovesTickedRows()
{
    for (int id = 1; id <= 5; ++id)
        addRow(id, QStringLiteral("t%1").arg(id), 0, 1);
    PowerDlg dlg;
    auto *tasks = dlg.findChild<QTableWidget *>("tableWidget");
    tick(tasks, 1);
    tick(tasks, 2);
    tick(tasks, 3);
    QTest::mouseClick(dlg.findChild<QPushButton *>("deleteButton"), Qt::LeftButton);
    QCOMPARE(columnTexts(tasks, 1), (QStringList {"1", "5"}));
    QCOMPARE(m_db->column("SELECT id FROM dp_power ORDER BY id"), (QStringList {"1", "5"}));
    // Gives a queued message the chance to arrive, so that the empty list below means something.
    QCoreApplication::processEvents();
    QVERIFY(m_notifier->boxes.isEmpty());
}

// The trigger lets id 3 go and refuses 1 and 2. One refusal must not stop the remaining deletes,
// rows that stay in the database stay in the table, and two refusals give a single message.
void TstPowerDlg::refusedDeleteKeepsTheRows()
{
    for (int id = 1; id <= 3; ++id)
        addRow(id, QStringLiteral("t%1").arg(id), 0, 1);
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE DELETE ON dp_power WHEN old.id <> 3 "
                       "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;"));
    PowerDlg dlg;
    auto *tasks = dlg.findChild<QTableWidget *>("tableWidget");
    for (int row = 0; row < 3; ++row)
        tick(tasks, row);
    dlg.onDelete();
    QCOMPARE(columnTexts(tasks, 1), (QStringList {"1", "2"}));
    QCOMPARE(m_db->column("SELECT id FROM dp_power ORDER BY id"), (QStringList {"1", "2"}));
    QTRY_COMPARE(m_notifier->texts(), QStringList {"删除失败"});
}

// Emits the header signal directly, so no header needs to be laid out or clicked. Column 0 acts on
// its own table; the other sections change no tick.
void TstPowerDlg::selectAllHeaders()
{
    addRow(1, "a", 0, 1);
    addRow(2, "b", 0, 1);
    PowerDlg dlg({"127.0.0.2", "127.0.0.3", "127.0.0.4"});
    auto *tasks = dlg.findChild<QTableWidget *>("tableWidget");
    auto *devices = dlg.findChild<QTableWidget *>("tableWidget_2");
    for (int section : {1, 2, 3})
        emit tasks->horizontalHeader()->sectionClicked(section);
    QCOMPARE(ticks(tasks), (QList<bool> {false, false}));
    tick(tasks, 1);
    // Row 1 is already ticked by hand; the first click on the header sets both rows.
    emit tasks->horizontalHeader()->sectionClicked(0);
    QCOMPARE(ticks(tasks), (QList<bool> {true, true}));
    QCOMPARE(ticks(devices), (QList<bool> {false, false, false}));
    tick(tasks, 0, false); // by hand: the flag stays
    // The header flips its own flag and does not look at the rows. Row 0 is unticked and row 1
    // ticked at this point, yet the second click clears both, because the flag was on.
    emit tasks->horizontalHeader()->sectionClicked(0);
    QCOMPARE(ticks(tasks), (QList<bool> {false, false}));
    emit devices->horizontalHeader()->sectionClicked(1);
    QCOMPARE(ticks(devices), (QList<bool> {false, false, false}));
    emit devices->horizontalHeader()->sectionClicked(0);
    QCOMPARE(ticks(devices), (QList<bool> {true, true, true}));
}

void TstPowerDlg::applyRebootsTheTickedTasksDevices()
{
    FakeJsonDevice a(QHostAddress("127.0.0.2"), 6004);
    FakeJsonDevice b(QHostAddress("127.0.0.3"), 6004);
    QVERIFY(a.start() && b.start());
    addRow(1, "one", 0, 1, "127.0.0.2,,127.0.0.3");
    addRow(2, "two", 0, 1, "127.0.0.3");
    addRow(3, "three", 0, 1, "127.0.0.2");
    PowerDlg dlg;
    auto *tasks = dlg.findChild<QTableWidget *>("tableWidget");
    tick(tasks, 0);
    tick(tasks, 1);
    dlg.onApply();
    // A marker behind the commands shows that everything has arrived.
    QUdpSocket marker;
    // Each device has its own socket and queue, so each needs a marker of its own.
    marker.writeDatagram("marker", QHostAddress("127.0.0.2"), 6004);
    marker.writeDatagram("marker", QHostAddress("127.0.0.3"), 6004);
    QTRY_VERIFY(a.texts().contains("marker") && b.texts().contains("marker"));
    QCOMPARE(a.texts(), (QList<QByteArray> {kReboot, "marker"}));
    QCOMPARE(b.texts(), (QList<QByteArray> {kReboot, kReboot, "marker"}));
}

// The columns give the stored texts, what the form must show for them, and the texts it must save.
void TstPowerDlg::formLoadsAndSaves_data()
{
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QList<int>>("weekdays");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("savedWeek");
    QTest::addColumn<QString>("savedTime");
    QTest::newRow("Tuesday and Thursday") << ",2,4" << "8:5" << QList<int> {2, 4} << 8 << 5 << ",2,4" << "8:5";
    // The zeros matter because the due check compares time texts as they stand. Loading "08:05"
    // and saving turns it into "8:5", the form that can match.
    QTest::newRow("leading zeros load, save without") << "1,3" << "08:05" << QList<int> {1, 3} << 8 << 5 << "1,3"
                                                      << "8:5";
    // 0 and 9 lie outside 1 to 7 and x is no number, so 7 alone remains and is saved as ",7". A
    // time that is not a number loads as 0:0.
    QTest::newRow("junk ignored") << "0,9,x,7" << "a" << QList<int> {7} << 0 << 0 << ",7" << "0:0";
}

// Uses the form without exec, calling onSave directly and reading result() and data() afterwards.
void TstPowerDlg::formLoadsAndSaves()
{
    QFETCH(QString, week);
    QFETCH(QString, time);
    QFETCH(QList<int>, weekdays);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, savedWeek);
    QFETCH(QString, savedTime);
    SQLiteDB::PowerInfo info;
    info.id = 42;
    info.sort = 7;
    info.status = 1;
    // The text fields are fixed char arrays that qstrcpy does not measure, so the test texts have
    // to stay short enough to fit.
    qstrcpy(info.name, "n");
    qstrcpy(info.week, week.toLatin1().constData());
    qstrcpy(info.time, time.toLatin1().constData());
    qstrcpy(info.mouth, ",3,12");
    info.ip = "127.0.0.2";
    PowerFormDlg form;
    form.setEditMode(true);
    form.setData(info);
    const QStringList boxes {"checkBox", "checkBox_2", "checkBox_3", "checkBox_4",
                             "checkBox_5", "checkBox_6", "checkBox_7"};
    QList<int> shown;
    for (int i = 0; i < boxes.size(); ++i) {
        if (form.findChild<QCheckBox *>(boxes[i])->isChecked())
            shown << i + 1;
    }
    QCOMPARE(shown, weekdays);
    // The month boxes follow the weekday boxes, so month n is checkBox_(n + 7): 3 gives 10 and 12
    // gives 19.
    QVERIFY(form.findChild<QCheckBox *>("checkBox_10")->isChecked()); // March
    QVERIFY(form.findChild<QCheckBox *>("checkBox_19")->isChecked()); // December
    // The months are shown but cannot be changed, and the list ",3,12" must still be saved as it
    // was loaded.
    QVERIFY(!form.findChild<QCheckBox *>("checkBox_10")->isEnabled());
    QCOMPARE(form.findChild<QSpinBox *>("spinBox_3")->value(), hour);
    QCOMPARE(form.findChild<QSpinBox *>("spinBox_4")->value(), minute);
    QCOMPARE(form.findChild<QSpinBox *>("spinBox_2")->value(), 7);
    form.onSave();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    const SQLiteDB::PowerInfo &saved = form.data();
    QCOMPARE(saved.id, 42);
    QCOMPARE(QString(saved.week), savedWeek);
    QCOMPARE(QString(saved.time), savedTime);
    QCOMPARE(QString(saved.mouth), QString(",3,12"));
    QCOMPARE(saved.status, 1);
    QCOMPARE(saved.action, 0);
}

void TstPowerDlg::formCutsTheNameAtACharacter()
{
    PowerFormDlg form;
    form.setEditMode(false);
    form.setData(SQLiteDB::PowerInfo());
    form.findChild<QCheckBox *>("checkBox")->setChecked(true);
    // 85 three-byte characters are 255 bytes; one more does not fit.
    form.findChild<QLineEdit *>("lineEdit_2")->setText(QString(86, QChar(0x6A21)));
    form.onSave();
    QCOMPARE(QString::fromUtf8(form.data().name), QString(85, QChar(0x6A21)));
    // 254 bytes plus a three-byte character make 257. A cut at 255 bytes would leave one stray
    // byte of that character, so the whole character has to go and 254 letters remain.
    form.findChild<QLineEdit *>("lineEdit_2")->setText(QString(254, QLatin1Char('a')) + QChar(0x6A21));
    form.onSave();
    QCOMPARE(QString::fromUtf8(form.data().name), QString(254, QLatin1Char('a')));
}

// Each row breaks one rule and leaves the other fields valid, so the expected message can come
// from that rule alone. Address messages quote the offending item.
void TstPowerDlg::formRefusesUnusableTasks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("weekdays");
    QTest::addColumn<QString>("ips");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "" << QList<int> {1} << "127.0.0.2" << "名称不能为空";
    QTest::newRow("blank name") << "  " << QList<int> {1} << "127.0.0.2" << "名称不能为空";
    QTest::newRow("no weekday") << "n" << QList<int>() << "127.0.0.2" << "请至少选择一个星期";
    QTest::newRow("a host name") << "n" << QList<int> {2} << "127.0.0.2,host-a" << "IP列表中的“host-a”不是IPv4地址";
    QTest::newRow("octet 300") << "n" << QList<int> {2} << "127.0.0.2\n10.0.0.300" << "IP列表中的“10.0.0.300”不是IPv4地址";
    QTest::newRow("shortened form") << "n" << QList<int> {2} << "127.1" << "IP列表中的“127.1”不是IPv4地址";
}

// Saves twice in the same open form: first with the bad input, which must keep it open, then with
// good input, which closes it.
void TstPowerDlg::formRefusesUnusableTasks()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, weekdays);
    QFETCH(QString, ips);
    QFETCH(QString, message);
    PowerDlg dlg;
    bool stayedOpen = false;
    whenFormOpens([&](PowerFormDlg *form) {
        fillForm(form, name, weekdays, 8, 5, 1, ips, true);
        form->findChild<QPushButton *>("pushButton_4")->click();
        stayedOpen = form->isVisible() && form->result() != QDialog::Accepted;
        // Fixed, the same form saves.
        fillForm(form, "fixed", {3}, 8, 5, 1, "127.0.0.2, 127.0.0.3", true);
        form->findChild<QPushButton *>("pushButton_4")->click();
    });
    dlg.onAdd();
    QVERIFY(stayedOpen);
    // Exactly one message: the refused save reports and the corrected one adds nothing.
    QTRY_COMPARE(m_notifier->texts(), QStringList {message});
    QCOMPARE(m_db->rows("SELECT name, ip, week FROM dp_power"),
             (QList<QStringList> {{"fixed", "127.0.0.2,127.0.0.3", ",3"}}));
}

// Creates a QApplication, which the widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstPowerDlg)
#include "tst_powerdlg.moc"
