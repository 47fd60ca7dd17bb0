/*
 * Tests OpLogTable on the dp_op_log table: inserting with a time stamp, filtered listing and
 * deleting. Rows are prepared and checked with raw SQL in the log database. Listing is
 * data-driven: query_data() supplies filters with expected ids, and query() runs once per entry on
 * a new database.
 */
#include <QtTest>

#include <QDateTime>

#include "db/oplogtable.h"
#include "db/recordfield.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::OpLogInfo;
using SQLiteDB::OpLogTable;

namespace {

// Passed to the TestDatabase helpers so that their SQL reaches the log database.
constexpr auto kLog = TestDatabase::Db::Log;

QList<int> ids(const QList<OpLogInfo> &list)
{
    QList<int> result;
    for (const OpLogInfo &info : list)
        result << info.id;
    return result;
}

} // namespace

class TstOpLogTable : public QObject
{
    Q_OBJECT
private slots:
    void insertStampsTheTime();
    void query_data();
    void query();
    void emptyLevelListNeedsNoDatabase();
    void deletes();
};

void TstOpLogTable::insertStampsTheTime()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    OpLogTable table;
    OpLogInfo info;
    info.userid = 3;
    info.type = 1;
    info.action = QStringLiteral("用户登录了系统. it's");
    SQLiteDB::setField(info.client_ip, "192.168.1.5");
    // insertOne() sets gen_time itself, so the test can just require it to lie between two clock
    // readings.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(table.insertOne(&info), 0);
    QVERIFY(info.gen_time >= before && info.gen_time <= QDateTime::currentSecsSinceEpoch());
    QCOMPARE(db.rows("SELECT id, userid, type, action, gen_time, client_ip FROM dp_op_log", kLog),
             QList<QStringList>{QStringList({"1", "3", "1", info.action, QString::number(info.gen_time),
                                             "192.168.1.5"})});
    // A completely filled array has no terminating zero, so the address is refused with 7.
    std::memset(info.client_ip, '1', sizeof info.client_ip);
    QCOMPARE(table.insertOne(&info), 7);
}

// Expected ids follow the insert order in query(), from 1 for 'a' to 8 for 'h'. User 0 means no
// user filter.
void TstOpLogTable::query_data()
{
    QTest::addColumn<unsigned>("user");
    QTest::addColumn<unsigned>("from");
    QTest::addColumn<unsigned>("to");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("expected");
    // Times 100 and 300 match while 99 and 301 (ids 7 and 8) do not; id 4 drops out because its
    // level -1 is not listed.
    QTest::newRow("both bounds included") << 0u << 100u << 300u << QList<int>{0, 1, 2} << 0 << QList<int>{1, 2, 3, 5};
    QTest::newRow("one user") << 7u << 100u << 300u << QList<int>{0, 1, 2} << 0 << QList<int>{1, 3};
    QTest::newRow("levels") << 0u << 0u << 4000000000u << QList<int>{2, -1} << 0 << QList<int>{3, 4, 6};
    // 3500000000 exceeds 2147483647, the signed 32-bit maximum, so a signed 32-bit comparison
    // would miss row 6.
    QTest::newRow("times past 2038") << 0u << 3000000000u << 4000000000u << QList<int>{2} << 0 << QList<int>{6};
    QTest::newRow("no matching row") << 9u << 0u << 4000000000u << QList<int>{0} << 8 << QList<int>{};
}

void TstOpLogTable::query()
{
    QFETCH(unsigned, user);
    QFETCH(unsigned, from);
    QFETCH(unsigned, to);
    QFETCH(QList<int>, levels);
    QFETCH(int, result);
    QFETCH(QList<int>, expected);
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_op_log (userid, type, action, gen_time) VALUES (7, 0, 'a', 100), (8, 1, 'b', "
                    "200), (7, 2, 'c', 300), (8, -1, 'd', 300), (8, 1, 'e', 300), (8, 2, 'f', 3500000000), "
                    "(7, 0, 'g', 99), (7, 0, 'h', 301);",
                    kLog));
    OpLogTable table;
    QList<OpLogInfo> list;
    QCOMPARE(table.getList(user, from, to, levels, list), result);
    QCOMPARE(ids(list), expected);
    if (!list.isEmpty() && list.last().id == 6)
        QCOMPARE(unsigned(list.last().gen_time), 3500000000u);
}

// With no levels getList() returns 0 without needing a database and leaves the caller's list
// alone; with one level it does need it and returns 1.
void TstOpLogTable::emptyLevelListNeedsNoDatabase()
{
    TestDatabase db(TestDatabase::Files::None);
    OpLogTable table;
    QList<OpLogInfo> list;
    list << OpLogInfo();
    QCOMPARE(table.getList(0, 0, 100, {}, list), 0);
    QCOMPARE(list.size(), 1);
    QCOMPARE(table.getList(0, 0, 100, {1}, list), 1);
}

void TstOpLogTable::deletes()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_op_log (userid, action) VALUES (1, 'a'), (1, 'b');", kLog));
    OpLogTable table;
    // Id 0 is refused with 7 and both rows stay; the first row inserted has id 1.
    QCOMPARE(table.deleteOne(0), 7);
    QCOMPARE(table.deleteOne(1), 0);
    QCOMPARE(db.column("SELECT action FROM dp_op_log", kLog), QStringList{"b"});
    QCOMPARE(table.deleteAll(), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_op_log", kLog), QString("0"));
}

QTEST_GUILESS_MAIN(TstOpLogTable)
#include "tst_oplogtable.moc"
