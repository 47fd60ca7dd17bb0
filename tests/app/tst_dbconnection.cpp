#include <QtTest>

#include <atomic>
#include <thread>

#include <sqlite3.h>

#include <QDirIterator>

#include "app/dbconnection.h"
#include "app/dbpaths.h"
#include "app/globaldata.h"
#include "db/sysconfigtable.h"
#include "db/thirdpartydatatable.h"
#include "tests/support/testdatabase.h"

namespace {

// Every file below the folder, relative to it.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TstDbConnection : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void missingMainFileLeavesPathsEmpty();
    void missingFileIsNeverCreated_data();
    void missingFileIsNeverCreated();
    void secondOpenWaitsForClose();
    void closeWithoutOpenLeavesMutexFree();
    void closeFromOtherThreadDoesNotReleaseHolder();
    void secondOpenOnSameThreadFails();
    void transactionHelpers();
    void logDatabaseHelpers();
    void rowExistsCallbackLastRowDecides();
};

void TstDbConnection::cleanup()
{
    resetDbPaths();
}

void TstDbConnection::missingMainFileLeavesPathsEmpty()
{
    TestDatabase db(TestDatabase::Files::None);
    // Only the log database is there.
    QVERIFY(db.create("CREATE TABLE dp_op_log (id integer);", TestDatabase::Db::Log));
    const QStringList before = filesBelow(db.dir().path());
    QTest::ignoreMessage(QtWarningMsg, "dbfile is not exist ./Resources/data/database/Trivane.db");
    QVERIFY(!GlobalData::getInstance()->initDbPath());
    QVERIFY(dbPaths().mainDb.isEmpty());
    QVERIFY(dbPaths().mainDbBackup.isEmpty());
    QVERIFY(dbPaths().logDb.isEmpty());
    QVERIFY(dbPaths().logDbBackup.isEmpty());

    QCOMPARE(openDB(), 1);
    QCOMPARE(openLogDB(), 1);
    QCOMPARE(filesBelow(db.dir().path()), before);
}

void TstDbConnection::missingFileIsNeverCreated_data()
{
    QTest::addColumn<bool>("pathEmpty");
    QTest::newRow("path empty (file missing at start-up)") << true;
    QTest::newRow("file removed after start-up") << false;
}

void TstDbConnection::missingFileIsNeverCreated()
{
    QFETCH(bool, pathEmpty);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(QFile::remove(db.path()));
    QVERIFY(QFile::remove(db.path(TestDatabase::Db::Log)));
    if (pathEmpty)
        resetDbPaths();
    const QStringList before = filesBelow(db.dir().path());

    QCOMPARE(openDB(), 1);
    QCOMPARE(mainDbHandle(), nullptr);
    QCOMPARE(closeDB(), 0);
    QCOMPARE(openLogDB(), 1);
    QCOMPARE(logDbHandle(), nullptr);

    SQLiteDB::SysConfigTable config;
    SQLiteDB::SysConfigInfo info{};
    qstrcpy(info.name, "config");
    qstrcpy(info.key, "language");
    qstrcpy(info.value, "1");
    QCOMPARE(config.insertOne(&info), 1);
    QList<SQLiteDB::SysConfigInfo> list;
    QCOMPARE(config.getList("config", list), 1);
    QCOMPARE(config.getOne("config", "language", &info), 1);
    QCOMPARE(config.inserDataList({info}), 1);
    QCOMPARE(config.deleteData("config"), 1);
    QCOMPARE(config.deleteData("config", "language"), 1);
    SQLiteDB::ThirdPartyDataTable panel;
    QList<SQLiteDB::ThirdPartyDataInfo> panelRows;
    QCOMPARE(panel.getList(panelRows), 1);
    SQLiteDB::ThirdPartyDataInfo element{};
    QStringList sql;
    QCOMPARE(panel.insertOne(&element, sql), 1);
    QVERIFY(sql.isEmpty());
    QVERIFY(list.isEmpty() && panelRows.isEmpty());

    QCOMPARE(filesBelow(db.dir().path()), before);
    // The mutex was released on every failed open: this thread can open again.
    QCOMPARE(openDB(), 1);
}

void TstDbConnection::secondOpenWaitsForClose()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    std::atomic<int> aOpen{-1};
    std::atomic<bool> aOpened{false};
    std::atomic<bool> aClosing{false};
    std::atomic<bool> bSawClosing{false};
    std::atomic<int> bOpen{-1};

    std::thread a([&] {
        aOpen = openDB();
        aOpened = true;
        QThread::msleep(300); // holds the database while B waits
        aClosing = true;
        closeDB();
    });
    QTRY_VERIFY(aOpened.load());
    QElapsedTimer timer;
    timer.start();
    std::thread b([&] {
        bOpen = openDB();
        bSawClosing = aClosing.load();
        closeDB();
    });
    a.join();
    b.join();
    QCOMPARE(aOpen.load(), 0);
    QCOMPARE(bOpen.load(), 0);
    QVERIFY(bSawClosing.load());
    QVERIFY(timer.elapsed() >= 200);
}

void TstDbConnection::closeWithoutOpenLeavesMutexFree()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(closeDB(), 0);
    QCOMPARE(closeDB(), 0);
    std::atomic<int> opened{-1};
    std::thread other([&] {
        opened = openDB();
        closeDB();
    });
    other.join();
    QCOMPARE(opened.load(), 0);
}

void TstDbConnection::closeFromOtherThreadDoesNotReleaseHolder()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(openDB(), 0);
    sqlite3 *held = mainDbHandle();
    QVERIFY(held);
    std::atomic<bool> strangerSawHandle{true};
    std::atomic<int> strangerBegin{0};
    std::atomic<bool> thirdOpened{false};
    std::thread stranger([&] {
        // Not the holder: neither its handle nor its transaction helpers nor
        // its close reach the holder's connection.
        strangerSawHandle = mainDbHandle() != nullptr;
        strangerBegin = beginTransaction();
        closeDB();
    });
    stranger.join();
    QVERIFY(!strangerSawHandle.load());
    QCOMPARE(strangerBegin.load(), SQLITE_MISUSE);
    QCOMPARE(mainDbHandle(), held);
    QCOMPARE(sqlite3_exec(held, "SELECT count(*) FROM dp_sys_config", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread third([&] {
        thirdOpened = openDB() == 0;
        closeDB();
    });
    QCOMPARE(closeDB(), 0);
    third.join();
    QVERIFY(thirdOpened.load());
}

void TstDbConnection::secondOpenOnSameThreadFails()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(openDB(), 0);
    sqlite3 *held = mainDbHandle();
    QTest::ignoreMessage(QtCriticalMsg, "openDB: this thread already holds the main database");
    QTest::ignoreMessage(QtCriticalMsg, "openDB: this thread already holds the main database");
    // A table operation run inside an open span fails instead of hanging, and
    // leaves the outer handle open.
    SQLiteDB::SysConfigInfo info{};
    QCOMPARE(SQLiteDB::SysConfigTable().getOne("sys_setting", "init_grid", &info), 1);
    QCOMPARE(openDB(), 1);
    QCOMPARE(mainDbHandle(), held);
    QCOMPARE(closeDB(), 0);
    QCOMPARE(mainDbHandle(), nullptr);
}

void TstDbConnection::transactionHelpers()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(beginTransaction(), SQLITE_MISUSE);

    QCOMPARE(openDB(), 0);
    QCOMPARE(beginTransaction(), SQLITE_OK);
    QCOMPARE(sqlite3_exec(mainDbHandle(), "INSERT INTO dp_sys_config VALUES ('t', 'a', '1')", nullptr, nullptr,
                          nullptr),
             SQLITE_OK);
    QCOMPARE(rollbackTransaction(), SQLITE_OK);
    QCOMPARE(beginTransaction(), SQLITE_OK);
    QCOMPARE(sqlite3_exec(mainDbHandle(), "INSERT INTO dp_sys_config VALUES ('t', 'b', '2')", nullptr, nullptr,
                          nullptr),
             SQLITE_OK);
    QCOMPARE(commitTransaction(), SQLITE_OK);
    QCOMPARE(commitTransaction(), SQLITE_ERROR); // no transaction is open
    closeDB();
    QCOMPARE(db.column("SELECT key FROM dp_sys_config WHERE name = 't'"), QStringList{"b"});
}

void TstDbConnection::logDatabaseHelpers()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(openLogDB(), 0);
    QVERIFY(logDbHandle());
    QCOMPARE(beginLogTransaction(), SQLITE_OK);
    QCOMPARE(sqlite3_exec(logDbHandle(), "INSERT INTO dp_op_log (userid, action) VALUES (1, 'x')", nullptr,
                          nullptr, nullptr),
             SQLITE_OK);
    QCOMPARE(commitLogTransaction(), SQLITE_OK);
    // Reopening without a close does not leak the first connection.
    QCOMPARE(openLogDB(), 0);
    closeLogDB();
    QCOMPARE(logDbHandle(), nullptr);
    closeLogDB();
    QCOMPARE(db.value("SELECT count(*) FROM dp_op_log", TestDatabase::Db::Log), QString("1"));
    // The main database is not locked by the log one.
    QCOMPARE(openDB(), 0);
    QCOMPARE(openLogDB(), 0);
    closeLogDB();
    closeDB();
}

void TstDbConnection::rowExistsCallbackLastRowDecides()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(openDB(), 0);
    int found = 7;
    QCOMPARE(sqlite3_exec(mainDbHandle(), "SELECT NULL", rowExistsCallback, &found, nullptr), SQLITE_OK);
    QCOMPARE(found, 0);
    QCOMPARE(sqlite3_exec(mainDbHandle(), "SELECT NULL UNION ALL SELECT 'x'", rowExistsCallback, &found, nullptr),
             SQLITE_OK);
    QCOMPARE(found, 1);
    QCOMPARE(sqlite3_exec(mainDbHandle(), "SELECT 'x' UNION ALL SELECT NULL", rowExistsCallback, &found, nullptr),
             SQLITE_OK);
    QCOMPARE(found, 0);
    found = 5;
    QCOMPARE(sqlite3_exec(mainDbHandle(), "SELECT 1 WHERE 0", rowExistsCallback, &found, nullptr), SQLITE_OK);
    QCOMPARE(found, 5); // no row: the callback never runs
    closeDB();
}

QTEST_GUILESS_MAIN(TstDbConnection)
#include "tst_dbconnection.moc"
