// One step of a polling plan applied without a page: WallPlanManager checks
// the wall, recalls its scene (200 windows, 8 audio states) in the database,
// reads whom to tell and tells its 64 nodes and 8 audio nodes. Baseline in
// the same run: the recall alone (WallSceneTable::Call_Scene) plus the same
// 72 datagrams written from one socket. Target: at most 1.5 times the
// baseline. The two take turns in 61 alternating rounds and each is judged by
// its best round: a step takes a few milliseconds, and beside a build the
// medians of a fixed order (the program's step first in every round) came
// out anywhere from 0.6 to 1.7 times the baseline, and the trimmed means of
// these rounds from 1.0 to 1.7, while the best rounds' ratio stayed between
// 1.05 and 1.26.
#include <QtTest>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "app/globaldata.h"
#include "bench/interleavedrounds.h"
#include "db/uidata.h"
#include "db/wallscenetable.h"
#include "scenes/wallplanmanager.h"
#include "tests/support/testdatabase.h"

namespace {

const int kRows = 8;
const int kCols = 8;
const int kAudioNodes = 8;
const int kWindows = 200;
const int kRounds = 61;
const double kTargetRatio = 1.5;

QString nodeIp(int i)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(1 + i % 200);
}

// The wall of 8 x 8 nodes, its audio nodes and one scene of kWindows windows.
bool storeFixture(TestDatabase &db)
{
    QList<QVariantList> nodes;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c)
            nodes << QVariantList{nodeIp(r * kCols + c), r, c};
    }
    QList<QVariantList> audioNodes;
    QList<QVariantList> sceneAudio;
    for (int a = 0; a < kAudioNodes; ++a) {
        const QString ip = nodeIp(kRows * kCols + a);
        audioNodes << QVariantList{ip};
        sceneAudio << QVariantList{ip, a};
    }
    QList<QVariantList> sceneWindows;
    QList<QVariantList> windows;
    for (int w = 0; w < kWindows; ++w) {
        sceneWindows << QVariantList{w,
                                     (w % 16) * 480,
                                     (w / 16) * 270,
                                     w,
                                     QStringLiteral("source%1").arg(w),
                                     QStringLiteral("rtsp://10.0.0.1/stream%1").arg(w)};
        windows << QVariantList{w};
    }
    return db.exec("INSERT INTO dp_wall (id, name, rows, cols) VALUES (1, 'bench', 8, 8);"
                   "INSERT INTO dp_wall_scene (id, name, user_id, wall_id, sort) VALUES (1, 'one', 0, 1, 1);") &&
           db.execEach("INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES (?, 1, ?, ?)", nodes) &&
           db.execEach("INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES (?, 1)", audioNodes) &&
           db.execEach("INSERT INTO dp_wall_audiostate (wall_id, ip, win_id, volume) VALUES (1, ?, -1, 50)",
                       audioNodes) &&
           db.execEach("INSERT INTO dp_wall_scene_audiostate (wall_id, scene_id, ip, win_id, volume, status)"
                       " VALUES (1, 1, ?, ?, 80, 1)",
                       sceneAudio) &&
           db.execEach("INSERT INTO dp_wall_scene_window (id, wall_id, user_id, scene_id, left, top, width, height,"
                       " level, source_id, media_url) VALUES (?, 1, 0, 1, ?, ?, 480, 270, ?, ?, ?)",
                       sceneWindows) &&
           db.execEach("INSERT INTO dp_wall_window (id, wall_id, user_id, left) VALUES (?, 1, 0, 0)", windows);
}

} // namespace

class BenchWallPlanManager : public QObject
{
    Q_OBJECT
private slots:
    void recallStep();

private:
    // Datagrams that reached port 6004 since the last call.
    int drain();
    QUdpSocket m_nodes;
};

int BenchWallPlanManager::drain()
{
    int n = 0;
    while (m_nodes.hasPendingDatagrams()) {
        m_nodes.receiveDatagram();
        ++n;
    }
    return n;
}

void BenchWallPlanManager::recallStep()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeFixture(db));
    UIData::getInstance()->m_vlanMode = 0;
    GlobalData::getInstance()->m_pageOpen = 0;
    m_nodes.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 << 20);
    QVERIFY(m_nodes.bind(QHostAddress::AnyIPv4, 6004));
    const int datagrams = kRows * kCols + kAudioNodes;

    QVector<QPair<QHostAddress, QByteArray>> plain;
    for (int i = 0; i < datagrams; ++i) {
        const int type = i < kRows * kCols ? WallPlanManager::kWallNode : WallPlanManager::kAudioNode;
        plain.append({QHostAddress(nodeIp(i)),
                      QJsonDocument(QJsonObject{{"cmd", "callscene"}, {"id", 1}, {"type", type}}).toJson(QJsonDocument::Compact)});
    }
    QUdpSocket sender;
    WallPlanManager *manager = WallPlanManager::getInstance();
    QElapsedTimer t;
    QString failure;
    // Microseconds per step; the datagrams all reached the nodes' port.
    const auto managerStep = [&]() -> double {
        t.start();
        manager->onCallScene(1, 1, 1);
        const double us = t.nsecsElapsed() / 1000.0;
        const int received = drain();
        if (received != datagrams) {
            failure = QStringLiteral("the nodes got %1 datagrams from WallPlanManager").arg(received);
            return -1;
        }
        return us;
    };
    const auto plainStep = [&]() -> double {
        t.start();
        if (SQLiteDB::WallSceneTable().Call_Scene(1, 1, 0) != 0) {
            failure = QStringLiteral("the recall alone failed");
            return -1;
        }
        for (const auto &d : qAsConst(plain))
            sender.writeDatagram(d.second, d.first, 6004);
        const double us = t.nsecsElapsed() / 1000.0;
        const int received = drain();
        if (received != datagrams) {
            failure = QStringLiteral("the nodes got %1 datagrams from one socket").arg(received);
            return -1;
        }
        return us;
    };
    InterleavedRounds rounds;
    QVERIFY2(rounds.run(kRounds, managerStep, plainStep), qPrintable(failure));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_window WHERE wall_id = 1"), QString::number(kWindows));
    QCOMPARE(db.value("SELECT count(*) FROM dp_wall_audiostate WHERE volume = 80"), QString::number(kAudioNodes));
    const double ratio = rounds.ratio();
    qInfo("recall step, %d nodes, %d audio nodes, %d windows: WallPlanManager against the recall plus one socket: %s"
          " (target <= %.1f by best rounds)",
          kRows * kCols, kAudioNodes, kWindows, qPrintable(rounds.summary(QStringLiteral("us"))), kTargetRatio);
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QStringLiteral("ratio %1").arg(ratio)));
}

QTEST_GUILESS_MAIN(BenchWallPlanManager)
#include "bench_wallplanmanager.moc"
