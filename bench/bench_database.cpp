/*
 * Measures four database jobs: settings access, a schema upgrade with nothing to do, one with much
 * to do, and adding and listing many sources. Each test makes its own TestDatabase, so none
 * depends on rows or schema changes left by another. Only the settings test enforces time ratios;
 * the others report their times and fail only on wrong results. Contents are checked as well as
 * return codes, so a fast run that stored the wrong data does not pass.
 */
#include <QtTest>

#include <cstring>

#include <sqlite3.h>

#include "db/uidata.h"
#include "bench/interleavedrounds.h"
#include "db/recordfield.h"
#include "db/sourcetable.h"
#include "db/sqlstatement.h"
#include "db/sysconfigtable.h"
#include "tests/support/sourcerecords.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::SysConfigInfo;
using SQLiteDB::SysConfigTable;

namespace {

constexpr int kReads = 1000;
// Also the number of distinct keys per side, as each write of a round has its own key.
constexpr int kWrites = 200;
constexpr int kMinRounds = 7;
constexpr int kMaxRounds = 21;
constexpr double kReadTarget = 1.5;
constexpr double kWriteTarget = 1.3;

// Builds the record for one write: i = 1 in round 3 gives key "key1" and value "value 1 3". The
// round number makes repeated writes change the stored value instead of writing the same one
// again.
SysConfigInfo setting(const char *name, int i, int round)
{
    SysConfigInfo info;
    // Clears the fixed-size fields first, so no stack garbage stays behind the texts set below.
    std::memset(&info, 0, sizeof info);
    SQLiteDB::setField(info.name, name);
    SQLiteDB::setField(info.key, "key" + QByteArray::number(i));
    SQLiteDB::setField(info.value, "value " + QByteArray::number(i) + " " + QByteArray::number(round));
    return info;
}

} // namespace

// The settings table's reads and writes as the program runs them (each
// access one transaction of the table class, on the calling thread's kept
// connection, under the process-wide lock) against the same statements on
// one connection the benchmark opened itself, each access still its own
// transaction with its statement prepared anew. A round takes a few tens of
// milliseconds, so one side's single luckiest round would decide a
// comparison of best rounds: each side is judged by its trimmed mean.
class BenchDatabase : public QObject
{
    Q_OBJECT
private slots:
    void settingsAgainstOneHandle();
    void upgradeOfShippedDatabase();
    void upgradeOfOlderDatabase();
    void sourcesWithAllocation();
};

void BenchDatabase::settingsAgainstOneHandle()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    sqlite3 *handle = nullptr;
    // A second connection to the file the table class uses. It stays open for all rounds, so
    // opening it is not part of any measured time.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    SysConfigTable table;
    // Counts the rounds of both sides together, so the two sides never write the same round
    // number.
    int writeRound = 0;
    int readRound = 0;
    // Shared by the four lambdas below and never set back to true: after one failure each later
    // round returns -1.
    bool ok = true;

    const auto tableWrites = [&] {
        const int round = ++writeRound;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kWrites; ++i) {
            const SysConfigInfo info = setting("bench", i, round);
            // The call comes before "&& ok", so the remaining accesses still run after a failure.
            // The same order is used in the loops below.
            ok = table.insertOne(&info) == 0 && ok;
        }
        return ok ? timer.nsecsElapsed() / 1e6 : -1.0;
    };
    const auto handleWrites = [&] {
        const int round = ++writeRound;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kWrites; ++i) {
            // Uses the name "base" where the table side uses "bench", so the two sides write
            // separate rows of the same table.
            const SysConfigInfo info = setting("base", i, round);
            // An explicit transaction for each write, so that this side commits as often as the
            // table class does.
            ok = sqlite3_exec(handle, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
            ok = SysConfigTable::upsert(handle, info, DB_SITE("bench")) == SQLITE_OK && ok;
            ok = sqlite3_exec(handle, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        }
        return ok ? timer.nsecsElapsed() / 1e6 : -1.0;
    };
    InterleavedRounds writes;
    // Must finish before the reads, which need the rows written here.
    QVERIFY(writes.runUntil(kWriteTarget, kMinRounds, kMaxRounds, tableWrites, handleWrites));
    // Later rounds overwrite the same keys, so the count is 2 * 200 = 400 however many rounds were
    // run.
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config WHERE name IN ('bench', 'base')"),
             QString::number(2 * kWrites));

    // Both read what their last writes left.
    const QByteArray benchValue = db.value("SELECT value FROM dp_sys_config WHERE name = 'bench' AND key = 'key1'")
                                      .toUtf8();
    // Both expected values are fetched from the database, because the last round number of each
    // side depends on how many rounds were run and in which order.
    const QByteArray baseValue = db.value("SELECT value FROM dp_sys_config WHERE name = 'base' AND key = 'key1'")
                                     .toUtf8();
    // Makes sure that real rows were found before the reads are compared with them.
    QVERIFY(benchValue.startsWith("value 1 ") && baseValue.startsWith("value 1 "));
    const auto tableReads = [&] {
        ++readRound;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kReads; ++i) {
            // Starts with "value 0 0", which differs from the expected value of key1, so a read
            // that fills in nothing is noticed.
            SysConfigInfo info = setting("bench", 0, 0);
            ok = table.getOne("bench", i % 2 ? "key1" : "key0", &info) == 0 && ok;
            // Reads alternate between two keys; only the odd ones, for key1, are compared by
            // value.
            ok = (i % 2 == 0 || QByteArray(info.value) == benchValue) && ok;
        }
        return ok ? timer.nsecsElapsed() / 1e6 : -1.0;
    };
    const auto handleReads = [&] {
        ++readRound;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kReads; ++i) {
            ok = sqlite3_exec(handle, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
            SQLiteDB::SqlStatement st(handle,
                                      "select `value` from `dp_sys_config` where `name` = ?1 and `key` = ?2 limit 1",
                                      DB_SITE("bench"));
            st.bindAll("base", QByteArray(i % 2 ? "key1" : "key0"));
            // For key0 it is enough that a row is found, the same rule as on the table side.
            ok = st.next() && (i % 2 == 0 || st.columnBytes(0) == baseValue) && ok;
            ok = sqlite3_exec(handle, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        }
        return ok ? timer.nsecsElapsed() / 1e6 : -1.0;
    };
    InterleavedRounds reads;
    QVERIFY(reads.runUntil(kReadTarget, kMinRounds, kMaxRounds, tableReads, handleReads));
    sqlite3_close(handle);

    qInfo("%d settings writes, table class against one handle: %s (target %.1f)", kWrites,
          qPrintable(writes.summary()), kWriteTarget);
    qInfo("%d settings reads, table class against one handle: %s (target %.1f)", kReads,
          qPrintable(reads.summary()), kReadTarget);
    // Checked only after both summaries are printed, so a missed target still shows the figures of
    // writes and reads.
    QVERIFY2(writes.trimmedRatio() <= kWriteTarget, qPrintable(QString::number(writes.trimmedRatio())));
    QVERIFY2(reads.trimmedRatio() <= kReadTarget, qPrintable(QString::number(reads.trimmedRatio())));
}

void BenchDatabase::upgradeOfShippedDatabase()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Taken before the first upgrade call, to show afterwards that the file was not changed.
    const QByteArray hash = db.fileHash();
    // QBENCHMARK may repeat its body many times; each pass has to return 0.
    QBENCHMARK {
        QCOMPARE(UIData::upgradeDbSchema(), 0);
    }
    // Equal hashes mean that none of the passes altered the file, not even with a write that
    // leaves the same rows.
    QCOMPARE(db.fileHash(), hash);
}

void BenchDatabase::upgradeOfOlderDatabase()
{
    // One run that has everything to do: the created tables, the dropped and
    // the added columns, and 1000 cells to repair.
    TestDatabase db;
    QVERIFY(db.isValid());
    const QByteArray older = "DROP TABLE dp_ir; DROP TABLE dp_source_splicing; DROP TABLE dp_power;"
                             "DROP TABLE dp_place_source; DROP TABLE dp_place_sourcegroup;"
                             "ALTER TABLE dp_wall DROP COLUMN kvm_mode; ALTER TABLE dp_wall_node DROP COLUMN unit_w;"
                             "ALTER TABLE dp_wall_node DROP COLUMN unit_h; ALTER TABLE dp_thirdparty_data DROP COLUMN "
                             "page_name;";
    QVERIFY(db.exec(older));
    QList<QVariantList> walls;
    QList<QVariantList> cells;
    // Ten walls of 10 by 10 cells make the 1000 rows: cell 37 becomes row 3, column 7.
    for (int wall = 1; wall <= 10; ++wall) {
        walls << QVariantList{wall};
        for (int cell = 0; cell < 100; ++cell)
            cells << QVariantList{wall, cell / 10, cell % 10};
    }
    QVERIFY(db.execEach("INSERT INTO dp_wall (id, unitw, unith) VALUES (?1, 1920, 1080)", walls));
    // Inserted after unit_w and unit_h were dropped, so these cells have no size of their own
    // until the upgrade supplies one.
    QVERIFY(db.execEach("INSERT INTO dp_wall_node (wall_id, row, col) VALUES (?1, ?2, ?3)", cells));
    QElapsedTimer timer;
    timer.start();
    // Expects 1 here, against 0 for the database that needs no change.
    QCOMPARE(UIData::upgradeDbSchema(), 1);
    qInfo("upgrade of an older database with 1000 cells to repair: %.1f ms", double(timer.nsecsElapsed()) / 1e6);
    // Each cell must have taken over the 1920 by 1080 of its wall.
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_node WHERE unit_w = 1920 AND unit_h = 1080"), QString("1000"));
}

void BenchDatabase::sourcesWithAllocation()
{
    // Every source proposes the same address, so all but the first need one
    // allocated; two places get a link to each. The administrator (user 0)
    // adds them and lists them all.
    constexpr int kSources = 5000;
    constexpr int kAdministrator = 0;
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall'), (2, 'lobby');"));
    SQLiteDB::SourceTable table;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSources; ++i) {
        // Hashing the counter gives repeatable ids of 32 hex digits, a different one for each
        // source.
        const QByteArray id = QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5).toHex();
        DataSSV_Source_DevInfo record = makeSourceRecord(id, "source " + QByteArray::number(i), "239.9.9.9");
        // Ascending sort values give the list a defined order, with the last added source at its
        // end.
        record.sort = i;
        // Each add is a call of its own, so the time includes the whole cost per source. The first
        // failure ends the test.
        QCOMPARE(table.add(&record, kAdministrator), 0);
    }
    const qint64 inserting = timer.nsecsElapsed();
    timer.restart();
    QList<SourceInfo> list;
    QCOMPARE(table.getAll(list, kAdministrator), 0);
    const qint64 listing = timer.nsecsElapsed();
    QCOMPARE(list.size(), kSources);
    // 19 * 256 + 134 = 4998, the offset of the 4999th address counted from 238.0.0.0. That fits
    // 5000 sources of which the first keeps 239.9.9.9.
    QCOMPARE(QByteArray(list.last().m_multicast_ip), QByteArray("238.0.19.134"));
    // As many distinct addresses as sources means that no address was given out twice.
    QCOMPARE(db.value("SELECT count(DISTINCT m_multicast_ip) FROM dp_source"), QString::number(kSources));
    QCOMPARE(db.value("SELECT count(*) FROM dp_place_source"), QString::number(2 * kSources));
    qInfo("%d sources added with their addresses: %.3f ms each (%.0f ms in all); listed in %.1f ms (%.2f us each)",
          kSources, double(inserting) / 1e6 / kSources, double(inserting) / 1e6, double(listing) / 1e6,
          double(listing) / 1e3 / kSources);
}

QTEST_GUILESS_MAIN(BenchDatabase)
#include "bench_database.moc"
