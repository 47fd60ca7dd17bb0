/*
 * Stores the accounts in dp_user and handles their login, lookup, renaming and removal. The
 * methods check their arguments first, then work in a DbTransaction or on a handle from the
 * caller, and answer with result codes. Account names are kept distinct by nameTaken, which
 * insertOne and the modifyOne taking a record call in the same transaction as their write. Ids are
 * assigned from the highest one present, so deleteOne must also clear the link tables that refer
 * to the account.
 */
#include "db/usertable.h"

#include <cstring>

#include <sqlite3.h>

#include "app/timehelpers.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

constexpr int kNoAccountId = -1;

// Used for a whole record. The modifyOne taking a record tests the token as well, although it does
// not write it.
bool validRecord(const UserInfo &info)
{
    return fieldFits(info.name) && fieldFits(info.pwd) && fieldFits(info.token);
}

// The strict comparison leaves room for the terminating zero: a field of 32 holds at most 31
// bytes. strlen counts bytes, so a UTF-8 character may use up several. Null does not fit.
bool fitsField(const char *text, std::size_t width)
{
    return text && std::strlen(text) < width;
}

// Has two outcomes: the return value says whether another account holds the name, and failed says
// whether the query broke. A false return therefore means "free" only when failed is false too,
// and both callers test it before writing.
bool nameTaken(sqlite3 *db, const char *name, int exceptId, const char *op, bool *failed)
{
    // Leaving out exceptId lets an account be saved under the name it already has.
    SqlStatement st(db, "select `id` from `dp_user` where `name` = ?1 and `id` is not ?2 limit 1", DB_SITE(op));
    *failed = !st.isValid();
    if (*failed)
        return false;
    st.bindAll(name, exceptId);
    const bool found = st.next();
    *failed = st.lastResult() != SQLITE_OK;
    return found;
}

} // namespace

// The id in info is ignored; the INSERT takes one more than the highest id, so with 0, 1 and 5
// present the new account gets 6. If 5 is deleted first, the new account gets 2, which shows that
// ids can be used again.
int UserTable::insertOne(const UserInfo *info)
{
    static const char *const kOp = "SQLiteDB::UserTable::insertOne";
    if (!info || !validRecord(*info)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    bool failed = false;
    // No account has id -1, so every account counts (the administrator's
    // is 0).
    if (nameTaken(tx.db(), info->name, kNoAccountId, kOp, &failed)) {
        DB_ERROR(kOp, "cannot insert , user (%s)\texit !\n", info->name);
        return tx.rollback(kRowMissing);
    }
    if (failed)
        return tx.rollback(kWriteFailed);
    // coalesce: the first account of an empty table gets id 1.
    if (SqlStatement::run(tx.db(),
                          "INSERT INTO `dp_user`             (`id`,`name`,`pwd`,`gen_time`,`login_time`,"
                          "`last_login_time`,`login_cnt`,`token`) \t\t\tVALUES(1 + (select coalesce(max(`id`), 0) "
                          "from `dp_user`),?1,?2,?3,NULL,NULL,0,?4)",
                          DB_SITE(kOp), info->name, info->pwd, getCurrentTimeString(), info->token)
        != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

// Checks the pair and then records the login. With login_time 10:00 and login_cnt 4, a login at
// 11:00 leaves last_login_time 10:00, login_time 11:00 and login_cnt 5. At the first login
// last_login_time stays NULL.
int UserTable::loginUser(const char *name, const char *pwd)
{
    static const char *const kOp = "SQLiteDB::UserTable::loginUser";
    if (!name || !pwd) {
        DB_ERROR(kOp, "name or pwd  is NULL !\n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen()) {
        DB_ERROR(kOp, "open db fail !\n");
        return kNoDatabase;
    }
    {
        // The separate SELECT is needed because an UPDATE that matches no row still succeeds in
        // SQLite, so it could not reveal a wrong name or password.
        SqlStatement test(tx.db(), "select 1 from `dp_user` where `name` = ?1 and `pwd`= ?2 limit 1", DB_SITE(kOp));
        bool found = false;
        if (test.isValid()) {
            test.bindAll(name, pwd);
            found = test.next();
        }
        // An unknown name, a wrong password and a statement that could not be prepared all end
        // here with kNotFound.
        if (!found) {
            // The name may be shown; the password never is.
            DB_ERROR(kOp, "cannot login , user name or pwassword error!,result:%d %s\n", kNotFound, name);
            return tx.rollback(kNotFound);
        }
    }
    // The right side of SET reads the row as it was: the previous login time
    // moves on before the new one is written.
    if (SqlStatement::run(tx.db(),
                          "update `dp_user` set `last_login_time` = `login_time`, `login_time` = ?3, `login_cnt` = 1 + "
                          "coalesce(`login_cnt`, 0) \t\twhere `name` = ?1 and `pwd`= ?2 ",
                          DB_SITE(kOp), name, pwd, getCurrentTimeString())
        != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int UserTable::findOne(const char *name, const char *pwd, UserInfo *info)
{
    static const char *const kOp = "SQLiteDB::UserTable::findOne";
    if (!name || !pwd || !info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "select `id`,`name`,`pwd`,`token` from `dp_user` where `name` = ?1 and `pwd` = ?2 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(name, pwd);
    if (!st.next())
        return kNotFound;
    // Done only once a row is there, so on the earlier returns info keeps what the caller had in
    // it. UserInfo must remain plain data for this.
    std::memset(info, 0, sizeof *info);
    info->id = st.columnInt(0);
    st.copyColumn(1, info->name);
    st.copyColumn(2, info->pwd);
    st.copyColumn(3, info->token);
    return kOk;
}

// Looks up by name alone and tests no password; findOne is the call that needs both to match.
int UserTable::findByName(const char *name, UserInfo *info)
{
    static const char *const kOp = "SQLiteDB::UserTable::findByName";
    if (!name || !info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen()) {
        DB_ERROR(kOp, "open db fail !\n");
        return kNoDatabase;
    }
    SqlStatement st(tx.db(), "select `id`,`name`,`pwd`,`token` from `dp_user` where `name` = ?1 limit 1",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, name);
    if (!st.next())
        return kNotFound;
    std::memset(info, 0, sizeof *info);
    info->id = st.columnInt(0);
    st.copyColumn(1, info->name);
    st.copyColumn(2, info->pwd);
    st.copyColumn(3, info->token);
    return kOk;
}

// Appends to list without clearing it, and an empty table still gives kOk. The query has no ORDER
// BY, so callers must not rely on an order. The token is not selected and stays zeroed in each
// entry.
int UserTable::getList(QList<UserInfo> &list)
{
    static const char *const kOp = "SQLiteDB::UserTable::getList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "select `id`,`name`,`pwd` from `dp_user`", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    while (st.next()) {
        UserInfo info;
        std::memset(&info, 0, sizeof info);
        info.id = st.columnInt(0);
        st.copyColumn(1, info.name);
        st.copyColumn(2, info.pwd);
        list.append(info);
    }
    return kOk;
}

int UserTable::getOne(int id, UserInfo *info)
{
    static const char *const kOp = "SQLiteDB::UserTable::getOne";
    if (!info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "select `id`,`name` from `dp_user` where id = ?1 limit 1", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, id);
    if (!st.next())
        return kNotFound;
    // Only id and name are written; the other fields of info are neither filled nor cleared.
    info->id = st.columnInt(0);
    st.copyColumn(1, info->name);
    return kOk;
}

// Sets id to -1 before opening the database, so that it never keeps an old value after a failure
// past the argument check. 0 would not do as the mark, being a real account id.
int UserTable::getUserID(const char *name, int *id)
{
    static const char *const kOp = "SQLiteDB::UserTable::getUserID";
    if (!name || !id) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    *id = -1;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    return tx.commit(getUserID(tx.db(), name, id));
}

// For callers already inside a transaction. deleteOne relies on id being -1 whenever no account
// was found.
int UserTable::getUserID(sqlite3 *db, const char *name, int *id)
{
    static const char *const kOp = "SQLiteDB::UserTable::getUserID";
    if (!name || !id)
        return kInvalidParam;
    *id = -1;
    if (!db)
        return kNoDatabase;
    SqlStatement st(db, "select `id` from `dp_user` where `name` = ?1 limit 1", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, name);
    if (!st.next())
        return kNotFound;
    *id = st.columnInt(0);
    return kOk;
}

// Returns kRowMissing when the account is there and kRenameFailed when it is not or the query
// cannot be prepared. kOk is never returned, so callers must compare with these codes.
int UserTable::userIsExsit(sqlite3 *db, int id)
{
    static const char *const kOp = "SQLiteDB::UserTable::userIsExsit";
    if (!db)
        return kNoDatabase;
    SqlStatement st(db, "select `id` from `dp_user` where `id` = ?1 ", DB_SITE(kOp));
    if (!st.isValid())
        return kRenameFailed;
    st.bind(1, id);
    return st.next() ? kRowMissing : kRenameFailed;
}

int UserTable::modifyOne(int id, const UserInfo *info)
{
    static const char *const kOp = "SQLiteDB::UserTable::modifyOne";
    if (!info || !validRecord(*info)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    bool failed = false;
    // Passing the account's own id lets a change of password alone go through with the name
    // unchanged.
    if (nameTaken(tx.db(), info->name, id, kOp, &failed)) {
        DB_ERROR(kOp, "cannot rename user (%d) to (%s): the name is taken\n", id, info->name);
        return tx.rollback(kRowMissing);
    }
    if (failed)
        return tx.rollback(kWriteFailed);
    // The token in info is not stored. An id without an account changes no row, which SQLite does
    // not treat as an error.
    if (SqlStatement::run(tx.db(), "UPDATE `dp_user` SET `name` = ?1, `pwd` =?2  WHERE `id` = ?3 ", DB_SITE(kOp),
                          info->name, info->pwd, id)
        != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int UserTable::modifyOne(const char *name, const char *pwd)
{
    static const char *const kOp = "SQLiteDB::UserTable::modifyOne";
    // The password is measured against the UserInfo field that the lookups later copy it into. The
    // name only selects the row, so it is just tested for null.
    if (!name || !fitsField(pwd, sizeof(UserInfo::pwd))) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    // The values follow the parameter numbers, so the new password comes before the name.
    return runWrite(kWriteFailed, "UPDATE `dp_user`  SET `pwd` =?1\tWHERE `name` = ?2 ", DB_SITE(kOp), pwd, name);
}

int UserTable::deleteOne(const char *name)
{
    static const char *const kOp = "SQLiteDB::UserTable::deleteOne";
    if (!name) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    int id = -1;
    // Must run before the DELETE, since afterwards the name no longer leads to the id. The return
    // code is not needed: id stays -1 when nothing was found.
    getUserID(tx.db(), name, &id);
    if (SqlStatement::run(tx.db(), "delete  from `dp_user` where `name` = ?1", DB_SITE(kOp), name) != SQLITE_OK)
        return tx.rollback(kDeleteFailed);
    // Includes 0, which is a valid account id. For an unknown name the DELETE above matched
    // nothing and there are no links to clear.
    if (id >= 0) {
        // A further table with a user_id column belongs in this list; otherwise its rows would
        // pass to a later account that gets the same id. A failure in one of them rolls back the
        // account's deletion too.
        static const char *const kLinks[] = {
            "delete  from `dp_user_place` where `user_id` = ?1",
            "delete  from `dp_user_wall` where `user_id` = ?1",
            "delete  from `dp_user_matrix` where `user_id` = ?1",
            "delete  from `dp_user_source` where `user_id` = ?1",
            "delete  from `dp_user_sourcegroup` where `user_id` = ?1",
        };
        for (const char *sql : kLinks) {
            if (SqlStatement::run(tx.db(), sql, DB_SITE(kOp), id) != SQLITE_OK)
                return tx.rollback(kDeleteFailed);
        }
    }
    return tx.commit(kOk);
}

} // namespace SQLiteDB
