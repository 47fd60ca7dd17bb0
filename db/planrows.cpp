/*
 * Stores, reads and switches polling plans for walls and matrices with one set of functions. The
 * caller's Tables supplies the table names that are joined into the SQL text, while values are
 * bound as numbered parameters; `wallId` is the id of the owner, whichever kind it is. A plan is
 * one row in t.plan plus one row per step in t.planScene, linked by owner and plan id. insert
 * writes both parts in one transaction, but reading is split: getInfo gives the plans and
 * getScenes the steps of one plan.
 */
#include "db/planrows.h"

#include <cstring>

#include <sqlite3.h>

#include <QByteArray>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/familyrows.h"
#include "db/ownerrows.h"
#include "db/recordfield.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB::PlanRows {

using FamilyRows::opName;
using FamilyRows::sql;

int insert(const Tables &t, const PlanInfo &plan)
{
    // Held in a local for the whole function, because the pointers taken with constData() are
    // valid only as long as this byte array exists and is not changed.
    const QByteArray op = opName(t, "insertOne");
    // fieldFits comes first so that the later tests, binds and %s output deal with a terminated
    // name. The count bounds the loop over plan.steps: 0 stores a plan without steps, 100 fills
    // the array, and 101 would read past its end.
    if (!fieldFits(plan.name) || plan.name[0] == '\0' || plan.count < 0 || plan.count > kMaxPlanSteps) {
        DB_ERROR(op.constData(), "name param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    if (!OwnerRows::exists(db, t.owner, plan.wall_id, op.constData())) {
        DB_ERROR(op.constData(), "cann't insert the plan , because the wall(%d) is not exist\n", plan.wall_id);
        return tx.rollback(kWriteFailed);
    }
    // A taken id or name refuses the plan; unlike PlaceTable::insertOne, nothing is replaced.
    if (FamilyRows::idOrNameTaken(db, t.plan, plan.wall_id, plan.id, plan.name, op.constData())) {
        DB_ERROR(op.constData(), "cann't insert the plan , because the plan id(%d) or name(%s) is  exist\n", plan.id,
                 plan.name);
        return tx.rollback(kWriteFailed);
    }
    // The user is fixed at 0, the value getInfo filters on, so remove and setStatus find such a
    // plan only when called with userId 0. plan.status is not among the columns: a status in the
    // record is ignored here.
    const QByteArray insertPlan = sql({"insert into `", t.plan,
                                       "` (`id`, `name`, `user_id`, `wall_id`) VALUES( ?1, ?2, 0, ?3)"});
    if (SqlStatement::run(db, insertPlan.constData(), DB_SITE(op.constData()), plan.id, plan.name, plan.wall_id)
        != SQLITE_OK) {
        // sqlite3_errmsg describes the latest call on the connection, so it is read before the
        // rollback can replace the message.
        DB_ERROR(op.constData(), "insert plan table error: %s !\n", sqlite3_errmsg(db));
        return tx.rollback(kWriteFailed);
    }
    const QByteArray insertStep = sql({"insert into `", t.planScene,
                                       "` (`wall_id`,`plan_id`, `scene_id`, `time`) VALUES( ?1, ?2, ?3, ?4)"});
    // Prepared once and run again for each step with new values, instead of parsing the same text
    // up to 100 times.
    SqlStatement st(db, insertStep.constData(), DB_SITE(op.constData()));
    if (!st.isValid())
        return tx.rollback(kWriteFailed);
    for (int i = 0; i < plan.count; ++i) {
        // SQLite refuses new values for a statement that has been stepped until it is reset, so
        // this must precede the binding from the second step on. The position `i` is not stored:
        // the order of these inserts is the sequence that getScenes reads back by rowid.
        st.reset();
        st.bindAll(plan.wall_id, plan.id, plan.steps[i].scene_id, plan.steps[i].time);
        if (st.exec() != SQLITE_OK) {
            DB_ERROR(op.constData(), "insert plan table error: %s !\n", sqlite3_errmsg(db));
            return tx.rollback(kWriteFailed);
        }
    }
    return tx.commit(kOk);
}

int getInfo(const Tables &t, int wallId, QVector<PlanInfo> &list, bool runningOnly)
{
    const QByteArray op = opName(t, runningOnly ? "Get_StartPlanInfo" : "Get_PlanInfo");
    list.clear();
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The pieces are joined as they stand, so the spaces at their ends matter; with runningOnly
    // false the middle piece is empty and the ORDER BY follows the user test directly.
    const QByteArray text = sql({"SELECT `id`, `wall_id`, `name`, `status` FROM `", t.plan,
                                 "` WHERE `wall_id` = ?1 AND `user_id` = 0 ",
                                 runningOnly ? " AND `status` = 1 " : "", "ORDER BY `name` ASC, `id` ASC "});
    SqlStatement st(tx.db(), text.constData(), DB_SITE(op.constData()));
    if (!st.isValid()) {
        DB_ERROR(op.constData(), "Get user's plan error\n");
        return kNotFound;
    }
    st.bind(1, wallId);
    const RowReader row(st);
    while (st.next()) {
        PlanInfo info;
        // `count` and `steps` are not read by this query and stay zero, so a count of 0 here does
        // not mean that the plan has no steps; getScenes supplies them.
        std::memset(&info, 0, sizeof info);
        info.id = row.integer("id");
        info.wall_id = row.integer("wall_id");
        row.text("name", info.name);
        info.status = row.integer("status");
        list.append(info);
    }
    return kOk;
}

int getScenes(const Tables &t, int wallId, int planId, QVector<PlanSceneInfo> &list)
{
    const QByteArray op = opName(t, "Get_PlanScenes");
    list.clear();
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The left join keeps a step whose scene row is gone: for scenes 5 and 9 with 9 deleted, both
    // steps are still returned, the second with a NULL name. Matching wall_id as well keeps a
    // scene of another owner with the same id from lending its name.
    const QByteArray text = sql({"SELECT a.`scene_id`, a.`time`, b.`name` FROM `", t.planScene, "` a left join `",
                                 t.scene, "` b on a.`scene_id` = b.`id` and a.`wall_id` = b.`wall_id` ",
                                 "WHERE a.`plan_id` = ?2 and a.`wall_id` = ?1 ORDER BY a.rowid"});
    SqlStatement st(tx.db(), text.constData(), DB_SITE(op.constData()));
    if (!st.isValid()) {
        DB_ERROR(op.constData(), "Get user's plan error\n");
        return kNotFound;
    }
    st.bindAll(wallId, planId);
    const RowReader row(st);
    while (st.next()) {
        PlanSceneInfo info;
        std::memset(&info, 0, sizeof info);
        info.scene_id = row.integer("scene_id");
        info.time = row.integer("time");
        row.text("name", info.name);
        list.append(info);
    }
    return kOk;
}

int checkSceneUsed(const Tables &t, int wallId, int sceneId)
{
    const QByteArray op = opName(t, "checkPlanSceneExist");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray text = sql({"SELECT  `plan_id` FROM `", t.planScene,
                                 "` where `wall_id` = ?1 AND `scene_id` = ?2 limit 1"});
    SqlStatement st(tx.db(), text.constData(), DB_SITE(op.constData()));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(wallId, sceneId);
    // kOk means that the scene is in use, so a zero result must not be read as permission to
    // delete it. One row settles the question, hence the limit.
    return st.next() ? kOk : kSceneUnused;
}

int remove(const Tables &t, int wallId, int planId, int userId)
{
    const QByteArray op = opName(t, "Delete_Plan");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The steps are deleted before their plan, and the shared transaction restores them if
    // deleting the plan fails.
    const QByteArray steps = sql({"DELETE FROM `", t.planScene, "` WHERE `plan_id` = ?2 AND `wall_id` = ?1"});
    const QByteArray plan = sql({"DELETE FROM `", t.plan, "` WHERE `id` = ?2 AND `wall_id` = ?1 AND `user_id` = ?3 "});
    if (SqlStatement::run(tx.db(), steps.constData(), DB_SITE(op.constData()), wallId, planId) != SQLITE_OK
        || SqlStatement::run(tx.db(), plan.constData(), DB_SITE(op.constData()), wallId, planId, userId)
               != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int setStatus(const Tables &t, int wallId, int planId, int userId, int status)
{
    const QByteArray op = opName(t, status ? "startPlan" : "endPlan");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    {
        // An UPDATE that matches no row still succeeds in SQLite, so this lookup is what detects a
        // missing plan. It is also the only place that checks the user, since the UPDATE below
        // matches just plan and owner. The block ends the statement's life before that update
        // runs.
        const QByteArray text = sql({"select `id` from `", t.plan,
                                     "` where `id` = ?2 AND `wall_id` = ?1 AND `user_id` = ?3 "});
        SqlStatement st(tx.db(), text.constData(), DB_SITE(op.constData()));
        st.bindAll(wallId, planId, userId);
        if (!st.next()) {
            DB_ERROR(op.constData(),
                     "cann't call the plan's information , because the wall(%d) plan(%d) is not exist\n", wallId,
                     planId);
            return tx.rollback(kNotFound);
        }
    }
    // The status is stored as given, yet getInfo lists as running only plans with exactly 1;
    // another nonzero value would not appear there.
    const QByteArray text = sql({"UPDATE `", t.plan, "` set `status` = ?3 WHERE `id` = ?2 AND `wall_id` = ?1 "});
    if (SqlStatement::run(tx.db(), text.constData(), DB_SITE(op.constData()), wallId, planId, status) != SQLITE_OK) {
        DB_ERROR(op.constData(), "insert plan table error: %s !\n", sqlite3_errmsg(tx.db()));
        return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int stop(const Tables &t, bool everyWall, int wallId)
{
    const QByteArray op = opName(t, everyWall ? "endAllWallPlan" : "endWallPlan");
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray text = everyWall ? sql({"UPDATE `", t.plan, "` set `status` = 0 "})
                                       : sql({"UPDATE `", t.plan, "` set `status` = 0 WHERE `wall_id` = ?1 "});
    SqlStatement st(tx.db(), text.constData(), DB_SITE(op.constData()));
    // The text for all walls has no placeholder, so there is nothing to bind and `wallId` is
    // ignored.
    if (!everyWall)
        st.bind(1, wallId);
    if (st.exec() != SQLITE_OK) {
        DB_ERROR(op.constData(), "insert plan table error: %s !\n", sqlite3_errmsg(tx.db()));
        return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int modifyName(const Tables &t, const PlanInfo &plan)
{
    const QByteArray op = opName(t, "Modify_Plan_Name");
    if (!fieldFits(plan.name)) {
        DB_ERROR(op.constData(), "param is invalid \n");
        return kInvalidParam;
    }
    // A single UPDATE is atomic by itself, so autocommit mode is enough and no commit follows.
    DbTransaction tx(DbTransaction::Target::Main, DbTransaction::Mode::Autocommit);
    if (!tx.isOpen())
        return kNoDatabase;
    const QByteArray text = sql({"UPDATE `", t.plan, "` SET `name` = ?3 WHERE `id` = ?1 AND `wall_id` = ?2 "});
    // Here ?1 is the plan id and ?2 the owner, the reverse of remove and setStatus, so the
    // argument order cannot be copied from there.
    if (SqlStatement::run(tx.db(), text.constData(), DB_SITE(op.constData()), plan.id, plan.wall_id, plan.name)
        != SQLITE_OK)
        return kRenameFailed;
    return kOk;
}

} // namespace SQLiteDB::PlanRows
