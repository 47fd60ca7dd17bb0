/*
 * Drives the plan editor on a test database: a plan belongs to a wall (type 1) or a matrix (type
 * 0) and is a list of scenes, each with a time in seconds. init() builds database, notifier and
 * editor; a test loads a wall with loadWallPlans(), works the widgets by object name and compares
 * tables, stored rows and recorded messages. flush() comes before reading messages, so that queued
 * work has been done. Plans run in the PollManager singleton, which outlives each test, so
 * cleanup() stops them and resets its clock.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/globaldata.h"
#include "scenes/newplanframe.h"
#include "scenes/pollmanager.h"
#include "scenes/pollopswidget.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

namespace {

// Wall 1 and matrix 2, each with scenes 1 "one", 2 "two", 3 "three".
const QByteArray kWalls(
    "INSERT INTO dp_wall (id, name) VALUES (1, 'wall');"
    "INSERT INTO dp_matrix (id, name) VALUES (2, 'matrix');"
    "INSERT INTO dp_wall_scene (id, name, user_id, wall_id, sort) VALUES"
    " (1, 'one', 0, 1, 1), (2, 'two', 0, 1, 2), (3, 'three', 0, 1, 3);"
    "INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES"
    " (1, 'one', 0, 2, 1), (2, 'two', 0, 2, 2), (3, 'three', 0, 2, 3);");

// Plans a (5) and b (2) of wall 1, listed by name: a first.
const QByteArray kTwoPlans(
    "INSERT INTO dp_wall_plan (id, user_id, wall_id, status, name) VALUES (5, 0, 1, 0, 'a'), (2, 0, 1, 0, 'b');"
    "INSERT INTO dp_wall_plan_scene (wall_id, plan_id, scene_id, time) VALUES"
    " (1, 5, 1, 20), (1, 5, 2, 30), (1, 2, 3, 40);");

// Expected for the three in-place edits that go over the limit, the number too big for an integer
// included.
const QString kTooLong = QStringLiteral("时间不能大于60s !");

// Typed as an input method commits text: Chinese one character at a time.
void type(QWidget *edit, const QString &text)
{
    for (const QChar c : text) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack and the text has been handled when the call returns.
        QCoreApplication::sendEvent(edit, &commit);
    }
}

// Delivers what is posted to objects first, then runs one pass over whatever else is pending. It
// does not wait for timers that are not due yet; tests that need those use the QTRY macros.
void flush()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TstNewPlanFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void offersTheNextIdAndName_data();
    void offersTheNextIdAndName();
    void refusedPlansStoreNothing_data();
    void refusedPlansStoreNothing();
    void tooManyPlans();
    void savesThePlanWithItsSteps_data();
    void savesThePlanWithItsSteps();
    void hundredStepsAtMost();
    void editsTakeOnlyWhatTheyMayHold_data();
    void editsTakeOnlyWhatTheyMayHold();
    void dwellFromTheEdit_data();
    void dwellFromTheEdit();
    void inPlaceDwellEdits_data();
    void inPlaceDwellEdits();
    void removingTickedSteps();
    void selectAllHeaders();
    void nameEditKeepsWhatIsTyped_data();
    void nameEditKeepsWhatIsTyped();
    void showingAPlansSteps();
    void startingOnePlanStopsTheOthers();
    void deletingPlans();
    void failedWritesSayIt();
    void renamingPlans_data();
    void renamingPlans();
    void keysAndPresses();

private:
    // Finds a widget by object name and type. Both must match, otherwise findChild() gives null
    // and the assert stops a debug build, so renaming a widget in the form means changing the
    // names used here.
    template <typename T>
    T *child(const char *name) const
    {
        T *w = m_frame->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }
    QTableWidget *table(const char *name) const { return child<QTableWidget>(name); }
    void tickScenes(const QVector<int> &rows);
    void addSteps(const QVector<int> &rows, const QString &dwell);
    PollOpsWidget *switchOf(int row) const;
    void press(int row);
    int rowOfPlan(int id) const;
    QStringList column(const char *tableName, int col) const;

    // Members are destroyed in reverse order, so the editor goes before the notifier and the
    // database even without cleanup().
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<NewPlanFrame> m_frame;
};

void TstNewPlanFrame::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(kWalls));
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
    // Built last, when the database is filled and the notifier is installed.
    m_frame = std::make_unique<NewPlanFrame>();
    m_frame->resize(1600, 900);
}

void TstNewPlanFrame::cleanup()
{
    // The editor goes first, so stopping the plans no longer reaches it. The flush below runs
    // while notifier and database still exist, so late events find them in place.
    m_frame.reset();
    PollManager::getInstance()->endAllWallPlan();
    // startingOnePlanStopsTheOthers() shortens the second to 5 ms; the singleton would keep that
    // for the tests after it.
    PollManager::getInstance()->setSecondMs(1000);
    flush();
    m_notifier.reset();
    m_db.reset();
}

// Sets the tick of every row, not just of the given ones, so ticks left by an earlier call are
// cleared. Row numbers outside the table have no effect.
void TstNewPlanFrame::tickScenes(const QVector<int> &rows)
{
    QTableWidget *scenes = table("scenesTable");
    for (int row = 0; row < scenes->rowCount(); ++row)
        scenes->item(row, 0)->setCheckState(rows.contains(row) ? Qt::Checked : Qt::Unchecked);
}

// Appends a step for each ticked scene, all with the same time. The text is set directly and so
// passes the edit's validator; an empty text leads to the default of 10. The ticks stay set
// afterwards.
void TstNewPlanFrame::addSteps(const QVector<int> &rows, const QString &dwell)
{
    tickScenes(rows);
    child<QLineEdit>("lineEdit_3")->setText(dwell);
    child<QPushButton>("pushButton")->click();
}

// The switch is a cell widget in column 2, not an item. The result is null if the row has none,
// and press() uses it unchecked, so callers must pass an existing row.
PollOpsWidget *TstNewPlanFrame::switchOf(int row) const
{
    return qobject_cast<PollOpsWidget *>(table("pollTable")->cellWidget(row, 2));
}

// Clicks the one button of the switch, which starts a stopped plan and stops a running one.
void TstNewPlanFrame::press(int row)
{
    switchOf(row)->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
}

// The list is sorted by name and not by id, so tests look the row up. The result is -1 if the plan
// is not listed.
int TstNewPlanFrame::rowOfPlan(int id) const
{
    QTableWidget *plans = table("pollTable");
    for (int row = 0; row < plans->rowCount(); ++row) {
        if (plans->item(row, 0)->text().toInt() == id)
            return row;
    }
    return -1;
}

// A cell without an item gives "-", which keeps it apart from a cell with empty text.
QStringList TstNewPlanFrame::column(const char *tableName, int col) const
{
    QStringList out;
    QTableWidget *t = table(tableName);
    for (int row = 0; row < t->rowCount(); ++row)
        out << (t->item(row, col) ? t->item(row, col)->text() : QStringLiteral("-"));
    return out;
}

void TstNewPlanFrame::offersTheNextIdAndName_data()
{
    QTest::addColumn<QByteArray>("plans");
    QTest::addColumn<QString>("id");
    QTest::newRow("no plans") << QByteArray() << "0";
    QTest::newRow("plans 3 and 7: largest + 1, not the count")
        << QByteArray("INSERT INTO dp_wall_plan (id, wall_id, name) VALUES (3, 1, 'x'), (7, 1, 'y');") << "8";
    QTest::newRow("plans 0, 1 and 4")
        << QByteArray("INSERT INTO dp_wall_plan (id, wall_id, name) VALUES (0, 1, 'x'), (1, 1, 'y'), (4, 1, 'z');")
        << "5";
    // Plan 9 of wall 3 has another wall id, and the second plan 9 has wall id 1 but sits in the
    // matrix table. Neither may push the proposal for wall 1 up to 10.
    QTest::newRow("plans of other walls do not count")
        << QByteArray("INSERT INTO dp_wall_plan (id, wall_id, name) VALUES (9, 3, 'x');"
                      "INSERT INTO dp_matrix_plan (id, wall_id, name) VALUES (9, 1, 'x');")
        << "0";
    // The field takes 0 to 99: after 99 the lowest free number is proposed.
    QTest::newRow("after 99 the lowest free")
        << QByteArray("INSERT INTO dp_wall_plan (id, wall_id, name) VALUES (0, 1, 'x'), (99, 1, 'y');") << "1";
}

void TstNewPlanFrame::offersTheNextIdAndName()
{
    QFETCH(QByteArray, plans);
    QFETCH(QString, id);
    if (!plans.isEmpty())
        QVERIFY(m_db->exec(plans));
    m_frame->loadWallPlans(1, 1);
    QCOMPARE(child<QLineEdit>("lineEdit")->text(), id);
    QCOMPARE(child<QLineEdit>("lineEdit_2")->text(), QStringLiteral("轮询_") + id);
    QCOMPARE(child<QLineEdit>("lineEdit_3")->text(), QStringLiteral("10"));
    QCOMPARE(column("scenesTable", 2), (QStringList{"one", "two", "three"}));
}

void TstNewPlanFrame::refusedPlansStoreNothing_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withSteps");
    QTest::addColumn<QString>("message");
    QTest::newRow("id taken, new name") << "2" << "new" << true << "轮询编号不能重复!";
    QTest::newRow("name taken, new id") << "9" << "b" << true << "轮询名称不能重复!";
    // Plan a (id 5) comes first in the list and decides.
    QTest::newRow("id of b, name of a: a decides") << "2" << "a" << true << "轮询名称不能重复!";
    // Plan a has id 5 and is compared first, so its id is reported before the name of b is looked
    // at. In the row above, id 2 is not that of a but the name is, so the name is reported.
    QTest::newRow("id of a, name of b: a decides") << "5" << "b" << true << "轮询编号不能重复!";
    QTest::newRow("id empty") << "" << "new" << true << "轮询编号不能为空!";
    QTest::newRow("both empty: the id is named") << "" << "" << true << "轮询编号不能为空!";
    QTest::newRow("name empty") << "9" << "" << true << "轮询名称不能为空!";
    QTest::newRow("no step") << "9" << "new" << false << "未添加任何场景，无效添加。";
    QTest::newRow("name of 64 bytes, not cut") << "9" << QString(64, 'n') << true << "轮询名称不能超过63个字节!";
    // The limit counts UTF-8 bytes: this character takes 3, so 22 of them make 66, while 21 would
    // just fit into 63.
    QTest::newRow("22 chinese: 66 bytes") << "9" << QString(22, QChar(0x8F6E)) << true << "轮询名称不能超过63个字节!";
    // setText() is not held back by a validator, so saving has to check the range itself.
    QTest::newRow("id 100 set past the validator") << "100" << "new" << true << "轮询编号必须是0到99之间的整数!";
}

void TstNewPlanFrame::refusedPlansStoreNothing()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(bool, withSteps);
    QFETCH(QString, message);
    QVERIFY(m_db->exec(kTwoPlans));
    m_frame->loadWallPlans(1, 1);
    // With a step in place the refusal can come only from the id or the name.
    if (withSteps)
        addSteps({0}, "10");
    // Set after loading, because loadWallPlans() fills both edits with its own proposal.
    child<QLineEdit>("lineEdit")->setText(id);
    child<QLineEdit>("lineEdit_2")->setText(name);
    QSignalSpy updated(m_frame.get(), &NewPlanFrame::updateWallPlan);
    child<QPushButton>("newSFrameSaveBtn")->click();
    flush();
    // Exactly one message: the first failed check ends the save.
    QCOMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(updated.count(), 0);
    // The two plans and three steps of kTwoPlans, unchanged.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_plan"), QString("2"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_plan_scene"), QString("3"));
}

void TstNewPlanFrame::tooManyPlans()
{
    // The recursion runs from 100 to 10099, which makes 10000 plans and leaves the ids 0 to 99
    // free.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 10099)"
                       " INSERT INTO dp_wall_plan (id, wall_id, name) SELECT i, 1, 'p' || i FROM n;"));
    m_frame->loadWallPlans(1, 1);
    QCOMPARE(table("pollTable")->rowCount(), NewPlanFrame::kMaxPlans);
    addSteps({0}, "10");
    // In range and not taken, so the number of plans is the only reason left to refuse.
    child<QLineEdit>("lineEdit")->setText("1");
    child<QPushButton>("newSFrameSaveBtn")->click();
    flush();
    QCOMPARE(m_notifier->texts(), QStringList{"轮询超出数量!"});
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_plan"), QString("10000"));
}

void TstNewPlanFrame::savesThePlanWithItsSteps_data()
{
    QTest::addColumn<int>("wallType");
    QTest::addColumn<int>("wallId");
    QTest::addColumn<QByteArray>("planTable");
    QTest::addColumn<QByteArray>("stepTable");
    QTest::newRow("splicing wall") << 1 << 1 << QByteArray("dp_wall_plan") << QByteArray("dp_wall_plan_scene");
    QTest::newRow("matrix") << 0 << 2 << QByteArray("dp_matrix_plan") << QByteArray("dp_matrix_plan_scene");
}

void TstNewPlanFrame::savesThePlanWithItsSteps()
{
    QFETCH(int, wallType);
    QFETCH(int, wallId);
    QFETCH(QByteArray, planTable);
    QFETCH(QByteArray, stepTable);
    m_frame->loadWallPlans(wallType, wallId);
    // Two rounds: scenes 1 and 3 with 30, then scene 2 with an empty edit, which becomes 10. New
    // steps go to the end, hence the order 1, 3, 2.
    addSteps({0, 2}, "30");
    addSteps({1}, "");
    QCOMPARE(column("selScensTable", 1), (QStringList{"1", "3", "2"}));
    QCOMPARE(column("selScensTable", 3), (QStringList{"30", "30", "10"}));
    // The order of the steps is the order of the rows when saving.
    table("selScensTable")->sortItems(1);
    // Both kinds of quotes have to be stored as they are and must not end the text in the SQL
    // statement.
    child<QLineEdit>("lineEdit_2")->setText("it's \"mine\"");
    QSignalSpy updated(m_frame.get(), &NewPlanFrame::updateWallPlan);
    child<QPushButton>("newSFrameSaveBtn")->click();
    // Checked before the flush: the signal comes during the click, not later from the event loop.
    QCOMPARE(updated.count(), 1);
    flush();
    QCOMPARE(m_notifier->texts(), QStringList());
    QCOMPARE(m_db->rows("SELECT id, wall_id, user_id, status, name FROM " + planTable),
             (QList<QStringList>{{"0", QString::number(wallId), "0", "0", "it's \"mine\""}}));
    // The rowid follows the order of insertion, so this compares the order in which the steps were
    // written: 1, 2, 3 after the sorting, each still with its own time.
    QCOMPARE(m_db->rows("SELECT wall_id, plan_id, scene_id, time FROM " + stepTable + " ORDER BY rowid"),
             (QList<QStringList>{{QString::number(wallId), "0", "1", "30"},
                                 {QString::number(wallId), "0", "2", "10"},
                                 {QString::number(wallId), "0", "3", "30"}}));
    QCOMPARE(column("pollTable", 1), QStringList{"it's \"mine\""});
    QCOMPARE(switchOf(0)->status(), 0);
    // Plan 0 now exists, so the editor already proposes number 1 and the name that goes with it.
    QCOMPARE(child<QLineEdit>("lineEdit")->text(), QString("1"));
    QCOMPARE(child<QLineEdit>("lineEdit_2")->text(), QString("轮询_1"));
    // The steps and the scene list stay for the next plan.
    QCOMPARE(table("selScensTable")->rowCount(), 3);
    QCOMPARE(table("scenesTable")->item(0, 0)->checkState(), Qt::Unchecked);
}

void TstNewPlanFrame::hundredStepsAtMost()
{
    m_frame->loadWallPlans(1, 1);
    tickScenes({0});
    child<QLineEdit>("lineEdit_3")->setText("10");
    // The same scene may be added any number of times; the 101 clicks give 101 rows, one too many.
    for (int i = 0; i < 101; ++i)
        child<QPushButton>("pushButton")->click();
    child<QPushButton>("newSFrameSaveBtn")->click();
    flush();
    QCOMPARE(m_notifier->texts(), QStringList{"轮询场景不能超过100个!"});
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_plan"), QString("0"));
    // The refused save left the steps in the table, so taking one away is enough to reach exactly
    // 100, which is allowed.
    table("selScensTable")->removeRow(0);
    child<QPushButton>("newSFrameSaveBtn")->click();
    flush();
    // Still the one message from before, so the second save was not refused.
    QCOMPARE(m_notifier->texts().size(), 1);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_plan_scene"), QString("100"));
}

void TstNewPlanFrame::editsTakeOnlyWhatTheyMayHold_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("id: letters") << QByteArray("lineEdit") << "a1b" << "1";
    QTest::newRow("id: three digits") << QByteArray("lineEdit") << "100" << "10";
    QTest::newRow("id: sign") << QByteArray("lineEdit") << "-5" << "5";
    // A zero is a valid id, but nothing may follow it: the 7 is refused and "0" stays.
    QTest::newRow("id: leading zero") << QByteArray("lineEdit") << "07" << "0";
    QTest::newRow("dwell: four digits") << QByteArray("lineEdit_3") << "1000" << "100";
    // Other than for the id, a zero cannot come first here. It is refused, and the 5 then starts
    // the number.
    QTest::newRow("dwell: starts with zero") << QByteArray("lineEdit_3") << "05" << "5";
    QTest::newRow("dwell: letters") << QByteArray("lineEdit_3") << "2x0" << "20";
}

void TstNewPlanFrame::editsTakeOnlyWhatTheyMayHold()
{
    QFETCH(QByteArray, edit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    m_frame->loadWallPlans(1, 1);
    QLineEdit *field = child<QLineEdit>(edit.constData());
    field->clear();
    // Real key presses go through the validator one at a time, and a refused key leaves the text
    // as it was. With setText() this test would check nothing.
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), kept);
}

void TstNewPlanFrame::dwellFromTheEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dwell");
    QTest::newRow("empty") << "" << "10";
    // A single digit can still become a valid time, so the edit lets it stand. Taken as it is it
    // would be under 10, so the step gets 10.
    QTest::newRow("unfinished 5") << "5" << "10";
    QTest::newRow("10") << "10" << "10";
    // Over the in-place limit, yet what the operator asked for: kept, and
    // no refusal for a cell the program inserts.
    QTest::newRow("120") << "120" << "120";
    QTest::newRow("999") << "999" << "999";
}

void TstNewPlanFrame::dwellFromTheEdit()
{
    QFETCH(QString, typed);
    QFETCH(QString, dwell);
    m_frame->loadWallPlans(1, 1);
    QLineEdit *edit = child<QLineEdit>("lineEdit_3");
    edit->clear();
    QTest::keyClicks(edit, typed);
    // The edit itself is not corrected; the time is settled when the steps are added.
    QCOMPARE(edit->text(), typed);
    tickScenes({0, 1});
    child<QPushButton>("pushButton")->click();
    flush();
    QCOMPARE(m_notifier->texts(), QStringList());
    QCOMPARE(column("selScensTable", 3), (QStringList{dwell, dwell}));
    child<QPushButton>("newSFrameSaveBtn")->click();
    QCOMPARE(m_db->column("SELECT time FROM dp_wall_plan_scene ORDER BY rowid"), (QStringList{dwell, dwell}));
}

void TstNewPlanFrame::inPlaceDwellEdits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("over 60") << "120" << "20" << kTooLong;
    QTest::newRow("61") << "61" << "20" << kTooLong;
    // Twenty digits do not fit into 64 bits either. The value must still count as too long and not
    // as illegal input.
    QTest::newRow("beyond any integer") << "99999999999999999999" << "20" << kTooLong;
    QTest::newRow("under 10") << "9" << "20" << "时间不能小于10s !";
    QTest::newRow("empty names the field") << "" << "20" << "场景时间(s)：输入不能为空！";
    QTest::newRow("letters name the field") << "1a" << "20" << "场景时间(s)：输入内容不合法！";
    // The sign makes it illegal input; it is not reported as a number under 10.
    QTest::newRow("negative") << "-15" << "20" << "场景时间(s)：输入内容不合法！";
    QTest::newRow("10 accepted") << "10" << "10" << "";
    QTest::newRow("60 accepted") << "60" << "60" << "";
    // The cell is rewritten with the plain number, so "045" is shown and stored as "45".
    QTest::newRow("leading zero accepted") << "045" << "45" << "";
}

void TstNewPlanFrame::inPlaceDwellEdits()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    m_frame->loadWallPlans(1, 1);
    addSteps({0}, "20");
    QTableWidgetItem *cell = table("selScensTable")->item(0, 3);
    // Column 3, the time, is the one that can be edited; the scene id in column 1 cannot.
    QVERIFY(cell->flags() & Qt::ItemIsEditable);
    QVERIFY(!(table("selScensTable")->item(0, 1)->flags() & Qt::ItemIsEditable));
    // Changing the item's text makes the table emit itemChanged, as a finished edit by the user
    // does.
    cell->setText(typed);
    flush();
    QCOMPARE(cell->text(), shown);
    QCOMPARE(m_notifier->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refused edit leaves the last accepted value for the next one.
    cell->setText("120");
    flush();
    // After the row with 60 the cell goes back to 60 and not to the 20 it was created with.
    QCOMPARE(cell->text(), shown);
    child<QPushButton>("newSFrameSaveBtn")->click();
    QCOMPARE(m_db->column("SELECT time FROM dp_wall_plan_scene"), QStringList{shown});
}

void TstNewPlanFrame::removingTickedSteps()
{
    m_frame->loadWallPlans(1, 1);
    // Together with the next call the rows hold the scenes 1, 2, 3, 1. Rows 0, 1 and 3 are ticked,
    // so scene 3 must remain. Rows 0 and 1 are neighbours on purpose: each removal moves the rows
    // below it up by one.
    addSteps({0, 1, 2}, "10");
    addSteps({0}, "10");
    QTableWidget *steps = table("selScensTable");
    steps->item(0, 0)->setCheckState(Qt::Checked);
    steps->item(1, 0)->setCheckState(Qt::Checked);
    steps->item(3, 0)->setCheckState(Qt::Checked);
    child<QPushButton>("pushButton_2")->click();
    QCOMPARE(column("selScensTable", 1), QStringList{"3"});
    // Nothing ticked: nothing goes.
    child<QPushButton>("pushButton_2")->click();
    QCOMPARE(steps->rowCount(), 1);
}

void TstNewPlanFrame::selectAllHeaders()
{
    m_frame->loadWallPlans(1, 1);
    addSteps({1}, "10");
    QTableWidget *scenes = table("scenesTable");
    // Gives one character per row, x for ticked and a dot for not ticked, so a whole column fits
    // in one comparison.
    auto ticks = [](QTableWidget *t) {
        QString out;
        for (int row = 0; row < t->rowCount(); ++row)
            out += t->item(row, 0)->checkState() == Qt::Checked ? 'x' : '.';
        return out;
    };
    // The tick set by addSteps() is still there after the step was added.
    QCOMPARE(ticks(scenes), QString(".x."));
    // The signal is emitted directly in place of a mouse click. A section other than 0, the tick
    // column, must change nothing.
    emit scenes->horizontalHeader()->sectionClicked(1);
    QCOMPARE(ticks(scenes), QString(".x."));
    // The first click ticks all rows, the one already ticked included; it does not invert them one
    // by one.
    emit scenes->horizontalHeader()->sectionClicked(0);
    QCOMPARE(ticks(scenes), QString("xxx"));
    emit scenes->horizontalHeader()->sectionClicked(0);
    QCOMPARE(ticks(scenes), QString("..."));
    QTableWidget *steps = table("selScensTable");
    // This table has a toggle of its own: its first click ticks, although the scene table has just
    // been cleared.
    emit steps->horizontalHeader()->sectionClicked(0);
    QCOMPARE(ticks(steps), QString("x"));
    // Reopening resets both toggles: the next click ticks again.
    m_frame->loadWallPlans(1, 1);
    emit scenes->horizontalHeader()->sectionClicked(0);
    QCOMPARE(ticks(scenes), QString("xxx"));
}

void TstNewPlanFrame::nameEditKeepsWhatIsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Too long is said when saving; the edit never drops what was typed.
    QTest::newRow("70 ASCII") << QString(70, 'a') << QString(70, 'a');
    QTest::newRow("22 Chinese characters") << QString(22, QChar(0x8F6E)) << QString(22, QChar(0x8F6E));
    QTest::newRow("63 bytes") << QString(63, 'b') << QString(63, 'b');
}

void TstNewPlanFrame::nameEditKeepsWhatIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    m_frame->loadWallPlans(1, 1);
    QLineEdit *name = child<QLineEdit>("lineEdit_2");
    name->clear();
    type(name, typed);
    QCOMPARE(name->text(), kept);
    // Both sides count UTF-16 units, so the cursor is expected right behind the last typed
    // character.
    QCOMPARE(name->cursorPosition(), kept.size());
}

void TstNewPlanFrame::showingAPlansSteps()
{
    QVERIFY(m_db->exec(kTwoPlans));
    m_frame->loadWallPlans(1, 1);
    QTableWidget *plans = table("pollTable");
    QTableWidget *view = table("pollScensTable");
    // Plan 5 comes first because its name is a; the ids alone would put 2 first.
    QCOMPARE(column("pollTable", 0), (QStringList{"5", "2"}));
    // The view carries the id of the plan it shows in this property; -1 stands for none.
    QCOMPARE(view->property("PollID").toInt(), -1);
    // Emitted by hand with the name cell here and the id cell further down: the column that is
    // clicked does not matter.
    emit plans->itemClicked(plans->item(0, 1));
    QCOMPARE(view->property("PollID").toInt(), 5);
    QCOMPARE(column("pollScensTable", 0), (QStringList{"1", "2"}));
    QCOMPARE(column("pollScensTable", 1), (QStringList{"one", "two"}));
    QCOMPARE(column("pollScensTable", 2), (QStringList{"20", "30"}));
    // Edits there are stored nowhere, so they are not checked either.
    view->item(0, 2)->setText("90");
    flush();
    QCOMPARE(view->item(0, 2)->text(), QString("90"));
    QVERIFY(m_notifier->texts().isEmpty());
    view->item(0, 2)->setText("50");
    // The view took both 90 and 50, yet the stored times are still the 20 and 30 from the fixture.
    QCOMPARE(m_db->column("SELECT time FROM dp_wall_plan_scene WHERE plan_id = 5 ORDER BY rowid"),
             (QStringList{"20", "30"}));
    emit plans->itemClicked(plans->item(1, 0));
    QCOMPARE(view->property("PollID").toInt(), 2);
    QCOMPARE(column("pollScensTable", 1), QStringList{"three"});
    // Reopening forgets the shown plan.
    m_frame->loadWallPlans(1, 1);
    QCOMPARE(view->rowCount(), 0);
    QCOMPARE(view->property("PollID").toInt(), -1);
}

void TstNewPlanFrame::startingOnePlanStopsTheOthers()
{
    QVERIFY(m_db->exec(kTwoPlans));
    PollManager *engine = PollManager::getInstance();
    // One second of a plan now lasts 5 ms, so the step of 20 seconds takes 100 ms and a test can
    // watch plans go round.
    engine->setSecondMs(5);
    QVector<int> called;
    // The engine outlives the test. With the editor as context object the connection ends when
    // cleanup() destroys the editor.
    connect(engine, &PollManager::signalUpdateWindow, m_frame.get(), [&called](int type, int wall, int scene) {
        if (type == 1 && wall == 1)
            called.append(scene);
    });
    m_frame->loadWallPlans(1, 1);
    const int a = rowOfPlan(5);
    const int b = rowOfPlan(2);
    QCOMPARE(switchOf(a)->findChild<QPushButton *>()->text(), QString("启动"));
    press(a);
    QCOMPARE(switchOf(a)->status(), 1);
    QCOMPARE(switchOf(a)->findChild<QPushButton *>()->text(), QString("停止"));
    // Sorted by id, plan 2 comes before plan 5, so the second value is the one of the started plan
    // a.
    QCOMPARE(m_db->column("SELECT status FROM dp_wall_plan ORDER BY id"), (QStringList{"0", "1"}));
    QCOMPARE(engine->isWallPlanRunning(1, 1), 1);
    QTRY_VERIFY(called.contains(1) && called.contains(2));

    QSignalSpy ended(engine, &PollManager::signalEndWallPlan);
    press(b);
    QCOMPARE(switchOf(a)->findChild<QPushButton *>()->text(), QString("启动"));
    QCOMPARE(switchOf(a)->status(), 0);
    QCOMPARE(switchOf(b)->status(), 1);
    QCOMPARE(m_db->column("SELECT status FROM dp_wall_plan ORDER BY id"), (QStringList{"1", "0"}));
    QVERIFY(ended.count() >= 1);
    // Forgets the scenes that plan a called, so that everything collected from here on comes after
    // the switch to b.
    called.clear();
    // Plan b has a single step, so three calls also show that it starts over. At 40 seconds of 5
    // ms each, one round takes 200 ms, well within the five seconds QTRY_VERIFY waits by default.
    QTRY_VERIFY(called.size() >= 3);
    // A scene 1 or 2 in the set would mean that plan a was still running next to b.
    QCOMPARE(QSet<int>(called.begin(), called.end()), QSet<int>{3});

    // The reopened editor shows the stored states.
    m_frame->loadWallPlans(1, 1);
    // The list was filled again, so the rows are looked up once more instead of using a and b.
    QCOMPARE(switchOf(rowOfPlan(2))->status(), 1);
    QCOMPARE(switchOf(rowOfPlan(5))->status(), 0);
    // The same button on the running plan stops it, and no other plan takes its place.
    press(rowOfPlan(2));
    QCOMPARE(engine->isWallPlanRunning(1, 1), 0);
    QCOMPARE(m_db->column("SELECT status FROM dp_wall_plan"), (QStringList{"0", "0"}));
}

void TstNewPlanFrame::deletingPlans()
{
    QVERIFY(m_db->exec(kTwoPlans));
    m_frame->loadWallPlans(1, 1);
    QTableWidget *plans = table("pollTable");
    QSignalSpy updated(m_frame.get(), &NewPlanFrame::updateWallPlan);
    // Nothing current: nothing happens.
    child<QPushButton>("newSFrameDelBtn")->click();
    QCOMPARE(updated.count(), 0);

    // The shown plan, running: its steps leave the view and it stops.
    press(rowOfPlan(5));
    QCOMPARE(PollManager::getInstance()->isWallPlanRunning(1, 1), 1);
    emit plans->itemClicked(plans->item(rowOfPlan(5), 0));
    // Two separate things: the emitted click decides which steps are shown, the current cell
    // decides which plan the button deletes. Emitting the signal does not move the current cell.
    plans->setCurrentCell(rowOfPlan(5), 0);
    child<QPushButton>("newSFrameDelBtn")->click();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(PollManager::getInstance()->isWallPlanRunning(1, 1), 0);
    QCOMPARE(table("pollScensTable")->rowCount(), 0);
    QCOMPARE(table("pollScensTable")->property("PollID").toInt(), -1);
    QCOMPARE(m_db->column("SELECT id FROM dp_wall_plan"), QStringList{"2"});
    // The steps of plan 5 are gone as well, while the one of plan 2 is untouched.
    QCOMPARE(m_db->column("SELECT DISTINCT plan_id FROM dp_wall_plan_scene"), QStringList{"2"});
    QCOMPARE(column("pollTable", 0), QStringList{"2"});

    // Another plan than the one shown: the view stays.
    emit plans->itemClicked(plans->item(0, 0));
    // Written behind the editor's back, so the plans have to be loaded again before plan 7 is in
    // the list.
    QVERIFY(m_db->exec("INSERT INTO dp_wall_plan (id, wall_id, name) VALUES (7, 1, 'c');"));
    m_frame->loadWallPlans(1, 1);
    // Loading has emptied the step view, so plan 2 is shown again before the other plan is
    // deleted.
    emit plans->itemClicked(plans->item(rowOfPlan(2), 0));
    plans->setCurrentCell(rowOfPlan(7), 0);
    child<QPushButton>("newSFrameDelBtn")->click();
    // Still the one step of plan 2.
    QCOMPARE(table("pollScensTable")->rowCount(), 1);
    QCOMPARE(m_db->column("SELECT id FROM dp_wall_plan"), QStringList{"2"});
    flush();
    QCOMPARE(m_notifier->texts(), QStringList());
}

void TstNewPlanFrame::failedWritesSayIt()
{
    QVERIFY(m_db->exec(kTwoPlans));
    m_frame->loadWallPlans(1, 1);
    // The wall went away meanwhile: the plan cannot be stored.
    QVERIFY(m_db->exec("DELETE FROM dp_wall WHERE id = 1;"));
    // A complete entry, so that the save passes the checks in the editor and fails only when it is
    // written.
    addSteps({0}, "10");
    QSignalSpy updated(m_frame.get(), &NewPlanFrame::updateWallPlan);
    child<QPushButton>("newSFrameSaveBtn")->click();
    flush();
    QCOMPARE(m_notifier->texts(), QStringList{"保存失败"});
    QCOMPARE(updated.count(), 0);
    // The failed plan must not show up in the list either.
    QCOMPARE(column("pollTable", 0), (QStringList{"5", "2"}));

    // The steps table is gone: deleting fails, and the list is read again.
    QVERIFY(m_db->exec("ALTER TABLE dp_wall_plan_scene RENAME TO gone;"));
    table("pollTable")->setCurrentCell(0, 0);
    child<QPushButton>("newSFrameDelBtn")->click();
    flush();
    // The notifier keeps the earlier message; the deletion adds exactly one.
    QCOMPARE(m_notifier->texts(), (QStringList{"保存失败", "删除失败"}));
    QCOMPARE(updated.count(), 0);
    // Plan 5 is still listed after its steps could not be deleted, so a failed deletion does not
    // remove half of a plan.
    QCOMPARE(column("pollTable", 0), (QStringList{"5", "2"}));
}

void TstNewPlanFrame::renamingPlans_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("new name") << "c" << 0 << "c" << QStringList();
    // Refused although the ids differ: names are unique within the list of a wall, as when saving
    // a new plan.
    QTest::newRow("another plan's name") << "b" << 0 << "a" << QStringList{"修改不成功：轮询名称重复！"};
    QTest::newRow("empty") << "" << 0 << "a" << QStringList{"轮询名称不能为空!"};
    QTest::newRow("too long: refused, not cut") << QString(70, 'x') << 0 << "a"
                                                << QStringList{"轮询名称不能超过63个字节!"};
    QTest::newRow("63 bytes fit") << QString(63, 'x') << 0 << QString(63, 'x') << QStringList();
}

void TstNewPlanFrame::renamingPlans()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(QStringList, messages);
    QVERIFY(m_db->exec(kTwoPlans));
    m_frame->loadWallPlans(1, 1);
    if (answer)
        m_notifier->answerNext(answer);
    // Row 0 is plan a with id 5, and column 1 holds the name, the cell that can be edited in
    // place.
    QTableWidgetItem *name = table("pollTable")->item(0, 1);
    QVERIFY(name->flags() & Qt::ItemIsEditable);
    QVERIFY(!(table("pollTable")->item(0, 0)->flags() & Qt::ItemIsEditable));
    name->setText(typed);
    // For a refused name the stored value is "a" from the start and this passes at once. The flush
    // below is therefore needed before the messages are compared.
    QTRY_COMPARE(m_db->value("SELECT name FROM dp_wall_plan WHERE id = 5"), stored);
    flush();
    QCOMPARE(m_notifier->texts(), messages);
    // The cell has to agree with the database: after a refusal the old name is back in it.
    QCOMPARE(name->text(), stored);
    QCOMPARE(m_db->value("SELECT name FROM dp_wall_plan WHERE id = 2"), QString("b"));
    // The list's own refill writes nothing.
    m_frame->loadWallPlans(1, 1);
    flush();
    QCOMPARE(m_notifier->texts(), messages);
}

void TstNewPlanFrame::keysAndPresses()
{
    m_frame->loadWallPlans(1, 1);
    // Needed for the geometry and for isVisible(), which is false for everything in a window that
    // is not shown.
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QWidget *panel = child<QWidget>("PopWidget");
    // The panel is centred in the 1600 x 900 frame from init(): (1600 - 640) / 2 = 480 and (900 -
    // 540) / 2 = 180.
    QCOMPARE(panel->geometry(), QRect(480, 180, 640, 540));
    QSignalSpy exits(m_frame.get(), &NewPlanFrame::signalExit);
    // Escape must neither ask for the exit nor hide the frame.
    QTest::keyClick(m_frame.get(), Qt::Key_Escape);
    QCOMPARE(exits.count(), 0);
    QVERIFY(m_frame->isVisible());
    // A press on the panel keeps the editor open; the one at 10, 10 further down is beside the
    // panel and asks for the exit.
    QTest::mouseClick(m_frame.get(), Qt::LeftButton, Qt::NoModifier, panel->geometry().center());
    QCOMPARE(exits.count(), 0);
    QTest::mouseClick(m_frame.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The frame only emits the signal and stays open itself, so the test can go on using it.
    QCOMPARE(exits.count(), 1);
    child<QToolButton>("newSFrameExBtn")->click();
    QCOMPARE(exits.count(), 2);
    // Return in the name edit saves.
    addSteps({0}, "10");
    QSignalSpy updated(m_frame.get(), &NewPlanFrame::updateWallPlan);
    QTest::keyClick(child<QLineEdit>("lineEdit_2"), Qt::Key_Return);
    QCOMPARE(updated.count(), 1);
    // The name is the proposal for an empty wall, saved without any typing.
    QCOMPARE(m_db->value("SELECT name FROM dp_wall_plan"), QString("轮询_0"));
    // The frame is still visible here, so the button must be hidden on its own account.
    QVERIFY(!child<QPushButton>("newSFrameApplyBtn")->isVisible());
    // A small page: the panel takes all of it.
    m_frame->resize(900, 700);
    QCOMPARE(panel->geometry(), QRect(0, 0, 900, 700));
}

QTEST_MAIN(TstNewPlanFrame)
#include "tst_newplanframe.moc"
