// One step of a polling source shown in 300 windows spread over 50 walls of
// 16 nodes each: SourcePollManager reads the windows and the cells, builds
// one "openwindow" per window and sends it to every node of the window's
// wall (4800 datagrams). Baseline in the same run: the same 4800 datagrams,
// prebuilt, written from one socket. Target: at most 2 times the baseline
// (medians of 21 rounds).
#include <QtTest>

#include <sys/socket.h>

#include <algorithm>
#include <vector>

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>

#include "db/uidata.h"
#include "scenes/sourcepollmanager.h"
#include "tests/support/testdatabase.h"

namespace {

const int kWalls = 50;
const int kNodesPerWall = 16;
const int kWindowsPerWall = 6;
const int kRounds = 21;
const double kTargetRatio = 2.0;
const int kDatagrams = kWalls * kWindowsPerWall * kNodesPerWall;

QString nodeIp(int wall, int node)
{
    const int i = wall * kNodesPerWall + node;
    return QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(1 + i % 200);
}

// One camera and kWalls walls of kNodesPerWall nodes, each wall showing the
// polling source in kWindowsPerWall windows.
bool storeFixture(TestDatabase &db)
{
    QList<QVariantList> walls;
    QList<QVariantList> nodes;
    QList<QVariantList> windows;
    for (int w = 0; w < kWalls; ++w) {
        walls << QVariantList{w + 1, QStringLiteral("wall %1").arg(w + 1)};
        for (int n = 0; n < kNodesPerWall; ++n)
            nodes << QVariantList{nodeIp(w, n), w + 1, n / 4, n % 4};
        for (int k = 0; k < kWindowsPerWall; ++k)
            windows << QVariantList{k + 1, w + 1, k * 960, k + 1};
    }
    return db.exec("INSERT INTO dp_source (id, name, type, ip, media_url, sub_media_url, m_multicast_ip, dev_id)"
                   " VALUES ('a', 'cam a', 1, '10.0.0.1', 'rtsp://10.0.0.1/main', 'rtsp://10.0.0.1/sub',"
                   " '238.0.0.7', 3);") &&
           db.execEach("INSERT INTO dp_wall (id, name, rows, cols) VALUES (?, ?, 4, 4)", walls) &&
           db.execEach("INSERT INTO dp_wall_node (ip, wall_id, row, col) VALUES (?, ?, ?, ?)", nodes) &&
           db.execEach("INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height, level,"
                       " source_id, stream_type) VALUES (?, ?, 0, ?, 0, 960, 540, ?, 'poll', 1)",
                       windows);
}

double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]);
}

} // namespace

class BenchSourcePollManager : public QObject
{
    Q_OBJECT
private slots:
    void oneStep();

private:
    int drain();
    QUdpSocket m_nodes;
};

int BenchSourcePollManager::drain()
{
    int n = 0;
    while (m_nodes.hasPendingDatagrams()) {
        m_nodes.receiveDatagram();
        ++n;
    }
    return n;
}

void BenchSourcePollManager::oneStep()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(storeFixture(db));
    UIData::getInstance()->m_vlanMode = 0;
    QVERIFY(m_nodes.bind(QHostAddress::AnyIPv4, 6004));
    // Room for a whole step; the forced form passes the system's cap (the
    // benchmark runs as root in its own namespace).
    const int bytes = 64 << 20;
    const int fd = int(m_nodes.socketDescriptor());
    QVERIFY(::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) == 0
            || ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0);

    SourceInfo sub{};
    qstrcpy(sub.id, "a");
    qstrcpy(sub.media_url, "rtsp://10.0.0.1/main");
    qstrcpy(sub.sub_media_url, "rtsp://10.0.0.1/sub");
    qstrcpy(sub.m_multicast_ip, "238.0.0.7");
    sub.dev_id = 3;
    sub.type = 1;
    sub.time = 100000;
    SourcePollManager manager;
    QSignalSpy steps(&manager, &SourcePollManager::signalUpdateState);
    manager.startSourcePlan(QStringLiteral("poll"), {sub});
    // The worker's own first step; the next one is far beyond the run.
    QVERIFY(steps.wait());
    QCOMPARE(drain(), kDatagrams);

    QVector<QPair<QHostAddress, QByteArray>> plain;
    for (int w = 0; w < kWalls; ++w) {
        for (int k = 0; k < kWindowsPerWall; ++k) {
            SQLiteDB::WindowInfo window{};
            window.id = k + 1;
            window.wall_id = w + 1;
            window.left = k * 960;
            window.width = 960;
            window.height = 540;
            window.level = k + 1;
            window.stream_type = 1;
            const QByteArray bytes = SourcePollManager::openWindowCommand(window, sub, QString());
            for (int n = 0; n < kNodesPerWall; ++n)
                plain.append({QHostAddress(nodeIp(w, n)), bytes});
        }
    }
    QUdpSocket sender;
    std::vector<qint64> managerNs;
    std::vector<qint64> plainNs;
    QElapsedTimer t;
    for (int round = 0; round < kRounds; ++round) {
        t.start();
        manager.onUpdateState(QStringLiteral("poll"), QStringLiteral("a"));
        managerNs.push_back(t.nsecsElapsed());
        QCOMPARE(drain(), kDatagrams);

        t.start();
        for (const auto &d : qAsConst(plain))
            sender.writeDatagram(d.second, d.first, 6004);
        plainNs.push_back(t.nsecsElapsed());
        QCOMPARE(drain(), kDatagrams);
    }
    manager.endSourcePlan(QStringLiteral("poll"));
    const double m = median(managerNs) / 1000.0;
    const double p = median(plainNs) / 1000.0;
    const double ratio = m / p;
    qInfo("source polling step, %d windows on %d walls of %d nodes (%d datagrams): SourcePollManager %.1f us,"
          " prebuilt datagrams from one socket %.1f us, ratio %.2f (target <= %.1f)",
          kWalls * kWindowsPerWall, kWalls, kNodesPerWall, kDatagrams, m, p, ratio, kTargetRatio);
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QStringLiteral("ratio %1").arg(ratio)));
}

QTEST_GUILESS_MAIN(BenchSourcePollManager)
#include "bench_sourcepollmanager.moc"
