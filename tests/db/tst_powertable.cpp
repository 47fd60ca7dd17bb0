/*
 * Checks the table of scheduled power tasks: storing and replacing them, listing them in order,
 * selecting those to run and recording the last run. The helper task() builds records with fixed
 * schedule texts, so tests vary just id, status and sort. Empty results have their own codes,
 * which callers must tell apart from failure: both lists return 8 when there are no tasks, while
 * getMaxId returns 0.
 */
#include <QtTest>

#include "db/powertable.h"
#include "db/recordfield.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::PowerInfo;
using SQLiteDB::PowerTable;

namespace {

// Not cleared with memset as plain records are: ip is a string object, and overwriting its bytes
// would corrupt it.
PowerInfo task(int id, int status, int sort = 0)
{
    PowerInfo info;
    info.id = id;
    SQLiteDB::setField(info.name, "task " + QByteArray::number(id));
    SQLiteDB::setField(info.mouth, "1,2,12");
    SQLiteDB::setField(info.week, "1,7");
    SQLiteDB::setField(info.time, "9:5");
    info.status = status;
    info.sort = sort;
    info.mode = 2;
    info.action = 3;
    return info;
}

// Keeps the order of the list, so a test can check sorting; where order does not matter, the
// caller sorts the result.
QList<int> ids(const QList<PowerInfo> &list)
{
    QList<int> result;
    for (const PowerInfo &info : list)
        result << info.id;
    return result;
}

} // namespace

class TstPowerTable : public QObject
{
    Q_OBJECT
private slots:
    void maxIdOfEmptyTable();
    void listsAndRunList();
    void lastRunTime();
    void longDeviceListIsKept();
    void failedReplaceKeepsTask();
    void columnsInAnotherOrder();
};

void TstPowerTable::maxIdOfEmptyTable()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    PowerTable table;
    QCOMPARE(table.getMaxId(), 0);
    QList<PowerInfo> list;
    QCOMPARE(table.getList(list), 8);
    QCOMPARE(table.getRunList(list), 8);
    QVERIFY(list.isEmpty());
    const PowerInfo info = task(4, 1);
    QCOMPARE(table.insertOne(&info), 0);
    QCOMPARE(table.getMaxId(), 4);
    TestDatabase none(TestDatabase::Files::None);
    // The same table object now finds no database, so the connection is not fixed when the object
    // is created. The result -1 differs from the 0 of an empty table.
    QCOMPARE(table.getMaxId(), -1);
}

void TstPowerTable::listsAndRunList()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    PowerTable table;
    for (const PowerInfo &info : {task(3, 1, 2), task(1, 0, 2), task(2, 1, 1), task(5, 1, 0)})
        QCOMPARE(table.insertOne(&info), 0);
    QList<PowerInfo> list;
    QCOMPARE(table.getList(list), 0);
    // Ordered by sort, then by id: 5 has sort 0, 2 has sort 1, and 1 and 3 share sort 2.
    QCOMPARE(ids(list), QList<int>({5, 2, 1, 3}));
    // Joins four fields of task 2 without separators: "task 2", "1,2,12", "1,7" and "9:5".
    QCOMPARE(QByteArray(list.at(1).name) + list.at(1).mouth + list.at(1).week + list.at(1).time,
             QByteArray("task 21,2,121,79:5"));
    QCOMPARE(list.at(1).mode * 10 + list.at(1).action, 23);
    list.clear();
    QCOMPARE(table.getRunList(list), 0);
    QList<int> running = ids(list);
    std::sort(running.begin(), running.end());
    // Task 1 has status 0 and is therefore not in the run list.
    QCOMPARE(running, QList<int>({2, 3, 5}));
    QCOMPARE(table.deleteOne(3), 0);
    // Deleting a task that is already gone is still a success.
    QCOMPARE(table.deleteOne(3), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_power"), QString("3"));
}

void TstPowerTable::lastRunTime()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    PowerTable table;
    PowerInfo info = task(1, 1);
    QCOMPARE(table.insertOne(&info), 0);
    QCOMPARE(table.updateExcuteTime(1, "2024-05-01 09:05:00"), 0);
    SQLiteDB::setField(info.name, "renamed");
    // An update keeps the recorded run time, whereas inserting the same id again, further down,
    // replaces the row and empties it.
    QCOMPARE(table.updateOne(&info), 0);
    QCOMPARE(db.rows("SELECT name, excute_data_time FROM dp_power"),
             QList<QStringList>{QStringList({"renamed", "2024-05-01 09:05:00"})});
    QCOMPARE(table.insertOne(&info), 0);
    QCOMPARE(db.value("SELECT excute_data_time FROM dp_power"), QString());
    QCOMPARE(table.updateExcuteTime(1, nullptr), 7);
}

void TstPowerTable::longDeviceListIsKept()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QStringList ips;
    for (int i = 1; i <= 250; ++i)
        ips << QStringLiteral("192.168.%1.%2").arg(i / 200).arg(i);
    PowerInfo info = task(1, 1);
    info.ip = ips.join(QLatin1Char(','));
    PowerTable table;
    QCOMPARE(table.insertOne(&info), 0);
    QList<PowerInfo> list;
    QCOMPARE(table.getList(list), 0);
    QCOMPARE(list.at(0).ip, info.ip);
    QVERIFY(list.at(0).ip.size() > 3000);
    PowerInfo broken = task(2, 1);
    // Overwrites just the time field, leaving it without a terminating zero; insert and update
    // both refuse it.
    std::memset(broken.time, '9', sizeof broken.time);
    QCOMPARE(table.insertOne(&broken), 7);
    QCOMPARE(table.updateOne(&broken), 7);
}

void TstPowerTable::failedReplaceKeepsTask()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    PowerTable table;
    const PowerInfo info = task(1, 1);
    QCOMPARE(table.insertOne(&info), 0);
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_power BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    const PowerInfo other = task(1, 0);
    // Replacing a row involves removing the old one, so a refused insert must bring back the task
    // with status 1.
    QCOMPARE(table.insertOne(&other), 4);
    QCOMPARE(db.rows("SELECT id, status FROM dp_power"), QList<QStringList>{QStringList({"1", "1"})});
}

void TstPowerTable::columnsInAnotherOrder()
{
    // As an older version may have left the table: the same columns, the last
    // one added later.
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("DROP TABLE dp_power; CREATE TABLE dp_power (excute_data_time text NOT NULL DEFAULT '', status "
                    "integer, time text, id integer PRIMARY KEY, week text, name text, ip text, mouth text, mode "
                    "integer, sort integer, action integer);"));
    PowerTable table;
    const PowerInfo info = task(7, 1);
    // Here id is the fourth column and excute_data_time the first, so statements that rely on
    // column positions would mix up the values. Both writing and reading have to go by name.
    QCOMPARE(table.insertOne(&info), 0);
    QList<PowerInfo> list;
    QCOMPARE(table.getRunList(list), 0);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).id, 7);
    QCOMPARE(QByteArray(list.at(0).time), QByteArray("9:5"));
    QCOMPARE(QByteArray(list.at(0).week), QByteArray("1,7"));
}

QTEST_GUILESS_MAIN(TstPowerTable)
#include "tst_powertable.moc"
