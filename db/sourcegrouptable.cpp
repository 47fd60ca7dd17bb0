/*
 * Keeps the tree of source groups in SQLite together with two link tables, one for users' rights
 * to groups and one for the groups each place shows. The public writes, except update, span
 * several tables, so they open one transaction, run their steps on its handle and turn the first
 * failure into a rollback with a result code. The handle-taking static helpers open nothing
 * themselves and leave commit or rollback to their caller. Reads funnel through a shared reader
 * that appends to the caller's list, apart from the highest-id lookup. Deleting a subtree first
 * collects the descendants' ids, then removes rows, links and sources for that id list.
 */
#include "db/sourcegrouptable.h"

#include <sqlite3.h>

#include "app/timehelpers.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/runwrite.h"
#include "db/sourcetable.h"
#include "db/sqlstatement.h"
#include "db/userlinktable.h"
#include "db/usersourcegrouptable.h"
#include "db/usertable.h"

namespace SQLiteDB {

namespace {

// What add returns when the lookup of the account below leaves its id negative.
constexpr int kNoAdmin = 10;
const char kAdmin[] = "admin";

// The order is a contract with readGroup, which reads by position, and each query using it must
// alias the group table as `a`.
#define GROUP_COLUMNS "a.`id`, a.`name`, a.`parent_id`, a.`sort`"

// Expects a row selected with GROUP_COLUMNS. The two ids are read as 64-bit values before
// narrowing, so an unsigned id such as 3000000000, above the signed 32-bit range, keeps its value.
SourceGroupInfo readGroup(const SqlStatement &st)
{
    SourceGroupInfo info;
    info.id = uint32_t(st.columnInt64(0));
    info.name = st.columnString(1);
    info.parent_id = uint32_t(st.columnInt64(2));
    info.sort = st.columnInt(3);
    return info;
}

// Runs a select over GROUP_COLUMNS and appends the rows without clearing the list. `rows` counts
// this call's rows alone, so a caller can tell an empty result even when the list already held
// entries.
int readGroups(sqlite3 *db, const char *sql, const char *op, const QList<int> &values, QList<SourceGroupInfo> &list,
               int *rows)
{
    *rows = 0;
    SqlStatement st(db, sql, DB_SITE(op));
    if (!st.isValid())
        return kNotFound;
    // SQLite numbers parameters from 1, so values {7, 3} become ?1 = 7 and ?2 = 3; the order of
    // the list has to follow the numbering in the SQL.
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values.at(i));
    while (st.next()) {
        list.append(readGroup(st));
        ++*rows;
    }
    return kOk;
}

// The rows of the groups in the table's link column.
int deleteByGroups(sqlite3 *db, const char *table, const QList<int> &groupIds, const char *op)
{
    // Nothing to delete counts as success, so an empty list does not make the caller roll back.
    if (groupIds.isEmpty())
        return SQLITE_OK;
    // A table name cannot be a bound parameter, so it is joined into the text; callers pass fixed
    // literals. The ids themselves are bound, one placeholder each.
    const QByteArray sql = QByteArray("DELETE FROM `") + table + "` WHERE `group_id` IN "
                           + SqlStatement::inList(groupIds.size());
    SqlStatement st(db, sql.constData(), DB_SITE(op));
    if (!st.isValid())
        return st.prepareResult();
    for (int i = 0; i < groupIds.size(); ++i)
        st.bind(i + 1, groupIds.at(i));
    return st.exec();
}

} // namespace

// The group row, the user's right and the place links are written in one transaction, so a failure
// at a later step also brings back a row that the first delete removed.
int SourceGroupTable::add(const SourceGroupInfo *info, int userId)
{
    static const char *const kOp = "SQLiteDB::SourceGroupTable::add";
    if (!info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // The lookup's own result is not used: an id still at -1 afterwards means the account was not
    // found. The id serves as a precondition only; the right written below goes to userId.
    int adminId = -1;
    UserTable::getUserID(db, kAdmin, &adminId);
    if (adminId < 0)
        return tx.rollback(kNoAdmin);
    // Deleting first makes the insert a replacement when the id is already taken. The row is new,
    // so gen_time is set to the present time even for a replaced group.
    if (SqlStatement::run(db, "delete  from `dp_sourcegroup` where `id` = ?1 ", DB_SITE(kOp), unsigned(info->id))
            != SQLITE_OK
        || SqlStatement::run(db,
                             "insert into `dp_sourcegroup` (`id`,`name`,`parent_id`,`sort`,`gen_time`) values(?1, ?2, "
                             "?3, ?4, ?5)",
                             DB_SITE(kOp), unsigned(info->id), info->name, unsigned(info->parent_id), int(info->sort),
                             unsigned(getCurrentSecs()))
               != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    // getList and getListByPlace return only groups with a row in this table, so without it the
    // user would not see the group just added.
    const UserLinkTable rights("dp_user_sourcegroup", "group_id");
    if (rights.insertIfMissing(db, userId, int(info->id), kOp) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    // Shown in every place; a link left behind by an earlier group of the same
    // id is not doubled.
    if (SqlStatement::run(db,
                          "INSERT INTO `dp_place_sourcegroup` (`place_id`, `group_id`) \t\tSELECT d.id as place_id, "
                          "?1 \t\tFROM `dp_place` d WHERE NOT EXISTS (SELECT 1 FROM `dp_place_sourcegroup` p WHERE "
                          "p.`place_id` = d.id AND p.`group_id` = ?1)",
                          DB_SITE(kOp), unsigned(info->id))
        != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

// Touches the group's own row and its update_time; rights and place links refer to the id, which
// does not change, so they stay valid. An id that matches no row changes nothing, which SQLite
// reports as success.
int SourceGroupTable::update(const SourceGroupInfo *info)
{
    static const char *const kOp = "SQLiteDB::SourceGroupTable::update";
    if (!info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return runWrite(kUpdateFailed,
                    "update `dp_sourcegroup` SET  `name` = ?1, `parent_id` = ?2, `sort` = ?3, `update_time` = "
                    "?4 where `id` = ?5",
                    DB_SITE(kOp), info->name, unsigned(info->parent_id), int(info->sort), unsigned(getCurrentSecs()),
                    unsigned(info->id));
}

int SourceGroupTable::del(int groupId)
{
    static const char *const kOp = "SQLiteDB::SourceGroupTable::del";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    QList<int> ids;
    // The ids must be gathered before any group row is deleted, because the query follows
    // parent_id through those rows. A group without children adds nothing, so the call's kNotFound
    // does not stop the deletion.
    getAllChildID(db, groupId, ids);
    // getAllChildID leaves out the group itself. With 2 under 1 and 3 under 2, deleting 1 works on
    // {2, 3, 1}.
    ids.append(groupId);
    if (deleteGroups(db, ids) != SQLITE_OK || deleteByGroups(db, "dp_user_sourcegroup", ids, kOp) != SQLITE_OK
        || deleteByGroups(db, "dp_place_sourcegroup", ids, kOp) != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    // Sources are removed on the same open handle, so a failure here also undoes the group, right
    // and link deletions above.
    for (int id : ids) {
        if (SourceTable::delByGroup(db, id) != kOk)
            return tx.rollback(kDeleteFailed);
    }
    return tx.commit(kOk);
}

// Unlike del, this does not walk the tree: a sub-group that is not in the list keeps its row and
// its parent_id.
int SourceGroupTable::dels(const QList<int> &groupIds)
{
    static const char *const kOp = "SQLiteDB::SourceGroupTable::dels";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    if (deleteGroups(db, groupIds) != SQLITE_OK || deleteByGroups(db, "dp_user_sourcegroup", groupIds, kOp) != SQLITE_OK
        || deleteByGroups(db, "dp_place_sourcegroup", groupIds, kOp) != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int SourceGroupTable::delAll(int userId)
{
    static const char *const kOp = "SQLiteDB::SourceGroupTable::delAll";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // The chain stops at the first failure. Table methods are compared with kOk and the direct
    // statement with SQLITE_OK, as they report in different code sets. The user id matters only to
    // the source deletion; groups and rights go for all users.
    if (SourceTable::delAll(db, userId) != kOk
        || SqlStatement::run(db, "delete from `dp_sourcegroup`", DB_SITE(kOp)) != SQLITE_OK
        || UserSourceGroupTable().delAll(db) != kOk)
        return tx.rollback(kDeleteFailed);
    return tx.commit(kOk);
}

int SourceGroupTable::getList(QList<SourceGroupInfo> &list, int userId)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Filled because readGroups requires it, then ignored: a user without groups is a normal
    // result here, not kNotFound.
    int rows = 0;
    // IN rather than a join: a right stored twice does not list its group twice.
    return readGroups(tx.db(),
                      "SELECT " GROUP_COLUMNS " \t\tFROM `dp_sourcegroup` a \t\tWHERE a.`id` IN (SELECT `group_id` FROM "
                      "`dp_user_sourcegroup` WHERE `user_id` = ?1) ORDER BY  a.`parent_id` ASC",
                      "SQLiteDB::SourceGroupTable::getList", {userId}, list, &rows);
}

// A group has to pass both tests, the user's right and the place's link. The values are bound as
// {userId, placeId}, matching ?1 and ?2.
int SourceGroupTable::getListByPlace(QList<SourceGroupInfo> &list, int placeId, int userId)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    int rows = 0;
    return readGroups(tx.db(),
                      "SELECT " GROUP_COLUMNS " \t\tFROM `dp_sourcegroup` a \t\tWHERE a.`id` IN (SELECT `group_id` FROM "
                      "`dp_user_sourcegroup` WHERE `user_id` = ?1) AND a.`id` IN (SELECT `group_id` FROM "
                      "`dp_place_sourcegroup` WHERE `place_id` = ?2)\t\tORDER BY  a.`parent_id` ASC",
                      "SQLiteDB::SourceGroupTable::getListByPlace", {userId, placeId}, list, &rows);
}

int SourceGroupTable::getAll(QList<SourceGroupInfo> &list)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    return getAll(tx.db(), list);
}

// Differs from the per-user lists in treating an empty table as kNotFound, judged by the rows of
// this call and not by the size of the list.
int SourceGroupTable::getAll(sqlite3 *db, QList<SourceGroupInfo> &list)
{
    int rows = 0;
    const int rc = readGroups(db, "select " GROUP_COLUMNS " from `dp_sourcegroup` a order by a.`parent_id` asc",
                              "SQLiteDB::SourceGroupTable::getAll", {}, list, &rows);
    if (rc != kOk)
        return rc;
    return rows > 0 ? kOk : kNotFound;
}

int SourceGroupTable::getMaxIdData(SourceGroupInfo *info)
{
    static const char *const kOp = "SQLiteDB::SourceGroupTable::getMaxIdData";
    if (!info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Cleared before the query so that a kNotFound result leaves id 0; the record's other fields
    // keep what the caller had in them.
    info->id = 0;
    // On an empty table max() yields NULL, and comparing an id with NULL matches no row, so next()
    // returns false.
    SqlStatement st(tx.db(),
                    "select " GROUP_COLUMNS " From `dp_sourcegroup` a where a.`id` = (select max(`id`) from "
                    "`dp_sourcegroup`)",
                    DB_SITE(kOp));
    if (!st.isValid() || !st.next())
        return kNotFound;
    *info = readGroup(st);
    return kOk;
}

// Walks down level by level: direct children have depth 1, and a row is extended while its depth
// is below the limit, so the last level is kMaxDepth. In a cycle of 1 and 2, asking for 1 meets 2
// at depths 1, 3, 5 and so on; grouping by id folds these into one entry, and the final filter
// drops 1.
int SourceGroupTable::getAllChildID(sqlite3 *db, int groupId, QList<int> &ids)
{
    static const char *const kOp = "SQLiteDB::SourceGroupTable::getAllChildID";
    // UNION drops rows met before, and the depth ends every path, so a parent
    // cycle in stored data cannot make the query run on.
    SqlStatement st(db,
                    "with recursive            `root`(`id`, `depth`) as (                     select `id`, 1 from "
                    "`dp_sourcegroup` where `parent_id` = ?1                     union                     select "
                    "g.`id`, r.`depth` + 1 from `root` r join `dp_sourcegroup` g on r.`id` = g.`parent_id` where "
                    "r.`depth` < ?2             )             select `id` from `root` where `id` != ?1 group by `id` "
                    "order by min(`depth`), `id`",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    // ?1 is used both as the starting parent and as the id to leave out; ?2 is the depth limit.
    st.bindAll(groupId, kMaxDepth);
    int rows = 0;
    while (st.next()) {
        ids.append(st.columnInt(0));
        ++rows;
    }
    return rows > 0 ? kOk : kNotFound;
}

// Stops at the first failing id and returns SQLite's code; rows deleted before it are undone only
// by the caller's rollback. An id without a row is no error.
int SourceGroupTable::deleteGroups(sqlite3 *db, const QList<int> &groupIds)
{
    static const char *const kOp = "SQLiteDB::SourceGroupTable::deleteGroups";
    SqlStatement st(db, "delete from `dp_sourcegroup` where `id` = ?1 ", DB_SITE(kOp));
    if (!st.isValid())
        return st.prepareResult();
    for (int id : groupIds) {
        // The statement is prepared once for all ids, and SQLite accepts new bindings only after a
        // stepped statement has been reset.
        st.reset();
        st.bind(1, id);
        const int rc = st.exec();
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace SQLiteDB
