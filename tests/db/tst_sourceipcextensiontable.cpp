/*
 * Checks that adding an IPC extension record for an id that already has one replaces the whole
 * row, and that the record comes back byte for byte.
 */
#include <QtTest>

#include <cstring>

#include "db/recordfield.h"
#include "db/sourceipcextensiontable.h"
#include "tests/support/testdatabase.h"

using SQLiteDB::SourceIpcExtensionInfo;
using SQLiteDB::SourceIpcExtensionTable;

namespace {

// The id is the same for each host, so two records made here compete for one row. Zeroing the
// struct first gives padding and unused field tails a fixed value for the later memcmp.
SourceIpcExtensionInfo services(const QByteArray &host)
{
    SourceIpcExtensionInfo info;
    std::memset(&info, 0, sizeof info);
    SQLiteDB::setField(info.id, "cam");
    SQLiteDB::setField(info.web_svc, "http://" + host + "/onvif/device_service");
    SQLiteDB::setField(info.media_svc, "http://" + host + "/onvif/media");
    SQLiteDB::setField(info.ptz_url, "http://" + host + "/onvif/ptz");
    SQLiteDB::setField(info.image_url, "http://" + host + "/onvif/imaging");
    return info;
}

} // namespace

class TstSourceIpcExtensionTable : public QObject
{
    Q_OBJECT
private slots:
    void rowIsReplacedWhole();
};

void TstSourceIpcExtensionTable::rowIsReplacedWhole()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    SourceIpcExtensionTable table;
    SourceIpcExtensionInfo info = services("10.0.0.1");
    // Nothing is stored yet, so the lookup must report 8.
    QCOMPARE(table.getOne("cam", &info), 8);
    QCOMPARE(table.add(&info), 0);
    const SourceIpcExtensionInfo second = services("10.0.0.2");
    QCOMPARE(table.add(&second), 0);
    QCOMPARE(db.value("SELECT count(*) FROM dp_source_ipc_extension"), QString("1"));
    QCOMPARE(table.getOne("cam", &info), 0);
    // Compares the whole struct, so a single URL left over from the first record would be noticed.
    QCOMPARE(std::memcmp(&info, &second, sizeof info), 0);
    // Leaves the field without a terminating zero, which add must refuse with 7.
    std::memset(info.web_svc, 'w', sizeof info.web_svc);
    QCOMPARE(table.add(&info), 7);
}

QTEST_GUILESS_MAIN(TstSourceIpcExtensionTable)
#include "tst_sourceipcextensiontable.moc"
