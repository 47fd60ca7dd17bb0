#pragma once

#include <QList>
#include <QString>

#include "db/usertable.h"

// The checks and writes behind the users page and its add dialog: a name
// fits its field (15 bytes of UTF-8 and the terminator), a password its 16
// bytes (stored as a salted hash), names stay unique, and the administrator
// "admin" is never renamed or deleted. Messages are those of the page
// ("UserManagerWidget") or the dialog ("AddUserDlg"); empty on success.
class UserAccounts
{
public:
    static constexpr int kMaxNameBytes = 15;
    static constexpr int kMaxPasswordBytes = 16;
    static const char kAdminName[];

    struct Outcome
    {
        bool ok = false;
        QString message;
        SQLiteDB::UserInfo info{};
    };

    // Stores a new account with the id after the highest; on success the
    // record (id as stored) is appended to `users`.
    static Outcome add(const QString &name, const QString &password, QList<SQLiteDB::UserInfo> *users);
    // Renames the account `id` and, unless `password` is empty, sets its
    // password; `users` follows.
    static Outcome modify(int id, const QString &name, const QString &password, QList<SQLiteDB::UserInfo> *users);
    // Deletes the account with every right it holds; `users` follows.
    static Outcome remove(const QString &name, QList<SQLiteDB::UserInfo> *users);

    // What is wrong with a name or a password as a field (empty: nothing);
    // in the context given.
    static QString nameProblem(const QString &name, const char *context);
    static QString passwordProblem(const QString &password, const char *context);
    static bool isAdmin(const QString &name) { return name == QLatin1String(kAdminName); }
};
