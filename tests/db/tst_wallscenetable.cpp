/*
 * Tests saving a wall's live windows and audio outputs as a scene, recalling them, taking over
 * scenes from a peer, and the plans that step through scenes. A test fills a fresh TestDatabase by
 * SQL, calls WallSceneTable, WallPlanTable or the two scene row tables, and compares the stored
 * rows. Scenes must be saved or synced before they can be recalled. The failure tests take a
 * snapshot, make a call that is refused, often through a trigger that aborts a statement, and
 * expect the snapshot to hold. Here 0 is success, 4 a refused write, 7 a bad argument and 8
 * nothing found.
 */
#include <QtTest>

#include <cstring>

#include "db/recordfield.h"
#include "db/wallplantable.h"
#include "db/wallsceneaudiostatetable.h"
#include "db/wallscenetable.h"
#include "db/wallscenewindowtable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::AudioStateInfo;
using SQLiteDB::PlanInfo;
using SQLiteDB::PlanSceneInfo;
using SQLiteDB::SceneInfo;
using SQLiteDB::SceneWindowInfo;
using SQLiteDB::WallPlanTable;
using SQLiteDB::WallSceneTable;

namespace {

// Wall 5 with windows of users 0 and 1 and two audio outputs; wall 6 exists
// without anything.
const QByteArray kLiveWall(
    "INSERT INTO dp_wall (id) VALUES (5), (6);"
    "INSERT INTO dp_source (id, m_multicast_ip) VALUES ('s1', '238.0.0.1');"
    "INSERT INTO dp_wall_window (id, wall_id, user_id, left, level, source_id, server_ip, protocol) VALUES "
    "(1, 5, 0, 10, 2, 's1', '10.0.0.200', 1), (2, 5, 0, 20, 1, 's2', '', 0), (3, 5, 1, 30, 1, 's1', '', 0),"
    "(1, 6, 0, 40, 1, 's1', '', 0);"
    "INSERT INTO dp_wall_audiostate (wall_id, ip, win_id, volume, status, source_id) VALUES "
    "(5, '10.0.0.3', 1, 40, 1, 's1'), (5, '10.0.0.4', -1, 100, 0, '');");

// Lists the windows of both users, so a recall for one user also shows what became of the other's.
const QByteArray kWindows("SELECT id, user_id, left FROM dp_wall_window WHERE wall_id = 5 ORDER BY user_id, id");
const QByteArray kAudio("SELECT ip, win_id, volume, status, source_id FROM dp_wall_audiostate WHERE wall_id = 5 "
                        "ORDER BY ip");

// Step i gets scene 10 + i and time 5 * (i + 1), so three steps are scenes 10, 11, 12 with times
// 5, 10, 15.
PlanInfo plan(int id, int wallId, const QByteArray &name, int steps)
{
    PlanInfo p;
    std::memset(&p, 0, sizeof p);
    p.id = id;
    p.wall_id = wallId;
    SQLiteDB::setField(p.name, name);
    // The count is stored as given, even when it is negative or larger than the array, so that
    // insertOne gets to see the bad value.
    p.count = steps;
    // The second bound keeps the loop inside the steps array when 101 steps are asked for; with -1
    // the loop does not run.
    for (int i = 0; i < steps && i < SQLiteDB::kMaxPlanSteps; ++i) {
        p.steps[i].scene_id = 10 + i;
        p.steps[i].time = 5 * (i + 1);
    }
    return p;
}

} // namespace

// The slots with a _data partner run once for each row of it, and each run builds its own
// database.
class TstWallSceneTable : public QObject
{
    Q_OBJECT
private slots:
    void saveCopiesWindowsAndAudio();
    void refusedSaveChangesNothing_data();
    void refusedSaveChangesNothing();
    void recallReplacesOnlyTheCallersWindows();
    void failedRecallChangesNothing_data();
    void failedRecallChangesNothing();
    void sceneListAndNames();
    void syncAndPeerRows();
    void planSteps();
    void refusedPlans_data();
    void refusedPlans();
    void planRunningState();
};

void TstWallSceneTable::saveCopiesWindowsAndAudio()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveWall));
    WallSceneTable table;
    QCOMPARE(table.Create_Scene(5, 1, "it's \"one\"", 1), 0);
    // The scene is stored under user 0, which decides who can recall it later.
    QCOMPARE(db.rows("SELECT id, user_id, wall_id, sort, name FROM dp_wall_scene"),
             (QList<QStringList>{{"1", "0", "5", "1", "it's \"one\""}}));
    // The windows of both users are copied, and wall 6's window stays out although it also has id
    // 1.
    QCOMPARE(db.rows("SELECT id, user_id, left, level, source_id, server_ip, protocol, scene_id FROM "
                     "dp_wall_scene_window ORDER BY user_id, id"),
             (QList<QStringList>{{"1", "0", "10", "2", "s1", "10.0.0.200", "1", "1"},
                                 {"2", "0", "20", "1", "s2", "", "0", "1"},
                                 {"3", "1", "30", "1", "s1", "", "0", "1"}}));
    QCOMPARE(db.rows("SELECT ip, win_id, volume, status, source_id, scene_id FROM dp_wall_scene_audiostate "
                     "ORDER BY ip"),
             (QList<QStringList>{{"10.0.0.3", "1", "40", "1", "s1", "1"}, {"10.0.0.4", "-1", "100", "0", "", "1"}}));
    // Without the audio flag only windows; the next scene sorts after.
    QCOMPARE(table.Create_Scene(5, 2, "two", 0), 0);
    // The sort number is one above the wall's last: 1 for the first scene, 2 for this one.
    QCOMPARE(db.value("SELECT sort FROM dp_wall_scene WHERE id = 2"), QString("2"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_scene_window WHERE scene_id = 2"), QString("3"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_scene_audiostate WHERE scene_id = 2"), QString("0"));
    // The same id on another wall is another scene.
    QCOMPARE(table.Create_Scene(6, 1, "it's \"one\"", 1), 0);
    // Sorting is counted per wall, so wall 6 starts at 1 again although wall 5 already has two
    // scenes.
    QCOMPARE(db.value("SELECT sort FROM dp_wall_scene WHERE wall_id = 6"), QString("1"));
    // The readers of the saved rows.
    QVector<SceneWindowInfo> windows;
    QCOMPARE(SQLiteDB::WallSceneWindowTable().getSceneWindows(5, 1, windows), 0);
    QCOMPARE(windows.size(), 3);
    // The levels are 1, 1 and 2, so window 1, saved with level 2, comes last: the reader sorts by
    // level, lowest first.
    QCOMPARE(windows.last().level, 2);
    QCOMPARE(QByteArray(windows.last().m_multicast_ip), QByteArray("238.0.0.1"));
    // Source s2 has no row in dp_source. Its window must still be returned, with an empty
    // multicast address; an inner join would lose it.
    QCOMPARE(QByteArray(windows.first().m_multicast_ip), QByteArray());
    QVector<AudioStateInfo> audio;
    // This reader takes the scene before the wall, the reverse of getSceneWindows above.
    QCOMPARE(SQLiteDB::WallSceneAudioStateTable().getList(1, 5, audio), 0);
    QCOMPARE(audio.size(), 2);
    QCOMPARE(audio.at(0).scene_id, 1);
    audio.clear();
    // Scene 2 was saved without audio, and an empty result is 8 here, not 0.
    QCOMPARE(SQLiteDB::WallSceneAudioStateTable().getList(2, 5, audio), 8);
}

// The rows are refused against scene 1, named it's, which the test saves on wall 5 beforehand. A
// result of 4 is a conflict or a missing wall, 7 an unusable name.
void TstWallSceneTable::refusedSaveChangesNothing_data()
{
    QTest::addColumn<int>("wallId");
    QTest::addColumn<int>("sceneId");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("result");
    QTest::newRow("id taken") << 5 << 1 << QByteArray("new") << 4;
    QTest::newRow("name taken") << 5 << 2 << QByteArray("it's") << 4;
    QTest::newRow("wall missing") << 9 << 2 << QByteArray("new") << 4;
    QTest::newRow("null name") << 5 << 2 << QByteArray() << 7;
}

void TstWallSceneTable::refusedSaveChangesNothing()
{
    QFETCH(int, wallId);
    QFETCH(int, sceneId);
    QFETCH(QByteArray, name);
    QFETCH(int, result);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveWall));
    WallSceneTable table;
    QCOMPARE(table.Create_Scene(5, 1, "it's", 1), 0);
    // Marks the live windows after the first save. A refused save that swapped the three old scene
    // rows for three new ones would leave the count unchanged, but the new rows would carry 77.
    QVERIFY(db.exec("UPDATE dp_wall_window SET left = 77"));
    // A UNION needs equal column counts, so each row count is padded with four zeros to the five
    // columns of dp_wall_scene.
    const QByteArray all("SELECT * FROM dp_wall_scene UNION ALL SELECT count(*), 0, 0, 0, 0 FROM "
                         "dp_wall_scene_window UNION ALL SELECT count(*), 0, 0, 0, 0 FROM dp_wall_scene_audiostate");
    const QList<QStringList> before = db.rows(all);
    // constData() of a null QByteArray points to an empty string, so the null pointer has to be
    // passed explicitly.
    QCOMPARE(table.Create_Scene(wallId, sceneId, name.isNull() ? nullptr : name.constData(), 1), result);
    QCOMPARE(db.rows(all), before);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_scene_window WHERE left = 77"), QString("0"));
}

void TstWallSceneTable::recallReplacesOnlyTheCallersWindows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveWall));
    WallSceneTable table;
    QCOMPARE(table.Create_Scene(5, 1, "one", 1), 0);
    // The wall changes after the save; an audio state for an output that is
    // no longer live is saved too.
    QVERIFY(db.exec("DELETE FROM dp_wall_window; "
                    "INSERT INTO dp_wall_window (id, wall_id, user_id, left) VALUES (7, 5, 0, 70), (8, 5, 1, 80);"
                    "UPDATE dp_wall_audiostate SET win_id = 9, volume = 1, status = 0, source_id = 'zz';"
                    "INSERT INTO dp_wall_scene_audiostate (wall_id, scene_id, ip, win_id) VALUES "
                    "(5, 1, '10.0.0.99', 3)"));
    // The third argument is the user whose windows are replaced.
    QCOMPARE(table.Call_Scene(5, 1, 0), 0);
    // User 0's window 7 gives way to the saved 1 and 2. User 1 keeps window 8, and the saved
    // window 3 of that user is not brought back.
    QCOMPARE(db.rows(kWindows), (QList<QStringList>{{"1", "0", "10"}, {"2", "0", "20"}, {"8", "1", "80"}}));
    QCOMPARE(db.rows(kAudio), (QList<QStringList>{{"10.0.0.3", "1", "40", "1", "s1"},
                                                 {"10.0.0.4", "-1", "100", "0", ""}}));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_audiostate"), QString("2"));
    QCOMPARE(table.Call_Scene(5, 3, 0), 8);
    // Scenes belong to user 0: another user finds none.
    QCOMPARE(table.Call_Scene(5, 1, 1), 8);
}

void TstWallSceneTable::failedRecallChangesNothing_data()
{
    QTest::addColumn<QByteArray>("trigger");
    QTest::newRow("window copy fails") << QByteArray("BEFORE INSERT ON dp_wall_window");
    QTest::newRow("second audio update fails")
        << QByteArray("BEFORE UPDATE ON dp_wall_audiostate WHEN OLD.ip = '10.0.0.4'");
}

void TstWallSceneTable::failedRecallChangesNothing()
{
    QFETCH(QByteArray, trigger);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveWall));
    WallSceneTable table;
    QCOMPARE(table.Create_Scene(5, 1, "one", 1), 0);
    // Moves the live state away from the saved one; otherwise a recall that was half done could
    // look the same as none.
    QVERIFY(db.exec("DELETE FROM dp_wall_window WHERE user_id = 0; UPDATE dp_wall_audiostate SET volume = 1"));
    const QList<QStringList> windows = db.rows(kWindows);
    const QList<QStringList> audio = db.rows(kAudio);
    QVERIFY(db.exec("CREATE TRIGGER fail " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The test asks for a failure without fixing its code, since the stage that fails differs
    // between the rows.
    QVERIFY(table.Call_Scene(5, 1, 0) != 0);
    QCOMPARE(db.rows(kWindows), windows);
    QCOMPARE(db.rows(kAudio), audio);
}

void TstWallSceneTable::sceneListAndNames()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveWall));
    WallSceneTable table;
    QCOMPARE(table.Create_Scene(5, 4, "d", 0), 0);
    QCOMPARE(table.Create_Scene(5, 2, "b", 0), 0);
    // With equal sort numbers the id decides: scene 2 comes before 4 although 4 was created first.
    QVERIFY(db.exec("UPDATE dp_wall_scene SET sort = 1"));
    // Starts with three blank entries; a size of 2 afterwards shows that the call replaces the
    // contents instead of appending.
    QVector<SceneInfo> list(3);
    QCOMPARE(table.Get_SceneInfo(5, list), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).id, 2);
    QCOMPARE(QByteArray(list.at(1).name), QByteArray("d"));
    QCOMPARE(list.at(1).wall_id, 5);
    QCOMPARE(table.CheckSceneExist(5, 4), 0);
    QCOMPARE(table.CheckSceneExist(6, 4), 8);
    QCOMPARE(table.Modify_Scene_Name(5, 4, "new \"name\" 'x'"), 0);
    char name[64] = "unchanged";
    QCOMPARE(table.Get_SceneName(5, 4, name, sizeof name), 0);
    QCOMPARE(QByteArray(name), QByteArray("new \"name\" 'x'"));
    std::strcpy(name, "unchanged");
    // A missing scene still gives 0 and leaves the buffer alone, so a caller cannot tell from the
    // code and must set the buffer beforehand.
    QCOMPARE(table.Get_SceneName(5, 9, name, sizeof name), 0);
    QCOMPARE(QByteArray(name), QByteArray("unchanged"));
    // Four bytes hold three characters and the terminating zero, so the name is cut to "new".
    char small[4];
    QCOMPARE(table.Get_SceneName(5, 4, small, sizeof small), 0);
    QCOMPARE(QByteArray(small), QByteArray("new"));
    QCOMPARE(table.Modify_Scene_Name(5, 4, nullptr), 7);
}

void TstWallSceneTable::syncAndPeerRows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kLiveWall));
    WallSceneTable table;
    QCOMPARE(table.Sync_Scene(5, 3, "peer's"), 0);
    // Where Create_Scene refuses an id that is taken, Sync_Scene overwrites: there is still one
    // row, with the second name.
    QCOMPARE(table.Sync_Scene(5, 3, "peer's \"again\""), 0);
    QCOMPARE(db.rows("SELECT id, user_id, wall_id, sort, name FROM dp_wall_scene"),
             (QList<QStringList>{{"3", "0", "5", "0", "peer's \"again\""}}));
    // The wall must exist for a peer's scene as well.
    QCOMPARE(table.Sync_Scene(9, 3, "x"), 4);
    QCOMPARE(table.Sync_Scene(5, 3, nullptr), 7);
    SceneWindowInfo w;
    // The fields not set below stay zero, among them left, which is why the recalled window ends
    // up at 0.
    std::memset(&w, 0, sizeof w);
    w.id = 1;
    w.wall_id = 5;
    w.scene_id = 3;
    w.level = 4;
    SQLiteDB::setField(w.source_id, "s1");
    SQLiteDB::setField(w.server_ip, "10.0.0.200");
    QCOMPARE(SQLiteDB::WallSceneWindowTable().insertSceneWindow(&w), 0);
    AudioStateInfo a;
    std::memset(&a, 0, sizeof a);
    a.wall_id = 5;
    a.scene_id = 3;
    a.status = 1;
    SQLiteDB::setField(a.ip, "10.0.0.3");
    SQLiteDB::setField(a.source_url, "rtsp://'x'");
    QCOMPARE(SQLiteDB::WallSceneAudioStateTable().insertOne(&a), 0);
    QCOMPARE(db.rows("SELECT id, wall_id, scene_id, level, source_id, server_ip FROM dp_wall_scene_window"),
             (QList<QStringList>{{"1", "5", "3", "4", "s1", "10.0.0.200"}}));
    QCOMPARE(db.rows("SELECT wall_id, scene_id, ip, status, source_url FROM dp_wall_scene_audiostate"),
             (QList<QStringList>{{"5", "3", "10.0.0.3", "1", "rtsp://'x'"}}));
    // A received scene is recalled like a saved one.
    QCOMPARE(table.Call_Scene(5, 3, 0), 0);
    // User 0's live windows 1 and 2 are replaced by the one received window; user 1's window 3
    // stays at 30.
    QCOMPARE(db.rows(kWindows), (QList<QStringList>{{"1", "0", "0"}, {"3", "1", "30"}}));
}

void TstWallSceneTable::planSteps()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Scene 11 is left out, so the middle step of the plan refers to a scene that does not exist.
    QVERIFY(db.exec("INSERT INTO dp_wall (id) VALUES (5);"
                    "INSERT INTO dp_wall_scene (id, wall_id, name) VALUES (10, 5, 'ten'), (12, 5, 'twelve')"));
    WallPlanTable table;
    QCOMPARE(table.insertOne(plan(1, 5, "it's \"p\"", 3)), 0);
    QCOMPARE(db.rows("SELECT id, user_id, wall_id, status, name FROM dp_wall_plan"),
             (QList<QStringList>{{"1", "0", "5", "0", "it's \"p\""}}));
    QVector<PlanSceneInfo> steps;
    QCOMPARE(table.Get_PlanScenes(5, 1, steps), 0);
    QCOMPARE(steps.size(), 3);
    QStringList lines;
    // The step for scene 11 has no name and formats as "11 10 " with a trailing space, which
    // trimmed() removes. It must still be listed.
    for (const PlanSceneInfo &s : steps)
        lines << QString("%1 %2 %3").arg(s.scene_id).arg(s.time).arg(s.name).trimmed();
    QCOMPARE(lines, (QStringList{"10 5 ten", "11 10", "12 15 twelve"}));
    QCOMPARE(table.checkPlanSceneExist(5, 11), 0);
    // The 11 returned here is the code for a scene that no plan uses, not a scene id.
    QCOMPARE(table.checkPlanSceneExist(5, 13), 11);
    QCOMPARE(table.insertOne(plan(2, 5, "empty", 0)), 0);
    // A hundred steps is the most a plan can have; refusedPlans covers 101.
    QCOMPARE(table.insertOne(plan(3, 5, "full", 100)), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_plan_scene WHERE plan_id = 3"), QString("100"));
    PlanInfo renamed = plan(2, 5, "re'named", 0);
    QCOMPARE(table.Modify_Plan_Name(renamed), 0);
    QVector<PlanInfo> plans;
    QCOMPARE(table.Get_PlanInfo(5, plans), 0);
    QStringList names;
    for (const PlanInfo &p : plans)
        names << QString("%1:%2:%3").arg(p.id).arg(p.name).arg(p.count);
    // The plans come in the order of their names, full, it's, re'named, not of their ids. The
    // count is 0 even for plan 3 with its hundred steps, so steps have to be read with
    // Get_PlanScenes.
    QCOMPARE(names, (QStringList{"3:full:0", "1:it's \"p\":0", "2:re'named:0"}));
    QCOMPARE(table.Delete_Plan(5, 1, 0), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_plan_scene WHERE plan_id = 1"), QString("0"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_plan WHERE id = 1"), QString("0"));
    // Deleting a plan that is already gone is a success.
    QCOMPARE(table.Delete_Plan(5, 1, 0), 0);
}

// The rows are refused against plan 1, named a', on wall 5. A result of 7 means the record itself
// is invalid, 4 that the database turned it down.
void TstWallSceneTable::refusedPlans_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("wallId");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("result");
    QTest::newRow("101 steps") << 2 << 5 << QByteArray("b") << 101 << 7;
    QTest::newRow("negative step count") << 2 << 5 << QByteArray("b") << -1 << 7;
    QTest::newRow("empty name") << 2 << 5 << QByteArray() << 1 << 7;
    QTest::newRow("id taken") << 1 << 5 << QByteArray("b") << 1 << 4;
    QTest::newRow("name taken") << 2 << 5 << QByteArray("a'") << 1 << 4;
    QTest::newRow("wall missing") << 2 << 6 << QByteArray("b") << 1 << 4;
    // Step one, scene 10, goes in; step two, scene 11, hits the trigger. The plan's row and its
    // first step must both disappear again.
    QTest::newRow("second step fails") << 2 << 5 << QByteArray("b") << 3 << 4;
}

void TstWallSceneTable::refusedPlans()
{
    QFETCH(int, id);
    QFETCH(int, wallId);
    QFETCH(QByteArray, name);
    QFETCH(int, steps);
    QFETCH(int, result);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_wall (id) VALUES (5);"
                    "CREATE TRIGGER fail BEFORE INSERT ON dp_wall_plan_scene WHEN NEW.scene_id = 11 BEGIN "
                    "SELECT RAISE(ABORT, 'refused'); END"));
    WallPlanTable table;
    // One step uses scene 10 alone, so the trigger does not touch this plan. For the same reason
    // it plays no part in the rows above that ask for one step.
    QCOMPARE(table.insertOne(plan(1, 5, "a'", 1)), 0);
    QCOMPARE(table.insertOne(plan(id, wallId, name, steps)), result);
    QCOMPARE(db.rows("SELECT id, name FROM dp_wall_plan"), (QList<QStringList>{{"1", "a'"}}));
    QCOMPARE(db.rows("SELECT plan_id, scene_id FROM dp_wall_plan_scene"), (QList<QStringList>{{"1", "10"}}));
}

void TstWallSceneTable::planRunningState()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_wall (id) VALUES (5), (6)"));
    WallPlanTable table;
    QCOMPARE(table.insertOne(plan(1, 5, "a", 0)), 0);
    QCOMPARE(table.insertOne(plan(2, 5, "b", 0)), 0);
    // The id and the name of a plan need to be unique within its wall, not across walls.
    QCOMPARE(table.insertOne(plan(1, 6, "a", 0)), 0);
    QCOMPARE(table.startPlan(5, 2, 0), 0);
    QCOMPARE(table.startPlan(6, 1, 0), 0);
    QCOMPARE(table.startPlan(5, 9, 0), 8);
    // Plans belong to user 0, so user 3 gets the same 8 as for a plan that does not exist.
    QCOMPARE(table.startPlan(5, 1, 3), 8);
    QVector<PlanInfo> running;
    QCOMPARE(table.Get_StartPlanInfo(5, running), 0);
    QCOMPARE(running.size(), 1);
    QCOMPARE(running.at(0).id, 2);
    QCOMPARE(running.at(0).status, 1);
    QCOMPARE(table.endPlan(5, 2, 0), 0);
    // The list still holds plan 2 from the call before and comes back empty, so the reader clears
    // it even when it finds nothing.
    QCOMPARE(table.Get_StartPlanInfo(5, running), 0);
    QVERIFY(running.isEmpty());
    QCOMPARE(table.startPlan(5, 1, 0), 0);
    QCOMPARE(table.endWallPlan(5), 0);
    // Ending wall 5's plans stops plan 1 there, while the last value, plan 1 of wall 6, is still
    // running.
    QCOMPARE(db.column("SELECT status FROM dp_wall_plan ORDER BY wall_id, id"), (QStringList{"0", "0", "1"}));
    QCOMPARE(table.endAllWallPlan(), 0);
    QCOMPARE(db.value("SELECT sum(status) FROM dp_wall_plan"), QString("0"));
}

QTEST_GUILESS_MAIN(TstWallSceneTable)
#include "tst_wallscenetable.moc"
