/*
 * Checks how SysConfigTable writes, reads and deletes rows of dp_sys_config, comparing its results
 * with SQL run directly on the same database. Each test builds its own TestDatabase before it uses
 * a table, which is handed no database itself. Rows are keyed by name (the section) and key, and a
 * fresh database already holds sys_setting/init_grid with the value 1, which several expected
 * results count on. The status numbers expected are 0 for success, 4 for a write the database
 * rejects, 7 for arguments refused beforehand and 8 for a read that finds no row.
 */
#include <QtTest>

#include <cstring>

#include "db/recordfield.h"
#include "db/sysconfigtable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::SysConfigInfo;
using SQLiteDB::SysConfigTable;

namespace {

SysConfigInfo row(const QByteArray &name, const QByteArray &key, const QByteArray &value)
{
    SysConfigInfo info;
    // Clears the whole record first, so no byte of it is indeterminate whatever length of text
    // setField writes.
    std::memset(&info, 0, sizeof info);
    SQLiteDB::setField(info.name, name);
    SQLiteDB::setField(info.key, key);
    SQLiteDB::setField(info.value, value);
    return info;
}

} // namespace

// Qt Test runs the private slots in order of declaration and pairs a slot ending in _data with the
// test it feeds.
class TstSysConfigTable : public QObject
{
    Q_OBJECT
private slots:
    void storesTextsLiterally();
    void oneRowPerNameAndKey();
    void overlongFieldsAreRefused_data();
    void overlongFieldsAreRefused();
    void getListOfOneSection();
    void getOneLeavesRecordWhenMissing();
    void storedTextLongerThanFieldIsCut();
    void listIsAllOrNothing();
    void listOfValidRows();
    void deleteData();
};

void TstSysConfigTable::storesTextsLiterally()
{
    TestDatabase db;
    // A failed check returns from the test function at once, so nothing below runs on an unusable
    // database.
    QVERIFY(db.isValid());
    SysConfigTable table;
    const SysConfigInfo info = row("config", "manager_ip", "it's \"x\"");
    QCOMPARE(table.insertOne(&info), 0);
    QCOMPARE(db.value("SELECT value FROM dp_sys_config WHERE name = 'config' AND key = 'manager_ip'"),
             QString("it's \"x\""));
    SysConfigInfo read = row("", "", "");
    QCOMPARE(table.getOne("config", "manager_ip", &read), 0);
    QCOMPARE(QByteArray(read.value), QByteArray("it's \"x\""));
    // A name that would end a quoted text matches nothing and changes nothing.
    const SysConfigInfo trick = row("config' OR '1'='1", "manager_ip", "y");
    QCOMPARE(table.insertOne(&trick), 0);
    // SQL doubles a single quote inside a literal. The first row must keep its value and the odd
    // name must be stored as a row of its own.
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config WHERE value = 'it''s \"x\"'"), QString("1"));
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config WHERE name = 'config'' OR ''1''=''1'"), QString("1"));
}

void TstSysConfigTable::oneRowPerNameAndKey()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SysConfigTable table;
    const SysConfigInfo first = row("sys_setting", "vlan_mode", "0");
    const SysConfigInfo second = row("sys_setting", "vlan_mode", "1");
    QCOMPARE(table.insertOne(&first), 0);
    // The second insert succeeds and replaces the value, so one row with 1 remains rather than an
    // error or a duplicate.
    QCOMPARE(table.insertOne(&second), 0);
    QCOMPARE(db.column("SELECT value FROM dp_sys_config WHERE key = 'vlan_mode'"), QStringList{"1"});
    // The same key in another section is another row.
    const SysConfigInfo other = row("config", "vlan_mode", "2");
    QCOMPARE(table.insertOne(&other), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config WHERE key = 'vlan_mode'"), QString("2"));
}

void TstSysConfigTable::overlongFieldsAreRefused_data()
{
    // The number picks the field to overfill: 0 name, 1 key, 2 value. The test runs once for each,
    // with a new database.
    QTest::addColumn<int>("field");
    QTest::newRow("name") << 0;
    QTest::newRow("key") << 1;
    QTest::newRow("value") << 2;
}

void TstSysConfigTable::overlongFieldsAreRefused()
{
    QFETCH(int, field);
    TestDatabase db;
    QVERIFY(db.isValid());
    SysConfigInfo info = row("config", "language", "1");
    // A field filled to its last byte has no terminating zero.
    char *target = field == 0 ? info.name : field == 1 ? info.key : info.value;
    const std::size_t width = field == 0 ? sizeof info.name : field == 1 ? sizeof info.key : sizeof info.value;
    std::memset(target, 'v', width);
    const QByteArray hash = db.fileHash();
    SysConfigTable table;
    QCOMPARE(table.insertOne(&info), 7);
    // The valid row comes first, so an unchanged file hash also shows that nothing is written
    // ahead of a refused row.
    QCOMPARE(table.inserDataList({row("config", "sync_mode", "1"), info}), 7);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.insertOne(nullptr), 7);
    // The longest value that fits is stored whole.
    SysConfigInfo longest = row("config", "language", QByteArray(255, 'w'));
    QCOMPARE(table.insertOne(&longest), 0);
    QCOMPARE(db.value("SELECT length(value) FROM dp_sys_config WHERE key = 'language'"), QString("255"));
}

void TstSysConfigTable::getListOfOneSection()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_sys_config VALUES ('config', 'language', '1'), ('config', 'sync_mode', '0'),"
                    " ('remember_account', 'account', 'a')"));
    SysConfigTable table;
    QList<SysConfigInfo> list;
    // A row already in the list shows that getList appends: 1 kept plus 2 found gives 3, with the
    // results starting at index 1.
    list << row("keep", "me", "");
    QCOMPARE(table.getList("config", list), 0);
    QCOMPARE(list.size(), 3);
    QCOMPARE(QByteArray(list.at(1).name) + '/' + list.at(1).key + '=' + list.at(1).value,
             QByteArray("config/language=1"));
    QCOMPARE(QByteArray(list.at(2).key), QByteArray("sync_mode"));
    QList<SysConfigInfo> none;
    QCOMPARE(table.getList("nothing", none), 8);
    QVERIFY(none.isEmpty());
    QCOMPARE(table.getList(nullptr, none), 7);
}

void TstSysConfigTable::getOneLeavesRecordWhenMissing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SysConfigTable table;
    // Name and key differ from those asked for below, which reveals whether getOne touches them.
    // On success it fills in just the value, so the joined text becomes n, k, 1.
    SysConfigInfo info = row("n", "k", "before");
    QCOMPARE(table.getOne("sys_setting", "absent", &info), 8);
    QCOMPARE(QByteArray(info.value), QByteArray("before"));
    QCOMPARE(table.getOne("sys_setting", "init_grid", &info), 0);
    QCOMPARE(QByteArray(info.name) + QByteArray(info.key) + QByteArray(info.value), QByteArray("nk1"));
    QCOMPARE(table.getOne("sys_setting", "init_grid", nullptr), 7);
}

void TstSysConfigTable::storedTextLongerThanFieldIsCut()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // 254 ASCII bytes and then a three-byte character: the character does not
    // fit into the 255 bytes of text and is left out whole.
    const QByteArray stored = QByteArray(254, 'a') + "\xE5\xB1\x8F";
    // Written by SQL because a record cannot carry these 257 bytes. After 254 letters one byte of
    // room is left, too little for the three-byte character, so 254 bytes are expected back.
    QVERIFY(db.exec("INSERT INTO dp_sys_config VALUES ('config', 'long', ?1)", {stored}));
    SysConfigInfo info = row("", "", "");
    QCOMPARE(SysConfigTable().getOne("config", "long", &info), 0);
    QCOMPARE(QByteArray(info.value), QByteArray(254, 'a'));
}

void TstSysConfigTable::listIsAllOrNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    // A constraint of the file that the second row breaks.
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_sys_config WHEN NEW.key = 'bad' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Taken after the trigger is created, since that changes the file too.
    const QByteArray hash = db.fileHash();
    SysConfigTable table;
    // ABORT undoes just the failing statement, so the account row inserted before it disappears
    // only if the whole list is rolled back.
    QCOMPARE(table.inserDataList({row("remember_account", "account", "op"), row("remember_account", "bad", "x"),
                                  row("remember_account", "password", "p")}),
             4);
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config WHERE name = 'remember_account'"), QString("0"));
    QCOMPARE(db.fileHash(), hash);
    // A failing single write reports it too and keeps nothing.
    const SysConfigInfo bad = row("config", "bad", "1");
    QCOMPARE(table.insertOne(&bad), 4);
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config WHERE key = 'bad'"), QString("0"));
}

void TstSysConfigTable::listOfValidRows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SysConfigTable table;
    QCOMPARE(table.inserDataList({}), 0);
    // Within one list the later duplicate wins, so language ends as 2, and the last row replaces
    // the existing init_grid value 1 with 0.
    QCOMPARE(table.inserDataList({row("config", "language", "1"), row("config", "language", "2"),
                                  row("sys_setting", "init_grid", "0")}),
             0);
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(db.rows("SELECT name, key, value FROM dp_sys_config ORDER BY name, key"),
             (QList<QStringList>{{"config", "language", "2"}, {"sys_setting", "init_grid", "0"}}));
}

void TstSysConfigTable::deleteData()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_sys_config VALUES ('remember_account', 'account', 'a'),"
                    " ('remember_account', 'password', 'p'), ('config', 'language', '1')"));
    SysConfigTable table;
    const QByteArray hash = db.fileHash();
    QCOMPARE(table.deleteData(""), 7);
    QCOMPARE(table.deleteData(nullptr), 7);
    // An empty key is refused and not taken as a missing one, which would delete the whole
    // section.
    QCOMPARE(table.deleteData("config", ""), 7);
    QCOMPARE(table.deleteData("", "language"), 7);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.deleteData("remember_account", "password"), 0);
    // Three inserted rows and the initial init_grid row make 4, and one deletion leaves 3.
    QCOMPARE(db.value("SELECT count(*) FROM dp_sys_config"), QString("3"));
    QCOMPARE(table.deleteData("remember_account"), 0);
    QCOMPARE(db.column("SELECT name || '/' || key FROM dp_sys_config ORDER BY name, key"),
             QStringList({"config/language", "sys_setting/init_grid"}));
    // Deleting what does not exist counts as success, unlike the reads, which report 8.
    QCOMPARE(table.deleteData("absent"), 0);
}

// Supplies a main function with a core application and no GUI. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstSysConfigTable)
#include "tst_sysconfigtable.moc"
