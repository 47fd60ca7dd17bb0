/*
 * Checks that the three ways of writing a source extension row stay out of each other's columns:
 * add stores the position, addIp the address and updateSourceExtensionRelModeInfo the mode. Each
 * test creates its TestDatabase before the table object, which is given no handle, and reads the
 * result back through SQL or getOne. The expected codes are 0 for success, 7 for a refused
 * argument and 8 for a missing row.
 */
#include <QtTest>

#include <cstring>

#include "db/recordfield.h"
#include "db/sourceextensiontable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::SourceExtensionInfo;
using SQLiteDB::SourceExtensionTable;

namespace {

// Zeroing the whole struct also clears padding and the unused tails of the char arrays, which the
// memcmp in getOneLeavesRecordWhenMissing depends on. rel_mode stays 0.
SourceExtensionInfo extension(const QByteArray &id, int x, int y, const QByteArray &ip = "")
{
    SourceExtensionInfo info;
    std::memset(&info, 0, sizeof info);
    SQLiteDB::setField(info.id, id);
    info.rel_pos_x = x;
    info.rel_pos_y = y;
    SQLiteDB::setField(info.rel_ip, ip);
    return info;
}

} // namespace

class TstSourceExtensionTable : public QObject
{
    Q_OBJECT
private slots:
    void eachWriteKeepsTheOtherColumns();
    void modeOnlyOnExistingRows();
    void getOneLeavesRecordWhenMissing();
};

void TstSourceExtensionTable::eachWriteKeepsTheOtherColumns()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SourceExtensionTable table;
    // The address in this record must not reach the row: add leaves rel_ip empty.
    const SourceExtensionInfo first = extension("s", 10, 20, "ignored");
    QCOMPARE(table.add(&first), 0);
    QCOMPARE(db.rows("SELECT id, rel_pos_x, rel_pos_y, rel_mode, rel_ip FROM dp_source_extension"),
             QList<QStringList>{QStringList({"s", "10", "20", "0", ""})});
    const SourceExtensionInfo ip = extension("s", 0, 0, "192.168.1.9");
    QCOMPARE(table.addIp(&ip), 0);
    const SourceExtensionInfo moved = extension("s", 30, 40);
    QCOMPARE(table.add(&moved), 0);
    QCOMPARE(table.updateSourceExtensionRelModeInfo("s", 2), 0);
    // 30 and 40 come from the second add, 2 from the mode update, and the address from addIp. The
    // second add carried an empty address and did not overwrite it.
    QCOMPARE(db.rows("SELECT id, rel_pos_x, rel_pos_y, rel_mode, rel_ip FROM dp_source_extension"),
             QList<QStringList>{QStringList({"s", "30", "40", "2", "192.168.1.9"})});
    const SourceExtensionInfo other = extension("t", 0, 0, "10.0.0.1");
    QCOMPARE(table.addIp(&other), 0);
    QCOMPARE(db.rows("SELECT rel_pos_x, rel_ip FROM dp_source_extension WHERE id = 't'"),
             QList<QStringList>{QStringList({"0", "10.0.0.1"})});
    SourceExtensionInfo broken = extension("u", 0, 0);
    // Fills the field to its last byte, so it has no terminating zero; addIp must answer 7.
    std::memset(broken.rel_ip, '1', sizeof broken.rel_ip);
    QCOMPARE(table.addIp(&broken), 7);
}

void TstSourceExtensionTable::modeOnlyOnExistingRows()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    const QByteArray hash = db.fileHash();
    SourceExtensionTable table;
    // An unknown id counts as success, but the unchanged file hash shows that no row was created
    // for it.
    QCOMPARE(table.updateSourceExtensionRelModeInfo("none", 1), 0);
    QCOMPARE(db.fileHash(), hash);
    QCOMPARE(table.updateSourceExtensionRelModeInfo(nullptr, 1), 7);
}

void TstSourceExtensionTable::getOneLeavesRecordWhenMissing()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SourceExtensionTable table;
    SourceExtensionInfo info = extension("keep", 1, 2, "3");
    QCOMPARE(table.getOne("missing", &info), 8);
    QCOMPARE(QByteArrayList({info.id, info.rel_ip}), QByteArrayList({"keep", "3"}));
    const SourceExtensionInfo stored = extension("s", 5, 6, "10.0.0.5");
    QCOMPARE(table.add(&stored), 0);
    // Both calls are needed to store the full record, since add leaves the address out.
    QCOMPARE(table.addIp(&stored), 0);
    // Cleared so that nothing of the earlier "keep" record can remain in the bytes compared below.
    std::memset(&info, 0, sizeof info);
    QCOMPARE(table.getOne("s", &info), 0);
    QCOMPARE(std::memcmp(&info, &stored, sizeof info), 0);
}

QTEST_GUILESS_MAIN(TstSourceExtensionTable)
#include "tst_sourceextensiontable.moc"
