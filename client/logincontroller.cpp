#include "client/logincontroller.h"

#include <cstring>

#include <QCoreApplication>
#include <QDebug>
#include <QList>
#include <QNetworkInterface>

#include "app/globaldata.h"
#include "app/iphelpers.h"
#include "app/notifier.h"
#include "app/passwordcipher.h"
#include "app/uidata.h"
#include "client/log.h"
#include "db/dbresult.h"
#include "db/sysconfigtable.h"
#include "db/usertable.h"
#include "sync/syncfilework.h"
#include "sync/synctcpjsondataprocmanager.h"

namespace {

const char kRememberSection[] = "remember_account";
const char kAdmin[] = "admin";

QString text(const char *source)
{
    return QCoreApplication::translate("LoginDlg", source);
}

QString incorrect()
{
    return text(QT_TRANSLATE_NOOP("LoginDlg", "账户或密码不正确!"));
}

bool storedPasswordOf(const QByteArray &name, QByteArray *stored)
{
    QList<SQLiteDB::UserInfo> users;
    if (SQLiteDB::UserTable().getList(users) != SQLiteDB::kOk)
        return false;
    for (const SQLiteDB::UserInfo &user : qAsConst(users)) {
        if (name == user.name) {
            *stored = QByteArray(user.pwd);
            return true;
        }
    }
    return false;
}

SQLiteDB::SysConfigInfo rememberRow(const char *key, const QByteArray &value)
{
    SQLiteDB::SysConfigInfo row;
    std::memset(&row, 0, sizeof row);
    std::strncpy(row.name, kRememberSection, sizeof row.name - 1);
    std::strncpy(row.key, key, sizeof row.key - 1);
    std::strncpy(row.value, value.constData(), sizeof row.value - 1);
    return row;
}

} // namespace

LoginController::Outcome LoginController::login(const QString &name, const QString &password, bool remember)
{
    Outcome outcome;
    if (name.isEmpty()) {
        outcome.message = text(QT_TRANSLATE_NOOP("LoginDlg", "用户名不能为空!"));
        return outcome;
    }
    if (password.isEmpty()) {
        outcome.message = text(QT_TRANSLATE_NOOP("LoginDlg", "密码不能为空!"));
        return outcome;
    }
    outcome.message = incorrect();
    if (name.size() > kMaxFieldLength || password.size() > kMaxFieldLength)
        return outcome;
    QString storedText;
    // More than 16 bytes of UTF-8 do not fit the password block.
    if (!encryptPasswordToStored(password, &storedText))
        return outcome;
    logNetworkAddresses();

    const QByteArray user = name.toUtf8();
    const QByteArray stored = storedText.toLatin1();
    if (user == kAdmin) {
        QByteArray adminStored;
        if (storedPasswordOf(user, &adminStored) && adminStored.isEmpty() && !setFirstAdminPassword(storedText, &outcome))
            return outcome;
    }
    SQLiteDB::UserTable users;
    if (users.loginUser(user.constData(), stored.constData()) != SQLiteDB::kOk) {
        // The older stored form lacks the trailing blank; it is renewed.
        const QByteArray older = stored.left(stored.size() - 1);
        if (users.loginUser(user.constData(), older.constData()) != SQLiteDB::kOk)
            return outcome;
        users.modifyOne(user.constData(), stored.constData());
    }
    SQLiteDB::UserInfo info;
    std::memset(&info, 0, sizeof info);
    if (users.findOne(user.constData(), stored.constData(), &info) != SQLiteDB::kOk) {
        qWarning("login: the account was checked but cannot be read back");
        return outcome;
    }
    UIData::getInstance()->m_currentUserId = info.id;
    int adminId = -1;
    users.getUserID(kAdmin, &adminId);

    SQLiteDB::SysConfigTable settings;
    settings.deleteData(kRememberSection);
    if (remember)
        settings.inserDataList({rememberRow("account", user), rememberRow("password", stored)});

    Log::getInstance()->add(adminId, OpLogNotice, (name + QStringLiteral(" 用户登录了系统.")).toStdString());
    outcome.ok = true;
    outcome.message.clear();
    outcome.userId = info.id;
    return outcome;
}

bool LoginController::setFirstAdminPassword(const QString &stored, Outcome *outcome)
{
    const int answer = GlobalData::getInstance()->showMessageBox(
        text(QT_TRANSLATE_NOOP("LoginDlg", "提示")), text(QT_TRANSLATE_NOOP("LoginDlg", "admin尚未设置密码，是否将输入的密码设为admin密码?")), Notifier::Yes | Notifier::No,
        Notifier::Yes);
    if (answer != Notifier::Yes) {
        outcome->message.clear();
        return false;
    }
    const QByteArray form = stored.toLatin1();
    if (SQLiteDB::UserTable().modifyOne(kAdmin, form.constData()) != SQLiteDB::kOk)
        return false;
    return true;
}

bool LoginController::rememberedAccount(QString *name, QString *password)
{
    SQLiteDB::SysConfigTable settings;
    SQLiteDB::SysConfigInfo account;
    SQLiteDB::SysConfigInfo secret;
    std::memset(&account, 0, sizeof account);
    std::memset(&secret, 0, sizeof secret);
    if (settings.getOne(kRememberSection, "account", &account) != SQLiteDB::kOk
        || settings.getOne(kRememberSection, "password", &secret) != SQLiteDB::kOk)
        return false;
    QString clear;
    // Only the cipher form is ever stored; anything else is not a password.
    if (!decryptPasswordFromStored(QString::fromLatin1(secret.value), &clear))
        return false;
    if (name)
        *name = QString::fromUtf8(account.value);
    if (password)
        *password = clear;
    return true;
}

QStringList LoginController::managerNodes()
{
    const QString ip = UIData::getInstance()->m_managerIp;
    return isValidIp(ip) ? QStringList{ip} : QStringList();
}

void LoginController::setPeers(const QStringList &nodes)
{
    SyncTcpJsonDataProcManager *manager = SyncTcpJsonDataProcManager::getInstance();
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
    if (code == SyncFileWork::kDone)
        ui->reloadData();
    if (UIData::upgradeDbSchema() == 1) {
        ui->setDataChanged();
        ui->updateDbVersion();
        if (code == SyncFileWork::kDone || code == SyncFileWork::kNotNewer)
            SyncTcpJsonDataProcManager::getInstance()->startWork(1);
        else
            qWarning("login: the upgraded database is not sent, the fetch from the node failed (%d)", code);
    }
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
