#include <QSignalSpy>
#include <QtTest>

#include "app/globaldata.h"
#include "app/passwordcipher.h"
#include "app/uidata.h"
#include "client/logincontroller.h"
#include "sync/syncfilework.h"
#include "sync/synctcpjsondataproc.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/outputcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {

QString stored(const QString &password)
{
    QString form;
    if (!encryptPasswordToStored(password, &form))
        return QString();
    return form;
}

bool addUser(TestDatabase &db, int id, const QString &name, const QString &pwdForm)
{
    return db.exec("INSERT INTO dp_user (id, name, pwd, gen_time, login_cnt, token) VALUES (?1, ?2, ?3, '', 0, '')",
                   {id, name, pwdForm});
}

QList<QStringList> logRows(TestDatabase &db)
{
    return db.rows("SELECT userid, type, action, client_ip FROM dp_op_log", TestDatabase::Db::Log);
}

QList<QStringList> rememberRows(TestDatabase &db)
{
    return db.rows("SELECT key, value FROM dp_sys_config WHERE name = 'remember_account' ORDER BY key");
}

} // namespace

class TestLoginController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TRIVANE_REQUIRE_NETNS();
        // Created before any test database, as the program does at start-up.
        UIData::getInstance();
    }

    void init()
    {
        UIData::getInstance()->m_currentUserId = -1;
        UIData::getInstance()->m_managerIp.clear();
        GlobalData::getInstance()->m_localCommIp = QStringLiteral("192.168.7.3");
    }

    void cleanup()
    {
        SyncTcpJsonDataProcManager::getInstance()->removeHostsExcept({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        const QString incorrect = QStringLiteral("账户或密码不正确!");
        QTest::newRow("no name") << QString() << QStringLiteral("secret1") << QStringLiteral("用户名不能为空!");
        QTest::newRow("no password") << QStringLiteral("op1") << QString() << QStringLiteral("密码不能为空!");
        QTest::newRow("wrong password") << QStringLiteral("op1") << QStringLiteral("secret2") << incorrect;
        QTest::newRow("no such user") << QStringLiteral("op9") << QStringLiteral("secret1") << incorrect;
        QTest::newRow("17-character name") << QString(17, 'o') << QStringLiteral("secret1") << incorrect;
        QTest::newRow("17-character password") << QStringLiteral("op1") << QString(17, 's') << incorrect;
        QTest::newRow("18 bytes of UTF-8 in 6 characters") << QStringLiteral("op1") << QStringLiteral("密码密码密码")
                                                          << incorrect;
        QTest::newRow("quote in the name") << QStringLiteral("x' OR '1'='1") << QStringLiteral("secret1") << incorrect;
        QTest::newRow("quote in the password") << QStringLiteral("op1") << QStringLiteral("x' OR '1'='1")
                                               << incorrect;
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestDatabase db;
        QVERIFY(addUser(db, 5, QStringLiteral("op1"), stored(QStringLiteral("secret1"))));
        QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('remember_account', 'account', 'op1')"));
        const LoginController::Outcome out = LoginController::login(name, password, true);
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        QCOMPARE(UIData::getInstance()->m_currentUserId, -1);
        QVERIFY(logRows(db).isEmpty());
        QCOMPARE(rememberRows(db), (QList<QStringList>{{"account", "op1"}}));
        QCOMPARE(db.value("SELECT login_cnt FROM dp_user WHERE id = 5"), QStringLiteral("0"));
    }

    // Without database files every access fails and says so on standard
    // output: 16 characters are checked against the database, 17 are not.
    void onlySixteenCharactersReachTheDatabase_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("checked");
        QTest::newRow("16") << 16 << true;
        QTest::newRow("17") << 17 << false;
    }

    void onlySixteenCharactersReachTheDatabase()
    {
        QFETCH(int, length);
        QFETCH(bool, checked);
        TestDatabase db(TestDatabase::Files::None);
        OutputCapture out;
        const LoginController::Outcome result = LoginController::login(QStringLiteral("op1"), QString(length, 'p'), false);
        const QByteArray printed = out.stop();
        QCOMPARE(result.message, QStringLiteral("账户或密码不正确!"));
        QCOMPARE(printed.contains("loginUser"), checked);
    }

    void aLoginIsRecorded()
    {
        TestDatabase db;
        const QString sixteen(16, 'k');
        QVERIFY(addUser(db, 5, QStringLiteral("操作员"), stored(sixteen)));
        const LoginController::Outcome out = LoginController::login(QStringLiteral("操作员"), sixteen, false);
        QVERIFY(out.ok);
        QVERIFY(out.message.isEmpty());
        QCOMPARE(out.userId, 5);
        QCOMPARE(UIData::getInstance()->m_currentUserId, 5);
        QCOMPARE(db.value("SELECT login_cnt FROM dp_user WHERE id = 5"), QStringLiteral("1"));
        // The entry carries admin's id, level 0 and the local address.
        QCOMPARE(logRows(db), (QList<QStringList>{{"0", "0", "操作员 用户登录了系统.", "192.168.7.3"}}));
    }

    void theOlderStoredFormIsRenewed()
    {
        TestDatabase db;
        const QString full = stored(QStringLiteral("secret1"));
        QCOMPARE(full.size(), 48);
        QVERIFY(addUser(db, 5, QStringLiteral("op1"), full.left(47)));
        QVERIFY(LoginController::login(QStringLiteral("op1"), QStringLiteral("secret1"), false).ok);
        QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 5"), full);
        QCOMPARE(UIData::getInstance()->m_currentUserId, 5);
    }

    void adminIsUserZero()
    {
        TestDatabase db;
        QVERIFY(db.exec("UPDATE dp_user SET pwd = ?1 WHERE name = 'admin'", {stored(QStringLiteral("root"))}));
        QVERIFY(LoginController::login(QStringLiteral("admin"), QStringLiteral("root"), false).ok);
        QCOMPARE(UIData::getInstance()->m_currentUserId, 0);
    }

    void theFirstAdminLoginSetsItsPassword_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ok");
        QTest::newRow("yes") << int(Notifier::Yes) << true;
        QTest::newRow("no") << int(Notifier::No) << false;
    }

    void theFirstAdminLoginSetsItsPassword()
    {
        QFETCH(int, answer);
        QFETCH(bool, ok);
        TestDatabase db;
        QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE name = 'admin'"), QString());
        RecordingNotifier notifier;
        notifier.install();
        notifier.answerNext(answer);
        const LoginController::Outcome out = LoginController::login(QStringLiteral("admin"), QStringLiteral("新的"), false);
        QCOMPARE(notifier.boxes.size(), 1);
        QCOMPARE(notifier.boxes.at(0).title, QStringLiteral("提示"));
        QCOMPARE(notifier.boxes.at(0).text, QStringLiteral("admin尚未设置密码，是否将输入的密码设为admin密码?"));
        QCOMPARE(notifier.boxes.at(0).buttons, int(Notifier::Yes | Notifier::No));
        QCOMPARE(out.ok, ok);
        QVERIFY(out.message.isEmpty());
        QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE name = 'admin'"),
                 ok ? stored(QStringLiteral("新的")) : QString());
        QCOMPARE(UIData::getInstance()->m_currentUserId, ok ? 0 : -1);
        // Once set, nothing is asked again.
        if (ok) {
            QVERIFY(LoginController::login(QStringLiteral("admin"), QStringLiteral("新的"), false).ok);
            QVERIFY(!LoginController::login(QStringLiteral("admin"), QStringLiteral("别的"), false).ok);
            QCOMPARE(notifier.boxes.size(), 1);
        }
    }

    void theRememberedAccount()
    {
        TestDatabase db;
        QVERIFY(addUser(db, 5, QStringLiteral("操作员"), stored(QStringLiteral("密码1"))));
        QVERIFY(LoginController::login(QStringLiteral("操作员"), QStringLiteral("密码1"), true).ok);
        // The name in UTF-8, the password in its cipher form only.
        QCOMPARE(rememberRows(db), (QList<QStringList>{{"account", "操作员"}, {"password", stored("密码1")}}));
        QString name;
        QString password;
        QVERIFY(LoginController::rememberedAccount(&name, &password));
        QCOMPARE(name, QStringLiteral("操作员"));
        QCOMPARE(password, QStringLiteral("密码1"));

        QVERIFY(LoginController::login(QStringLiteral("操作员"), QStringLiteral("密码1"), false).ok);
        QVERIFY(rememberRows(db).isEmpty());
        QVERIFY(!LoginController::rememberedAccount(&name, &password));

        // A password stored in clear by an older program is not taken.
        QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('remember_account', 'account', 'op1'),"
                        "('remember_account', 'password', 'secret1')"));
        QVERIFY(!LoginController::rememberedAccount(&name, &password));
    }

    void managerNodes_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("nodes");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("two addresses") << QStringLiteral("10.0.0.1,10.0.0.2") << QStringList();
        QTest::newRow("leading zero") << QStringLiteral("10.0.0.01") << QStringList();
        QTest::newRow("blank before") << QStringLiteral(" 10.0.0.1") << QStringList();
        QTest::newRow("one address") << QStringLiteral("10.0.0.1") << QStringList{QStringLiteral("10.0.0.1")};
    }

    void managerNodes()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, nodes);
        TestDatabase db;
        UIData::getInstance()->m_managerIp = setting;
        QCOMPARE(LoginController::managerNodes(), nodes);
        quint64 exchange = 7;
        QCOMPARE(LoginController::startNodeFetch(&exchange), !nodes.isEmpty());
        QCOMPARE(exchange != 0, !nodes.isEmpty());
        QCOMPARE(SyncTcpJsonDataProcManager::getInstance()->nodeCount(), nodes.size());
    }

    // The upgraded database goes to the node only when the fetch did not
    // fail: after a failure this one may be older than the node's.
    void theUpgradedDatabaseIsSentOnlyAfterAGoodFetch_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("sent");
        QTest::newRow("not newer") << SyncFileWork::kNotNewer << true;
        QTest::newRow("refused") << SyncFileWork::kRefused << false;
        QTest::newRow("no connection") << SyncFileWork::kFailedBeforeTransfer << false;
        QTest::newRow("transfer failed") << SyncFileWork::kTransferFailed << false;
    }

    void theUpgradedDatabaseIsSentOnlyAfterAGoodFetch()
    {
        QFETCH(int, code);
        QFETCH(bool, sent);
        TestDatabase db;
        // A table the upgrade creates, so the upgrade changes the file.
        QVERIFY(db.exec("DROP TABLE dp_ir;"));
        UIData::getInstance()->m_managerIp = QStringLiteral("127.0.0.8");
        LoginController::connectManagerNodes();
        SyncTcpJsonDataProc *peer = SyncTcpJsonDataProcManager::getInstance()->peer(QStringLiteral("127.0.0.8"));
        QVERIFY(peer);
        QSignalSpy files(peer, &SyncTcpJsonDataProc::startFile);
        LoginController::finishNodeFetch(code);
        QVERIFY(db.tables().contains(QStringLiteral("dp_ir")));
        QCOMPARE(files.count(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(files.at(0).at(0).toInt(), SyncFileWork::kModeSend);
        QVERIFY(peer->isCommandChannelStarted());
    }
};

QTEST_GUILESS_MAIN(TestLoginController)
#include "tst_logincontroller.moc"
