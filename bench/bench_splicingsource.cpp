/*
 * Times SplicingSourceController::add for a 99 x 99 grid against hand-written SQLite inserts into
 * the same database, and fails when the ratio exceeds kTarget. addLargestGrid lets
 * InterleavedRounds call controllerAdd and baselineAdd, each with its own round counter, and each
 * returns nanoseconds or -1 on failure. Nothing is deleted between rounds, so the round number
 * must keep names, ids and addresses apart, and m_rounds carries it on to a repeated run. The row
 * counts at the end cover all runs so far.
 */
#include <QtTest>

#include <QLoggingCategory>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "app/dbpaths.h"
#include "app/hexhelpers.h"
#include "bench/interleavedrounds.h"
#include "tests/support/testdatabase.h"
#include "wallnodes/splicingsourcecontroller.h"

// Adding a splicing source of the largest grid (99 x 99, 9801 cells) as the
// splicing dialog does: the next address, then the source, its right, its
// place links and every cell in one transaction. Against a baseline in the
// same run that inserts the same rows on one connection in one transaction,
// each statement prepared once.
class BenchSplicingSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void addLargestGrid();

private:
    qint64 controllerAdd(int round);
    qint64 baselineAdd(int round);

    std::unique_ptr<TestDatabase> m_db;
    // Qt Test may run a function that reports a benchmark result more than
    // once: every run adds sources of names and ids of its own.
    int m_rounds = 0;
};

namespace {
constexpr int kSide = 99;
constexpr int kRounds = 7;
// A round takes some 20 ms: beside a build, one lucky round of the baseline
// can set its best apart; more rounds only while the ratio falls short.
constexpr int kMaxRounds = 31;
constexpr double kTarget = 2.0;
} // namespace

void BenchSplicingSource::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // The baseline's link statement selects from this table, so each added source gets two place
    // links.
    QVERIFY(m_db->exec("INSERT INTO dp_place (id, name) VALUES (1, 'hall'), (2, 'lobby');"));
}

// The timer starts after the controller and the record exist, so only add itself is measured. A
// result other than Added gives -1 and not the time of an add that stopped early.
qint64 BenchSplicingSource::controllerAdd(int round)
{
    SplicingSourceController sources;
    DataSSV_Source_DevInfo record;
    QElapsedTimer timer;
    timer.start();
    const auto result = sources.add(QStringLiteral("grid %1").arg(round), kSide, kSide, &record);
    const qint64 ns = timer.nsecsElapsed();
    return result == SplicingSourceController::AddResult::Added ? ns : -1;
}

qint64 BenchSplicingSource::baselineAdd(int round)
{
    const QByteArray url = "encodersplicing:" + md5Hex(QStringLiteral("base %1").arg(round)).toUtf8() + "/stream=0";
    const QByteArray id = md5Hex(QString::fromUtf8(url)).toUtf8();
    const QByteArray address = "239.230." + QByteArray::number(round / 250) + "." + QByteArray::number(round % 250 + 1);
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(dbPaths().mainDb.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return -1;
    bool ok = sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    // The result of a prepare is not looked at: on failure st is null, the step on it returns an
    // error, and ok turns false.
    sqlite3_prepare_v2(db,
                       "INSERT INTO dp_source (id, dev_id, name, type, ip, port, m_multicast_ip, m_multicast_port, "
                       "s_multicast_ip, s_multicast_port, media_url, sub_media_url, width, height, sub_width, "
                       "sub_height, encode_type, fps, b_bframe, ref_frame, b_audio, audio_type, audio_width, "
                       "audio_mode, audio_sample_rate, audio_frame_cnt, gen_time, group_id, sort, b_server, "
                       "server_ip) VALUES (?1, 0, 'base', 93, '', 0, ?2, 8806, '', 0, ?3, ?3, 99, 99, 1280, 720, 0, "
                       "60, 0, 1, 1, 0, 1, 1, 48000, 480, '2024-01-01 00:00:00 ', 0, 0, 0, '')",
                       -1, &st, nullptr);
    // SQLITE_STATIC makes SQLite use the buffer without a copy, so id, address and url must stay
    // unchanged until the statement is finalized.
    sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, address.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, url.constData(), -1, SQLITE_STATIC);
    // The step stands left of ok, so it runs even after an earlier failure, and ok once false
    // stays false.
    ok = sqlite3_step(st) == SQLITE_DONE && ok;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "INSERT INTO dp_user_source (user_id, source_id, source_name, trans_type) VALUES (0, ?1, "
                           "'base', 0)",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_STATIC);
    ok = sqlite3_step(st) == SQLITE_DONE && ok;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "INSERT INTO dp_place_source (place_id, source_id) SELECT id, ?1 FROM dp_place", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_STATIC);
    ok = sqlite3_step(st) == SQLITE_DONE && ok;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db,
                       "INSERT INTO dp_source_splicing (source_id, sub_source_id, row, col, left, top, width, "
                       "height) VALUES (?1, '', ?2, ?3, ?4, ?5, 1920, 1080)",
                       -1, &st, nullptr);
    // One prepared statement serves all 9801 cells. It has to be reset before new values can be
    // bound; on the first pass the reset has no effect. Cell 98, 98 gets left 98 * 1920 = 188160
    // and top 98 * 1080 = 105840.
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 2, r);
            sqlite3_bind_int(st, 3, c);
            sqlite3_bind_int(st, 4, c * 1920);
            sqlite3_bind_int(st, 5, r * 1080);
            ok = sqlite3_step(st) == SQLITE_DONE && ok;
        }
    }
    sqlite3_finalize(st);
    ok = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    // sqlite3_close refuses a connection with open statements, so every one is finalized before
    // this point.
    sqlite3_close(db);
    const qint64 ns = timer.nsecsElapsed();
    return ok ? ns : -1;
}

void BenchSplicingSource::addLargestGrid()
{
    // Both counters start where the previous run ended, since its sources are still in the
    // database.
    int round = m_rounds;
    int baselineRound = m_rounds;
    InterleavedRounds rounds;
    const bool ran = rounds.runUntil(
        kTarget, kRounds, kMaxRounds,
        [&] {
            // The counter advances even when the add fails, so a name is not used twice.
            // Nanoseconds become milliseconds, and a failure stays negative.
            const qint64 ns = controllerAdd(round++);
            return ns > 0 ? ns / 1e6 : -1.0;
        },
        [&] {
            const qint64 ns = baselineAdd(baselineRound++);
            return ns > 0 ? ns / 1e6 : -1.0;
        });
    // Stored ahead of the checks, so a failed check does not make a later run reuse names.
    m_rounds = round;
    QVERIFY(ran);
    // The count below relies on equal numbers of rounds: 7 on each side make 2 * 7 * 9801 = 137214
    // cells.
    QCOMPARE(baselineRound, round);
    // Both wrote every row.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source_splicing"), QString::number(2 * m_rounds * kSide * kSide));
    // As many different addresses as rounds means that no two controller sources share one. The
    // baseline's sources are named 'base' and stay out of this count.
    QCOMPARE(m_db->value("SELECT count(DISTINCT m_multicast_ip) FROM dp_source WHERE name LIKE 'grid %'"),
             QString::number(m_rounds));
    qInfo("99 x 99 splicing source, add against baseline: %s", qPrintable(rounds.summary()));
    QTest::setBenchmarkResult(rounds.measuredBest(), QTest::WalltimeMilliseconds);
    QVERIFY2(rounds.ratio() <= kTarget, qPrintable(QString::number(rounds.ratio())));
}

// No widgets are involved, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(BenchSplicingSource)
#include "bench_splicingsource.moc"
