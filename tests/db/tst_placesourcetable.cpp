/*
 * Checks the links between places and sources, using both the returned codes and a hash of the
 * database file. The hash shows more than row counts can: a call that had nothing to change must
 * leave the file's bytes as they were.
 */
#include <QtTest>

#include "db/placesourcetable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::PlaceSourceTable;

class TstPlaceSourceTable : public QObject
{
    Q_OBJECT
private slots:
    void addTestsFirst();
    void listResults();
    void failingListWritesNothing();
    void withoutDatabase();
};

void TstPlaceSourceTable::addTestsFirst()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    PlaceSourceTable table;
    QCOMPARE(table.add(2, "it's"), 0);
    const QByteArray hash = db.fileHash();
    // The link exists already, so neither overload may write; a delete followed by an insert could
    // leave the same row but alter the file.
    QCOMPARE(table.add(2, "it's"), 0);
    QCOMPARE(table.add(2, QStringList{"it's"}), 0);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.add(2, QStringList({"b", "c", "b"})), 0);
    QStringList ids;
    QCOMPARE(table.get(2, ids), 0);
    ids.sort();
    QCOMPARE(ids, QStringList({"b", "c", "it's"}));
    QCOMPARE(table.deletePlaceSource(2, "it's"), 0);
    // An id that is not linked does not fail the call, and the others in the list are still
    // removed.
    QCOMPARE(table.deletePlaceSources(2, {"b", "missing"}), 0);
    QCOMPARE(db.column("SELECT source_id FROM dp_place_source"), QStringList{"c"});
}

void TstPlaceSourceTable::listResults()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    const QByteArray hash = db.fileHash();
    PlaceSourceTable table;
    // Empty lists are not successes here: adding gives 4 and deleting gives 1, unlike the source
    // group table, which returns 0 for both.
    QCOMPARE(table.add(1, QStringList()), 4);
    QCOMPARE(table.deletePlaceSources(1, {}), 1);
    QCOMPARE(table.add(1, nullptr), 7);
    QCOMPARE(db.fileHash(), hash);
}

void TstPlaceSourceTable::failingListWritesNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_place_source WHEN NEW.source_id = 'bad' BEGIN "
                    "SELECT RAISE(ABORT, 'no'); END;"));
    PlaceSourceTable table;
    // The row for a is inserted before bad is refused, so a count of 0 shows a rollback.
    QCOMPARE(table.add(1, QStringList({"a", "bad", "c"})), 4);
    QCOMPARE(db.value("SELECT count(*) FROM dp_place_source"), QString("0"));
}

void TstPlaceSourceTable::withoutDatabase()
{
    TestDatabase db(TestDatabase::Files::None);
    PlaceSourceTable table;
    QStringList ids;
    QCOMPARE(table.get(1, ids), 1);
    QCOMPARE(table.add(1, "a"), 1);
}

QTEST_GUILESS_MAIN(TstPlaceSourceTable)
#include "tst_placesourcetable.moc"
