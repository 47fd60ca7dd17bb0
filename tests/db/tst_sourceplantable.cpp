/*
 * Tests the list of sub-sources that a polling source steps through. Entries are identified by
 * source and sub-source, come back ordered by their sort value, and are filled up with data from
 * dp_source. The second test makes an insert fail and checks that the entry it should have
 * replaced is still there.
 */
#include <QtTest>

#include <cstring>

#include "db/recordfield.h"
#include "db/sourceplantable.h"
#include "db/sourcetable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::SourcePlanItem;
using SQLiteDB::SourcePlanTable;

namespace {

// Each entry belongs to the source "poll", so two entries with the same sub collide and the later
// one replaces the earlier.
SourcePlanItem entry(const QByteArray &sub, int time, int sort)
{
    SourcePlanItem item;
    std::memset(&item, 0, sizeof item);
    SQLiteDB::setField(item.source_id, "poll");
    SQLiteDB::setField(item.sub_source_id, sub);
    item.time = time;
    item.sort = sort;
    return item;
}

} // namespace

class TstSourcePlanTable : public QObject
{
    Q_OBJECT
private slots:
    void entriesInCycleOrder();
    void failedReplaceKeepsEntry();
};

void TstSourcePlanTable::entriesInCycleOrder()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_source (id, name, ip, width, b_server, m_multicast_ip) VALUES ('poll', 'p', '', 0, 0, "
                    "'238.0.0.9'), ('a', 'cam a', '10.0.0.1', 1920, 1, '238.0.0.1'), ('b', 'cam b', '10.0.0.2', "
                    "1280, 0, ''), ('c', 'cam c', '10.0.0.3', 640, 0, '238.0.0.3');"));
    SourcePlanTable table;
    // Inserted as c, a, b with the sort values 3, 9 and 2. Once "a" is written again with sort 1,
    // the expected order is a, b, c, which differs from the order of insertion.
    for (const SourcePlanItem &item : {entry("c", 30, 3), entry("a", 10, 9), entry("b", 20, 2)})
        QCOMPARE(table.insertOne(&item), 0);
    // The same entry again replaces its time and sort.
    const SourcePlanItem again = entry("a", 15, 1);
    QCOMPARE(table.insertOne(&again), 0);
    QList<SourcePlanItem> items;
    QCOMPARE(table.getList("poll", items), 0);
    QCOMPARE(items.size(), 3);
    // Joins the three ids into one string, so a single comparison covers both content and order.
    QCOMPARE(QByteArray(items.at(0).sub_source_id) + items.at(1).sub_source_id + items.at(2).sub_source_id,
             QByteArray("abc"));
    QCOMPARE(QByteArray(items.at(0).name), QByteArray("cam a"));
    QCOMPARE(QByteArray(items.at(0).ip), QByteArray("10.0.0.1"));
    QCOMPARE(items.at(0).time, 15);
    QList<SourceInfo> sources;
    QCOMPARE(table.getSubSourceList("poll", sources), 0);
    QCOMPARE(sources.size(), 3);
    QCOMPARE(QByteArray(sources.at(0).id), QByteArray("a"));
    // The time comes from the plan entry, while width, b_server and the multicast address below
    // come from the sub-source's own dp_source row.
    QCOMPARE(sources.at(0).time, 15);
    QCOMPARE(sources.at(0).width, 1920);
    QCOMPARE(int(sources.at(0).b_server), 1);
    // Windows that poll an entry are opened on its multicast group.
    QCOMPARE(QByteArray(sources.at(0).m_multicast_ip), QByteArray("238.0.0.1"));
    QCOMPARE(QByteArray(sources.at(1).m_multicast_ip), QByteArray(""));
    QCOMPARE(sources.at(2).time, 30);
    // An entry whose source went with the plain deletion is not returned,
    // though its row stays.
    QCOMPARE(SQLiteDB::SourceTable().del("b"), 0);
    // Emptied so that the size checked next counts only what this call returns.
    items.clear();
    QCOMPARE(table.getList("poll", items), 0);
    QCOMPARE(items.size(), 2);
    QCOMPARE(db.value("SELECT count(*) FROM dp_source_plan"), QString("3"));
    // Removes the row that getList no longer showed, so an entry can be deleted after its source
    // is gone.
    QCOMPARE(table.deleteOne("poll", "b"), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_source_plan"), QString("2"));
}

void TstSourcePlanTable::failedReplaceKeepsEntry()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SourcePlanTable table;
    const SourcePlanItem item = entry("a", 10, 1);
    QCOMPARE(table.insertOne(&item), 0);
    // Only inserts are refused. If the old row is taken out before the new one goes in, that
    // removal has to be undone when the insert fails.
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_source_plan BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    const SourcePlanItem other = entry("a", 99, 1);
    QCOMPARE(table.insertOne(&other), 4);
    // The stored time is still 10 and not 99, so the old entry survived the failed replacement.
    QCOMPARE(db.value("SELECT time FROM dp_source_plan"), QString("10"));
    QCOMPARE(table.insertOne(nullptr), 7);
}

QTEST_GUILESS_MAIN(TstSourcePlanTable)
#include "tst_sourceplantable.moc"
