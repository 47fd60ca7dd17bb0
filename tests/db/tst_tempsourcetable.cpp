/*
 * Checks TempSourceTable against the log database that each test's own TestDatabase provides.
 * Records go in through add or rewrite, and come back through getAll or a direct query on
 * dp_temp_source. Expected return codes are 0 for success, 4 for a refused statement and 7 for a
 * null or unterminated record.
 */
#include <QtTest>

#include <cstring>

#include "db/recordfield.h"
#include "db/tempsourcetable.h"
#include "tests/support/sourcerecords.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::TempSourceTable;

class TstTempSourceTable : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void listedIdIsKept();
    void rewriteIsAllOrNothing();
};

void TstTempSourceTable::roundTrip()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    TempSourceTable table;
    QList<DataSSV_Source_DevInfo> list;
    QCOMPARE(table.getAll(list), 0);
    QVERIFY(list.isEmpty());
    // The quotes in the name must come back unchanged. The non-default numbers below show which
    // fields survive the round trip.
    DataSSV_Source_DevInfo camera = makeSourceRecord("cam1", "O'Brien \"cam\"", "238.250.0.7");
    camera.type = 5;
    camera.audio_sample_rate = 48000;
    camera.trans_type = 4;
    camera.b_server = 1;
    SQLiteDB::setField(camera.server_ip, "10.0.0.1");
    QCOMPARE(table.add(&camera), 0);
    QCOMPARE(table.getAll(list), 0);
    QCOMPARE(list.size(), 1);
    // Neither the right's type nor the stream server are kept; sort is the
    // time of the insert.
    DataSSV_Source_DevInfo expected = camera;
    expected.trans_type = 0;
    expected.b_server = 0;
    // Cleared over its whole length because the comparison below covers every byte of the struct,
    // including those after a terminator.
    std::memset(expected.server_ip, 0, sizeof expected.server_ip);
    QVERIFY(list.at(0).sort > 1600000000000LL);
    // The insert time cannot be predicted, so it is only checked against a lower bound and then
    // copied, which leaves memcmp to test the rest.
    expected.sort = list.at(0).sort;
    QCOMPARE(std::memcmp(&list.at(0), &expected, sizeof expected), 0);
    QVERIFY(db.value("SELECT gen_time FROM dp_temp_source", TestDatabase::Db::Log).endsWith(' '));
    QCOMPARE(table.delAll(), 0);
    list.clear();
    QCOMPARE(table.getAll(list), 0);
    QVERIFY(list.isEmpty());
}

void TstTempSourceTable::listedIdIsKept()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    TempSourceTable table;
    DataSSV_Source_DevInfo camera = makeSourceRecord("cam1", "first");
    QCOMPARE(table.add(&camera), 0);
    // Equal hashes show that adding a listed id reports 0 yet leaves the file untouched, so the
    // name "first" stays.
    const QByteArray hash = db.fileHash(TestDatabase::Db::Log);
    camera = makeSourceRecord("cam1", "second");
    QCOMPARE(table.add(&camera), 0);
    QCOMPARE(db.fileHash(TestDatabase::Db::Log), hash);
    // Leaves no terminating zero in the field, which must be refused rather than read past its
    // end.
    std::memset(camera.media_url, 'u', sizeof camera.media_url);
    QCOMPARE(table.add(&camera), 7);
    QCOMPARE(table.add(nullptr), 7);
}

void TstTempSourceTable::rewriteIsAllOrNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    TempSourceTable table;
    DataSSV_Source_DevInfo old = makeSourceRecord("old", "old");
    QCOMPARE(table.add(&old), 0);

    const QList<DataSSV_Source_DevInfo> cameras{makeSourceRecord("a", "first"), makeSourceRecord("b", "second"),
                                               makeSourceRecord("a", "again")};
    // Three records give two rows: the second "a" is dropped, so the first record of an id wins
    // and the order of the list is kept.
    QCOMPARE(table.rewrite(cameras), 0);
    const QByteArray names = "SELECT name FROM dp_temp_source ORDER BY rowid";
    QCOMPARE(db.column(names, TestDatabase::Db::Log), (QStringList{"first", "second"}));

    // An insert that fails half way leaves the list as it was.
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_temp_source WHEN NEW.name = 'bad' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                    TestDatabase::Db::Log));
    // "c" could be inserted before "d" is refused, so the old rows survive only if the clearing
    // and the first insert are undone together.
    QCOMPARE(table.rewrite({makeSourceRecord("c", "third"), makeSourceRecord("d", "bad")}), 4);
    QCOMPARE(db.column(names, TestDatabase::Db::Log), (QStringList{"first", "second"}));

    DataSSV_Source_DevInfo unterminated = makeSourceRecord("e", "e");
    std::memset(unterminated.name, 'n', sizeof unterminated.name);
    // The bad record comes second, so the valid one before it must not replace the list either.
    QCOMPARE(table.rewrite({makeSourceRecord("c", "third"), unterminated}), 7);
    QCOMPARE(db.column(names, TestDatabase::Db::Log), (QStringList{"first", "second"}));

    // An empty list is valid input and clears the table.
    QCOMPARE(table.rewrite({}), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_temp_source", TestDatabase::Db::Log), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TstTempSourceTable)
#include "tst_tempsourcetable.moc"
