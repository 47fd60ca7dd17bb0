/*
 * Runs NewSceneFrame against a test database and checks four things after each action: what the
 * widgets show, which signals were emitted, which messages the notifier recorded and which rows
 * are stored. Tests start from the same fixture, call setWall to fill the frame, then work its
 * widgets, which are found by object name. Button handlers run queued, so the click helper also
 * drains the event queue before results are compared. The functions ending in _data supply the
 * rows for the test of the same name, and init and cleanup run around each row.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/globaldata.h"
#include "scenes/newsceneframe.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

namespace {

// Wall 1 shows two windows and plays audio on one output; matrix 2 shows a
// window on one output. Scenes 0, 1 and 5 of each, sorts 1, 2, 3; plan 4
// of each uses scene 1.
const QByteArray kFixture(
    "INSERT INTO dp_wall (id, name) VALUES (1, 'wall');"
    "INSERT INTO dp_matrix (id, name) VALUES (2, 'matrix');"
    "INSERT INTO dp_wall_window (id, wall_id, user_id, left, source_id) VALUES (1, 1, 0, 10, 's1'), (2, 1, 0, 20, 's2');"
    "INSERT INTO dp_wall_audiostate (wall_id, ip, win_id, volume, status, source_id) VALUES"
    " (1, '10.0.0.3', 1, 40, 1, 's1');"
    "INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left) VALUES (1, 2, '10.0.0.8', 0, 10);"
    "INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id, volume, status) VALUES (2, '10.0.0.8', 1, 30, 1);"
    "INSERT INTO dp_wall_scene (id, name, user_id, wall_id, sort) VALUES"
    " (0, 'zero', 0, 1, 1), (1, 'one', 0, 1, 2), (5, 'five', 0, 1, 3);"
    "INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES"
    " (0, 'zero', 0, 2, 1), (1, 'one', 0, 2, 2), (5, 'five', 0, 2, 3);"
    "INSERT INTO dp_wall_scene_window (id, wall_id, user_id, scene_id) VALUES (1, 1, 0, 0), (1, 1, 0, 1), (1, 1, 0, 5);"
    "INSERT INTO dp_wall_plan (id, wall_id, name) VALUES (4, 1, 'plan');"
    "INSERT INTO dp_wall_plan_scene (wall_id, plan_id, scene_id, time) VALUES (1, 4, 1, 10);"
    "INSERT INTO dp_matrix_plan (id, wall_id, name) VALUES (4, 2, 'plan');"
    "INSERT INTO dp_matrix_plan_scene (wall_id, plan_id, scene_id, time) VALUES (2, 4, 1, 10);");

const QString kInPlan = QStringLiteral("场景存在轮询中,先删除轮询再删除场景!");
// The limit counts UTF-8 bytes, not characters: 21 Chinese characters make 63 bytes and fit, 22
// make 66 and do not. Saving and renaming share this message.
const QString kTooLongName = QStringLiteral("场景名称不能超过63个字节!");

// Enters text as input method commits, because simulated key clicks cannot carry Chinese
// characters. One commit is sent per UTF-16 unit, so a character needing a surrogate pair would
// arrive in two halves.
void type(QWidget *edit, const QString &text)
{
    for (const QChar c : text) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(edit, &commit);
    }
}

// Lets queued handlers run. A handler may itself post further events, so the queue is drained
// several times instead of once.
void flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// Qt Test calls the private slots by itself and pairs a test with its data function by name, so
// renaming one without the other leaves the test without its rows. The private helpers below are
// not slots, so they are not run as tests.
class TstNewSceneFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void proposesTheNextNumber_data();
    void proposesTheNextNumber();
    void everyNumberTaken();
    void refusedSavesStoreNothing_data();
    void refusedSavesStoreNothing();
    void savesTheLiveWallWithItsAudio_data();
    void savesTheLiveWallWithItsAudio();
    void failedSaveSaysIt();
    void deleteRefusedWhilePlansUseAScene_data();
    void deleteRefusedWhilePlansUseAScene();
    void deletesTheTickedScenes();
    void moveSwapsTheStoredSorts_data();
    void moveSwapsTheStoredSorts();
    void renaming_data();
    void renaming();
    void nameFieldKeepsWhatIsTyped();
    void numberFieldTakesZeroTo99_data();
    void numberFieldTakesZeroTo99();
    void callAndApply();
    void selectAll();
    void keysAndPresses();

private:
    // Finds a widget anywhere below the frame by its object name. Both the name and the type T
    // have to match, so changing a name or a widget class in the frame breaks the lookup here.
    template <typename T>
    T *child(const char *name) const
    {
        T *w = m_frame->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }
    QTableWidget *table() const { return child<QTableWidget>("tableWidget"); }
    // Texts of one table column from top to bottom. A cell without an item gives "-", so that it
    // can be told from a cell with empty text.
    QStringList column(int col) const;
    // Tick state of the rows as one string, 'x' for ticked and '.' for the rest: only the middle
    // one of three ticked gives ".x.". Each row must have an item in column 0.
    QString ticks() const;
    void click(const char *button);
    void tick(const QVector<int> &rows);

    // Members are destroyed in reverse order, so the frame goes before the notifier and the
    // database even if cleanup has not reset them.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<NewSceneFrame> m_frame;
};

void TstNewSceneFrame::init()
{
    // The fixture has to be stored and the notifier installed before the frame exists. If a
    // QVERIFY fails here, init returns early with m_frame still null, and Qt Test does not run the
    // test function.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(kFixture));
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
    m_frame = std::make_unique<NewSceneFrame>();
    // keysAndPresses relies on this size: it expects the panel centred, with its left edge at
    // (1600 - 640) / 2 = 480 and its top at (900 - 540) / 2 = 180.
    m_frame->resize(1600, 900);
}

void TstNewSceneFrame::cleanup()
{
    // The frame is deleted first and the queue drained next, so that anything still pending is
    // delivered while the notifier and the database are there to serve it.
    m_frame.reset();
    flush();
    m_notifier.reset();
    m_db.reset();
}

QStringList TstNewSceneFrame::column(int col) const
{
    QStringList out;
    for (int row = 0; row < table()->rowCount(); ++row)
        out << (table()->item(row, col) ? table()->item(row, col)->text() : QStringLiteral("-"));
    return out;
}

QString TstNewSceneFrame::ticks() const
{
    QString out;
    for (int row = 0; row < table()->rowCount(); ++row)
        out += table()->item(row, 0)->checkState() == Qt::Checked ? 'x' : '.';
    return out;
}

// The buttons' handlers run queued, after the click returns.
void TstNewSceneFrame::click(const char *button)
{
    // QAbstractButton::click works on a widget that is not shown, so most tests never show the
    // frame. A disabled button would ignore it.
    child<QPushButton>(button)->click();
    flush();
}

// Makes the given rows the only ticked ones: rows not listed are unticked, not left as they were.
void TstNewSceneFrame::tick(const QVector<int> &rows)
{
    for (int row = 0; row < table()->rowCount(); ++row)
        table()->item(row, 0)->setCheckState(rows.contains(row) ? Qt::Checked : Qt::Unchecked);
}

void TstNewSceneFrame::proposesTheNextNumber_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("number");
    QTest::newRow("no scenes") << QByteArray("DELETE FROM dp_wall_scene;") << "0";
    // The proposal is one above the highest number, 5 + 1 = 6, although 2 is free.
    QTest::newRow("scenes 0, 1 and 5") << QByteArray() << "6";
    // The field takes 0 to 99: after 99 the lowest free number is proposed.
    QTest::newRow("after 99 the lowest free")
        << QByteArray("INSERT INTO dp_wall_scene (id, name, wall_id, sort) VALUES (99, 'last', 1, 4);") << "2";
}

void TstNewSceneFrame::proposesTheNextNumber()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, number);
    // Extra rows go in before setWall, so that they count when the frame works out its proposal.
    if (!sql.isEmpty())
        QVERIFY(m_db->exec(sql));
    m_frame->setWall(1, 1);
    QCOMPARE(child<QLineEdit>("lineEdit")->text(), number);
    QCOMPARE(child<QLineEdit>("lineEdit_2")->text(), QStringLiteral("场景_") + number);
    QVERIFY(child<QLineEdit>("lineEdit")->hasAcceptableInput());
    // The proposal is saved untouched: number and name must pass the frame's own checks together,
    // without any message.
    click("newSFrameSaveBtn");
    QCOMPARE(m_notifier->texts(), QStringList());
    QCOMPARE(m_db->value("SELECT name FROM dp_wall_scene WHERE id = ?1", {number.toInt()}),
             QStringLiteral("场景_") + number);
}

// With 0 to 99 all in use there is nothing to propose, so the field stays empty and saving ends at
// the check for an empty number.
void TstNewSceneFrame::everyNumberTaken()
{
    QVERIFY(m_db->exec("DELETE FROM dp_wall_scene;"));
    for (int n = 0; n <= 99; ++n)
        QVERIFY(m_db->exec("INSERT INTO dp_wall_scene (id, name, wall_id, sort) VALUES (?1, 's' || ?1, 1, ?1);", {n}));
    m_frame->setWall(1, 1);
    QCOMPARE(child<QLineEdit>("lineEdit")->text(), QString());
    click("newSFrameSaveBtn");
    QCOMPARE(m_notifier->texts(), QStringList{"场景编号不能为空!"});
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_scene"), QString("100"));
}

// The rows also fix the order of the checks: an empty number is reported before an empty name, and
// one refusal gives one message even when both fields are wrong.
void TstNewSceneFrame::refusedSavesStoreNothing_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("both empty: only the number") << "" << "" << "场景编号不能为空!";
    QTest::newRow("name empty") << "7" << "" << "场景名称不能为空!";
    QTest::newRow("number empty") << "" << "new" << "场景编号不能为空!";
    QTest::newRow("number taken") << "5" << "new" << "场景编号不能重复!";
    QTest::newRow("name taken") << "7" << "five" << "场景名称不能重复!";
    // Scene 0 comes first in the list and decides.
    QTest::newRow("number of 1, name of 0") << "1" << "zero" << "场景名称不能重复!";
    // The mirror case: scene 0 already matches by number, so the clash with the name of scene 1 is
    // not reached. Checking all names before all numbers would fail this row.
    QTest::newRow("number of 0, name of 1") << "0" << "one" << "场景编号不能重复!";
    // One byte over the limit of 63, in plain ASCII, where bytes and characters are equal in
    // number.
    QTest::newRow("name of 64 bytes, not cut") << "7" << QString(64, 'n') << kTooLongName;
    // U+573A takes three bytes in UTF-8, so 22 characters are 66 bytes. A check on the character
    // count would let this name through.
    QTest::newRow("22 chinese: 66 bytes") << "7" << QString(22, QChar(0x573A)) << kTooLongName;
    // setText passes by the validator; what is stored is still checked.
    QTest::newRow("number 100") << "100" << "new" << "场景编号必须是0到99之间的整数!";
    QTest::newRow("number -1") << "-1" << "new" << "场景编号必须是0到99之间的整数!";
}

void TstNewSceneFrame::refusedSavesStoreNothing()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, message);
    m_frame->setWall(1, 1);
    // The fields are set after setWall, which would otherwise overwrite them with its proposal.
    child<QLineEdit>("lineEdit")->setText(number);
    child<QLineEdit>("lineEdit_2")->setText(name);
    QSignalSpy updated(m_frame.get(), &NewSceneFrame::updateWallScene);
    QSignalSpy saved(m_frame.get(), &NewSceneFrame::signalSaveWallScene);
    click("newSFrameSaveBtn");
    QCOMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    // Counts cannot be negative, so a sum of 0 means that neither signal was emitted.
    QCOMPARE(updated.count() + saved.count(), 0);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_scene"), QString("3"));
    // The fixture has three scene windows. A fourth would mean that windows had been copied for a
    // scene that was then refused.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_scene_window"), QString("3"));
}

// Wall type 1 works on the tables starting with dp_wall, type 0 on those starting with dp_matrix.
// The prefix lets one test body query both.
void TstNewSceneFrame::savesTheLiveWallWithItsAudio_data()
{
    QTest::addColumn<int>("wallType");
    QTest::addColumn<int>("wallId");
    QTest::addColumn<QByteArray>("family");
    QTest::newRow("splicing wall") << 1 << 1 << QByteArray("dp_wall");
    QTest::newRow("matrix") << 0 << 2 << QByteArray("dp_matrix");
}

void TstNewSceneFrame::savesTheLiveWallWithItsAudio()
{
    QFETCH(int, wallType);
    QFETCH(int, wallId);
    QFETCH(QByteArray, family);
    m_frame->setWall(wallType, wallId);
    // Both signals write to one list, because two separate spies could count them but not show
    // that the update comes before the save.
    QStringList order;
    connect(m_frame.get(), &NewSceneFrame::updateWallScene, this, [&order] { order << "update"; });
    connect(m_frame.get(), &NewSceneFrame::signalSaveWallScene, this,
            [&order](int t, int w, int s) { order << QStringLiteral("save %1 %2 %3").arg(t).arg(w).arg(s); });
    child<QLineEdit>("lineEdit")->setText("7");
    // Quotes of both kinds have to come back unchanged, which would fail if the name were pasted
    // into the SQL text.
    child<QLineEdit>("lineEdit_2")->setText("it's \"seven\"");
    click("newSFrameSaveBtn");
    QCOMPARE(order, (QStringList{"update", QStringLiteral("save %1 %2 7").arg(wallType).arg(wallId)}));
    // The stored sorts are 1, 2 and 3, so the new scene gets 4 and appears last.
    QCOMPARE(m_db->rows("SELECT name, sort FROM " + family + "_scene WHERE id = 7"),
             (QList<QStringList>{{"it's \"seven\"", "4"}}));
    // Saving copies the live windows into the scene: two rows for the wall, one for the matrix.
    QCOMPARE(m_db->value("SELECT count(*) FROM " + family + "_scene_window WHERE scene_id = 7"),
             m_db->value("SELECT count(*) FROM " + family + "_window"));
    QCOMPARE(m_db->value("SELECT count(*) FROM " + family + "_scene_audiostate WHERE scene_id = 7"), QString("1"));
    QCOMPARE(column(2), (QStringList{"zero", "one", "five", "it's \"seven\""}));
    // The fields are refilled after a save, with the new highest number plus one: 7 + 1 = 8.
    QCOMPARE(child<QLineEdit>("lineEdit")->text(), QString("8"));
}

void TstNewSceneFrame::failedSaveSaysIt()
{
    m_frame->setWall(1, 1);
    // The wall is removed only after setWall has filled the frame, so the input passes the checks
    // and it is the storing that fails.
    QVERIFY(m_db->exec("DELETE FROM dp_wall WHERE id = 1;"));
    QSignalSpy saved(m_frame.get(), &NewSceneFrame::signalSaveWallScene);
    click("newSFrameSaveBtn");
    QCOMPARE(m_notifier->texts(), QStringList{"保存失败"});
    QCOMPARE(saved.count(), 0);
    // The table still shows the three old scenes: a scene that was not stored must not appear.
    QCOMPARE(column(1), (QStringList{"0", "1", "5"}));
}

// All three scenes are ticked but only scene 1 is in a plan. That one blocks the whole deletion,
// so scenes 0 and 5 stay as well.
void TstNewSceneFrame::deleteRefusedWhilePlansUseAScene_data()
{
    QTest::addColumn<int>("wallType");
    QTest::addColumn<int>("wallId");
    QTest::addColumn<QByteArray>("breakPlans");
    QTest::addColumn<QString>("message");
    QTest::newRow("wall, scene 1 in a plan") << 1 << 1 << QByteArray() << kInPlan;
    QTest::newRow("matrix, scene 1 in a plan") << 0 << 2 << QByteArray() << kInPlan;
    // Renaming the table makes the plan query fail. A failed query must stop the deletion and not
    // pass for "no plan uses it".
    QTest::newRow("plans unreadable")
        << 1 << 1 << QByteArray("ALTER TABLE dp_wall_plan_scene RENAME TO gone;") << QStringLiteral("删除失败");
}

void TstNewSceneFrame::deleteRefusedWhilePlansUseAScene()
{
    QFETCH(int, wallType);
    QFETCH(int, wallId);
    QFETCH(QByteArray, breakPlans);
    QFETCH(QString, message);
    m_frame->setWall(wallType, wallId);
    if (!breakPlans.isEmpty())
        QVERIFY(m_db->exec(breakPlans));
    tick({0, 1, 2});
    QSignalSpy deleted(m_frame.get(), &NewSceneFrame::signalDeleteWallScene);
    QSignalSpy updated(m_frame.get(), &NewSceneFrame::updateWallScene);
    click("newSFrameDelBtn");
    QCOMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(deleted.count() + updated.count(), 0);
    // The values are strings, so + joins them: "3" and "3" give "33", one digit for each family,
    // not a sum.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_scene") + m_db->value("SELECT count(*) FROM dp_matrix_scene"),
             QString("33"));
    // The ticks survive a refusal, so the selection need not be made again.
    QCOMPARE(ticks(), QString("xxx"));
}

void TstNewSceneFrame::deletesTheTickedScenes()
{
    m_frame->setWall(1, 1);
    QSignalSpy deleted(m_frame.get(), &NewSceneFrame::signalDeleteWallScene);
    QSignalSpy updated(m_frame.get(), &NewSceneFrame::updateWallScene);
    // Without a tick the button does nothing, and the check on the messages further down shows
    // that it does so silently.
    click("newSFrameDelBtn");
    QCOMPARE(deleted.count() + updated.count(), 0);
    // Rows 0 and 2 hold scenes 0 and 5. Scene 1, which a plan uses, is left out, so the plan does
    // not block this deletion.
    tick({0, 2});
    click("newSFrameDelBtn");
    QCOMPARE(m_notifier->texts(), QStringList());
    QCOMPARE(deleted.count(), 2);
    QCOMPARE(deleted.at(0), (QVariantList{1, 1, 0}));
    QCOMPARE(deleted.at(1), (QVariantList{1, 1, 5}));
    // One delete signal per scene, but a single update for the whole batch.
    QCOMPARE(updated.count(), 1);
    QCOMPARE(m_db->column("SELECT id FROM dp_wall_scene"), QStringList{"1"});
    // The windows stored for a scene are deleted with it, leaving only those of scene 1.
    QCOMPARE(m_db->column("SELECT scene_id FROM dp_wall_scene_window"), QStringList{"1"});
    // The matrix has scenes with the same numbers 0 and 5, so a delete that ignored the family
    // would show here.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_scene"), QString("3"));
    QCOMPARE(column(1), QStringList{"1"});
}

// The column "current" is the row where the moved scene ends up, and equal to "row" it means that
// nothing moved. Moving row 0 down turns 0, 1, 5 into 1, 0, 5 with the scene now in row 1. In
// either direction the smaller of the two rows holds the scene that went up.
void TstNewSceneFrame::moveSwapsTheStoredSorts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("current");
    QTest::newRow("down from the top") << 0 << false << QStringList{"1", "0", "5"} << 1;
    QTest::newRow("up from the bottom") << 2 << true << QStringList{"0", "5", "1"} << 1;
    QTest::newRow("up on the first does nothing") << 0 << true << QStringList{"0", "1", "5"} << 0;
    QTest::newRow("down on the last does nothing") << 2 << false << QStringList{"0", "1", "5"} << 2;
}

void TstNewSceneFrame::moveSwapsTheStoredSorts()
{
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(QStringList, order);
    QFETCH(int, current);
    m_frame->setWall(1, 1);
    tick({row});
    // The current cell decides which scene moves. The tick is set only to see whether it travels
    // along.
    table()->setCurrentCell(row, 1);
    QSignalSpy updated(m_frame.get(), &NewSceneFrame::updateWallScene);
    click(up ? "moveUpButton" : "moveDownButton");
    QCOMPARE(column(1), order);
    QCOMPARE(table()->currentRow(), current);
    QCOMPARE(updated.count(), current == row ? 0 : 1);
    // The tick went with the scene, and the stored order is the shown one.
    QCOMPARE(table()->item(current, 0)->checkState(), Qt::Checked);
    QCOMPARE(m_db->column("SELECT id FROM dp_wall_scene ORDER BY sort"), order);
    // A move exchanges two sort values, so the set stays 1, 2, 3 without gaps or duplicates.
    QCOMPARE(m_db->column("SELECT sort FROM dp_wall_scene ORDER BY sort"), (QStringList{"1", "2", "3"}));
    // Only the row of the scene that moved up was made anew, with an
    // editable name; a refill makes every name read-only again.
    for (int r = 0; r < table()->rowCount(); ++r)
        QCOMPARE(bool(table()->item(r, 2)->flags() & Qt::ItemIsEditable), current != row && r == qMin(row, current));
    // Setting the same wall again refills the table from the database, which shows that the order
    // was stored and not just displayed.
    m_frame->setWall(1, 1);
    QCOMPARE(column(1), order);
    for (int r = 0; r < table()->rowCount(); ++r)
        QVERIFY(!(table()->item(r, 2)->flags() & Qt::ItemIsEditable));
}

void TstNewSceneFrame::renaming_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("new name") << 1 << "uno" << 0 << "uno" << QStringList();
    // The word "null" is an ordinary name and must be stored as text.
    QTest::newRow("first row too") << 0 << "null" << 0 << "null" << QStringList();
    QTest::newRow("another scene's name") << 1 << "five" << 0 << "one" << QStringList{"修改不成功：场景名称重复！"};
    QTest::newRow("empty") << 1 << "" << 0 << "one" << QStringList{"场景名称不能为空!"};
    QTest::newRow("22 chinese: 66 bytes, refused, not cut") << 1 << QString(22, QChar(0x573A)) << 0 << "one"
                                                            << QStringList{kTooLongName};
    QTest::newRow("70 bytes: the stored name again") << 1 << QString(70, 'x') << 0 << "one"
                                                     << QStringList{kTooLongName};
    QTest::newRow("21 chinese: 63 bytes fit") << 1 << QString(21, QChar(0x573A)) << 0 << QString(21, QChar(0x573A))
                                              << QStringList();
}

void TstNewSceneFrame::renaming()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(QStringList, messages);
    m_frame->setWall(1, 1);
    // Names read in are not editable; a move up and back makes the two rows
    // anew, with editable names, in their old order.
    QVERIFY(!(table()->item(row, 2)->flags() & Qt::ItemIsEditable));
    for (int i = 0; i < 2; ++i) {
        // The row below has to exist, so the data can use rows 0 and 1 but not the last one. For
        // row 1 the order goes from 0, 1, 5 to 0, 5, 1 and back.
        table()->setCurrentCell(row + 1, 1);
        click("moveUpButton");
    }
    flush();
    if (answer)
        m_notifier->answerNext(answer);
    const QString id = table()->item(row, 1)->text();
    // The item is fetched after the moves, since they replace the items of the two rows and an
    // earlier pointer would dangle.
    QTableWidgetItem *name = table()->item(row, 2);
    QVERIFY(name->flags() & Qt::ItemIsEditable);
    QVERIFY(!(table()->item(row, 1)->flags() & Qt::ItemIsEditable));
    // Changing the item's text raises the table's itemChanged signal, as finishing an edit in the
    // cell does, so no editor has to be opened.
    name->setText(typed);
    flush();
    QCOMPARE(m_notifier->texts(), messages);
    // A refused name is also taken back in the cell, so cell and database agree whatever the
    // outcome.
    QCOMPARE(name->text(), stored);
    QCOMPARE(m_db->value("SELECT name FROM dp_wall_scene WHERE id = ?1", {id.toInt()}), stored);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_scene"), QString("3"));
}

void TstNewSceneFrame::nameFieldKeepsWhatIsTyped()
{
    m_frame->setWall(1, 1);
    QLineEdit *name = child<QLineEdit>("lineEdit_2");
    // Only the name is replaced. The proposed number 6 stays and is valid, so the length of the
    // name is the one thing that can be refused.
    name->clear();
    type(name, QString(22, QChar(0x573A)));
    flush();
    // Too long is said when saving, never by dropping characters.
    QCOMPARE(name->text(), QString(22, QChar(0x573A)));
    click("newSFrameSaveBtn");
    QCOMPARE(m_notifier->texts(), QStringList{kTooLongName});
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_scene"), QString("3"));
}

// The validator judges each key against the text so far and drops just the key that does not fit:
// "123" keeps "12", and "x4y2" loses its letters and keeps "42".
void TstNewSceneFrame::numberFieldTakesZeroTo99_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters") << "x4y2" << "42";
    QTest::newRow("three digits") << "123" << "12";
    QTest::newRow("sign") << "-3" << "3";
    // After "0" the 9 is refused, because "09" is no accepted way to write a number.
    QTest::newRow("leading zero") << "09" << "0";
    QTest::newRow("99") << "99" << "99";
}

void TstNewSceneFrame::numberFieldTakesZeroTo99()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    m_frame->setWall(1, 1);
    QLineEdit *number = child<QLineEdit>("lineEdit");
    number->clear();
    // Real key events go through the validator, unlike setText in the tests for saving.
    QTest::keyClicks(number, typed);
    QCOMPARE(number->text(), kept);
}

void TstNewSceneFrame::callAndApply()
{
    m_frame->setWall(0, 2);
    QSignalSpy called(m_frame.get(), &NewSceneFrame::signalCallWallScene);
    QSignalSpy applied(m_frame.get(), &NewSceneFrame::signalApplyWallScene);
    // The button sits inside the cell widget of column 3 and is reached through its row. Row 2
    // holds scene 5, the number expected in the signal.
    QPushButton *call = table()->cellWidget(2, 3)->findChild<QPushButton *>();
    QCOMPARE(call->text(), QString("启用"));
    call->click();
    flush();
    QCOMPARE(called.count(), 1);
    QCOMPARE(called.at(0), (QVariantList{0, 2, 5}));
    // Calling writes nothing.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_window"), QString("1"));

    // Unanswered (Enter), the question keeps what the nodes hold.
    click("newSFrameApplyBtn");
    QCOMPARE(applied.count(), 0);
    QCOMPARE(m_notifier->texts(), QStringList{"确定要将所有场景应用下发到节点吗？"});
    // No is the default, so pressing Enter by habit does not send the scenes to the nodes.
    QCOMPARE(m_notifier->boxes.at(0).defaultButton, int(Notifier::No));
    // The answer has to be set before the click, because the question is asked while the click's
    // handler runs.
    m_notifier->answerNext(Notifier::Yes);
    click("newSFrameApplyBtn");
    QCOMPARE(applied.count(), 1);
    QCOMPARE(applied.at(0), (QVariantList{0, 2, 0}));
}

void TstNewSceneFrame::selectAll()
{
    m_frame->setWall(1, 1);
    QHeaderView *header = table()->horizontalHeader();
    tick({1});
    // The header's signal is emitted directly, which needs no visible table. Column 2 must leave
    // the ticks alone; only column 0 toggles them.
    emit header->sectionClicked(2);
    QCOMPARE(ticks(), QString(".x."));
    // The first toggle ticks every row, including when some are ticked already, and does not
    // invert them.
    emit header->sectionClicked(0);
    QCOMPARE(ticks(), QString("xxx"));
    // New rows take the toggle's state.
    click("newSFrameSaveBtn");
    QCOMPARE(ticks(), QString("xxxx"));
    emit header->sectionClicked(0);
    QCOMPARE(ticks(), QString("...."));
    // The toggle is switched on once more so that setWall has something to reset: a refilled table
    // starts with no ticks.
    emit header->sectionClicked(0);
    m_frame->setWall(1, 1);
    QCOMPARE(ticks(), QString("...."));
    flush();
    // Three scenes from the fixture and the one saved above: toggling ticks stores and deletes
    // nothing.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_wall_scene"), QString("4"));
}

void TstNewSceneFrame::keysAndPresses()
{
    m_frame->setWall(1, 1);
    m_frame->show();
    // Visibility and mouse positions mean something only once the window is on screen. Before
    // show, the check that checkBox is hidden would pass for any child.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QWidget *panel = child<QWidget>("PopWidget");
    QCOMPARE(panel->geometry(), QRect(480, 180, 640, 540));
    QVERIFY(!child<QWidget>("checkBox")->isVisible());
    QSignalSpy exits(m_frame.get(), &NewSceneFrame::signalExit);
    // Escape must not close the frame, whether the focus is in a field or on the frame itself.
    QTest::keyClick(child<QLineEdit>("lineEdit_2"), Qt::Key_Escape);
    QTest::keyClick(m_frame.get(), Qt::Key_Escape);
    QCOMPARE(exits.count(), 0);
    QVERIFY(m_frame->isVisible());
    // The point (485, 185) lies just inside the panel, and a press there must not leave the frame.
    QTest::mouseClick(m_frame.get(), Qt::LeftButton, Qt::NoModifier, panel->geometry().topLeft() + QPoint(5, 5));
    QCOMPARE(exits.count(), 0);
    // The panel ends at x = 480 + 640 = 1120 and y = 180 + 540 = 720, so this point is outside it
    // and asks to exit.
    QTest::mouseClick(m_frame.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1590, 890));
    QCOMPARE(exits.count(), 1);
    // This is a QToolButton, which the click helper would not find, as it looks for a QPushButton.
    child<QToolButton>("newSFrameExBtn")->click();
    QCOMPARE(exits.count(), 2);
    QSignalSpy saved(m_frame.get(), &NewSceneFrame::signalSaveWallScene);
    // Enter in the number field saves the proposal, number 6. The spy is read without a flush, so
    // this save has to run within the key press and not queued.
    QTest::keyClick(child<QLineEdit>("lineEdit"), Qt::Key_Enter);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(m_db->value("SELECT name FROM dp_wall_scene WHERE id = 6"), QString("场景_6"));
}

// Supplies a main with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstNewSceneFrame)
#include "tst_newsceneframe.moc"
