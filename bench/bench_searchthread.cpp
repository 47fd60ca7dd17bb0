#include <QtTest>

#include <QSet>

#include <algorithm>
#include <chrono>
#include <memory>

#include "net/searchthread.h"
#include "net/selectednicip.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

// Discovery of N devices that all answer one multicast search in a single
// burst (one fake device in a second namespace sends N distinct replies back
// to back). Measured: time from the first reply leaving the device to the
// last SearchNode reaching the GUI thread, and how many nodes were lost.
class BenchSearchThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void discovery_data();
    void discovery();

private:
    std::unique_ptr<VethPeer> m_peer;
    std::unique_ptr<FakeDevice> m_device;
};

namespace {
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void BenchSearchThread::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QString why;
    m_peer.reset(new VethPeer);
    QVERIFY2(m_peer->start(&why), qPrintable(why));
    m_device.reset(new FakeDevice(m_peer->peerAddress()));
    QVERIFY2(m_peer->startDevice(*m_device, {}, &why), qPrintable(why));
    chooseLocalNic(m_peer->localAddress().toString());
}

void BenchSearchThread::cleanupTestCase()
{
    m_device.reset();
    m_peer.reset();
}

void BenchSearchThread::discovery_data()
{
    QTest::addColumn<int>("devices");
    QTest::newRow("100") << 100;
    QTest::newRow("1000") << 1000;
    QTest::newRow("5000") << 5000;
}

void BenchSearchThread::discovery()
{
    QFETCH(int, devices);
    const QList<QByteArray> burst = FakeDevice::distinctSearchReplies(m_device->node, devices);
    qint64 firstReplyNs = 0;
    m_device->setHandler(0x6598, [&](const FakeDevice::Datagram &) {
        firstReplyNs = nowNs();
        return burst;
    });

    constexpr int kRounds = 5;
    QVector<double> ms;
    int worstLost = 0;
    for (int i = 0; i < kRounds; ++i) {
        SearchThread search;
        // Receives for this round only: its end drops the queued signals that
        // stopSearch leaves behind.
        QObject round;
        QSet<QByteArray> macs;
        int nodes = 0;
        qint64 lastNodeNs = 0;
        connect(&search, QOverload<const SearchNode &>::of(&SearchThread::signalGetNode), &round,
                [&](const SearchNode &n) {
                    ++nodes;
                    macs.insert(QByteArray(n.mac));
                    lastNodeNs = nowNs();
                });
        // Every node, or the end of the cycle (4 s after the last one). An
        // event loop rather than polling, which would add its own sleeps.
        QEventLoop loop;
        connect(&search, QOverload<const SearchNode &>::of(&SearchThread::signalGetNode), &round,
                [&] {
                    if (nodes >= devices)
                        loop.quit();
                });
        connect(&search, &SearchThread::searchFinish, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        QVERIFY(search.startSearch(1));
        loop.exec();
        search.stopSearch();
        QCOMPARE(nodes, macs.size()); // no duplicates
        worstLost = qMax(worstLost, devices - nodes);
        ms << (lastNodeNs - firstReplyNs) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.at(kRounds / 2);
    qInfo("%d devices: first reply to last node %.1f ms median (%.2f us per device), worst round lost %d",
          devices, median, median * 1000.0 / devices, worstLost);
    QTest::setBenchmarkResult(median, QTest::WalltimeMilliseconds);
    QCOMPARE(worstLost, 0);
    if (devices == 1000)
        QVERIFY2(median < 1000.0, qPrintable(QString::number(median)));
}

QTEST_GUILESS_MAIN(BenchSearchThread)
#include "bench_searchthread.moc"
