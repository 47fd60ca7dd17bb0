// Synchronising every scene of a matrix onto its outputs: 50 outputs, 20
// scenes, 8 windows and one audio state per scene on each output, so 201
// datagrams per output, 10050 in all, each to a fake output on 127.0.0.x.
// Baseline: a bare loop making the same table reads (scenes, then per
// output and scene its windows and audio states) and sending the same texts,
// built beforehand, through the shared sender. Matrix and baseline are taken
// in alternating rounds (InterleavedRounds), each side judged by its best.
// Targets: no datagram lost, and at most 1.5 times the baseline.
#include <QtTest>

#include <QElapsedTimer>
#include <QJsonDocument>

#include <algorithm>
#include <memory>
#include <vector>

#include "db/uidata.h"
#include "bench/interleavedrounds.h"
#include "db/matrixsceneaudiostatetable.h"
#include "db/matrixscenetable.h"
#include "db/matrixscenewindowtable.h"
#include "db/matrixtable.h"
#include "matrix/matrix.h"
#include "matrix/matrixcommandcodec.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "wallnodes/nodecommandsender.h"

namespace {

constexpr int kMatrix = 1;
constexpr int kOutputs = 50;
constexpr int kScenes = 20;
constexpr int kWindows = 8;
// 1 datagram per output, and per scene 1 more plus 8 windows and 1 audio state: 1 + 20 * (1 + 8 +
// 1) = 201. A round counts as complete only at exactly this number on each output, so a change to
// the rows inserted in initTestCase has to be matched here.
constexpr int kPerOutput = 1 + kScenes * (1 + kWindows + 1);
constexpr int kRounds = 5;
// A round takes about a second; more of them only while the best rounds
// still fall short.
constexpr int kMaxRounds = 11;
// Serves twice: runUntil takes it as the ratio to reach, and the final check fails above it.
constexpr double kTarget = 1.5;

QString outputIp(int k)
{
    return QStringLiteral("127.0.0.%1").arg(10 + k);
}

} // namespace

class BenchMatrix : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void synchronise();

private:
    qint64 matrixRound(Matrix *m);
    // texts is indexed by output first, then by the order in which that output received its
    // datagrams.
    qint64 baselineRound(const QVector<QVector<QByteArray>> &texts);
    bool allArrived();

    std::unique_ptr<TestDatabase> m_db;
    std::vector<std::unique_ptr<FakeJsonDevice>> m_outputs;
    RecordingNotifier m_notifier;
};

// Fills the tables with one matrix in bulk inserts, then starts one fake device per output. The
// rows and the constants above have to agree, as the expected datagram count is computed from the
// constants and not from the tables.
void BenchMatrix::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.install();
    UIData::getInstance()->m_streamIp = QStringLiteral("10.0.0.99");
    QVERIFY(m_db->exec("INSERT INTO dp_matrix (id, name, sort, place_id, row, col, audio_mode, protocol) VALUES (1, "
                       "'M', 0, 1, 1, 1, 0, 1)"));
    QList<QVariantList> outputs;
    QList<QVariantList> scenes;
    QList<QVariantList> windows;
    QList<QVariantList> audio;
    for (int k = 0; k < kOutputs; ++k)
        outputs << QVariantList{kMatrix, outputIp(k), k};
    for (int s = 1; s <= kScenes; ++s) {
        scenes << QVariantList{s, QStringLiteral("scene %1").arg(s), kMatrix, s};
        for (int k = 0; k < kOutputs; ++k) {
            // Four windows per row, two rows: window 5 lands at left 480, top 540. The eight 480 x
            // 540 windows together fill 1920 x 1080 without overlap. Window ids 0 to 7 repeat in
            // each scene and on each output, so an id alone does not identify a row.
            for (int w = 0; w < kWindows; ++w)
                windows << QVariantList{w, kMatrix, s, outputIp(k), (w % 4) * 480, (w / 4) * 540, w,
                                        QStringLiteral("rtsp://127.0.0.200/%1/%2").arg(s).arg(w)};
            // Odd scenes have window 0 with status 1, even scenes window -1 with status 0, so both
            // kinds of audio state occur in equal number.
            audio << QVariantList{kMatrix, s, outputIp(k), s % 2 ? 0 : -1, s % 2};
        }
    }
    QVERIFY(m_db->execEach("INSERT INTO dp_matrix_outputs (wall_id, ip, channel, sort, protocol) VALUES (?1, ?2, 0, "
                           "?3, 1)",
                           outputs));
    QVERIFY(m_db->execEach("INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (?1, ?2, 0, ?3, ?4)",
                           scenes));
    QVERIFY(m_db->execEach("INSERT INTO dp_matrix_scene_window (id, wall_id, scene_id, ip, left, top, width, height, "
                           "input_id, level, user_id, source_id, source_type, media_url, sub_media_url, stream_type, "
                           "has_audio, protocol, b_server, server_ip) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 480, 540, 3, "
                           "?7, 0, 'src', 5, ?8, '', 0, 0, 1, 0, '')",
                           windows));
    QVERIFY(m_db->execEach("INSERT INTO dp_matrix_scene_audiostate (wall_id, scene_id, ip, win_id, volume, mute, "
                           "delay, status, source_id, source_url, protocol, b_server, server_ip) VALUES (?1, ?2, ?3, "
                           "?4, 80, 0, 0, ?5, 'src', 'rtsp://127.0.0.200/a', 1, 0, '')",
                           audio));
    for (int k = 0; k < kOutputs; ++k) {
        m_outputs.emplace_back(new FakeJsonDevice(QHostAddress(outputIp(k)), 6004));
        QVERIFY(m_outputs.back()->start());
        // Leaves room for a whole burst of 201 datagrams to queue up before the device reads them;
        // a full UDP buffer drops datagrams, which would fail the round.
        QVERIFY(m_outputs.back()->setReceiveBuffer(8 * 1024 * 1024));
    }
}

// Waits until each output has at least its 201 datagrams, then demands exactly that number, so a
// surplus datagram fails the round as a missing one does. It also empties the devices, so the
// texts must be copied before calling it.
bool BenchMatrix::allArrived()
{
    bool ok = true;
    // The QTRY macro leaves its function with a plain return on timeout, which a function
    // returning bool cannot hold; the lambda gives it a void one.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(m_outputs.cbegin(), m_outputs.cend(),
                                             [](const std::unique_ptr<FakeJsonDevice> &d) {
                                                 return d->count() >= kPerOutput;
                                             }),
                                 20000);
    }();
    // The loop goes on after a mismatch so that every device is cleared, and no count is carried
    // into the next round.
    for (auto &d : m_outputs) {
        ok = ok && d->count() == kPerOutput;
        d->clear();
    }
    return ok;
}

// The clock stops when the emit returns. Waiting for the datagrams to arrive is left to
// allArrived, outside the timing, so the devices' reading speed is not charged to the matrix.
qint64 BenchMatrix::matrixRound(Matrix *m)
{
    QElapsedTimer timer;
    timer.start();
    emit m->signalApplyScene(0, kMatrix, 0);
    return timer.nsecsElapsed();
}

// Makes all the reads first, 50 * 20 = 1000 pairs of window and audio queries, and then sends the
// prepared texts. The rows read are dropped: only the cost of reading them matters here, and no
// text is built inside the timing.
qint64 BenchMatrix::baselineRound(const QVector<QVector<QByteArray>> &texts)
{
    QElapsedTimer timer;
    timer.start();
    QVector<SQLiteDB::SceneInfo> scenes;
    SQLiteDB::MatrixSceneTable().Get_SceneInfo(kMatrix, scenes);
    for (int k = 0; k < kOutputs; ++k) {
        const QByteArray ip = outputIp(k).toLatin1();
        for (const SQLiteDB::SceneInfo &s : qAsConst(scenes)) {
            QVector<SQLiteDB::SceneWindowInfo> windows;
            QVector<SQLiteDB::AudioStateInfo> audio;
            SQLiteDB::MatrixSceneWindowTable().getSceneWindows(kMatrix, s.id, ip.constData(), windows);
            SQLiteDB::MatrixSceneAudioStateTable().getList(s.id, ip.constData(), audio);
        }
    }
    for (int k = 0; k < kOutputs; ++k) {
        const QString ip = outputIp(k);
        for (const QByteArray &text : texts.at(k))
            sendNodeDatagram(ip, text);
    }
    return timer.nsecsElapsed();
}

void BenchMatrix::synchronise()
{
    SQLiteDB::MatrixInfo info{};
    QCOMPARE(SQLiteDB::MatrixTable().getOne(kMatrix, &info), 0);
    Matrix m;
    m.setMatrixInfo(info);

    // What the matrix sends, recorded once, as the baseline's texts.
    matrixRound(&m);
    // allArrived would not do here, as it clears the texts that are about to be copied.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(m_outputs.cbegin(), m_outputs.cend(),
                                         [](const std::unique_ptr<FakeJsonDevice> &d) {
                                             return d->count() >= kPerOutput;
                                         }),
                             20000);
    QVector<QVector<QByteArray>> texts(kOutputs);
    for (int k = 0; k < kOutputs; ++k) {
        // Checked before copying: a baseline built from too few or too many texts would send a
        // different amount of work than the matrix.
        QCOMPARE(m_outputs[k]->count(), kPerOutput);
        for (const QByteArray &t : m_outputs[k]->texts())
            texts[k] << t;
        m_outputs[k]->clear();
    }

    const char *lost = "";
    // Gives the round's time in milliseconds, or -1 when the count of datagrams was wrong. The
    // wait for arrival also keeps this side's datagrams from being counted in the baseline's round
    // that may follow.
    const auto matrix = [&]() -> double {
        const qint64 ns = matrixRound(&m);
        if (!allArrived()) {
            lost = "a datagram of the matrix was lost";
            return -1;
        }
        return ns / 1e6;
    };
    const auto baseline = [&]() -> double {
        const qint64 ns = baselineRound(texts);
        if (!allArrived()) {
            lost = "a datagram of the baseline was lost";
            return -1;
        }
        return ns / 1e6;
    };
    InterleavedRounds rounds;
    // The measured side goes before the baseline in the arguments; swapping them would turn the
    // ratio around.
    QVERIFY2(rounds.runUntil(kTarget, kRounds, kMaxRounds, matrix, baseline), lost);
    qInfo("synchronise %d outputs x %d scenes x %d windows (%d datagrams), matrix against baseline: %s (target %.1f)",
          kOutputs, kScenes, kWindows, kOutputs * kPerOutput, qPrintable(rounds.summary()), kTarget);
    QVERIFY2(rounds.ratio() <= kTarget, "synchronising is slower than the target");
}

QTEST_MAIN(BenchMatrix)
#include "bench_matrix.moc"
