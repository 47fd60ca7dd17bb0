// Wall commands mirrored to a management node: bursts of 200 "changewindow"
// through SyncTcpJsonDataProcManager::sendWallCmd (framing, the peer's send
// queue, its send worker) to a node on loopback, against a plain socket loop
// that builds and writes the same frames itself. Each burst counts from its
// first command to the node holding its last frame. Target: at most 3 times
// the plain loop.
//
// Also measured: how soon a started channel is connected (at most 2.6 s),
// the spacing of the keep-alive commands (about 2 s), and how long tearing
// down a connected peer takes (at most 2.5 s).
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include "sync/syncframe.h"
#include "sync/synctcpjsondataproc.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/testworkdir.h"

namespace {

// Runs a counting TCP node on its own thread and drives it from the test's thread, once through
// the shared manager and its peer and once through a bare socket, so both sides are timed against
// the same receiver. The two threads share the node's atomic counters: the sender starts its
// clock, writes a burst, and stops when the counter reaches the expected total. Every round opens
// its own listener on the same address and port, so a round has to close its connection, join the
// node's thread and close the listener before the next one begins.
const char kNodeIp[] = "127.0.0.2";
const quint16 kPort = 6102;
const int kBurst = 200;
const int kBursts = 50;
const int kRounds = 3;
const double kTargetRatio = 3.0;
const qint64 kTeardownTargetMs = 2500;
const qint64 kConnectTargetMs = 2600;
// Four arrivals give three gaps to judge; at about 2 s apart they fit well inside the 20 s wait.
const int kKeepAlives = 4;

int listenOn(const char *ip, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Each round binds the same address and port again shortly after the last one closed; without
    // address reuse, a connection still in TIME_WAIT could make that bind fail.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, ip, &a.sin_addr);
    // Once listen succeeds the kernel completes connections by itself, so a sender may connect
    // before the node's thread has reached accept. On failure the descriptor is closed here and
    // the caller gets -1.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The node: takes one connection and counts the whole command frames other
// than keep-alives, checking each one's text.
struct Node
{
    int listenFd = -1;
    std::thread thread;
    std::atomic<int> commands{0};
    std::atomic<int> bad{0};
    std::atomic<bool> closed{false};
    // On `clock`, when set: the accept and every keep-alive, in ms.
    const QElapsedTimer *clock = nullptr;
    std::atomic<qint64> acceptedMs{-1};
    // Not atomic: the node's thread alone appends to it, and the test reads it only after joining
    // that thread.
    std::vector<qint64> keepAliveMs;
    std::atomic<int> keepAlives{0};

    // Returns when the sender closes the connection or recv fails, so a join on this thread waits
    // until the sending side has let go. If accept fails it returns early and `closed` stays
    // false.
    void run()
    {
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0)
            return;
        if (clock)
            acceptedMs = clock->elapsed();
        QByteArray buffer;
        std::vector<char> chunk(1 << 16);
        for (;;) {
            const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (n <= 0)
                break;
            buffer.append(chunk.data(), int(n));
            int at = 0;
            // TCP keeps no frame borders: one read may hold several frames or end inside one. A
            // frame is a 20-byte header, with the payload's length in little-endian at offset 12,
            // then the payload. With 150 bytes buffered and payloads of 80, the first frame ends
            // at 100; the 50 left announce 80 more than their header, so they wait for the next
            // read.
            while (buffer.size() - at >= 20) {
                const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + at + 12);
                if (buffer.size() - at < 20 + int(length))
                    break;
                const QByteArray payload = buffer.mid(at + 20, int(length));
                at += 20 + int(length);
                if (payload.contains("keepalive")) {
                    // The time is stored before the counter goes up, so a counter of 4 means four
                    // times are already recorded.
                    if (clock)
                        keepAliveMs.push_back(clock->elapsed());
                    ++keepAlives;
                    continue;
                }
                // Expects compact JSON with "cmd" as its first key; QJsonObject keeps its keys
                // sorted, which puts "cmd" ahead of "height" and "id". `bad` is raised before
                // `commands`, so whoever sees the full count also sees its failures.
                if (!payload.startsWith("{\"cmd\":\"changewindow\"") || !payload.contains("\"wallid\":2"))
                    ++bad;
                ++commands;
            }
            // Consumed frames are cut off once per read rather than once per frame, which saves
            // moving the rest of the buffer each time.
            buffer.remove(0, at);
        }
        closed = true;
        ::close(fd);
    }
};

// The position follows n, so the frames of a burst differ: n = 17 gives id 1 and x 17. The wall's
// id is left out, because the sending side adds it and the node checks for it.
QJsonObject changeWindow(int n)
{
    return QJsonObject{{QStringLiteral("cmd"), QStringLiteral("changewindow")},
                       {QStringLiteral("id"), n % 16},
                       {QStringLiteral("x"), n},
                       {QStringLiteral("y"), 0},
                       {QStringLiteral("width"), 960},
                       {QStringLiteral("height"), 540}};
}

// Spins with a yield instead of sleeping, so that the end of a burst is not rounded up to a sleep
// interval. It gives up after 30 s, and runs no event loop meanwhile.
bool waitFor(const std::atomic<int> &counter, int value)
{
    QElapsedTimer t;
    t.start();
    while (counter.load() < value) {
        if (t.elapsed() > 30000)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

class BenchSyncSend : public QObject
{
    Q_OBJECT
private slots:
    void bursts();
    void channelTimings();
    void teardownWhileConnected();

private:
    qint64 managerRound();
    qint64 plainRound();
};

// Returns the summed nanoseconds of all bursts, or -1 when the listener, the connection or any
// command failed.
qint64 BenchSyncSend::managerRound()
{
    Node node;
    node.listenFd = listenOn(kNodeIp, kPort);
    if (node.listenFd < 0)
        return -1;
    node.thread = std::thread([&node] { node.run(); });
    SyncTcpJsonDataProcManager *manager = SyncTcpJsonDataProcManager::getInstance();
    manager->addHost(QString::fromLatin1(kNodeIp));
    manager->startWork(0);
    SyncTcpJsonDataProc *peer = manager->peer(QString::fromLatin1(kNodeIp));
    QElapsedTimer wait;
    wait.start();
    // Connecting is kept out of the timed part: the first burst starts on an established channel.
    while (!peer->isConnected() && wait.elapsed() < 10000)
        std::this_thread::yield();
    qint64 total = 0;
    bool ok = peer->isConnected();
    for (int b = 0; ok && b < kBursts; ++b) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kBurst; ++i) {
            QJsonObject cmd = changeWindow(i);
            manager->sendWallCmd(cmd, 2, 1, QString());
        }
        // The node's counter runs on across bursts, so the third one (b = 2) waits for 600.
        // Waiting here also keeps a burst from starting while the previous one is still in flight.
        ok = waitFor(node.commands, (b + 1) * kBurst);
        total += t.nsecsElapsed();
    }
    // Dropping the host has to come before the join, since the node reads until its connection
    // ends. No event loop is running here, so pending deferred deletions are carried out
    // explicitly.
    manager->removeHostsExcept({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    node.thread.join();
    ::close(node.listenFd);
    // The wait above accepts a count at or past its goal; the exact comparison with 50 * 200 =
    // 10000 after the join also catches a command sent twice.
    return ok && node.bad == 0 && node.commands == kBursts * kBurst ? total : -1;
}

qint64 BenchSyncSend::plainRound()
{
    Node node;
    node.listenFd = listenOn(kNodeIp, kPort);
    if (node.listenFd < 0)
        return -1;
    node.thread = std::thread([&node] { node.run(); });
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kPort);
    ::inet_pton(AF_INET, kNodeIp, &a.sin_addr);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    qint64 total = 0;
    for (int b = 0; ok && b < kBursts; ++b) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; ok && i < kBurst; ++i) {
            QJsonObject cmd = changeWindow(i);
            // The same wall id and type that the manager's round passes to sendWallCmd, so the
            // node's check holds for both.
            cmd.insert(QStringLiteral("wallid"), 2);
            cmd.insert(QStringLiteral("walltype"), 1);
            const QByteArray frame = SyncFrame::encodeCommand(cmd);
            // A short write counts as a failure, as the rest of the frame would be missing.
            // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE
            // that ends the process.
            ok = ::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL) == frame.size();
        }
        ok = ok && waitFor(node.commands, (b + 1) * kBurst);
        total += t.nsecsElapsed();
    }
    ::close(fd);
    node.thread.join();
    ::close(node.listenFd);
    return ok && node.bad == 0 && node.commands == kBursts * kBurst ? total : -1;
}

void BenchSyncSend::bursts()
{
    TestWorkDir dir;
    qint64 bestManager = std::numeric_limits<qint64>::max();
    qint64 bestPlain = std::numeric_limits<qint64>::max();
    // The two sides alternate and each keeps its fastest round, which limits what a passing load
    // on the machine does to the ratio.
    for (int round = 0; round < kRounds; ++round) {
        const qint64 m = managerRound();
        QVERIFY2(m > 0, "a command was lost, changed or late");
        bestManager = qMin(bestManager, m);
        const qint64 p = plainRound();
        QVERIFY2(p > 0, "the plain loop lost a command");
        bestPlain = qMin(bestPlain, p);
    }
    // Nanoseconds of a whole round to microseconds per burst: 100,000,000 ns over 50 bursts is
    // 2000 us.
    const double perBurstManager = bestManager / 1e3 / kBursts;
    const double perBurstPlain = bestPlain / 1e3 / kBursts;
    const double ratio = double(bestManager) / double(bestPlain);
    qInfo("burst of %d commands: sendWallCmd %.1f us, plain socket loop %.1f us, ratio %.2f (target <= %.1f)",
          kBurst, perBurstManager, perBurstPlain, ratio, kTargetRatio);
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QStringLiteral("ratio %1").arg(ratio)));
}

void BenchSyncSend::channelTimings()
{
    TestWorkDir dir;
    QElapsedTimer clock;
    Node node;
    node.clock = &clock;
    node.listenFd = listenOn(kNodeIp, kPort);
    QVERIFY(node.listenFd >= 0);
    node.thread = std::thread([&node] { node.run(); });
    qint64 createdMs = 0;
    {
        // Started before the peer exists, and so before the node can accept anything and read this
        // clock.
        clock.start();
        SyncTcpJsonDataProc peer;
        peer.setAddress(QString::fromLatin1(kNodeIp));
        createdMs = clock.elapsed();
        peer.startCommandChannel();
        // The keep-alive timer runs on this thread's event loop.
        QVERIFY(QTest::qWaitFor([&node] { return node.keepAlives >= kKeepAlives; }, 20000));
    }
    node.thread.join();
    ::close(node.listenFd);
    // Leaves out the time spent constructing the peer: created at 3 ms and accepted at 1203 ms
    // counts as 1200.
    const qint64 connectMs = node.acceptedMs - createdMs;
    qint64 shortest = std::numeric_limits<qint64>::max();
    qint64 longest = 0;
    for (size_t i = 1; i < node.keepAliveMs.size(); ++i) {
        const qint64 gap = node.keepAliveMs[i] - node.keepAliveMs[i - 1];
        shortest = qMin(shortest, gap);
        longest = qMax(longest, gap);
    }
    qInfo("connected %lld ms after the start (target <= %lld ms); keep-alives %lld to %lld ms apart (about 2000)",
          connectMs, kConnectTargetMs, shortest, longest);
    QVERIFY(connectMs <= kConnectTargetMs);
    QVERIFY(shortest >= 1500 && longest <= 2500);
}

void BenchSyncSend::teardownWhileConnected()
{
    TestWorkDir dir;
    qint64 slowest = 0;
    for (int round = 0; round < kRounds; ++round) {
        Node node;
        node.listenFd = listenOn(kNodeIp, kPort);
        QVERIFY(node.listenFd >= 0);
        node.thread = std::thread([&node] { node.run(); });
        qint64 elapsed = 0;
        {
            SyncTcpJsonDataProc peer;
            peer.setAddress(QString::fromLatin1(kNodeIp));
            peer.startCommandChannel();
            QElapsedTimer wait;
            wait.start();
            while (!peer.isConnected() && wait.elapsed() < 10000)
                std::this_thread::yield();
            QVERIFY(peer.isConnected());
            // Let the receive worker settle into its wait for data.
            QThread::msleep(250);
            QElapsedTimer t;
            t.start();
            // Only the explicit shutdown is timed, not the destructor that follows at the end of
            // the block.
            peer.shutdown();
            elapsed = t.nsecsElapsed() / 1000000;
        }
        node.thread.join();
        ::close(node.listenFd);
        QVERIFY(node.closed);
        // The slowest round counts here, not the best one, because the target is an upper limit
        // for every teardown.
        slowest = qMax(slowest, elapsed);
    }
    qInfo("teardown of a connected peer: at most %lld ms (target <= %lld ms)", slowest, kTeardownTargetMs);
    QVERIFY(slowest <= kTeardownTargetMs);
}

// Supplies a QCoreApplication without a GUI, which the event-driven waits and the deferred
// deletions above need.
QTEST_GUILESS_MAIN(BenchSyncSend)
#include "bench_syncsend.moc"
