/*
 * Checks changes to user accounts, writes them through the user table and then brings the caller's
 * list in line with the database. Each operation stops at the first failed check and returns its
 * message with `ok` still false; the list is changed only once the write has succeeded. Passwords
 * are measured as typed and hashed just before they are stored.
 */
#include "client/useraccounts.h"

#include <climits>
#include <cstring>

#include <QCoreApplication>

#include "app/passwordhash.h"
#include "app/utf8text.h"
#include "db/dbresult.h"

const char UserAccounts::kAdminName[] = "admin";

namespace {

const char kPage[] = "UserManagerWidget";
const char kDialog[] = "AddUserDlg";

// The class is no QObject and has no tr() of its own, so the context is passed in. The lookup runs
// at each call and so follows the language in use.
QString tr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// Compares the UTF-8 bytes, so "Bob" and "bob" are two names. `exceptId` leaves out the account
// being edited, which may keep its own name.
bool nameTaken(const QList<SQLiteDB::UserInfo> &users, const QString &name, int exceptId)
{
    const QByteArray utf8 = name.toUtf8();
    for (const SQLiteDB::UserInfo &user : users) {
        if (user.id != exceptId && utf8 == user.name)
            return true;
    }
    return false;
}

} // namespace

QString UserAccounts::nameProblem(const QString &name, const char *context)
{
    // Bytes count, not characters: five Chinese characters of 3 bytes make 15 and fit, a sixth
    // makes 18 and is refused.
    if (name.toUtf8().size() <= kMaxNameBytes)
        return QString();
    // The text is marked once per context because the translation tools collect literals and
    // cannot follow a context held in a variable. A context other than the dialog's gets the
    // page's literal.
    static const char *const page = QT_TRANSLATE_NOOP("UserManagerWidget", "用户名过长: 最多15个字节 (中文字符每个3个字节)!");
    static const char *const dialog = QT_TRANSLATE_NOOP("AddUserDlg", "用户名过长: 最多15个字节 (中文字符每个3个字节)!");
    return tr(context, qstrcmp(context, kDialog) == 0 ? dialog : page);
}

QString UserAccounts::passwordProblem(const QString &password, const char *context)
{
    // An empty password passes here: add() has refused it before, and modify() takes it as "keep
    // the old one".
    if (password.toUtf8().size() <= kMaxPasswordBytes)
        return QString();
    static const char *const page = QT_TRANSLATE_NOOP("UserManagerWidget", "密码过长: 最多16个字节 (中文字符每个3个字节)!");
    static const char *const dialog = QT_TRANSLATE_NOOP("AddUserDlg", "密码过长: 最多16个字节 (中文字符每个3个字节)!");
    return tr(context, qstrcmp(context, kDialog) == 0 ? dialog : page);
}

UserAccounts::Outcome UserAccounts::add(const QString &name, const QString &password,
                                        QList<SQLiteDB::UserInfo> *users)
{
    Outcome outcome;
    if (name.isEmpty() || password.isEmpty()) {
        outcome.message = tr(kDialog, QT_TRANSLATE_NOOP("AddUserDlg", "用户名和密码不能为空!"));
        return outcome;
    }
    // INT_MIN stands for "no exception", as no account is being edited. With a null `users` the
    // check is skipped and the result of the insert decides.
    if (users && nameTaken(*users, name, INT_MIN)) {
        outcome.message = tr(kDialog, QT_TRANSLATE_NOOP("AddUserDlg", "用户名已存在，无法创建!"));
        return outcome;
    }
    outcome.message = nameProblem(name, kDialog);
    if (outcome.message.isEmpty())
        outcome.message = passwordProblem(password, kDialog);
    if (!outcome.message.isEmpty())
        return outcome;
    QString stored;
    if (!PasswordHash::make(password, &stored)) {
        outcome.message = tr(kDialog, QT_TRANSLATE_NOOP("AddUserDlg", "操作失败"));
        return outcome;
    }
    SQLiteDB::UserInfo &info = outcome.info;
    std::memset(&info, 0, sizeof info);
    copyUtf8Field(info.name, name);
    copyUtf8Field(info.pwd, stored);
    SQLiteDB::UserTable table;
    const int rc = table.insertOne(&info);
    if (rc != SQLiteDB::kOk) {
        // The table can refuse a name that the list did not show, for instance when no list was
        // passed, so this result is reported as a taken name too.
        outcome.message = rc == SQLiteDB::kRowMissing
                              ? tr(kDialog, QT_TRANSLATE_NOOP("AddUserDlg", "用户名已存在，无法创建!"))
                              : tr(kDialog, QT_TRANSLATE_NOOP("AddUserDlg", "操作失败"));
        return outcome;
    }
    // The id is given during the insert, so it is read back by name before the record goes into
    // the list.
    int id = -1;
    table.getUserID(info.name, &id);
    info.id = id;
    if (users)
        users->append(info);
    outcome.ok = true;
    return outcome;
}

// The whole record is replaced, so the name has to be given even when only the password changes.
// The administrator passes the checks as long as its name stays "admin", which is how its password
// is changed.
UserAccounts::Outcome UserAccounts::modify(int id, const QString &name, const QString &password,
                                           QList<SQLiteDB::UserInfo> *users)
{
    Outcome outcome;
    // Points into `*users` and is needed until the stored password has been copied, so the list
    // must not change before the loop at the end.
    const SQLiteDB::UserInfo *current = nullptr;
    if (users) {
        for (const SQLiteDB::UserInfo &user : qAsConst(*users)) {
            if (user.id == id)
                current = &user;
        }
    }
    // A null `users` ends here as well, since `current` is then null; the code below can therefore
    // dereference the list without a test.
    if (id < 0 || !current) {
        outcome.message = tr(kPage, QT_TRANSLATE_NOOP("UserManagerWidget", "请先选中要修改的用户!"));
        return outcome;
    }
    if (name.isEmpty()) {
        outcome.message = tr(kPage, QT_TRANSLATE_NOOP("UserManagerWidget", "用户名不能为空!"));
        return outcome;
    }
    // The administrator keeps its name: walls, places and peers know it by it.
    if (isAdmin(QString::fromUtf8(current->name)) && !isAdmin(name)) {
        outcome.message = tr(kPage, QT_TRANSLATE_NOOP("UserManagerWidget", "admin用户无法被修改用户名!"));
        return outcome;
    }
    if (nameTaken(*users, name, id)) {
        outcome.message = tr(kPage, QT_TRANSLATE_NOOP("UserManagerWidget", "用户名已存在，无法修改!"));
        return outcome;
    }
    outcome.message = nameProblem(name, kPage);
    if (outcome.message.isEmpty())
        outcome.message = passwordProblem(password, kPage);
    if (!outcome.message.isEmpty())
        return outcome;
    SQLiteDB::UserInfo &info = outcome.info;
    std::memset(&info, 0, sizeof info);
    info.id = id;
    copyUtf8Field(info.name, name);
    // The plain password cannot be had back from its hash, so the stored bytes are copied as they
    // are. Hashing them again would leave the user with a password that no longer matches.
    if (password.isEmpty()) {
        std::memcpy(info.pwd, current->pwd, sizeof info.pwd);
    } else {
        QString stored;
        if (!PasswordHash::make(password, &stored)) {
            outcome.message = tr(kPage, QT_TRANSLATE_NOOP("UserManagerWidget", "操作失败"));
            return outcome;
        }
        copyUtf8Field(info.pwd, stored);
    }
    const int rc = SQLiteDB::UserTable().modifyOne(id, &info);
    if (rc != SQLiteDB::kOk) {
        outcome.message = rc == SQLiteDB::kRowMissing
                              ? tr(kPage, QT_TRANSLATE_NOOP("UserManagerWidget", "用户名已存在，无法修改!"))
                              : tr(kPage, QT_TRANSLATE_NOOP("UserManagerWidget", "操作失败"));
        return outcome;
    }
    for (SQLiteDB::UserInfo &user : *users) {
        if (user.id == id)
            user = info;
    }
    outcome.ok = true;
    return outcome;
}

// Works by name, not by id. The entry leaves the list only after the database has deleted the
// account, and as names are unique the search ends at the first match.
UserAccounts::Outcome UserAccounts::remove(const QString &name, QList<SQLiteDB::UserInfo> *users)
{
    Outcome outcome;
    if (isAdmin(name)) {
        outcome.message = tr(kPage, QT_TRANSLATE_NOOP("UserManagerWidget", "admin用户无法被删除!"));
        return outcome;
    }
    const QByteArray utf8 = name.toUtf8();
    if (SQLiteDB::UserTable().deleteOne(utf8.constData()) != SQLiteDB::kOk) {
        outcome.message = tr(kPage, QT_TRANSLATE_NOOP("UserManagerWidget", "操作失败"));
        return outcome;
    }
    if (users) {
        for (int i = 0; i < users->size(); ++i) {
            if (utf8 == users->at(i).name) {
                users->removeAt(i);
                break;
            }
        }
    }
    outcome.ok = true;
    return outcome;
}
