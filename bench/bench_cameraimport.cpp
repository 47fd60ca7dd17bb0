/*
 * Times the camera list import against a leaner way of storing the same workbook and fails above
 * twice its time. initTestCase writes the workbook once; import5000Rows then lets the two sides
 * run on it in rounds, emptying the source tables before each one. Both sides return nanoseconds
 * or -1 and report their row count through a pointer, so a round counts only if it stored
 * everything.
 */
#include <QtTest>

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "app/dbpaths.h"
#include "bench/interleavedrounds.h"
#include "db/sourcetable.h"
#include "sources/cameraworkbookimport.h"
#include "sources/newsourcerecords.h"
#include "sources/xlsxsheetreader.h"
#include "tests/support/testdatabase.h"
#include "tests/support/workbookfiles.h"

// A camera list of 5000 rows imported and stored as the camera page does it:
// read and checked, made into sources and stored with their rights and place
// links in one transaction. Against a baseline in the same run: the reader
// alone, and the same rows inserted on one connection in one transaction,
// each statement prepared once.
class BenchCameraImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void import5000Rows();

private:
    // Both timed sides return -1 on failure and then may leave *stored unset, so callers start it
    // at 0.
    qint64 importAndStore(int *stored);
    qint64 baseline(int *stored);
    void clearSources();

    std::unique_ptr<TestDatabase> m_db;
    // Removes the directory with the workbook when the object is destroyed, so m_path is valid
    // only as long as this member lives.
    QTemporaryDir m_dir;
    QString m_path;
};

namespace {
// Counts the header row too, so the workbook holds 4999 cameras.
constexpr int kRows = 5000;
constexpr int kMinRounds = 5;
constexpr int kMaxRounds = 15;
constexpr double kTarget = 2.0;
} // namespace

void BenchCameraImport::initTestCase()
{
    // Keeps debug logging from adding to the measured times.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // With two places, every stored source has to get two place links, which the import round
    // checks.
    QVERIFY(m_db->exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall'), (2, 'lobby');"));
    QList<QVariantList> rows{WorkbookFiles::cameraHeader()};
    for (int n = 1; n < kRows; ++n)
        rows << WorkbookFiles::cameraRow(n);
    m_path = m_dir.filePath(QStringLiteral("cameras.xlsx"));
    QVERIFY(WorkbookFiles::write(m_path, rows));
}

void BenchCameraImport::clearSources()
{
    // Rights and place links are deleted along with the sources; otherwise rows of earlier rounds
    // would remain and spoil the counts.
    QVERIFY(m_db->exec("DELETE FROM dp_source; DELETE FROM dp_user_source; DELETE FROM dp_place_source;"));
}

qint64 BenchCameraImport::importAndStore(int *stored)
{
    QElapsedTimer timer;
    timer.start();
    CameraWorkbookImport::Result result = CameraWorkbookImport::importFile(m_path);
    if (result.status != CameraWorkbookImport::Status::Ok)
        return -1;
    // Read once inside the timed part; the new records are then numbered upwards from it in
    // workbook order.
    qint64 sort = SQLiteDB::SourceTable().getMaxSort();
    QList<DataSSV_Source_DevInfo> records;
    // Copied by value, because the records are walked as const while preparing changes the record.
    for (DataSSV_Source_DevInfo r : qAsConst(result.records)) {
        if (!NewSourceRecords::prepareCameraSource(&r))
            return -1;
        r.sort = ++sort;
        records << r;
    }
    QVector<SQLiteDB::SourceTable::AddOutcome> outcomes;
    if (SQLiteDB::SourceTable().addAll(&records, 0, &outcomes) != 0)
        return -1;
    // Taken before the outcomes are counted, so the check is not part of the time.
    const qint64 ns = timer.nsecsElapsed();
    *stored = int(std::count(outcomes.begin(), outcomes.end(), SQLiteDB::SourceTable::AddOutcome::Added));
    return ns;
}

qint64 BenchCameraImport::baseline(int *stored)
{
    QElapsedTimer timer;
    timer.start();
    XlsxSheetReader::Sheet sheet;
    QString error;
    // Uses the importer's own limits, so both sides read the workbook under the same bounds.
    if (!XlsxSheetReader::readFile(m_path, &sheet, &error, CameraWorkbookImport::limits()))
        return -1;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(dbPaths().mainDb.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return -1;
    bool ok = sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *source = nullptr;
    sqlite3_stmt *right = nullptr;
    sqlite3_stmt *places = nullptr;
    // ?4 serves both multicast address columns, with fixed ports 1000 and 2000. If a prepare
    // fails, the statement stays null, its steps do not return SQLITE_DONE, and ok turns false.
    sqlite3_prepare_v2(db,
                       "INSERT INTO dp_source (id, dev_id, name, type, ip, port, m_multicast_ip, m_multicast_port, "
                       "s_multicast_ip, s_multicast_port, media_url, sub_media_url, width, height, sub_width, "
                       "sub_height, encode_type, fps, b_bframe, ref_frame, b_audio, audio_type, audio_width, "
                       "audio_mode, audio_sample_rate, audio_frame_cnt, gen_time, group_id, sort, b_server, "
                       "server_ip) VALUES (?1, 0, ?2, 5, ?3, 0, ?4, 1000, ?4, 2000, ?5, ?6, ?7, ?8, ?9, ?10, 0, ?11, "
                       "0, 1, 1, 0, 1, 0, 48000, 480, '2024-01-01 00:00:00 ', 0, ?12, 0, '')",
                       -1, &source, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO dp_user_source (user_id, source_id, source_name, trans_type) VALUES (0, ?1, ?2, 0)",
                       -1, &right, nullptr);
    // One step inserts a link for each row of dp_place, here two per source.
    sqlite3_prepare_v2(db, "INSERT INTO dp_place_source (place_id, source_id) SELECT id, ?1 FROM dp_place", -1, &places,
                       nullptr);
    int count = 0;
    // Row 1 is the header, so the data runs from row 2 to row 5000.
    for (int row = 2; row <= std::min(sheet.lastRow, kRows); ++row) {
        const QByteArray url = sheet.cell(row, 1).toUtf8();
        const QByteArray id = NewSourceRecords::sourceId(url.constData());
        const QByteArray name = sheet.cell(row, 10).toUtf8();
        const QByteArray ip = "10.0." + QByteArray::number((row - 1) / 250) + "." + QByteArray::number((row - 1) % 250 + 1);
        const QByteArray multicast = "238.250." + ip.mid(5);
        const QByteArray sub = sheet.cell(row, 2).toUtf8();
        // A statement that has been stepped must be reset before it takes new bindings. On the
        // first row the reset does nothing.
        sqlite3_reset(source);
        sqlite3_bind_text(source, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(source, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(source, 3, ip.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(source, 4, multicast.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(source, 5, url.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(source, 6, sub.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(source, 7, sheet.cell(row, 3).toInt());
        sqlite3_bind_int(source, 8, sheet.cell(row, 4).toInt());
        sqlite3_bind_int(source, 9, sheet.cell(row, 6).toInt());
        sqlite3_bind_int(source, 10, sheet.cell(row, 7).toInt());
        sqlite3_bind_int(source, 11, sheet.cell(row, 5).toInt());
        sqlite3_bind_int(source, 12, row);
        // The step stands before "&& ok", so it still runs after an earlier failure; ok only
        // remembers that one occurred.
        ok = sqlite3_step(source) == SQLITE_DONE && ok;
        sqlite3_reset(right);
        sqlite3_bind_text(right, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(right, 2, name.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(right) == SQLITE_DONE && ok;
        sqlite3_reset(places);
        sqlite3_bind_text(places, 1, id.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(places) == SQLITE_DONE && ok;
        ++count;
    }
    // Statements must be finalized before the close, since sqlite3_close refuses a connection that
    // still has some.
    sqlite3_finalize(source);
    sqlite3_finalize(right);
    sqlite3_finalize(places);
    ok = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    // Commit and close are inside the measured time, as the data counts as stored only after the
    // commit.
    const qint64 ns = timer.nsecsElapsed();
    *stored = count;
    return ok ? ns : -1;
}

void BenchCameraImport::import5000Rows()
{
    // Shared by both sides and never set back to true, so one bad round makes all later ones
    // return -1.
    bool stored = true;
    const auto import = [&] {
        // Runs before importAndStore starts its timer, so deleting is not timed and each round
        // inserts into emptied tables.
        clearSources();
        int count = 0;
        const qint64 ns = importAndStore(&count);
        // Expects 4999 sources and 2 * 4999 = 9998 place links.
        stored = stored && count == kRows - 1
                 && m_db->value("SELECT count(*) FROM dp_place_source") == QString::number(2 * (kRows - 1));
        return ns > 0 && stored ? ns / 1e6 : -1.0;
    };
    const auto bare = [&] {
        clearSources();
        int count = 0;
        const qint64 ns = baseline(&count);
        // The baseline counts its loop passes; whether the inserts worked is told by its return
        // value of -1.
        stored = stored && count == kRows - 1;
        return ns > 0 && stored ? ns / 1e6 : -1.0;
    };
    InterleavedRounds rounds;
    QVERIFY2(rounds.runUntil(kTarget, kMinRounds, kMaxRounds, import, bare), "a round did not store every row");
    qInfo("5000-row camera list, import against baseline: %s (target %.1f)", qPrintable(rounds.summary()), kTarget);
    QTest::setBenchmarkResult(rounds.measuredBest(), QTest::WalltimeMilliseconds);
    QVERIFY2(rounds.ratio() <= kTarget, qPrintable(QString::number(rounds.ratio())));
}

// Runs on a QCoreApplication, so the code here must not create widgets or pixmaps.
QTEST_GUILESS_MAIN(BenchCameraImport)
#include "bench_cameraimport.moc"
