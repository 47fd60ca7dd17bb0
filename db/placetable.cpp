/*
 * Reads, writes and deletes places together with the rows of other tables that refer to them.
 * Lists are read through dp_user_place, so a place appears only for a user who has a right to it.
 * insertOne and deleteOne change several tables in one transaction and roll back at the first
 * write that fails. insertOne does not choose an id: the caller puts one in the record, for
 * instance from getValidID.
 */
#include "db/placetable.h"

#include <cstring>

#include <sqlite3.h>

#include "app/timehelpers.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"
#include "db/usertable.h"

namespace SQLiteDB {

namespace {

const char kAdmin[] = "admin";

// The list is appended to and may already hold entries, so its size cannot tell whether this user
// has a place. `rows` counts just the rows of this call, which getUserList needs to return
// kNotFound.
int readPlaces(int userId, QList<PlaceInfo> &list, const char *op, int *rows)
{
    *rows = 0;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "SELECT `id`,`name`,`sort` FROM `dp_place` WHERE `id` IN (SELECT `place_id` FROM "
                    "`dp_user_place` where `user_id` = ?1)\t",
                    DB_SITE(op));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, userId);
    while (st.next()) {
        PlaceInfo info;
        // PlaceInfo has no member initializers, so a local one starts with undefined bytes;
        // clearing it also zeroes the rest of `name` behind the copied text.
        std::memset(&info, 0, sizeof info);
        info.id = st.columnInt(0);
        st.copyColumn(1, info.name);
        info.sort = st.columnInt(2);
        list.append(info);
        ++*rows;
    }
    return kOk;
}

} // namespace

int PlaceTable::getList(QList<PlaceInfo> &list, int userId)
{
    int rows = 0;
    return readPlaces(userId, list, "SQLiteDB::PlaceTable::getList", &rows);
}

int PlaceTable::getUserList(QList<PlaceInfo> &list, int userId)
{
    int rows = 0;
    const int rc = readPlaces(userId, list, "SQLiteDB::PlaceTable::getUserList", &rows);
    if (rc != kOk)
        return rc;
    return rows > 0 ? kOk : kNotFound;
}

int PlaceTable::getValidID()
{
    static const char *const kOp = "SQLiteDB::PlaceTable::getValidID";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "select max(`id`) from `dp_place`", DB_SITE(kOp));
    if (!st.isValid())
        return 0;
    // max() over an empty table still yields one row, holding NULL, so the null test is what
    // catches that case. With ids 2 and 5 the result is 6: gaps are not filled. Nothing is
    // reserved, so two calls without an insert between them give the same id.
    if (!st.next() || st.isNull(0))
        return 1;
    return st.columnInt(0) + 1;
}

int PlaceTable::insertOne(const PlaceInfo *info)
{
    static const char *const kOp = "SQLiteDB::PlaceTable::insertOne";
    if (!info || !fieldFits(info->name)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    // A negative id stands for no admin account. The right is then skipped, but the place itself
    // and its links are still written.
    int adminId = -1;
    UserTable::getUserID(db, kAdmin, &adminId);
    if (adminId >= 0) {
        // Deleting the pair first keeps a single row for admin when a place is written again.
        // Rights of other users to this place are not touched by these two statements.
        if (SqlStatement::run(db, "delete from `dp_user_place` where `user_id` = ?1 and `place_id` = ?2 ",
                              DB_SITE(kOp), adminId, info->id)
                != SQLITE_OK
            || SqlStatement::run(db, "INSERT INTO  `dp_user_place` ( `user_id` ,`place_id`) VALUES ( ?1 , ?2 )",
                                 DB_SITE(kOp), adminId, info->id)
                   != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    // Read once and bound as ?4 for both gen_time and update_time, so the two are equal. Writing
    // an existing place again therefore restarts its gen_time too.
    const int now = getCurrentSecs();
    // The old row has to go before the insert, because the record replaces a place of the same id.
    // Both run in the open transaction, so a failed insert brings the old row back.
    if (SqlStatement::run(db, "delete from `dp_place` where `id` = ?1 ", DB_SITE(kOp), info->id) != SQLITE_OK
        || SqlStatement::run(db,
                             "insert into  `dp_place` (`id`,`name`, `sort`,`gen_time`, `update_time`) values ( ?1,?2,"
                             "?3, ?4, ?4)",
                             DB_SITE(kOp), info->id, info->name, info->sort, now)
               != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    // Every group and every source, except the pairs a place of this id
    // already shows (a place that is written again is not linked twice).
    if (SqlStatement::run(db,
                          "INSERT INTO `dp_place_sourcegroup` (`place_id`, `group_id`) \t\tSELECT ?1, d.id as "
                          "group_id \t\tFROM `dp_sourcegroup` d WHERE NOT EXISTS (SELECT 1 FROM "
                          "`dp_place_sourcegroup` p WHERE p.`place_id` = ?1 AND p.`group_id` = d.id)",
                          DB_SITE(kOp), info->id)
            != SQLITE_OK
        || SqlStatement::run(db,
                             "INSERT INTO `dp_place_source` (`place_id`, `source_id`) \t\tSELECT ?1, d.id as "
                             "source_id \t\tFROM `dp_source` d WHERE NOT EXISTS (SELECT 1 FROM `dp_place_source` p "
                             "WHERE p.`place_id` = ?1 AND p.`source_id` = d.id)",
                             DB_SITE(kOp), info->id)
               != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int PlaceTable::updatePlaceName(int id, const char *name)
{
    static const char *const kOp = "SQLiteDB::PlaceTable::updatePlaceName";
    // The limit counts bytes, not characters, and leaves room for the terminating zero: with a
    // field of 256 bytes, a name of 255 passes and one of 256 is refused. Text outside ASCII
    // reaches the limit with fewer characters.
    if (!name || std::strlen(name) >= sizeof(PlaceInfo::name)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return runWrite(kUpdateFailed, "update `dp_place` set `name` = ?1 where `id` = ?2 ", DB_SITE(kOp), name, id);
}

int PlaceTable::deleteOne(int id)
{
    static const char *const kOp = "SQLiteDB::PlaceTable::deleteOne";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Rights and links go before the place they refer to. Each statement takes the place id as its
    // sole parameter ?1, which lets one loop run them all; a step added here must keep to that.
    static const char *const kSteps[] = {
        "delete  from `dp_user_place` where `place_id` = ?1",
        "delete  from `dp_place_source` where `place_id` = ?1",
        "delete  from `dp_place_sourcegroup` where `place_id` = ?1",
        "delete  from `dp_place` where `id` = ?1",
    };
    for (const char *sql : kSteps) {
        if (SqlStatement::run(tx.db(), sql, DB_SITE(kOp), id) != SQLITE_OK)
            return tx.rollback(kDeleteFailed);
    }
    return tx.commit(kOk);
}

int PlaceTable::grantAllToPlaces()
{
    static const char *const kOp = "SQLiteDB::PlaceTable::grantAllToPlaces";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement::run(tx.db(),
                      "INSERT INTO `dp_place_sourcegroup` (`place_id`, `group_id`) \t\tSELECT e.id as place_id, "
                      "d.id as group_id \t\tFROM `dp_place` e \t\tJOIN `dp_sourcegroup` d",
                      DB_SITE(kOp));
    // A JOIN without a condition pairs each place with each source: 3 places and 4 sources give 12
    // rows to insert. The group statement above works the same way.
    const int rc = SqlStatement::run(tx.db(),
                                     "INSERT INTO `dp_place_source` (`place_id`, `source_id`) \t\tSELECT e.id as "
                                     "place_id, d.id as source_id \t\tFROM `dp_place` e \t\tJOIN `dp_source` d",
                                     DB_SITE(kOp));
    return tx.commit(rc);
}

} // namespace SQLiteDB
