/*
 * Checks that linking source groups to a place creates no duplicate rows and that unlinking
 * removes just the listed pairs.
 */
#include <QtTest>

#include "db/placesourcegrouptable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::PlaceSourceGroupTable;

class TstPlaceSourceGroupTable : public QObject
{
    Q_OBJECT
private slots:
    void addLinksEachGroupOnce();
    void delTakesOnlyTheListedGroups();
};

void TstPlaceSourceGroupTable::addLinksEachGroupOnce()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    PlaceSourceGroupTable table;
    QCOMPARE(table.add(2, {}), 0);
    // Group 3 is repeated within one list, group 5 across two calls; both must end up as one row.
    QCOMPARE(table.add(2, {3, 5, 3}), 0);
    QCOMPARE(table.add(2, {5, 7}), 0);
    QList<int> ids;
    QCOMPARE(table.get(2, ids), 0);
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, QList<int>({3, 5, 7}));
}

void TstPlaceSourceGroupTable::delTakesOnlyTheListedGroups()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_place_sourcegroup VALUES (2, 3), (2, 4), (2, 5), (1, 3);"));
    PlaceSourceGroupTable table;
    QCOMPARE(table.del(2, {3, 5}), 0);
    // Row (1, 3) stays because group 3 was listed for place 2 only.
    QCOMPARE(db.rows("SELECT place_id, group_id FROM dp_place_sourcegroup ORDER BY place_id"),
             QList<QStringList>({{"1", "3"}, {"2", "4"}}));
    // An empty list means nothing to remove, not everything.
    QCOMPARE(table.del(2, {}), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_place_sourcegroup"), QString("2"));
}

QTEST_GUILESS_MAIN(TstPlaceSourceGroupTable)
#include "tst_placesourcegrouptable.moc"
