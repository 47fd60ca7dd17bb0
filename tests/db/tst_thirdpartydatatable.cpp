/*
 * Checks that ThirdPartyDataTable keeps one row per element name and page, and that the SQL texts
 * it hands back can rebuild that row elsewhere. insertOne writes locally and appends the statement
 * to the caller's list; the forwarding test replays those texts with DbTable::execSql on an
 * earlier copy of the database and compares the rows. Expected codes are 0 for success, 8 when
 * getList delivers nothing, 4 for a failed statement and 7 for an invalid record.
 */
#include <QtTest>

#include <cstring>

#include <QFile>

#include "db/dbtable.h"
#include "db/recordfield.h"
#include "db/thirdpartydatatable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::ThirdPartyDataInfo;
using SQLiteDB::ThirdPartyDataTable;

namespace {

ThirdPartyDataInfo element(int groupId, int type, const QByteArray &page, const QByteArray &name,
                           const QByteArray &data)
{
    ThirdPartyDataInfo info;
    // Zeroed first, so the bytes that the setters below leave alone hold no stray stack contents.
    std::memset(&info, 0, sizeof info);
    info.groupId = groupId;
    info.element_type = type;
    SQLiteDB::setField(info.page_name, page);
    SQLiteDB::setField(info.element_name, name);
    SQLiteDB::setField(info.data, data);
    return info;
}

// typeof shows whether groupId was stored as a number or as text, which the printed value alone
// would hide. Ordering by rowid keeps comparisons stable.
const QByteArray kAllRows("SELECT groupId, element_type, element_name, data, page_name, typeof(groupId) "
                          "FROM dp_thirdparty_data ORDER BY rowid");

} // namespace

class TstThirdPartyDataTable : public QObject
{
    Q_OBJECT
private slots:
    void insertThenUpdate();
    void forwardedStatementsReproduceTheRows_data();
    void forwardedStatementsReproduceTheRows();
    void getList();
    void getListOnOlderTable();
    void invalidRecords();
};

void TstThirdPartyDataTable::insertThenUpdate()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    ThirdPartyDataTable table;
    QStringList sql;
    const ThirdPartyDataInfo first = element(1, 0, "main.json", "switch1", "1");
    QCOMPARE(table.insertOne(&first, sql), 0);
    QCOMPARE(sql.size(), 1);
    QVERIFY(sql.at(0).startsWith("insert into `dp_thirdparty_data`"));
    // Same element and page, another group: the one row is updated.
    const ThirdPartyDataInfo second = element(4, 1, "main.json", "switch1", "on");
    QCOMPARE(table.insertOne(&second, sql), 0);
    QCOMPARE(sql.size(), 2);
    // The list is appended to, not replaced, so the new text stands at index 1 behind the insert.
    QVERIFY(sql.at(1).startsWith("update `dp_thirdparty_data`"));
    QCOMPARE(db.rows(kAllRows), (QList<QStringList>{{"4", "1", "switch1", "on", "main.json", "integer"}}));
    // The same element on another page is another row.
    const ThirdPartyDataInfo other = element(4, 0, "other.json", "switch1", "0");
    QCOMPARE(table.insertOne(&other, sql), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_thirdparty_data"), QString("2"));
}

void TstThirdPartyDataTable::forwardedStatementsReproduceTheRows_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("plain") << QByteArray("p.json") << QByteArray("slider") << QByteArray("42");
    // Without doubled quotes the data text would end its literal early and empty dp_grid, which
    // the row count at the end of the test would show.
    QTest::newRow("quotes in every text") << QByteArray("O'Brien's \"page\"") << QByteArray("it's")
                                          << QByteArray("'); DELETE FROM dp_grid; --");
    QTest::newRow("Chinese and backslashes") << QByteArray("主页.json") << QByteArray("开关\\1")
                                             << QByteArray("%s %d \\' ");
}

void TstThirdPartyDataTable::forwardedStatementsReproduceTheRows()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, data);
    TestDatabase db;
    QVERIFY(db.isValid());
    // The peer's copy of the database as it was before.
    const QString peerCopy = db.dir().filePath("peer.db");
    // Copied before the first insert, so the replayed texts have to create the row themselves.
    QVERIFY(QFile::copy(db.path(), peerCopy));

    ThirdPartyDataTable table;
    QStringList sql;
    const ThirdPartyDataInfo first = element(2, 1, page, name, data);
    // The changed group and data make the second call an update with a visible effect: "42"
    // becomes "422" in the plain case.
    const ThirdPartyDataInfo second = element(3, 1, page, name, data + "2");
    QCOMPARE(table.insertOne(&first, sql), 0);
    QCOMPARE(table.insertOne(&second, sql), 0);
    QCOMPARE(sql.size(), 2);
    const QList<QStringList> local = db.rows(kAllRows);
    QCOMPARE(local.size(), 1);

    // The peer runs the texts unchanged, through the peer statement runner.
    QVERIFY(QFile::remove(db.path()));
    // QFile::rename does not overwrite an existing file, hence the removal first. The copy takes
    // over the path the table classes already use.
    QVERIFY(QFile::rename(peerCopy, db.path()));
    // Order matters: the update finds a row only after the insert has run.
    for (const QString &text : sql)
        QCOMPARE(SQLiteDB::DbTable().execSql(text.toUtf8().constData()), 0);
    QCOMPARE(db.rows(kAllRows), local);
    QCOMPARE(db.value("SELECT count(*) FROM dp_grid"), QString("8"));
}

void TstThirdPartyDataTable::getList()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    ThirdPartyDataTable table;
    QList<ThirdPartyDataInfo> list;
    // An empty table is reported as 8, not as success with an empty list.
    QCOMPARE(table.getList(list), 8);
    QVERIFY(list.isEmpty());
    QVERIFY(db.exec("INSERT INTO dp_thirdparty_data VALUES (1, 0, 'a', '5', 'p1'), (2, 1, 'b', NULL, 'p2')"));
    QCOMPARE(table.getList(list), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).groupId, 1);
    // Joins page, element and data, so one comparison shows that the columns reached the right
    // fields.
    QCOMPARE(QByteArray(list.at(0).page_name) + list.at(0).element_name + list.at(0).data, QByteArray("p1a5"));
    QCOMPARE(list.at(1).element_type, 1);
    // A NULL in the database reads as an empty text.
    QCOMPARE(QByteArray(list.at(1).data), QByteArray());
}

void TstThirdPartyDataTable::getListOnOlderTable()
{
    TestDatabase db(TestDatabase::Files::None);
    // This layout has no page_name column, so reading gives 8 and inserting gives 4 although the
    // table holds a row.
    QVERIFY(db.create("CREATE TABLE dp_thirdparty_data (groupId integer, element_type integer, element_name text,"
                      " data text); INSERT INTO dp_thirdparty_data VALUES (1, 0, 'a', '1');"));
    QVERIFY(db.create("CREATE TABLE dp_op_log (id integer);", TestDatabase::Db::Log));
    QVERIFY(db.initPaths());
    QList<ThirdPartyDataInfo> list;
    QCOMPARE(ThirdPartyDataTable().getList(list), 8);
    QVERIFY(list.isEmpty());
    QStringList sql;
    const ThirdPartyDataInfo info = element(1, 0, "p", "a", "2");
    QCOMPARE(ThirdPartyDataTable().insertOne(&info, sql), 4);
}

void TstThirdPartyDataTable::invalidRecords()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    ThirdPartyDataTable table;
    QStringList sql;
    QCOMPARE(table.insertOne(nullptr, sql), 7);
    ThirdPartyDataInfo info = element(1, 0, "p", "n", "1");
    // Fills the field without a terminating zero.
    std::memset(info.element_name, 'x', sizeof info.element_name);
    QCOMPARE(table.insertOne(&info, sql), 7);
    // A refused record must leave no statement behind, or a peer would be sent a row that does not
    // exist here.
    QVERIFY(sql.isEmpty());
    QCOMPARE(db.value("SELECT count(*) FROM dp_thirdparty_data"), QString("0"));
}

QTEST_GUILESS_MAIN(TstThirdPartyDataTable)
#include "tst_thirdpartydatatable.moc"
