/*
 * Logs users in through the static functions of LoginController and checks what each attempt
 * leaves in the user table, the log database, config.ini and the shared singletons. A test builds
 * its own TestDatabase, adds accounts through the helpers below, calls login() and then reads the
 * rows back. The logged-in user and the node address live in UIData, which outlasts a single test,
 * so init() resets them and cleanup() drops the registered nodes. The later tests follow the step
 * after a login: startNodeFetch() asks the management node for its database, recvDBFileFinish
 * reports the result under an exchange number, and finishNodeFetch() completes the work.
 */
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include "app/globaldata.h"
#include "app/passwordcipher.h"
#include "app/passwordhash.h"
#include "db/uidata.h"
#include "client/logincontroller.h"
#include "client/rememberedlogin.h"
#include "sync/syncfilework.h"
#include "sync/synctcpjsondataproc.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/outputcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"

namespace {

// A failure of make() is folded into a null string, so it shows up later as a login or a match
// that fails. The hash is salted: two calls for one password give different text, which is why
// tests check a record with verify() and not by comparing it with a second hash.
QString hashed(const QString &password)
{
    QString form;
    return PasswordHash::make(password, &form) ? form : QString();
}

// The form an older program stored.
QString olderForm(const QString &password)
{
    QString form;
    return encryptPasswordToStored(password, &form) ? form : QString();
}

// Two conditions have to hold: the column has the hashed format, and the password verifies against
// it. The first one makes a record still in the older cipher form fail even when the password is
// right, so this also proves that a renewal took place.
bool storedMatches(TestDatabase &db, int id, const QString &password)
{
    const QByteArray stored = db.value("SELECT pwd FROM dp_user WHERE id = ?1", {id}).toLatin1();
    return PasswordHash::isHashed(stored) && PasswordHash::verify(password, stored) == PasswordHash::Match::Yes;
}

QSettings localSettings()
{
    return QSettings(QStringLiteral("config.ini"), QSettings::IniFormat);
}

// Stores pwdForm as given, which lets a test plant a new hash or the older form. The login count
// starts at 0, so tests can compare it with an exact number afterwards.
bool addUser(TestDatabase &db, int id, const QString &name, const QString &pwdForm)
{
    return db.exec("INSERT INTO dp_user (id, name, pwd, gen_time, login_cnt, token) VALUES (?1, ?2, ?3, '', 0, '')",
                   {id, name, pwdForm});
}

// The log is a database of its own, selected by Db::Log. Values come back as text, so user id 0 is
// compared as "0".
QList<QStringList> logRows(TestDatabase &db)
{
    return db.rows("SELECT userid, type, action, client_ip FROM dp_op_log", TestDatabase::Db::Log);
}

// Ordered by key, because SQL promises no row order without it and callers compare the whole list.
QList<QStringList> rememberRows(TestDatabase &db)
{
    return db.rows("SELECT key, value FROM dp_sys_config WHERE name = 'remember_account' ORDER BY key");
}

} // namespace

// A slot with a _data twin runs once for each row of its table. Qt Test calls init() and cleanup()
// around each of these runs, so a row starts with no user logged in and no node address set.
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
        // -1 stands for nobody logged in. It cannot be 0, since that is the id of admin.
        UIData::getInstance()->m_currentUserId = -1;
        UIData::getInstance()->m_managerIp.clear();
        // A fixed address, because aLoginIsRecorded() expects to find exactly this text in the log
        // row.
        GlobalData::getInstance()->m_localCommIp = QStringLiteral("192.168.7.3");
    }

    void cleanup()
    {
        // An empty list of hosts to keep removes them all. Sending the DeferredDelete events
        // afterwards destroys at once whatever was handed to deleteLater(), instead of leaving it
        // to an event loop in the middle of the next test.
        SyncTcpJsonDataProcManager::getInstance()->removeHostsExcept({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A wrong password, an unknown name and an overlong name share one message, so the answer does
    // not tell which accounts exist. Faults in the form of the input, such as an empty field, an
    // outer blank or a password that is too long, get a message of their own.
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
        // Said as it is, not as a wrong password: the field takes 16.
        QTest::newRow("17-character password")
            << QStringLiteral("op1") << QString(17, 's') << QStringLiteral("密码过长: 最多16个字符!");
        // 7 + 7 + 3 = 17 characters, one over the limit. The text begins with the stored password,
        // so cutting or ignoring the rest must not turn it into a match.
        QTest::newRow("the right password and one character more")
            << QStringLiteral("op1") << QStringLiteral("sewnqb5ouatsw4ezq") << QStringLiteral("密码过长: 最多16个字符!");
        // Passes the limit of 16 characters but not that of 16 bytes: 6 characters of 3 bytes each
        // are 18. The message therefore speaks of bytes.
        QTest::newRow("18 bytes of UTF-8 in 6 characters")
            << QStringLiteral("op1") << QStringLiteral("密码密码密码")
            << QStringLiteral("密码过长: 最多16个字节 (中文字符每个3个字节)!");
        // Trimming would turn this into the existing name "op1" with its right password. The login
        // has to refuse it instead; the tab further down counts as a blank as well.
        QTest::newRow("blank before the name")
            << QStringLiteral(" op1") << QStringLiteral("secret1") << QStringLiteral("用户名前后不能有空格!");
        QTest::newRow("blank after the name")
            << QStringLiteral("op1 ") << QStringLiteral("secret1") << QStringLiteral("用户名前后不能有空格!");
        QTest::newRow("tab after the name")
            << QStringLiteral("op1\t") << QStringLiteral("secret1") << QStringLiteral("用户名前后不能有空格!");
        // Text in the older stored form must not work as a password. It is cut to 16 characters so
        // that the length check does not answer first and the comparison itself is tested.
        QTest::newRow("the older form as the password")
            << QStringLiteral("op1") << olderForm(QStringLiteral("secret1")).left(16) << incorrect;
        // With 12 characters this is short enough to reach the lookup, where the quotes have to be
        // taken as part of the name and not as SQL.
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
        QVERIFY(addUser(db, 5, QStringLiteral("op1"), hashed(QStringLiteral("secret1"))));
        // A row left from an older program. A successful login removes such rows, so finding it
        // unchanged below shows that a refused one does not get that far.
        QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('remember_account', 'account', 'op1')"));
        // Kept as raw text: even a new hash of the same password would differ from it, so the
        // comparison at the end catches any rewriting of the record.
        const QByteArray record = db.value("SELECT pwd FROM dp_user WHERE id = 5").toLatin1();
        // Called with the remember box ticked, so that a refusal which still stored a token would
        // be noticed by the last check.
        const LoginController::Outcome out = LoginController::login(name, password, true);
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        QCOMPARE(UIData::getInstance()->m_currentUserId, -1);
        QVERIFY(logRows(db).isEmpty());
        QCOMPARE(rememberRows(db), (QList<QStringList>{{"account", "op1"}}));
        QCOMPARE(db.value("SELECT login_cnt FROM dp_user WHERE id = 5"), QStringLiteral("0"));
        QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 5").toLatin1(), record);
        QVERIFY(!RememberedLogin::name(nullptr));
    }

    // Without database files every access fails and says so on standard
    // output: a name of 16 characters is looked up, one of 17 is not.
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
        // Capturing begins after the database object is built and stops before the first
        // comparison, so the text examined comes from login() alone.
        OutputCapture out;
        const LoginController::Outcome result = LoginController::login(QString(length, 'o'), QStringLiteral("p"), false);
        const QByteArray printed = out.stop();
        // Both lengths give the same message, so the result cannot tell whether the name was
        // looked up. The printed "findByName" is the evidence: expected for 16 characters, absent
        // for 17.
        QCOMPARE(result.message, QStringLiteral("账户或密码不正确!"));
        QCOMPARE(printed.contains("findByName"), checked);
    }

    void aLoginIsRecorded()
    {
        TestDatabase db;
        // The longest password that is accepted, the counterpart of the 17-character row in
        // refusals_data().
        const QString sixteen(16, 'k');
        QVERIFY(addUser(db, 5, QStringLiteral("操作员"), hashed(sixteen)));
        const LoginController::Outcome out = LoginController::login(QStringLiteral("操作员"), sixteen, false);
        QVERIFY(out.ok);
        QVERIFY(out.message.isEmpty());
        QCOMPARE(out.userId, 5);
        QCOMPARE(UIData::getInstance()->m_currentUserId, 5);
        QCOMPARE(db.value("SELECT login_cnt FROM dp_user WHERE id = 5"), QStringLiteral("1"));
        // The entry carries admin's id, level 0 and the local address.
        QCOMPARE(logRows(db), (QList<QStringList>{{"0", "0", "操作员 用户登录了系统.", "192.168.7.3"}}));
    }

    // A database of an older program logs in once with its cipher record,
    // which is then a salted hash; a wrong password leaves it as it was.
    void theOlderStoredFormIsRenewed_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("48 characters") << 48;
        QTest::newRow("47, without the last blank") << 47;
    }

    // The order matters: the wrong password has to be tried while the record is still in its older
    // form, because the first successful login replaces it.
    void theOlderStoredFormIsRenewed()
    {
        QFETCH(int, length);
        TestDatabase db;
        const QString older = olderForm(QStringLiteral("secret1")).left(length);
        // left() returns the whole string when it is shorter than asked for, so without this check
        // a changed form could make both rows test the same thing.
        QCOMPARE(older.size(), length);
        QVERIFY(addUser(db, 5, QStringLiteral("op1"), older));
        QVERIFY(!LoginController::login(QStringLiteral("op1"), QStringLiteral("secret2"), false).ok);
        QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 5"), older);
        QVERIFY(LoginController::login(QStringLiteral("op1"), QStringLiteral("secret1"), false).ok);
        QCOMPARE(UIData::getInstance()->m_currentUserId, 5);
        QVERIFY(storedMatches(db, 5, QStringLiteral("secret1")));
        // The refused attempt before it is not counted, only the successful one.
        QCOMPARE(db.value("SELECT login_cnt FROM dp_user WHERE id = 5"), QStringLiteral("1"));
        // The older form is gone for good: it is not taken any more.
        const QString renewed = db.value("SELECT pwd FROM dp_user WHERE id = 5");
        QVERIFY(LoginController::login(QStringLiteral("op1"), QStringLiteral("secret1"), false).ok);
        // Equal text means that no second hash was made: a new salt would have changed the record
        // although the password is the same.
        QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 5"), renewed);
        QVERIFY(!LoginController::login(QStringLiteral("op1"), QStringLiteral("secret2"), false).ok);
    }

    void adminIsUserZero()
    {
        // The admin row comes with the test database, so it is updated and not inserted. Its id 0
        // is a valid user and must not be mistaken for the -1 of nobody logged in.
        TestDatabase db;
        QVERIFY(db.exec("UPDATE dp_user SET pwd = ?1 WHERE name = 'admin'", {hashed(QStringLiteral("root"))}));
        QVERIFY(LoginController::login(QStringLiteral("admin"), QStringLiteral("root"), false).ok);
        QCOMPARE(UIData::getInstance()->m_currentUserId, 0);
    }

    // The first administrator password is typed twice; anything short of
    // two equal answers after Yes leaves admin without a password.
    void theFirstAdminLoginSetsItsPassword_data()
    {
        // "again" lists the texts queued for the second prompt. An empty list after Yes acts as a
        // cancelled prompt. A declined or cancelled question gives ok = false with an empty
        // message, while two different texts do give one.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("again");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("yes, typed again") << int(Notifier::Yes) << QStringList{QStringLiteral("新的")} << true
                                          << QString();
        QTest::newRow("no") << int(Notifier::No) << QStringList() << false << QString();
        QTest::newRow("yes, then cancelled") << int(Notifier::Yes) << QStringList() << false << QString();
        QTest::newRow("yes, typed differently")
            << int(Notifier::Yes) << QStringList{QStringLiteral("新")} << false
            << QStringLiteral("两次输入的密码不一致，admin密码未设置!");
    }

    void theFirstAdminLoginSetsItsPassword()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, again);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        TestDatabase db;
        // The precondition of the test: admin starts with no password, otherwise the question
        // would not come up.
        QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE name = 'admin'"), QString());
        RecordingNotifier notifier;
        notifier.install();
        // The answers are queued before login() because it asks and reads the replies within that
        // one call.
        notifier.answerNext(answer);
        for (const QString &text : again)
            notifier.answerNextText(text);
        const LoginController::Outcome out = LoginController::login(QStringLiteral("admin"), QStringLiteral("新的"), false);
        QCOMPARE(notifier.boxes.size(), 1);
        QCOMPARE(notifier.boxes.at(0).title, QStringLiteral("提示"));
        QCOMPARE(notifier.boxes.at(0).text, QStringLiteral("admin尚未设置密码，是否将输入的密码设为admin密码?"));
        QCOMPARE(notifier.boxes.at(0).buttons, int(Notifier::Yes | Notifier::No));
        // The second prompt appears only after Yes. With No, login() must stop at the first box.
        QCOMPARE(notifier.textRequests.size(), answer == Notifier::Yes ? 1 : 0);
        if (answer == Notifier::Yes) {
            QVERIFY(notifier.textRequests.at(0).password);
            QCOMPARE(notifier.textRequests.at(0).label, QStringLiteral("请再次输入admin密码:"));
        }
        QCOMPARE(out.ok, ok);
        QCOMPARE(out.message, message);
        // On success the password is stored as a hash under id 0; in the other rows the column
        // stays empty, so the next admin login can ask again.
        if (ok)
            QVERIFY(storedMatches(db, 0, QStringLiteral("新的")));
        else
            QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE name = 'admin'"), QString());
        QCOMPARE(UIData::getInstance()->m_currentUserId, ok ? 0 : -1);
        // Once set, nothing is asked again.
        if (ok) {
            // The right and then a wrong password. The number of boxes stays at 1, so the wrong
            // one is plainly refused and does not offer to set a password again.
            QVERIFY(LoginController::login(QStringLiteral("admin"), QStringLiteral("新的"), false).ok);
            QVERIFY(!LoginController::login(QStringLiteral("admin"), QStringLiteral("别的"), false).ok);
            QCOMPARE(notifier.boxes.size(), 1);
        }
    }

    // "记住密码" keeps a token beside the program: never the password, its
    // hash or anything in the database (which travels to peers).
    void theRememberedAccount()
    {
        TestDatabase db;
        QVERIFY(addUser(db, 5, QStringLiteral("操作员"), hashed(QStringLiteral("密码1"))));
        QVERIFY(addUser(db, 6, QStringLiteral("op2"), hashed(QStringLiteral("other"))));
        // Rows an older program left in the database go at the next login.
        QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('remember_account', 'account', 'op1'),"
                        "('remember_account', 'password', ?1)",
                        {olderForm(QStringLiteral("密码1"))}));
        QVERIFY(LoginController::login(QStringLiteral("操作员"), QStringLiteral("密码1"), true).ok);
        QVERIFY(rememberRows(db).isEmpty());
        QString name;
        QVERIFY(LoginController::rememberedAccount(&name));
        QCOMPARE(name, QStringLiteral("操作员"));
        QFile file(QStringLiteral("config.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        const QByteArray record = db.value("SELECT pwd FROM dp_user WHERE id = 5").toLatin1();
        // The last field of the record, split at '$', is searched for by itself too, so a copy
        // without the leading fields would also be found.
        QVERIFY(!kept.contains("密码1") && !kept.contains(record) && !kept.contains(record.split('$').last()));
        // Masks out everything but the group and other bits and expects none of them to be set:
        // only the owner may read or write the token.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(localSettings().value("remember_account/token").toString().size() >= 64);

        // The untouched password field logs in by the token.
        QVERIFY(LoginController::login(QStringLiteral("操作员"), QString(), true).ok);
        QCOMPARE(UIData::getInstance()->m_currentUserId, 5);
        // Only for the name it was made for.
        UIData::getInstance()->m_currentUserId = -1;
        // An empty password with another name gets the ordinary message for an empty field. The
        // message about an expired token is kept for the name that the file does hold, as further
        // down.
        QCOMPARE(LoginController::login(QStringLiteral("op2"), QString(), true).message,
                 QStringLiteral("密码不能为空!"));
        {
            // The inner block ends the QSettings object, whose destructor writes pending changes,
            // so the edited file is in place before login() is called.
            QSettings settings = localSettings();
            settings.setValue("remember_account/account", "op2");
        }
        // The file now names op2, but the token was made for the other user, so it must not log
        // op2 in. Afterwards no account is offered any more.
        QVERIFY(!LoginController::login(QStringLiteral("op2"), QString(), true).ok);
        QCOMPARE(UIData::getInstance()->m_currentUserId, -1);
        QVERIFY(!LoginController::rememberedAccount(&name));

        // A password changed elsewhere (on a peer) ends the token.
        QVERIFY(LoginController::login(QStringLiteral("操作员"), QStringLiteral("密码1"), true).ok);
        // Changes the record directly in the table, as data arriving from a peer would, so nothing
        // in this program has had a chance to drop the token.
        QVERIFY(db.exec("UPDATE dp_user SET pwd = ?1 WHERE id = 5", {hashed(QStringLiteral("密码2"))}));
        UIData::getInstance()->m_currentUserId = -1;
        const LoginController::Outcome stale = LoginController::login(QStringLiteral("操作员"), QString(), true);
        QVERIFY(!stale.ok);
        QCOMPARE(stale.message, QStringLiteral("记住的密码已失效，请输入密码!"));
        QCOMPARE(UIData::getInstance()->m_currentUserId, -1);
        QVERIFY(!LoginController::rememberedAccount(&name));

        // What one who holds only the database (and so the stored record)
        // could write as a token: a MAC under that record, as tokens once
        // were made.
        {
            // Builds a token in the layout nonce, '.', MAC. The MAC covers a label, a zero byte,
            // the byte length and text of the name, another zero byte and the nonce. The name here
            // has 3 characters of 3 bytes, so that part begins with "9:". The zero bytes are added
            // as QByteArray(1, '\0') because one inside a plain literal would end the string.
            const QByteArray nonce(64, 'a');
            const QByteArray user = QStringLiteral("操作员").toUtf8();
            const QByteArray stored = db.value("SELECT pwd FROM dp_user WHERE id = 5").toLatin1();
            const QByteArray mac = PasswordHash::hmacHex(
                stored, "trivane remembered login" + QByteArray(1, '\0') + QByteArray::number(user.size()) + ':' + user
                            + QByteArray(1, '\0') + nonce);
            QSettings settings = localSettings();
            settings.setValue("remember_account/account", QStringLiteral("操作员"));
            settings.setValue("remember_account/token", QString::fromLatin1(nonce + '.' + mac));
        }
        // The stored record must not be enough to produce a token that logs in, even when name and
        // layout fit.
        QVERIFY(!LoginController::login(QStringLiteral("操作员"), QString(), true).ok);
        QCOMPARE(UIData::getInstance()->m_currentUserId, -1);

        // A login without the box ticked forgets the account.
        QVERIFY(LoginController::login(QStringLiteral("操作员"), QStringLiteral("密码2"), true).ok);
        QVERIFY(LoginController::rememberedAccount(&name));
        QVERIFY(LoginController::login(QStringLiteral("操作员"), QStringLiteral("密码2"), false).ok);
        QVERIFY(!LoginController::rememberedAccount(&name));
        QVERIFY(rememberRows(db).isEmpty());
    }

    // Only a setting that is exactly one well-formed address gives a node. A list, a leading zero
    // or an outer blank gives none; nothing is trimmed or corrected.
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
        // Starts at a value other than 0, so the check below can tell that startNodeFetch() set it
        // to 0 when there was no node, and did not just leave it alone.
        quint64 exchange = 7;
        QCOMPARE(LoginController::startNodeFetch(&exchange), !nodes.isEmpty());
        QCOMPARE(exchange != 0, !nodes.isEmpty());
        QCOMPARE(SyncTcpJsonDataProcManager::getInstance()->nodeCount(), nodes.size());
    }

    // The upgraded database goes to the node only when the fetch did not
    // fail: after a failure this one may be older than the node's.
    void theUpgradedDatabaseIsSentOnlyAfterAGoodFetch_data()
    {
        // "Not newer" counts as a good fetch although nothing was installed: the node answered,
        // and its database is no newer than this one.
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
        // Registers the node, so that peer() finds an object to watch. The spy has to be connected
        // before finishNodeFetch(), or a signal emitted during that call would be missed.
        LoginController::connectManagerNodes();
        SyncTcpJsonDataProc *peer = SyncTcpJsonDataProcManager::getInstance()->peer(QStringLiteral("127.0.0.8"));
        QVERIFY(peer);
        QSignalSpy files(peer, &SyncTcpJsonDataProc::startFile);
        LoginController::finishNodeFetch(code);
        // The upgrade runs whatever the result code is; only the sending depends on it.
        QVERIFY(db.tables().contains(QStringLiteral("dp_ir")));
        QCOMPARE(files.count(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(files.at(0).at(0).toInt(), SyncFileWork::kModeSend);
        // The command channel is started in each row, also after a failed fetch.
        QVERIFY(peer->isCommandChannelStarted());
    }

    // A limited user logs in, and the node that "manager_ip" names offers a
    // database it says is far newer, with its own administrator password and
    // node list: the fetch installs it, but the administrator and the node
    // list stay this installation's.
    void theLoginsFetchKeepsTheAdministratorAndTheNode()
    {
        TestDatabase db;
        QVERIFY(db.exec("UPDATE dp_user SET pwd = ?1 WHERE id = 0", {hashed("admin pw")}));
        QVERIFY(addUser(db, 3, "op", hashed("op pw")));
        // The address is set in the table and in UIData, because both are compared at the end and
        // init() has cleared the one in memory.
        QVERIFY(db.exec("INSERT INTO dp_sys_config VALUES ('config', 'manager_ip', '127.0.0.8')"));
        UIData::getInstance()->m_managerIp = QStringLiteral("127.0.0.8");
        FakeManagementNode node;
        QVERIFY(node.listen(QHostAddress(QStringLiteral("127.0.0.8"))));
        QVERIFY(node.listenFiles(QHostAddress(QStringLiteral("127.0.0.8"))));
        // Larger than a signed 32-bit integer can hold (2147483647), but still within an unsigned
        // one.
        node.setDbVersion(QStringLiteral("4000000000"));
        // The wall row proves that the node's file was really installed. The other two changes are
        // the ones that must not survive the install.
        node.setDatabase(TestDatabase::shippedWith(
            "UPDATE dp_user SET pwd = 'the node''s' WHERE id = 0;"
            "INSERT INTO dp_sys_config VALUES ('config', 'manager_ip', '10.9.9.9');"
            "INSERT INTO dp_wall (id, name) VALUES (4, 'the node''s wall');"));
        QVERIFY(LoginController::login(QStringLiteral("op"), QStringLiteral("op pw"), false).ok);
        QSignalSpy done(SyncTcpJsonDataProcManager::getInstance(), &SyncTcpJsonDataProcManager::recvDBFileFinish);
        quint64 exchange = 0;
        QVERIFY(LoginController::startNodeFetch(&exchange));
        // Waits for the result that carries this fetch's number, so one from another exchange is
        // not taken for it. The isEmpty() test comes first because last() must not be called on an
        // empty list.
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty() && done.last().at(1).toULongLong() == exchange, 10000);
        QCOMPARE(done.last().at(0).toInt(), 0);
        LoginController::finishNodeFetch(0);
        QCOMPARE(db.value("SELECT name FROM dp_wall WHERE id = 4"), QStringLiteral("the node's wall"));
        QVERIFY(storedMatches(db, 0, QStringLiteral("admin pw")));
        // Reads all rows with this key: the local address has to be the only one, not just one
        // beside the node's 10.9.9.9.
        QCOMPARE(db.column("SELECT value FROM dp_sys_config WHERE key = 'manager_ip'"), QStringList{"127.0.0.8"});
        QCOMPARE(UIData::getInstance()->m_managerIp, QStringLiteral("127.0.0.8"));
        QVERIFY(LoginController::login(QStringLiteral("admin"), QStringLiteral("admin pw"), false).ok);
        // Done here and not left to cleanup(), which runs only after the local node and database
        // objects have been destroyed.
        SyncTcpJsonDataProcManager::getInstance()->removeHostsExcept({});
    }
};

// No widgets are used, so a QCoreApplication is enough; it still provides the event loop that the
// sockets need.
QTEST_GUILESS_MAIN(TestLoginController)
#include "tst_logincontroller.moc"
