/*
 * Tests saving a matrix's live windows and audio states as scenes, recalling them, and the plans
 * that list scenes with times. Create_Scene copies rows from the live tables to the scene tables
 * and Call_Scene copies them back; the tests compare the live rows before and after. Triggers that
 * raise an error make one step fail, to prove that a save, recall or delete is done whole or not
 * at all. Each slot has its own database, filled from kLiveMatrix in all but the plan test. Codes
 * include 0 for success, 4 for a failed write, 5 for a failed delete, 7 for unusable input and 8
 * for nothing found.
 */
#include <QtTest>

#include <cstring>

#include "db/matrixplantable.h"
#include "db/matrixsceneaudiostatetable.h"
#include "db/matrixscenetable.h"
#include "db/matrixscenewindowtable.h"
#include "db/recordfield.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::AudioStateInfo;
using SQLiteDB::MatrixPlanTable;
using SQLiteDB::MatrixSceneTable;
using SQLiteDB::PlanInfo;
using SQLiteDB::PlanSceneInfo;
using SQLiteDB::SceneInfo;
using SQLiteDB::SceneWindowInfo;

namespace {

// Matrix 5 with two outputs, windows of users 0 and 1 and both audio states.
const QByteArray kLiveMatrix(
    "INSERT INTO dp_matrix (id) VALUES (5), (6);"
    "INSERT INTO dp_source (id, m_multicast_ip) VALUES ('s1', '238.0.0.1');"
    "INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left, level, source_id, server_ip) VALUES "
    "(1, 5, '10.0.0.1', 0, 10, 2, 's1', '10.0.0.200'), (1, 5, '10.0.0.2', 0, 20, 1, 's2', ''),"
    "(2, 5, '10.0.0.2', 1, 30, 1, 's1', '');"
    "INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id, volume, status, source_id) VALUES "
    "(5, '10.0.0.1', 1, 40, 1, 's1'), (5, '10.0.0.2', -1, 100, 0, '');");

// The order puts user 0's windows before user 1's, so user 1's is the last row, and left is column
// 3. saveAndRecallRoundTrip relies on both when it edits the expected rows.
const QByteArray kWindows("SELECT id, ip, user_id, left, server_ip FROM dp_matrix_window WHERE wall_id = 5 "
                          "ORDER BY user_id, ip, id");
// A fixed order by address lets two results be compared as whole lists.
const QByteArray kAudio("SELECT ip, win_id, volume, status, source_id FROM dp_matrix_audiostate WHERE wall_id = 5 "
                        "ORDER BY ip");

// The count is stored as asked, but the steps are filled only up to kMaxPlanSteps, so a plan that
// is too long can be built without writing past the array. plan(1, 5, "a", 3) has scenes 10, 11
// and 12 with times 1, 2 and 3.
PlanInfo plan(int id, int matrixId, const QByteArray &name, int steps)
{
    PlanInfo p;
    std::memset(&p, 0, sizeof p);
    p.id = id;
    p.wall_id = matrixId;
    SQLiteDB::setField(p.name, name);
    p.count = steps;
    for (int i = 0; i < steps && i < SQLiteDB::kMaxPlanSteps; ++i) {
        p.steps[i].scene_id = 10 + i;
        p.steps[i].time = i + 1;
    }
    return p;
}

} // namespace

class TstMatrixSceneTable : public QObject
{
    Q_OBJECT
private slots:
    void saveAndRecallRoundTrip();
    void refusedSaveChangesNothing();
    void failedRecallChangesNothing();
    void deleteAndClearScenes();
    void listNamesAndSort();
    void peerRows();
    void plans();
};

void TstMatrixSceneTable::saveAndRecallRoundTrip()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveMatrix));
    MatrixSceneTable table;
    const QList<QStringList> windows = db.rows(kWindows);
    const QList<QStringList> audio = db.rows(kAudio);
    // The last argument decides whether audio states are saved too: 1 gives the two rows counted
    // below for scene 1, and 0 gives none for scene 2.
    QCOMPARE(table.Create_Scene(5, 1, "it's \"one\"", 1), 0);
    QCOMPARE(table.Create_Scene(5, 2, "windows only", 0), 0);
    QCOMPARE(db.rows("SELECT id, name, sort FROM dp_matrix_scene ORDER BY id"),
             (QList<QStringList>{{"1", "it's \"one\"", "1"}, {"2", "windows only", "2"}}));
    // All three live windows are saved, user 1's included, although a recall for user 0 puts back
    // user 0's alone.
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_scene_window WHERE scene_id = 1"), QString("3"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_scene_audiostate WHERE scene_id = 1"), QString("2"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_scene_audiostate WHERE scene_id = 2"), QString("0"));
    // Everything changes, including a window of user 0 on an output the scene
    // does not cover.
    QVERIFY(db.exec("DELETE FROM dp_matrix_window;"
                    "INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left) VALUES (9, 5, '10.0.0.7', 0, 1),"
                    "(2, 5, '10.0.0.2', 1, 31);"
                    "UPDATE dp_matrix_audiostate SET win_id = 7, volume = 1, status = 0, source_id = 'z'"));
    QCOMPARE(table.Call_Scene(5, 1, 0), 0);
    QList<QStringList> expected = windows;
    expected.last()[3] = "31"; // user 1's own window stays as it is now
    QCOMPARE(db.rows(kWindows), expected);
    QCOMPARE(db.rows(kAudio), audio);
    // A scene without audio changes only the windows.
    QVERIFY(db.exec("UPDATE dp_matrix_audiostate SET volume = 2"));
    QCOMPARE(table.Call_Scene(5, 2, 0), 0);
    QCOMPARE(db.column("SELECT volume FROM dp_matrix_audiostate"), (QStringList{"2", "2"}));
    QCOMPARE(table.Call_Scene(5, 3, 0), 8);
    // The saved rows read back.
    QVector<SceneWindowInfo> saved;
    // With an address the reader returns the windows of one output, here one of each user. The
    // overload without an address returns the whole scene.
    QCOMPARE(SQLiteDB::MatrixSceneWindowTable().getSceneWindows(5, 1, "10.0.0.2", saved), 0);
    QCOMPARE(saved.size(), 2);
    saved.clear();
    QCOMPARE(SQLiteDB::MatrixSceneWindowTable().getSceneWindows(5, 1, saved), 0);
    QCOMPARE(saved.size(), 3);
    // The window of level 2 is expected last, behind the two of level 1, although it was the first
    // live row.
    QCOMPARE(saved.last().level, 2);
    QCOMPARE(QByteArray(saved.last().ip), QByteArray("10.0.0.1"));
    // kLiveMatrix sets this address on the dp_source row of 's1' and on no window, so it has to be
    // looked up through the source id.
    QCOMPARE(QByteArray(saved.last().m_multicast_ip), QByteArray("238.0.0.1"));
    QVector<AudioStateInfo> savedAudio;
    QCOMPARE(SQLiteDB::MatrixSceneAudioStateTable().getList(1, "10.0.0.1", savedAudio), 0);
    QCOMPARE(savedAudio.size(), 1);
    QCOMPARE(savedAudio.at(0).volume, 40);
    QCOMPARE(QByteArray(savedAudio.at(0).m_multicast_ip), QByteArray("238.0.0.1"));
}

void TstMatrixSceneTable::refusedSaveChangesNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveMatrix));
    MatrixSceneTable table;
    QCOMPARE(table.Create_Scene(5, 1, "a'", 1), 0);
    // Puts three counts in one string: "1 3 2" is one scene, three windows and two audio states,
    // so a row too many or too few in any of the tables shows.
    const QByteArray counts("SELECT (SELECT count(*) FROM dp_matrix_scene) || ' ' || (SELECT count(*) FROM "
                            "dp_matrix_scene_window) || ' ' || (SELECT count(*) FROM dp_matrix_scene_audiostate)");
    QCOMPARE(db.value(counts), QString("1 3 2"));
    // Three inserts are refused with 4: id 1 is taken, the name is taken, and matrix 7 does not
    // exist. A null name is bad input instead, 7.
    QCOMPARE(table.Create_Scene(5, 1, "b", 1), 4);
    QCOMPARE(table.Create_Scene(5, 2, "a'", 1), 4);
    QCOMPARE(table.Create_Scene(7, 2, "b", 1), 4);
    QCOMPARE(table.Create_Scene(5, 2, nullptr, 1), 7);
    QCOMPARE(db.value(counts), QString("1 3 2"));
    // A failing copy rolls the scene row back too.
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE INSERT ON dp_matrix_scene_audiostate BEGIN "
                    "SELECT RAISE(ABORT, 'x'); END"));
    // Audio must be asked for with the final 1; without it no row would reach the trigger and the
    // save would pass.
    QCOMPARE(table.Create_Scene(5, 2, "b", 1), 4);
    QCOMPARE(db.value(counts), QString("1 3 2"));
}

void TstMatrixSceneTable::failedRecallChangesNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveMatrix));
    MatrixSceneTable table;
    QCOMPARE(table.Create_Scene(5, 1, "a", 1), 0);
    // The live values become 0 so that they differ from the saved ones and a partial recall would
    // show. The volume update must come before the trigger, which would refuse it. The trigger
    // fires for one output, so the recall's other writes can succeed and have to be undone.
    QVERIFY(db.exec("UPDATE dp_matrix_window SET left = 0; UPDATE dp_matrix_audiostate SET volume = 0;"
                    "CREATE TRIGGER fail BEFORE UPDATE ON dp_matrix_audiostate WHEN OLD.ip = '10.0.0.2' BEGIN "
                    "SELECT RAISE(ABORT, 'x'); END"));
    const QList<QStringList> windows = db.rows(kWindows);
    const QList<QStringList> audio = db.rows(kAudio);
    QCOMPARE(table.Call_Scene(5, 1, 0), 4);
    QCOMPARE(db.rows(kWindows), windows);
    QCOMPARE(db.rows(kAudio), audio);
}

void TstMatrixSceneTable::deleteAndClearScenes()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveMatrix));
    MatrixSceneTable table;
    QCOMPARE(table.Create_Scene(5, 1, "a", 1), 0);
    QCOMPARE(table.Create_Scene(5, 2, "b", 1), 0);
    const QByteArray counts("SELECT (SELECT count(*) FROM dp_matrix_scene) || ' ' || (SELECT count(*) FROM "
                            "dp_matrix_scene_window) || ' ' || (SELECT count(*) FROM dp_matrix_scene_audiostate)");
    // Two scenes hold 6 windows and 4 audio states. Deleting scene 1 as user 0 takes 2 windows and
    // 2 audio states, which leaves "1 4 2".
    QCOMPARE(table.Delete_Scene(5, 1, 0), 0);
    // The saved windows of user 1 belong to the scene too, but only the
    // caller's are removed with it.
    QCOMPARE(db.value(counts), QString("1 4 2"));
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE DELETE ON dp_matrix_scene_audiostate BEGIN "
                    "SELECT RAISE(ABORT, 'x'); END"));
    QCOMPARE(table.Delete_Scene(5, 2, 0), 5);
    QCOMPARE(table.Clear_Wall_Scenes(5), 5);
    QCOMPARE(db.value(counts), QString("1 4 2"));
    QVERIFY(db.exec("DROP TRIGGER fail"));
    // Clearing takes no user and removes the saved windows of both, including user 1's window that
    // the deletion of scene 1 left behind.
    QCOMPARE(table.Clear_Wall_Scenes(5), 0);
    QCOMPARE(db.value(counts), QString("0 0 0"));
}

void TstMatrixSceneTable::listNamesAndSort()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveMatrix));
    MatrixSceneTable table;
    QCOMPARE(table.Create_Scene(5, 3, "c", 0), 0);
    QCOMPARE(table.Create_Scene(5, 1, "a", 0), 0);
    QCOMPARE(table.Modify_Scene_Sort(5, 1, 0), 0);
    QCOMPARE(table.Modify_Scene_Name(5, 3, "it's"), 0);
    QVector<SceneInfo> list;
    QCOMPARE(table.Get_SceneInfo(5, list), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).id, 1);
    // Scene 3 was created first and holds sort 1, so a new scene's sort is not taken from its id.
    QCOMPARE(list.at(1).sort, 1);
    QCOMPARE(QByteArray(list.at(1).name), QByteArray("it's"));
    // Preset to a text that is not expected, so a call that wrote nothing would be noticed.
    char name[128] = "none";
    QCOMPARE(table.Get_SceneName(5, 3, name, sizeof name), 0);
    QCOMPARE(QByteArray(name), QByteArray("it's"));
    QCOMPARE(table.CheckSceneExist(5, 3), 0);
    QCOMPARE(table.CheckSceneExist(5, 4), 8);
}

void TstMatrixSceneTable::peerRows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveMatrix));
    MatrixSceneTable table;
    // Stores the scene row alone under the given id. The live windows are not copied, so the
    // single window inserted below is all that the scene has on 10.0.0.2. An unknown matrix, 9, is
    // refused.
    QCOMPARE(table.Sync_Scene(5, 4, "from \"peer\""), 0);
    QCOMPARE(table.Sync_Scene(9, 4, "x"), 4);
    SceneWindowInfo w;
    // No user is set in this record, and the recall for user 0 below brings the window back.
    std::memset(&w, 0, sizeof w);
    w.id = 3;
    w.wall_id = 5;
    w.scene_id = 4;
    SQLiteDB::setField(w.ip, "10.0.0.2");
    w.left = 44;
    QCOMPARE(SQLiteDB::MatrixSceneWindowTable().insertSceneWindow(&w), 0);
    AudioStateInfo a;
    std::memset(&a, 0, sizeof a);
    a.wall_id = 5;
    a.scene_id = 4;
    a.volume = 12;
    a.status = 1;
    SQLiteDB::setField(a.ip, "10.0.0.2");
    QCOMPARE(SQLiteDB::MatrixSceneAudioStateTable().insertOne(&a), 0);
    QVector<SceneWindowInfo> saved;
    QCOMPARE(SQLiteDB::MatrixSceneWindowTable().getSceneWindows(5, 4, "10.0.0.2", saved), 0);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.at(0).left, 44);
    // The playing state arrives whole, so a recall plays it again.
    QCOMPARE(table.Call_Scene(5, 4, 0), 0);
    QCOMPARE(db.value("SELECT volume || ' ' || status FROM dp_matrix_audiostate WHERE ip = '10.0.0.2'"),
             QString("12 1"));
    QCOMPARE(db.rows("SELECT id, ip, left FROM dp_matrix_window WHERE user_id = 0"),
             (QList<QStringList>{{"3", "10.0.0.2", "44"}}));
}

void TstMatrixSceneTable::plans()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Scene 11 gets a row, while the plan below also names 10 and 12. Steps are stored and
    // returned without a matching scene row, so all three come back.
    QVERIFY(db.exec("INSERT INTO dp_matrix (id) VALUES (5);"
                    "INSERT INTO dp_matrix_scene (id, wall_id, name) VALUES (11, 5, 'eleven')"));
    MatrixPlanTable table;
    QCOMPARE(table.insertOne(plan(1, 5, "it's \"p\"", 3)), 0);
    QCOMPARE(db.value("SELECT name FROM dp_matrix_plan"), QString("it's \"p\""));
    QVector<PlanSceneInfo> steps;
    QCOMPARE(table.Get_PlanScenes(5, 1, steps), 0);
    QCOMPARE(steps.size(), 3);
    QCOMPARE(steps.at(1).scene_id, 11);
    QCOMPARE(QByteArray(steps.at(1).name), QByteArray("eleven"));
    QCOMPARE(steps.at(2).time, 3);
    // plan() leaves the count at 101 even if it fills fewer steps, so insertOne sees a plan that
    // is too long and refuses it as input.
    QCOMPARE(table.insertOne(plan(2, 5, "b", 101)), 7);
    QCOMPARE(table.insertOne(plan(1, 5, "b", 1)), 4);
    QCOMPARE(table.insertOne(plan(2, 6, "b", 1)), 4);
    // Plan 2 has the steps 10 and 11, and the trigger refuses 11. The plan row and step 10 must
    // not stay behind, so the counts remain 1 and 3.
    QVERIFY(db.exec("CREATE TRIGGER fail BEFORE INSERT ON dp_matrix_plan_scene WHEN NEW.scene_id = 11 BEGIN "
                    "SELECT RAISE(ABORT, 'x'); END"));
    QCOMPARE(table.insertOne(plan(2, 5, "b", 2)), 4);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_plan"), QString("1"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_plan_scene"), QString("3"));
    // A plan without steps is valid. The list below is not in order of id: plan 2, named "a",
    // comes before plan 1.
    QCOMPARE(table.insertOne(plan(2, 5, "a", 0)), 0);
    QVector<PlanInfo> list;
    QCOMPARE(table.Get_PlanInfo(5, list), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).id, 2);
    QCOMPARE(table.checkPlanSceneExist(5, 11), 0);
    // This 11 is a return code for a scene that is in no plan of the matrix, not the scene id used
    // in the line above.
    QCOMPARE(table.checkPlanSceneExist(5, 99), 11);
    QCOMPARE(table.startPlan(5, 1, 0), 0);
    // The list still holds two plans here, so a size of 1 means that this reader replaces the
    // contents instead of appending.
    QCOMPARE(table.Get_StartPlanInfo(5, list), 0);
    QCOMPARE(list.size(), 1);
    QCOMPARE(table.endPlan(5, 1, 0), 0);
    QCOMPARE(table.endPlan(5, 3, 0), 8);
    // Plan 2 is started before each of the wider stops, so that endWallPlan and then
    // endAllWallPlan have a running plan to end. The status sum of 0 shows that none is left
    // running.
    QCOMPARE(table.startPlan(5, 2, 0), 0);
    QCOMPARE(table.endWallPlan(5), 0);
    QCOMPARE(table.startPlan(5, 2, 0), 0);
    QCOMPARE(table.endAllWallPlan(), 0);
    QCOMPARE(db.value("SELECT sum(status) FROM dp_matrix_plan"), QString("0"));
    PlanInfo renamed = plan(2, 5, "re\"named'", 0);
    QCOMPARE(table.Modify_Plan_Name(renamed), 0);
    QCOMPARE(db.value("SELECT name FROM dp_matrix_plan WHERE id = 2"), QString("re\"named'"));
    QCOMPARE(table.Delete_Plan(5, 1, 0), 0);
    // Deleting a plan that is already gone still counts as success. The steps went with the plan:
    // all three belonged to plan 1.
    QCOMPARE(table.Delete_Plan(5, 1, 0), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_matrix_plan_scene"), QString("0"));
}

QTEST_GUILESS_MAIN(TstMatrixSceneTable)
#include "tst_matrixscenetable.moc"
