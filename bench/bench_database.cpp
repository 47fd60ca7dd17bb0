#include <QtTest>

#include <cstring>

#include <sqlite3.h>

#include "app/dbconnection.h"
#include "app/uidata.h"
#include "db/recordfield.h"
#include "db/sourcetable.h"
#include "db/sqlstatement.h"
#include "db/sysconfigtable.h"
#include "tests/support/sourcerecords.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::SysConfigInfo;
using SQLiteDB::SysConfigTable;

namespace {

constexpr int kOperations = 1000;

SysConfigInfo setting(int i)
{
    SysConfigInfo info;
    std::memset(&info, 0, sizeof info);
    SQLiteDB::setField(info.name, "bench");
    SQLiteDB::setField(info.key, "key" + QByteArray::number(i));
    SQLiteDB::setField(info.value, "value " + QByteArray::number(i));
    return info;
}

double msPerOperation(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6 / kOperations;
}

} // namespace

// The table classes open and close the database file for every operation
// (under the process-wide lock); this measures what that costs against the
// same statements on one connection kept open, each write still in its own
// transaction.
class BenchDatabase : public QObject
{
    Q_OBJECT
private slots:
    void settingsOpenPerAccessAgainstOneHandle();
    void upgradeOfShippedDatabase();
    void upgradeOfOlderDatabase();
    void sourcesWithAllocation();
};

void BenchDatabase::settingsOpenPerAccessAgainstOneHandle()
{
    TestDatabase perAccess;
    QVERIFY(perAccess.isValid());
    SysConfigTable table;
    QElapsedTimer timer;

    timer.start();
    for (int i = 0; i < kOperations; ++i) {
        const SysConfigInfo info = setting(i);
        QCOMPARE(table.insertOne(&info), 0);
    }
    const qint64 writesPerAccess = timer.nsecsElapsed();
    timer.restart();
    for (int i = 0; i < kOperations; ++i) {
        SysConfigInfo info = setting(0);
        QCOMPARE(table.getOne("bench", ("key" + QByteArray::number(i)).constData(), &info), 0);
        QCOMPARE(QByteArray(info.value), "value " + QByteArray::number(i));
    }
    const qint64 readsPerAccess = timer.nsecsElapsed();
    QCOMPARE(perAccess.value("SELECT count(*) FROM dp_sys_config WHERE name = 'bench'"), QString::number(kOperations));

    TestDatabase oneHandle;
    QVERIFY(oneHandle.isValid());
    QCOMPARE(openDB(), 0);
    sqlite3 *db = mainDbHandle();
    timer.restart();
    for (int i = 0; i < kOperations; ++i) {
        const SysConfigInfo info = setting(i);
        QCOMPARE(beginTransaction(), SQLITE_OK);
        QCOMPARE(SysConfigTable::upsert(db, info, DB_SITE("bench")), SQLITE_OK);
        QCOMPARE(commitTransaction(), SQLITE_OK);
    }
    const qint64 writesOneHandle = timer.nsecsElapsed();
    timer.restart();
    for (int i = 0; i < kOperations; ++i) {
        QCOMPARE(beginTransaction(), SQLITE_OK);
        SQLiteDB::SqlStatement st(db, "select `value` from `dp_sys_config` where `name` = ?1 and `key` = ?2 limit 1",
                                  DB_SITE("bench"));
        st.bindAll("bench", "key" + QByteArray::number(i));
        QVERIFY(st.next());
        QCOMPARE(st.columnBytes(0), "value " + QByteArray::number(i));
        QCOMPARE(commitTransaction(), SQLITE_OK);
    }
    const qint64 readsOneHandle = timer.nsecsElapsed();
    closeDB();
    QCOMPARE(oneHandle.value("SELECT count(*) FROM dp_sys_config WHERE name = 'bench'"), QString::number(kOperations));

    qInfo("%d settings writes: open per access %.3f ms each, one handle %.3f ms each, ratio %.2f", kOperations,
          msPerOperation(writesPerAccess), msPerOperation(writesOneHandle), double(writesPerAccess) / writesOneHandle);
    qInfo("%d settings reads:  open per access %.3f ms each, one handle %.3f ms each, ratio %.2f", kOperations,
          msPerOperation(readsPerAccess), msPerOperation(readsOneHandle), double(readsPerAccess) / readsOneHandle);
}

void BenchDatabase::upgradeOfShippedDatabase()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    const QByteArray hash = db.fileHash();
    QBENCHMARK {
        QCOMPARE(UIData::upgradeDbSchema(), 0);
    }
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
    for (int wall = 1; wall <= 10; ++wall) {
        walls << QVariantList{wall};
        for (int cell = 0; cell < 100; ++cell)
            cells << QVariantList{wall, cell / 10, cell % 10};
    }
    QVERIFY(db.execEach("INSERT INTO dp_wall (id, unitw, unith) VALUES (?1, 1920, 1080)", walls));
    QVERIFY(db.execEach("INSERT INTO dp_wall_node (wall_id, row, col) VALUES (?1, ?2, ?3)", cells));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(UIData::upgradeDbSchema(), 1);
    qInfo("upgrade of an older database with 1000 cells to repair: %.1f ms", double(timer.nsecsElapsed()) / 1e6);
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_node WHERE unit_w = 1920 AND unit_h = 1080"), QString("1000"));
}

void BenchDatabase::sourcesWithAllocation()
{
    // Every source proposes the same address, so all but the first need one
    // allocated; two places get a link to each.
    constexpr int kSources = 5000;
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall'), (2, 'lobby');"));
    SQLiteDB::SourceTable table;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSources; ++i) {
        const QByteArray id = QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5).toHex();
        DataSSV_Source_DevInfo record = makeSourceRecord(id, "source " + QByteArray::number(i), "239.9.9.9");
        record.sort = i;
        QCOMPARE(table.add(&record, 1), 0);
    }
    const qint64 inserting = timer.nsecsElapsed();
    timer.restart();
    QList<SourceInfo> list;
    QCOMPARE(table.getAll(list, 1), 0);
    const qint64 listing = timer.nsecsElapsed();
    QCOMPARE(list.size(), kSources);
    QCOMPARE(QByteArray(list.last().m_multicast_ip), QByteArray("238.0.19.134"));
    QCOMPARE(db.value("SELECT count(DISTINCT m_multicast_ip) FROM dp_source"), QString::number(kSources));
    QCOMPARE(db.value("SELECT count(*) FROM dp_place_source"), QString::number(2 * kSources));
    qInfo("%d sources added with their addresses: %.3f ms each (%.0f ms in all); listed in %.1f ms (%.2f us each)",
          kSources, double(inserting) / 1e6 / kSources, double(inserting) / 1e6, double(listing) / 1e6,
          double(listing) / 1e3 / kSources);
}

QTEST_GUILESS_MAIN(BenchDatabase)
#include "bench_database.moc"
