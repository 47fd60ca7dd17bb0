#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/dbpaths.h"
#include "db/uidata.h"
#include "bench/interleavedrounds.h"
#include "db/walltable.h"
#include "tests/support/fakedevicefarm.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/nodecommandsender.h"
#include "wallnodes/virwall1.h"

// Saving the layout of a 16 x 16 wall whose 256 cells all hold a (fake) node:
// the cells' rectangles and the wall's size stored in one transaction, then
// the seven commands of the wall push to every node, each datagram from a
// fresh socket. Against a baseline doing the same in the same run: the same
// statements on one connection opened for the store, and the same datagrams,
// written before the clock starts, sent from bare fresh system sockets.
class BenchVirWall1 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void saveLayout();

private:
    // One save with column 0 `width` wide; nanoseconds.
    qint64 widgetSave(int width);
    // The same store on one connection, then the same datagrams (written
    // before the clock starts) from a fresh QUdpSocket each, or from a fresh
    // system socket each (the floor of any sender).
    qint64 baselineSave(int width, bool systemSockets);
    bool allArrived(int runs, QString *why) const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<FakeDeviceFarm> m_nodes;
    std::unique_ptr<VirWall1> m_wall;
    QStringList m_ips;
    int m_runs = 0;
};

namespace {
constexpr int kSide = 16;
constexpr int kWallId = 1;
constexpr int kRounds = 9;

QString nodeIp(int index)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + index / 200).arg(1 + index % 200);
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
} // namespace

void BenchVirWall1::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    UIData::getInstance()->m_vlanMode = 0;
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_nodes.reset(new FakeDeviceFarm(kNodeCommandPort));
    QString why;
    QVERIFY2(m_nodes->start(&why), qPrintable(why));

    SQLiteDB::WallInfo wall;
    std::memset(&wall, 0, sizeof wall);
    wall.id = kWallId;
    wall.rows = kSide;
    wall.cols = kSide;
    wall.unitw = 1920;
    wall.unith = 1080;
    wall.ledw = kSide * 1920;
    wall.ledh = kSide * 1080;
    wall.hz = 60;
    QCOMPARE(SQLiteDB::WallTable().insertOne(&wall), 0);
    QList<QVariantList> binds;
    for (int i = 0; i < kSide * kSide; ++i) {
        m_ips << nodeIp(i);
        binds << QVariantList{m_ips.last(), i / kSide, i % kSide};
    }
    QVERIFY(m_db->execEach("UPDATE dp_wall_node SET ip = ?1 WHERE wall_id = 1 AND row = ?2 AND col = ?3", binds));
    m_wall.reset(new VirWall1);
    m_wall->setWallId(kWallId);
    QCOMPARE(m_wall->initWall(kSide, kSide, 1920, 1080, true), kSide * kSide);
}

void BenchVirWall1::cleanupTestCase()
{
    m_wall.reset();
    m_nodes.reset();
    m_notifier.reset();
    m_db.reset();
}

qint64 BenchVirWall1::widgetSave(int width)
{
    // The baseline wrote the wall behind the widget's back: read it again,
    // as a host would, outside the measured time.
    m_wall->setWallId(kWallId);
    m_wall->setCellSize(0, 0, width, 1080, 1920, 1080);
    QElapsedTimer timer;
    timer.start();
    const bool saved = m_wall->saveLayout();
    const qint64 ns = timer.nsecsElapsed();
    return saved ? ns : -1;
}

qint64 BenchVirWall1::baselineSave(int width, bool systemSockets)
{
    // The datagrams are written before the clock starts: the baseline
    // measures only the store and the sending.
    const int ledw = width + (kSide - 1) * 1920;
    QJsonArray allres;
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c)
            allres.append(QJsonObject{{"col", c}, {"row", r}, {"width", c == 0 ? width : 1920}, {"height", 1080}});
    }
    QVector<QByteArray> datagrams;
    for (int i = 0; i < m_ips.size(); ++i) {
        const QJsonObject newWall{{"cmd", "newwall"}, {"id", kWallId}, {"row", i / kSide}, {"col", i % kSide},
                                  {"type", 0}, {"rows", kSide}, {"cols", kSide}, {"ledw", ledw},
                                  {"ledh", kSide * 1080}, {"allres", allres}, {"timing", 0}, {"w", 1920},
                                  {"h", 1080}, {"hz", 60}, {"multiport", 1100},
                                  {"multiaddr", QStringLiteral("239.1.1.1")}};
        datagrams << compact({{"cmd", "clearscene"}}) << compact({{"cmd", "clearwindows"}})
                  << compact({{"cmd", "closeaudio"}}) << compact(newWall)
                  << compact({{"cmd", "setprotocol"}, {"protocol", 0}})
                  << compact({{"cmd", "setstreamdelay"}, {"streamdelay", 80000}})
                  << compact({{"cmd", "setkeylock"}, {"lock", 1}});
    }
    QVector<sockaddr_in> targets(m_ips.size());
    QVector<QHostAddress> hosts;
    for (const QString &ip : qAsConst(m_ips))
        hosts << QHostAddress(ip);
    for (int i = 0; i < m_ips.size(); ++i) {
        targets[i].sin_family = AF_INET;
        targets[i].sin_port = htons(kNodeCommandPort);
        targets[i].sin_addr.s_addr = htonl(QHostAddress(m_ips.at(i)).toIPv4Address());
    }

    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(dbPaths().mainDb.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "update `dp_wall_node` set `width` = ?1, `height` = ?2, `left` = ?3, `top` = ?4 where "
                       "`wall_id` = ?5 and `row` = ?6 and `col` = ?7",
                       -1, &st, nullptr);
    int top = 0;
    for (int r = 0; r < kSide; ++r) {
        int left = 0;
        for (int c = 0; c < kSide; ++c) {
            const int w = c == 0 ? width : 1920;
            sqlite3_reset(st);
            sqlite3_bind_int(st, 1, w);
            sqlite3_bind_int(st, 2, 1080);
            sqlite3_bind_int(st, 3, left);
            sqlite3_bind_int(st, 4, top);
            sqlite3_bind_int(st, 5, kWallId);
            sqlite3_bind_int(st, 6, r);
            sqlite3_bind_int(st, 7, c);
            sqlite3_step(st);
            left += w;
        }
        top += 1080;
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "update `dp_wall` set `ledw` = ?1, `ledh` = ?2 where `id` = ?3", -1, &st, nullptr);
    sqlite3_bind_int(st, 1, ledw);
    sqlite3_bind_int(st, 2, kSide * 1080);
    sqlite3_bind_int(st, 3, kWallId);
    sqlite3_step(st);
    sqlite3_finalize(st);
    const bool committed = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!committed)
        return -1;

    if (systemSockets) {
        for (int i = 0; i < datagrams.size(); ++i) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            const QByteArray &d = datagrams.at(i);
            const sockaddr_in &to = targets.at(i / 7);
            ::sendto(fd, d.constData(), size_t(d.size()), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
            ::close(fd);
        }
    } else {
        for (int i = 0; i < datagrams.size(); ++i) {
            QUdpSocket socket;
            socket.writeDatagram(datagrams.at(i), hosts.at(i / 7), kNodeCommandPort);
        }
    }
    return timer.nsecsElapsed();
}

bool BenchVirWall1::allArrived(int runs, QString *why) const
{
    if (m_nodes->count() != runs * kSide * kSide * 7) {
        *why = QStringLiteral("%1 of %2 datagrams").arg(m_nodes->count()).arg(runs * kSide * kSide * 7);
        return false;
    }
    for (const QString &ip : m_ips) {
        if (m_nodes->countFor(QHostAddress(ip)) != runs * 7) {
            *why = QStringLiteral("%1 got %2").arg(ip).arg(m_nodes->countFor(QHostAddress(ip)));
            return false;
        }
    }
    return true;
}

void BenchVirWall1::saveLayout()
{
    // Qt Test may run a function that reports a benchmark result more than
    // once: each run counts its own datagrams and notices.
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(allArrived(m_runs, &why), qPrintable(why), 30000);
    m_nodes->clearReceived();
    m_notifier->boxes.clear();
    m_runs = 0;
    QVector<double> widget;
    QVector<double> baseline;
    QVector<double> floor;
    int &runs = m_runs;
    for (int round = 0; round < kRounds; ++round) {
        // Each save changes the layout, so every run stores the wall's size too.
        const qint64 w = widgetSave(round % 2 ? 1280 : 1920);
        QVERIFY(w > 0);
        const qint64 b = baselineSave(round % 2 ? 1920 : 1280, false);
        QVERIFY(b > 0);
        const qint64 f = baselineSave(round % 2 ? 1280 : 1920, true);
        QVERIFY(f > 0);
        runs += 3;
        widget << w / 1e6;
        baseline << b / 1e6;
        floor << f / 1e6;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(allArrived(runs, &why), qPrintable(why), 30000);
    // Both sent the same bytes for the same layout: the widget's first save
    // (column 0 at 1920) and the baseline's second.
    const QList<FakeDeviceFarm::Datagram> toOne = m_nodes->receivedBy(QHostAddress(m_ips.at(17)));
    QCOMPARE(toOne.at(3).data, toOne.at(4 * 7 + 3).data);
    QCOMPARE(toOne.at(3).data, toOne.at(2 * 7 + 3).data);
    QTRY_COMPARE(m_notifier->boxes.size(), kRounds);
    InterleavedRounds rounds;
    for (int i = 0; i < widget.size(); ++i)
        rounds.add(widget.at(i), baseline.at(i));
    qInfo("16 x 16 wall, %d datagrams per save, saveLayout against the baseline with QUdpSocket: %s; with system "
          "sockets best %.2f ms, ratio %.2f",
          kSide * kSide * 7, qPrintable(rounds.summary()), InterleavedRounds::best(floor),
          rounds.measuredBest() / InterleavedRounds::best(floor));
    QTest::setBenchmarkResult(rounds.measuredBest(), QTest::WalltimeMilliseconds);
    QVERIFY2(rounds.ratio() <= 2.0, qPrintable(QString::number(rounds.ratio())));
}

QTEST_MAIN(BenchVirWall1)
#include "bench_virwall1.moc"
