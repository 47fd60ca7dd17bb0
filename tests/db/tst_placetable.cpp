/*
 * Checks that storing a place also links it to the existing sources and groups and gives the
 * administrator the right to it, and that deleting it removes those links again. Both operations
 * touch several tables, so the last test lets a trigger stop each of them and compares file hashes
 * to prove that no partial change remains. Other tests cover id allocation, the two list readers
 * and refused names.
 */
#include <QtTest>

#include <cstring>

#include "db/placetable.h"
#include "db/recordfield.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::PlaceInfo;
using SQLiteDB::PlaceTable;

namespace {

// Clears the whole struct before filling it, so fields not set here hold zero instead of stack
// contents.
PlaceInfo place(int id, const QByteArray &name, int sort = 0)
{
    PlaceInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = id;
    SQLiteDB::setField(info.name, name);
    info.sort = sort;
    return info;
}

} // namespace

class TstPlaceTable : public QObject
{
    Q_OBJECT
private slots:
    void newPlaceShowsEverything();
    void insertingAgainLinksOnce();
    void withoutAdmin();
    void validId_data();
    void validId();
    void readers();
    void deleteOne();
    void failingWritesChangeNothing();
};

void TstPlaceTable::newPlaceShowsEverything()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_source (id) VALUES ('a'), ('b'), ('c');"
                    "INSERT INTO dp_sourcegroup (id) VALUES (1), (2);"));
    PlaceTable table;
    const PlaceInfo info = place(3, "it's \"hall\"", 4);
    QCOMPARE(table.insertOne(&info), 0);
    // The times are compared inside SQL and come back as 1 for true, so the test needs no
    // knowledge of the clock: a new place has a creation time, and its update time equals it.
    QCOMPARE(db.rows("SELECT id, name, sort, gen_time > 0, gen_time = update_time FROM dp_place"),
             QList<QStringList>{QStringList({"3", "it's \"hall\"", "4", "1", "1"})});
    // The record names no sources or groups; the insert links whatever the two tables hold at that
    // moment.
    QCOMPARE(db.column("SELECT source_id FROM dp_place_source WHERE place_id = 3 ORDER BY source_id"),
             QStringList({"a", "b", "c"}));
    QCOMPARE(db.column("SELECT group_id FROM dp_place_sourcegroup WHERE place_id = 3 ORDER BY group_id"),
             QStringList({"1", "2"}));
    // The administrator, user 0 of the shipped file, gets the right.
    QCOMPARE(db.rows("SELECT user_id, place_id FROM dp_user_place"), QList<QStringList>{QStringList({"0", "3"})});
}

void TstPlaceTable::insertingAgainLinksOnce()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_source (id) VALUES ('a'), ('b');"
                    "INSERT INTO dp_sourcegroup (id) VALUES (1);"
                    "INSERT INTO dp_user_place VALUES (2, 3);"));
    PlaceTable table;
    const PlaceInfo info = place(3, "hall");
    QCOMPARE(table.insertOne(&info), 0);
    // Added between the two inserts, so the second one has a new source to link while a and b are
    // linked already. The result must be a, b, c with no repeats.
    QVERIFY(db.exec("INSERT INTO dp_source (id) VALUES ('c');"));
    const PlaceInfo renamed = place(3, "hall 2");
    // The same id again replaces the stored name instead of failing or adding a second place.
    QCOMPARE(table.insertOne(&renamed), 0);
    QCOMPARE(db.column("SELECT name FROM dp_place"), QStringList{"hall 2"});
    QCOMPARE(db.column("SELECT source_id FROM dp_place_source ORDER BY source_id"), QStringList({"a", "b", "c"}));
    QCOMPARE(db.column("SELECT group_id FROM dp_place_sourcegroup"), QStringList{"1"});
    // The admin holds one right, other users keep theirs.
    QCOMPARE(db.rows("SELECT user_id, place_id FROM dp_user_place ORDER BY user_id"),
             QList<QStringList>({{"0", "3"}, {"2", "3"}}));
}

void TstPlaceTable::withoutAdmin()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("DELETE FROM dp_user"));
    PlaceTable table;
    const PlaceInfo info = place(1, "hall");
    // Without a user row there is nobody to give the right to, yet the place is stored and the
    // call succeeds.
    QCOMPARE(table.insertOne(&info), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_place"), QString("1"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_user_place"), QString("0"));
    PlaceInfo broken = place(2, "x");
    // Leaves the name without a terminating zero, which is refused with 7, the same code as a null
    // record.
    std::memset(broken.name, 'n', sizeof broken.name);
    QCOMPARE(table.insertOne(&broken), 7);
    QCOMPARE(table.insertOne(nullptr), 7);
}

void TstPlaceTable::validId_data()
{
    QTest::addColumn<QList<int>>("places");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty table") << QList<int>() << 1;
    // The next id is the highest plus one: 7 gives 8, and the gap from 3 to 6 is not filled.
    QTest::newRow("places 1, 2 and 7") << QList<int>{1, 2, 7} << 8;
}

void TstPlaceTable::validId()
{
    QFETCH(QList<int>, places);
    QFETCH(int, expected);
    TestDatabase db;
    QVERIFY(db.isValid());
    for (int id : places)
        QVERIFY(db.exec("INSERT INTO dp_place (id) VALUES (?1)", {id}));
    QCOMPARE(PlaceTable().getValidID(), expected);
}

void TstPlaceTable::readers()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place (id, name, sort) VALUES (1, 'a', 2), (2, 'b', 1), (3, 'c', 0);"
                    "INSERT INTO dp_user_place VALUES (5, 2), (5, 3), (5, 3);"));
    PlaceTable table;
    QList<PlaceInfo> list;
    // The two readers differ for a user without rights: getList succeeds with an empty list,
    // getUserList returns 8.
    QCOMPARE(table.getList(list, 6), 0);
    QVERIFY(list.isEmpty());
    QCOMPARE(table.getUserList(list, 6), 8);
    QCOMPARE(table.getUserList(list, 5), 0);
    // User 5 holds the right to place 3 twice, but the place is listed once.
    QCOMPARE(list.size(), 2);
    // Place b comes before c although c has the lower sort value, so the list is not in ascending
    // sort order.
    QCOMPARE(QByteArray(list.at(0).name) + list.at(1).name, QByteArray("bc"));
    QCOMPARE(list.at(0).sort, 1);
}

void TstPlaceTable::deleteOne()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place (id) VALUES (1), (2);"
                    "INSERT INTO dp_user_place VALUES (1, 1), (1, 2);"
                    "INSERT INTO dp_place_source VALUES (1, 'a'), (2, 'a');"
                    "INSERT INTO dp_place_sourcegroup VALUES (1, 1), (2, 1);"
                    "INSERT INTO dp_wall (id, place_id) VALUES (1, 1);"));
    PlaceTable table;
    QCOMPARE(table.deleteOne(1), 0);
    // Each link table started with one row for place 1 and one for place 2; only the latter may
    // remain.
    for (const char *t : {"dp_user_place", "dp_place_source", "dp_place_sourcegroup"})
        QCOMPARE(db.column(QByteArray("SELECT place_id FROM ") + t), QStringList{"2"});
    QCOMPARE(db.column("SELECT id FROM dp_place"), QStringList{"2"});
    // A wall is not deleted with its place and keeps the old place id.
    QCOMPARE(db.value("SELECT place_id FROM dp_wall"), QString("1"));
    QCOMPARE(table.updatePlaceName(2, "it's"), 0);
    QCOMPARE(db.value("SELECT name FROM dp_place"), QString("it's"));
    // A name of 256 characters is refused.
    QCOMPARE(table.updatePlaceName(2, QByteArray(256, 'x').constData()), 7);
}

void TstPlaceTable::failingWritesChangeNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // The rows make both triggers fire: source a is not linked yet, so the insert has a link to
    // add, and the group row gives the delete something to remove. A row trigger does not fire
    // when no row is affected.
    QVERIFY(db.exec("INSERT INTO dp_source (id) VALUES ('a');"
                    "INSERT INTO dp_place (id, name) VALUES (1, 'old');"
                    "INSERT INTO dp_place_source VALUES (1, 'b'); INSERT INTO dp_place_sourcegroup VALUES (1, 1);"
                    "CREATE TRIGGER refuse BEFORE INSERT ON dp_place_source BEGIN SELECT RAISE(ABORT, 'no'); END;"
                    "CREATE TRIGGER refuse_delete BEFORE DELETE ON dp_place_sourcegroup BEGIN SELECT RAISE(ABORT, "
                    "'no'); END;"));
    const QByteArray hash = db.fileHash();
    PlaceTable table;
    const PlaceInfo info = place(1, "new");
    QCOMPARE(table.insertOne(&info), 4);
    QCOMPARE(table.deleteOne(1), 5);
    // Equal hashes mean that the new name and whatever was deleted before the refusal were rolled
    // back.
    QCOMPARE(db.fileHash(), hash);
}

QTEST_GUILESS_MAIN(TstPlaceTable)
#include "tst_placetable.moc"
