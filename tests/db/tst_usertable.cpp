/*
 * Exercises UserTable on accounts: creating, logging in, reading, changing and deleting them, with
 * the result code checked for success and failure. Records are built by account(), which puts the
 * password in its stored form, the form the login calls expect too. Tests then look at the rows
 * through TestDatabase, or compare fileHash() to show that a refused call wrote nothing. The
 * database starts with one account, admin with id 0, which many expected ids and counts rely on.
 */
#include <QtTest>

#include <cstring>

#include "app/dbconnection.h"
#include "app/passwordcipher.h"
#include "db/recordfield.h"
#include "db/usertable.h"
#include "tests/support/logcapture.h"
#include "tests/support/outputcapture.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::UserInfo;
using SQLiteDB::UserTable;

namespace {

// Gives the stored form as UTF-8, or an empty array if encryption fails. Tests call it again for
// the same password and compare the texts, so equal passwords must encrypt to equal text.
QByteArray stored(const QString &password)
{
    QString text;
    if (!encryptPasswordToStored(password, &text))
        return QByteArray();
    return text.toUtf8();
}

// Zeroing the whole record first leaves id and the fields not set here as zero instead of stack
// garbage. The password is passed in plain and encrypted here.
UserInfo account(const QByteArray &name, const QByteArray &password, const QByteArray &token = "tok")
{
    UserInfo info;
    std::memset(&info, 0, sizeof info);
    SQLiteDB::setField(info.name, name);
    SQLiteDB::setField(info.pwd, stored(QString::fromUtf8(password)));
    SQLiteDB::setField(info.token, token);
    return info;
}

} // namespace

class TstUserTable : public QObject
{
    Q_OBJECT
private slots:
    void newAccounts();
    void shippedAdministratorIsUserZero();
    void login_data();
    void login();
    void loginCountsAndTimes();
    void noPasswordIsPrinted();
    void readers();
    void modify();
    void deleteWithRights();
    void onOpenHandle();
    void invalidRecords();
};

void TstUserTable::newAccounts()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Without the administrator the table is empty, which shows that numbering starts at 1 even
    // when there is no id 0 to count from.
    QVERIFY(db.exec("DELETE FROM dp_user"));
    UserTable table;
    const UserInfo first = account("op1", "secret1");
    const UserInfo second = account("op2", "secret2");
    QCOMPARE(table.insertOne(&first), 0);
    QCOMPARE(table.insertOne(&second), 0);
    QCOMPARE(db.rows("SELECT id, name, login_cnt, login_time, last_login_time, token FROM dp_user ORDER BY id"),
             QList<QStringList>({{"1", "op1", "0", "NULL", "NULL", "tok"}, {"2", "op2", "0", "NULL", "NULL", "tok"}}));
    // The stored form, not the password, is what the table keeps.
    QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 1"), QString::fromUtf8(stored("secret1")));
    // The stored time ends in a space, which is part of the value and must survive a change of the
    // format.
    QVERIFY(db.value("SELECT gen_time FROM dp_user WHERE id = 1").endsWith(' '));
    const QByteArray hash = db.fileHash();
    const UserInfo again = account("op1", "other");
    // The name alone decides: a different password does not prevent the clash, and the refused
    // insert leaves the file as it was.
    QCOMPARE(table.insertOne(&again), 2);
    QCOMPARE(db.fileHash(), hash);
    QVERIFY(db.exec("UPDATE dp_user SET id = 7 WHERE id = 2"));
    const UserInfo third = account("op3", "x");
    // With ids 1 and 7 in the table the new one gets 8, the highest plus one. The gap at 2 is not
    // filled, and the row count plays no part.
    QCOMPARE(table.insertOne(&third), 0);
    QCOMPARE(db.value("SELECT id FROM dp_user WHERE name = 'op3'"), QString("8"));
}

void TstUserTable::shippedAdministratorIsUserZero()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    UserTable table;
    // Starting from -1 makes the 0 below proof that getUserID wrote the id.
    int id = -1;
    QCOMPARE(table.getUserID("admin", &id), 0);
    QCOMPARE(id, 0);
    // Its name stays its own: id 0 is no exception to the name check.
    const QByteArray hash = db.fileHash();
    const UserInfo second = account("admin", "x");
    QCOMPARE(table.insertOne(&second), 2);
    QCOMPARE(db.fileHash(), hash);
    // Accounts added later count on from 1.
    const UserInfo op = account("op1", "secret1");
    QCOMPARE(table.insertOne(&op), 0);
    QCOMPARE(db.rows("SELECT id, name FROM dp_user ORDER BY id"), (QList<QStringList>{{"0", "admin"}, {"1", "op1"}}));
    QList<UserInfo> list;
    QCOMPARE(table.getList(list), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.first().id, 0);
}

void TstUserTable::login_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("pwd");
    QTest::addColumn<int>("result");
    const QByteArray right = stored("secret1");
    QTest::newRow("right password") << QByteArray("op1") << right << 0;
    QTest::newRow("wrong password") << QByteArray("op1") << stored("secret2") << 8;
    // loginUser compares the text it is given with the stored one and does not encrypt it, so the
    // caller has to do that first.
    QTest::newRow("plain password instead of its stored form") << QByteArray("op1") << QByteArray("secret1") << 8;
    QTest::newRow("unknown name") << QByteArray("op9") << right << 8;
    // Pasted into the statement, this text would close the quotes and add a condition that is true
    // for all rows. Code 8 shows that it is compared as an ordinary name.
    QTest::newRow("name that would end a quoted text") << QByteArray("' OR '1'='1") << right << 8;
    QTest::newRow("password that would end a quoted text") << QByteArray("op1") << QByteArray("' OR '1'='1") << 8;
    QTest::newRow("name differing in case") << QByteArray("OP1") << right << 8;
}

void TstUserTable::login()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, pwd);
    QFETCH(int, result);
    TestDatabase db;
    QVERIFY(db.isValid());
    UserTable table;
    const UserInfo info = account("op1", "secret1");
    QCOMPARE(table.insertOne(&info), 0);
    const QByteArray hash = db.fileHash();
    QCOMPARE(table.loginUser(name.constData(), pwd.constData()), result);
    // A refused login must not touch the file. A successful one raises login_cnt from 0 to 1, so
    // the hash cannot serve there.
    if (result != 0) {
        QCOMPARE(db.fileHash(), hash);
    } else {
        QCOMPARE(db.value("SELECT login_cnt FROM dp_user WHERE name = 'op1'"), QString("1"));
    }
    UserInfo found;
    // The 0x55 filling makes a field that findOne fails to set show up as wrong text, where zeroed
    // memory would pass for an empty field.
    std::memset(&found, 0x55, sizeof found);
    QCOMPARE(table.findOne(name.constData(), pwd.constData(), &found), result);
    if (result == 0)
        QCOMPARE(QByteArrayList({found.name, found.pwd, found.token}), QByteArrayList({"op1", pwd, "tok"}));
}

void TstUserTable::loginCountsAndTimes()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    UserTable table;
    const UserInfo info = account("op1", "secret1");
    QCOMPARE(table.insertOne(&info), 0);
    QCOMPARE(table.loginUser("op1", info.pwd), 0);
    // Mark the first login's time so that the second one can be told apart.
    QVERIFY(db.exec("UPDATE dp_user SET login_time = 'first' WHERE name = 'op1'"));
    QCOMPARE(table.loginUser("op1", info.pwd), 0);
    const QList<QStringList> rows = db.rows("SELECT login_cnt, last_login_time, login_time FROM dp_user WHERE "
                                            "name = 'op1'");
    QCOMPARE(rows.size(), 1);
    // The second login moves the old login_time, here the marker, to last_login_time before the
    // new time takes its place.
    QCOMPARE(rows.at(0).mid(0, 2), QStringList({"2", "first"}));
    // The marker has no colon, so finding one shows that login_time was written anew.
    QVERIFY(rows.at(0).at(2).contains(QLatin1Char(':')));
}

void TstUserTable::noPasswordIsPrinted()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    UserTable table;
    const QByteArray pwd = stored("secret1");
    const UserInfo info = account("op1", "secret1");
    QCOMPARE(table.insertOne(&info), 0);
    // Every path that prints: a wrong password, a taken name, a failing write.
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON dp_user BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    LogCapture log;
    OutputCapture out;
    const QByteArray wrong = stored("secret2");
    // The wrong password ends in 8 without reaching the update. The right one in the next call
    // does reach it, and the trigger turns that into 4.
    const int wrongResult = table.loginUser("op1", wrong.constData());
    const int failedLogin = table.loginUser("op1", pwd.constData());
    const int taken = table.insertOne(&info);
    const int failedChange = table.modifyOne("op1", wrong.constData());
    // The capture stops before the first check, so the test's own messages cannot mix with the
    // text being searched.
    const QByteArray printed = out.stop();
    QCOMPARE(wrongResult, 8);
    QCOMPARE(failedLogin, 4);
    QCOMPARE(taken, 2);
    QCOMPARE(failedChange, 4);
    // Something must have been printed at all, or the search for secrets below would succeed on
    // empty output and prove nothing.
    QVERIFY(printed.contains("cannot login"));
    QVERIFY(printed.contains("op1"));
    const QByteArray logged = log.lines().join(QLatin1Char('\n')).toUtf8();
    // Both passwords are searched for in plain and in stored form, since the stored form is itself
    // enough to log in.
    for (const QByteArray &secret : {pwd, wrong, QByteArray("secret1"), QByteArray("secret2")}) {
        QVERIFY2(!printed.contains(secret), printed.constData());
        QVERIFY(!logged.contains(secret));
    }
}

void TstUserTable::readers()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_user (id, name, pwd, token) VALUES (2, 'a-name-longer-than-15', 'p2', 't2')"));
    UserTable table;
    QList<UserInfo> list;
    QCOMPARE(table.getList(list), 0);
    QCOMPARE(list.size(), 2);
    // The 21 characters of the name are cut to the first 15 without an error, so a listed name can
    // differ from the one in the table.
    QCOMPARE(QByteArray(list.at(1).name), QByteArray("a-name-longer-t"));
    QCOMPARE(QByteArray(list.at(1).pwd), QByteArray("p2"));
    // getList leaves the token empty although the row holds 't2'.
    QCOMPARE(QByteArray(list.at(1).token), QByteArray());
    // getOne fills id and name only and leaves the rest as it was.
    UserInfo one = account("x", "y", "keep");
    QCOMPARE(table.getOne(0, &one), 0);
    QCOMPARE(one.id, 0);
    QCOMPARE(QByteArray(one.name), QByteArray("admin"));
    QCOMPARE(QByteArray(one.token), QByteArray("keep"));
    QCOMPARE(table.getOne(5, &one), 8);
    int id = 0;
    QCOMPARE(table.getUserID("admin", &id), 0);
    QCOMPARE(id, 0);
    QCOMPARE(table.getUserID("nobody", &id), 8);
    // A failed lookup overwrites the id with -1. Had it kept the 0, a caller ignoring the code
    // would take the administrator for the user.
    QCOMPARE(id, -1);
    QVERIFY(db.exec("DELETE FROM dp_user"));
    list.clear();
    // An empty table is a success with an empty list, unlike getOne, which answers 8 for a missing
    // id.
    QCOMPARE(table.getList(list), 0);
    QVERIFY(list.isEmpty());
}

void TstUserTable::modify()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    UserTable table;
    const UserInfo info = account("op1", "secret1");
    QCOMPARE(table.insertOne(&info), 0); // id 1, after the administrator's 0
    const UserInfo renamed = account("op2", "secret2");
    QCOMPARE(table.modifyOne(1, &renamed), 0);
    QCOMPARE(db.rows("SELECT name, pwd FROM dp_user WHERE id = 1"),
             QList<QStringList>{QStringList({"op2", QString::fromUtf8(stored("secret2"))})});
    // Keeping one's own name is no clash; taking another's is.
    QCOMPARE(table.modifyOne(1, &renamed), 0);
    const QByteArray hash = db.fileHash();
    const UserInfo clash = account("admin", "x");
    QCOMPARE(table.modifyOne(1, &clash), 2);
    QCOMPARE(db.fileHash(), hash);
    const UserInfo nobody = account("op9", "x");
    const QByteArray before = db.fileHash();
    // No row has id 9, yet the result is 0. Success here does not tell the caller that an account
    // was changed.
    QCOMPARE(table.modifyOne(9, &nobody), 0);
    QCOMPARE(db.fileHash(), before);
    const QByteArray pwd = stored("secret3");
    QCOMPARE(table.modifyOne("op2", pwd.constData()), 0);
    QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 1"), QString::fromUtf8(pwd));
    // A text of 172 characters is refused with 7, the code invalidRecords() gets for unusable
    // arguments.
    QCOMPARE(table.modifyOne("op2", QByteArray(172, 'x').constData()), 7);
}

void TstUserTable::deleteWithRights()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Each link table gets a row for user 0 beside that of user 2, so a delete that forgets to
    // filter by user would be noticed.
    QVERIFY(db.exec("INSERT INTO dp_user (id, name) VALUES (2, 'op');"
                    "INSERT INTO dp_user_place VALUES (2, 1), (0, 1);"
                    "INSERT INTO dp_user_wall VALUES (2, 1), (0, 1);"
                    "INSERT INTO dp_user_matrix VALUES (2, 1), (0, 1);"
                    "INSERT INTO dp_user_source (user_id, source_id) VALUES (2, 's'), (0, 's');"
                    "INSERT INTO dp_user_sourcegroup VALUES (2, 1), (0, 1);"));
    UserTable table;
    const QByteArray hash = db.fileHash();
    // Deleting an unknown name succeeds and must leave the links alone, those of id 0 included.
    QCOMPARE(table.deleteOne("nobody"), 0);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.deleteOne("op"), 0);
    QCOMPARE(db.column("SELECT name FROM dp_user"), QStringList{"admin"});
    // A single "0" proves two things at once: the rows of user 2 are gone and those of the
    // administrator remain.
    for (const char *t : {"dp_user_place", "dp_user_wall", "dp_user_matrix", "dp_user_source", "dp_user_sourcegroup"})
        QCOMPARE(db.column(QByteArray("SELECT DISTINCT user_id FROM ") + t), QStringList{"0"});
}

void TstUserTable::onOpenHandle()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(UserTable::userIsExsit(nullptr, 1), 1);
    QCOMPARE(openDB(), 0);
    // The answer is a code, not a truth value: 2 for an existing id, 3 for a missing one and 1 for
    // a null handle. Used as a condition, all three would count as true.
    const int existing = UserTable::userIsExsit(mainDbHandle(), 0);
    const int missing = UserTable::userIsExsit(mainDbHandle(), 1);
    int id = 0;
    const int found = UserTable::getUserID(mainDbHandle(), "admin", &id);
    closeDB();
    QCOMPARE(existing, 2);
    QCOMPARE(missing, 3);
    QCOMPARE(found, 0);
    QCOMPARE(id, 0);
}

void TstUserTable::invalidRecords()
{
    // With no database files a call that gets as far as opening one returns 1. A 7 therefore shows
    // that the arguments were checked before that.
    TestDatabase db(TestDatabase::Files::None);
    UserTable table;
    UserInfo info = account("op", "p");
    // Filling the whole array leaves no terminating zero, so the token has no end within its field
    // and the record is refused.
    std::memset(info.token, 't', sizeof info.token);
    QCOMPARE(table.insertOne(&info), 7);
    QCOMPARE(table.insertOne(nullptr), 7);
    QCOMPARE(table.modifyOne(1, &info), 7);
    QCOMPARE(table.loginUser(nullptr, "x"), 7);
    QCOMPARE(table.loginUser("x", nullptr), 7);
    QCOMPARE(table.loginUser("x", "y"), 1);
    QCOMPARE(table.deleteOne("x"), 1);
    int id = 0;
    QCOMPARE(table.getUserID("admin", &id), 1);
    // The id is set to -1 even when the database cannot be opened, the same as for an unknown
    // name.
    QCOMPARE(id, -1);
}

QTEST_GUILESS_MAIN(TstUserTable)
#include "tst_usertable.moc"
