/*
 * Checks an operator's login and afterwards brings the local database in line with the management
 * node's. login() goes from the field checks over the user record to one of three proofs (a first
 * admin password, the remembered token or the typed password) and records the login only once that
 * proof held. The helpers that rewrite a password record also update `stored`, so the later steps
 * use the form now in the table. A fetch begun by startNodeFetch() is completed by
 * finishNodeFetch() with its result code.
 */
#include "client/logincontroller.h"

#include <cstring>

#include <QCoreApplication>
#include <QDebug>
#include <QList>
#include <QNetworkInterface>

#include "app/globaldata.h"
#include "app/iphelpers.h"
#include "app/notifier.h"
#include "app/passwordhash.h"
#include "db/uidata.h"
#include "client/log.h"
#include "client/rememberedlogin.h"
#include "db/dbresult.h"
#include "db/sysconfigtable.h"
#include "db/usertable.h"
#include "sync/syncfilework.h"
#include "sync/synctcpjsondataprocmanager.h"

namespace {

const char kRememberSection[] = "remember_account";
const char kAdmin[] = "admin";

// The literals are marked with QT_TRANSLATE_NOOP where they are used, because the translation
// tools cannot collect them from a variable. Both places must name the same context, or the text
// stays untranslated.
QString text(const char *source)
{
    return QCoreApplication::translate("LoginDlg", source);
}

// One message for an unknown name and a wrong password, so the answer does not tell which accounts
// exist.
QString incorrect()
{
    return text(QT_TRANSLATE_NOOP("LoginDlg", "账户或密码不正确!"));
}

} // namespace

QString LoginController::fieldProblem(const QString &name, const QString &password, bool rememberedLogin)
{
    if (name.isEmpty())
        return text(QT_TRANSLATE_NOOP("LoginDlg", "用户名不能为空!"));
    // Accounts never begin or end with a blank; the name is not trimmed
    // silently, the operator is told.
    if (name != name.trimmed())
        return text(QT_TRANSLATE_NOOP("LoginDlg", "用户名前后不能有空格!"));
    if (password.isEmpty() && !rememberedLogin)
        return text(QT_TRANSLATE_NOOP("LoginDlg", "密码不能为空!"));
    if (password.size() > kMaxFieldLength)
        return text(QT_TRANSLATE_NOOP("LoginDlg", "密码过长: 最多16个字符!"));
    // Characters and bytes are limited separately: six Chinese characters pass the test above but
    // take 18 bytes in UTF-8 and are refused here, while five take 15 and pass.
    if (password.toUtf8().size() > PasswordHash::kMaxPasswordBytes)
        return text(QT_TRANSLATE_NOOP("LoginDlg", "密码过长: 最多16个字节 (中文字符每个3个字节)!"));
    return QString();
}

LoginController::Outcome LoginController::login(const QString &name, const QString &password, bool remember)
{
    Outcome outcome;
    // An untouched password field of the remembered account logs in by the
    // token kept beside the program.
    QString rememberedName;
    // Decided before the field checks, since it is what permits an empty password. A typed
    // password is checked as such even for the remembered name.
    const bool byToken = password.isEmpty() && RememberedLogin::name(&rememberedName) && rememberedName == name;
    outcome.message = fieldProblem(name, password, byToken);
    if (!outcome.message.isEmpty())
        return outcome;
    // From here on, a return that sets no message of its own reports this one.
    outcome.message = incorrect();
    if (name.size() > kMaxFieldLength)
        return outcome;
    logNetworkAddresses();

    const QByteArray user = name.toUtf8();
    SQLiteDB::UserTable users;
    SQLiteDB::UserInfo info;
    std::memset(&info, 0, sizeof info);
    if (users.findByName(user.constData(), &info) != SQLiteDB::kOk) {
        // An unknown name costs the time of a password check too, so that a quick answer does not
        // give it away. With a token no password was typed.
        if (!byToken)
            PasswordHash::spendCheckTime(password);
        return outcome;
    }
    QByteArray stored(info.pwd);
    if (user == kAdmin && stored.isEmpty() && !byToken) {
        if (!setFirstAdminPassword(password, &stored, &outcome))
            return outcome;
    } else if (byToken) {
        // The token is tested against the password form now in the record; one that no longer fits
        // is dropped, and the next login needs the password.
        if (!RememberedLogin::matches(name, stored)) {
            RememberedLogin::forget();
            outcome.message = text(QT_TRANSLATE_NOOP("LoginDlg", "记住的密码已失效，请输入密码!"));
            return outcome;
        }
    } else {
        const PasswordHash::Match match = PasswordHash::verify(password, stored);
        if (match == PasswordHash::Match::No) {
            // The name may be shown; the password never is.
            qInfo("login: wrong password for %s", user.constData());
            return outcome;
        }
        // A failed renewal does not refuse the login: `stored` then still holds the older form,
        // which is also what the table holds.
        if (match == PasswordHash::Match::YesRenew && !renewStoredPassword(user, password, &stored))
            qWarning("login: the password of %s stays in its older stored form", user.constData());
    }
    // Counts the login; the record is the one just checked.
    if (users.loginUser(user.constData(), stored.constData()) != SQLiteDB::kOk) {
        qWarning("login: the account was checked but the login cannot be recorded");
        return outcome;
    }
    UIData::getInstance()->m_currentUserId = info.id;
    int adminId = -1;
    users.getUserID(kAdmin, &adminId);

    // Rows an older program kept in the database (a password in the cipher
    // form) go: the database travels to peers.
    SQLiteDB::SysConfigTable().deleteData(kRememberSection);
    // Dropped whatever `remember` says, so neither an unticked box nor a failed save leaves an
    // earlier token behind. The new one is made from `stored`, after a possible renewal.
    RememberedLogin::forget();
    if (remember && !RememberedLogin::save(name, stored))
        qWarning("login: the account could not be remembered");

    // The entry is filed under admin's id; the name in its text tells who logged in.
    Log::getInstance()->add(adminId, OpLogNotice, (name + QStringLiteral(" 用户登录了系统.")).toStdString());
    outcome.ok = true;
    outcome.message.clear();
    outcome.userId = info.id;
    return outcome;
}

bool LoginController::renewStoredPassword(const QByteArray &user, const QString &password, QByteArray *stored)
{
    QString renewed;
    if (!PasswordHash::make(password, &renewed))
        return false;
    // The caller's copy changes only after the table took the new form, so the two cannot drift
    // apart when the write fails.
    const QByteArray form = renewed.toLatin1();
    if (SQLiteDB::UserTable().modifyOne(user.constData(), form.constData()) != SQLiteDB::kOk)
        return false;
    *stored = form;
    return true;
}

bool LoginController::setFirstAdminPassword(const QString &password, QByteArray *stored, Outcome *outcome)
{
    GlobalData *g = GlobalData::getInstance();
    const int answer = g->showMessageBox(
        text(QT_TRANSLATE_NOOP("LoginDlg", "提示")), text(QT_TRANSLATE_NOOP("LoginDlg", "admin尚未设置密码，是否将输入的密码设为admin密码?")), Notifier::Yes | Notifier::No,
        Notifier::Yes);
    if (answer != Notifier::Yes) {
        // An empty message makes the dialog show nothing: the operator has just declined and needs
        // no error.
        outcome->message.clear();
        return false;
    }
    // Typed twice: a slip of the finger would otherwise lock the administrator out.
    QString again;
    if (!g->notifier()->getPassword(nullptr, text(QT_TRANSLATE_NOOP("LoginDlg", "提示")),
                                    text(QT_TRANSLATE_NOOP("LoginDlg", "请再次输入admin密码:")), &again)) {
        outcome->message.clear();
        return false;
    }
    if (!PasswordHash::equalTexts(again.toUtf8(), password.toUtf8())) {
        outcome->message = text(QT_TRANSLATE_NOOP("LoginDlg", "两次输入的密码不一致，admin密码未设置!"));
        return false;
    }
    QString form;
    if (!PasswordHash::make(password, &form))
        return false;
    const QByteArray record = form.toLatin1();
    if (SQLiteDB::UserTable().modifyOne(kAdmin, record.constData()) != SQLiteDB::kOk)
        return false;
    *stored = record;
    return true;
}

bool LoginController::rememberedAccount(QString *name)
{
    return RememberedLogin::name(name);
}

QStringList LoginController::managerNodes()
{
    const QString ip = UIData::getInstance()->m_managerIp;
    return isValidIp(ip) ? QStringList{ip} : QStringList();
}

void LoginController::setPeers(const QStringList &nodes)
{
    SyncTcpJsonDataProcManager *manager = SyncTcpJsonDataProcManager::getInstance();
    // Leftover hosts go first, then the absent ones are added, so a node in both lists keeps its
    // entry: from A and B to B and C, A is removed, B is untouched and C is added. An empty list
    // removes them all.
    manager->removeHostsExcept(nodes);
    for (const QString &ip : nodes) {
        if (!manager->hasHost(ip))
            manager->addHost(ip);
    }
}

void LoginController::connectManagerNodes()
{
    const QStringList nodes = managerNodes();
    setPeers(nodes);
    if (!nodes.isEmpty())
        SyncTcpJsonDataProcManager::getInstance()->startWork(0);
}

bool LoginController::startNodeFetch(quint64 *exchange)
{
    // Zero means that no fetch is running, so the caller's number is valid even when this returns
    // false.
    if (exchange)
        *exchange = 0;
    const QStringList nodes = managerNodes();
    setPeers(nodes);
    if (nodes.isEmpty())
        return false;
    SyncTcpJsonDataProcManager::getInstance()->startWork(3, exchange);
    return true;
}

void LoginController::finishNodeFetch(int code)
{
    UIData *ui = UIData::getInstance();
    // Reloaded before the schema step, which may mark the data as changed and write a new version.
    if (code == SyncFileWork::kDone)
        ui->reloadData();
    if (UIData::upgradeDbSchema() == 1) {
        ui->setDataChanged();
        ui->updateDbVersion();
        // A node whose database is not newer answered properly, so it counts like a finished
        // fetch.
        if (code == SyncFileWork::kDone || code == SyncFileWork::kNotNewer)
            SyncTcpJsonDataProcManager::getInstance()->startWork(1);
        else
            qWarning("login: the upgraded database is not sent, the fetch from the node failed (%d)", code);
    }
    // Reached with every code: a failed or cancelled fetch still ends with the channels opened.
    connectManagerNodes();
}

void LoginController::logNetworkAddresses()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries)
            qInfo("LoginDlg::getAllNetworkDevice %s\n", entry.ip().toString().toUtf8().constData());
    }
}
