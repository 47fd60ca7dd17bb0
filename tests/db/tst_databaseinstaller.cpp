/*
 * Exercises DatabaseInstaller on real SQLite files: which files it accepts, how it swaps one in
 * for the current database, and how it copies a database in use. Most tests build the arriving
 * file from the shipped database plus some SQL, pass it to check or install, then compare bytes,
 * rows and the files left in the folder. An install is expected to leave the previous file as the
 * backup, to keep this installation's administrator and peers, and to change nothing when it
 * refuses. Failures must also give a reason in the string passed along.
 */
#include <atomic>
#include <thread>

#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "app/dbpaths.h"
#include "db/databaseinstaller.h"
#include "db/dbtransaction.h"
#include "db/usertable.h"
#include "tests/support/testdatabase.h"

namespace {

const QString kMain = QStringLiteral("Resources/data/database/Trivane.db");
const QString kBackup = QStringLiteral("Resources/data/database/Trivane_bak.db");
const QString kIncoming = QStringLiteral("Resources/data/database/db_temp.db");
const int kPage = 4096;

// Built on the first call and kept, so every row that starts from it works on the same bytes.
QByteArray shipped()
{
    static const QByteArray bytes = TestDatabase::shippedWith(QByteArray());
    return bytes;
}

// The log database the build generated.
QByteArray logDatabase()
{
    TestDatabase db;
    return db.fileBytes(TestDatabase::Db::Log);
}

// A sound SQLite file with a foreign table, so only a look at its tables can tell it from the
// program's own.
QByteArray otherProgramsDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.db"));
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "create table t(a); insert into t values(1);", nullptr, nullptr, nullptr);
    // Closed before the file is read, so that SQLite is done with it.
    sqlite3_close(db);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file with one of its b-tree pages overwritten.
QByteArray withBrokenPage(QByteArray bytes)
{
    // The SQLite header keeps the page size big-endian at offset 16: bytes 0x10 0x00 give 16 * 256
    // + 0 = 4096. The input must therefore hold at least 18 bytes.
    const int pageSize = (quint8(bytes.at(16)) << 8) | quint8(bytes.at(17));
    if (bytes.size() >= 3 * pageSize)
        bytes.replace(pageSize, pageSize, QByteArray(pageSize, char(0xFF)));
    // Only the second page is overwritten. The first, with the header and the schema, stays whole,
    // so the file still opens as a database. A file of fewer than three pages comes back
    // unchanged.
    return bytes;
}

// Lists the working files an install may have left in the database folder, hidden ones included;
// an empty list means it tidied up.
QStringList leftovers(TestDatabase &db)
{
    return QDir(db.dir().filePath(QStringLiteral("Resources/data/database")))
        .entryList({QStringLiteral("*.incoming.*"), QStringLiteral("*.new")}, QDir::Files | QDir::Hidden);
}

// Gives the first row of SQLite's own check, "ok" for a sound file. A file that can't be opened or
// queried gives an empty string, so comparing with "ok" fails for it as well.
QString integrity(const QString &path)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        if (st && sqlite3_step(st) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // SQLite normally hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return result;
}

} // namespace

class TestDatabaseInstaller : public QObject
{
    Q_OBJECT
private slots:
    void backupName()
    {
        QCOMPARE(DatabaseInstaller::backupPathFor(QStringLiteral("/a/b/Trivane.db")),
                 QStringLiteral("/a/b/Trivane_bak.db"));
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("kind");
        QTest::newRow("the shipped database") << shipped() << true;
        QTest::newRow("empty file") << QByteArray() << false;
        // Real files start with "SQLite format 3"; this one differs in that digit, and is repeated
        // so that shortness isn't what gives it away.
        QTest::newRow("text") << QByteArray("SQLite format 2 and then some text").repeated(10) << false;
        // The header is intact but half the pages it counts are gone.
        QTest::newRow("cut to half") << shipped().left(shipped().size() / 2) << false;
        QTest::newRow("a broken page") << withBrokenPage(shipped()) << false;
        QTest::newRow("another program's database") << otherProgramsDatabase() << false;
        // Sound as a file, but one of the tables the program needs is missing.
        QTest::newRow("without dp_user") << TestDatabase::shippedWith("DROP TABLE dp_user;") << false;
        // A trigger would run with the program's rights on its next write.
        QTest::newRow("with a trigger")
            << TestDatabase::shippedWith("CREATE TRIGGER t AFTER UPDATE ON dp_user BEGIN "
                                         "UPDATE dp_user SET password = 'x'; END;")
            << false;
        QTest::newRow("with a view") << TestDatabase::shippedWith("CREATE VIEW v AS SELECT * FROM dp_user;") << false;
        // Also a database of this program, but check looks for the main one unless told otherwise.
        QTest::newRow("the log database as the main one") << logDatabase() << false;
    }

    void check()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        TestWorkDir dir;
        QVERIFY(dir.writeFile(QStringLiteral("in.db"), bytes));
        QString why;
        QCOMPARE(DatabaseInstaller::check(dir.filePath(QStringLiteral("in.db")), &why), accepted);
        // The reason is filled exactly when the file is refused; an accepted file must leave it
        // empty.
        QCOMPARE(why.isEmpty(), accepted);
    }

    // The log database is checked against its own tables.
    void checkLogDatabase()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile(QStringLiteral("log.db"), logDatabase()));
        QVERIFY(dir.writeFile(QStringLiteral("main.db"), shipped()));
        QVERIFY(dir.writeFile(QStringLiteral("text.db"), QByteArray(4096, 'g')));
        using K = DatabaseInstaller::Kind;
        // No reason is asked for here, so check has to cope with a null pointer in both outcomes.
        QVERIFY(DatabaseInstaller::check(dir.filePath(QStringLiteral("log.db")), nullptr, K::Log));
        QVERIFY(!DatabaseInstaller::check(dir.filePath(QStringLiteral("main.db")), nullptr, K::Log));
        QVERIFY(!DatabaseInstaller::check(dir.filePath(QStringLiteral("text.db")), nullptr, K::Log));
    }

    void installKeepsTheOldFileAndItsJournal()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        const QByteArray old = db.fileBytes();
        // The extra place with id 9 marks the arriving file, so the last query can tell which
        // database is being read.
        const QByteArray incoming = TestDatabase::shippedWith("INSERT INTO dp_place (id, name) VALUES (9, '来自节点');");
        QVERIFY(!incoming.isEmpty());
        QVERIFY(db.dir().writeFile(kIncoming, incoming));
        // What a crash in the middle of a write leaves: it belongs to the old
        // file, which is read (for its administrator) once it is resolved;
        // this one is no journal and goes.
        QVERIFY(db.dir().writeFile(kMain + QStringLiteral("-journal"), "journal of the old file"));
        QString why;
        QVERIFY2(DatabaseInstaller::install(db.dir().filePath(kIncoming), db.path(), &why), qPrintable(why));
        // Byte for byte the same: the administrator in both files comes from the shipped database,
        // so nothing had to be carried over.
        QCOMPARE(db.fileBytes(), incoming);
        QCOMPARE(db.dir().readFile(kBackup), old);
        QVERIFY(!QFile::exists(db.dir().filePath(kMain + QStringLiteral("-journal"))));
        // SQLite would take a journal of this name as belonging to the backup, so it must not
        // travel along with the old file.
        QVERIFY(!QFile::exists(db.dir().filePath(kBackup + QStringLiteral("-journal"))));
        // A file already in the database folder is used up by the install, unlike one from
        // elsewhere.
        QVERIFY(!QFile::exists(db.dir().filePath(kIncoming)));
        QVERIFY(leftovers(db).isEmpty());
        // The program's own access reads the new file.
        SQLiteDB::DbTransaction tx;
        QVERIFY(tx.isOpen());
        // Starts at -1 so that the 0 expected below shows the lookup really filled it in.
        int id = -1;
        QCOMPARE(SQLiteDB::UserTable::getUserID(tx.db(), "admin", &id), 0);
        QCOMPARE(id, 0);
        tx.commit();
        QCOMPARE(db.value("SELECT name FROM dp_place WHERE id = 9"), QStringLiteral("来自节点"));
    }

    // A whole database from elsewhere brings its users, walls and sources,
    // but not the administrator (its record, password and rights rows), an
    // account posing as "admin", or the peers this installation talks to.
    void theLocalAdministratorAndPeersStay_data()
    {
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<QByteArray>("arriving");
        QTest::addColumn<bool>("untouched");
        // Clashes with the local file on purpose: another hash and token for user 0, a second
        // account named admin with rights of its own, other wall rights and another peer address.
        // User 3 and wall 9 are the parts that should arrive.
        const QByteArray theirs = "UPDATE dp_user SET pwd = 'their hash', token = 't' WHERE id = 0;"
                                  "INSERT INTO dp_user (id, name, pwd) VALUES (5, 'admin', 'second admin'), "
                                  "(3, 'op', 'op from the node');"
                                  "INSERT INTO dp_user_wall VALUES (0, 9), (5, 9), (3, 9);"
                                  "INSERT INTO dp_user_place VALUES (5, 1);"
                                  "INSERT INTO dp_sys_config VALUES ('config', 'manager_ip', '10.9.9.9');"
                                  "INSERT INTO dp_wall (id, name) VALUES (9, 'their wall');";
        // User 3 exists on both sides with different passwords, which shows that only the
        // administrator is kept and ordinary users are replaced.
        const QByteArray ours = "UPDATE dp_user SET pwd = 'local hash', login_cnt = 4 WHERE id = 0;"
                                "INSERT INTO dp_user (id, name, pwd) VALUES (3, 'op', 'op here');"
                                "INSERT INTO dp_user_wall VALUES (0, 7), (3, 7);"
                                "INSERT INTO dp_sys_config VALUES ('config', 'manager_ip', '127.0.0.8,127.0.0.9');";
        QTest::newRow("another installation's") << ours << theirs << false;
        // With no local peers to keep, the arriving address must still not get in: the peers query
        // has to give the same list before and after.
        QTest::newRow("no peers named here") << QByteArray("UPDATE dp_user SET pwd = 'local hash' WHERE id = 0;")
                                             << theirs << false;
        // The arriving file already has the same administrator, rights and peers, and only adds a
        // wall, so it should be installed without a single byte changed.
        QTest::newRow("the same records") << ours << ours + "INSERT INTO dp_wall (id, name) VALUES (9, 'their wall');"
                                          << true;
    }

    void theLocalAdministratorAndPeersStay()
    {
        QFETCH(QByteArray, local);
        QFETCH(QByteArray, arriving);
        QFETCH(bool, untouched);
        TestDatabase db;
        QVERIFY(db.exec(local));
        const QByteArray incoming = TestDatabase::shippedWith(arriving);
        QVERIFY(db.dir().writeFile(kIncoming, incoming));
        const QString admin = "SELECT id, name, pwd, token, login_cnt FROM dp_user WHERE id = 0";
        // Joins both rights tables into one list of strings: a wall row (0, 7) reads "0:7", a
        // place row "place 0". With the first data row the result must stay "0:7" and not become
        // "0:9".
        const QString rights = "SELECT user_id || ':' || wall_id FROM dp_user_wall WHERE user_id = 0 "
                               "UNION ALL SELECT 'place ' || user_id FROM dp_user_place WHERE user_id = 0";
        const QString peers = "SELECT value FROM dp_sys_config WHERE name = 'config' AND key = 'manager_ip'";
        // Taken before the install, as afterwards db.path() names the new file.
        const auto before = db.rows(admin.toUtf8());
        const QStringList rightsBefore = db.column(rights.toUtf8());
        const QStringList peersBefore = db.column(peers.toUtf8());
        QString why;
        QVERIFY2(DatabaseInstaller::install(db.dir().filePath(kIncoming), db.path(), &why), qPrintable(why));
        QCOMPARE(db.rows(admin.toUtf8()), before);
        QCOMPARE(db.column(rights.toUtf8()), rightsBefore);
        QCOMPARE(db.column(peers.toUtf8()), peersBefore);
        // User 5 also bears the name admin in the arriving file; only id 0 may be left with it.
        QCOMPARE(db.column("SELECT id FROM dp_user WHERE name = 'admin'"), QStringList{"0"});
        // The rights of the dropped account must go too, or a later user given id 5 would inherit
        // them.
        QCOMPARE(db.value("SELECT count(*) FROM dp_user_place WHERE user_id = 5"), QStringLiteral("0"));
        // The rest travels.
        QCOMPARE(db.value("SELECT name FROM dp_wall WHERE id = 9"), QStringLiteral("their wall"));
        // The last data row brings 'op here' for user 3, so this check applies to the other two
        // only.
        if (arriving.contains("op from the node"))
            QCOMPARE(db.value("SELECT pwd FROM dp_user WHERE id = 3"), QStringLiteral("op from the node"));
        // Checked both ways: the file must differ where local rows were carried into it, and must
        // be identical where there was nothing to carry.
        QCOMPARE(db.fileBytes() == incoming, untouched);
        QCOMPARE(integrity(db.path()), QStringLiteral("ok"));
        QVERIFY(leftovers(db).isEmpty());
        // Carrying rows over writes to the new file, and the journal of that write must not stay
        // beside it.
        QVERIFY(!QFile::exists(db.path() + QStringLiteral("-journal")));
    }

    // Without a local database there is no administrator to keep: the one
    // that arrives has no password, as a fresh installation's.
    void withoutALocalDatabaseTheAdministratorHasNoPassword()
    {
        TestDatabase db(TestDatabase::Files::None);
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath(QStringLiteral("in.db"));
        QFile f(path);
        const QByteArray incoming = TestDatabase::shippedWith("UPDATE dp_user SET pwd = 'their hash' WHERE id = 0;");
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(incoming) == incoming.size());
        f.close();
        const QString main = db.dir().filePath(kMain);
        QString why;
        QVERIFY2(DatabaseInstaller::install(path, main, &why), qPrintable(why));
        sqlite3 *c = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(main).constData(), &c, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        // In SQL a NULL pwd would make the whole expression NULL, so "admin/" proves that the
        // password is an empty string and the name is still there.
        sqlite3_prepare_v2(c, "SELECT name || '/' || pwd FROM dp_user WHERE id = 0", -1, &st, nullptr);
        QVERIFY(st && sqlite3_step(st) == SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))), QStringLiteral("admin/"));
        sqlite3_finalize(st);
        sqlite3_close(c);
    }

    void aFileFromElsewhereIsCopiedFirst()
    {
        TestDatabase db;
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath(QStringLiteral("package.db"));
        const QByteArray incoming = TestDatabase::shippedWith("INSERT INTO dp_place (id, name) VALUES (3, 'p');");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(incoming) == incoming.size());
        f.close();
        QString why;
        QVERIFY2(DatabaseInstaller::install(path, db.path(), &why), qPrintable(why));
        QCOMPARE(db.fileBytes(), incoming);
        // The source lies outside the database folder and belongs to someone else, so the install
        // may only copy it.
        QVERIFY(QFile::exists(path));
        QVERIFY(leftovers(db).isEmpty());
    }

    void aRefusedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Says whether the file lies in the database folder or elsewhere, since install treats the
        // two differently and both ways must refuse without a trace.
        QTest::addColumn<bool>("beside");
        QTest::newRow("text beside") << QByteArray("not a database") << true;
        QTest::newRow("broken page from elsewhere") << withBrokenPage(shipped()) << false;
    }

    void aRefusedFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, beside);
        TestDatabase db;
        const QByteArray old = db.fileBytes();
        QTemporaryDir elsewhere;
        const QString path = beside ? db.dir().filePath(kIncoming) : elsewhere.filePath(QStringLiteral("in.db"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        QString why;
        QVERIFY(!DatabaseInstaller::install(path, db.path(), &why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(db.fileBytes(), old);
        // A backup would mean that the old file had been moved before the new one was checked.
        QVERIFY(!QFile::exists(db.dir().filePath(kBackup)));
        QVERIFY(leftovers(db).isEmpty());
    }

    // Writes land two rows at a time, each pair in one transaction: a copy
    // that caught half a write would hold an odd count.
    void aSnapshotIsConsistentWhileAnotherThreadWrites()
    {
        TestDatabase db;
        // Created before the writer starts, so even the earliest copy has the table and can be
        // counted.
        QVERIFY(db.exec("CREATE TABLE pairs (n INTEGER);"));
        // Both variables are shared between the threads: stop ends the writer's loop, and written
        // tells this thread how many pairs have been committed.
        std::atomic<bool> stop{false};
        std::atomic<int> written{0};
        std::thread writer([&] {
            while (!stop) {
                {
                    // The lock is held until the transaction is destroyed.
                    SQLiteDB::DbTransaction tx;
                    if (tx.isOpen()) {
                        // Both inserts run inside the transaction opened by tx, so other readers
                        // see the two rows together or not at all.
                        sqlite3_exec(tx.db(), "INSERT INTO pairs VALUES (1); INSERT INTO pairs VALUES (2);", nullptr,
                                     nullptr, nullptr);
                        if (tx.commit() == 0)
                            ++written;
                    }
                }
                // The lock is not fair: a writer that takes it again at once
                // could keep the copy waiting for ever, and on a busy machine
                // the woken copy needs a few milliseconds to run.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        QTemporaryDir out;
        // Keeps each row count once, so more than one entry means that the copies saw different
        // states of the table.
        QSet<int> counts;
        for (int i = 0; i < 6; ++i) {
            const QString copy = out.filePath(QStringLiteral("copy%1.db").arg(i));
            QString why;
            QVERIFY2(DatabaseInstaller::snapshot(db.path(), copy, &why), qPrintable(why));
            // Row counts alone could look right in a damaged copy, so its structure is checked as
            // well.
            QCOMPARE(integrity(copy), QStringLiteral("ok"));
            sqlite3 *c = nullptr;
            sqlite3_open(QFile::encodeName(copy).constData(), &c);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(c, "SELECT count(*) FROM pairs", -1, &st, nullptr);
            QVERIFY(st && sqlite3_step(st) == SQLITE_ROW);
            const int n = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
            sqlite3_close(c);
            QCOMPARE(n % 2, 0);
            counts.insert(n);
            // Lets the writer get ahead before the next copy: at least 2 pairs must be committed
            // after the first copy and 7 after the sixth. Without this wait all six could be made
            // before the first write.
            QTRY_VERIFY(written > i + 1);
        }
        stop = true;
        // The writer uses this function's variables by reference, so it has to end before they go.
        writer.join();
        // The copies were taken between writes, not all before them.
        QVERIFY(counts.size() > 1);
    }

    // Every database file the program makes or uses is for its owner alone:
    // the accounts' password hashes are in it.
    void theFilesAreTheOwnersAlone()
    {
        TestDatabase db;
        const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        // The bits that must be clear. The tests mask with them instead of comparing whole modes,
        // because Qt may report the current user's bits next to the owner's.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(db.path(), shared));
        {
            // First use: the file as the build made it (0644) becomes 0600.
            SQLiteDB::DbTransaction tx;
            QVERIFY(tx.isOpen());
            // Sets each name to itself: a real write through the program's own access that leaves
            // the data as it was.
            QCOMPARE(sqlite3_exec(tx.db(), "UPDATE dp_place SET name = name", nullptr, nullptr, nullptr), SQLITE_OK);
            tx.commit();
        }
        QCOMPARE(QFile::permissions(db.path()) & others, QFile::Permissions());
        QTemporaryDir out;
        const QString copy = out.filePath(QStringLiteral("copy.db"));
        QString why;
        QVERIFY2(DatabaseInstaller::snapshot(db.path(), copy, &why), qPrintable(why));
        QCOMPARE(QFile::permissions(copy) & others, QFile::Permissions());
        // A received file, written with the usual mode, is installed as 0600.
        QVERIFY(db.dir().writeFile(kIncoming, shipped()));
        // Opened up again on purpose, so the check on the installed file can't pass just because
        // the file arrived closed.
        QVERIFY(QFile::setPermissions(db.dir().filePath(kIncoming), shared));
        QVERIFY2(DatabaseInstaller::install(db.dir().filePath(kIncoming), db.path(), &why), qPrintable(why));
        QCOMPARE(QFile::permissions(db.path()) & others, QFile::Permissions());
        // The backup is the former main file and holds password hashes just the same.
        QCOMPARE(QFile::permissions(db.dir().filePath(kBackup)) & others, QFile::Permissions());
    }

    void noSnapshotWithoutADatabase()
    {
        TestDatabase db(TestDatabase::Files::None);
        QTemporaryDir out;
        const QString copy = out.filePath(QStringLiteral("copy.db"));
        QString why;
        // The source is missing, so there is nothing to copy and the call must fail with a reason.
        QVERIFY(!DatabaseInstaller::snapshot(db.dir().filePath(kMain), copy, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(!QFile::exists(copy));
        // A plain sqlite3_open creates a missing file, so this makes sure that the failed attempt
        // left no empty database in the program's folder.
        QVERIFY(!QFile::exists(db.dir().filePath(kMain)));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseInstaller)
#include "tst_databaseinstaller.moc"
