/*
 * Exercises the output device store against a test database and a recorder of the datagrams sent
 * to nodes. The storing and forgetting tests seed tables with SQL or build records with device(),
 * call the store and read the tables back as strings. init starts the environment and cleanup
 * resets it around each test, which lets tests expect empty tables at the start.
 */
#include <QtTest>

#include <cstring>

#include "app/utf8text.h"
#include "matrix/outputdevicestore.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"

namespace {

SQLiteDB::OutputInfo device(int id, const QString &ip, const QString &name = QString())
{
    SQLiteDB::OutputInfo d;
    // Gives the fields not assigned below a known zero value. This works only while OutputInfo
    // stays a plain struct.
    std::memset(&d, 0, sizeof d);
    d.id = id;
    copyUtf8Field(d.ip, ip);
    copyUtf8Field(d.name, name.isEmpty() ? ip : name);
    d.width = 1920;
    d.height = 1080;
    d.hz = 60;
    return d;
}

} // namespace

class TstOutputDeviceStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void storedName_data();
    void storedName();
    void storeRefusesRepeatedIds();
    void storeReplacesSameIpOrId();
    void forgetClearsEveryBinding();

private:
    WallTestEnv m_env;
};

void TstOutputDeviceStore::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstOutputDeviceStore::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
}

void TstOutputDeviceStore::cleanup()
{
    m_env.reset();
}

void TstOutputDeviceStore::storedName_data()
{
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("stored");
    QTest::newRow("no name") << "" << "10.0.0.9";
    QTest::newRow("N/A") << "N/A" << "10.0.0.9";
    // The match on N/A is case sensitive: lower case passes through as a real name.
    QTest::newRow("n/a is a name") << "n/a" << "n/a";
    QTest::newRow("name") << "大厅" << "大厅";
}

void TstOutputDeviceStore::storedName()
{
    QFETCH(QString, reported);
    QFETCH(QString, stored);
    QCOMPARE(OutputDeviceStore::storedName(reported, "10.0.0.9"), stored);
}

void TstOutputDeviceStore::storeRefusesRepeatedIds()
{
    // The two records with id 3 are not neighbours, so comparing adjacent entries would miss them.
    const QVector<SQLiteDB::OutputInfo> list{device(3, "127.0.0.2"), device(4, "127.0.0.3"), device(3, "127.0.0.4")};
    QVERIFY(OutputDeviceStore::hasRepeatedIds(list));
    QCOMPARE(OutputDeviceStore::store(list), OutputDeviceStore::StoreResult::RepeatedIds);
    // The whole list is refused: device 4 is not written either, though its id is unique.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_output_id"), QStringLiteral("0"));
}

void TstOutputDeviceStore::storeReplacesSameIpOrId()
{
    // Each old row clashes in one way: row 5 shares its id with the new "hall", row 6 its address
    // with new device 7. Both must go, leaving two rows.
    QVERIFY(m_env.db->exec("INSERT INTO dp_output_id (id, ip, name) VALUES (5, '127.0.0.9', 'old'),"
                           " (6, '127.0.0.2', 'moved')"));
    QCOMPARE(OutputDeviceStore::store({device(5, "127.0.0.3", "hall"), device(7, "127.0.0.2")}),
             OutputDeviceStore::StoreResult::Stored);
    QCOMPARE(m_env.db->rows("SELECT id, ip, name, width, height, hz FROM dp_output_id ORDER BY id"),
             (QList<QStringList>{{"5", "127.0.0.3", "hall", "1920", "1080", "60"},
                                 {"7", "127.0.0.2", "127.0.0.2", "1920", "1080", "60"}}));
}

void TstOutputDeviceStore::forgetClearsEveryBinding()
{
    QVERIFY(m_env.db->exec(
        "INSERT INTO dp_output_id (id, ip) VALUES (1, '127.0.0.2'), (2, '127.0.0.3');"
        "INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES ('127.0.0.2', 5, 0, 0), ('127.0.0.3', 5, 0, 1);"
        "INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.2', 5), ('127.0.0.3', 5);"
        "INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (1, '127.0.0.2'), (1, '127.0.0.3');"
        "INSERT INTO dp_matrix_window (id, wall_id, ip) VALUES (1, 1, '127.0.0.2');"
        "INSERT INTO dp_matrix_audiostate (wall_id, ip) VALUES (1, '127.0.0.2');"));
    QVERIFY(OutputDeviceStore::forget("127.0.0.2"));
    // The wall keeps its cell, now without a node.
    QCOMPARE(m_env.db->rows("SELECT ip, row, col FROM dp_wall_node ORDER BY col"),
             (QList<QStringList>{{"", "0", "0"}, {"127.0.0.3", "0", "1"}}));
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_wall_audio_node"), QStringList{"127.0.0.3"});
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_matrix_outputs"), QStringList{"127.0.0.3"});
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_window"), QStringLiteral("0"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_audiostate"), QStringLiteral("0"));
    QCOMPARE(m_env.db->column("SELECT ip FROM dp_output_id"), QStringList{"127.0.0.3"});

    QVERIFY(OutputDeviceStore::sendDeleteWall("127.0.0.2"));
    // One command in all: forget sent nothing, so telling the node is a separate call for the
    // caller.
    QCOMPARE(m_env.nodes->commands(), QStringList{"127.0.0.2 deletewall"});
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.2"), QList<QByteArray>{R"({"cmd":"deletewall"})"});
}

QTEST_MAIN(TstOutputDeviceStore)
#include "tst_outputdevicestore.moc"
