/*
 * Checks how the database helpers open, share, lock and drop their SQLite connections. The main
 * database has one holder at a time: openDB() makes another thread wait until the holder calls
 * closeDB(), while the connection underneath stays open for that thread's next access. Tests that
 * need a second thread use a std::thread for a single visit, or a Worker, which lives through
 * several tasks and so keeps its connection between them. The open and close calls return 0 for
 * success and 1 for failure. The database paths are global, so cleanup() resets them between
 * tests.
 */
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <unistd.h>

#include <sqlite3.h>

#include <QDirIterator>

#include "app/dbconnection.h"
#include "app/dbpaths.h"
#include "app/globaldata.h"
#include "db/databaseinstaller.h"
#include "db/sysconfigtable.h"
#include "db/thirdpartydatatable.h"
#include "tests/support/testdatabase.h"

namespace {

// Every file below the folder, relative to it.
QStringList filesBelow(const QString &root)
{
    // Sorted because QDirIterator promises no order, and callers compare two listings with
    // QCOMPARE to show that a failed open created nothing. Hidden entries count too, but empty
    // folders do not appear.
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// How many of this process's open files are `path`.
int openFilesOn(const QString &path)
{
    // The links under /proc/self/fd name resolved paths, so the wanted path is resolved as well.
    // canonicalFilePath() is empty for a missing file, and the result is then 0, the same as for a
    // file nobody has open.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // Linux shows each open descriptor of the process here as a link, whichever thread opened it.
    // The link follows a renamed file to its new name, which is why a test can ask for the old
    // database under its backup path.
    QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString target = QFile::symLinkTarget(it.next());
        if (!wanted.isEmpty() && target == wanted)
            ++count;
    }
    return count;
}

// A thread that lives until the object goes and runs what it is given, one
// task at a time, returning when the task is done.
class Worker
{
public:
    Worker() : m_thread([this] { loop(); }) {}
    ~Worker()
    {
        // An empty task is the stop signal and goes through the same handshake as a real one.
        // After join() everything tied to the thread's life is released, which the tests counting
        // open files rely on.
        run(nullptr);
        m_thread.join();
    }
    void run(std::function<void()> task)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // There is one task slot, so calls must not overlap, and a task must not call run() on its
        // own Worker: it would wait for itself. As the caller blocks until the task is done, tasks
        // may capture its locals by reference.
        m_task = std::move(task);
        m_pending = true;
        m_wake.notify_all();
        // Both directions share one condition variable, so each side waits with a predicate on
        // m_pending: true wakes loop(), false wakes run(). The predicate also covers spurious
        // wake-ups.
        m_wake.wait(lock, [this] { return !m_pending; });
    }

private:
    void loop()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_pending; });
            // Taken out under the lock but run without it, so that a run() woken early can recheck
            // m_pending instead of blocking on the mutex.
            const std::function<void()> task = std::move(m_task);
            lock.unlock();
            if (task)
                task();
            lock.lock();
            // Cleared after the task has returned, never before, since this is what releases the
            // caller. It happens for the stop task too; otherwise the destructor would wait in
            // run() forever.
            m_pending = false;
            m_wake.notify_all();
            if (!task)
                return;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_task;
    bool m_pending = false;
    // Must stay the last member. Members are built in the order of declaration and the thread
    // enters loop() at once, so the mutex, the condition variable and the flag have to exist by
    // then.
    std::thread m_thread;
};

int storeSetting(const char *key)
{
    // The table class opens and closes the database itself, so the calling thread must not hold it
    // at this point. Rows are stored under the name "worker", by which the tests find them again;
    // key has to fit the fixed field, as qstrcpy() checks no length.
    SQLiteDB::SysConfigInfo info{};
    qstrcpy(info.name, "worker");
    qstrcpy(info.key, key);
    qstrcpy(info.value, "1");
    return SQLiteDB::SysConfigTable().insertOne(&info);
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
    void connectionKeptUntilThreadEnds();
    void uncommittedWorkRolledBackAtClose();
    void writeAfterFileReplacedLandsInNewFile_data();
    void writeAfterFileReplacedLandsInNewFile();
};

void TstDbConnection::cleanup()
{
    // Qt Test calls this after each test function and each data row, also when a check failed, so
    // no test starts with paths into the previous one's folder.
    resetDbPaths();
}

void TstDbConnection::missingMainFileLeavesPathsEmpty()
{
    // The log database is created on its own to show that a missing main file leaves all four
    // paths empty, the log paths included.
    TestDatabase db(TestDatabase::Files::None);
    // Only the log database is there.
    QVERIFY(db.create("CREATE TABLE dp_op_log (id integer);", TestDatabase::Db::Log));
    const QStringList before = filesBelow(db.dir().path());
    // Must be announced before the call. Qt Test fails the test if the message does not arrive
    // with this text.
    QTest::ignoreMessage(QtWarningMsg, "dbfile is not exist ./Resources/data/database/Trivane.db");
    QVERIFY(!GlobalData::getInstance()->initDbPath());
    QVERIFY(dbPaths().mainDb.isEmpty());
    QVERIFY(dbPaths().mainDbBackup.isEmpty());
    QVERIFY(dbPaths().logDb.isEmpty());
    QVERIFY(dbPaths().logDbBackup.isEmpty());

    // SQLite takes an empty file name as a request for a private temporary database and reports
    // success, so a result of 1 shows that the empty path is turned down before that.
    QCOMPARE(openDB(), 1);
    QCOMPARE(openLogDB(), 1);
    QCOMPARE(filesBelow(db.dir().path()), before);
}

void TstDbConnection::missingFileIsNeverCreated_data()
{
    // The two rows reach the failure differently. In the first there is no path to open; in the
    // second the path is set but its file is gone, where a plain sqlite3_open() would create an
    // empty database and succeed.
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
    // Listed after the removals, so a database file created again by one of the calls below shows
    // up as a difference.
    const QStringList before = filesBelow(db.dir().path());

    QCOMPARE(openDB(), 1);
    QCOMPARE(mainDbHandle(), nullptr);
    // Closing after a failed open succeeds, so callers may pair the two calls without checking the
    // first.
    QCOMPARE(closeDB(), 0);
    QCOMPARE(openLogDB(), 1);
    QCOMPARE(logDbHandle(), nullptr);

    SQLiteDB::SysConfigTable config;
    SQLiteDB::SysConfigInfo info{};
    qstrcpy(info.name, "config");
    qstrcpy(info.key, "language");
    qstrcpy(info.value, "1");
    // Each table operation opens the database for itself, so each has to pass the failed open on
    // as 1. The output lists must stay empty as well.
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
    // The start value -1 means that the thread never got this far, which neither 0 nor 1 could
    // tell.
    std::atomic<int> aOpen{-1};
    std::atomic<bool> aOpened{false};
    std::atomic<bool> aClosing{false};
    std::atomic<bool> bSawClosing{false};
    std::atomic<int> bOpen{-1};

    std::thread a([&] {
        aOpen = openDB();
        aOpened = true;
        QThread::msleep(300); // holds the database while B waits
        // Set before closeDB(), because B may get in the moment the database is released. Set
        // afterwards, B could read false although it had waited correctly.
        aClosing = true;
        closeDB();
    });
    // B may start only when A holds the database; otherwise B could get it first and there would
    // be no wait to observe.
    QTRY_VERIFY(aOpened.load());
    QElapsedTimer timer;
    timer.start();
    std::thread b([&] {
        bOpen = openDB();
        bSawClosing = aClosing.load();
        closeDB();
    });
    // Both threads are joined before their results are compared, since a failed check returns at
    // once and destroying a joinable std::thread ends the program.
    a.join();
    b.join();
    QCOMPARE(aOpen.load(), 0);
    QCOMPARE(bOpen.load(), 0);
    QVERIFY(bSawClosing.load());
    // A holds for 300 ms, but the timer starts only after the polling above noticed the open. The
    // limit of 200 leaves 100 ms for that delay.
    QVERIFY(timer.elapsed() >= 200);
}

void TstDbConnection::closeWithoutOpenLeavesMutexFree()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Neither call has an open to undo, so both must leave the mutex alone. It is tested from
    // another thread: a mutex left locked would make that thread's openDB() hang.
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
    // These start as the opposite of what is expected (a handle seen, 0 for SQLITE_OK, not
    // opened), so a thread that did nothing cannot pass the test.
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
    // An unchanged pointer could still belong to a closed connection, so a query shows that the
    // handle works.
    QCOMPARE(sqlite3_exec(held, "SELECT count(*) FROM dp_sys_config", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread third([&] {
        thirdOpened = openDB() == 0;
        closeDB();
    });
    // The third thread may be waiting inside openDB() now. The close has to come before join(), or
    // both threads would wait for each other.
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
    // Announced twice because two calls run into the held database: the open inside getOne() and
    // the direct openDB() after it.
    QTest::ignoreMessage(QtCriticalMsg, "openDB: this thread already holds the main database");
    QTest::ignoreMessage(QtCriticalMsg, "openDB: this thread already holds the main database");
    // A table operation run inside an open span fails instead of hanging, and
    // leaves the outer handle open.
    SQLiteDB::SysConfigInfo info{};
    QCOMPARE(SQLiteDB::SysConfigTable().getOne("sys_setting", "init_grid", &info), 1);
    QCOMPARE(openDB(), 1);
    QCOMPARE(mainDbHandle(), held);
    // One close is enough. The refused opens are not counted as nested holds, so the handle is
    // gone after this call.
    QCOMPARE(closeDB(), 0);
    QCOMPARE(mainDbHandle(), nullptr);
}

void TstDbConnection::transactionHelpers()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Without an open main database the helper answers SQLITE_MISUSE instead of passing a null
    // handle to SQLite.
    QCOMPARE(beginTransaction(), SQLITE_MISUSE);

    QCOMPARE(openDB(), 0);
    QCOMPARE(beginTransaction(), SQLITE_OK);
    QCOMPARE(sqlite3_exec(mainDbHandle(), "INSERT INTO dp_sys_config VALUES ('t', 'a', '1')", nullptr, nullptr,
                          nullptr),
             SQLITE_OK);
    // Row 'a' is rolled back and row 'b' is committed further down, so the final query must find
    // "b" alone. The second begin also shows that the rollback really ended the first transaction.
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
    // 7 is a value the callback does not write, so the 0 below is its answer for a NULL row and
    // not a leftover. In the two-row queries NULL then 'x' gives 1, and 'x' then NULL gives 0:
    // each row overwrites the result of the one before. Callers must set the variable first, as an
    // empty result leaves it untouched.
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

void TstDbConnection::connectionKeptUntilThreadEnds()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(openFilesOn(db.path()), 0);
    std::atomic<int> first{-1};
    std::atomic<int> second{-1};
    std::atomic<int> whileKept{-1};
    {
        Worker worker;
        worker.run([&] { first = storeSetting("a"); });
        // Counted from the main thread while the worker is idle but alive, so the one descriptor
        // found is the connection kept after storeSetting() closed its access.
        whileKept = openFilesOn(db.path());
        worker.run([&] { second = storeSetting("b"); });
        // One connection for both accesses.
        QCOMPARE(openFilesOn(db.path()), whileKept.load());
    }
    QCOMPARE(first.load(), 0);
    QCOMPARE(second.load(), 0);
    QCOMPARE(whileKept.load(), 1);
    // The thread ended: its connection went with it.
    QCOMPARE(openFilesOn(db.path()), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config WHERE name = 'worker'"), QString("2"));
}

void TstDbConnection::uncommittedWorkRolledBackAtClose()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QCOMPARE(openDB(), 0);
    QCOMPARE(beginTransaction(), SQLITE_OK);
    QCOMPARE(sqlite3_exec(mainDbHandle(), "INSERT INTO dp_sys_config VALUES ('t', 'lost', '1')", nullptr, nullptr,
                          nullptr),
             SQLITE_OK);
    // Stepped to its first row and neither reset nor finalised, so the statement is still reading
    // when closeDB() runs. This comes on top of the uncommitted insert.
    sqlite3_stmt *left = nullptr;
    QCOMPARE(sqlite3_prepare_v2(mainDbHandle(), "SELECT name FROM dp_sys_config", -1, &left, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(left), SQLITE_ROW);
    closeDB();
    // Neither the open transaction nor the running statement holds the file:
    // another connection writes, and the next access starts its own transaction.
    QVERIFY(db.exec("INSERT INTO dp_sys_config VALUES ('t', 'other', '1')"));
    QCOMPARE(storeSetting("next"), 0);
    // 'lost' is missing because its transaction was rolled back. The 'worker' row checked next is
    // visible only if storeSetting() committed it, and not if it had joined the old transaction.
    QCOMPARE(db.column("SELECT key FROM dp_sys_config WHERE name = 't'"), QStringList{"other"});
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config WHERE name = 'worker'"), QString("1"));
    // The statement is still this test's to free, although closeDB() has ended its hold on the
    // file.
    sqlite3_finalize(left);
}

void TstDbConnection::writeAfterFileReplacedLandsInNewFile_data()
{
    // In each case the path ends up naming a different file while two threads have the old one
    // open. An open descriptor follows the file and not its name, so a connection reused without a
    // check would go on writing to the old database.
    QTest::addColumn<QString>("how");
    QTest::newRow("installed (peer fetch, project package)") << "install";
    QTest::newRow("renamed over the main file") << "rename";
    QTest::newRow("data folder replaced (first-run restore)") << "folder";
    QTest::newRow("deleted and written again") << "rewrite";
}

void TstDbConnection::writeAfterFileReplacedLandsInNewFile()
{
    QFETCH(QString, how);
    TestDatabase db;
    QVERIFY(db.isValid());
    // The row 'origin'/'new' marks the incoming database. Finding it beside the later writes
    // proves that they went into the new file.
    const QByteArray incoming = TestDatabase::shippedWith("INSERT INTO dp_sys_config VALUES ('origin', 'new', '1');");
    QVERIFY(!incoming.isEmpty());
    QVERIFY(db.dir().writeFile("incoming/Trivane.db", incoming));
    const QString main = db.path();
    // Where the earlier database can be read after the swap. Branches that put it somewhere else
    // assign their own path.
    QString old = main + ".old";

    Worker worker;
    std::atomic<int> before{-1};
    std::atomic<int> after{-1};
    // Leaves the worker with a kept connection to the old file. The main thread gets one too, as
    // each thread has to notice the replacement for its own connection.
    worker.run([&] { before = storeSetting("before"); });
    // The main thread has a connection of its own too.
    QCOMPARE(storeSetting("main before"), 0);
    QCOMPARE(before.load(), 0);

    if (how == "install") {
        QString why;
        QVERIFY2(DatabaseInstaller::install(db.dir().filePath("incoming/Trivane.db"), main, &why), qPrintable(why));
        old = DatabaseInstaller::backupPathFor(main);
        // Every thread let the old file go when it was swapped.
        QCOMPARE(openFilesOn(old), 0);
    } else if (how == "rename") {
        QVERIFY(QFile::rename(main, old));
        QVERIFY(QFile::rename(db.dir().filePath("incoming/Trivane.db"), main));
    } else if (how == "folder") {
        const QString folder = QFileInfo(main).absolutePath();
        QVERIFY(QDir().rename(folder, folder + ".old"));
        // With main at .../database/Trivane.db the whole folder moves to .../database.old, so the
        // old file is now .../database.old/Trivane.db.
        old = folder + ".old/" + QFileInfo(main).fileName();
        QVERIFY(QDir().rename(db.dir().filePath("incoming"), folder));
        // The incoming folder holds just the main database, so the log database is carried over
        // from the old folder.
        QVERIFY(QFile::copy(old.left(old.lastIndexOf('/')) + "/Trivane_Log.db", db.path(TestDatabase::Db::Log)));
    } else {
        // The copy exists only to be read at the end. The file that both threads have open is the
        // one removed on the next line.
        QVERIFY(QFile::copy(main, old));
        QVERIFY(QFile::remove(main));
        QVERIFY(db.dir().writeFile("Resources/data/database/Trivane.db", incoming));
    }

    worker.run([&] { after = storeSetting("after"); });
    QCOMPARE(after.load(), 0);
    QCOMPARE(storeSetting("main after"), 0);
    // Neither "before" nor "main before" may appear here; those rows belong to the old file, which
    // is checked next.
    QCOMPARE(db.column("SELECT key FROM dp_sys_config WHERE name IN ('origin', 'worker') ORDER BY key"),
             QStringList({"after", "main after", "new"}));
    sqlite3 *previous = nullptr;
    // Read-only, so that looking at the old database can neither create nor change it.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(old).constData(), &previous, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(previous, "SELECT group_concat(key, ',') FROM (SELECT key FROM dp_sys_config WHERE "
                                          "name = 'worker' ORDER BY key)",
                                -1, &st, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    // Copied before the finalize, which frees the text SQLite returned. The inner ORDER BY gives
    // the joined keys a fixed order.
    const QByteArray keys(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(previous);
    QCOMPARE(keys, QByteArray("before,main before"));
}

QTEST_GUILESS_MAIN(TstDbConnection)
#include "tst_dbconnection.moc"
