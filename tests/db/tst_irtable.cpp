/*
 * Tests IrTable, with a new SQLite database in each slot: what an empty or absent database
 * returns, the longest data a record takes, which columns the updates write, and a replacement
 * that fails halfway. code() builds the records, and plain SQL shows the stored rows. Besides 0
 * for success, the list and write calls return 1 without a database, 4 for a refused insert, 6 for
 * no such row, 7 for unusable input and 8 for an empty list.
 */
#include <QtTest>

#include <cstring>

#include "db/irtable.h"
#include "db/recordfield.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::IrTable;

namespace {

// The whole record is zeroed first, the bytes behind each text included, because
// longestCodeIsKeptWhole compares records with memcmp.
IrCodeInfo code(int id, const QByteArray &name, const QByteArray &data, int sort = 0)
{
    IrCodeInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = id;
    SQLiteDB::setField(info.name, name);
    SQLiteDB::setField(info.data, data);
    info.carrierfrequency = 38000;
    info.sort = sort;
    return info;
}

} // namespace

class TstIrTable : public QObject
{
    Q_OBJECT
private slots:
    void emptyTable();
    void longestCodeIsKeptWhole();
    void replaceAndUpdates();
    void failedReplaceKeepsCode();
};

void TstIrTable::emptyTable()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    IrTable table;
    QCOMPARE(table.getMaxId(), 0);
    QList<IrCodeInfo> list;
    QCOMPARE(table.getList(list), 8);
    QVERIFY(list.isEmpty());
    // A second TestDatabase, made without files, takes over from the first, and the same table
    // object now fails to read. For getMaxId, -1 is thus an error, while 0 means that there are no
    // codes.
    TestDatabase none(TestDatabase::Files::None);
    QCOMPARE(table.getMaxId(), -1);
    QCOMPARE(table.getList(list), 1);
}

void TstIrTable::longestCodeIsKeptWhole()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QByteArray data;
    // 341 rounds of three bytes give exactly 1023. One byte more is refused below with 7 instead
    // of being cut.
    while (data.size() < 1023)
        data += "A5 ";
    data.truncate(1023);
    // 255 bytes with the quotes at the very end, where a cut would lose them.
    const QByteArray name = QByteArray(253, 'n') + "'\"";
    const IrCodeInfo info = code(1, name, data, 4);
    IrTable table;
    QCOMPARE(table.insertOne(&info), 0);
    QList<IrCodeInfo> list;
    QCOMPARE(table.getList(list), 0);
    QCOMPARE(list.size(), 1);
    QCOMPARE(std::memcmp(&list.at(0), &info, sizeof info), 0);
    QCOMPARE(table.updateData(1, 36000, data.constData()), 0);
    QCOMPARE(table.updateData(1, 36000, (data + "B").constData()), 7);
    IrCodeInfo broken = info;
    std::memset(broken.data, 'F', sizeof broken.data);
    QCOMPARE(table.insertOne(&broken), 7);
    QCOMPARE(table.insertOne(nullptr), 7);
}

void TstIrTable::replaceAndUpdates()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    IrTable table;
    IrCodeInfo info = code(2, "power", "01 02", 5);
    QCOMPARE(table.insertOne(&info), 0);
    info = code(2, "power on", "03", 9);
    QCOMPARE(table.insertOne(&info), 0);
    QCOMPARE(db.rows("SELECT id, name, data, sort FROM dp_ir"),
             QList<QStringList>{QStringList({"2", "power on", "03", "9"})});
    // The sort of 1 does not arrive: updateOne leaves the stored 9. The 36000 read back is from
    // updateData, which writes the frequency along with the data.
    info = code(2, "renamed", "ignored", 1);
    info.carrierfrequency = 40000;
    QCOMPARE(table.updateOne(&info), 0);
    QCOMPARE(table.updateData(2, 36000, "04 05"), 0);
    QCOMPARE(db.rows("SELECT id, name, carrierfrequency, data, sort FROM dp_ir"),
             QList<QStringList>{QStringList({"2", "renamed", "36000", "04 05", "9"})});
    // The entry with its sort, in one write; the data stays.
    info = code(2, "sorted", "ignored", 3);
    info.carrierfrequency = 56000;
    QCOMPARE(table.updateEntry(&info), 0);
    QCOMPARE(db.rows("SELECT id, name, carrierfrequency, data, sort FROM dp_ir"),
             QList<QStringList>{QStringList({"2", "sorted", "56000", "04 05", "3"})});
    // No such code: nothing to update is reported as such.
    info.id = 3;
    QCOMPARE(table.updateOne(&info), 6);
    QCOMPARE(table.updateEntry(&info), 6);
    QCOMPARE(table.updateData(3, 1, "x"), 6);
    QCOMPARE(table.deleteOne(2), 0);
    QCOMPARE(table.getMaxId(), 0);
}

void TstIrTable::failedReplaceKeepsCode()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    IrTable table;
    const IrCodeInfo info = code(1, "power", "01");
    QCOMPARE(table.insertOne(&info), 0);
    // The trigger refuses inserts from here on. The old row can survive a replacement only if its
    // removal and the new insert count as one step.
    QVERIFY(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_ir BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    const IrCodeInfo other = code(1, "other", "02");
    QCOMPARE(table.insertOne(&other), 4);
    QCOMPARE(db.value("SELECT name FROM dp_ir"), QString("power"));
}

QTEST_GUILESS_MAIN(TstIrTable)
#include "tst_irtable.moc"
