#pragma once

#include <QList>

struct sqlite3;

namespace SQLiteDB {

// One operator account. pwd holds the password in its stored form (a salted
// hash, or the older cipher form until the next login rewrites it); the
// callers check what the operator typed against it, this table only stores
// it. Text fields are zero-terminated.
struct UserInfo
{
    int id;
    char name[16];
    char pwd[172];
    char token[40];
};

// "dp_user": the operator accounts, and with deleteOne every right they hold.
// No password, stored form or not, is ever printed.
class UserTable
{
public:
    // Adds an account with the id after the highest one (1 in an empty
    // table), login count 0 and no login times. 0; 2 the name is taken; 4
    // insert failed; 1; 7 null record or a text without its terminating zero.
    int insertOne(const UserInfo *info);
    // Checks name and password and counts the login (the previous login time
    // moves to last_login_time). 0 logged in; 8 no such account, wrong
    // password or the check failed (nothing changes); 4 the login could not be
    // recorded; 1; 7 null name or password.
    int loginUser(const char *name, const char *pwd);
    // Fills id, name, pwd and token of the account with that name and
    // password. 0; 8 no match or prepare failure; 1; 7.
    int findOne(const char *name, const char *pwd, UserInfo *info);
    // Fills id, name, pwd and token of the account with that name. 0; 8 no
    // such account or prepare failure; 1; 7.
    int findByName(const char *name, UserInfo *info);
    // Appends every account (id, name, pwd; token empty). 0 whenever the
    // statement ran; 8 prepare failure; 1.
    int getList(QList<UserInfo> &list);
    // Fills id and name only, without clearing the record. 0; 8 not found or
    // prepare failure; 1; 7 null record.
    int getOne(int id, UserInfo *info);
    // The id of the account with that name, -1 when none. 0; 8 not found or
    // prepare failure; 1; 7.
    int getUserID(const char *name, int *id);
    // Renames the account and sets its password. 0 (also when no account has
    // the id); 2 another account has the name (nothing changes); 4 failed; 1;
    // 7.
    int modifyOne(int id, const UserInfo *info);
    // Sets the password of the account with that name. 0 (also when there is
    // none); 4 failed; 1; 7 null argument or a text that does not fit.
    int modifyOne(const char *name, const char *pwd);
    // Deletes the account and every right it holds. 0 (also when there is no
    // such account); 5 failed (nothing deleted); 1; 7 null name.
    int deleteOne(const char *name);

    // On an open handle, inside the caller's transaction.
    // 0 found; 8 not found or prepare failure; 1 null handle; 7 null name.
    static int getUserID(sqlite3 *db, const char *name, int *id);
    // 2 when an account has the id; 3 when none or the query fails; 1 for a
    // null handle.
    static int userIsExsit(sqlite3 *db, int id);
};

} // namespace SQLiteDB
