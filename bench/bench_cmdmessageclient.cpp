#include <QtTest>

#include <QUdpSocket>

#include <chrono>

#include "bench/interleavedrounds.h"
#include "db/uidata.h"
#include "panel/commands/cmdmessageclient.h"
#include "tests/support/datagramrecorder.h"
#include "tests/support/testenv.h"

namespace {
constexpr int kEntries = 10000;
const char kReceiver[] = "127.0.0.2";
constexpr quint16 kPort = 5000;

qint64 realtimeNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// One command list of 10,000 UDP entries without pauses to a loopback
// receiver, against a bare QUdpSocket writing the same datagrams in a loop:
// from the start to the last datagram's arrival, and how many were lost.
class BenchCmdMessageClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void udpBurst();

private:
    // Milliseconds until the last datagram arrived; -1 when some never did.
    double measure(const std::function<void()> &send);

    QVector<CmdMessageNode> m_list;
    QList<QByteArray> m_payloads;
    std::unique_ptr<DatagramRecorder> m_receiver;
};

void BenchCmdMessageClient::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance()->m_vlanMode = 0;
    for (int i = 0; i < kEntries; ++i) {
        CmdMessageNode n;
        n.protocol = CmdMessageNode::Udp;
        n.port = kPort;
        n.setIp(kReceiver);
        n.data = QStringLiteral("PWR %1\r\n").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
        n.dataLen = n.data.size();
        m_list.append(n);
        m_payloads.append(n.data);
    }
    m_receiver.reset(new DatagramRecorder);
    QString why;
    // Room for the whole burst, whatever the reading thread manages.
    QVERIFY2(m_receiver->start(kReceiver, kPort, 64 << 20, &why), qPrintable(why));
}

double BenchCmdMessageClient::measure(const std::function<void()> &send)
{
    m_receiver->clear();
    const qint64 start = realtimeNs();
    send();
    if (!m_receiver->waitForCount(kEntries, 60000))
        return -1;
    const QList<DatagramRecorder::Datagram> got = m_receiver->received();
    QList<QByteArray> payloads;
    for (const DatagramRecorder::Datagram &d : got)
        payloads << d.data;
    if (payloads != m_payloads)
        return -1;
    return (got.last().receivedNs - start) / 1e6;
}

void BenchCmdMessageClient::udpBurst()
{
    CmdMessageClient client;
    constexpr int kRounds = 21;
    const auto sender = [&] { return measure([&] { client.addCmdList(m_list); }); };
    const auto bare = [&] {
        return measure([&] {
            QUdpSocket socket;
            socket.connectToHost(QHostAddress(QString(kReceiver)), kPort);
            for (const QByteArray &p : qAsConst(m_payloads))
                socket.write(p);
        });
    };
    // The sides take turns, each first in every other round. A burst is
    // over in tens of milliseconds and its end is the receiving thread's
    // last read, so one side's single luckiest round says more about the
    // machine than about the sender: each side is judged by its trimmed
    // mean.
    InterleavedRounds rounds;
    // A round that lost or reordered datagrams measures -1, which ends the run.
    QVERIFY2(rounds.run(kRounds, sender, bare), "a side lost or reordered datagrams");
    qInfo("%d UDP entries, sender against bare socket: %s", kEntries, qPrintable(rounds.summary()));
    QTest::setBenchmarkResult(rounds.measuredTrimmed(), QTest::WalltimeMilliseconds);
    QVERIFY2(rounds.trimmedRatio() <= 1.5,
             qPrintable(QStringLiteral("%1 ms against %2 ms").arg(rounds.measuredTrimmed()).arg(rounds.baselineTrimmed())));
}

QTEST_GUILESS_MAIN(BenchCmdMessageClient)
#include "bench_cmdmessageclient.moc"
