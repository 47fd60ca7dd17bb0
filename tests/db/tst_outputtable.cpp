/*
 * Checks the tables of output devices, wall cells and wall audio nodes by seeding rows through
 * SQL, calling a table class, and reading the outcome through SQL or a second table call. The
 * table objects are handed no connection, so each test sets up its own TestDatabase before using
 * them. Results are plain numbers: 0 is success, 4 an insert the database refused, 7 a null
 * pointer or a text field without its terminating zero.
 */
#include <QtTest>

#include <cstring>

#include "db/outputtable.h"
#include "db/recordfield.h"
#include "db/wallaudionodetable.h"
#include "db/wallnodetable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::OutputInfo;
using SQLiteDB::OutputTable;
using SQLiteDB::WallAudioNodeInfo;
using SQLiteDB::WallAudioNodeTable;
using SQLiteDB::WallNodeTable;

namespace {

// The struct is cleared first, so fields not set here are zero. The fixed numbers return in the
// expected row of inserNodeListKeepsOneRowPerIdAndIp and must be changed together with it.
OutputInfo device(int id, const QByteArray &ip, const QByteArray &name)
{
    OutputInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = id;
    SQLiteDB::setField(info.ip, ip);
    SQLiteDB::setField(info.name, name);
    info.dev_type = 2;
    info.dev_model = 3;
    info.width = 1920;
    info.height = 1080;
    info.state = 1;
    info.hz = 60;
    return info;
}

// Sorts the addresses as text, so the comparisons do not depend on the order in which rows arrive.
QStringList ips(const QVector<OutputInfo> &list)
{
    QStringList result;
    for (const OutputInfo &info : list)
        result << info.ip;
    result.sort();
    return result;
}

// Five devices: .1 the node of a cell of wall 1, .2 an audio node of wall 1,
// .3 an audio node of wall 2, .4 a matrix output, .5 used nowhere.
const QByteArray kFixture("INSERT INTO dp_output_id (id, ip, name) VALUES (1, '10.0.0.1', 'a'), "
                          "(2, '10.0.0.2', 'b'), (3, '10.0.0.3', 'c'), (4, '10.0.0.4', 'd'), (5, '10.0.0.5', 'e');"
                          "INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES ('10.0.0.1', 1, 0, 0), "
                          "('', 1, 0, 1), ('', 2, 0, 0);"
                          "INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('10.0.0.2', 1), ('10.0.0.3', 2);"
                          "INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (7, '10.0.0.4');"
                          "INSERT INTO dp_wall_audiostate (wall_id, ip) VALUES (1, '10.0.0.2');");

} // namespace

class TstOutputTable : public QObject
{
    Q_OBJECT
private slots:
    void freeAndBoundLists();
    void bindingChecksAndUnbinding();
    void audioNodes();
    void inserNodeListKeepsOneRowPerIdAndIp();
    void inserNodeListIsAllOrNothing();
    void namesAreStoredLiterally();
};

void TstOutputTable::freeAndBoundLists()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kFixture));
    OutputTable table;
    QVector<OutputInfo> list;
    // Wall 1 may still take .2, its own audio node, for a cell. Its cell node .1, wall 2's audio
    // node .3 and the matrix output .4 are left out.
    QCOMPARE(table.getNoBindNodeList(1, list), 0);
    QCOMPARE(ips(list), (QStringList{"10.0.0.2", "10.0.0.5"}));
    list.clear();
    QCOMPARE(table.getNoBindNodeList(2, list), 0);
    QCOMPARE(ips(list), (QStringList{"10.0.0.3", "10.0.0.5"}));
    list.clear();
    // The mirror case: cell node .1 stays available as an audio node of its own wall, while .2
    // already is one.
    QCOMPARE(table.getNoBindAudioNodeList(1, list), 0);
    QCOMPARE(ips(list), (QStringList{"10.0.0.1", "10.0.0.5"}));
    QVector<OutputInfo> bound;
    // The bound list is the rest of the five devices, so it includes .3 of wall 2 and .4 of the
    // matrix although wall 1 was asked for.
    QCOMPARE(table.getBindAudioNodeList(1, bound), 0);
    QCOMPARE(ips(bound), (QStringList{"10.0.0.2", "10.0.0.3", "10.0.0.4"}));
    list.clear();
    QCOMPARE(table.getNoBindAudioNodeList(2, list), 0);
    QCOMPARE(ips(list), QStringList{"10.0.0.5"});
    list.clear();
    // No wall is passed here, so a single use anywhere takes a device off the list.
    QCOMPARE(table.getMatrixNoBindNodeList(list), 0);
    QCOMPARE(ips(list), QStringList{"10.0.0.5"});
    list.clear();
    QCOMPARE(table.getMatrixBindNodeList(list), 0);
    QCOMPARE(ips(list), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}));
    // A cell with a NULL address (a file from elsewhere) hides no free device.
    QVERIFY(db.exec("INSERT INTO dp_wall_node (ip, wall_id) VALUES (NULL, 3)"));
    list.clear();
    // In SQL, NOT IN over a set that holds NULL is never true, so a filter of that form would
    // return no device at all here.
    QCOMPARE(table.getMatrixNoBindNodeList(list), 0);
    QCOMPARE(ips(list), QStringList{"10.0.0.5"});
    list.clear();
    QCOMPARE(table.getTableList(list), 0);
    QCOMPARE(list.size(), 5);
}

void TstOutputTable::bindingChecksAndUnbinding()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kFixture));
    WallNodeTable cells;
    QVERIFY(cells.checkIpBind("10.0.0.1", 1));
    QVERIFY(!cells.checkIpBind("10.0.0.1", 2));
    QVERIFY(!cells.checkIpBind("10.0.0.2", 1));
    WallAudioNodeTable audio;
    // Audio nodes of both walls and the matrix output count as bound, the cell node does not: the
    // same set as getBindAudioNodeList(1) returns.
    QVERIFY(!audio.checkAudioIpBind("10.0.0.1"));
    QVERIFY(audio.checkAudioIpBind("10.0.0.2"));
    QVERIFY(audio.checkAudioIpBind("10.0.0.3"));
    QVERIFY(audio.checkAudioIpBind("10.0.0.4"));
    QVERIFY(!audio.checkAudioIpBind("10.0.0.5"));
    // Unbinding the cell's node frees it for wall 2 and clears the audio output.
    QCOMPARE(cells.unbindWallNode(1, "10.0.0.1"), 0);
    QVERIFY(!cells.checkIpBind("10.0.0.1", 1));
    // The audio output held .2, not the address just unbound, so the clearing does not depend on
    // the two being equal.
    QCOMPARE(db.value("SELECT ip FROM dp_wall_audiostate WHERE wall_id = 1"), QString(""));
    QVector<OutputInfo> list;
    QCOMPARE(OutputTable().getNoBindNodeList(2, list), 0);
    QCOMPARE(ips(list), (QStringList{"10.0.0.1", "10.0.0.3", "10.0.0.5"}));
}

void TstOutputTable::audioNodes()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec(kFixture));
    WallAudioNodeTable table;
    WallAudioNodeInfo info;
    std::memset(&info, 0, sizeof info);
    info.wall_id = 1;
    SQLiteDB::setField(info.ip, "10.0.0.9");
    QCOMPARE(table.insertOne(&info), 0);
    QVector<WallAudioNodeInfo> list;
    QCOMPARE(table.getList(1, list), 0);
    QCOMPARE(list.size(), 2);
    QCOMPARE(QByteArray(list.at(0).ip), QByteArray("10.0.0.2"));
    QCOMPARE(list.at(0).output_id, 2);
    QCOMPARE(QByteArray(list.at(0).output_name), QByteArray("b"));
    // Not a known output device: id 0, no name.
    QCOMPARE(QByteArray(list.at(1).ip), QByteArray("10.0.0.9"));
    QCOMPARE(list.at(1).output_id, 0);
    QCOMPARE(QByteArray(list.at(1).output_name), QByteArray());
    QCOMPARE(table.deleteOne(1, "10.0.0.9"), 0);
    // No wall is passed: .3 goes although it belongs to wall 2.
    QCOMPARE(table.deleteByIP("10.0.0.3"), 0);
    QCOMPARE(db.column("SELECT ip FROM dp_wall_audio_node"), QStringList{"10.0.0.2"});
    QCOMPARE(table.insertOne(nullptr), 7);
    QCOMPARE(table.deleteByIP(nullptr), 7);
}

// A stored row goes when it shares either the id or the address of an incoming device, so both
// stay unique.
void TstOutputTable::inserNodeListKeepsOneRowPerIdAndIp()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_output_id (id, ip, name) VALUES (1, '10.0.0.1', 'a'), (2, '10.0.0.2', 'b')"));
    OutputTable table;
    // Id 1 moves to the address of id 2: both old rows go.
    QCOMPARE(table.inserNodeList({device(1, "10.0.0.2", "moved")}), 0);
    QCOMPARE(db.rows("SELECT id, ip, name, dev_type, dev_model, width, height, state, hz FROM dp_output_id"),
             (QList<QStringList>{{"1", "10.0.0.2", "moved", "2", "3", "1920", "1080", "1", "60"}}));
    QVector<OutputInfo> list;
    QCOMPARE(table.getTableList(list), 0);
    QCOMPARE(list.size(), 1);
    QCOMPARE(QByteArray(list.at(0).name), QByteArray("moved"));
    QCOMPARE(list.at(0).hz, 60);
    QCOMPARE(table.deleteNode("10.0.0.2"), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_output_id"), QString("0"));
    QCOMPARE(table.deleteNode(nullptr), 7);
}

void TstOutputTable::inserNodeListIsAllOrNothing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO dp_output_id (id, ip, name) VALUES (1, '10.0.0.1', 'a');"
                    "CREATE TRIGGER fail BEFORE INSERT ON dp_output_id WHEN NEW.id = 3 BEGIN "
                    "SELECT RAISE(ABORT, 'refused'); END"));
    OutputTable table;
    // The trigger refuses id 3 only, so the change to id 1 comes first and must be undone. The old
    // name a survives only if the whole list is one transaction.
    QCOMPARE(table.inserNodeList({device(1, "10.0.0.1", "new"), device(3, "10.0.0.3", "c")}), 4);
    QCOMPARE(db.rows("SELECT id, name FROM dp_output_id"), (QList<QStringList>{{"1", "a"}}));
    OutputInfo invalid = device(4, "10.0.0.4", "d");
    // Fills the address to its last byte, so no terminating zero is left and the record is
    // refused.
    std::memset(invalid.ip, '1', sizeof invalid.ip);
    QCOMPARE(table.inserNodeList({invalid}), 7);
}

void TstOutputTable::namesAreStoredLiterally()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    OutputTable table;
    // "ip" between double quotes would have named the column.
    QCOMPARE(table.inserNodeList({device(1, "ip", "it's \"one\""), device(2, "10.0.0.2", "name")}), 0);
    QCOMPARE(db.rows("SELECT id, ip, name FROM dp_output_id ORDER BY id"),
             (QList<QStringList>{{"1", "ip", "it's \"one\""}, {"2", "10.0.0.2", "name"}}));
    // A single quote ends an SQL text literal, so this name survives only if it is bound or
    // escaped.
    QCOMPARE(table.updateNodeNameByIP("10.0.0.2", "O'Neil \"2\""), 0);
    QCOMPARE(db.value("SELECT name FROM dp_output_id WHERE id = 2"), QString("O'Neil \"2\""));
    // An address that matches no row still counts as success, and no row is added for it.
    QCOMPARE(table.updateNodeNameByIP("10.9.9.9", "none"), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_output_id"), QString("2"));
    QCOMPARE(table.updateNodeNameByIP(nullptr, "x"), 7);
}

QTEST_GUILESS_MAIN(TstOutputTable)
#include "tst_outputtable.moc"
