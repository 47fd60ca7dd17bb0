/*
 * Checks how SourceTable adds, reads, changes and deletes sources, working on a fresh SQLite
 * fixture per test. Most tests write rows around the table class with storeSource(), storeTyped()
 * or plain SQL, call one operation, then compare its result code, the caller's record and the
 * stored rows. Operations that must change nothing are checked with snapshot() or a file hash
 * taken just before. Tests of the statement lists also replay the returned texts on a copy of the
 * earlier file. The expected codes are 0 for success, 1 for no database, 2 for a taken splicing
 * id, 4 for a failed addition, 5 for a failed deletion, 7 for invalid arguments and 8 for a lookup
 * without an answer.
 */
#include <QtTest>

#include <cstring>

#include <QFile>

#include "app/iphelpers.h"
#include "db/dbtable.h"
#include "db/recordfield.h"
#include "db/sourcetable.h"
#include "tests/support/sourcerecords.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::MulticastRange;
using SQLiteDB::SourceTable;

namespace {
// The administrator of the shipped file.
constexpr int kAdmin = 0;

// What the allocation and the additions write.
const QStringList kTouchedTables = {"dp_source", "dp_user_source", "dp_place_source", "dp_max_multicast",
                                    "dp_recycle_multicast"};

// Reads whole tables into one comparable value. Rows come in rowid order, so two snapshots differ
// when a row is missing, changed or stored in another order.
QList<QStringList> snapshot(TestDatabase &db, const QStringList &tables = kTouchedTables)
{
    QList<QStringList> result;
    for (const QString &table : tables) {
        // The table's name goes in as a row of its own, so an empty table still shows and rows of
        // one table can't pass for rows of the next.
        result << QStringList{table};
        result << db.rows("SELECT * FROM `" + table.toUtf8() + "` ORDER BY rowid");
    }
    return result;
}

// A stored source row, written around the table class: named as its id, at
// 10.0.0.<length of the id>. More columns (named here, never from data) take
// the values given.
bool storeSource(TestDatabase &db, const QByteArray &id, const QByteArray &multicast,
                 const QByteArrayList &moreColumns = {}, const QVariantList &moreValues = {})
{
    QByteArray columns = "id, name, type, ip, m_multicast_ip, s_multicast_ip, media_url";
    // Numbered parameters let four values fill seven columns: ?1 is both id and name, ?3 both
    // multicast addresses, and the type is the literal 1.
    QByteArray places = "?1, ?1, 1, ?2, ?3, ?3, ?4";
    for (int i = 0; i < moreColumns.size(); ++i) {
        columns += ", " + moreColumns.at(i);
        // The extra columns start at ?5 because ?1 to ?4 are taken, so {"sort", "b_server"}
        // becomes ?5 and ?6. moreColumns and moreValues must have the same length and order.
        places += ", ?" + QByteArray::number(5 + i);
    }
    return db.exec("INSERT INTO dp_source (" + columns + ") VALUES (" + places + ")",
                   QVariantList{id, "10.0.0." + QByteArray::number(id.size()), multicast, "rtsp://x/" + id}
                       + moreValues);
}

// The sources a fixture starts with, by id and multicast address.
struct StoredSource
{
    QByteArray id;
    QByteArray multicast;
};
using StoredSources = QList<StoredSource>;

// Stops at the first row that can't be stored and leaves the earlier ones in place, so callers
// wrap it in QVERIFY to end the test there.
bool storeSources(TestDatabase &db, const StoredSources &sources)
{
    for (const StoredSource &s : sources) {
        if (!storeSource(db, s.id, s.multicast))
            return false;
    }
    return true;
}

// A stored source of that type and main multicast address, written around
// the table class.
bool storeTyped(TestDatabase &db, const QByteArray &id, int type, const QString &multicast)
{
    // Unlike storeSource(), this leaves the ip and the secondary multicast address empty and uses
    // the id as media URL too. Only the type and the main address matter to the splicing tests.
    return db.exec("INSERT INTO dp_source (id, name, type, ip, m_multicast_ip, s_multicast_ip, media_url) VALUES "
                   "(?1, ?1, ?2, '', ?3, '', ?1)",
                   {id, type, multicast});
}

// A splicing source record with `cells` cells of 1 x cells, as the splicing
// dialog makes them.
DataSSV_Source_DevInfo splicingRecord(const QByteArray &id, const QByteArray &multicast)
{
    DataSSV_Source_DevInfo r = makeSourceRecord(id, id, multicast);
    r.type = 93;
    // Clears the whole secondary address that makeSourceRecord() may have filled in. addSplicing()
    // later checks that it is still empty in both the record and the row.
    std::memset(r.s_multicast_ip, 0, sizeof r.s_multicast_ip);
    // The record is 1 by 2 whatever number of cells a test passes along. The addSplicing() test
    // reads these two values back from the row.
    r.width = 1;
    r.height = 2;
    return r;
}

// Builds one row of cells, all belonging to sourceId, with the column counting up from 0.
QList<SQLiteDB::SplicingCellInfo> splicingCells(const QByteArray &sourceId, int count)
{
    QList<SQLiteDB::SplicingCellInfo> cells;
    for (int i = 0; i < count; ++i) {
        SQLiteDB::SplicingCellInfo cell;
        // Zeroing first gives the fields not set below a known value: row and top stay 0 and
        // sub_source_id stays empty, as the addSplicing() test expects to find them stored.
        std::memset(&cell, 0, sizeof cell);
        SQLiteDB::setField(cell.source_id, sourceId);
        cell.col = i;
        // Cells stand side by side without a gap: cell 0 starts at 0, cell 1 at 1920 and cell 2 at
        // 3840.
        cell.left = i * 1920;
        cell.width = 1920;
        cell.height = 1080;
        cells << cell;
    }
    return cells;
}

// Keeps the order of the list, so one comparison of ids checks both which sources a reader
// returned and how it sorted them.
QStringList sourceIds(const QList<SourceInfo> &list)
{
    QStringList ids;
    for (const SourceInfo &info : list)
        ids << QString::fromUtf8(info.id);
    return ids;
}

} // namespace

// Test data columns are held in QVariant, which needs the type registered before addColumn() and
// QFETCH use it. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(StoredSources)

class TstSourceTable : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data isn't run
    // as a test of its own; it supplies the rows for the slot of the same name.
    void allocation_data();
    void allocation();
    void exhaustedRangeAddsNothing();
    void unknownUserWritesNothing();
    void existingIdChangesNothing();
    void invalidRecords_data();
    void invalidRecords();
    void failurePartWayLeavesNothing_data();
    void failurePartWayLeavesNothing();
    void add2ListReplaysExactly_data();
    void add2ListReplaysExactly();
    void newSourceIsGivenAndShownEverywhere();
    void fullRecordRoundTrip();
    void readersFilterAndOrder();
    void updatesByIp();
    void mainFormatById();
    void singleValues();
    void delsTakesEveryReference();
    void recyclingRule_data();
    void recyclingRule();
    void delKeepsWindowsAndLinks();
    void delWithStatementList_data();
    void delWithStatementList();
    void addresslessSourceLeavesInputIds_data();
    void addresslessSourceLeavesInputIds();
    void failingDeletionDeletesNothing();
    void delByGroupAndDelAll();
    void splicingAddress_data();
    void splicingAddress();
    void addSplicing_data();
    void addSplicing();
    void addSplicingAllOrNothing_data();
    void addSplicingAllOrNothing();
    void withoutDatabase();
    void hasSourceTellsAbsentFromUnanswered();
    void addTellsAnExistingId();
    void addAllKeepsEachRecordApart();
    void addAllFailingRecordLeavesOnlyItsOwn();
};

// Each row gives the stored state, a proposed address, the address add() must settle on, and what
// dp_max_multicast and dp_recycle_multicast hold afterwards. Together they fix the order of
// choice: a free proposal, then a usable recycled address, then the next free one above the stored
// maximum.
void TstSourceTable::allocation_data()
{
    QTest::addColumn<StoredSources>("sources");
    QTest::addColumn<QByteArray>("setup"); // run after the sources are stored
    QTest::addColumn<QByteArray>("proposal");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("maxAfter");
    QTest::addColumn<QStringList>("recycleAfter");

    const StoredSources taken{{"s1", "239.1.2.3"}};
    // Nothing is allocated here, so neither bookkeeping table gets a row.
    QTest::newRow("free proposal is kept") << StoredSources() << QByteArray() << QByteArray("239.1.2.3")
                                           << QByteArray("239.1.2.3") << QStringList() << QStringList();
    // Without a stored maximum the allocation begins at the first address of the range and records
    // that address as the new maximum.
    QTest::newRow("taken proposal gets the first address")
        << taken << QByteArray() << QByteArray("239.1.2.3") << QByteArray("238.0.0.0") << QStringList{"238.0.0.0"}
        << QStringList();
    // The address counts up as one number, so the last octet carries into the third. The .255 and
    // .0 addresses are used like the others.
    QTest::newRow("after 238.0.0.255 comes 238.0.1.0")
        << taken << QByteArray("INSERT INTO dp_max_multicast VALUES ('238.0.0.255');") << QByteArray("239.1.2.3")
        << QByteArray("238.0.1.0") << QStringList{"238.0.1.0"} << QStringList();
    QTest::newRow("a recycled address is used and removed")
        << taken
        << QByteArray("INSERT INTO dp_max_multicast VALUES ('238.0.0.9'); INSERT INTO dp_recycle_multicast VALUES "
                      "('238.0.0.5');")
        << QByteArray("239.1.2.3") << QByteArray("238.0.0.5") << QStringList{"238.0.0.9"} << QStringList();
    QTest::newRow("stored addresses are skipped")
        << taken + StoredSources{{"s2", "238.0.0.5"}, {"s3", "238.0.0.6"}}
        << QByteArray("INSERT INTO dp_max_multicast VALUES ('238.0.0.4');") << QByteArray("239.1.2.3")
        << QByteArray("238.0.0.7") << QStringList{"238.0.0.7"} << QStringList();
    QTest::newRow("the range wraps before 238.250")
        << taken + StoredSources{{"s2", "238.0.0.0"}}
        << QByteArray("INSERT INTO dp_max_multicast VALUES ('238.249.255.255');") << QByteArray("239.1.2.3")
        << QByteArray("238.0.0.1") << QStringList{"238.0.0.1"} << QStringList();
    QTest::newRow("recycled addresses in use or outside the range are passed over")
        << taken + StoredSources{{"s2", "238.0.0.5"}}
        << QByteArray("INSERT INTO dp_max_multicast VALUES ('238.0.0.9'); INSERT INTO dp_recycle_multicast VALUES "
                      "('238.0.0.5'), ('239.1.1.1'), ('238.250.0.1'), ('238.0.0.8');")
        << QByteArray("239.1.2.3") << QByteArray("238.0.0.8") << QStringList{"238.0.0.9"}
        << QStringList{"238.0.0.5", "239.1.1.1", "238.250.0.1"};
    // A free proposal is kept even when it lies outside the range add() allocates from; the range
    // limits only what the allocation itself picks.
    QTest::newRow("a free camera address is kept") << taken << QByteArray() << QByteArray("238.250.0.1")
                                                   << QByteArray("238.250.0.1") << QStringList() << QStringList();
    // The empty text is looked up like an address. Source s1 has a real one, so no source holds
    // the empty text and the new source is stored without an address.
    QTest::newRow("empty proposal kept while no source has one")
        << taken << QByteArray() << QByteArray() << QByteArray() << QStringList() << QStringList();
    // Here s2 already has the empty address, so the empty proposal counts as taken and the
    // allocation runs.
    QTest::newRow("empty proposal allocated when a source has one")
        << StoredSources{{"s2", ""}} << QByteArray() << QByteArray() << QByteArray("238.0.0.0")
        << QStringList{"238.0.0.0"} << QStringList();
}

void TstSourceTable::allocation()
{
    QFETCH(StoredSources, sources);
    QFETCH(QByteArray, setup);
    QFETCH(QByteArray, proposal);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, maxAfter);
    QFETCH(QStringList, recycleAfter);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSources(db, sources));
    if (!setup.isEmpty())
        QVERIFY(db.exec(setup));
    DataSSV_Source_DevInfo record = makeSourceRecord("new", "new", proposal);
    SourceTable table;
    QCOMPARE(table.add(&record, kAdmin), 0);
    // add() writes the address it settled on back into the caller's record, for the main and the
    // secondary stream alike. The caller's copy and the stored row must agree.
    QCOMPARE(QByteArray(record.m_multicast_ip), expected);
    QCOMPARE(QByteArray(record.s_multicast_ip), expected);
    // Both streams share one multicast address and are told apart by their ports.
    QCOMPARE(db.rows("SELECT m_multicast_ip, s_multicast_ip, m_multicast_port, s_multicast_port FROM dp_source "
                     "WHERE id = 'new'"),
             QList<QStringList>{QStringList({expected, expected, "1100", "1102"})});
    // An empty expected list means the table has no row at all, not a row with an empty address.
    QCOMPARE(db.column("SELECT ip FROM dp_max_multicast"), maxAfter);
    QCOMPARE(db.column("SELECT ip FROM dp_recycle_multicast ORDER BY rowid"), recycleAfter);
}

void TstSourceTable::exhaustedRangeAddsNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SourceTable table({ipStringToInt("238.0.0.0"), ipStringToInt("238.0.0.2")});
    QStringList got;
    // The four records propose the same address. The first keeps it, and the other three use up
    // the range one by one.
    for (const QByteArray id : {"a", "b", "c", "d"}) {
        DataSSV_Source_DevInfo record = makeSourceRecord(id, id, "239.1.1.1");
        QCOMPARE(table.add(&record, kAdmin), 0);
        got << QString::fromUtf8(record.m_multicast_ip);
    }
    QCOMPARE(got, QStringList({"239.1.1.1", "238.0.0.0", "238.0.0.1", "238.0.0.2"}));
    // Giving an address back frees it again; without one nothing is left.
    const QList<QStringList> before = snapshot(db);
    DataSSV_Source_DevInfo record = makeSourceRecord("e", "e", "239.1.1.1");
    QStringList texts;
    // With the range used up the addition fails as a whole: the record keeps its proposal, no
    // statement text is returned and the tables stay as they were.
    QCOMPARE(table.add2(&record, texts, kAdmin), 4);
    QCOMPARE(QByteArray(record.m_multicast_ip), QByteArray("239.1.1.1"));
    QVERIFY(texts.isEmpty());
    QCOMPARE(snapshot(db), before);
    // Source c held 238.0.0.1. Deleting it with dels() puts that address into the recycle table,
    // where the next add() finds it.
    QCOMPARE(table.dels({"c"}), 0);
    QCOMPARE(table.add(&record, kAdmin), 0);
    QCOMPARE(QByteArray(record.m_multicast_ip), QByteArray("238.0.0.1"));
}

void TstSourceTable::unknownUserWritesNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSource(db, "s1", "239.9.9.9"));
    // The stored place gives the addition a link to write, so one written ahead of the user check
    // would show up.
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall');"));
    // The hash covers the whole file, where snapshot() would cover only the listed tables.
    const QByteArray hash = db.fileHash();
    DataSSV_Source_DevInfo record = makeSourceRecord("new");
    SourceTable table;
    QStringList texts;
    QCOMPARE(table.add(&record, 99), 4);
    QCOMPARE(table.add2(&record, texts, 99), 4);
    QVERIFY(texts.isEmpty());
    QCOMPARE(db.fileHash(), hash);
}

// Adding an id that is already stored counts as success but writes nothing: the row keeps the name
// "first" and no statement text is returned for a peer.
void TstSourceTable::existingIdChangesNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SourceTable table;
    DataSSV_Source_DevInfo first = makeSourceRecord("same", "first", "239.9.9.9");
    QCOMPARE(table.add(&first, kAdmin), 0);
    const QList<QStringList> before = snapshot(db);
    DataSSV_Source_DevInfo again = makeSourceRecord("same", "second", "239.9.9.9");
    QStringList texts;
    QCOMPARE(table.add2(&again, texts, kAdmin), 0);
    QVERIFY(texts.isEmpty());
    // The proposal is in use by the stored row, yet it isn't replaced. An existing id ends the
    // addition before the record is given another address.
    QCOMPARE(QByteArray(again.m_multicast_ip), QByteArray("239.9.9.9"));
    QCOMPARE(snapshot(db), before);
}

void TstSourceTable::invalidRecords_data()
{
    // The number picks a case of the switch in invalidRecords(). Number 5 has no case there
    // because it passes a null pointer in place of the record.
    QTest::addColumn<int>("fault");
    QTest::newRow("empty id") << 0;
    QTest::newRow("empty name") << 1;
    QTest::newRow("empty media url") << 2;
    QTest::newRow("encode type 6") << 3;
    // The address fills its array to the last byte, so the text has no end inside the field.
    QTest::newRow("server ip without its zero") << 4;
    QTest::newRow("null record") << 5;
}

void TstSourceTable::invalidRecords()
{
    QFETCH(int, fault);
    TestDatabase db(TestDatabase::Files::None); // 7 comes before any database
    DataSSV_Source_DevInfo record = makeSourceRecord("s");
    switch (fault) {
    case 0: record.id[0] = 0; break;
    case 1: record.name[0] = 0; break;
    case 2: record.media_url[0] = 0; break;
    case 3: record.encode_type = 6; break;
    case 4: std::memset(record.server_ip, '1', sizeof record.server_ip); break;
    }
    SourceTable table;
    QStringList texts;
    // add() and add2() must refuse the same records. Code 7 instead of 1 shows that the check
    // comes before the attempt to open the database.
    QCOMPARE(table.add(fault == 5 ? nullptr : &record, kAdmin), 7);
    QCOMPARE(table.add2(fault == 5 ? nullptr : &record, texts, kAdmin), 7);
    // A counter-check with a valid record: encode type 5 is still accepted, so this call gets past
    // the validation and fails only on the missing database, with code 1.
    record = makeSourceRecord("s");
    record.encode_type = 5;
    QCOMPARE(table.add(&record, kAdmin), 1);
}

void TstSourceTable::failurePartWayLeavesNothing_data()
{
    // Each value completes a CREATE TRIGGER statement that refuses one write of the addition, so
    // the failure comes at a different step in each row.
    QTest::addColumn<QByteArray>("trigger");
    QTest::newRow("place link") << QByteArray("BEFORE INSERT ON dp_place_source");
    QTest::newRow("user right") << QByteArray("BEFORE INSERT ON dp_user_source");
    QTest::newRow("new maximum") << QByteArray("BEFORE UPDATE ON dp_max_multicast");
    // An AFTER trigger lets the source row go in first, so the rollback has a written row to take
    // back.
    QTest::newRow("source row") << QByteArray("AFTER INSERT ON dp_source");
}

void TstSourceTable::failurePartWayLeavesNothing()
{
    QFETCH(QByteArray, trigger);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSource(db, "s1", "239.9.9.9"));
    // The place and the stored maximum make sure that the addition reaches each of the statements
    // the triggers watch.
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall'); INSERT INTO dp_max_multicast VALUES "
                    "('238.0.0.3');"
                    "CREATE TRIGGER fail_here " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    const QList<QStringList> before = snapshot(db);
    // Source s1 holds the proposed address, so a new one has to be allocated. The record must
    // still show the proposal after the failure.
    DataSSV_Source_DevInfo record = makeSourceRecord("new", "new", "239.9.9.9");
    SourceTable table;
    // The list comes in with an entry of the caller's. A failed add2() must neither drop it nor
    // append any of the statements it had already run.
    QStringList texts{"earlier"};
    QCOMPARE(table.add2(&record, texts, kAdmin), 4);
    QCOMPARE(texts, QStringList{"earlier"});
    QCOMPARE(QByteArray(record.m_multicast_ip), QByteArray("239.9.9.9"));
    QCOMPARE(snapshot(db), before);
}

// The expected statements are given by their first words, in the order add2() must return them.
// The test matches them with startsWith(), so the spacing counts, including the double space after
// some INTO words.
void TstSourceTable::add2ListReplaysExactly_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<StoredSources>("sources");
    QTest::addColumn<QByteArray>("setup"); // run after the sources are stored
    QTest::addColumn<QStringList>("statements");
    // This source holds the address that the test proposes, so the rows using it go through an
    // allocation.
    const StoredSources one{{"s1", "239.9.9.9"}};
    const QByteArray places = "INSERT INTO dp_place (id, name) VALUES (1, 'hall'), (2, 'lobby');";
    // On a first allocation the maximum row is inserted before the source and updated after it.
    // One place statement is enough for both places.
    const QStringList first{"INSERT INTO  `dp_max_multicast`", "INSERT INTO  `dp_source`", "UPDATE `dp_max_multicast`",
                            "INSERT INTO `dp_user_source`", "INSERT INTO `dp_place_source`"};
    QTest::newRow("first allocation") << QByteArray("cam 1") << one << places << first;
    // Both kinds of quotes in the name must be written into the text in a form that gives the same
    // name when the text is run on its own.
    QTest::newRow("quotes in the name") << QByteArray("O'Brien \"cam\"") << one << places << first;
    // With a recycled address the maximum isn't written. The removal of the recycled row takes the
    // place of its update.
    QTest::newRow("recycled address")
        << QByteArray("O'Brien \"cam\"") << one
        << places
               + "INSERT INTO dp_max_multicast VALUES ('238.0.0.9'); INSERT INTO dp_recycle_multicast VALUES "
                 "('238.0.0.2');"
        << QStringList{"INSERT INTO  `dp_source`", "DELETE FROM `dp_recycle_multicast`",
                       "INSERT INTO `dp_user_source`", "INSERT INTO `dp_place_source`"};
    // No stored source holds the proposal and user 0 already has the right, so only the source and
    // its place links are left to write.
    QTest::newRow("no allocation, right already held")
        << QByteArray("x") << StoredSources()
        << places + "INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 'new');"
        << QStringList{"INSERT INTO  `dp_source`", "INSERT INTO `dp_place_source`"};
}

void TstSourceTable::add2ListReplaysExactly()
{
    QFETCH(QByteArray, name);
    QFETCH(StoredSources, sources);
    QFETCH(QByteArray, setup);
    QFETCH(QStringList, statements);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSources(db, sources));
    QVERIFY(db.exec(setup));
    // The copy is taken after the fixture is complete and before add2(), so it holds exactly the
    // state a peer would start from.
    const QString earlier = db.dir().filePath("earlier.db");
    QVERIFY(QFile::copy(db.path(), earlier));

    DataSSV_Source_DevInfo record = makeSourceRecord("new", name, "239.9.9.9");
    SourceTable table;
    QStringList texts;
    QCOMPARE(table.add2(&record, texts, kAdmin), 0);
    // The sizes are compared first because the loop indexes both lists by the same number.
    QCOMPARE(texts.size(), statements.size());
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(texts.at(i).startsWith(statements.at(i)), qPrintable(texts.at(i)));
    // The stored name must have its quotes exactly as given, with no trace of the escaping used in
    // the text.
    QCOMPARE(db.value("SELECT name FROM dp_source WHERE id = 'new'"), QString::fromUtf8(name));
    const QList<QStringList> after = snapshot(db);

    // A peer runs the texts one by one on its own copy of the earlier file.
    QVERIFY(QFile::remove(db.path()));
    // QFile::copy() doesn't overwrite an existing file, so the changed database has to be removed
    // before the earlier one is put back under the same path.
    QVERIFY(QFile::copy(earlier, db.path()));
    SQLiteDB::DbTable peer;
    for (const QString &text : texts)
        QCOMPARE(peer.execSql(text.toUtf8().constData()), 0);
    // The snapshots are in rowid order, so the replay must give the same rows in the same order.
    QCOMPARE(snapshot(db), after);
}

void TstSourceTable::newSourceIsGivenAndShownEverywhere()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // A link left behind by an earlier source of the same id (del keeps them).
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall'), (2, 'lobby');"
                    "INSERT INTO dp_place_source VALUES (2, 'new');"
                    "INSERT INTO dp_user (id, name) VALUES (2, 'op');"));
    DataSSV_Source_DevInfo record = makeSourceRecord("new", "cam");
    // The right row repeats the source's name and transfer type, so a value set only here shows
    // that it was copied from the record.
    record.trans_type = 3;
    SourceTable table;
    QCOMPARE(table.add(&record, 2), 0);
    // The single expected row belongs to user 2, who added the source. No further right is written
    // for the administrator.
    QCOMPARE(db.rows("SELECT user_id, source_id, source_name, trans_type FROM dp_user_source"),
             QList<QStringList>{QStringList({"2", "new", "cam", "3"})});
    // Place 2 already had a link for this id. The result holds 1 and 2 once each, so the missing
    // link was added and the old one not doubled.
    QCOMPARE(db.column("SELECT place_id FROM dp_place_source WHERE source_id = 'new' ORDER BY place_id"),
             QStringList({"1", "2"}));
}

void TstSourceTable::fullRecordRoundTrip()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // A 32-character id, a name beyond ASCII and a free address. Because the address is free,
    // add() leaves it alone and r can later be compared with what is read back.
    DataSSV_Source_DevInfo r = makeSourceRecord("0123456789abcdef0123456789abcdef", "摄像机 1", "238.250.1.2");
    r.dev_id = 70001;
    r.type = 5;
    r.trans_type = 0;
    r.encode_type = 1;
    r.fps = 30;
    r.b_bframe = 1;
    r.ref_frame = 2;
    r.b_audio = 1;
    r.audio_type = 13;
    r.audio_sample_rate = 48000;
    r.audio_frame_cnt = 1024;
    r.audio_width = 2;
    r.audio_mode = 1;
    r.group_id = 7;
    r.b_server = 1;
    SQLiteDB::setField(r.server_ip, "192.168.1.250");
    // This value doesn't fit into 32 bits, so a narrower integer anywhere between the record and
    // the column would change it.
    r.sort = 5000000000LL;
    SourceTable table;
    QCOMPARE(table.add(&r, kAdmin), 0);
    DataSSV_Source_DevInfo other = makeSourceRecord("other", "other", "239.0.0.1");
    other.type = 93;
    QCOMPARE(table.add(&other, kAdmin), 0);

    QList<DataSSV_Source_DevInfo> all;
    QCOMPARE(table.getAll(all, kAdmin), 0);
    QCOMPARE(all.size(), 2);
    // Compares every byte, including padding and whatever follows the end of a text. A reader that
    // fills only the named fields and leaves the rest unset would fail here. The record r is
    // second in the list although it was added first.
    QCOMPARE(std::memcmp(&all.at(1), &r, sizeof r), 0);
    QList<DataSSV_Source_DevInfo> byType;
    QCOMPARE(table.getAllBySourceType(byType, 93, kAdmin), 0);
    QCOMPARE(byType.size(), 1);
    QCOMPARE(QByteArray(byType.at(0).id), QByteArray("other"));
    QList<DataSSV_Source_DevInfo> below;
    // The second argument is an upper limit on the type: type 5 is returned and type 93 is not.
    QCOMPARE(table.getAllSource(below, 90, kAdmin), 0);
    QCOMPARE(below.size(), 1);
    QCOMPARE(QByteArray(below.at(0).id), QByteArray(r.id));
    QList<DataSSV_Source_DevInfo> none;
    // User 2 has no rights to these sources. That is a success with an empty list, not an error.
    QCOMPARE(table.getAll(none, 2), 0);
    QVERIFY(none.isEmpty());

    SourceInfo info;
    // The pattern makes forgotten fields visible: stream_type and time have to come back as 0, so
    // getOne() must write them even though the test stored nothing for them.
    std::memset(&info, 0x55, sizeof info);
    QCOMPARE(table.getOne(r.id, &info), 0);
    QCOMPARE(QByteArray(info.name), QByteArray("摄像机 1"));
    QCOMPARE(QByteArray(info.server_ip), QByteArray("192.168.1.250"));
    QCOMPARE(QByteArray(info.m_multicast_ip), QByteArray("238.250.1.2"));
    QCOMPARE(info.group_id, 7);
    QCOMPARE(info.stream_type, 0);
    QCOMPARE(info.time, 0);
    QCOMPARE(table.getOne("missing", &info), 8);
}

void TstSourceTable::readersFilterAndOrder()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Sources a and c share sort 2, and p and q share sort 3, so the results also show what
    // decides between equal sort values.
    QVERIFY(storeSource(db, "a", "", {"sort"}, {2}));
    QVERIFY(storeSource(db, "b", "", {"sort"}, {1}));
    QVERIFY(storeSource(db, "c", "", {"sort"}, {2}));
    // Runs before d, p and q are stored, so it renames only b and c to "n-b" and "n-c", and a to
    // "zz".
    QVERIFY(db.exec("UPDATE dp_source SET name = 'n-' || id; UPDATE dp_source SET name = 'zz' WHERE id = 'a';"));
    QVERIFY(storeSource(db, "d", "", {"sort"}, {0}));
    QVERIFY(db.exec("UPDATE dp_source SET type = 93 WHERE id = 'd';"));
    QVERIFY(storeSource(db, "p", "", {"sort"}, {3}));
    QVERIFY(db.exec("UPDATE dp_source SET name = '50% off' WHERE id = 'p';"));
    QVERIFY(storeSource(db, "q", "", {"sort"}, {3}));
    // User 2 holds the right to a twice, and both a right and a place link to d, which has type
    // 93. The readers must return a once and leave d out.
    QVERIFY(db.exec("UPDATE dp_source SET name = '500 off' WHERE id = 'q';"
                    "INSERT INTO dp_user_source (user_id, source_id) VALUES (2, 'a'), (2, 'a'), (2, 'd'), (2, 'c');"
                    "INSERT INTO dp_place_source VALUES (5, 'a'), (5, 'd'), (6, 'c');"));
    SourceTable table;
    QList<SourceInfo> list;
    // Order is by sort, then by name: c ("n-c") comes before a ("zz") at sort 2, and "50% off"
    // before "500 off" at sort 3, because the percent sign comes before the digit 0. Source d is
    // left out for its type.
    QCOMPARE(table.getAll(list, 0), 0);
    QCOMPARE(sourceIds(list), QStringList({"b", "c", "a", "p", "q"}));
    list.clear();
    // The reader with a search text also returns type 93, and an empty text matches every source.
    // Source d comes first with sort 0.
    QCOMPARE(table.getAll(list, "", 0), 0);
    QCOMPARE(sourceIds(list), QStringList({"d", "b", "c", "a", "p", "q"}));
    list.clear();
    // The percent sign is searched for literally. Taken as a LIKE wildcard it would also match
    // "500 off".
    QCOMPARE(table.getAll(list, "0%", 0), 0);
    QCOMPARE(sourceIds(list), QStringList({"p"}));
    list.clear();
    QCOMPARE(table.getAll(list, 2), 0);
    QCOMPARE(sourceIds(list), QStringList({"c", "a"}));
    list.clear();
    // For a user other than 0 the search text narrows the sources that user has a right to; of c
    // and a only "zz" contains a z.
    QCOMPARE(table.getAll(list, "z", 2), 0);
    QCOMPARE(sourceIds(list), QStringList({"a"}));
    list.clear();
    // Place 5 links both a and d, and user 2 has rights to both, but the type 93 source is left
    // out here.
    QCOMPARE(table.getAllByPlace(list, 5, 2), 0);
    QCOMPARE(sourceIds(list), QStringList({"a"}));
    list.clear();
    // Place, search text and right must hold together: c is linked to place 6, is named "n-c" and
    // belongs to user 2.
    QCOMPARE(table.getAllByPlace(list, "n-", 6, 2), 0);
    QCOMPARE(sourceIds(list), QStringList({"c"}));
    list.clear();
    QCOMPARE(table.getAllSplicingEncoder(list), 0);
    QCOMPARE(sourceIds(list), QStringList({"d"}));
    list.clear();
    QCOMPARE(table.getList(list, 7), 0);
    QVERIFY(list.isEmpty());
}

void TstSourceTable::updatesByIp()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSource(db, "a", ""));
    QVERIFY(storeSource(db, "bb", ""));
    // Both sources get one address, so an update by address has to reach two rows.
    QVERIFY(db.exec("UPDATE dp_source SET ip = '10.0.0.9';"));
    SourceTable table;
    const QByteArray hash = db.fileHash();
    // An address that no source has is a success without any write, which the unchanged file hash
    // confirms.
    QCOMPARE(table.updateSourceNameByIP("10.0.0.1", "x"), 0);
    QCOMPARE(table.updateSourceEncByIP("10.0.0.1", 1, 2, 3, 4, 5), 0);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.updateSourceNameByIP("10.0.0.9", "it's"), 0);
    QCOMPARE(db.column("SELECT name FROM dp_source"), QStringList({"it's", "it's"}));
    QCOMPARE(table.updateSourceEncByIP("10.0.0.9", 3840, 2160, 30, 1280, 720), 0);
    // The main-stream update replaces width, height and frame rate and must leave the sub-stream
    // at the 1280 x 720 set just before.
    QCOMPARE(table.updateSourceEncMainByIP("10.0.0.9", 1920, 1080, 25), 0);
    // DISTINCT folds equal rows into one, so a single result row proves that both sources were
    // changed alike. typeof() checks that the sizes are stored as integers and not as text.
    QCOMPARE(db.rows("SELECT DISTINCT width, height, fps, sub_width, sub_height, typeof(width) FROM dp_source"),
             QList<QStringList>{QStringList({"1920", "1080", "25", "1280", "720", "integer"})});
    // Sets one of the five numbers to zero at a time. The main-stream update takes only the first
    // three, so it is tried for those alone.
    for (int zero = 0; zero < 5; ++zero) {
        int v[5] = {1, 1, 1, 1, 1};
        v[zero] = 0;
        QCOMPARE(table.updateSourceEncByIP("10.0.0.9", v[0], v[1], v[2], v[3], v[4]), 7);
        if (zero < 3)
            QCOMPARE(table.updateSourceEncMainByIP("10.0.0.9", v[0], v[1], v[2]), 7);
    }
    QCOMPARE(table.updateSourceName(nullptr, "x"), 7);

    // Many encoders at once: all in one transaction, refused whole when one
    // entry is invalid.
    QVERIFY(storeSource(db, "ccc", ""));
    QVERIFY(db.exec("UPDATE dp_source SET ip = '10.0.0.7' WHERE id = 'ccc';"));
    // The first address belongs to a and bb, the second to ccc, and the third to no source, which
    // must not make the batch fail.
    const QList<SQLiteDB::SourceEncSizes> batch{{"10.0.0.9", 3840, 2160, 50, 960, 540},
                                                {"10.0.0.7", 1280, 720, 25, 352, 288},
                                                {"10.0.0.200", 1, 1, 1, 1, 1}};
    QList<SQLiteDB::SourceEncSizes> invalid = batch;
    // The invalid entry stands last, so the valid ones ahead of it would already be written if the
    // batch weren't checked or rolled back as a whole.
    invalid.append({"10.0.0.7", 1, 1, 0, 1, 1});
    const QByteArray before = db.fileHash();
    QCOMPARE(table.updateSourceEncByIPs(invalid), 7);
    // An empty address is refused as well, even though all five sizes are valid this time.
    invalid.last() = {"", 1, 1, 1, 1, 1};
    QCOMPARE(table.updateSourceEncByIPs(invalid), 7);
    QCOMPARE(table.updateSourceEncByIPs({}), 0);
    QCOMPARE(db.fileHash(), before);
    QCOMPARE(table.updateSourceEncByIPs(batch), 0);
    // Sources a and bb take the sizes of their shared address and ccc its own. The count after
    // this shows that the unmatched address created no row.
    QCOMPARE(db.rows("SELECT id, width, height, fps, sub_width, sub_height FROM dp_source ORDER BY id"),
             (QList<QStringList>{QStringList({"a", "3840", "2160", "50", "960", "540"}),
                                 QStringList({"bb", "3840", "2160", "50", "960", "540"}),
                                 QStringList({"ccc", "1280", "720", "25", "352", "288"})}));
    QCOMPARE(db.value("SELECT count(*) FROM dp_source"), QString("3"));
    QVERIFY(db.exec("DELETE FROM dp_source WHERE id = 'ccc';"));

    QCOMPARE(table.updateSort("a", 5000000000LL), 0);
    QCOMPARE(table.updateSourceGroup("a", 4), 0);
    QCOMPARE(table.updateSourceServerode("a", 1), 0);
    QCOMPARE(db.rows("SELECT sort, group_id, b_server FROM dp_source WHERE id = 'a'"),
             QList<QStringList>{QStringList({"5000000000", "4", "1"})});
}

// Polling sources have no address: their format is kept by id.
void TstSourceTable::mainFormatById()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSource(db, "a", ""));
    QVERIFY(storeSource(db, "poll", ""));
    // Source a keeps its address and poll loses its own. Both start with the same format, so a
    // change reaching the wrong row would be seen.
    QVERIFY(db.exec("UPDATE dp_source SET ip = '' WHERE id = 'poll';"
                    "UPDATE dp_source SET width = 1920, height = 1080, fps = 60;"));
    SourceTable table;
    const QByteArray hash = db.fileHash();
    QCOMPARE(table.updateSourceEncMainById(nullptr, 1, 1, 1), 7);
    QCOMPARE(table.updateSourceEncMainById("poll", 0, 1, 1), 7);
    QCOMPARE(table.updateSourceEncMainById("poll", 1, 0, 1), 7);
    QCOMPARE(table.updateSourceEncMainById("poll", 1, 1, 0), 7);
    // An unknown id is no error and writes nothing, in line with the updates by address. Only a
    // null id or a zero size is refused with 7.
    QCOMPARE(table.updateSourceEncMainById("none", 1, 1, 1), 0);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.updateSourceEncMainById("poll", 3840, 2160, 30), 0);
    QCOMPARE(db.rows("SELECT id, width, height, fps FROM dp_source ORDER BY id"),
             (QList<QStringList>{QStringList({"a", "1920", "1080", "60"}),
                                 QStringList({"poll", "3840", "2160", "30"})}));
}

void TstSourceTable::singleValues()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SourceTable table;
    // With no source stored the highest sort is 0, and an unknown id reads as server mode 0.
    // Failure is told apart by -1, as withoutDatabase() checks.
    QCOMPARE(table.getMaxSort(), qint64(0));
    QCOMPARE(table.getSourceServerMode("a"), 0);
    // The large sort value checks that getMaxSort() carries 64 bits all the way through.
    QVERIFY(storeSource(db, "a", "", {"sort", "b_server"}, {5000000000LL, 1}));
    QCOMPARE(table.getMaxSort(), qint64(5000000000LL));
    QCOMPARE(table.getSourceServerMode("a"), 1);
}

void TstSourceTable::delsTakesEveryReference()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSources(db, {{"s", "238.0.0.5"}, {"poll", ""}, {"keep", "239.0.0.1"}}));
    // Puts a reference to s into each table that dels() must clear or reset, with a reference to
    // keep beside it in several of them to show that the deletion doesn't reach too far.
    const QByteArray fixture =
        "INSERT INTO dp_user_source (user_id, source_id) VALUES (1, 's'), (1, 'keep');"
        "INSERT INTO dp_place_source VALUES (1, 's'), (1, 'keep');"
        "INSERT INTO dp_input_id (ip) VALUES ('10.0.0.1'), ('10.0.0.4');"
        "INSERT INTO dp_source_extension (id) VALUES ('s'); INSERT INTO dp_source_ipc_extension (id) VALUES ('s');"
        "INSERT INTO dp_source_plan VALUES ('poll', 's', 5, 1), ('poll', 'keep', 5, 2), ('s', 'keep', 5, 1);"
        "INSERT INTO dp_source_splicing (source_id, sub_source_id) VALUES ('spl', 's'), ('spl', 'keep');"
        "INSERT INTO dp_wall_window (id, wall_id, source_id) VALUES (1, 1, 's'), (2, 1, 'keep');"
        "INSERT INTO dp_wall_scene_window (id, source_id) VALUES (1, 's');"
        "INSERT INTO dp_wall_layout_window (id, source_id) VALUES (1, 's');"
        "INSERT INTO dp_matrix_window (id, source_id) VALUES (1, 's');"
        "INSERT INTO dp_matrix_scene_window (id, source_id) VALUES (1, 's');"
        "INSERT INTO dp_matrix_layout_window (id, source_id) VALUES (1, 's');"
        "INSERT INTO dp_wall_audiostate (wall_id, ip, win_id, status, source_id, source_url, protocol, b_server, "
        "server_ip) VALUES (1, '10.1.1.1', 1, 1, 's', 'rtsp://x', 2, 1, '10.2.2.2'), (1, '10.1.1.2', 2, 1, 'keep', "
        "'u', 0, 0, '');"
        "INSERT INTO dp_wall_scene_audiostate (source_id, win_id) VALUES ('s', 4);"
        "INSERT INTO dp_wall_layout_audiostate (source_id, win_id) VALUES ('s', 4);"
        "INSERT INTO dp_matrix_audiostate (source_id, win_id) VALUES ('s', 4);"
        "INSERT INTO dp_matrix_scene_audiostate (source_id, win_id) VALUES ('s', 4);"
        "INSERT INTO dp_matrix_layout_audiostate (source_id, win_id) VALUES ('s', 4);";
    QVERIFY(db.exec(fixture));
    SourceTable table;
    QCOMPARE(table.dels({"s"}), 0);
    QCOMPARE(db.column("SELECT id FROM dp_source ORDER BY id"), QStringList({"keep", "poll"}));
    QCOMPARE(db.column("SELECT ip FROM dp_recycle_multicast"), QStringList{"238.0.0.5"});
    QCOMPARE(db.column("SELECT ip FROM dp_input_id"), QStringList{"10.0.0.4"});
    // Counts what still refers to s, one labelled row per table or group of tables. Some counts
    // need no condition because the fixture put only rows of s there. The plan is searched in both
    // columns, since s is a polling source as well as an entry of another.
    const QByteArray leftOver =
        "SELECT 'user', count(*) FROM dp_user_source WHERE source_id = 's' UNION ALL "
        "SELECT 'place', count(*) FROM dp_place_source WHERE source_id = 's' UNION ALL "
        "SELECT 'ext', count(*) FROM dp_source_extension UNION ALL SELECT 'ipc', count(*) FROM dp_source_ipc_extension "
        "UNION ALL SELECT 'plan', count(*) FROM dp_source_plan WHERE 's' IN (source_id, sub_source_id) UNION ALL "
        "SELECT 'splicing', count(*) FROM dp_source_splicing WHERE sub_source_id = 's' UNION ALL "
        "SELECT 'windows', (SELECT count(*) FROM dp_wall_window WHERE source_id = 's') + (SELECT count(*) FROM "
        "dp_wall_scene_window) + (SELECT count(*) FROM dp_wall_layout_window) + (SELECT count(*) FROM "
        "dp_matrix_window) + (SELECT count(*) FROM dp_matrix_scene_window) + (SELECT count(*) FROM "
        "dp_matrix_layout_window)";
    for (const QStringList &row : db.rows(leftOver))
        QVERIFY2(row.at(1) == "0", qPrintable(row.join(' ')));
    // The polling source's other entry and the other windows stay.
    QCOMPARE(db.rows("SELECT source_id, sub_source_id FROM dp_source_plan"),
             QList<QStringList>{QStringList({"poll", "keep"})});
    QCOMPARE(db.value("SELECT source_id FROM dp_wall_window"), QString("keep"));
    QCOMPARE(db.value("SELECT sub_source_id FROM dp_source_splicing"), QString("keep"));
    // Audio states that played the source are reset, not removed.
    QCOMPARE(db.rows("SELECT win_id, status, source_id, source_url, protocol, b_server, server_ip, ip FROM "
                     "dp_wall_audiostate ORDER BY ip"),
             QList<QStringList>({{"-1", "0", "", "", "0", "0", "", "10.1.1.1"},
                                 {"2", "1", "keep", "u", "0", "0", "", "10.1.1.2"}}));
    // The other five audio tables are reset the same way: the row stays, with window -1 and no
    // source.
    for (const char *t : {"dp_wall_scene_audiostate", "dp_wall_layout_audiostate", "dp_matrix_audiostate",
                          "dp_matrix_scene_audiostate", "dp_matrix_layout_audiostate"})
        QCOMPARE(db.rows(QByteArray("SELECT win_id, source_id FROM ") + t),
                 QList<QStringList>{QStringList({"-1", ""})});
    // An empty list changes nothing.
    const QByteArray hash = db.fileHash();
    QCOMPARE(table.dels({}), 0);
    QCOMPARE(db.fileHash(), hash);
}

void TstSourceTable::recyclingRule_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("recycled");
    QTest::newRow("allocated address") << QByteArray("238.0.0.5") << true;
    QTest::newRow("camera address") << QByteArray("238.250.0.1") << false;
    QTest::newRow("empty address") << QByteArray() << false;
}

// Runs the same source through dels(), del() with a statement list and plain del(). The first two
// must agree on what is recycled.
void TstSourceTable::recyclingRule()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, recycled);
    const QStringList expected = recycled ? QStringList{QString::fromUtf8(address)} : QStringList();
    for (int variant = 0; variant < 3; ++variant) {
        // Each variant gets a database of its own, so an address recycled by one can't satisfy the
        // check of the next.
        TestDatabase db;
        QVERIFY(db.isValid());
        QVERIFY(storeSource(db, "s", address));
        SourceTable table;
        QStringList texts;
        if (variant == 0) {
            QCOMPARE(table.dels({"s"}), 0);
        } else if (variant == 1) {
            QCOMPARE(table.del("s", texts), 0);
        } else {
            // The plain deletion never gives an address back.
            QCOMPARE(table.del("s"), 0);
            QCOMPARE(db.column("SELECT ip FROM dp_recycle_multicast"), QStringList());
            continue;
        }
        QCOMPARE(db.column("SELECT ip FROM dp_recycle_multicast"), expected);
    }
}

void TstSourceTable::delKeepsWindowsAndLinks()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSources(db, {{"s", "238.0.0.5"}, {"poll", ""}}));
    // Source s appears on both sides of the plan and splicing tables, once as the owner and once
    // as the entry, because plain del() treats the two differently.
    QVERIFY(db.exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (1, 's');"
                    "INSERT INTO dp_place_source VALUES (1, 's');"
                      "INSERT INTO dp_source_plan VALUES ('poll', 's', 5, 1), ('s', 'poll', 5, 1);"
                      "INSERT INTO dp_source_splicing (source_id, sub_source_id) VALUES ('s', 'poll'), ('x', 's');"
                      "INSERT INTO dp_wall_window (id, source_id) VALUES (1, 's');"));
    SourceTable table;
    QCOMPARE(table.del(nullptr), 7);
    QCOMPARE(table.del("s"), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_source WHERE id = 's'"), QString("0"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_user_source"), QString("0"));
    // Only the rows that s owned are gone. Where it is an entry of another source the row stays,
    // and the same holds for the splicing cells below.
    QCOMPARE(db.rows("SELECT source_id, sub_source_id FROM dp_source_plan"),
             QList<QStringList>{QStringList({"poll", "s"})});
    QCOMPARE(db.rows("SELECT source_id, sub_source_id FROM dp_source_splicing"),
             QList<QStringList>{QStringList({"x", "s"})});
    QCOMPARE(db.value("SELECT count(*) FROM dp_place_source"), QString("1"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_window"), QString("1"));
}

void TstSourceTable::delWithStatementList_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QStringList>("statements");
    // These five follow in both cases. The leading space is part of the texts, and startsWith()
    // would fail without it.
    const QStringList common{" DELETE FROM `dp_source`", " DELETE FROM `dp_user_source`",
                             " DELETE FROM `dp_source_extension`", " DELETE FROM `dp_source_ipc_extension`",
                             " DELETE FROM `dp_source_plan`"};
    // The address is put into the recycle table after the input id is removed and before the
    // source row is deleted.
    QTest::newRow("address given back") << QByteArray("238.0.0.5")
                                        << QStringList{" DELETE FROM `dp_input_id`",
                                                       " INSERT INTO `dp_recycle_multicast`"}
                                               + common;
    QTest::newRow("camera address") << QByteArray("238.250.0.5")
                                    << QStringList{" DELETE FROM `dp_input_id`"} + common;
}

void TstSourceTable::delWithStatementList()
{
    QFETCH(QByteArray, address);
    QFETCH(QStringList, statements);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSource(db, "s'1", address));
    QVERIFY(db.exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (1, 's''1');"
                    "INSERT INTO dp_input_id (ip) VALUES ('10.0.0.3');"));
    const QString earlier = db.dir().filePath("earlier.db");
    QVERIFY(QFile::copy(db.path(), earlier));
    SourceTable table;
    // On success the new texts are appended behind what the caller already had. The entry is taken
    // off again so that the indexes match the expected list.
    QStringList texts{"earlier"};
    QCOMPARE(table.del("s'1", texts), 0);
    QCOMPARE(texts.takeFirst(), QString("earlier"));
    QCOMPARE(texts.size(), statements.size());
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(texts.at(i).startsWith(statements.at(i)), qPrintable(texts.at(i)));
    // Covers the tables in which this deletion has rows to change, which differ from those an
    // addition touches.
    const QStringList tables{"dp_source", "dp_user_source", "dp_input_id", "dp_recycle_multicast"};
    const QList<QStringList> after = snapshot(db, tables);
    // Shows that the fixture's input id really was deleted, so the comparison after the replay
    // isn't between two unchanged tables.
    QCOMPARE(db.value("SELECT count(*) FROM dp_input_id"), QString("0"));
    QVERIFY(QFile::remove(db.path()));
    QVERIFY(QFile::copy(earlier, db.path()));
    SQLiteDB::DbTable peer;
    for (const QString &text : texts)
        QCOMPARE(peer.execSql(text.toUtf8().constData()), 0);
    QCOMPARE(snapshot(db, tables), after);
}

void TstSourceTable::addresslessSourceLeavesInputIds_data()
{
    // The number chooses one of the three ways to delete; all of them must leave the input ids
    // alone.
    QTest::addColumn<int>("deletion");
    QTest::newRow("del") << 0;
    QTest::newRow("del with statements") << 1;
    QTest::newRow("dels") << 2;
}

// Input ids belong to devices; a source without an address owns none, also
// where other rows have no address yet.
void TstSourceTable::addresslessSourceLeavesInputIds()
{
    QFETCH(int, deletion);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSource(db, "poll", ""));
    QVERIFY(db.exec("UPDATE dp_source SET ip = '' WHERE id = 'poll';"
                    "INSERT INTO dp_input_id (ip, input_id) VALUES ('', 1), ('', 2), ('10.0.0.4', 3);"));
    SourceTable table;
    QStringList texts;
    const int result = deletion == 0 ? table.del("poll") : deletion == 1 ? table.del("poll", texts)
                                                                          : table.dels({"poll"});
    QCOMPARE(result, 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_source"), QString("0"));
    QCOMPARE(db.column("SELECT input_id FROM dp_input_id ORDER BY input_id"), QStringList({"1", "2", "3"}));
}

void TstSourceTable::failingDeletionDeletesNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSources(db, {{"s", "238.0.0.5"}, {"t", "238.0.0.6"}}));
    // Only t has a window, so the trigger refuses nothing that belongs to s. Both sources must
    // survive all the same, because the list is deleted as one unit.
    QVERIFY(db.exec("INSERT INTO dp_wall_window (id, source_id) VALUES (1, 't');"
                    "CREATE TRIGGER refuse BEFORE DELETE ON dp_wall_window BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    const QByteArray hash = db.fileHash();
    SourceTable table;
    QCOMPARE(table.dels({"s", "t"}), 5);
    // storeSource() sets no group, and the call for group 0 runs into the same refusal.
    QCOMPARE(table.delByGroup(0), 5);
    QCOMPARE(db.fileHash(), hash);
    QStringList texts;
    // del() leaves windows alone and so never meets the first trigger; it needs one of its own.
    // The plan row is required because a row trigger fires only when there is a row to delete.
    QVERIFY(db.exec("CREATE TRIGGER refuse_plan BEFORE DELETE ON dp_source_plan BEGIN SELECT RAISE(ABORT, 'no'); END;"
                    "INSERT INTO dp_source_plan VALUES ('s', 'x', 1, 1);"));
    QCOMPARE(table.del("s", texts), 5);
    QVERIFY(texts.isEmpty());
    QCOMPARE(table.del("s"), 5);
    QCOMPARE(db.column("SELECT id FROM dp_source ORDER BY id"), QStringList({"s", "t"}));
    // An address recycled before the failure would be free for others while its source is still
    // stored, so the recycle table must be empty too.
    QCOMPARE(db.value("SELECT count(*) FROM dp_recycle_multicast"), QString("0"));
}

void TstSourceTable::delByGroupAndDelAll()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // Sources a and b form group 4 and c is alone in group 5. Only a has an address to give back.
    QVERIFY(storeSource(db, "a", "238.0.0.1", {"group_id"}, {4}));
    QVERIFY(storeSource(db, "b", "", {"group_id"}, {4}));
    QVERIFY(storeSource(db, "c", "", {"group_id"}, {5}));
    QVERIFY(db.exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 'a'), (0, 'c'), (2, 'c');"
                    "INSERT INTO dp_place_source VALUES (1, 'a'), (1, 'c');"
                      "INSERT INTO dp_source_extension (id) VALUES ('c');"
                      "INSERT INTO dp_source_plan VALUES ('c', 'x', 1, 1);"));
    SourceTable table;
    // Deleting by group clears references as well: the place link of a goes, while that of c
    // stays.
    QCOMPARE(table.delByGroup(4), 0);
    QCOMPARE(db.column("SELECT id FROM dp_source"), QStringList{"c"});
    QCOMPARE(db.column("SELECT ip FROM dp_recycle_multicast"), QStringList{"238.0.0.1"});
    QCOMPARE(db.column("SELECT source_id FROM dp_place_source"), QStringList{"c"});
    // The argument is a user: of the two rights to c only the one of user 0 is removed, although
    // the source itself is deleted.
    QCOMPARE(table.delAll(0), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_source"), QString("0"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_source_extension"), QString("0"));
    // Other users' rights, place links and polling entries stay.
    QCOMPARE(db.rows("SELECT user_id, source_id FROM dp_user_source"), QList<QStringList>{QStringList({"2", "c"})});
    QCOMPARE(db.value("SELECT count(*) FROM dp_place_source"), QString("1"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_source_plan"), QString("1"));
}

void TstSourceTable::splicingAddress_data()
{
    QTest::addColumn<QStringList>("splicing"); // main addresses of splicing sources
    QTest::addColumn<QStringList>("others");   // of sources of other types
    QTest::addColumn<QString>("last");         // the range's end; empty: the splicing range
    QTest::addColumn<QString>("expected");

    QTest::newRow("none yet") << QStringList() << QStringList() << "" << "239.221.0.1";
    // The next address is the highest plus one, so .8 follows .7 even though .2 to .6 are free.
    QTest::newRow("one above the highest, gaps kept")
        << QStringList{"239.221.0.7", "239.221.0.1"} << QStringList() << "" << "239.221.0.8";
    QTest::newRow("no wrap inside 239.221") << QStringList{"239.221.255.255"} << QStringList() << ""
                                            << "239.222.0.0";
    QTest::newRow("empty and malformed texts count as none")
        << QStringList{"", "239.221.0.3", "239.221.0.300", "239.221.009.9", "239.221.9", "x.y.z.w", " 239.221.5.5"}
        << QStringList() << "" << "239.221.0.4";
    QTest::newRow("other types do not raise the highest")
        << QStringList() << QStringList{"239.221.9.9"} << "" << "239.221.0.1";
    QTest::newRow("an address another source uses is passed over")
        << QStringList{"239.221.0.1"} << QStringList{"239.221.0.2", "239.221.0.3"} << "" << "239.221.0.4";
    // The highest is the last address of the range, so nothing follows it. The search starts again
    // from the bottom, where .1 and .3 are used by splicing sources and .2 by an encoder.
    QTest::newRow("past the top: the lowest free one")
        << QStringList{"239.255.255.254", "239.221.0.1", "239.221.0.3"} << QStringList{"239.221.0.2"} << ""
        << "239.221.0.4";
    QTest::newRow("above the range: the lowest free one") << QStringList{"240.0.0.1"} << QStringList() << ""
                                                          << "239.221.0.1";
    QTest::newRow("the broadcast address is never handed out")
        << QStringList{"239.255.255.254", "239.221.0.1"} << QStringList() << "" << "239.221.0.2";
    // The range is cut down to three addresses, all in use. An empty result reports that none is
    // free.
    QTest::newRow("none free") << QStringList{"239.221.0.1", "239.221.0.3"} << QStringList{"239.221.0.2"}
                               << "239.221.0.3" << "";
}

void TstSourceTable::splicingAddress()
{
    QFETCH(QStringList, splicing);
    QFETCH(QStringList, others);
    QFETCH(QString, last);
    QFETCH(QString, expected);
    TestDatabase db;
    QVERIFY(db.isValid());
    int n = 0;
    // The counter runs on through both loops, so every stored id is different.
    for (const QString &address : splicing)
        QVERIFY(storeTyped(db, "s" + QByteArray::number(++n), 93, address));
    for (const QString &address : others)
        QVERIFY(storeTyped(db, "e" + QByteArray::number(++n), 1, address));
    MulticastRange range = MulticastRange::splicing();
    // Fixes both ends of the standard range, on which the expected addresses above are based.
    QCOMPARE(ipIntToString(range.first), std::string("239.221.0.1"));
    QCOMPARE(ipIntToString(range.last), std::string("239.255.255.254"));
    if (!last.isEmpty())
        range.last = ipStringToInt(last.toStdString());
    QCOMPARE(QString::fromUtf8(SourceTable().nextSplicingMulticastIp(range)), expected);
}

void TstSourceTable::addSplicing_data()
{
    QTest::addColumn<QByteArray>("proposal");
    QTest::addColumn<QStringList>("others"); // main addresses of stored encoders
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("a free proposal is kept") << QByteArray("239.221.0.5") << QStringList() << QByteArray("239.221.0.5");
    // An encoder without an address is stored too, so the empty proposal is already in use. As it
    // is no splicing source, the numbering still begins at 239.221.0.1.
    QTest::newRow("an empty proposal gets the next splicing address")
        << QByteArray() << QStringList{""} << QByteArray("239.221.0.1");
    // Taken since it was proposed: another of the splicing range, never one
    // of the general allocation.
    QTest::newRow("a taken proposal gets the next splicing address")
        << QByteArray("239.221.0.1") << QStringList{"239.221.0.1"} << QByteArray("239.221.0.2");
}

void TstSourceTable::addSplicing()
{
    QFETCH(QByteArray, proposal);
    QFETCH(QStringList, others);
    QFETCH(QByteArray, expected);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall'), (2, 'lobby');"));
    int n = 0;
    for (const QString &address : others)
        QVERIFY(storeTyped(db, "e" + QByteArray::number(++n), 1, address));
    DataSSV_Source_DevInfo record = splicingRecord("spl", proposal);
    QCOMPARE(SourceTable().addSplicing(&record, kAdmin, splicingCells("spl", 2)), 0);
    QCOMPARE(QByteArray(record.m_multicast_ip), expected);
    // Unlike add(), which fills both addresses, addSplicing() sets only the main one and leaves
    // the secondary empty.
    QCOMPARE(QByteArray(record.s_multicast_ip), QByteArray());
    QCOMPARE(db.rows("SELECT type, m_multicast_ip, s_multicast_ip, width, height FROM dp_source WHERE id = 'spl'"),
             QList<QStringList>{QStringList({"93", expected, "", "1", "2"})});
    // One row per cell, in the order given. The second starts at 1920, and sub_source_id stays
    // empty because no cell has been given a source.
    QCOMPARE(db.rows("SELECT source_id, sub_source_id, row, col, left, top, width, height FROM dp_source_splicing "
                     "ORDER BY rowid"),
             QList<QStringList>({{"spl", "", "0", "0", "0", "0", "1920", "1080"},
                                 {"spl", "", "0", "1", "1920", "0", "1920", "1080"}}));
    QCOMPARE(db.column("SELECT user_id FROM dp_user_source WHERE source_id = 'spl'"), QStringList{"0"});
    QCOMPARE(db.column("SELECT place_id FROM dp_place_source WHERE source_id = 'spl' ORDER BY place_id"),
             QStringList({"1", "2"}));
    // The splicing range keeps no stored maximum. The next address is worked out from the sources
    // themselves, so the table of the general allocation stays empty.
    QCOMPARE(db.column("SELECT ip FROM dp_max_multicast"), QStringList());
}

void TstSourceTable::addSplicingAllOrNothing_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<int>("userId");
    QTest::addColumn<QByteArray>("last"); // the splicing range's end
    QTest::addColumn<int>("expected");
    const QByteArray fail = " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    // The condition lets the cell of column 0 in and refuses column 1, so the failure comes with
    // the source and one cell already written.
    QTest::newRow("second cell insert fails")
        << "CREATE TRIGGER t BEFORE INSERT ON dp_source_splicing WHEN NEW.col = 1" + fail << kAdmin
        << QByteArray("239.255.255.254") << 4;
    QTest::newRow("place link fails") << "CREATE TRIGGER t BEFORE INSERT ON dp_place_source" + fail << kAdmin
                                      << QByteArray("239.255.255.254") << 4;
    QTest::newRow("no such user") << QByteArray() << 5 << QByteArray("239.255.255.254") << 4;
    QTest::newRow("no administrator") << QByteArray("DELETE FROM dp_user WHERE id = 0;") << kAdmin
                                      << QByteArray("239.255.255.254") << 4;
    // A taken id is reported as 2 here, whereas add() returns 0 for it.
    QTest::newRow("the id is taken") << QByteArray("INSERT INTO dp_source (id, name, type) VALUES ('spl', 'x', 1);")
                                     << kAdmin << QByteArray("239.255.255.254") << 2;
    // The range ends where it begins, and the test has already stored a splicing source on that
    // one address.
    QTest::newRow("no address free") << QByteArray() << kAdmin << QByteArray("239.221.0.1") << 4;
}

void TstSourceTable::addSplicingAllOrNothing()
{
    QFETCH(QByteArray, setup);
    QFETCH(int, userId);
    QFETCH(QByteArray, last);
    QFETCH(int, expected);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall');"));
    // This source holds the address the record proposes, so addSplicing() has to look for another.
    // After the failure the record must still show the proposal.
    QVERIFY(storeTyped(db, "old", 93, "239.221.0.1"));
    if (!setup.isEmpty())
        QVERIFY(db.exec(setup));
    // The cells belong to the same unit of work, so their table joins those compared.
    const QStringList tables = kTouchedTables + QStringList{"dp_source_splicing"};
    const QList<QStringList> before = snapshot(db, tables);
    DataSSV_Source_DevInfo record = splicingRecord("spl", "239.221.0.1");
    MulticastRange range = MulticastRange::splicing();
    range.last = ipStringToInt(last.toStdString());
    QCOMPARE(SourceTable().addSplicing(&record, userId, splicingCells("spl", 3), range), expected);
    QCOMPARE(QByteArray(record.m_multicast_ip), QByteArray("239.221.0.1"));
    QCOMPARE(snapshot(db, tables), before);

    // Refused before the database is opened.
    DataSSV_Source_DevInfo encoder = makeSourceRecord("enc");
    QCOMPARE(SourceTable().addSplicing(&encoder, kAdmin, {}), 7);
    // The cells were made for "other" while the record's id is "spl", so they don't belong to it.
    QCOMPARE(SourceTable().addSplicing(&record, kAdmin, splicingCells("other", 1)), 7);
    QCOMPARE(SourceTable().addSplicing(nullptr, kAdmin, {}), 7);
}

void TstSourceTable::withoutDatabase()
{
    TestDatabase db(TestDatabase::Files::None);
    SourceTable table;
    DataSSV_Source_DevInfo record = makeSourceRecord("s");
    QStringList texts;
    QList<SourceInfo> list;
    QList<DataSSV_Source_DevInfo> records;
    QCOMPARE(table.add2(&record, texts, 1), 1);
    QCOMPARE(table.getAll(list, 0), 1);
    QCOMPARE(table.getAll(records, 1), 1);
    QCOMPARE(table.updateSort("s", 1), 1);
    // These two return the value itself and have no separate result code, so -1 stands for
    // failure.
    QCOMPARE(table.getMaxSort(), qint64(-1));
    QCOMPARE(table.getSourceServerMode("s"), -1);
    QCOMPARE(table.del("s"), 1);
    QCOMPARE(table.del("s", texts), 1);
    QCOMPARE(table.dels({"s"}), 1);
    QCOMPARE(table.delByGroup(1), 1);
    QCOMPARE(table.delAll(0), 1);
    QVERIFY(texts.isEmpty());
    // Starts as true so that a write by the failing call would show; hasSource() must leave it
    // alone when it has no answer.
    bool found = true;
    QCOMPARE(table.hasSource("s", &found), 1);
    QVERIFY(found);
}

void TstSourceTable::hasSourceTellsAbsentFromUnanswered()
{
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        QVERIFY(storeSource(db, "here", "", {}, {}));
        SourceTable table;
        bool found = false;
        QCOMPARE(table.hasSource("here", &found), 0);
        QVERIFY(found);
        // An absent id is still an answer: the result is 0 and the flag is cleared.
        QCOMPARE(table.hasSource("gone", &found), 0);
        QVERIFY(!found);
        QCOMPARE(table.hasSource(nullptr, &found), 7);
        QCOMPARE(table.hasSource("here", nullptr), 7);
    }
    // A file without the table answers nothing: the caller must not take
    // that for a missing source.
    TestDatabase db(TestDatabase::Files::None);
    // A readable database without dp_source makes the query itself fail, which is reported as 8
    // and not as "not found".
    QVERIFY(db.create("CREATE TABLE other (a integer);"));
    QVERIFY(db.create("CREATE TABLE other (a integer);", TestDatabase::Db::Log));
    QVERIFY(db.initPaths());
    bool found = true;
    QCOMPARE(SourceTable().hasSource("here", &found), 8);
    QVERIFY(found);
}

void TstSourceTable::addTellsAnExistingId()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SourceTable table;
    DataSSV_Source_DevInfo record = makeSourceRecord("same", "first", "239.9.9.9");
    // Starts with the opposite of the expected value, so the check proves that add() sets it.
    bool exists = true;
    QCOMPARE(table.add(&record, kAdmin, &exists), 0);
    QVERIFY(!exists);
    // Stored for another user: the admin gets no link and the caller learns
    // that nothing was written.
    QVERIFY(db.exec("DELETE FROM dp_user_source"));
    const QList<QStringList> before = snapshot(db);
    DataSSV_Source_DevInfo again = makeSourceRecord("same", "second", "239.9.9.9");
    QCOMPARE(table.add(&again, kAdmin, &exists), 0);
    QVERIFY(exists);
    QCOMPARE(snapshot(db), before);
    // The flag is true from the call before. A failed addition has to clear it, even though a
    // source of this id is stored.
    QCOMPARE(table.add(&again, 99, &exists), 4);
    QVERIFY(!exists);
}

void TstSourceTable::addAllKeepsEachRecordApart()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSource(db, "stored", "238.250.5.7"));
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall');"));
    // One record for each case: a taken proposal, an id already stored, an empty id, a free
    // proposal, and an id that the same batch added earlier.
    QList<DataSSV_Source_DevInfo> records{makeSourceRecord("a", "a", "238.250.5.7"),
                                          makeSourceRecord("stored", "again", "238.250.1.1"),
                                          makeSourceRecord("", "no id", "238.250.1.2"),
                                          makeSourceRecord("b", "b", "238.250.5.8"),
                                          makeSourceRecord("a", "a twice", "238.250.5.9")};
    QVector<SourceTable::AddOutcome> outcomes;
    SourceTable table;
    QCOMPARE(table.addAll(&records, kAdmin, &outcomes), 0);
    using O = SourceTable::AddOutcome;
    // Outcomes stand in the order of the records. The second "a" counts as existing because the
    // first one of this batch is already stored, and the invalid record doesn't stop those after
    // it.
    QCOMPARE(outcomes, (QVector<O>{O::Added, O::Exists, O::Invalid, O::Added, O::Exists}));
    // The taken proposal was replaced by the first address of the range; the
    // free one was kept.
    QCOMPARE(QByteArray(records.at(0).m_multicast_ip), QByteArray("238.0.0.0"));
    QCOMPARE(QByteArray(records.at(0).s_multicast_ip), QByteArray("238.0.0.0"));
    QCOMPARE(QByteArray(records.at(3).m_multicast_ip), QByteArray("238.250.5.8"));
    QCOMPARE(db.rows("SELECT id, name, m_multicast_ip FROM dp_source ORDER BY id"),
             (QList<QStringList>{{"a", "a", "238.0.0.0"}, {"b", "b", "238.250.5.8"}, {"stored", "stored", "238.250.5.7"}}));
    // The source stored beforehand gets no right from the batch, since a record reported as
    // existing writes nothing.
    QCOMPARE(db.rows("SELECT user_id, source_id FROM dp_user_source ORDER BY source_id"),
             (QList<QStringList>{{"0", "a"}, {"0", "b"}}));
    QCOMPARE(db.rows("SELECT place_id, source_id FROM dp_place_source ORDER BY source_id"),
             (QList<QStringList>{{"1", "a"}, {"1", "b"}}));

    QList<DataSSV_Source_DevInfo> none;
    // The outcomes still hold the five entries of the call before, so the empty list must clear
    // them.
    QCOMPARE(table.addAll(&none, kAdmin, &outcomes), 0);
    QVERIFY(outcomes.isEmpty());
}

void TstSourceTable::addAllFailingRecordLeavesOnlyItsOwn()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeSource(db, "stored", "238.250.5.7"));
    // Refuses the place link of "bad" alone, so the record fails after its source row has been
    // written.
    QVERIFY(db.exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall');"
                    "CREATE TRIGGER fail_here BEFORE INSERT ON dp_place_source WHEN NEW.source_id = 'bad' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // Both propose an address that is in use, so each of them needs an allocation.
    QList<DataSSV_Source_DevInfo> records{makeSourceRecord("bad", "bad", "238.250.5.7"),
                                          makeSourceRecord("good", "good", "238.250.5.7")};
    QVector<SourceTable::AddOutcome> outcomes;
    SourceTable table;
    // The batch as a whole succeeds; the failure of one record is reported only in its outcome.
    QCOMPARE(table.addAll(&records, kAdmin, &outcomes), 0);
    using O = SourceTable::AddOutcome;
    QCOMPARE(outcomes, (QVector<O>{O::Failed, O::Added}));
    // The failed record's address went back with it: the good one gets it.
    QCOMPARE(QByteArray(records.at(0).m_multicast_ip), QByteArray("238.250.5.7"));
    // "bad" would have had 238.0.0.0. Its rollback also undid the stored maximum, so "good" starts
    // at the first address again and not at 238.0.0.1.
    QCOMPARE(QByteArray(records.at(1).m_multicast_ip), QByteArray("238.0.0.0"));
    QCOMPARE(db.rows("SELECT id FROM dp_source ORDER BY id"), (QList<QStringList>{{"good"}, {"stored"}}));
    QCOMPARE(db.rows("SELECT source_id FROM dp_user_source"), (QList<QStringList>{{"good"}}));
    QCOMPARE(db.rows("SELECT ip FROM dp_max_multicast"), (QList<QStringList>{{"238.0.0.0"}}));

    TestDatabase gone(TestDatabase::Files::None);
    // Without a database the call returns 1, yet the outcomes still have one entry per record, all
    // of them failed.
    QCOMPARE(table.addAll(&records, kAdmin, &outcomes), 1);
    QCOMPARE(outcomes, (QVector<O>{O::Failed, O::Failed}));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after this because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstSourceTable)
#include "tst_sourcetable.moc"
